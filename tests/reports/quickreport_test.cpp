// The quick report: its preset list and files, its keys and page range, and the window on a
// real data folder running every delivered preset.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/expfuncs.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "platform/printersetup.h"
#include "platform/reportcanvas.h"
#include "platform/reportpreview.h"
#include "reports/frmprint.h"
#include "reports/frmquickreport.h"
#include "reports/printtable.h"
#include "reports/quickreport.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"

namespace {

TEST(QuickReport, UserPresetsHideDeliveredOnesOfTheirName) {
  QTemporaryDir program, user;
  // Only the file names matter here, so each file holds just an empty Opties section.
  for (const char* name : {"Week.EN.qrp", "Week.NL.qrp", "maand.EN.qrp", "Jaar.NL.qrp"})
    ASSERT_TRUE(hbtest::WriteFile(QDir(program.path()).filePath(name), "[Opties]\r\n"));
  for (const char* name : {"week.qrp", "Eigen.qrp", "Oud.urp"})
    ASSERT_TRUE(hbtest::WriteFile(QDir(user.path()).filePath(name), "[Opties]\r\n"));

  // For EN, "Jaar" drops out because it is delivered only in NL. "Oud" is not listed because of
  // its extension.
  EXPECT_EQ(hb::QuickReportNames(program.path(), user.path(), "EN"),
            QStringList({"Eigen", "maand", "Week"}));
  EXPECT_EQ(hb::QuickReportNames(program.path(), user.path(), "NL"),
            QStringList({"Eigen", "Jaar", "Week"}));
  // The lookup ignores case and prefers the user folder, so "Week" resolves to the own week.qrp,
  // not Week.EN.qrp.
  EXPECT_EQ(hb::QuickReportFile("Week", program.path(), user.path(), "EN"),
            QDir(user.path()).filePath("week.qrp"));
  EXPECT_EQ(hb::QuickReportFile("Maand", program.path(), user.path(), "EN"),
            QDir(program.path()).filePath("maand.EN.qrp"));
  // A preset delivered only in another language has no file in this one, so the result is an empty
  // path.
  EXPECT_EQ(hb::QuickReportFile("Jaar", program.path(), user.path(), "EN"), "");
}

// QuickReportKey maps a key, its modifiers and whether the preset list has the focus to a window
// action. K::None leaves the key to the focused widget.
TEST(QuickReport, Keys) {
  using K = hb::TQuickKey;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shiftCtrl = Qt::ControlModifier | Qt::ShiftModifier;
  // Home goes to the window only when the list lacks the focus. The arrows need Ctrl, and
  // Shift+Ctrl turns a line step into a page step.
  const struct {
    int Key;
    Qt::KeyboardModifiers Mods;
    bool ListFocused;
    K Expected;
  } cases[] = {
      {Qt::Key_Escape, {}, true, K::Close},
      {Qt::Key_PageDown, {}, true, K::NextPage},
      {Qt::Key_PageUp, {}, false, K::PriorPage},
      {Qt::Key_Home, {}, false, K::Top},
      {Qt::Key_End, ctrl, false, K::Bottom},
      {Qt::Key_Home, {}, true, K::None},  // left to the preset list
      {Qt::Key_Down, {}, true, K::None},
      {Qt::Key_Down, ctrl, false, K::LineDown},
      {Qt::Key_Up, Qt::ShiftModifier, false, K::None},
      {Qt::Key_Left, {}, false, K::None},
      {Qt::Key_Left, ctrl, false, K::LineLeft},
      {Qt::Key_Right, shiftCtrl, false, K::PageRight},
      {Qt::Key_A, {}, false, K::None},
  };
  // Streaming the key code names the failing row.
  for (const auto& c : cases)
    EXPECT_EQ(hb::QuickReportKey(c.Key, c.Mods, c.ListFocused), c.Expected) << c.Key;
}

// The typed page is clamped into the range: "99" with pages 1..3 gives 3, and "0" gives 1. Text
// that is not a number ends up at the lower bound, 2 here.
TEST(QuickReport, PageRangeStaysWithinThePages) {
  EXPECT_EQ(hb::QuickReportPage("2", 1, 3), 2);
  EXPECT_EQ(hb::QuickReportPage("99", 1, 3), 3);
  EXPECT_EQ(hb::QuickReportPage("0", 1, 3), 1);
  EXPECT_EQ(hb::QuickReportPage("twee", 2, 3), 2);
}

// Each test gets a fresh data folder holding March 2005 hours for the logged-in employee. The
// window is opened on the delivered presets, with the whole month as its period.
class QuickReportWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset here and again in TearDown so termination state does not carry from one test to the
    // next.
    hb::ResetApplicationTermination();
    hb::RegisterProgramFunctions();  // the week number's index key
    hb::UsePersonalIni();
    // FirstStart returns an error text; an empty text means the data folder was set up.
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    hb::ReloadAll();
    // Hours of the logged-in employee in March 2005.
    for (QDate day(2005, 3, 1); day <= QDate(2005, 3, 31); day = day.addDays(1)) {
      // d is the day's start as a moment, so h / 24.0 adds h hours to it.
      const double d = hb::DateToMoment(day);
      // Four sessions a day, each 1.75 hours long. The customer cycles through 4, 5 and 6, and the
      // activity is 7 in the morning and 8 in the afternoon. For example, on 1 March at 8 the
      // customer is 4 + (1 + 8) % 3 = 4 and the activity is 7 + 8 % 2 = 7.
      for (int h : {8, 10, 13, 15})
        AddRow(4 + (day.day() + h) % 3, 7 + h % 2, d + h / 24.0, d + (h + 1.75) / 24.0);
    }
    frm = std::make_unique<hb::TfrmQuickReport>();
    // The window lists the presets kept with the sources, which are the delivered ones.
    frm->SetProgramFolder(hbtest::FixturePath("../src/reports/presets"));
    // The period fields take dd-mm-yyyy text, the same format the report prints back as its period
    // line.
    frm->findChild<QLineEdit*>("edtVanafDatum")->setText("01-03-2005");
    frm->findChild<QLineEdit*>("edtTotDatum")->setText("31-03-2005");
    frm->resize(1000, 700);
    frm->show();
    // Key clicks and focus changes in the tests act on this window, so it is made the active one.
    QApplication::setActiveWindow(frm.get());
  }
  // The window goes first, before the print table and data module it reports on.
  void TearDown() override {
    frm.reset();
    work.CloseAndDelete();
    dm.reset();
    hb::ResetApplicationTermination();
  }

  // Appends one hours row for the logged-in employee. Ids are stored as IdText strings and times
  // as stamps; the product is always 10 and the status a blank.
  void AddRow(qint64 klant, qint64 activiteit, double start, double stop) {
    hb::TDbfDataSet& uren = dm->tblUren;
    uren.Append();
    uren.FieldByName("MEDEWERKER")->SetAsString(hb::TdmDBase::IdText(hb::LoginMedewerker().ID));
    uren.FieldByName("KLANT")->SetAsString(hb::TdmDBase::IdText(klant));
    uren.FieldByName("ACTIVITEIT")->SetAsString(hb::TdmDBase::IdText(activiteit));
    uren.FieldByName("PRODUCT")->SetAsString(hb::TdmDBase::IdText(10));
    uren.FieldByName("START")->SetAsString(hb::DateTimeToStamp(start));
    uren.FieldByName("STOP")->SetAsString(hb::DateTimeToStamp(stop));
    uren.FieldByName("STATUS")->SetAsString(" ");
    uren.FieldByName("WERKZ")->SetAsString("Werk van de dag");
    uren.Post();
  }

  // Collects the text items of every page of the preview's current document. Without a document
  // the list is empty.
  QStringList Texts() {
    QStringList texts;
    if (auto doc = frm->Preview()->Document())
      for (const hb::TReportPage& page : doc->Pages) texts += page.Texts();
    return texts;
  }

  hbtest::TWinDir windir;
  hbtest::TProgramFolder folder;
  hb::TVrtDbfDataSet vrt;
  hb::TScriptedDialogs dialogs;
  // Owned here and released in TearDown, after the window.
  std::unique_ptr<hb::TdmDBase> dm;
  hb::TdmPrintTable work;
  std::unique_ptr<hb::TfrmQuickReport> frm;
};

// For each language, Activate reloads the list, which must hold four delivered presets. The test
// steps through them with Down, and each selection runs its report.
TEST_F(QuickReportWindow, RunsEveryDeliveredPresetOfTheLanguage) {
  for (const char* language : {"EN", "NL"}) {
    // The language is read from the second ini, which is why it is written before Activate.
    hb::SecondIni().WriteString("Options", "Language", language);
    frm->Activate();
    auto* presets = frm->findChild<QComboBox*>("cbxPreset");
    ASSERT_EQ(presets->count(), 4) << language;
    for (int i = 0; i < presets->count(); ++i) {
      presets->setFocus();
      // The first preset is already selected after Activate, so Down is needed only from the
      // second one on.
      if (i > 0) QTest::keyClick(presets, Qt::Key_Down);
      ASSERT_EQ(presets->currentIndex(), i);
      const QStringList texts = Texts();
      EXPECT_TRUE(texts.contains("Totaal generaal")) << presets->currentText().toStdString();
      EXPECT_TRUE(texts.contains("01-03-2005 t/m 31-03-2005"));
      // The title ends with the delivered file name, which carries the language.
      EXPECT_TRUE(frm->windowTitle().endsWith(presets->currentText() + "." + language + ".qrp"));
      // After a run, the to-page field shows the report's last page.
      EXPECT_EQ(frm->findChild<QLineEdit*>("edtToPage")->text().toInt(),
                frm->Preview()->PageCount());
    }
  }
  // No dialog appeared during any run, so no preset raised a message.
  EXPECT_TRUE(dialogs.Shown().isEmpty()) << dialogs.LastText().toStdString();
}

TEST_F(QuickReportWindow, ADateChangeKeepsThePropertiesAndPrintsOnlyPagesThatExist) {
  hb::SecondIni().WriteString("Options", "Language", "EN");
  frm->Activate();
  // The first English preset in the list is selected after Activate.
  ASSERT_EQ(frm->findChild<QComboBox*>("cbxPreset")->currentText(), "My hours in detail");
  // A change made through the properties dialog, then another to date.
  hb::TfrmPrint* print = hb::PrintWindow(frm.get());
  hb::TPrintChoices c = print->Choices();
  c.Titel = "Eigen titel";
  print->SetChoices(c);
  auto* to = frm->findChild<QLineEdit*>("edtTotDatum");
  to->setFocus();
  to->selectAll();
  // Typing alone does not rerun the report; leaving the field with Tab does. The changed title
  // survives that rerun.
  QTest::keyClicks(to, "15-03-2005");
  EXPECT_FALSE(Texts().contains("01-03-2005 t/m 15-03-2005"));  // not at every key
  QTest::keyClick(to, Qt::Key_Tab);
  EXPECT_TRUE(Texts().contains("Eigen titel"));
  EXPECT_TRUE(Texts().contains("01-03-2005 t/m 15-03-2005"));

  // The page keys, also while the preset list has the focus.
  const int count = frm->Preview()->PageCount();
  // The page keys below need at least a second page to move to.
  ASSERT_GE(count, 2);
  frm->findChild<QComboBox*>("cbxPreset")->setFocus();
  // PageDown reaches the window even while the list has the focus, unlike Home and End.
  QTest::keyClick(frm->findChild<QComboBox*>("cbxPreset"), Qt::Key_PageDown);
  EXPECT_EQ(frm->Preview()->Page(), 2);
  // lblPages reads current/total.
  EXPECT_EQ(frm->findChild<QLabel*>("lblPages")->text(), QString("2/%1").arg(count));

  // Printing pages 2 to 99 prints the pages from 2 on.
  QTemporaryDir out;
  // The shared program printer writes a PDF for this print and is set back to native output
  // afterwards.
  QPrinter& printer = hb::ProgramPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(out.filePath("pages.pdf"));
  auto* fromPage = frm->findChild<QLineEdit*>("edtFromPage");
  auto* toPage = frm->findChild<QLineEdit*>("edtToPage");
  fromPage->setText("2");
  // 99 lies past the last page. The printed range is clipped to pages 2..count, and the field is
  // set back to the page count.
  toPage->setText("99");
  QTest::mouseClick(frm->findChild<QPushButton*>("btnAfdrukken"), Qt::LeftButton);
  printer.setOutputFormat(QPrinter::NativeFormat);
  EXPECT_EQ(toPage->text().toInt(), frm->Preview()->PageCount());
  QProcess info;
  // The external pdfinfo tool reports the page count. For example, count 3 must give "Pages: 2".
  info.start("pdfinfo", {out.filePath("pages.pdf")});
  info.waitForFinished(60000);
  const QString pdfInfo = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(pdfInfo.contains(QRegularExpression(QString("Pages:\\s+%1\n").arg(count - 1))))
      << count << "\n" << pdfInfo.toStdString();

  // Home and End are the list's while it has the focus: they choose presets.
  auto* presets = frm->findChild<QComboBox*>("cbxPreset");
  presets->setFocus();
  // End picks the last preset and Home the first. Choosing a preset reloads its file, which drops
  // "Eigen titel".
  QTest::keyClick(presets, Qt::Key_End);
  EXPECT_EQ(presets->currentText(), "Per employee per week");
  QTest::keyClick(presets, Qt::Key_Home);
  EXPECT_EQ(presets->currentText(), "My hours in detail");
  EXPECT_FALSE(Texts().contains("Eigen titel"));  // loaded from the preset again

  // Escape closes the window, also from the preset list.
  ASSERT_TRUE(frm->isVisible());
  QTest::keyClick(presets, Qt::Key_Escape);
  EXPECT_FALSE(frm->isVisible());
}

// The properties dialog runs modally, so a 10 ms timer polls for it and drives it from inside its
// event loop. The click on btnProperties returns only after the handler closes it with btnSluiten.
TEST_F(QuickReportWindow, PropertiesSaveAQuickReportPresetThatHidesTheDeliveredOne) {
  hb::SecondIni().WriteString("Options", "Language", "EN");
  frm->Activate();
  auto* presets = frm->findChild<QComboBox*>("cbxPreset");
  presets->setFocus();
  QTest::keyClick(presets, Qt::Key_Down);
  ASSERT_EQ(presets->currentText(), "Per activity");
  const QString own = hb::QuickReportFolder() + "Per activity.qrp";

  bool shown = false;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* print = qobject_cast<hb::TfrmPrint*>(QApplication::activeModalWidget());
    if (!print) return;
    // Stopped at once so the handler runs only once while the dialog processes its own events.
    timer.stop();
    shown = true;
    // Opened from the quick report, the dialog hides its output buttons and keeps Close.
    EXPECT_FALSE(print->findChild<QPushButton*>("btnPreview")->isVisible());
    EXPECT_FALSE(print->findChild<QPushButton*>("btnFile")->isVisible());
    EXPECT_TRUE(print->findChild<QPushButton*>("btnSluiten")->isVisible());
    EXPECT_EQ(print->findChild<QComboBox*>("cbxPreset")->currentText(), "Per activity");
    auto* title = print->findChild<QLineEdit*>("edtTitel");
    title->selectAll();
    QTest::keyClicks(title, "Activiteiten van maart");
    // The queued text answers the save dialog with the own path. The proposed folder, file name
    // and filter index 2 are checked after the click.
    dialogs.QueueText(own);
    QTest::mouseClick(print->findChild<QToolButton*>("btnSavePreset"), Qt::LeftButton);
    EXPECT_EQ(dialogs.LastFileDialog().Folder, hb::QuickReportFolder());
    EXPECT_EQ(dialogs.LastFileDialog().FileName, "Per activity.qrp");
    EXPECT_EQ(dialogs.LastFileDialog().FilterIndex, 2);
    QTest::mouseClick(print->findChild<QPushButton*>("btnSluiten"), Qt::LeftButton);
  });
  timer.start();
  QTest::mouseClick(frm->findChild<QToolButton*>("btnProperties"), Qt::LeftButton);
  // shown proves that the handler ran, and with it the checks inside it.
  ASSERT_TRUE(shown);

  // The report runs with the changed settings; the report window is itself again.
  EXPECT_TRUE(Texts().contains("Activiteiten van maart"));
  // Without an owner, PrintWindow shows the output buttons again.
  hb::TfrmPrint* print = hb::PrintWindow();
  print->show();
  EXPECT_TRUE(print->findChild<QPushButton*>("btnPreview")->isVisible());
  print->hide();
  // The own preset is listed once and is the one that runs.
  EXPECT_TRUE(hbtest::ReadFile(own).contains("Titel=Activiteiten van maart\r\n"));
  frm->Activate();
  // The own file takes the delivered one's place as the second entry.
  EXPECT_EQ(presets->findText("Per activity"), 1);
  presets->setFocus();
  QTest::keyClick(presets, Qt::Key_Down);
  // The running file is now the user folder's one, without a language part.
  EXPECT_TRUE(frm->windowTitle().endsWith("/Per activity.qrp")) << frm->windowTitle().toStdString();
  EXPECT_TRUE(Texts().contains("Activiteiten van maart"));
}

// With HB_PRINT_PNG set: the window maximised with its first English preset, and the report
// window as its properties dialog, saved to that folder to be looked at (under Xvfb).
TEST_F(QuickReportWindow, Screenshot) {
  // Skipped unless HB_PRINT_PNG names a folder. The files carry the QT_SCALE_FACTOR in their
  // names.
  const QString dir = qEnvironmentVariable("HB_PRINT_PNG");
  if (dir.isEmpty()) GTEST_SKIP() << "HB_PRINT_PNG not set";
  hb::SecondIni().WriteString("Options", "Language", "EN");
  // Without a window manager the screen's size stands in for maximised.
  frm->setGeometry(frm->screen()->availableGeometry());
  frm->showMaximized();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
  // Short waits let the maximised window lay out and paint before it is grabbed.
  QTest::qWait(300);
  frm->Activate();
  QTest::qWait(300);
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
  frm->grab().save(QString("%1/quickreport-%2.png").arg(dir, scale));
  hb::TfrmPrint* print = hb::PrintWindow(frm.get());
  // The output buttons are hidden, as when the dialog is opened from the quick report.
  print->SetOutputButtonsVisible(false);
  print->show();
  QTest::qWait(300);
  print->grab().save(QString("%1/properties-%2.png").arg(dir, scale));
  print->hide();
}

}  // namespace
