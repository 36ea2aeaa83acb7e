// The date/timestamp converter: its conversions on texts, the window driven with typed
// keys, and Ctrl+Alt+F12 in the main window and in the converter itself.
#include "app/converter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/frmconverter.h"
#include "app/frmmain.h"
#include "platform/dialogservice.h"
#include "platform/singleinstance.h"
#include "support/persinstellingen.h"
#include "testutil.h"
#include "util/conversions.h"
#include "util/pathcontext.h"

namespace {

// The boxes of a window, for compact expectations.
struct TBoxes {
  // The texts in the order Read takes them: timestamp box, day-number box, date box, time box and
  // the label. The defaulted comparison needs all five equal, so each expectation pins every box
  // at once.
  std::string timestamp, dateTime, date, time, label;
  bool operator==(const TBoxes&) const = default;
};
// Lets gtest print a failing record as five quoted texts, so the leading spaces of a right-aligned
// timestamp stay visible.
std::ostream& operator<<(std::ostream& os, const TBoxes& b) {
  return os << "{'" << b.timestamp << "', '" << b.dateTime << "', '" << b.date << "', '" << b.time
            << "', '" << b.label << "'}";
}

// Uses text() rather than displayText(). For the masked time box, text() leaves out the blank
// places, so an empty time reads ":" and a half-typed "99" reads "99:".
TBoxes Read(const hb::TfrmDateTimestampConverter& frm) {
  return {frm.edtTimestamp()->text().toStdString(), frm.edtDateTime()->text().toStdString(),
          frm.edtDate()->text().toStdString(), frm.edtTime()->text().toStdString(),
          frm.lblDatumTijd()->text().toStdString()};
}

// Types text into a box, key by key, after emptying it.
void Type(QLineEdit* box, const QString& text) {
  // Select all followed by one Backspace empties any box, masked or not, through a key the box
  // handles as a user's edit. Typing an empty text afterwards leaves the box empty.
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, text);
}

TEST(ConverterWindow, TypedTimestampsFillTheOtherBoxes) {
  hb::TfrmDateTimestampConverter frm;
  frm.show();
  EXPECT_EQ(Read(frm), (TBoxes{"", "", "", ":", ""})) << "time box blank at creation";
  EXPECT_EQ(frm.edtTime()->displayText(), "__:__");

  // Second 0 is day 34700, 01-01-1995 at midnight; an empty or unreadable stamp gives this same
  // record.
  const TBoxes epoch{"", "34700", "01-01-1995", "00:00", "01-01-1995 00:00:00"};
  struct {
    const char* typed;
    TBoxes expected;
  } cases[] = {
      {"0", {"0", "34700", "01-01-1995", "00:00", "01-01-1995 00:00:00"}},
      {"abc", {"abc", "34700", "01-01-1995", "00:00", "01-01-1995 00:00:00"}},
      {"86400", {"86400", "34701", "02-01-1995", "00:00", "02-01-1995 00:00:00"}},
      {"  43200", {"  43200", "34700.5", "01-01-1995", "12:00", "01-01-1995 12:00:00"}},
      {"-86460", {"-86460", "34698.99930556", "30-12-1994", "23:59", "30-12-1994 23:59:00"}},
      // Beyond 32 bits a stamp reads as the epoch.
      {"5000000000", {"5000000000", "34700", "01-01-1995", "00:00", "01-01-1995 00:00:00"}},
  };
  // Each typed text stays in its box and the others are derived from it. 43200 s is half a day,
  // giving day 34700.5 at 12:00. -86460 s is one day and 60 s back: 34700 - 1 - 60/86400 =
  // 34698.99930556, which is 30-12-1994 23:59.
  for (const auto& c : cases) {
    Type(frm.edtTimestamp(), c.typed);
    EXPECT_EQ(Read(frm), c.expected) << c.typed;
  }
  // Emptied again: the epoch.
  Type(frm.edtTimestamp(), "");
  EXPECT_EQ(Read(frm), epoch);
}

TEST(ConverterWindow, TypedDayNumbersFillTheOtherBoxes) {
  hb::TfrmDateTimestampConverter frm;
  frm.show();
  struct {
    const char* typed;
    TBoxes expected;
  } cases[] = {
      {"34701", {"       86400", "34701", "02-01-1995", "00:00", "02-01-1995 00:00:00"}},
      {"34700.5", {"       43200", "34700.5", "01-01-1995", "12:00", "01-01-1995 12:00:00"}},
      // Day 0 is no date; its stamp lies before the epoch and beyond 32 bits.
      {"0", {" -2998080000", "0", "", "00:00", "01-01-1995 00:00:00"}},
      // Unreadable: timestamp and date emptied, the label shows the epoch.
      {"x", {"", "x", "", "00:00", "01-01-1995 00:00:00"}},
      {"1,5", {"", "1,5", "", "00:00", "01-01-1995 00:00:00"}},
      // Out of every date's range, and a stamp that would not fit its 12 characters.
      {"1e300", {"", "1e300", "", "00:00", "01-01-1995 00:00:00"}},
      {"99999999", {"", "99999999", "", "00:00", "01-01-1995 00:00:00"}},
  };
  // A derived stamp is right-aligned in 12 characters. Day 34701 gives (34701 - 34700) * 86400 =
  // 86400 after seven spaces, and day 0 gives -2998080000 after one space. Day 99999999 would need
  // thirteen digits, so the timestamp box is emptied. Whenever there is no date, the label shows
  // the epoch.
  for (const auto& c : cases) {
    Type(frm.edtDateTime(), c.typed);
    EXPECT_EQ(Read(frm), c.expected) << c.typed;
  }
}

TEST(ConverterWindow, TypedDateAndTimeFillTimestampAndDayNumber) {
  hb::TfrmDateTimestampConverter frm;
  frm.show();
  Type(frm.edtDate(), "01-01-1995");
  // A date with a blank time gives its midnight, eleven spaces and 0; the mask turns the typed
  // 1200 into 12:00, 43200 seconds later.
  EXPECT_EQ(Read(frm), (TBoxes{"           0", "34700", "01-01-1995", ":", "01-01-1995 00:00:00"}));
  Type(frm.edtTime(), "1200");
  EXPECT_EQ(Read(frm),
            (TBoxes{"       43200", "34700.5", "01-01-1995", "12:00", "01-01-1995 12:00:00"}));
  EXPECT_EQ(frm.edtTimestamp()->text(), QString(7, ' ') + "43200");

  // An unreadable date counts as day 0 (30-12-1899): a negative stamp, beyond 32 bits.
  Type(frm.edtDate(), "31-02-1995");
  // Day 0 plus the half day of 12:00 gives day number 0.5 and a stamp of (0.5 - 34700) * 86400 =
  // -2998036800.
  EXPECT_EQ(Read(frm),
            (TBoxes{" -2998036800", "0.5", "31-02-1995", "12:00", "01-01-1995 00:00:00"}));
  // An unreadable time counts as 0.
  Type(frm.edtDate(), "02-01-1995");
  Type(frm.edtTime(), "99");
  EXPECT_EQ(Read(frm),
            (TBoxes{"       86400", "34701", "02-01-1995", "99:", "02-01-1995 00:00:00"}));
}

TEST(ConverterWindow, TypingInABoxNeverChangesThatBox) {
  hb::TfrmDateTimestampConverter frm;
  frm.show();
  struct {
    QLineEdit* box;
    QString typed;
  } cases[] = {
      {frm.edtTimestamp(), "  86400x"},
      {frm.edtDateTime(), "34701.25"},
      {frm.edtDate(), "15-03-2004"},
  };
  // After every single key the box must hold exactly the keys typed so far, so a box that rewrites
  // its own text fails at that key, and ASSERT ends the test there.
  for (const auto& c : cases) {
    c.box->setFocus();
    c.box->selectAll();
    QTest::keyClick(c.box, Qt::Key_Backspace);
    QString sofar;
    for (QChar ch : c.typed) {
      QTest::keyClicks(c.box, QString(ch));
      sofar += ch;
      ASSERT_EQ(c.box->text(), sofar) << c.box->objectName().toStdString();
    }
  }
  // The masked time box keeps every typed digit and its ":".
  frm.edtTime()->setFocus();
  frm.edtTime()->selectAll();
  QTest::keyClick(frm.edtTime(), Qt::Key_Backspace);
  // The loop left 15-03-2004 in the date box. Day 38061 plus 9.5 / 24 = 0.39583333 gives
  // 38061.39583333.
  QTest::keyClicks(frm.edtTime(), "0930");
  EXPECT_EQ(frm.edtTime()->text(), "09:30");
  EXPECT_EQ(frm.edtDate()->text(), "15-03-2004");
  EXPECT_EQ(frm.edtDateTime()->text(), "38061.39583333");
  EXPECT_EQ(frm.lblDatumTijd()->text(), "15-03-2004 09:30:00");
}

TEST(ConverterWindow, DropDownCalendarFillsTheDateBox) {
  hb::TfrmDateTimestampConverter frm;
  frm.show();
  Type(frm.edtDate(), "15-03-2004");
  frm.edtDate()->findChild<QAction*>("actDropDownCalendar")->trigger();
  auto* calendar = frm.findChild<QCalendarWidget*>("calDropDown");
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->selectedDate(), QDate(2004, 3, 15)) << "opens on the box's date";
  auto* days = calendar->findChild<QTableView*>();
  ASSERT_NE(days, nullptr);
  QTest::keyClick(days, Qt::Key_Right);
  // Right moves the selection from 15 to 16 March and Return accepts it. Day 38062 is 3362 days
  // after the epoch, and 3362 * 86400 = 290476800: nine digits after three spaces.
  QTest::keyClick(days, Qt::Key_Return);
  EXPECT_EQ(frm.edtDate()->text(), "16-03-2004");
  EXPECT_EQ(frm.edtTimestamp()->text(), "   290476800");
}

TEST(ConverterWindow, DayNumberTextFollowsTheLocale) {
  const QLocale previous;
  // The default locale decides how day numbers are read and written. In Dutch the decimal sign is
  // a comma and a group separator is refused. The previous default is put back so later tests keep
  // theirs.
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  QString text;
  ASSERT_TRUE(hb::FormatDayNumber(1234567.125, text));
  EXPECT_EQ(text, "1234567,125");  // no group separator
  double value = 0;
  EXPECT_TRUE(hb::ReadDayNumber("34700,5", value));
  EXPECT_DOUBLE_EQ(value, 34700.5);
  EXPECT_FALSE(hb::ReadDayNumber("34.700,5", value));
  QLocale::setDefault(previous);
  ASSERT_TRUE(hb::FormatDayNumber(-0.000000001, text));
  EXPECT_EQ(text, "0");
}

class ConverterKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name with the process id is used for the ini and the single-instance object. The data
    // folder exists before InitPaths, which returns false when it is missing and creation is
    // refused.
    qputenv("HOURBOOK_WINDIR", windir_.path().toUtf8());
    name_ = QString("hbconv%1").arg(QCoreApplication::applicationPid());
    QDir(prog_.path()).mkdir("data");
    ASSERT_TRUE(hbtest::WriteFile(prog_.filePath(name_ + ".INI"), "[Paths]\nData=data\\\n"));
    ASSERT_TRUE(hb::InitPaths(prog_.filePath(name_)));
    hb::UsePersonalIni();
    prefs_.Load();
  }
  void TearDown() override { qunsetenv("HOURBOOK_WINDIR"); }

  hb::TScriptedDialogs dialogs_;
  QTemporaryDir prog_, windir_;
  QString name_;
  hb::TPersInstellingen prefs_;
};

TEST_F(ConverterKeyTest, CtrlAltF12TogglesTheConverterWhichKeepsItsContents) {
  hb::TSingleInstance instance(name_);
  hb::TfrmMain main(instance, prefs_, hb::ParseCommandLine({}), "JAN");
  main.show();
  // Waits up to about a second (100 times 10 ms) for the first activation. The converter itself is
  // made only when the key is first pressed.
  for (int i = 0; i < 100 && !main.Activated(); ++i) QTest::qWait(10);
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  EXPECT_EQ(main.Converter(), nullptr) << "made on first use";
  EXPECT_NE(main.Info(), nullptr) << "the info window is made at the first activation";

  QTest::keyClick(&main, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
  hb::TfrmDateTimestampConverter* frm = main.Converter();
  ASSERT_NE(frm, nullptr);
  EXPECT_TRUE(frm->isVisible());
  EXPECT_EQ(frm->parentWidget(), &main);
  EXPECT_EQ(frm->windowTitle(), "Datum/timestamp converter");
  EXPECT_LE((frm->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 4);
  ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
  // 86400 is one day after the epoch. After hiding and showing, the date box still reads
  // 02-01-1995, showing that the same window came back with its contents.
  QTest::keyClicks(frm->edtTimestamp(), "86400");

  // In the converter, with or without Shift, the key hides it.
  QTest::keyClick(frm->edtTimestamp(), Qt::Key_F12,
                  Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_FALSE(frm->isVisible());

  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  QTest::keyClick(&main, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(main.Converter(), frm);
  EXPECT_TRUE(frm->isVisible());
  EXPECT_EQ(frm->edtDate()->text(), "02-01-1995");
  ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
  QTest::keyClick(frm->edtDate(), Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(frm->isVisible());
}

// Ctrl+Alt+F12 rarely reaches a program on a Linux desktop: Ctrl+Shift+F12 and the menu
// entry under "?" do the same.
TEST_F(ConverterKeyTest, CtrlShiftF12AndTheMenuEntryToggleTheConverter) {
  hb::TSingleInstance instance(name_);
  hb::TfrmMain main(instance, prefs_, hb::ParseCommandLine({}), "JAN");
  main.show();
  for (int i = 0; i < 100 && !main.Activated(); ++i) QTest::qWait(10);
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

  QTest::keyClick(&main, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
  hb::TfrmDateTimestampConverter* frm = main.Converter();
  ASSERT_NE(frm, nullptr);
  EXPECT_TRUE(frm->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
  QTest::keyClick(frm->edtDate(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(frm->isVisible());

  QAction* entry = nullptr;
  for (QAction* action : main.findChild<QMenu*>("mnuHelp")->actions()) {
    if (action->text() == "Datum/tijd omrekenen...") entry = action;
  }
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  EXPECT_TRUE(frm->isVisible());
  entry->trigger();
  EXPECT_FALSE(frm->isVisible());
}

}  // namespace
