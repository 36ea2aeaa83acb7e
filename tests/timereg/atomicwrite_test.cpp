// Storing, changing and deleting an hour record is all or nothing: the n-th file write of
// the change is made to fail, for every n the change takes, and afterwards the hour table
// and its index are byte for byte what they were, the tool's check finds every tag in
// agreement with the records, the user was told once that the block was not stored, and
// the engine's text is in the log.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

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
#include "util/pathcontext.h"

namespace {

using hb::OsFileFaults;
using hb::TActieRec;

double At(int day, int h, int m) {
  return hb::DateToMoment(QDate(2005, 3, 13).addDays(day)) + (h * 60 + m) / 1440.0;
}

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    hb::ResetApplicationTermination();
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    hb::ReloadAll();
    me = dm->LoginEmployeeId();
    // A few records, so that the index has pages to split and keys to move.
    for (int d = 1; d <= 5; ++d)
      for (int h = 8; h < 16; h += 2) ASSERT_TRUE(NewRec(At(d, h, 0), At(d, h + 1, 0))->PutActieRec(Uren()));
  }
  void TearDown() override {
    OsFileFaults().Reset();
    dm.reset();
    hb::ResetApplicationTermination();
  }

  hb::TDbfDataSet& Uren() { return dm->tblUren; }

  std::unique_ptr<TActieRec> NewRec(double start, double stop, qint64 klant = 4) {
    auto r = std::make_unique<TActieRec>();
    r->Medewerker = hb::StamMedewerkers().FindById(me);
    r->Klant = hb::StamKlanten().FindById(klant);
    r->Activiteit = hb::StamActiviteiten().FindById(7);
    r->Product = hb::StamProducten().FindById(10);
    r->Werkz = "overleg";
    r->Start = start;
    r->Stop = stop;
    return r;
  }

  QByteArray Files() {
    return hbtest::ReadFile(folder.Data("URUREN.DBF")) + "|" +
           hbtest::ReadFile(folder.Data("URUREN.CDX"));
  }

  // "hbdbf check URUREN.DBF" on the table as it is on disk (the data module lets go of it
  // meanwhile).
  QString ToolCheck() {
    Uren().Close();
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const int rc = hb::RunDbfTool({"check", folder.Data("URUREN.DBF")}, out, err);
    Uren().Open();
    return rc == 0 ? QString() : outText + errText;
  }

  // The writes one change takes, counted on a successful run of it.
  template <class F>
  int WritesOf(F&& change) {
    const int before = OsFileFaults().WritesSeen;
    change();
    return OsFileFaults().WritesSeen - before;
  }

  // For every n: the n-th write of the change fails (having written its first bytes, as a
  // torn write would); then everything is as before.
  template <class F>
  void FailEveryWrite(int writes, const QString& expectedText, F&& change) {
    ASSERT_GT(writes, 0);
    for (int n = 1; n <= writes; ++n) {
      SCOPED_TRACE(n);
      const QByteArray before = Files();
      hb::TScriptedDialogs dlg;
      OsFileFaults().FailWriteAfter = n;
      OsFileFaults().PartialBytes = 3;
      EXPECT_FALSE(change());
      EXPECT_EQ(OsFileFaults().FailWriteAfter, 0) << "the armed write was never reached";
      OsFileFaults().Reset();
      EXPECT_EQ(Files(), before);
      ASSERT_EQ(dlg.Shown().size(), 1);
      EXPECT_TRUE(dlg.LastText().startsWith(expectedText)) << dlg.LastText().toStdString();
      EXPECT_TRUE(dlg.LastText().contains("zie log"));
      EXPECT_EQ(ToolCheck(), "");
    }
    EXPECT_TRUE(QString::fromLatin1(hbtest::ReadFile(hb::Paths().LogFile))
                    .contains("Error writing to"));
  }

  hbtest::TProgramFolder folder;
  hb::TVrtDbfDataSet vrt;
  std::unique_ptr<hb::TdmDBase> dm;
  qint64 me = 0;
};

TEST_F(AtomicWrite, StoringABlockFailsAsAWholeAtEveryWrite) {
  auto probe = NewRec(At(6, 9, 0), At(6, 10, 0));
  const int writes = WritesOf([&] { EXPECT_TRUE(probe->PutActieRec(Uren())); });
  ASSERT_TRUE(probe->DelActieRec(Uren()));

  auto rec = NewRec(At(6, 11, 0), At(6, 12, 0));
  FailEveryWrite(writes, "Het tijdblok 19-03-2005 11:00-12:00 is niet opgeslagen.", [&] {
    const bool ok = rec->PutActieRec(Uren());
    EXPECT_EQ(rec->RecNr, 0);
    return ok;
  });
  // The table takes the block once the disk behaves.
  EXPECT_TRUE(rec->PutActieRec(Uren()));
  EXPECT_EQ(ToolCheck(), "");
}

TEST_F(AtomicWrite, ChangingABlockFailsAsAWholeAtEveryWrite) {
  auto rec = NewRec(At(6, 9, 0), At(6, 10, 0));
  ASSERT_TRUE(rec->PutActieRec(Uren()));
  const int recNr = rec->RecNr;
  // The change moves the block (new keys in TIJD and START) and gives it another customer
  // (a new key in TIJDK).
  const int writes = WritesOf([&] {
    rec->Klant = hb::StamKlanten().FindById(5);
    EXPECT_TRUE(rec->PutActieRecPeriod(Uren(), At(6, 14, 0), At(6, 13, 0)));
  });
  FailEveryWrite(writes, "De wijziging van tijdblok 19-03-2005 10:00-11:00 is niet opgeslagen.",
                 [&] {
                   rec->Klant = hb::StamKlanten().FindById(6);
                   const bool ok = rec->PutActieRecPeriod(Uren(), At(6, 11, 0), At(6, 10, 0));
                   EXPECT_EQ(rec->RecNr, recNr);
                   return ok;
                 });
}

TEST_F(AtomicWrite, DeletingABlockFailsAsAWholeAtEveryWrite) {
  auto probe = NewRec(At(6, 9, 0), At(6, 10, 0));
  ASSERT_TRUE(probe->PutActieRec(Uren()));
  const int writes = WritesOf([&] { EXPECT_TRUE(probe->DelActieRec(Uren())); });

  auto rec = NewRec(At(6, 11, 0), At(6, 12, 0));
  ASSERT_TRUE(rec->PutActieRec(Uren()));
  FailEveryWrite(writes, "Het tijdblok 19-03-2005 11:00-12:00 is niet gewist.",
                 [&] { return rec->DelActieRec(Uren()); });
  EXPECT_TRUE(rec->DelActieRec(Uren()));
  EXPECT_EQ(ToolCheck(), "");
}

}  // namespace
