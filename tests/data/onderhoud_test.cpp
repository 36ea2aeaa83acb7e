// File maintenance on real data folders with faults put in on purpose: optimise, clean up,
// the master data check, merging items, rounding to the grid, a table held elsewhere, and
// the window driven with clicks. Results are read back with python3-dbfread and the tags
// checked with hbdbf's check.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextStream>
#include <functional>
#include <map>

#include "data/bestandsonderhoud.h"
#include "data/dmdbase.h"
#include "data/frmbestandsonderhoud.h"
#include "data/stamlists.h"
#include "datafixture.h"
#include "dbf/hbdbftool.h"
#include "platform/osfile.h"
#include "platform/shellopen.h"
#include "stamdb_fixture.h"
#include "timereg/mainobj.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"

namespace {

using hb::TDialogAnswer;
using hb::TScriptedDialogs;

// At turns calendar parts into a moment, and Stamp turns that moment into the text kept in START
// and STOP. Tests that use both therefore agree on one conversion.
double At(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  return hb::DateTimeToMoment(QDateTime(QDate(y, m, d), QTime(h, n, s)));
}

QString Stamp(int y, int m, int d, int h, int n, int s = 0) {
  return hb::DateTimeToStamp(At(y, m, d, h, n, s));
}

// The live rows of a table file as python3-dbfread reads them: the fields joined by "|",
// ID texts as numbers, START and STOP as date and time when they hold a number; sorted.
QStringList Rows(const QString& dbf, const QString& fields) {
  // python3 with dbfread reads the file. A START or STOP that is a whole number of seconds is
  // shown as a date after 1995-01-01, while stored text such as "12-05-2001 10:15" stays as it is.
  // Sorting makes the record order in the file irrelevant. If the script prints nothing, the list
  // is empty.
  QProcess py;
  py.start("/usr/bin/python3",
           {"-c",
            "import sys, dbfread, datetime\n"
            "t = dbfread.DBF(sys.argv[1], ignore_missing_memofile=True, encoding='cp850')\n"
            "e = datetime.datetime(1995, 1, 1)\n"
            "out = []\n"
            "for r in t:\n"
            "  vals = []\n"
            "  for f in sys.argv[2].split(','):\n"
            "    v = r[f]\n"
            "    v = '' if v is None else str(v).strip()\n"
            "    if f in ('START', 'STOP'):\n"
            "      try: v = (e + datetime.timedelta(seconds=int(v))).strftime('%Y-%m-%d %H:%M')\n"
            "      except ValueError: pass\n"
            "    elif f in ('ID', 'MEDEWERKER', 'KLANT', 'VALUE') and v.isdigit(): v = str(int(v))\n"
            "    vals.append(v)\n"
            "  out.append('|'.join(vals))\n"
            "print('\\n'.join(sorted(out)))\n",
            dbf, fields});
  py.waitForFinished();
  // SkipEmptyParts drops the piece after the final newline, so an empty table gives an empty list.
  return QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// hbdbf's check of every tag against the records; the tool's output when they differ.
QString TagDifferences(const QString& dbf) {
  // RunDbfTool writes into the two streams, which are flushed before the strings are read. A zero
  // return gives an empty string, so EXPECT_EQ(…, "") prints the tool's report only when tags and
  // records differ.
  QString out, err;
  QTextStream o(&out), e(&err);
  const int rc = hb::RunDbfTool({"check", dbf}, o, e);
  o.flush();
  e.flush();
  return rc == 0 ? QString() : out + err;
}

class Maintenance : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 0:15 grid is set before the first start, so every test rounds to quarter hours, for
    // example 08:07:40 to 08:15.
    hb::MainObj().SetResolutionText("0:15");
    Restart();
  }
  void TearDown() override {
    // The window is discarded and the data module released before the shell hook and the stop flag
    // are cleared.
    hb::TfrmBestandsonderhoud::Discard();
    dm.reset();
    hb::SetShellOpenHook({});
    hb::ResetApplicationTermination();
  }

  // A new program folder and a first start on it (sample data, login TEST with ID 13).
  void Restart(const QByteArray& ini = "[Paths]\r\nData=data\\\r\n") {
    // The old data module is released before its folder is replaced, so its tables close first.
    // FirstStart must return an empty string, meaning no error.
    dm.reset();
    hb::ResetApplicationTermination();
    folder = std::make_unique<hbtest::TProgramFolder>(ini);
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    dm->StamFilter().Reset();
  }

  void AddHour(qint64 employee, qint64 customer, const QString& start, const QString& stop,
               const QString& werkz, const QString& customerText = QString()) {
    hb::TDbfDataSet& t = dm->tblUren;
    // Activity 7 and product 10 are fixed. A null customerText stores the customer's ID text. Any
    // other text, including "", is stored as given, so a record can have no customer at all.
    t.Append();
    t.FieldByName("MEDEWERKER")->SetAsString(hb::TdmDBase::IdText(employee));
    t.FieldByName("KLANT")->SetAsString(customerText.isNull() ? hb::TdmDBase::IdText(customer)
                                                              : customerText);
    t.FieldByName("ACTIVITEIT")->SetAsString(hb::TdmDBase::IdText(7));
    t.FieldByName("PRODUCT")->SetAsString(hb::TdmDBase::IdText(10));
    t.FieldByName("START")->SetAsString(start);
    t.FieldByName("STOP")->SetAsString(stop);
    t.FieldByName("STATUS")->SetAsString(" ");
    t.FieldByName("WERKZ")->SetAsString(werkz);
    t.Post();
  }

  // Every file's bytes in the data folder (backups left out), with the tables closed and
  // opened again so that nothing is pending.
  std::map<QString, QByteArray> Files(bool settle = true) {
    // With settle set, the tables are closed and reopened so pending writes reach the disk before
    // the bytes are read. Files(false) reads as the files are, for when the tables are already
    // closed. .LOG files are left out because the log grows with every run.
    if (settle) {
      dm->CloseTables();
      dm->OpenTables();
      dm->StamFilter().Reset();
    }
    std::map<QString, QByteArray> files;
    for (const QString& f : QDir(folder->Data()).entryList(QDir::Files))
      if (!f.endsWith(".LOG")) files[f] = hbtest::ReadFile(folder->Data(f));
    return files;
  }

  QStringList Hours() {
    return Rows(folder->Data("URUREN.DBF"), "MEDEWERKER,KLANT,START,STOP,STATUS,WERKZ");
  }

  void ExpectTagsAgree() {
    // The tables are closed while the tool reads the files, then reopened with the filter reset,
    // as OpenTables leaves them.
    dm->CloseTables();
    for (const char* table : {"URSTAM.DBF", "URAUTOR.DBF", "URUREN.DBF"})
      EXPECT_EQ(TagDifferences(folder->Data(table)), "") << table;
    dm->OpenTables();
    dm->StamFilter().Reset();
  }

  // The tables as OpenTables leaves them.
  void ExpectTablesBack() {
    // Maintenance must leave every table open with its usual index, no filter letter, and deleted
    // records hidden.
    EXPECT_TRUE(dm->tblStam.Active() && dm->tblAutor.Active() && dm->tblUren.Active());
    EXPECT_EQ(dm->tblStam.IndexName(), "TYPEID");
    EXPECT_EQ(dm->tblAutor.IndexName(), "TYPMEDEW");
    EXPECT_EQ(dm->tblUren.IndexName(), "TIJD");
    EXPECT_EQ(dm->StamFilter().Letter(), ' ');
    EXPECT_FALSE(dm->tblStam.UseDeleted());
  }

  QString LogText() const { return QString::fromLatin1(hbtest::ReadFile(hb::Paths().LogFile)); }

  QStringList Backups() const {
    // Backup folder names are timestamps such as "20260101-140000", so sorting by name is also
    // sorting by time.
    return QDir(folder->Data("backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }

  hbtest::TWinDir winDir;
  std::unique_ptr<hbtest::TProgramFolder> folder;
  hb::TVrtDbfDataSet vrt;
  std::unique_ptr<hb::TdmDBase> dm;
};

TEST_F(Maintenance, RoundToResolution) {
  const struct {
    // On the 0:15 grid, 08:07:40 lies past the halfway mark 08:07:30 and rounds up to 08:15, while
    // 08:07:20 rounds down. 23:53 is expected to throw EConvertError instead of giving a value.
    double in, out;
  } cases[] = {
      {At(2026, 3, 2, 8, 7, 40), At(2026, 3, 2, 8, 15)},  // minute 8 rounds up
      {At(2026, 3, 2, 8, 7, 20), At(2026, 3, 2, 8, 0)},
      {At(2026, 3, 2, 8, 59, 40), At(2026, 3, 2, 9, 0)},  // the seconds carry into the hour
      {At(2026, 3, 2, 8, 30), At(2026, 3, 2, 8, 30)},
      {At(2026, 3, 2, 23, 59, 50), At(2026, 3, 2, 23, 59, 50)},  // 23:59 is never rounded
  };
  for (const auto& c : cases)
    EXPECT_EQ(hb::DateTimeToStamp(dm->RoundToResolution(c.in)), hb::DateTimeToStamp(c.out))
        << hb::DateTimeToStamp(c.in).toStdString();
  EXPECT_THROW(dm->RoundToResolution(At(2026, 3, 2, 23, 53)), hb::EConvertError);
}

TEST_F(Maintenance, OptimizeAsksOnceBacksUpAndRepairs) {
  // Older stops in OKUREN.DBF, a copy of the hour table's structure with its TIJD tag.
  const hbtest::TMetaRows& meta = hbtest::MetaRows();
  // OKUREN.DBF gets the field list of URUREN and one record, for employee 13 on 12-03-2026 from
  // 08:00 to 09:30. It is then indexed on TIJD=MEDEWERKER+START, so Optimize can look up an
  // original stop there.
  ASSERT_TRUE(vrt.CreateTable(folder->Data(), "OKUREN.DBF", meta.Fields.at("URUREN")));
  {
    hb::TDbfDataSet ok;
    ok.SetDatabaseName(folder->Data());
    ok.SetTableName("OKUREN.DBF");
    ok.Open();
    ok.Append();
    ok.FieldByName("MEDEWERKER")->SetAsString(hb::TdmDBase::IdText(13));
    ok.FieldByName("START")->SetAsString(Stamp(2026, 3, 12, 8, 0));
    ok.FieldByName("STOP")->SetAsString(Stamp(2026, 3, 12, 9, 30));
    ok.Post();
    ok.Close();
  }
  ASSERT_TRUE(vrt.ReindexTable(folder->Data(), "OKUREN.DBF", {"TIJD=MEDEWERKER+START"}));

  // The records are: b overlaps a for the same employee; l has the same hours but for another
  // employee; d starts 20 s before c stops; e crosses midnight; f stops before it starts; g lasts
  // 6 minutes off the grid; h starts at 08:07:40; i and j have a stop stored as text; m stops at
  // 23:59.
  AddHour(13, 4, Stamp(2026, 3, 2, 8, 0), Stamp(2026, 3, 2, 9, 0), "a");
  AddHour(13, 4, Stamp(2026, 3, 2, 8, 30), Stamp(2026, 3, 2, 10, 0), "b overlap");
  AddHour(1, 4, Stamp(2026, 3, 2, 8, 30), Stamp(2026, 3, 2, 9, 30), "l other employee");
  AddHour(13, 4, Stamp(2026, 3, 3, 9, 0), Stamp(2026, 3, 3, 10, 0), "c");
  AddHour(13, 4, Stamp(2026, 3, 3, 9, 59, 40), Stamp(2026, 3, 3, 11, 0), "d 20 s shared");
  AddHour(13, 4, Stamp(2026, 3, 4, 22, 0), Stamp(2026, 3, 5, 1, 0), "e midnight");
  AddHour(13, 4, Stamp(2026, 3, 6, 10, 0), Stamp(2026, 3, 6, 9, 0), "f reverse");
  AddHour(13, 4, Stamp(2026, 3, 9, 8, 8), Stamp(2026, 3, 9, 8, 14), "g short");
  AddHour(13, 4, Stamp(2026, 3, 10, 8, 7, 40), Stamp(2026, 3, 10, 9, 0), "h");
  AddHour(13, 4, Stamp(2026, 3, 11, 23, 45), "12-05-2001 10:15", "i late");
  AddHour(13, 4, Stamp(2026, 3, 12, 8, 0), "12-03-2026 9:30", "j okuren");
  AddHour(13, 4, Stamp(2026, 3, 16, 23, 0), Stamp(2026, 3, 16, 23, 59), "m");
  AddHour(13, 4, Stamp(2026, 3, 13, 8, 0), Stamp(2026, 3, 13, 9, 0), "k deleted before");
  // Delete removes the last appended record, k, which Optimize counts as earlier deleted.
  dm->tblUren.Delete();

  // Master data: a deleted customer still authorised, a kind of authorisation switched off,
  // an ID used twice.
  ASSERT_TRUE(hb::ProgramIni().WriteString("Autorisaties", "P", "0"));
  ASSERT_TRUE(dm->tblStam.Locate("ID", "0000000006", 0));
  dm->tblStam.Delete();
  dm->tblStam.Append();
  dm->tblStam.FieldByName("TYPE")->SetAsString("K");
  dm->tblStam.FieldByName("ID")->SetAsString("0000000005");
  dm->tblStam.FieldByName("OBJECT")->SetAsString("Dubbel");
  dm->tblStam.Post();
  // Both snapshots are taken with the tables settled, so they hold the exact state a No answer
  // must keep.
  const auto original = Files();
  const QStringList before = Hours();

  // The count of 4 is b, e and f, which are removed as faulty or overlapping, plus k, which was
  // already deleted.
  const QString question =
      "Optimaliseren verwijdert 4 urenrecords definitief (3 foutief of overlappend, 1 eerder "
      "gewist). Er wordt eerst een reservekopie gemaakt. Doorgaan?";
  {
    TScriptedDialogs no;
    // No is queued as the only answer. The question's default is No, and no file, backup or table
    // state may change.
    no.Queue(TDialogAnswer::No);
    dm->Optimize();
    EXPECT_TRUE(no.Texts().contains(question)) << no.Texts().join('\n').toStdString();
    EXPECT_FALSE(no.Shown().back().defaultYes);
  }
  const auto afterNo = Files();
  for (const char* f : {"URSTAM.DBF", "URAUTOR.DBF", "URUREN.DBF"})
    EXPECT_TRUE(afterNo.at(f) == original.at(f)) << f;
  EXPECT_TRUE(Backups().isEmpty());
  ExpectTablesBack();

  TScriptedDialogs yes;
  yes.Queue(TDialogAnswer::Yes);
  dm->Optimize();
  const QStringList shown = yes.Texts();
  // With Yes the question appears only once, and the repairs report their results afterwards.
  EXPECT_EQ(shown.count(question), 1);
  for (const char* text :
       {"Dubbele id's ontdekt!", "originele stoptijd ingevuld vanuit OKUREN",
        "geen originele stoptijd gevonden in OKUREN", "2 afrondingsfouten in tijdblokken gecorrigeerd"})
    EXPECT_TRUE(shown.contains(text)) << text << "\n" << shown.join('\n').toStdString();
  // e is removed for crossing midnight and f for starting after its stop. Both are reported with
  // the employee key of 13.
  EXPECT_TRUE(shown.filter("Foutief tijdblok gewist: over datumgrens M0000000013/").size() == 1);
  EXPECT_TRUE(shown.filter("Foutief tijdblok gewist: start na stop M0000000013/").size() == 1);

  // d now starts at 10:00 and h at 08:15, the two rounding repairs. g is kept unchanged. i gets
  // 23:59, status V and "!? " because OKUREN has no stop for it. j keeps 09:30 from OKUREN. l
  // stays because it belongs to another employee.
  EXPECT_EQ(Hours(), QStringList({
                         "13|4|2026-03-02 08:00|2026-03-02 09:00||a",
                         "13|4|2026-03-03 09:00|2026-03-03 10:00||c",
                         "13|4|2026-03-03 10:00|2026-03-03 11:00||d 20 s shared",
                         "13|4|2026-03-09 08:08|2026-03-09 08:14||g short",
                         "13|4|2026-03-10 08:15|2026-03-10 09:00||h",
                         "13|4|2026-03-11 23:45|2026-03-11 23:59|V|!? i late",
                         "13|4|2026-03-12 08:00|2026-03-12 09:30||j okuren",
                         "13|4|2026-03-16 23:00|2026-03-16 23:59||m",
                         "1|4|2026-03-02 08:30|2026-03-02 09:30||l other employee",
                     }));
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Conflict: overlappende perioden, gewist: 4 kl1/7 act1/10 prd1/13 "
                           "TEST: 02-03-2026 08:30-10:00"));
  EXPECT_TRUE(log.contains("Afrondingsfout begintijd: 10-03-2026 08:07:40"));
  EXPECT_TRUE(log.contains("Afronding overgeslagen"));

  EXPECT_EQ(Rows(folder->Data("URAUTOR.DBF"), "TYPE,MEDEWERKER,VALUE"),
            QStringList({"A|13|7", "A|13|8", "A|13|9", "A|1|7", "A|2|8", "A|3|9", "K|13|4",
                         "K|13|5", "K|1|4", "K|2|5"}));
  const QStringList stam = Rows(folder->Data("URSTAM.DBF"), "TYPE,ID,OBJECT");
  EXPECT_TRUE(stam.contains("K|14|Dubbel"));
  EXPECT_TRUE(stam.contains("K|5|Klant2"));
  EXPECT_TRUE(stam.filter("Klant3").isEmpty());
  ExpectTagsAgree();
  ExpectTablesBack();
  EXPECT_FALSE(hb::ProgramIni().ReadString("System", "LastOptimize").isEmpty());

  // The backup holds the tables as they were before the run.
  ASSERT_EQ(Backups().size(), 1);
  // The single backup holds the bytes read before the No answer, and dbfread finds the same live
  // hours in it.
  ASSERT_FALSE(dm->LastBackupFolder().isEmpty());
  for (const char* f : {"URSTAM.DBF", "URAUTOR.DBF", "URUREN.DBF"})
    EXPECT_TRUE(hbtest::ReadFile(dm->LastBackupFolder() + "/" + f) == original.at(f)) << f;
  EXPECT_EQ(Rows(dm->LastBackupFolder() + "/URUREN.DBF", "MEDEWERKER,KLANT,START,STOP,STATUS,WERKZ"),
            before);
}

TEST_F(Maintenance, BackupsKeepTheLastFive) {
  AddHour(13, 4, Stamp(1995, 6, 1, 8, 0), Stamp(1995, 6, 1, 9, 0), "x");
  double now = At(2026, 1, 1, 12, 0);
  // Every run reads this fixed clock. One twenty-fourth of a day is one hour, so the seven runs
  // are stamped 12:00 to 18:00 and only the five from 14:00 on remain.
  dm->Clock = [&now] { return now; };
  for (int i = 0; i < 7; ++i) {
    TScriptedDialogs yes;
    yes.Queue(TDialogAnswer::Yes);
    dm->CleanUp(false, ' ', QString(), At(2000, 1, 1), At(2000, 1, 1));
    now += 1.0 / 24;
  }
  EXPECT_EQ(Backups(), QStringList({"20260101-140000", "20260101-150000", "20260101-160000",
                                    "20260101-170000", "20260101-180000"}));
}

TEST_F(Maintenance, ATableHeldElsewhereLeavesEveryFileAlone) {
  AddHour(13, 4, Stamp(2026, 3, 2, 8, 0), Stamp(2026, 3, 2, 9, 0), "a");
  AddHour(13, 4, Stamp(2026, 3, 3, 9, 0), Stamp(2026, 3, 3, 8, 0), "reverse");
  const struct {
    const char* message;
    std::function<void(hb::TdmDBase&)> run;
  } cases[] = {
      {"Voor herindexeren moet bestand URUREN.DBF exclusief geopend zijn!",
       [](hb::TdmDBase& d) { d.Optimize(); }},
      {"Voor herindexeren moet bestand URUREN.DBF exclusief geopend zijn!",
       [](hb::TdmDBase& d) { d.CheckStamData(2, At(2026, 1, 1), At(2026, 12, 31)); }},
      {"Voor opschonen URUREN.DBF moet bestand exclusief geopend zijn.",
       [](hb::TdmDBase& d) { d.CleanUp(false, ' ', "", At(2026, 1, 1), At(2026, 12, 31)); }},
      {"Voor samenvoegen URUREN.DBF moet bestand exclusief geopend zijn.",
       [](hb::TdmDBase& d) { d.ReplaceStam('K', "Klant1", "Klant2", At(2026, 1, 1), At(2026, 12, 31)); }},
  };
  for (const auto& c : cases) {
    // For each case the files are snapshotted with the tables settled. The tables are then closed
    // and URUREN.DBF is opened shared elsewhere, so the operation cannot get it alone. Every
    // question is answered yes.
    const auto files = Files();
    dm->CloseTables();
    hb::TOsFile other;
    ASSERT_TRUE(other.Open(folder->Data("URUREN.DBF").toStdString(), hb::TShareMode::Shared, false));
    TScriptedDialogs dlg;
    dlg.QueueScript("yes,yes,yes");
    c.run(*dm);
    EXPECT_TRUE(dlg.Texts().contains(c.message)) << dlg.Texts().join('\n').toStdString();
    other.Close();
    // The tables are closed, so the files are read without settling. No file may change, appear or
    // vanish, and no backup may be made. The tables are reopened for the next case.
    const auto after = Files(false);
    for (const auto& [name, bytes] : files)
      EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << c.message << " " << name.toStdString();
    EXPECT_EQ(after.size(), files.size()) << c.message;
    EXPECT_TRUE(Backups().isEmpty());
    dm->OpenTables();
    dm->StamFilter().Reset();
  }
}

TEST_F(Maintenance, CleanUpTakesWholeDaysAndOnlyAKnownItem) {
  AddHour(13, 4, Stamp(1995, 6, 1, 8, 0), Stamp(1995, 6, 1, 9, 0), "a95");
  AddHour(13, 5, Stamp(1995, 12, 31, 10, 0), Stamp(1995, 12, 31, 11, 0), "b95");
  AddHour(13, 4, Stamp(1995, 12, 31, 23, 0), Stamp(1995, 12, 31, 23, 59), "c95");
  AddHour(13, 4, Stamp(1996, 1, 1, 0, 0), Stamp(1996, 1, 1, 1, 0), "a96");
  AddHour(13, 0, Stamp(1995, 3, 1, 8, 0), Stamp(1995, 3, 1, 9, 0), "zero95");
  AddHour(13, 0, Stamp(1995, 3, 2, 8, 0), Stamp(1995, 3, 2, 9, 0), "empty95", "");
  // The period ends at the start of 31-12-1995, yet c95 at 23:00 that day is selected, so CleanUp
  // takes whole days. For Klant1 only a95 and c95 are chosen. a96 lies after the period, and
  // zero95 and empty95 have no Klant1.
  const double from = At(1995, 1, 1), to = At(1995, 12, 31);
  const auto original = Files();

  {  // A name that is no customer selects nothing, not the records without a customer.
    TScriptedDialogs dlg;
    // The unknown name gives only its message, with no question and no change.
    dm->CleanUp(true, 'K', "Onbekend", from, to);
    EXPECT_EQ(dlg.Texts(), QStringList({"Stamgegeven \"Onbekend\" niet gevonden."}));
  }
  {
    TScriptedDialogs no;
    no.Queue(TDialogAnswer::No);
    // No after "2 records" must leave every file as it was.
    dm->CleanUp(true, 'K', "Klant1", from, to);
    EXPECT_EQ(no.Texts(), QStringList({"2 records definitief wissen?"}));
  }
  EXPECT_TRUE(Files() == original);
  ExpectTablesBack();

  {
    TScriptedDialogs yes;
    yes.Queue(TDialogAnswer::Yes);
    dm->CleanUp(true, 'K', "Klant1", from, to);
  }
  EXPECT_EQ(Hours(), QStringList({"13|0|1995-03-01 08:00|1995-03-01 09:00||zero95",
                                  "13|4|1996-01-01 00:00|1996-01-01 01:00||a96",
                                  "13|5|1995-12-31 10:00|1995-12-31 11:00||b95",
                                  "13||1995-03-02 08:00|1995-03-02 09:00||empty95"}));
  // The expected text contains two blanks after the count.
  EXPECT_TRUE(LogText().contains("2  records opgeschoond in periode 01-01-1995 tot 31-12-1995"));
  ASSERT_EQ(Backups().size(), 1);
  EXPECT_TRUE(hbtest::ReadFile(dm->LastBackupFolder() + "/URUREN.DBF") == original.at("URUREN.DBF"));

  {  // Without an item: every record that starts in 1995, the last evening included.
    TScriptedDialogs yes;
    yes.Queue(TDialogAnswer::Yes);
    dm->CleanUp(false, ' ', QString(), from, to);
    EXPECT_EQ(yes.Texts(), QStringList({"3 records definitief wissen?"}));
  }
  EXPECT_EQ(Hours(), QStringList({"13|4|1996-01-01 00:00|1996-01-01 01:00||a96"}));
  ExpectTagsAgree();
  ExpectTablesBack();
}

TEST_F(Maintenance, CheckStamDataReportsRelinksAndDeletes) {
  // r6 points at customer 6, which fill deletes afterwards, and r77 at an ID that no item has. r4
  // is valid, and r0 has customer 0, which the check does not report: 2 records.
  auto fill = [this] {
    AddHour(13, 6, Stamp(2026, 3, 2, 8, 0), Stamp(2026, 3, 2, 9, 0), "r6");
    AddHour(13, 77, Stamp(2026, 3, 2, 9, 0), Stamp(2026, 3, 2, 10, 0), "r77");
    AddHour(13, 4, Stamp(2026, 3, 2, 10, 0), Stamp(2026, 3, 2, 11, 0), "r4");
    AddHour(13, 0, Stamp(2026, 3, 2, 11, 0), Stamp(2026, 3, 2, 12, 0), "r0");
    ASSERT_TRUE(dm->tblStam.Locate("ID", "0000000006", 0));
    dm->tblStam.Delete();  // Klant3, still referenced
  };
  const double from = At(2026, 1, 1), to = At(2026, 12, 31);
  fill();
  const QStringList before = Hours();
  {
    TScriptedDialogs dlg;
    // Mode 0 only reports. It writes both missing customers to the log, leaves the hours unchanged
    // and stores LastCheckStemData.
    dm->CheckStamData(0, from, to);
    EXPECT_EQ(dlg.LastText(), "2 records gevonden, zie log voor details.");
  }
  EXPECT_EQ(Hours(), before);
  EXPECT_TRUE(LogText().contains("KLANT: 0000000006 not found on 02-03-2026 08:00:00, medew: TEST"));
  EXPECT_TRUE(LogText().contains("KLANT: 0000000077 not found on 02-03-2026 09:00:00, medew: TEST"));
  EXPECT_FALSE(hb::ProgramIni().ReadString("System", "LastCheckStemData").isEmpty());
  ExpectTablesBack();

  {  // Deleting asks first; No only reports.
    TScriptedDialogs no;
    no.Queue(TDialogAnswer::No);
    // Mode 2 asks before deleting. No still reports the two records, and Yes removes r6 and r77.
    dm->CheckStamData(2, from, to);
    EXPECT_TRUE(no.Texts().contains("2 urenrecords met ontbrekende stamgegevens wissen?"));
    EXPECT_EQ(no.LastText(), "2 records gevonden, zie log voor details.");
  }
  EXPECT_EQ(Hours(), before);
  {
    TScriptedDialogs yes;
    yes.Queue(TDialogAnswer::Yes);
    dm->CheckStamData(2, from, to);
  }
  EXPECT_EQ(Hours(), QStringList({"13|0|2026-03-02 11:00|2026-03-02 12:00||r0",
                                  "13|4|2026-03-02 10:00|2026-03-02 11:00||r4"}));
  ExpectTagsAgree();

  // Relinking: the deleted customer comes back, the unknown one is made (next ID 14).
  Restart();
  fill();
  {
    TScriptedDialogs dlg;
    // Mode 1 relinks. Customer 6 comes back as Klant3, and ID 77 gets a new item whose name and
    // abbreviation start with "@". A second run finds nothing left.
    dm->CheckStamData(1, from, to);
    EXPECT_EQ(dlg.LastText(), "2 records gevonden, zie log voor details.");
  }
  EXPECT_TRUE(LogText().contains("Stem item K0000000006 found as deleted, is recovered as Klant3"));
  const QStringList stam = Rows(folder->Data("URSTAM.DBF"), "TYPE,ID,OBJECT,AFKORTING");
  EXPECT_TRUE(stam.contains("K|6|Klant3|kl3"));
  EXPECT_TRUE(stam.contains("K|14|@K0000000077|@K?"));
  EXPECT_EQ(Hours(), QStringList({"13|0|2026-03-02 11:00|2026-03-02 12:00||r0",
                                  "13|14|2026-03-02 09:00|2026-03-02 10:00||r77",
                                  "13|4|2026-03-02 10:00|2026-03-02 11:00||r4",
                                  "13|6|2026-03-02 08:00|2026-03-02 09:00||r6"}));
  {
    TScriptedDialogs again;
    dm->CheckStamData(1, from, to);
    EXPECT_EQ(again.LastText(), "Geen foutieve records gevonden.");
  }
  ExpectTagsAgree();
  ExpectTablesBack();
}

TEST_F(Maintenance, ReplaceStamMovesThePeriodAndWatchesEmployeeOverlaps) {
  AddHour(13, 4, Stamp(2026, 3, 2, 8, 0), Stamp(2026, 3, 2, 9, 0), "x1");
  AddHour(13, 4, Stamp(2026, 3, 31, 23, 0), Stamp(2026, 3, 31, 23, 59), "x2");
  AddHour(13, 4, Stamp(2026, 4, 1, 8, 0), Stamp(2026, 4, 1, 9, 0), "x3 later");
  AddHour(1, 5, Stamp(2026, 3, 2, 8, 30), Stamp(2026, 3, 2, 9, 30), "m1");
  AddHour(1, 5, Stamp(2026, 3, 4, 8, 0), Stamp(2026, 3, 4, 9, 0), "m2");
  // The period runs from 1 to 31 March. x2 at 23:00 on the last day is included, while x3 in April
  // is not.
  const double from = At(2026, 3, 1), to = At(2026, 3, 31);
  const auto original = Files();
  {
    TScriptedDialogs dlg;
    // An unknown target gives only its message and changes no file.
    dm->ReplaceStam('K', "Klant1", "Niemand", from, to);
    EXPECT_EQ(dlg.Texts(), QStringList({"Stamgegeven \"Niemand\" niet gevonden."}));
  }
  EXPECT_TRUE(Files() == original);
  {
    TScriptedDialogs yes;
    yes.Queue(TDialogAnswer::Yes);
    dm->ReplaceStam('K', "Klant1", "Klant2", from, to);
    // Klant1 is replaced by Klant2 on x1 and x2, which makes 2 records.
    EXPECT_EQ(yes.Texts(), QStringList({"2 records wijzigen?"}));
  }
  EXPECT_EQ(Hours(), QStringList({"13|4|2026-04-01 08:00|2026-04-01 09:00||x3 later",
                                  "13|5|2026-03-02 08:00|2026-03-02 09:00||x1",
                                  "13|5|2026-03-31 23:00|2026-03-31 23:59||x2",
                                  "1|5|2026-03-02 08:30|2026-03-02 09:30||m1",
                                  "1|5|2026-03-04 08:00|2026-03-04 09:00||m2"}));

  // Merging employees: one of the two moved blocks lies on top of TEST's own.
  const QString overlap =
      "1 van de 2 te verplaatsen urenrecords overlappen met uren van TEST. Toch samenvoegen?";
  // m1 (08:30 to 09:30) overlaps TEST's x1 (08:00 to 09:00), while m2 does not: 1 of 2. No at the
  // overlap question must stop the merge before the change question and leave every file as it
  // was.
  const auto merged = Files();
  {
    TScriptedDialogs no;
    no.Queue(TDialogAnswer::No);
    dm->ReplaceStam('M', "Medewerker1", "TEST", from, to);
    EXPECT_EQ(no.Texts(), QStringList({overlap}));
  }
  EXPECT_TRUE(Files() == merged);
  {
    TScriptedDialogs yes;
    // Two yes answers pass both questions, and no record of employee 1 remains.
    yes.QueueScript("yes,yes");
    dm->ReplaceStam('M', "Medewerker1", "TEST", from, to);
    EXPECT_EQ(yes.Texts(), QStringList({overlap, "2 records wijzigen?"}));
  }
  EXPECT_EQ(Hours().filter(QRegularExpression("^1\\|")), QStringList());
  ExpectTagsAgree();
  ExpectTablesBack();
}

TEST_F(Maintenance, OnlyAdministratorsWhileThereIsOne) {
  // ReloadAll fills the employee list with the login employee. Items returns pointers into the
  // list, so the loops below change access in place without writing any table.
  hb::ReloadAll();
  ASSERT_EQ(hb::LoginMedewerker().Toegang, hb::tgBedrijf);  // TEST was added with "B"
  EXPECT_TRUE(hb::OnderhoudAllowed());
  // Someone else has "B" and he no longer has it: not him.
  for (int i = 0; i < hb::StamMedewerkers().Count(); ++i) {
    const auto e = hb::StamMedewerkers().Items(i);
    // Everyone else gets tgBedrijf and the login employee gets tgEigen, so maintenance is refused.
    e->Toegang = e->ID == hb::LoginMedewerker().ID ? hb::tgEigen : hb::tgBedrijf;
  }
  EXPECT_FALSE(hb::OnderhoudAllowed());
  for (int i = 0; i < hb::StamMedewerkers().Count(); ++i)
    hb::StamMedewerkers().Items(i)->Toegang = hb::tgAfdeling;
  EXPECT_TRUE(hb::OnderhoudAllowed());  // nobody has "B": everyone may
}

// ---- the window

class MaintenanceWindow : public Maintenance {
 protected:
  // The click lands on the centre of the row in the viewport, so the list's own mouse handling
  // changes the page, the same way a user's click does.
  void ClickEntry(hb::TfrmBestandsonderhoud& frm, int row) {
    QListWidget* list = frm.lbxSelector;
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }
  void ClickItem(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // The item is scrolled into view first, because the rectangle of a row out of view lies
    // outside the viewport.
    list->scrollToItem(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
  }
};

TEST_F(MaintenanceWindow, PagesInputsAndStartWithTheQuestionBothWays) {
  AddHour(13, 4, Stamp(2021, 5, 3, 8, 0), Stamp(2021, 5, 3, 9, 0), "oud");
  AddHour(13, 5, Stamp(2021, 5, 4, 8, 0), Stamp(2021, 5, 4, 9, 0), "oud ander");
  AddHour(13, 4, Stamp(2026, 3, 2, 8, 0), Stamp(2026, 3, 2, 9, 0), "nieuw");
  // The tables are flushed before the window is built. Its file info page then expects 3 hour
  // records.
  dm->FlushTables();

  hb::TfrmBestandsonderhoud frm;
  frm.SetStartPage(hb::opOptimaliseren);
  frm.show();
  frm.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
  EXPECT_EQ(frm.windowTitle(), "Bestandsonderhoud");
  EXPECT_EQ(frm.CurrentPage(), hb::opOptimaliseren);
  EXPECT_EQ(frm.lbxSelector->currentRow(), hb::opOptimaliseren);
  EXPECT_TRUE(frm.lblProgress->text().isEmpty());

  ClickEntry(frm, hb::opHerindexeren);
  EXPECT_EQ(frm.CurrentPage(), hb::opHerindexeren);
  EXPECT_TRUE(frm.memBestandsinfo->toPlainText().startsWith("Aantal urenrecords:       \t3\n"));

  ClickEntry(frm, hb::opControleStamgegevens);
  // The check period starts at the earliest hour, 03-05-2021, and ends today. The clean-up period
  // ends on 1 January of last year.
  EXPECT_EQ(frm.dtpControleVan->date(), QDate(2021, 5, 3));
  EXPECT_EQ(frm.dtpControleTot->date(), QDate::currentDate());
  EXPECT_TRUE(frm.rbMelden->isChecked());

  ClickEntry(frm, hb::opSamenvoegen);
  EXPECT_EQ(frm.cbxSamenType->currentIndex(), -1);
  EXPECT_EQ(frm.lbxOud->count(), 0);

  ClickEntry(frm, hb::opOpschonen);
  EXPECT_EQ(frm.dtpOpschonenVan->date(), QDate(2021, 5, 3));
  EXPECT_EQ(frm.dtpOpschonenTot->date(), QDate(QDate::currentDate().year() - 1, 1, 1));
  EXPECT_EQ(frm.cbxOpschonenType->itemText(0), "K - Klant");
  QTest::mouseClick(frm.chkSpecifiek, Qt::LeftButton, {}, QPoint(6, frm.chkSpecifiek->height() / 2));
  ASSERT_TRUE(frm.chkSpecifiek->isChecked());
  frm.cbxOpschonenType->setFocus();
  // Key_Down on a combo box with no selection picks the first entry, customers, whose three items
  // then fill the list.
  QTest::keyClick(frm.cbxOpschonenType, Qt::Key_Down);  // the first type: customers
  ASSERT_EQ(frm.cbxOpschonenType->currentIndex(), 0);
  EXPECT_EQ(frm.lbxOpschonenItem->count(), 3);
  ClickItem(frm.lbxOpschonenItem, "Klant1");
  frm.dtpOpschonenTot->setDate(QDate(2021, 12, 31));

  {
    TScriptedDialogs no;
    no.Queue(TDialogAnswer::No);
    QTest::mouseClick(frm.btnStart, Qt::LeftButton);
    // Only "oud" is Klant1 within 2021, because "oud ander" is Klant2. After No the hours stay at
    // 3, Start is enabled again and the progress panel is hidden.
    EXPECT_EQ(no.Texts(), QStringList({"1 records definitief wissen?"}));
  }
  EXPECT_EQ(Hours().size(), 3);
  EXPECT_TRUE(frm.btnStart->isEnabled() && frm.btnToonLog->isVisible());
  EXPECT_FALSE(frm.pnlProgress->isVisible());

  // The page was set up again; choose the same once more and say yes.
  QTest::mouseClick(frm.chkSpecifiek, Qt::LeftButton, {}, QPoint(6, frm.chkSpecifiek->height() / 2));
  frm.cbxOpschonenType->setFocus();
  QTest::keyClick(frm.cbxOpschonenType, Qt::Key_Down);
  ClickItem(frm.lbxOpschonenItem, "Klant1");
  frm.dtpOpschonenTot->setDate(QDate(2021, 12, 31));
  {
    TScriptedDialogs yes;
    yes.Queue(TDialogAnswer::Yes);
    QTest::mouseClick(frm.btnStart, Qt::LeftButton);
  }
  EXPECT_EQ(Hours(), QStringList({"13|4|2026-03-02 08:00|2026-03-02 09:00||nieuw",
                                  "13|5|2021-05-04 08:00|2021-05-04 09:00||oud ander"}));
  const QString log = LogText();
  // The log holds the chosen period with the item, then the counts before and after: hours go from
  // 3 to 2 while the master table stays at 14.
  EXPECT_TRUE(log.contains("DBOnderhoud: Opschonen 03-05-2021-31-12-2021 Klant1"));
  EXPECT_TRUE(log.contains("tblUren: 3 rec.  tblStam: 14 rec.  tblAutor: "));
  EXPECT_TRUE(log.contains("tblUren: 2 rec.  tblStam: 14 rec.  tblAutor: "));

  // Unchecking clears the type and the items.
  QTest::mouseClick(frm.chkSpecifiek, Qt::LeftButton, {}, QPoint(6, frm.chkSpecifiek->height() / 2));
  frm.cbxOpschonenType->setFocus();
  QTest::keyClick(frm.cbxOpschonenType, Qt::Key_Down);
  QTest::mouseClick(frm.chkSpecifiek, Qt::LeftButton, {}, QPoint(6, frm.chkSpecifiek->height() / 2));
  EXPECT_EQ(frm.cbxOpschonenType->currentIndex(), -1);
  EXPECT_EQ(frm.lbxOpschonenItem->count(), 0);

  // "&Toon Log" opens the log the program writes.
  QString opened;
  // The hook records the target instead of opening it, and returning true reports success.
  hb::SetShellOpenHook([&opened](const QString& target) {
    opened = target;
    return true;
  });
  QTest::mouseClick(frm.btnToonLog, Qt::LeftButton);
  EXPECT_EQ(opened, hb::Paths().LogFile);
}

TEST_F(MaintenanceWindow, TheProgressHandlerGoesWithTheWindow) {
  int reports = 0;
  auto frm = std::make_unique<hb::TfrmBestandsonderhoud>();
  frm->show();
  frm->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
  // A running report shows the panel with its text, and a report with maximum 0 hides it again.
  // The window becomes vrt's progress owner.
  dm->Progress(0, 5, "Bezig", 10);
  EXPECT_TRUE(frm->pnlProgress->isVisible());
  EXPECT_EQ(frm->lblVoortgang->text(), "Bezig");
  dm->Progress(0, 0, QString(), 0);
  EXPECT_FALSE(frm->pnlProgress->isVisible());
  EXPECT_EQ(vrt.ProgressOwner(), frm.get());

  // Destroying the window clears the owner. Both Progress calls after it must run with no window
  // present.
  frm.reset();  // gone: nothing reports to it any more
  EXPECT_EQ(vrt.ProgressOwner(), nullptr);
  dm->Progress(0, 1, "Na", 2);
  vrt.Progress(0, 1, "Na", 2);

  // Another handler is left alone by a window that closes.
  vrt.SetProgressHandler([&reports](int, int, const QString&, int) { ++reports; }, &reports);
  hb::TfrmBestandsonderhoud second;
  dm->RemoveProgressHandler(&second);
  vrt.Progress(0, 1, "x", 2);
  EXPECT_EQ(reports, 1);
}

// Pictures of the five pages for a look by eye: HB_SCREENSHOT_DIR names the folder.
TEST_F(MaintenanceWindow, Screenshots) {
  const QString dir = qEnvironmentVariable("HB_SCREENSHOT_DIR");
  // The test is skipped unless HB_SCREENSHOT_DIR is set.
  if (dir.isEmpty()) GTEST_SKIP() << "HB_SCREENSHOT_DIR not set";
  AddHour(13, 4, Stamp(2021, 5, 3, 8, 0), Stamp(2021, 5, 3, 9, 0), "oud");
  hb::TfrmBestandsonderhoud frm;
  frm.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
  for (int page = 0; page < hb::kOnderhoudPages; ++page) {
    ClickEntry(frm, page);
    if (page == hb::opOpschonen) {
      frm.chkSpecifiek->setChecked(true);
      frm.cbxOpschonenType->setCurrentIndex(0);
      // setCurrentIndex does not emit activated, which Qt sends only on user action. The signal is
      // emitted by hand so the item list is filled for the picture.
      frm.cbxOpschonenType->activated(0);
    }
    if (page == hb::opSamenvoegen) {
      frm.cbxSamenType->setCurrentIndex(0);
      frm.cbxSamenType->activated(0);
    }
    // The short wait lets the page be laid out and painted before grab copies it.
    QTest::qWait(50);
    frm.grab().save(dir + QString("/bestandsonderhoud_%1.png").arg(page));
  }
  // The progress picture is taken last, after every page has been shown.
  frm.ShowProgress(0, 40, "Check databasefouten", 100);
  QTest::qWait(50);
  frm.grab().save(dir + "/bestandsonderhoud_voortgang.png");
}

}  // namespace
