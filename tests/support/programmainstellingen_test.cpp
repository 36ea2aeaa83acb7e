// The program settings window, driven offscreen with real mouse and key events on a program
// ini of its own: pages that write nothing when shown, the use rule, descriptions, the block
// date, paths and times applied when their edit is left, the browse buttons.
#include "support/frmprogrammainstellingen.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include "data/datafixture.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "platform/dialogservice.h"
#include "platform/inifile.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/pathcontext.h"
#include "util/paths.h"

namespace {

using hb::TfrmProgrammaInstellingen;

class ProgrammaInstellingenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frm = std::make_unique<TfrmProgrammaInstellingen>(hb::ProgramIni());
  }
  void TearDown() override {
    frm.reset();
    hb::FlexFields() = hb::TFlexFieldList();  // the defaults again for the next test
  }

  // Shows the window on a page and waits until it can take the focus.
  void Show(int page) {
    frm->SetStartPage(page);
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
  }
  template <class T>
  T* Find(const char* name) {
    T* w = frm->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Clicks a selector entry as the user does.
  void ClickPage(int page) {
    QListWidget* list = frm->Selector();
    const QRect r = list->visualItemRect(list->item(page));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Clicks a check box or radio button on its indicator (the middle of a stretched box is
  // beyond its text, where a click does nothing).
  static void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  }
  static void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  QByteArray IniBytes() const { return hbtest::ReadFile(folder.Ini()); }
  QString Key(const QString& section, const QString& key) const {
    return hb::TIniFile(folder.Ini()).ReadString(section, key, "<missing>");
  }

  hbtest::TWinDir windir;
  hbtest::TProgramFolder folder{
      "[Paths]\r\nData=data\\\r\n[Meta]\r\nUpdated=45000\r\n[Fields]\r\nUseProduct=0\r\n"
      "MandatoryProduct=1\r\nMandatoryKlant=1\r\n[Block]\r\nEnabled=1\r\n",
      false};
  hb::TScriptedDialogs dialogs;
  std::unique_ptr<TfrmProgrammaInstellingen> frm;
};

TEST_F(ProgrammaInstellingenTest, ShowingAndSelectingEveryPageTwiceWritesNothing) {
  const QByteArray before = IniBytes();
  Show(hb::ipGebruikteVelden);
  EXPECT_EQ(frm->CurrentPage(), hb::ipGebruikteVelden);
  EXPECT_EQ(frm->Selector()->currentRow(), hb::ipGebruikteVelden);
  for (int round = 0; round < 2; ++round) {
    for (int page = 0; page < hb::ipPageCount; ++page) {
      ClickPage(page);
      EXPECT_EQ(frm->Pages()->currentIndex(), page);
    }
  }
  // The product is not in use: its mandatory box shows unchecked and disabled, but the
  // stored flag stays as it was.
  ClickPage(hb::ipGebruikteVelden);
  EXPECT_FALSE(Find<QCheckBox>("chkMandatoryProduct")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("chkMandatoryProduct")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>("chkMandatoryKlant")->isChecked());
  EXPECT_EQ(IniBytes(), before);
  frm->hide();
  frm->SetStartPage(hb::ipPeriodeBlokkering);
  frm->show();
  EXPECT_EQ(frm->CurrentPage(), hb::ipPeriodeBlokkering);
  EXPECT_EQ(IniBytes(), before);
}

TEST_F(ProgrammaInstellingenTest, UnusedFieldLosesItsMandatoryFlagAndAuthorisationBox) {
  Show(hb::ipGebruikteVelden);
  auto* use = Find<QCheckBox>("chkUseKlant");
  auto* mandatory = Find<QCheckBox>("chkMandatoryKlant");
  EXPECT_EQ(use->text(), "&Klant");  // the field's description with its accelerator
  // The product is off in the ini: its authorisation box is disabled from the start.
  EXPECT_FALSE(Find<QCheckBox>("chkAutorProduct")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>("chkAutorKlant")->isEnabled());

  Click(use);
  EXPECT_FALSE(use->isChecked());
  EXPECT_FALSE(mandatory->isChecked());
  EXPECT_FALSE(mandatory->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>("chkAutorKlant")->isEnabled());
  EXPECT_EQ(Key("Fields", "UseKlant"), "0");
  EXPECT_EQ(Key("Fields", "MandatoryKlant"), "0");

  Click(use);
  EXPECT_TRUE(mandatory->isEnabled());
  EXPECT_FALSE(mandatory->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("chkAutorKlant")->isEnabled());
  EXPECT_EQ(Key("Fields", "UseKlant"), "1");
  Click(mandatory);
  EXPECT_EQ(Key("Fields", "MandatoryKlant"), "1");

  // Closing makes the flexible fields read the keys again.
  Click(use);
  EXPECT_TRUE(hb::FlexFldKlant().InUse);
  QTest::mouseClick(frm->btnClose(), Qt::LeftButton);
  EXPECT_FALSE(frm->isVisible());
  EXPECT_FALSE(hb::FlexFldKlant().InUse);
  EXPECT_FALSE(hb::FlexFldKlant().Mandatory);
}

TEST_F(ProgrammaInstellingenTest, DescriptionEqualToItsLabelIsStoredEmpty) {
  Show(hb::ipVeldOmschrijvingen);
  auto* edit = Find<QLineEdit>("edtDescrKlant");
  EXPECT_EQ(Find<QLabel>("lblDescrKlant")->text(), "&Klant:");
  EXPECT_EQ(edit->text(), "&Klant");
  TypeInto(edit, "R&&D &Klant");
  EXPECT_EQ(Key("Fields", "DescrKlant"), "R&&D &Klant");
  TypeInto(edit, "&Klant");
  EXPECT_EQ(Key("Fields", "DescrKlant"), "");
  // The default is shown again, and the fields page uses the descriptions as captions.
  TypeInto(Find<QLineEdit>("edtDescrActiviteit"), "&Taak");
  ClickPage(hb::ipGebruikteVelden);
  EXPECT_EQ(Find<QCheckBox>("chkUseActiviteit")->text(), "&Taak");
  ClickPage(hb::ipVeldOmschrijvingen);
  EXPECT_EQ(edit->text(), "&Klant");
  EXPECT_EQ(Find<QLineEdit>("edtDescrActiviteit")->text(), "&Taak");
}

TEST_F(ProgrammaInstellingenTest, BlockDateIsSnappedToItsMonday) {
  hb::TIniFile(folder.Ini()).WriteString("Block", "Enabled", "0");
  Show(hb::ipPeriodeBlokkering);
  auto* date = Find<QDateEdit>("edtBlockDate");
  auto* week = Find<QLabel>("lblVanafWeek");
  // Missing date: the epoch.
  EXPECT_EQ(date->date(), QDate(1995, 1, 1));
  EXPECT_FALSE(date->isEnabled());
  EXPECT_FALSE(week->isVisible());
  Click(Find<QCheckBox>("chkEnableBlock"));
  EXPECT_EQ(Key("Block", "Enabled"), "1");
  EXPECT_TRUE(date->isEnabled());
  EXPECT_TRUE(week->isVisible());

  date->setDate(QDate(2005, 3, 17));  // a Thursday, as chosen in the calendar
  EXPECT_EQ(date->date(), QDate(2005, 3, 14));
  EXPECT_EQ(week->text(), "Vanaf week 2005 / 11");
  EXPECT_EQ(Key("Block", "Date"),
            hb::DateTimeToStamp(hb::DateToMoment(QDate(2005, 3, 14))).trimmed());
  Click(Find<QCheckBox>("chkNoBlockAdmin"));
  EXPECT_EQ(Key("Block", "NoBlockAdmin"), "1");
}

TEST_F(ProgrammaInstellingenTest, PathsAreWrittenWhenTheEditIsLeftNotPerKeystroke) {
  Show(hb::ipBestandslocaties);
  auto* data = Find<QLineEdit>("edtDataPath");
  EXPECT_EQ(data->text(), "data\\");
  // Missing keys show their defaults without writing them.
  EXPECT_EQ(Find<QLineEdit>("edtTempPath")->text(), QDir::toNativeSeparators("./TEMP"));
  EXPECT_EQ(Find<QLineEdit>("edtLogoPath")->text(), "HBOOK.BMP");
  EXPECT_EQ(Key("Paths", "Temp"), "<missing>");

  const QString target = folder.Prog("elders");
  TypeInto(data, target);
  EXPECT_EQ(Key("Paths", "Data"), "data\\");  // nothing yet, and no folder made
  EXPECT_EQ(Key("Meta", "Updated"), "45000");
  EXPECT_FALSE(QFileInfo::exists(folder.Prog("e")));
  QTest::keyClick(data, Qt::Key_Tab);
  EXPECT_EQ(Key("Paths", "Data"), target);
  EXPECT_EQ(Key("Meta", "Updated"), "");
  EXPECT_FALSE(QFileInfo::exists(target));
  // Leaving it again without a change writes nothing.
  hb::TIniFile(folder.Ini()).WriteString("Meta", "Updated", "1");
  data->setFocus();
  QTest::keyClick(data, Qt::Key_Tab);
  EXPECT_EQ(Key("Meta", "Updated"), "1");

  // The personal ini takes effect at once.
  auto* pers = Find<QLineEdit>("edtPersIniPath");
  TypeInto(pers, folder.Prog("pers/%WINUSER%.ini"));
  QTest::keyClick(pers, Qt::Key_Tab);
  EXPECT_EQ(Key("Paths", "PersIni"), folder.Prog("pers/%WINUSER%.ini"));
  EXPECT_EQ(hb::Paths().PersonalIni, folder.Prog("pers/" + hb::WindowsUserName() + ".ini"));
  EXPECT_EQ(hb::SecondIni().FileName(), hb::Paths().PersonalIni);
  EXPECT_TRUE(QFileInfo(folder.Prog("pers")).isDir());

  // Check table structure.
  QTest::mouseClick(Find<QPushButton>("btnCheckDB"), Qt::LeftButton);
  EXPECT_EQ(Key("Meta", "Updated"), "");
  EXPECT_EQ(dialogs.LastText(), "Start programma opnieuw voor tabelstructuur controle");
}

TEST_F(ProgrammaInstellingenTest, BrowseButtonsOpenTheirDialogsOnTheCurrentValue) {
  QDir(folder.Dir.path()).mkpath("tmp");
  hbtest::WriteFile(folder.Prog("hb.log"), "");
  hb::TIniFile ini(folder.Ini());
  ini.WriteString("Paths", "Temp", "tmp");
  ini.WriteString("Paths", "LogFile", "hb.log");
  ini.WriteString("Paths", "ProgramLogo", "weg.bmp");
  Show(hb::ipBestandslocaties);
  dialogs.QueueText(folder.Prog("data"));
  dialogs.Queue(hb::TDialogAnswer::Cancel);
  dialogs.QueueText(folder.Prog("logo.bmp"));
  QTest::mouseClick(Find<QPushButton>("btnTempPath"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>("btnLogFilePath"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>("btnLogoPath"), Qt::LeftButton);
  ASSERT_EQ(dialogs.Shown().size(), 3);
  // An existing folder and an existing file are preselected; a missing picture is not.
  EXPECT_EQ(dialogs.Shown()[0].kind, hb::TDialogKind::FolderDialog);
  EXPECT_EQ(dialogs.Shown()[0].title, "Selecteer directory");
  EXPECT_EQ(dialogs.Shown()[0].text, folder.Prog("tmp"));
  EXPECT_EQ(dialogs.Shown()[1].kind, hb::TDialogKind::FileDialog);
  EXPECT_EQ(dialogs.Shown()[1].title, "Selecteer bestand");
  EXPECT_EQ(dialogs.Shown()[1].text, folder.Prog("hb.log"));
  EXPECT_EQ(dialogs.Shown()[2].kind, hb::TDialogKind::PictureDialog);
  EXPECT_EQ(dialogs.Shown()[2].text, "");
  // The choices went into the edits, which wrote them; the cancelled one changed nothing.
  EXPECT_EQ(Find<QLineEdit>("edtTempPath")->text(), folder.Prog("data"));
  EXPECT_EQ(Key("Paths", "Temp"), folder.Prog("data"));
  EXPECT_EQ(Key("Paths", "LogFile"), "hb.log");
  EXPECT_EQ(Key("Paths", "ProgramLogo"), folder.Prog("logo.bmp"));
}

TEST_F(ProgrammaInstellingenTest, TimesAreCheckedWhenLeftAndAResolutionChangeWarns) {
  Show(hb::ipWeekraster);
  auto* begin = Find<QComboBox>("cbxWerkweekBegin");
  EXPECT_EQ(begin->count(), 7);
  EXPECT_EQ(begin->itemText(0), "zondag");
  EXPECT_EQ(begin->currentIndex(), 1);
  EXPECT_EQ(Find<QComboBox>("cbxWerkweekEinde")->currentIndex(), 5);
  auto* start = Find<QLineEdit>("edtWerktijdBegin");
  auto* res = Find<QLineEdit>("edtResolutie");
  EXPECT_EQ(start->text(), "07:45");
  EXPECT_EQ(res->text(), "00:15");

  begin->setFocus();
  QTest::keyClick(begin, Qt::Key_Down);
  EXPECT_EQ(Key("Grid", "WerkweekBegin"), "2");

  start->setFocus();
  start->home(false);
  QTest::keyClicks(start, "0830");
  EXPECT_EQ(Key("Grid", "WerktijdBegin"), "<missing>");
  QTest::keyClick(start, Qt::Key_Tab);
  EXPECT_EQ(Key("Grid", "WerktijdBegin"), "08:30");
  EXPECT_TRUE(dialogs.Shown().isEmpty());

  // A time that is none is refused with a message and the stored one shown again.
  res->setFocus();
  res->home(false);
  QTest::keyClicks(res, "9999");
  QTest::keyClick(res, Qt::Key_Tab);
  EXPECT_EQ(Key("Grid", "Resolutie"), "<missing>");
  EXPECT_EQ(dialogs.LastText(), "99:99 is geen geldige tijd");
  EXPECT_EQ(res->text(), "00:15");
  res->setFocus();
  res->home(false);
  QTest::keyClicks(res, "0030");
  QTest::keyClick(res, Qt::Key_Tab);
  EXPECT_EQ(Key("Grid", "Resolutie"), "00:30");
  EXPECT_TRUE(dialogs.LastText().startsWith("Let op: bestaande tijdsblokken")) << dialogs.LastText().toStdString();
  EXPECT_TRUE(dialogs.LastText().contains("Optimaliseren"));

  // An edit still being typed in when the window closes is applied.
  start->setFocus();
  start->home(false);
  QTest::keyClicks(start, "0900");
  frm->reject();
  EXPECT_EQ(Key("Grid", "WerktijdBegin"), "09:00");
}

TEST_F(ProgrammaInstellingenTest, LoginAndAuthorisationControlsWriteTheirKeys) {
  Show(hb::ipAutoLogin);
  auto* passwords = Find<QCheckBox>("chkGebruikWachtwoorden");
  Click(passwords);
  EXPECT_EQ(Key("Environment", "Passwords"), "1");
  QTest::keyClicks(Find<QLineEdit>("edtUserEnv"), "LOGNAME");
  EXPECT_EQ(Key("Environment", "UserEnv"), "LOGNAME");
  EXPECT_TRUE(Find<QRadioButton>("radLoginField0")->isChecked());
  Click(Find<QRadioButton>("radLoginField1"));
  EXPECT_EQ(Key("Environment", "LoginField"), "1");
  ClickPage(hb::ipAutorisaties);
  auto* klant = Find<QCheckBox>("chkAutorKlant");
  EXPECT_TRUE(klant->isChecked());
  Click(klant);
  EXPECT_EQ(Key("Autorisaties", "K"), "0");
}

TEST_F(ProgrammaInstellingenTest, FailedWriteIsLoggedAndTheControlKeepsItsValue) {
  // An ini that is a folder can be neither read nor written.
  QDir(folder.Dir.path()).mkpath("blocked.ini");
  hb::TIniFile blocked(folder.Prog("blocked.ini"));
  hb::TProgrammaInstellingen settings(blocked);
  EXPECT_FALSE(settings.SetUse("Klant", false));
  EXPECT_EQ(settings.SetTime("Resolutie", "00:30"),
            hb::TProgrammaInstellingen::TTimeResult::Failed);
  const QString log = QString::fromLatin1(hbtest::ReadFile(hb::Paths().LogFile));
  EXPECT_TRUE(log.contains("> Fout bij wegschrijven programinifile: [Fields] UseKlant"))
      << log.toStdString();
}

// Run under Xvfb with --gtest_also_run_disabled_tests to look at every page.
TEST_F(ProgrammaInstellingenTest, DISABLED_ScreenshotsOfEveryPage) {
  Show(0);
  for (int page = 0; page < hb::ipPageCount; ++page) {
    ClickPage(page);
    QTest::qWait(50);
    frm->grab().save(QString("/tmp/hb_settings_%1.png").arg(page));
  }
}

TEST(ProgrammaInstellingen, AdministratorRule) {
  hb::TStamList& employees = hb::StamMedewerkers();
  employees.Clear();
  auto add = [&](int id, quint8 access) {
    auto e = std::make_shared<hb::TStamObj>(&employees, hb::stMedewerker);
    e->ID = id;
    e->Naam = QString("M%1").arg(id);
    e->Toegang = access;
    employees.Add(e);
  };
  add(1, hb::tgEigen);
  add(2, hb::tgAfdeling);
  hb::LoginMedewerker().ID = 1;
  hb::LoginMedewerker().Toegang = hb::tgEigen;
  EXPECT_TRUE(hb::MayEditProgramSettings());  // nobody has "B": everyone may
  add(3, hb::tgBedrijf);
  EXPECT_FALSE(hb::MayEditProgramSettings());
  hb::LoginMedewerker().ID = 3;
  hb::LoginMedewerker().Toegang = hb::tgBedrijf;
  EXPECT_TRUE(hb::MayEditProgramSettings());
  employees.Clear();
  hb::LoginMedewerker().ID = 0;
  hb::LoginMedewerker().Toegang = hb::tgEigen;
}

TEST(SelectorDelegate, CaptionsWrapAtSpacesOnly) {
  const QFontMetrics metrics(QFont("Liberation Sans", 9));
  const int narrow = metrics.horizontalAdvance("omschrijvingen") + 2;
  EXPECT_EQ(hb::TSelectorDelegate::WrapCaption("Veld- omschrijvingen", metrics, narrow),
            QStringList({"Veld-", "omschrijvingen"}));
  EXPECT_EQ(hb::TSelectorDelegate::WrapCaption("Bestandslocaties", metrics, 5),
            QStringList({"Bestandslocaties"}));
  EXPECT_EQ(hb::TSelectorDelegate::WrapCaption("Gebruikte velden", metrics, 1000),
            QStringList({"Gebruikte velden"}));
}

}  // namespace
