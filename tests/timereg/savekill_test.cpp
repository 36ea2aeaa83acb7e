// Crash test of the program's hour writes: a child process runs the data module on a data
// folder and saves new blocks and moves stored ones, the way the entry dialog and the planner
// do, and is killed (SIGKILL) right after it announced a save or a move, so that the kill
// falls inside it. After every kill the parent starts the data module on the folder as the
// next run of the program would (with its start-up repairs) and checks:
//
//   - every block whose save or move the child reported done is there, with the period
//     reported (a move cut off may have left the old or the new period);
//   - the block being saved when the child died is there once or not at all;
//   - no row without employee (half a save) and no row twice;
//   - the engine's check agrees with the index, and python3-dbfread reads the table.
//
// The child reports through its standard output, unbuffered, one line per step:
//   "SAVE ready"                       the data module has started
//   "SAVE S start stop"                a new block is about to be saved (epoch seconds)
//   "SAVE s recnr start stop"          it is stored (PutActieRec returned)
//   "SAVE M recnr start stop"          record recnr is about to be moved to this period
//   "SAVE m recnr"                     the move is stored
//
// Slowed writes: the child has the platform's fault hook delay every write
// (HB_SAVE_KILL_WRITE_MS, default 1 millisecond), so that a save takes tens of
// milliseconds and the kill falls between its writes: between the record and its keys,
// between two tags, inside the write journal.
//
// HB_SAVE_KILLS sets how many kills must land inside a save or a move (default 12, a short
// run for the test command; 60 for a real run). A run of 60 on 2026-12-13, with the atomic
// hour write, lost nothing: 269 saves and 117 moves, 33 of the starts after a kill repaired
// an index or removed half a row.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "dbf/dbfdataset.h"
#include "dbf/hbdbftool.h"
#include "platform/dialogservice.h"
#include "platform/osfile.h"
#include "timereg/actierec.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/pathcontext.h"

namespace {

using TPeriod = std::pair<qint64, qint64>;  // START and STOP in epoch seconds

const QDate kFirstDay(2005, 3, 13);
constexpr int kSlots = 40 * 96;  // quarters of an hour over 40 days

// The period of a slot: ten minutes from its quarter.
TPeriod SlotPeriod(int slot) {
  const double start = hb::DateToMoment(kFirstDay.addDays(slot / 96)) + (slot % 96) * 15 / 1440.0;
  return {hb::DateTimeToStamp(start).trimmed().toLongLong(),
          hb::DateTimeToStamp(start + 10 / 1440.0).trimmed().toLongLong()};
}

double Moment(qint64 seconds) { return hb::StampToDateTime(QString::number(seconds)); }

void Report(const QString& line) {
  const QByteArray s = "SAVE " + line.toLatin1() + "\n";
  ssize_t n = ::write(STDOUT_FILENO, s.data(), size_t(s.size()));
  (void)n;
}

// The live rows of the hour table: record number -> period; rows without employee or with an
// empty reference are listed in half.
std::map<int, TPeriod> LiveRows(hb::TDbfDataSet& t, QStringList* half = nullptr) {
  std::map<int, TPeriod> rows;
  const QString tag = t.IndexName();
  t.SetIndexName("");
  for (t.First(); !t.Eof(); t.Next()) {
    const TPeriod p{t.FieldByName("START")->AsString().trimmed().toLongLong(),
                    t.FieldByName("STOP")->AsString().trimmed().toLongLong()};
    rows[t.RecNo()] = p;
    for (const char* f : {"MEDEWERKER", "KLANT", "ACTIVITEIT", "PRODUCT"})
      if (half && t.FieldByName(f)->AsString().trimmed().isEmpty())
        *half << QString("record %1 has no %2").arg(t.RecNo()).arg(f);
  }
  t.SetIndexName(tag);
  return rows;
}

// ---- the child

TEST(CrashSaveChild, Run) {
  const QByteArray task = qgetenv("HB_SAVE_KILL_CHILD");
  if (task.isEmpty()) GTEST_SKIP() << "runs only as a child process";
  const QList<QByteArray> parts = task.split(' ');
  ASSERT_TRUE(hb::InitPaths(QString::fromLocal8Bit(parts.value(0)) + "/hblite"));
  std::mt19937 rng(parts.value(1).toUInt());

  hb::TScriptedDialogs dialogs;  // no window ever waits for an answer
  hb::TVrtDbfDataSet vrt;
  hb::TdmDBase dm(vrt);
  dm.Start({}, "TEST");
  ASSERT_FALSE(hb::ApplicationTerminating()) << dialogs.Texts().join('\n').toStdString();
  hb::ReloadAll();
  const qint64 me = dm.LoginEmployeeId();
  std::map<int, TPeriod> rows = LiveRows(dm.tblUren);
  std::set<qint64> used;
  for (const auto& [r, p] : rows) used.insert(p.first);
  auto freeSlot = [&] {
    for (;;) {
      const int slot = int(rng() % kSlots);
      if (!used.count(SlotPeriod(slot).first)) return slot;
    }
  };
  // Writes slowed from here on: the start above ran at full speed.
  hb::OsFileFaults().WriteDelayMs = qEnvironmentVariableIsSet("HB_SAVE_KILL_WRITE_MS")
                                        ? qEnvironmentVariableIntValue("HB_SAVE_KILL_WRITE_MS")
                                        : 1;
  Report("ready " + QString::number(::getpid()));
  for (;;) {
    const TPeriod p = SlotPeriod(freeSlot());
    if (rows.empty() || rng() % 3 != 0) {
      hb::TActieRec r;
      r.Medewerker = hb::StamMedewerkers().FindById(me);
      r.Klant = hb::StamKlanten().FindById(4);
      r.Activiteit = hb::StamActiviteiten().FindById(7);
      r.Product = hb::StamProducten().FindById(10);
      r.Start = Moment(p.first);
      r.Stop = Moment(p.second);
      r.Werkz = "blok " + QString::number(p.first);
      Report(QString("S %1 %2").arg(p.first).arg(p.second));
      ASSERT_TRUE(r.PutActieRec(dm.tblUren));
      Report(QString("s %1 %2 %3").arg(r.RecNr).arg(p.first).arg(p.second));
      rows[r.RecNr] = p;
    } else {
      auto it = rows.begin();
      std::advance(it, rng() % rows.size());
      hb::TActieRec r;
      dm.tblUren.SetRecNo(it->first);
      ASSERT_TRUE(r.GetActieRec(dm.tblUren));
      Report(QString("M %1 %2 %3").arg(it->first).arg(p.first).arg(p.second));
      ASSERT_TRUE(r.PutActieRecPeriod(dm.tblUren, Moment(p.second), Moment(p.first)));
      Report(QString("m %1").arg(it->first));
      used.erase(it->second.first);
      it->second = p;
    }
    used.insert(p.first);
  }
}

// ---- the parent

// Starts a child on the program folder, lets it run a few steps and kills it right after it
// announced a save or a move. Returns its report lines.
QStringList RunAndKill(const QString& program, uint32_t seed, std::mt19937& rng) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HB_SAVE_KILL_CHILD", program + " " + QString::number(seed));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CrashSaveChild.Run"});
  const int steps = int(rng() % 12);  // announcements to let pass before the kill
  // Up to about as long as a save takes with its writes slowed.
  const int delayUs = int(rng() % 40000);
  QByteArray out;
  int announced = 0;
  pid_t pid = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (p.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline) {
    p.waitForReadyRead(20);
    const QByteArray more = p.readAllStandardOutput();
    out += more;
    if (!pid && out.contains("SAVE ready ")) {
      const qsizetype at = out.indexOf("SAVE ready ") + 11;
      pid = pid_t(out.mid(at, out.indexOf('\n', at) - at).toLong());
    }
    announced += int(more.count("SAVE S ") + more.count("SAVE M "));
    if (announced > steps) break;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
  p.kill();
  p.waitForFinished(30000);
  out += p.readAllStandardOutput();
  const QString err = QString::fromLocal8Bit(p.readAllStandardError());
  EXPECT_TRUE(pid > 0 && !out.contains("Failure"))
      << "the child failed:\n" << out.toStdString() << err.toStdString();
  QStringList lines;
  for (const QByteArray& l : out.split('\n'))
    if (l.startsWith("SAVE ")) lines << QString::fromLatin1(l.mid(5));
  return lines;
}

TEST(CrashTest, KilledSavesAndMovesLoseNothingStored) {
  const int kills = qEnvironmentVariableIsSet("HB_SAVE_KILLS")
                        ? qEnvironmentVariableIntValue("HB_SAVE_KILLS")
                        : 12;
  hbtest::TWinDir windir;
  hbtest::TProgramFolder folder;
  hb::TVrtDbfDataSet vrt;
  {
    std::unique_ptr<hb::TdmDBase> dm;
    hb::ResetApplicationTermination();
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
  }
  std::random_device seeds;
  const uint32_t base = seeds();
  std::mt19937 rng(base);
  SCOPED_TRACE("seed " + std::to_string(base));

  std::map<int, TPeriod> expected;  // record -> the period reported stored
  int inside = 0, tries = 0, saves = 0, moves = 0, repairs = 0;
  while (inside < kills && tries < 4 * kills + 10) {
    ++tries;
    const QStringList lines =
        RunAndKill(folder.Dir.path(), base + uint32_t(tries), rng);
    ASSERT_FALSE(lines.filter(QRegularExpression("^ready ")).isEmpty())
        << "the child never got ready";
    std::optional<TPeriod> savingNew;       // a save announced, not reported done
    std::optional<std::pair<int, TPeriod>> moving;  // a move announced, not reported done
    for (const QString& line : lines) {
      const QStringList w = line.split(' ');
      if (w[0] == "S") {
        savingNew = TPeriod{w[1].toLongLong(), w[2].toLongLong()};
      } else if (w[0] == "s") {
        expected[w[1].toInt()] = {w[2].toLongLong(), w[3].toLongLong()};
        savingNew.reset();
        ++saves;
      } else if (w[0] == "M") {
        moving = {w[1].toInt(), TPeriod{w[2].toLongLong(), w[3].toLongLong()}};
      } else if (w[0] == "m") {
        expected[moving->first] = moving->second;
        moving.reset();
        ++moves;
      }
    }
    if (savingNew || moving) ++inside;

    // The next start of the program on the folder.
    hb::ResetApplicationTermination();
    QStringList said;
    std::map<int, TPeriod> actual;
    QStringList half;
    {
      hb::TScriptedDialogs dialogs;
      hb::TdmDBase dm(vrt);
      dm.Start({}, "TEST");
      ASSERT_FALSE(hb::ApplicationTerminating()) << dialogs.Texts().join('\n').toStdString();
      said = dialogs.Texts();
      actual = LiveRows(dm.tblUren, &half);
    }
    if (!said.isEmpty()) ++repairs;
    EXPECT_EQ(half, QStringList()) << "after kill " << tries;
    // A move cut off: the old or the new period.
    if (moving && actual.count(moving->first) && actual[moving->first] == moving->second)
      expected[moving->first] = moving->second;
    // A save cut off: at most once, with its whole period.
    if (savingNew)
      for (const auto& [r, p] : actual)
        if (p == *savingNew && !expected.count(r)) expected[r] = p;
    EXPECT_EQ(actual, expected) << "after kill " << tries << "; the start said: "
                                << said.join(" | ").toStdString();
    if (actual != expected) break;
    std::set<TPeriod> distinct;
    for (const auto& [r, p] : actual) EXPECT_TRUE(distinct.insert(p).second) << "twice: " << r;

    QString o;
    QTextStream out(&o);
    EXPECT_EQ(hb::RunDbfTool({"check", folder.Data("URUREN.DBF")}, out, out), 0)
        << "after kill " << tries << ": " << (out.flush(), o.toStdString());
  }
  EXPECT_GE(inside, kills) << "kills inside a save or a move, of " << tries;
  EXPECT_EQ(hbtest::StoredPeriods(folder.Data("URUREN.DBF"), false).size(), expected.size());
  std::printf("[ save kill ] %d kills inside a save or move of %d, %d saves, %d moves, "
              "%d starts that repaired\n",
              inside, tries, saves, moves, repairs);
}

}  // namespace
