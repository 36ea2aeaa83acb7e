// Filling and ordering the print work table for one year of 50 employees from a large hour
// table, against SQLite doing the same work in the same run.
//
// Data: the data module's first start creates the tables from the shipped meta table in a
// temporary program folder; URUREN is filled through the table layer (one append per record,
// no index upkeep) with 50 employees booking each working day from about 8:00 to about 17:00
// in blocks of 15 minutes to 2 hours (about 8 a day), week after week from January 2005; the
// tags are then rebuilt from the meta rows. The same records go into an SQLite database file
// with an index on start.
//
// Work, per table size (1 000 000 records by default, about ten years):
//
//   Engine   TdmPrintTable::Fill for the calendar year 2008 (the last year with records in a
//            smaller table) (a new ~UR table in the temp
//            folder, the year's records copied along the START tag, with progress calls and
//            message processing per record), SetOrder on customer + activity (a CDX tag built
//            on the copy), then CloseAndDelete
//   SQLite   CREATE TABLE of the year's rows (start BETWEEN, by its index) in a second
//            database file, CREATE INDEX on (klant, activiteit), then drop the file
//
// HB_BENCH_OUT=folder keeps the report of ReportYear there: the PDF (year.pdf) and every
// recorded page item as a line of text (year.txt), and the filled work table (year_work.DBF),
// to compare the output of two builds.
//
// Sizes: --sizes=N,M or HB_BENCH_SIZES. The folder: HB_BENCH_DIR (default: the system's
// temporary folder); HB_BENCH_KEEP=1 keeps the files. The meta table hblite.DBF is looked for
// in HB_META_DIR, else beside this program's folder (build the target hbmetatable first).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchstart.h"
#include "platform/reportoutput.h"
#include "reports/generatereport.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "data/vrtdbfdataset.h"
#include "dbf/dbfhandler.h"
#include "platform/dialogservice.h"
#include "reports/printtable.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/pathcontext.h"
#include "benchfolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEmployees = 50;
const QDate kFirstDay(2005, 1, 3);  // a Monday
// The year reported: 2008, or the last year with records in a smaller table.
int g_year = 2008;

std::string IdText(int id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%010d", id);
  return buf;
}

std::string Stamp(double moment) {
  return hb::DateTimeToStamp(moment).toStdString();
}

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

void Check(int rc, sqlite3* db, const std::string& what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string msg = err ? err : "error";
    sqlite3_free(err);
    throw std::runtime_error(sql + ": " + msg);
  }
}

class TDatabase {
 public:
  explicit TDatabase(int64_t records) : records_(records) {
    program_ = fs::path(Root()) / ("n" + std::to_string(records));
    dm_ = hbbench::StartProgramFolder(program_, MetaFolder(), vrt_);
    Fill();
    hb::ReloadAll();
    hb::LoadFlexFields();
  }
  ~TDatabase() {
    sqlite3_close(sql_);
  }

  int64_t Records() const { return records_; }
  sqlite3* Sql() { return sql_; }
  std::string Folder() const { return program_.string(); }

 private:
  void Fill() {
    const std::string data = (program_ / "data").string();
    dm_->CloseTables();
    if (sqlite3_open((program_ / "uren.sqlite").string().c_str(), &sql_) != SQLITE_OK)
      throw std::runtime_error("cannot open the SQLite file");
    Exec(sql_,
         "CREATE TABLE uren (medewerker TEXT, klant TEXT, activiteit TEXT, product TEXT, "
         "start TEXT, stop TEXT, status TEXT, werkz TEXT, aantal INTEGER)");
    sqlite3_stmt* ins = nullptr;
    Check(sqlite3_prepare_v2(sql_,
                             "INSERT INTO uren VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)", -1,
                             &ins, nullptr),
          sql_, "prepare");
    Exec(sql_, "BEGIN");
    static const char* kTexts[] = {"Overleg", "Ontwerp schermen", "Programmeren", "Testen",
                                   "Documentatie bijwerken", "Reistijd", "Helpdesk",
                                   "Installatie bij klant", "Projectleiding", "Review"};
    static const int kQuarters[] = {1, 2, 2, 3, 4, 4, 4, 6, 8};
    std::mt19937 random(20050103);
    hb::TDbfHandler uren;
    uren.Open(data + "/URUREN.DBF", false, true);
    const int fMedewerker = uren.FieldByName("MEDEWERKER"), fKlant = uren.FieldByName("KLANT"),
              fActiviteit = uren.FieldByName("ACTIVITEIT"), fProduct = uren.FieldByName("PRODUCT"),
              fStart = uren.FieldByName("START"), fStop = uren.FieldByName("STOP"),
              fStatus = uren.FieldByName("STATUS"), fWerkz = uren.FieldByName("WERKZ"),
              fAantal = uren.FieldByName("AANTAL");
    int64_t n = 0;
    for (QDate day = kFirstDay; n < records_; day = day.addDays(1)) {
      if (day.dayOfWeek() > 5) continue;
      lastDay_ = day;
      const double midnight = hb::DateToMoment(day);
      for (int e = 0; e < kEmployees && n < records_; ++e) {
        int minute = 8 * 60 + int(random() % 4) * 15;
        const int end = 16 * 60 + 30 + int(random() % 6) * 15;
        while (minute < end && n < records_) {
          const int stop = std::min(end, minute + kQuarters[random() % 9] * 15);
          const std::string fields[] = {IdText(101 + e),
                                        IdText(201 + int(random() % 200)),
                                        IdText(401 + int(random() % 40)),
                                        IdText(441 + int(random() % 20)),
                                        Stamp(midnight + minute / 1440.0),
                                        Stamp(midnight + stop / 1440.0),
                                        random() % 20 ? " " : "V",
                                        kTexts[random() % 10]};
          const int aantal = int(random() % 5);
          uren.BlankRecord();
          const int numbers[] = {fMedewerker, fKlant, fActiviteit, fProduct,
                                 fStart,      fStop,  fStatus,     fWerkz};
          for (int i = 0; i < 8; ++i) uren.WriteText(numbers[i], fields[i]);
          uren.WriteNumber(fAantal, aantal);
          uren.AppendRecord();
          for (int i = 0; i < 8; ++i)
            sqlite3_bind_text(ins, i + 1, fields[i].data(), int(fields[i].size()),
                              SQLITE_TRANSIENT);
          sqlite3_bind_int(ins, 9, aantal);
          Check(sqlite3_step(ins), sql_, "insert");
          sqlite3_reset(ins);
          ++n;
          minute = stop + (random() % 10 == 0 ? 30 : 0);
        }
      }
    }
    uren.FlushFile();
    uren.Close();
    g_year = std::max(kFirstDay.year(), std::min(2008, lastDay_.year()));
    sqlite3_finalize(ins);
    Exec(sql_, "COMMIT");
    Exec(sql_, "CREATE INDEX idx_start ON uren (start)");
    if (!dm_->Reindex(true)) throw std::runtime_error("reindex failed");
  }

  int64_t records_;
  fs::path program_;
  hb::TVrtDbfDataSet vrt_;
  std::unique_ptr<hb::TdmDBase> dm_;
  sqlite3* sql_ = nullptr;
  QDate lastDay_;
};

std::unique_ptr<TDatabase>& CurrentDatabase() {
  static std::unique_ptr<TDatabase> db;
  return db;
}

TDatabase& DatabaseOf(int64_t records) {
  std::unique_ptr<TDatabase>& db = CurrentDatabase();
  if (!db || db->Records() != records) {
    db.reset();
    db = std::make_unique<TDatabase>(records);
  }
  return *db;
}

int EngineYear() {
  hb::TdmPrintTable& work = *hb::DmPrintTable();
  if (!work.Fill(hb::DateToMoment(QDate(g_year, 1, 1)), hb::DateToMoment(QDate(g_year, 12, 31))))
    throw std::runtime_error("fill cancelled");
  work.SetOrder(&hb::FlexFldKlant(), &hb::FlexFldActiviteit());
  const int count = work.tblTmpPrint.RecordCount();
  work.CloseAndDelete();
  return count;
}

int SqliteYear(TDatabase& db) {
  const std::string copy = db.Folder() + "/work.sqlite";
  Exec(db.Sql(), "ATTACH DATABASE '" + copy + "' AS work");
  const std::string lo = Stamp(hb::DateToMoment(QDate(g_year, 1, 1)));
  const std::string hi = Stamp(hb::DateToMoment(QDate(g_year, 12, 31)) + 1);
  Exec(db.Sql(), "CREATE TABLE work.tmp AS SELECT * FROM uren WHERE start >= '" + lo +
                     "' AND start < '" + hi + "' ORDER BY start");
  Exec(db.Sql(), "CREATE INDEX work.tag ON tmp (klant, activiteit)");
  sqlite3_stmt* s = nullptr;
  Check(sqlite3_prepare_v2(db.Sql(), "SELECT count(*) FROM work.tmp", -1, &s, nullptr), db.Sql(),
        "count");
  sqlite3_step(s);
  const int count = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  Exec(db.Sql(), "DETACH DATABASE work");
  fs::remove(copy);
  return count;
}

void FillYear(benchmark::State& state, bool sqlite) {
  TDatabase* db = nullptr;
  try {
    db = &DatabaseOf(state.range(0));
    // Both sides must agree before any figure is taken.
    const int engine = EngineYear(), peer = SqliteYear(*db);
    if (engine != peer || engine == 0)
      throw std::runtime_error("engine " + std::to_string(engine) + " records, SQLite " +
                               std::to_string(peer));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  int64_t records = 0;
  for (auto _ : state) records += sqlite ? SqliteYear(*db) : EngineYear();
  state.SetItemsProcessed(records);
  state.counters["records/year"] = benchmark::Counter(double(records) / double(state.iterations()));
}

// CPU seconds of the process so far.
double Cpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Every item of every page as one line: kind, position, size, font, colour and text.
void DumpDocument(const hb::TReportDocument& doc, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  QTextStream out(&file);
  out.setRealNumberPrecision(10);
  for (int p = 0; p < doc.PageCount(); ++p) {
    out << "page " << p + 1 << "\n";
    for (const hb::TCanvasItem& i : doc.Pages[p].Items)
      out << int(i.Kind) << ' ' << i.Pos.x() << ' ' << i.Pos.y() << ' ' << i.End.x() << ' '
          << i.End.y() << ' ' << i.Size.width() << ' ' << i.Size.height() << ' ' << i.Font.Name
          << ' ' << i.Font.Size << ' ' << i.Font.Bold << i.Font.Italic << i.Font.Underline << ' '
          << i.Color.name() << ' ' << i.PenWidth << ' ' << i.Image.width() << 'x'
          << i.Image.height() << " |" << i.Text << "|\n";
  }
}

// The hours report of the year: work table filled and ordered on employee + customer, every
// record a detail row with all columns, sub, main and grand totals, laid out and written to
// PDF. Counters: seconds to the first page (fill, order and page 1 laid out) and to the last,
// and the CPU seconds of each step: fill, order, layout (the report built) and pdf (written).
void BM_ReportYear(benchmark::State& state) {
  TDatabase* db = nullptr;
  try {
    db = &DatabaseOf(state.range(0));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  (void)db;
  hb::TReport r;
  r.MainHeading = &hb::FlexFldMedewerker();
  r.SubHeading = &hb::FlexFldKlant();
  r.Columns = {&hb::FlexFldKlant(),      &hb::FlexFldActiviteit(), &hb::FlexFldProduct(),
               &hb::FlexFldDatum(),      &hb::FlexFldStart(),      &hb::FlexFldStop(),
               &hb::FlexFldDuur(),       &hb::FlexFldAantal(),     &hb::FlexFldTarief(),
               &hb::FlexFldWerkzaamheden()};
  r.Details = true;
  r.UserRange = 2;
  r.IncludeProvisional = r.IncludeNonDirect = true;
  r.Landscape = true;
  r.FromDate = hb::DateToMoment(QDate(g_year, 1, 1));
  r.ToDate = hb::DateToMoment(QDate(g_year, 12, 31));
  r.Created = hb::DateToMoment(QDate(g_year + 1, 1, 2));  // the same header in every run
  hb::TdmGenerateReport gen;
  double firstPage = 0, lastPage = 0, fill = 0, order = 0, layout = 0, pdf = 0;
  int pages = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = Cpu();
    auto seconds = [&t0] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    gen.PageStarted = [&](int page) {
      if (page == 2) firstPage += seconds();
    };
    hb::TdmPrintTable& work = *hb::DmPrintTable();
    if (!work.Fill(r.FromDate, r.ToDate)) throw std::runtime_error("fill cancelled");
    double mark = Cpu();
    fill += mark - cpu0;
    work.SetOrder(r.MainHeading, r.SubHeading);
    order += Cpu() - mark;
    mark = Cpu();
    hb::TDbfReportRows rows(work.tblTmpPrint);
    auto doc = gen.Build(r, hb::TPageLayout(), rows, hb::TBuildMode::Memory);
    layout += Cpu() - mark;
    mark = Cpu();
    QString error;
    const bool saved = doc && hb::SavePdf(*doc, QString::fromStdString(Root() + "/year.pdf"), error);
    pdf += Cpu() - mark;
    if (!saved) {
      state.SkipWithError("report failed");
      work.CloseAndDelete();
      return;
    }
    lastPage += seconds();
    pages = doc->PageCount();
    if (const QString out = qEnvironmentVariable("HB_BENCH_OUT"); !out.isEmpty()) {
      state.PauseTiming();
      QFile::remove(out + "/year.pdf");
      QFile::copy(QString::fromStdString(Root() + "/year.pdf"), out + "/year.pdf");
      DumpDocument(*doc, out + "/year.txt");
      // The filled work table as it stands (records and memo), to compare two builds.
      const QString table = work.FileName();
      for (const QString& ext : {QString("DBF"), QString("FPT"), QString("DBT")}) {
        const QString from = table.left(table.size() - 3) + ext;
        QFile::remove(out + "/year_work." + ext);
        if (QFile::exists(from)) QFile::copy(from, out + "/year_work." + ext);
      }
      state.ResumeTiming();
    }
    work.CloseAndDelete();
  }
  state.counters["first page s"] = firstPage / double(state.iterations());
  state.counters["last page s"] = lastPage / double(state.iterations());
  state.counters["pages"] = pages;
  state.counters["fill s"] = fill / double(state.iterations());
  state.counters["order s"] = order / double(state.iterations());
  state.counters["layout s"] = layout / double(state.iterations());
  state.counters["pdf s"] = pdf / double(state.iterations());
}

void BM_FillYear_Engine(benchmark::State& state) { FillYear(state, false); }
void BM_FillYear_SQLite(benchmark::State& state) { FillYear(state, true); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<int64_t> list;
  fs::path folder;
  if (!hbbench::StartBenchmarks(argc, argv, "1000000", "hbprintbench", list, folder)) return 2;
  Root() = folder.string();
  qputenv("HOURBOOK_WINDIR", QByteArray::fromStdString(Root() + "/windows"));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  hb::TdmPrintTable work;

  for (int64_t n : list) {
    benchmark::RegisterBenchmark("PrintTableYear/Engine", BM_FillYear_Engine)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("PrintTableYear/SQLite", BM_FillYear_SQLite)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  for (int64_t n : list)
    benchmark::RegisterBenchmark("ReportYear/Engine", BM_ReportYear)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CurrentDatabase().reset();
  const char* keep = std::getenv("HB_BENCH_KEEP");
  if (!keep || std::string(keep) != "1") fs::remove_all(Root());
  return 0;
}
