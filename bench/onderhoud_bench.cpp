// Optimising a large hour table (TdmDBase::Optimize), against SQLite doing the same work on
// the same rows in the same run.
//
// Data: as in actielist_bench, the data module's first start creates the tables in a
// temporary program folder, master data for 30 employees, 200 customers, 40 activities and
// 20 products is added, and URUREN is filled through the table layer with generated working
// days. One record in 10 000 is made faulty on purpose: in turn a block that starts 10 minutes
// earlier (it overlaps the block before unless it is the first of a day), a block whose stop
// lies before its start, and a start off the planner grid. The tags are then rebuilt (the
// data module's Reindex). Both sides must report the same number of deleted records.
//
// Work, once per table size (1 000 000 records by default), one iteration because the work
// changes the table:
//
//   Engine   Optimize: reindex; the planning walks (time blocks, overlaps) and the one
//            question; the backup of the three tables; IDs, departments, authorisations;
//            the overlap and time block walks that delete and round; pack and reindex
//   SQLite   the same rows in one table with an index on (medewerker, start): delete the
//            blocks that overlap the one before (LAG over the index order) and those with
//            stop <= start or over midnight, round the off-grid starts, copy the database
//            file (the backup), REINDEX, VACUUM
//
// Sizes: --sizes=N or HB_BENCH_SIZES; HB_BENCH_DIR and HB_BENCH_KEEP=1 as in the other
// benchmarks; HB_META_DIR where hblite.DBF is (default: the build folder).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "benchstart.h"
#include "benchfolder.h"
#include "data/dmdbase.h"
#include "data/termination.h"
#include "data/vrtdbfdataset.h"
#include "dbf/dbfhandler.h"
#include "hourgen.h"
#include "platform/dialogservice.h"
#include "util/pathcontext.h"

namespace fs = std::filesystem;

namespace {

using namespace hbbench;

std::string& Root() {
  static std::string root;
  return root;
}

QString MetaFolder() {
  if (const char* env = std::getenv("HB_META_DIR"); env && *env) return QString::fromLocal8Bit(env);
  const QDir app(QCoreApplication::applicationDirPath());
  for (const QString& dir : {app.filePath(".."), app.path()})
    if (QFile::exists(QDir(dir).filePath("hblite.DBF"))) return dir;
  throw std::runtime_error("hblite.DBF not found: build the target hbmetatable or set HB_META_DIR");
}

void AppendStam(hb::TDbfHandler& h, const char* type, int id, const std::string& name) {
  h.BlankRecord();
  h.WriteTextByName("TYPE", type);
  h.WriteTextByName("ID", IdText(id));
  h.WriteTextByName("OBJECT", name);
  h.WriteTextByName("AFKORTING", name.substr(0, 4));
  h.WriteTextByName("OVERHEAD", "F");
  h.WriteTextByName("TOEGANG", "B");
  h.AppendRecord();
}

void Exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string msg = err ? err : "error";
    sqlite3_free(err);
    throw std::runtime_error(sql + ": " + msg);
  }
}

// One program folder with the generated tables, and the same rows in SQLite.
class TDatabase {
 public:
  explicit TDatabase(int64_t records) : records_(records) {
    program_ = fs::path(Root()) / ("n" + std::to_string(records));
    dm_ = hbbench::StartProgramFolder(program_, MetaFolder(), vrt_);
    Fill();
  }
  ~TDatabase() {
    if (sql_) sqlite3_close(sql_);
  }

  hb::TdmDBase& Dm() { return *dm_; }
  sqlite3* Sql() { return sql_; }
  std::string SqlPath() const { return (program_ / "uren.sqlite").string(); }
  int64_t Records() const { return records_; }
  int64_t Faulty() const { return faulty_; }

 private:
  void Fill() {
    const std::string data = (program_ / "data").string();
    dm_->CloseTables();
    {
      hb::TDbfHandler stam;
      stam.Open(data + "/URSTAM.DBF", false, true);
      for (int i = 0; i < kEmployees; ++i)
        AppendStam(stam, "M", kFirstEmployee + i, "Medewerker " + std::to_string(i + 1));
      for (int i = 0; i < kCustomers; ++i)
        AppendStam(stam, "K", kFirstCustomer + i, "Klant " + std::to_string(i + 1));
      for (int i = 0; i < kActivities; ++i)
        AppendStam(stam, "A", kFirstActivity + i, "Activiteit " + std::to_string(i + 1));
      for (int i = 0; i < kProducts; ++i)
        AppendStam(stam, "P", kFirstProduct + i, "Product " + std::to_string(i + 1));
      stam.FlushFile();
    }
    fs::remove(SqlPath());
    if (sqlite3_open(SqlPath().c_str(), &sql_) != SQLITE_OK) throw std::runtime_error("sqlite");
    Exec(sql_, "CREATE TABLE uren (medewerker TEXT, klant TEXT, activiteit TEXT, product TEXT, "
               "start INTEGER, stop INTEGER, status TEXT, werkz TEXT, aantal INTEGER)");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(sql_,
                       "INSERT INTO uren VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)", -1, &ins,
                       nullptr);
    Exec(sql_, "BEGIN");
    {
      hb::TDbfHandler uren;
      uren.Open(data + "/URUREN.DBF", false, true);
      THourGenerator gen;
      for (int64_t n = 1; n <= records_; ++n) {
        THour h = gen.Next();
        int64_t start = std::atoll(h.Start.c_str()), stop = std::atoll(h.Stop.c_str());
        if (n % 10000 == 0) {
          ++faulty_;
          switch (n / 10000 % 3) {
            case 0:  // overlaps the block before
              start -= 600;
              break;
            case 1:  // stops before it starts
              std::swap(start, stop);
              break;
            default:  // off the grid: rounded, not deleted
              start += 7 * 60 + 40;
              --faulty_;
              break;
          }
          h.Start = EpochText(start);
          h.Stop = EpochText(stop);
        }
        uren.BlankRecord();
        uren.WriteTextByName("MEDEWERKER", h.Medewerker);
        uren.WriteTextByName("KLANT", h.Klant);
        uren.WriteTextByName("ACTIVITEIT", h.Activiteit);
        uren.WriteTextByName("PRODUCT", h.Product);
        uren.WriteTextByName("START", h.Start);
        uren.WriteTextByName("STOP", h.Stop);
        uren.WriteTextByName("STATUS", h.Status);
        uren.WriteTextByName("WERKZ", h.Werkz);
        uren.WriteNumberByName("AANTAL", h.Aantal);
        uren.AppendRecord();

        const std::string* texts[] = {&h.Medewerker, &h.Klant, &h.Activiteit, &h.Product};
        for (int i = 0; i < 4; ++i)
          sqlite3_bind_text(ins, i + 1, texts[i]->data(), int(texts[i]->size()), SQLITE_STATIC);
        sqlite3_bind_int64(ins, 5, start);
        sqlite3_bind_int64(ins, 6, stop);
        sqlite3_bind_text(ins, 7, h.Status.data(), int(h.Status.size()), SQLITE_STATIC);
        sqlite3_bind_text(ins, 8, h.Werkz.data(), int(h.Werkz.size()), SQLITE_STATIC);
        sqlite3_bind_int(ins, 9, h.Aantal);
        if (sqlite3_step(ins) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sql_));
        sqlite3_reset(ins);
      }
      uren.FlushFile();
    }
    sqlite3_finalize(ins);
    Exec(sql_, "COMMIT");
    Exec(sql_, "CREATE INDEX idx_tijd ON uren (medewerker, start)");
    if (!dm_->Reindex(true)) throw std::runtime_error("reindex failed");
  }

  int64_t records_;
  int64_t faulty_ = 0;
  fs::path program_;
  hb::TVrtDbfDataSet vrt_;
  std::unique_ptr<hb::TdmDBase> dm_;
  sqlite3* sql_ = nullptr;
};

std::unique_ptr<TDatabase>& CurrentDatabase() {
  static std::unique_ptr<TDatabase> db;
  return db;
}

TDatabase* DatabaseOf(benchmark::State& state) {
  std::unique_ptr<TDatabase>& db = CurrentDatabase();
  try {
    if (!db || db->Records() != state.range(0)) {
      db.reset();
      db = std::make_unique<TDatabase>(state.range(0));
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
  return db.get();
}

void BM_Optimize_Engine(benchmark::State& state) {
  TDatabase* db = DatabaseOf(state);
  if (!db) return;
  int64_t before = 0, after = 0;
  for (auto _ : state) {
    hb::TScriptedDialogs dlg;
    dlg.Queue(hb::TDialogAnswer::Yes);  // the one question; the rest are messages
    before = db->Dm().tblUren.RecordCount();
    db->Dm().Optimize();
    after = db->Dm().tblUren.RecordCount();
  }
  state.counters["deleted"] = double(before - after);
  state.counters["made faulty"] = double(db->Faulty());
  state.SetItemsProcessed(before);
}

void BM_Optimize_SQLite(benchmark::State& state) {
  TDatabase* db = DatabaseOf(state);
  if (!db) return;
  int64_t deleted = 0;
  for (auto _ : state) {
    sqlite3* s = db->Sql();
    Exec(s, "BEGIN");
    Exec(s,
         "DELETE FROM uren WHERE rowid IN (SELECT id FROM (SELECT rowid AS id, medewerker, "
         "start, LAG(stop) OVER (PARTITION BY medewerker ORDER BY start) AS prev FROM uren) "
         "WHERE prev IS NOT NULL AND prev - 30 > start)");
    deleted = sqlite3_changes(s);
    Exec(s, "DELETE FROM uren WHERE stop <= start OR start / 86400 <> (stop - 1) / 86400");
    deleted += sqlite3_changes(s);
    Exec(s, "UPDATE uren SET start = ((start + 450) / 900) * 900 WHERE start % 900 <> 0");
    Exec(s, "COMMIT");
    fs::copy_file(db->SqlPath(), db->SqlPath() + ".bak", fs::copy_options::overwrite_existing);
    Exec(s, "REINDEX");
    Exec(s, "VACUUM");
  }
  state.counters["deleted"] = double(deleted);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int64_t> list;
  fs::path folder;
  if (!hbbench::StartBenchmarks(argc, argv, "1000000", "hboptimizebench", list, folder)) return 2;
  Root() = folder.string();
  qputenv("HOURBOOK_WINDIR", QByteArray::fromStdString(Root() + "/windows"));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  for (int64_t n : list) {
    benchmark::RegisterBenchmark("Optimize/Engine", BM_Optimize_Engine)
        ->Arg(n)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Optimize/SQLite", BM_Optimize_SQLite)
        ->Arg(n)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CurrentDatabase().reset();
  const char* keep = std::getenv("HB_BENCH_KEEP");
  if (!keep || std::string(keep) != "1") fs::remove_all(Root());
  return 0;
}
