// Damaged, stale and half-written data files met by the data module at start and by the
// week load: an index ahead of or behind its table, a table cut mid-record, an index file
// deleted or damaged, hour rows left without employee. Each fixture is made here from a
// first start; afterwards the files are checked with the engine's check and with
// python3-dbfread.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <functional>

#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "dbf/dbfdataset.h"
#include "dbf/hbdbftool.h"
#include "platform/dialogservice.h"
#include "platform/osfile.h"
#include "timereg/actielist.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/formats.h"
#include "util/pathcontext.h"

namespace {

using hb::TActieList;
using hb::TActieRec;
using hb::TDialogAnswer;
using hb::TDialogKind;
using hb::TScriptedDialogs;

const QDate kSunday(2005, 3, 13);
double At(int day, int h, int m) {
  return hb::DateToMoment(kSunday.addDays(day)) + (h * 3600 + m * 60) / 86400.0;
}

class DamagedFiles : public ::testing::Test {
 public:
  void SetUp() override {
    hb::ResetApplicationTermination();
    folderHolder = std::make_unique<hbtest::TProgramFolder>();
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    UseLogin();
  }
  void TearDown() override {
    dm.reset();
    hb::ResetApplicationTermination();
  }

  void UseLogin() {
    hb::ReloadAll();
    me = dm->LoginEmployeeId();
    hb::CurrentMedewerker().AssignEmployee(*hb::StamMedewerkers().FindById(me));
  }

  // The data module of a new run on the same folder.
  void Restart() {
    dm.reset();
    dm = std::make_unique<hb::TdmDBase>(vrt);
    dm->Start({}, "TEST");
    ASSERT_FALSE(hb::ApplicationTerminating());
    UseLogin();
  }

  // A block of the login employee on Monday, stored as the entry dialog stores it.
  void Save(int h1, int h2, const QString& what) {
    TActieRec r;
    r.Medewerker = hb::StamMedewerkers().FindById(me);
    r.Klant = hb::StamKlanten().FindById(4);
    r.Activiteit = hb::StamActiviteiten().FindById(7);
    r.Product = hb::StamProducten().FindById(10);
    r.Start = At(1, h1, 0);
    r.Stop = At(1, h2, 0);
    r.Werkz = what;
    ASSERT_TRUE(r.PutActieRec(dm->tblUren));
  }

  // The displayed week as "hh:nn-hh:nn text" per record, in list order.
  QStringList Week() {
    TActieList list;
    list.GetActieList(At(0, 0, 0), At(7, 0, 0));
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
      out << hb::FormatMoment("hh:nn", list[i]->Start) + "-" +
                 hb::FormatMoment("hh:nn", list[i]->Stop) + " " + list[i]->Werkz;
    return out;
  }

  // The engine's check of a table of the data folder (the tables closed for it).
  QString Check(const QString& table) {
    dm->CloseTables();
    QString o, e;
    QTextStream out(&o), err(&e);
    const int rc = hb::RunDbfTool({"check", F().Data(table)}, out, err);
    out.flush();
    err.flush();
    dm->OpenTables();
    return QString::number(rc) + " " + o + e;
  }

  // File surgery with the hour table closed.
  void WithHourTableClosed(const std::function<void()>& work) {
    dm->tblUren.Close();
    work();
    dm->tblUren.Open();
  }
  QString Dbf() const { return F().Data("URUREN.DBF"); }
  QString Cdx() const { return F().Data("URUREN.CDX"); }
  static void Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to));
  }
  // Writes a field of a record straight into the table file, as a write whose keys never
  // followed would have left it.
  static void PatchField(const QString& dbf, int recNo, const QByteArray& field,
                         const QByteArray& value) {
    QFile f(dbf);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray head = f.read(4096);
    const int header = quint8(head[8]) | quint8(head[9]) << 8;
    const int length = quint8(head[10]) | quint8(head[11]) << 8;
    int offset = 1;
    for (int d = 32; d + 32 <= header && head[d] != '\r'; d += 32) {
      const int width = quint8(head[d + 16]);
      if (head.mid(d, 11).split('\0').first() == field) {
        ASSERT_EQ(value.size(), width);
        f.seek(header + qint64(recNo - 1) * length + offset);
        f.write(value);
        return;
      }
      offset += width;
    }
    FAIL() << "no field " << field.constData();
  }

  QString LogText() const { return QString::fromLatin1(hbtest::ReadFile(hb::Paths().LogFile)); }

  // A new program folder per run of SetUp (a test of several cases starts each afresh).
  std::unique_ptr<hbtest::TProgramFolder> folderHolder;
  hbtest::TProgramFolder& F() const { return *folderHolder; }
  hb::TVrtDbfDataSet vrt;
  std::unique_ptr<hb::TdmDBase> dm;
  qint64 me = 0;
};

const char* kStaleMessage =
    "De index van URUREN liep niet gelijk met de tabel en is opnieuw opgebouwd.";

// An index that does not match its table is rebuilt at start, before the week is shown, with
// one message; blocks saved afterwards are listed once, and none conflicts with itself.
TEST_F(DamagedFiles, StaleHourIndexIsRebuiltAtStart) {
  struct TCase {
    const char* What;
    std::function<void(DamagedFiles&)> Damage;
    QStringList WeekAfterStart;
  };
  const TCase cases[] = {
      {"table restored from an older copy, its newer index kept",
       [](DamagedFiles& f) {
         f.Save(9, 10, "een");
         f.WithHourTableClosed([&] { Copy(f.Dbf(), f.Dbf() + ".old"); });
         f.Save(11, 12, "twee");
         f.WithHourTableClosed([&] { Copy(f.Dbf() + ".old", f.Dbf()); });
       },
       {"09:00-10:00 een"}},
      {"index copied from an earlier state, behind its table",
       [](DamagedFiles& f) {
         f.Save(9, 10, "een");
         f.WithHourTableClosed([&] { Copy(f.Cdx(), f.Cdx() + ".old"); });
         f.Save(11, 12, "twee");
         f.WithHourTableClosed([&] { Copy(f.Cdx() + ".old", f.Cdx()); });
       },
       {"09:00-10:00 een", "11:00-12:00 twee"}},
      {"table cut in the middle of its last record",
       [](DamagedFiles& f) {
         f.Save(9, 10, "een");
         f.Save(11, 12, "twee");
         f.WithHourTableClosed([&] {
           QFile file(f.Dbf());
           ASSERT_TRUE(file.resize(file.size() - 60));
         });
       },
       {"09:00-10:00 een"}},
      {"a record rewritten without its keys by a run that was killed",
       [](DamagedFiles& f) {
         f.Save(9, 10, "een");
         f.Save(11, 12, "twee");
         f.dm.reset();
         PatchField(f.Dbf(), 1, "START", hb::DateTimeToStamp(At(1, 9, 30)).toLatin1());
         // The killed run left its marker behind.
         ASSERT_TRUE(hbtest::WriteFile(f.F().Data("HOURBOOK.RUN"), "1\n"));
       },
       {"09:30-10:00 een", "11:00-12:00 twee"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    c.Damage(*this);
    {
      TScriptedDialogs dlg;
      Restart();
      EXPECT_EQ(dlg.Texts(), QStringList{kStaleMessage});
      EXPECT_EQ(Week(), c.WeekAfterStart);
      Save(13, 14, "drie");
      EXPECT_EQ(Week(), c.WeekAfterStart + QStringList{"13:00-14:00 drie"});
      EXPECT_EQ(dlg.Texts(), QStringList{kStaleMessage});  // no conflict question
    }
    EXPECT_TRUE(LogText().contains("Index van tabel URUREN: ")) << LogText().toStdString();
    EXPECT_EQ(Check("URUREN.DBF"), "0 OK: 5 tags match the table\n");
    {
      TScriptedDialogs dlg;
      Restart();  // sound now: nothing to say
      EXPECT_EQ(dlg.Texts(), QStringList());
    }
    dm->CloseTables();
    EXPECT_EQ(hbtest::StoredPeriods(Dbf(), true).size(), c.WeekAfterStart.size() + 1);
  }
}

// While the program runs the week load meets an index with two keys for one record: the
// record is read once, the index is rebuilt with one message and the week loaded again.
TEST_F(DamagedFiles, WeekLoadReadsARecordOnceAndRepairsTheIndex) {
  Save(9, 10, "een");
  WithHourTableClosed([&] { Copy(Dbf(), Dbf() + ".old"); });
  Save(11, 12, "twee");
  WithHourTableClosed([&] { Copy(Dbf() + ".old", Dbf()); });
  // The new block gets record 2, whose old key (11:00) is still in the index.
  Save(10, 11, "drie");

  TScriptedDialogs dlg;
  {
    TActieList raw;
    raw.GetActieList(dm->tblUren, hb::CurrentMedewerker(), At(0, 0, 0), At(7, 0, 0));
    EXPECT_TRUE(raw.IndexDamaged());
    EXPECT_EQ(raw.Count(), 2);
  }
  EXPECT_EQ(dlg.Texts(), QStringList());  // never asked to delete a block against itself
  EXPECT_EQ(Week(), (QStringList{"09:00-10:00 een", "10:00-11:00 drie"}));
  EXPECT_EQ(dlg.Texts(),
            QStringList{"De index van URUREN was beschadigd en is opnieuw opgebouwd."});
  EXPECT_EQ(Check("URUREN.DBF"), "0 OK: 5 tags match the table\n");
  dm->CloseTables();
  EXPECT_EQ(hbtest::StoredPeriods(Dbf(), true),
            (QStringList{"2005-03-14 09:00-10:00 een", "2005-03-14 10:00-11:00 drie"}));
}

// A deleted or damaged index file of the tables is rebuilt from the meta table's tag
// definitions at start, after one question whose default is Yes.
TEST_F(DamagedFiles, MissingOrDamagedIndexFilesAreRebuiltAfterOneQuestion) {
  Save(9, 10, "een");
  dm->CloseTables();
  ASSERT_TRUE(QFile::remove(Cdx()));
  {
    QFile stam(F().Data("URSTAM.CDX"));
    ASSERT_TRUE(stam.open(QIODevice::ReadWrite));
    stam.write(QByteArray(512, '\xEE'));
  }
  const qint64 login = me;
  const int employees = hb::StamMedewerkers().Count();
  TScriptedDialogs dlg;
  Restart();
  ASSERT_EQ(dlg.Shown().size(), 1);
  EXPECT_EQ(dlg.Shown()[0].kind, TDialogKind::Question);
  EXPECT_TRUE(dlg.Shown()[0].defaultYes);
  EXPECT_EQ(dlg.Shown()[0].text,
            "Het indexbestand van URSTAM, URUREN ontbreekt of is beschadigd.\n"
            "Opnieuw opbouwen uit de tabeldefinities?");
  EXPECT_EQ(dm->LoginEmployeeId(), login);  // the login found its own row
  EXPECT_EQ(hb::StamMedewerkers().Count(), employees);
  EXPECT_EQ(Week(), QStringList{"09:00-10:00 een"});
  EXPECT_EQ(dlg.Shown().size(), 1);
  for (const char* table : {"URSTAM.DBF", "URAUTOR.DBF", "URUREN.DBF"})
    EXPECT_TRUE(Check(table).startsWith("0 OK: ")) << table;
}

// Rows holding only times (a save cut off before the employee was written) are logged,
// deleted and reported once at start.
TEST_F(DamagedFiles, HourRowsWithoutEmployeeAreDeletedAtStart) {
  Save(9, 10, "een");
  for (int h : {11, 13}) {
    dm->tblUren.Append();
    dm->tblUren.FieldByName("START")->SetAsString(hb::DateTimeToStamp(At(1, h, 0)));
    dm->tblUren.FieldByName("STOP")->SetAsString(hb::DateTimeToStamp(At(1, h + 1, 0)));
    dm->tblUren.Post();
  }
  TScriptedDialogs dlg;
  Restart();
  EXPECT_EQ(dlg.Texts(),
            QStringList{"2 onvolledige urenregels (zonder medewerker) gewist, zie het logbestand."});
  EXPECT_EQ(LogText().count("Foutief tijdblok gewist: geen medewerker"), 2);
  EXPECT_TRUE(LogText().contains("14-03-2005 11:00:00  -  14-03-2005 12:00:00"));
  EXPECT_EQ(Week(), QStringList{"09:00-10:00 een"});
  EXPECT_EQ(Check("URUREN.DBF"), "0 OK: 5 tags match the table\n");
  dm->CloseTables();
  EXPECT_EQ(hbtest::StoredPeriods(Dbf(), false), QStringList{"2005-03-14 09:00-10:00 een"});
}

}  // namespace

namespace {

// URSTAM cut short loses the logged-in employee's row while the hours stay: the damage is
// reported and the employee restored under the old ID on request, never added again under a
// new ID that owns none of the hours.
TEST_F(DamagedFiles, LoginMissingFromACutMasterDataTableIsReportedNotAddedAgain) {
  Save(9, 10, "een");
  const qint64 login = me;
  dm->CloseTables();
  {
    // The login's row was appended last; the cut drops exactly that record.
    const QString stam = F().Data("URSTAM.DBF");
    const QByteArray file = hbtest::ReadFile(stam);
    const int header = quint8(file[8]) | quint8(file[9]) << 8;
    const int length = quint8(file[10]) | quint8(file[11]) << 8;
    const int records = (file.size() - header) / length;
    QFile f(stam);
    ASSERT_TRUE(f.resize(header + qint64(records - 1) * length));
  }
  const QString question =
      "De stamgegevens (URSTAM) zijn beschadigd: medewerker TEST komt er niet in voor, maar er "
      "zijn nog uren of autorisaties van medewerkers die eruit verdwenen zijn (ID " +
      QString::number(login) + ").\nAls nieuwe medewerker toegevoegd zou TEST geen van die uren "
      "bezitten.\n\nOntbrekende medewerkers herstellen, ID " + QString::number(login) +
      " als TEST?";
  {
    TScriptedDialogs dlg;
    dlg.Queue(TDialogAnswer::No);
    dm.reset();
    dm = std::make_unique<hb::TdmDBase>(vrt);
    dm->Start({}, "TEST");
    EXPECT_TRUE(hb::ApplicationTerminating());
    EXPECT_TRUE(dlg.Texts().contains(question)) << dlg.Texts().join("\n|").toStdString();
    EXPECT_EQ(dlg.LastText(), "Medewerker TEST niet bekend, programma gestopt.");
    dm.reset();
  }
  hb::ResetApplicationTermination();
  {
    TScriptedDialogs dlg;
    dlg.Queue(TDialogAnswer::Yes);
    Restart();
    EXPECT_EQ(dlg.Texts(), QStringList{question});
  }
  EXPECT_EQ(dm->LoginEmployeeId(), login);
  EXPECT_EQ(Week(), QStringList{"09:00-10:00 een"});
  EXPECT_TRUE(LogText().contains("Medewerker hersteld: ID " + hb::TdmDBase::IdText(login) +
                                 ", TEST"));
  EXPECT_TRUE(Check("URSTAM.DBF").startsWith("0 OK: "));
}

}  // namespace

namespace {

// Tables that another program holds stop the start with one message saying so, before any
// structure check or reindex question.
TEST_F(DamagedFiles, TablesInUseByAnotherProgramAreSaidToBe) {
  dm->CloseTables();
  hb::TOsFile other;
  ASSERT_TRUE(other.Open(Dbf().toStdString(), hb::TShareMode::Exclusive, true));
  TScriptedDialogs dlg;
  dm.reset();
  dm = std::make_unique<hb::TdmDBase>(vrt);
  dm->Start({}, "TEST");
  EXPECT_TRUE(hb::ApplicationTerminating());
  EXPECT_EQ(dlg.Texts(), QStringList{"Database niet te openen (zie log)\nDe gegevensbestanden in " +
                                     F().Data() + " zijn in gebruik door een ander programma.\n"
                                                  "Programma gestopt."});
  EXPECT_FALSE(dm->tblUren.Active());
}

}  // namespace
