// The program settings window as the program uses it: every key a control writes is read back
// by the program's own readers, and through the main window a field switched off disappears
// from the entry dialog and the list view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "app/frmmain.h"
#include "app/mainwindowfixture.h"
#include "app/frmproject.h"
#include "app/mainlogic.h"
#include "controls/planbox.h"
#include "data/datafixture.h"
#include "data/flexfields.h"
#include "data/login.h"
#include "data/stamlists.h"
#include "data/stamtypes.h"
#include "data/termination.h"
#include "platform/dialogservice.h"
#include "platform/inifile.h"
#include "platform/singleinstance.h"
#include "support/frmprogrammainstellingen.h"
#include "support/persinstellingen.h"
#include "timereg/mainobj.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/pathcontext.h"

namespace {

using hb::TfrmProgrammaInstellingen;

// The steps share one open window and one program ini and run in order, so later steps build on
// earlier ones. After each action the key is read straight from the file, so every control is
// expected to write as soon as it changes, without the window being closed.
TEST(ProgramSettingsKeys, EveryControlWritesWhatTheProgramsReadersExpect) {
  hbtest::TWinDir windir;
  // The program ini starts with Data=data\; "werk" and "tmp" are made beside it so that the Data
  // and Temp steps name folders that exist.
  hbtest::TProgramFolder folder("[Paths]\r\nData=data\\\r\n", false);
  QDir(folder.Dir.path()).mkpath("werk");
  QDir(folder.Dir.path()).mkpath("tmp");
  hb::TScriptedDialogs dialogs;
  TfrmProgrammaInstellingen frm(hb::ProgramIni());
  frm.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));

  // Clicks the centre of the selector's item p as a user would, so the window's own page switching
  // runs rather than a direct row change.
  auto page = [&](int p) {
    const QRect r = frm.Selector()->visualItemRect(frm.Selector()->item(p));
    QTest::mouseClick(frm.Selector()->viewport(), Qt::LeftButton, {}, r.center());
  };
  // The click goes 6 pixels in from the left edge, on the check indicator. A check box or radio
  // button stretched wide may not take a click at its centre, which can lie past the label.
  auto click = [&](const char* name) {
    auto* w = frm.findChild<QAbstractButton*>(name);
    ASSERT_NE(w, nullptr) << name;
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
  };
  // Tab leaves the field, so its editing ends and the value is written.
  auto type = [&](const char* name, const QString& text) {
    auto* e = frm.findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << name;
    e->setFocus();
    // Without an input mask, selectAll lets the typed text replace the old value. With a mask,
    // home() puts the cursor on the first position so the digits overwrite it; "0815" becomes
    // "08:15".
    if (e->inputMask().isEmpty()) {
      e->selectAll();
    } else {
      e->home(false);
    }
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
  };
  // Down steps from the item the window loaded, so steps is relative. One step on cbxWerkweekBegin
  // stores "2", so that box started on the item stored as 1.
  auto choose = [&](const char* name, int steps) {
    auto* c = frm.findChild<QComboBox*>(name);
    ASSERT_NE(c, nullptr) << name;
    c->setFocus();
    for (int i = 0; i < steps; ++i) QTest::keyClick(c, Qt::Key_Down);
  };
  // 14 March 2005 is the Monday of week 11; the block steps measure against it.
  const double monday2005w11 = hb::DateToMoment(QDate(2005, 3, 14));

  struct TStep {
    int page;
    std::function<void()> act;
    const char* section;
    const char* key;
    QString stored;
    std::function<bool()> readBack;  // the program's reader sees the new value
  };
  // The empty Meta/Updated row has no action of its own. It checks that the Data change left the
  // key present with an empty value, since an absent key would read "<missing>". The Block Date
  // step needs blocking switched on by the step before it. The NoBlockAdmin step needs that date.
  const TStep steps[] = {
      {hb::ipBestandslocaties, [&] { type("edtDataPath", folder.Prog("werk")); }, "Paths", "Data",
       folder.Prog("werk"),
       [&] { return hb::LookupPaths() && hb::Paths().DataFolder == folder.Prog("werk") + "/"; }},
      {hb::ipBestandslocaties, [] {}, "Meta", "Updated", "", [] { return true; }},
      {hb::ipBestandslocaties, [&] { type("edtTempPath", "tmp"); }, "Paths", "Temp", "tmp",
       [&] { return hb::LookupPaths() && hb::Paths().TempFolder == folder.Prog("tmp") + "/"; }},
      {hb::ipBestandslocaties, [&] { type("edtLogFilePath", "werk/uren.log"); }, "Paths",
       "LogFile", "werk/uren.log",
       [&] { return hb::LookupPaths() && hb::Paths().LogFile == folder.Prog("werk/uren.log"); }},
      {hb::ipBestandslocaties, [&] { type("edtLogoPath", "logo.bmp"); }, "Paths", "ProgramLogo",
       "logo.bmp",
       [&] {
         // The logo and log file are stored as typed, relative. The reader resolves them against
         // the program folder, so "logo.bmp" becomes folder.Prog("logo.bmp").
         return hb::LookupPaths() &&
                hb::Paths().PathValue("ProgramLogo") == folder.Prog("logo.bmp");
       }},
      {hb::ipWeekraster, [&] { choose("cbxWerkweekBegin", 1); }, "Grid", "WerkweekBegin", "2",
       [] { return hb::ReadInsertSettings(hb::ProgramIni()).WorkweekBegin == 2; }},
      {hb::ipWeekraster, [&] { choose("cbxWerkweekEinde", 1); }, "Grid", "WerkweekEinde", "6",
       [] { return hb::ProgramIni().ReadInteger("Grid", "WerkweekEinde", 5) == 6; }},
      {hb::ipWeekraster, [&] { type("edtWerktijdBegin", "0815"); }, "Grid", "WerktijdBegin",
       "08:15",
       [] {
         // 08:15 is 8.25 hours, or 8.25 / 24 = 0.34375 of a day; the small tolerance allows for
         // floating-point rounding.
         return qAbs(hb::ReadInsertSettings(hb::ProgramIni()).WorkStart - 8.25 / 24) < 1e-9;
       }},
      {hb::ipWeekraster, [&] { type("edtWerktijdEinde", "1800"); }, "Grid", "WerktijdEinde",
       "18:00",
       [] {
         // "17:30" is only the default for a missing key. 18:00 is 18 / 24 = 0.75 of a day.
         const QString t = hb::ProgramIni().ReadString("Grid", "WerktijdEinde", "17:30");
         return qAbs(hb::TMainObj::TimeStrToTime(t) - 0.75) < 1e-9;
       }},
      {hb::ipWeekraster, [&] { type("edtResolutie", "0010"); }, "Grid", "Resolutie", "00:10",
       [] {
         // A resolution of 00:10 gives 60 / 10 = 6 slots per hour.
         hb::TMainObj m;
         m.ReadResolution(hb::ProgramIni());
         return m.SlotsPerHour() == 6;
       }},
      {hb::ipAutoLogin, [&] { click("chkGebruikWachtwoorden"); }, "Environment", "Passwords",
       "1", [] { return hb::LoginDialogSetup().PasswordEnabled; }},
      {hb::ipAutoLogin, [&] { type("edtUserEnv", "WINUSER"); }, "Environment", "UserEnv",
       "WINUSER", [] { return !hb::LoginDialogSetup().NameEnabled; }},
      {hb::ipAutoLogin, [&] { click("radLoginField1"); }, "Environment", "LoginField", "1",
       [] { return hb::ProgramIni().ReadInteger("Environment", "LoginField", 0) == 1; }},
      {hb::ipGebruikteVelden, [&] { click("chkMandatoryAantal"); }, "Fields", "MandatoryAantal",
       "1",
       [] {
         // The fields are loaded again from the ini, so the check sees the value just written and
         // not what was loaded before.
         hb::LoadFlexFields();
         return hb::FlexFldAantal().Mandatory;
       }},
      {hb::ipGebruikteVelden, [&] { click("chkUseTarief"); }, "Fields", "UseTarief", "0",
       [] {
         // UseTarief is stored as "0" after one click, so the box started checked and the click
         // switched the rate field off.
         hb::LoadFlexFields();
         return !hb::FlexFldTarief().InUse;
       }},
      {hb::ipVeldOmschrijvingen, [&] { type("edtDescrKlant", "&Opdrachtgever"); }, "Fields",
       "DescrKlant", "&Opdrachtgever",
       [] {
         // The caption of the customer field is also expected as the name of the customer type,
         // ampersand included.
         hb::LoadFlexFields();
         return hb::FlexFldKlant().Caption == "&Opdrachtgever" &&
                hb::StamtypeName(hb::stKlant) == "&Opdrachtgever";
       }},
      {hb::ipVeldOmschrijvingen, [&] { type("edtDescrMedewerkerOpm", "Personeelsnr"); },
       "Fields", "DescrMedewerkerOpm", "Personeelsnr",
       [] {
         hb::LoadFlexFields();
         return hb::FlexFldMedewerkerOpm().Caption == "Personeelsnr";
       }},
      // With no date stored the weeks before the epoch (01-01-1995) are blocked.
      {hb::ipPeriodeBlokkering, [&] { click("chkEnableBlock"); }, "Block", "Enabled", "1",
       [&] {
         // 19 December 1994 is a Monday whose week ends before 1 January 1995.
         const double before = hb::DateToMoment(QDate(1994, 12, 19));
         return hb::IsWeekBlocked(hb::ProgramIni(), before) &&
                !hb::IsWeekBlocked(hb::ProgramIni(), monday2005w11);
       }},
      {hb::ipPeriodeBlokkering,
       [&] { frm.findChild<QDateEdit*>("edtBlockDate")->setDate(QDate(2005, 3, 20)); }, "Block",
       "Date", hb::DateTimeToStamp(monday2005w11).trimmed(),
       [&] {
         // The date picked was Sunday 20 March, yet the stored date is Monday 14 March, the start
         // of that week. The week before it (7 March) is blocked; the week of 14 March is not.
         return hb::IsWeekBlocked(hb::ProgramIni(), monday2005w11 - 7) &&
                !hb::IsWeekBlocked(hb::ProgramIni(), monday2005w11);
       }},
      {hb::ipPeriodeBlokkering, [&] { click("chkNoBlockAdmin"); }, "Block", "NoBlockAdmin", "1",
       [&] { return !hb::IsWeekBlocked(hb::ProgramIni(), monday2005w11 - 7); }},
      {hb::ipAutorisaties, [&] { click("chkAutorActiviteit"); }, "Autorisaties", "A", "0",
       [] { return !hb::AuthorisationOn(hb::stActiviteit) && hb::AuthorisationOn(hb::stKlant); }},
  };
  // The page is selected again for every step, even when it is already shown.
  for (const TStep& s : steps) {
    SCOPED_TRACE(QString("[%1] %2").arg(s.section, s.key).toStdString());
    page(s.page);
    s.act();
    // "<missing>" as the default tells an absent key apart from one stored empty.
    EXPECT_EQ(hb::TIniFile(folder.Ini()).ReadString(s.section, s.key, "<missing>"), s.stored);
    EXPECT_TRUE(s.readBack());
  }
  frm.close();
  // The flex fields are global and were loaded from this test's ini; emptying them keeps later
  // tests from seeing them.
  hb::FlexFields() = hb::TFlexFieldList();
}

// --- through the main window ---------------------------------------------------------------

class ProgramSettingsMainTest : public hbtest::TMainWindowFixture {
 protected:
  // Every item bookable without authorisations, so that the entry dialog offers them all.
  ProgramSettingsMainTest()
      : TMainWindowFixture({1000, 700},
                           "[Paths]\r\nData=data\\\r\n[Autorisaties]\r\nK=0\r\nA=0\r\nP=0\r\n") {}
  // The flex fields are loaded from the fixture's ini before the main window starts.
  void BeforeStart() override { hb::LoadFlexFields(); }
  void SetUp() override {
    TMainWindowFixture::SetUp();
    // After a fatal failure in the base setup frm may not be usable.
    if (HasFatalFailure()) return;
    // The shown week runs from Monday 14 March 2005, so a record dated 16 March falls in it.
    frm->SetCalendarDate(QDate(2005, 3, 14));
  }
  void TearDown() override {
    // The global flex fields are emptied before the base teardown, like at the end of the keys
    // test.
    hb::FlexFields() = hb::TFlexFieldList();
    TMainWindowFixture::TearDown();
  }

  // Runs steps on the settings window once it is up (modal), then closes it with "&Sluiten".
  void WithSettings(std::function<void(TfrmProgrammaInstellingen*)> steps) {
    // Triggering a settings action blocks in the window's modal loop, so the steps are queued
    // before the trigger and run from inside that loop. reject() is the fallback that ends the
    // loop if "&Sluiten" did not close the window. An ASSERT here leaves only the lambda.
    QTimer::singleShot(0, frm.get(), [this, steps] {
      auto* w = frm->ProgramSettings();
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
      steps(w);
      QTest::mouseClick(w->btnClose(), Qt::LeftButton);
      if (w->isVisible()) w->reject();
    });
  }
  // The list view's heading -> text of the first row.
  QMap<QString, QString> FirstRow() const {
    // Keyed by heading text, so checks still match when a column is removed and the others shift.
    QMap<QString, QString> row;
    QTreeWidget* lv = frm->ListView();
    if (lv->topLevelItemCount() == 0) return row;
    for (int c = 0; c < lv->columnCount(); ++c)
      row[lv->headerItem()->text(c)] = lv->topLevelItem(0)->text(c);
    return row;
  }

};

TEST_F(ProgramSettingsMainTest, FieldSwitchedOffLeavesEntryDialogAndListView) {
  // One record with a customer, an activity and a product, entered through the entry dialog.
  hb::SetNowClock([] { return hb::DateToMoment(QDate(2005, 3, 16)) + 10.0 / 24; });
  hb::TfrmProject* dlg = frm->ProjectDialog();
  // Insert opens the entry dialog modally; the queued lambda fills it in from inside that modal
  // loop.
  QTimer::singleShot(0, dlg, [dlg] {
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    // The first item of each list (the last entry is the empty choice).
    for (QComboBox* c : {dlg->cbxKlant(), dlg->cbxActiviteit(), dlg->cbxProduct()}) {
      // More than one entry means a real item exists besides the trailing empty choice.
      EXPECT_GT(c->count(), 1);
      c->setCurrentIndex(0);
    }
    QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
    // The fallback that ends the modal loop if OK did not close the dialog.
    if (dlg->isVisible()) dlg->reject();
  });
  frm->Insert(true);
  // With the clock at 10:00 on Wednesday 16 March, the new record lands in the shown week.
  ASSERT_EQ(frm->WeekList().Count(), 1);
  const hb::TActieRec& rec = *frm->WeekList()[0];
  ASSERT_TRUE(rec.Klant && rec.Activiteit && rec.Product);
  // The week is loaded again after the settings: the names are kept, not the record.
  const QString klant = rec.Klant->Naam, activiteit = rec.Activiteit->Naam,
                product = rec.Product->Naam;
  // A name of blanks would make the later equality checks say nothing.
  ASSERT_FALSE(klant.trimmed().isEmpty());
  frm->Action("actListView")->trigger();
  QMap<QString, QString> row = FirstRow();
  // With the customer in use, the list view has 12 columns; 11 are expected once it is switched
  // off.
  EXPECT_EQ(frm->ListView()->columnCount(), 12);
  EXPECT_EQ(row.value("Klant"), klant);
  // isHidden reports the control's own hidden state while the dialog is closed; isVisible would be
  // false for any control of a closed dialog.
  EXPECT_FALSE(dlg->cbxKlant()->isHidden());

  // The settings actions are enabled for this administrator; the customer is switched off
  // on the fields page.
  QAction* fields = frm->Action("actInstelllingenGebruikteVelden");
  ASSERT_TRUE(fields->isEnabled());
  WithSettings([](TfrmProgrammaInstellingen* w) {
    // Opening through this action shows the fields page straight away.
    EXPECT_EQ(w->CurrentPage(), hb::ipGebruikteVelden);
    QTest::mouseClick(w->findChild<QCheckBox*>("chkUseKlant"), Qt::LeftButton, {},
                      QPoint(6, 8));
  });
  // The trigger returns only after the queued steps have closed the window.
  fields->trigger();
  EXPECT_EQ(hb::ProgramIni().ReadString("Fields", "UseKlant"), "0");

  // The entry dialog has no customer any more.
  EXPECT_TRUE(dlg->cbxKlant()->isHidden());
  // The list view's headings and values line up without the customer.
  row = FirstRow();
  EXPECT_EQ(frm->ListView()->columnCount(), 11);
  EXPECT_FALSE(row.contains("Klant"));
  // Column 4 now holds "Activiteit", so the headings moved up one place with their values.
  EXPECT_EQ(frm->ListView()->headerItem()->text(4), "Activiteit");
  EXPECT_EQ(row.value("Activiteit"), activiteit);
  EXPECT_EQ(row.value("Product"), product);
  // The date column shows the record's date as dd-MM-yyyy.
  EXPECT_EQ(row.value("Datum"), "16-03-2005");

  // A description changed on its page is the new heading; the block caption drops the
  // customer.
  WithSettings([](TfrmProgrammaInstellingen* w) {
    EXPECT_EQ(w->CurrentPage(), hb::ipVeldOmschrijvingen);
    auto* e = w->findChild<QLineEdit*>("edtDescrActiviteit");
    e->setFocus();
    e->selectAll();
    // The new description is typed with its ampersand; the heading is expected as "Taak", without
    // it.
    QTest::keyClicks(e, "&Taak");
  });
  frm->Action("actInstellingenVeldOmschrijvingen")->trigger();
  EXPECT_EQ(frm->ListView()->headerItem()->text(4), "Taak");
  EXPECT_EQ(FirstRow().value("Taak"), activiteit);
  // The one record gives one block in the planner, whose caption is checked after the settings
  // closed.
  ASSERT_EQ(frm->Planner()->Actions().size(), 1);
  EXPECT_FALSE(frm->Planner()->Actions().first()->Caption().contains("#C128#"));
}

TEST_F(ProgramSettingsMainTest, OnlyAnAdministratorMayOpenTheSettings) {
  // TEST was added with access "B". With another employee with "B" and TEST reduced to own
  // data, TEST is no administrator: the action opens nothing.
  auto other = std::make_shared<hb::TStamObj>(&hb::StamMedewerkers(), hb::stMedewerker);
  // An ID of its own, apart from the login employee's.
  other->ID = 999;
  other->Naam = "BAAS";
  other->Toegang = hb::tgBedrijf;
  hb::StamMedewerkers().Add(other);
  // The access is lowered both on the login employee and on its entry in the list, so either
  // record the check reads shows own-data access.
  hb::LoginMedewerker().Toegang = hb::tgEigen;
  if (const hb::TStamObjPtr own = hb::StamMedewerkers().FindById(hb::LoginMedewerker().ID))
    own->Toegang = hb::tgEigen;
  frm->Action("actInstellingenAutorisaties")->trigger();
  // No settings window was made, so the action opened nothing.
  EXPECT_EQ(frm->ProgramSettings(), nullptr);
}

// Run under Xvfb with --gtest_also_run_disabled_tests to look at the list view after the
// customer was switched off (/tmp/hb_settings_listview.png).
TEST_F(ProgramSettingsMainTest, DISABLED_ScreenshotOfTheListViewAfterTheSettings) {
  hb::SetNowClock([] { return hb::DateToMoment(QDate(2005, 3, 16)) + 10.0 / 24; });
  hb::TfrmProject* dlg = frm->ProjectDialog();
  QTimer::singleShot(0, dlg, [dlg] {
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    // The first item of each list, as in the test above.
    for (QComboBox* c : {dlg->cbxKlant(), dlg->cbxActiviteit(), dlg->cbxProduct()})
      c->setCurrentIndex(0);
    QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
  });
  frm->Insert(true);
  frm->Action("actListView")->trigger();
  WithSettings([](TfrmProgrammaInstellingen* w) {
    QTest::mouseClick(w->findChild<QCheckBox*>("chkUseKlant"), Qt::LeftButton, {},
                      QPoint(6, 8));
  });
  frm->Action("actInstelllingenGebruikteVelden")->trigger();
  // The short wait lets the window repaint before it is grabbed.
  QTest::qWait(100);
  frm->grab().save("/tmp/hb_settings_listview.png");
}

}  // namespace
