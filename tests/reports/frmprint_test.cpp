// The report window on a real data folder, driven with mouse and key events: the output
// check box rules, presets through the file dialogs, runs to the text file with a selection
// and two headings, cancel, a refused period and the user range.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "platform/frmreportpreview.h"
#include "platform/printersetup.h"
#include "platform/reportpreview.h"
#include "reports/frmprint.h"
#include "reports/generatereport.h"
#include "reports/printtable.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"

namespace {

// Adds the time of day as a fraction of a day to the day's moment; for example 8:30 adds 510 /
// 1440 ≈ 0.354.
double At(const QDate& day, int h, int m) {
  return hb::DateToMoment(day) + (h * 60 + m) / 1440.0;
}

// Runs steps on the report preview window once it is the active modal window, then closes it.
// The watch ends with that, or when the returned timer is deleted.
QPointer<QTimer> WhenPreviewShown(std::function<void(hb::TfrmReportPreview*)> steps = {}) {
  // The timer lives on the heap and polls every 5 ms, so it can find the preview while that
  // preview's modal loop is running. After it finds the preview it deletes itself with
  // deleteLater, and the returned QPointer then becomes null.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, steps] {
    auto* frm = qobject_cast<hb::TfrmReportPreview*>(QApplication::activeModalWidget());
    if (!frm) return;
    // It stops before the steps run, so an event loop inside the steps cannot start the same work
    // again.
    timer->stop();
    timer->deleteLater();
    if (steps) steps(frm);
    // The steps may close or destroy the window; the QPointer becomes null if it was deleted, so
    // only a window that still shows gets rejected.
    QPointer<hb::TfrmReportPreview> guard(frm);
    // Rejecting ends the modal preview and hands control back to the code that opened it.
    if (guard && guard->isVisible()) guard->reject();
  });
  timer->start();
  return timer;
}

// Looks a child up by object name and records a failure when none is found. It still returns null,
// so each caller decides whether to go on.
template <class T>
T* Child(QWidget* parent, const QString& name) {
  T* child = parent->findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name.toStdString();
  return child;
}

// A click on a button; on a check box at its box, which a wide one does not have in its middle.
void Click(QWidget* parent, const QString& name) {
  auto* b = Child<QAbstractButton>(parent, name);
  if (!b) return;
  // The click lands 6 pixels from the left edge, halfway down.
  if (qobject_cast<QCheckBox*>(b))
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  else
    QTest::mouseClick(b, Qt::LeftButton);
}

// Chooses an entry of a drop-down list with the keyboard.
void Choose(QComboBox* box, const QString& text) {
  // When an ASSERT fails here, only this helper returns; the test goes on with the wrong entry,
  // and the checks after it report the failure.
  ASSERT_NE(box->findText(text), -1) << text.toStdString();
  box->setFocus();
  // Home goes to the first entry, then Down steps until the text matches; the count limits the
  // loop when the text is never reached.
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < box->count() && box->currentText() != text; ++i)
    QTest::keyClick(box, Qt::Key_Down);
  ASSERT_EQ(box->currentText(), text);
}

// Clears the field with select-all and Delete, then types key by key, so the widget reacts as it
// would to a user.
void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

class FrmPrintTest : public ::testing::Test {
 protected:
  // The order matters: termination state and the personal ini come before FirstStart builds the
  // data folder into dm and vrt (an empty string means success), and the window is created only
  // after ReloadAll. The login's access is saved because one test changes it.
  void SetUp() override {
    hb::ResetApplicationTermination();
    hb::UsePersonalIni();
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    hb::ReloadAll();
    loginAccess_ = hb::LoginMedewerker().Toegang;
    frm = std::make_unique<hb::TfrmPrint>();
  }
  void TearDown() override {
    // The window goes first, before the work table and the data module are closed.
    frm.reset();
    hb::LoginMedewerker().Toegang = loginAccess_;
    work.CloseAndDelete();
    dm.reset();
    hb::ResetApplicationTermination();
  }

  // Appends one record to tblUren with the given ids as text, a fixed product 10, a blank status
  // and start and stop as stamps.
  void AddRow(qint64 employee, qint64 klant, qint64 activiteit, double start, double stop,
              const QString& werkz) {
    hb::TDbfDataSet& uren = dm->tblUren;
    uren.Append();
    uren.FieldByName("MEDEWERKER")->SetAsString(hb::TdmDBase::IdText(employee));
    uren.FieldByName("KLANT")->SetAsString(hb::TdmDBase::IdText(klant));
    uren.FieldByName("ACTIVITEIT")->SetAsString(hb::TdmDBase::IdText(activiteit));
    uren.FieldByName("PRODUCT")->SetAsString(hb::TdmDBase::IdText(10));
    uren.FieldByName("START")->SetAsString(hb::DateTimeToStamp(start));
    uren.FieldByName("STOP")->SetAsString(hb::DateTimeToStamp(stop));
    uren.FieldByName("STATUS")->SetAsString(" ");
    uren.FieldByName("WERKZ")->SetAsString(werkz);
    uren.Post();
  }

  // 1 to 10 March 2005 for Medewerker1 and 2: Klant1/Activiteit1 e hours, Klant2/Activiteit2
  // 2 hours, Klant1/Activiteit2 half an hour "Overleg ..."; and rows outside the period.
  void AddHours() {
    // Each day, for each employee: e hours on 4/7, 2 hours on 5/8 and half an hour on 4/8. That
    // makes 3.5 hours a day for employee 1 and 4.5 for employee 2, and 80 hours over the ten days.
    for (QDate day(2005, 3, 1); day <= QDate(2005, 3, 10); day = day.addDays(1))
      for (qint64 e : {1, 2}) {
        AddRow(e, 4, 7, At(day, 8, 0), At(day, 8 + int(e), 0), "Bouwen");
        AddRow(e, 5, 8, At(day, 12, 0), At(day, 14, 0), "Testen");
        AddRow(e, 4, 8, At(day, 15, 0), At(day, 15, 30), "Overleg met de klant");
      }
    // One row on the day before and one on the day after the period; each is 10 hours, and a wrong
    // date bound would show in the totals.
    AddRow(1, 4, 7, At(QDate(2005, 2, 28), 8, 0), At(QDate(2005, 2, 28), 18, 0), "Ervoor");
    AddRow(1, 4, 7, At(QDate(2005, 3, 11), 8, 0), At(QDate(2005, 3, 11), 18, 0), "Erna");
  }

  void SetPeriod(const QString& from, const QString& to) {
    Type(Child<QLineEdit>(frm.get(), "edtVanafDatum"), from);
    Type(Child<QLineEdit>(frm.get(), "edtTotDatum"), to);
  }

  void Show() {
    frm->show();
    QApplication::setActiveWindow(frm.get());
  }

  // Work files of a run are named ~UR* in the temporary folder; the tests expect none to be left.
  QStringList TempFiles() const {
    return QDir(hb::Paths().TempFolder).entryList({"~UR*"}, QDir::Files);
  }

  // Runs the report to a text file through the "Bestand" button; the lines of the file.
  QStringList RunToFile() {
    // The old file is removed so that a run that writes nothing cannot pass on stale text. The
    // save dialog is then answered with the path, and the preview that follows is closed by the
    // watch.
    const QString file = out.filePath("rapport.txt");
    QFile::remove(file);
    dialogs.QueueText(file);
    WhenPreviewShown();
    Click(frm.get(), "btnFile");
    // Splitting on CRLF gives the report's lines, plus an empty last element when the file ends in
    // CRLF.
    return QString::fromUtf8(hbtest::ReadFile(file)).split("\r\n");
  }

  hbtest::TWinDir windir;
  hbtest::TProgramFolder folder;
  hb::TVrtDbfDataSet vrt;
  hb::TScriptedDialogs dialogs;
  std::unique_ptr<hb::TdmDBase> dm;
  hb::TdmPrintTable work;
  std::unique_ptr<hb::TfrmPrint> frm;
  QTemporaryDir out;
  // The login's access saved in SetUp and put back in TearDown.
  quint8 loginAccess_ = 0;
};

TEST_F(FrmPrintTest, OutputCheckBoxesFollowHeadingsDetailsAndTotals) {
  Show();
  auto* klant = Child<QCheckBox>(frm.get(), "chkUitvoerKlant");
  auto* klantOpm = Child<QCheckBox>(frm.get(), "chkUitvoerKlantOpm");
  auto* activiteitOpm = Child<QCheckBox>(frm.get(), "chkUitvoerActiviteitOpm");
  auto* datum = Child<QCheckBox>(frm.get(), "chkUitvoerDatum");
  auto* duur = Child<QCheckBox>(frm.get(), "chkUitvoerDuur");
  auto* medewerker = Child<QCheckBox>(frm.get(), "chkUitvoerMedewerker");
  // The overhead output column is hidden in this setup.
  EXPECT_FALSE(Child<QCheckBox>(frm.get(), "chkUitvoerOverhead")->isVisible());
  EXPECT_EQ(Child<QComboBox>(frm.get(), "cbxHoofdrubriek")->currentText(), "Klant");
  EXPECT_EQ(Child<QComboBox>(frm.get(), "cbxSubrubriek")->currentText(), "Activiteit");
  // The default headings: their columns are the group keys.
  EXPECT_FALSE(klant->isChecked());
  // Klant is the main heading, so its column is the group key: unchecked and disabled.
  EXPECT_FALSE(klant->isEnabled());
  EXPECT_TRUE(duur->isChecked() && duur->isEnabled());

  Choose(Child<QComboBox>(frm.get(), "cbxSubrubriek"), "Medewerker");
  // With Medewerker as the sub heading and no details, the customer remarks are offered, but the
  // activity remarks, date and employee columns are not.
  EXPECT_TRUE(klantOpm->isEnabled());
  EXPECT_FALSE(activiteitOpm->isEnabled());
  EXPECT_FALSE(datum->isEnabled());
  EXPECT_FALSE(medewerker->isEnabled());

  // Details makes per-row columns such as the date and the activity remarks available.
  Click(frm.get(), "chkDetails");
  EXPECT_TRUE(datum->isEnabled());
  EXPECT_TRUE(activiteitOpm->isEnabled());
  EXPECT_FALSE(klant->isEnabled());
  Click(frm.get(), "chkUitvoerDatum");
  Click(frm.get(), "chkUitvoerActiviteit");
  EXPECT_TRUE(datum->isChecked());

  // Another main heading frees the customer column and takes the activity's.
  Choose(Child<QComboBox>(frm.get(), "cbxHoofdrubriek"), "Activiteit");
  EXPECT_TRUE(klant->isEnabled());
  // The activity column that was checked is cleared now that it is the main heading.
  EXPECT_FALSE(Child<QCheckBox>(frm.get(), "chkUitvoerActiviteit")->isChecked());

  auto* pageSubtotals = Child<QCheckBox>(frm.get(), "chkPaginaSubtotalen");
  Click(frm.get(), "chkPaginaSubtotalen");
  EXPECT_TRUE(pageSubtotals->isChecked());
  // Without totals, subtotals per page are unchecked and disabled; turning totals back on enables
  // them again.
  Click(frm.get(), "chkTotals");
  EXPECT_FALSE(pageSubtotals->isChecked());
  EXPECT_FALSE(pageSubtotals->isEnabled());
  Click(frm.get(), "chkTotals");
  EXPECT_TRUE(pageSubtotals->isEnabled());
}

TEST_F(FrmPrintTest, PresetSavedAndLoadedBackThroughTheDialogs) {
  Show();
  Click(frm.get(), "chkDetails");
  Click(frm.get(), "chkLandscape");
  Choose(Child<QComboBox>(frm.get(), "cbxHoofdrubriek"), "Medewerker");
  SetPeriod("01-03-2005", "10-03-2005");
  Type(Child<QLineEdit>(frm.get(), "edtTitel"), "Maart");

  // Presets are kept in the data folder.
  const QString folderOfPresets = hb::PresetFolder();
  EXPECT_EQ(folderOfPresets, folder.Data());
  const QString file = folderOfPresets + "Maart.urp";
  dialogs.QueueText(file);
  Click(frm.get(), "btnSavePreset");
  EXPECT_EQ(dialogs.LastFileDialog().Folder, folderOfPresets);
  EXPECT_EQ(dialogs.LastFileDialog().Filter,
            "Preset bestanden (*.urp)|*.urp|Snelrapport bestanden (*.qrp)|*.qrp");
  EXPECT_TRUE(dialogs.LastFileDialog().OverwritePrompt);
  const QByteArray saved = hbtest::ReadFile(file);
  // The preset is saved as ini text with CRLF line ends; these sections and keys must all be
  // there.
  for (const char* line : {"[Omvang]\r\nMedewerkers=0\r\nDetails=1\r\n",
                           "Hoofdrubriek=4\r\nSubrubriek=1\r\n", "VanafDatum=01-03-2005\r\n",
                           "Landscape=1\r\n", "Titel=Maart\r\n", "[Filter]\r\nVeld=0\r\n"})
    EXPECT_TRUE(saved.contains(line)) << line << "\n" << saved.constData();

  // Changed, then loaded back through the open dialog.
  Click(frm.get(), "chkDetails");
  Click(frm.get(), "chkLandscape");
  Choose(Child<QComboBox>(frm.get(), "cbxHoofdrubriek"), "Product");
  // The period is cleared so that the load has to bring it back.
  SetPeriod("", "");
  dialogs.QueueText(file);
  Click(frm.get(), "btnLoadPreset");
  // After loading through the open dialog, the preset box shows the full path.
  EXPECT_EQ(Child<QComboBox>(frm.get(), "cbxPreset")->currentText(), file);
  EXPECT_TRUE(Child<QCheckBox>(frm.get(), "chkDetails")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(frm.get(), "chkLandscape")->isChecked());
  EXPECT_EQ(Child<QComboBox>(frm.get(), "cbxHoofdrubriek")->currentText(), "Medewerker");
  EXPECT_EQ(Child<QLineEdit>(frm.get(), "edtVanafDatum")->text(), "01-03-2005");
  EXPECT_EQ(Child<QLineEdit>(frm.get(), "edtTitel")->text(), "Maart");

  // The preset list offers the presets of the folder by name and loads the one chosen.
  Click(frm.get(), "chkLandscape");
  auto* presets = Child<QComboBox>(frm.get(), "cbxPreset");
  presets->showPopup();
  presets->hidePopup();
  // After the popup has been opened, the preset is listed by name, without folder or extension, as
  // the first entry.
  ASSERT_EQ(presets->findText("Maart"), 0);
  presets->setFocus();
  // Moving down selects "Maart" and loads it, which sets landscape again after it was switched off
  // above.
  QTest::keyClick(presets, Qt::Key_Down);
  EXPECT_TRUE(Child<QCheckBox>(frm.get(), "chkLandscape")->isChecked());
}

TEST_F(FrmPrintTest, RunsToTheTextFileWithSelectionAndTwoHeadings) {
  AddHours();
  Show();
  SetPeriod("01-03-2005", "10-03-2005");
  Choose(Child<QComboBox>(frm.get(), "cbxHoofdrubriek"), "Medewerker");
  Choose(Child<QComboBox>(frm.get(), "cbxSubrubriek"), "Activiteit");
  // "Iedereen" reports on all employees.
  Choose(Child<QComboBox>(frm.get(), "cbxUserRange"), "Iedereen");

  // Sub totals per activity and totals per employee of the hours of Klant1 only.
  Choose(Child<QComboBox>(frm.get(), "cbxSelectieveld"), "Klant");
  Choose(Child<QComboBox>(frm.get(), "cbxSelectieTekst"), "Klant1");
  QStringList lines = RunToFile();
  // The save dialog proposes the name "Report" with the extension txt.
  EXPECT_EQ(dialogs.LastFileDialog().FileName, "Report");
  EXPECT_EQ(dialogs.LastFileDialog().DefaultExt, "txt");
  // Gives the four lines from the first exact match of the given line, or an empty list when there
  // is none.
  auto after = [&lines](const QString& first) {
    const int i = int(lines.indexOf(first));
    return i < 0 ? QStringList() : lines.mid(i, 4);
  };
  // Employee 1 on Klant1: Activiteit1 1 hour × 10 days = 10:00, Activiteit2 half an hour × 10 =
  // 5:00.
  EXPECT_EQ(after("Medewerker1"), QStringList({"Medewerker1", "Activiteit\tDuur",
                                                "Activiteit1\t10:00", "Activiteit2\t5:00"}))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("Medewerker1\t15:00"));
  // This is employee 2's Activiteit1 line: 2 hours × 10 days = 20:00, so 20 + 5 gives the 25:00
  // below and 15 + 25 the 40:00 grand total.
  EXPECT_TRUE(lines.contains("Activiteit1\t20:00"));
  EXPECT_TRUE(lines.contains("Medewerker2\t25:00"));
  EXPECT_TRUE(lines.contains("Totaal generaal\t40:00"));
  // The selection is printed exactly once in the report's heading lines.
  EXPECT_EQ(lines.filter("selectie:\tKlant = Klant1\t").size(), 1) << lines.join('\n').toStdString();
  EXPECT_TRUE(TempFiles().isEmpty());

  // Other selections, by the grand total.
  const struct {
    const char* Field;
    const char* Text;
    const char* Total;
  } cases[] = {
      {"Werkzaamheden", "oVERleg", "Totaal generaal\t10:00"},   // any letter case
      {"Weeknr", "2005 / 10", "Totaal generaal\t32:00"},        // 7 to 10 March
      {"Weeknr", "2005/09", "Totaal generaal\t48:00"},          // 1 to 6 March
      {"", "", "Totaal generaal\t80:00"},
  };
  for (const auto& c : cases) {
    Choose(Child<QComboBox>(frm.get(), "cbxSelectieveld"), c.Field);
    // The case without a field has no text to type.
    if (*c.Text) {
      auto* text = Child<QComboBox>(frm.get(), "cbxSelectieTekst");
      ASSERT_TRUE(text->isEditable());
      Type(text->lineEdit(), c.Text);
    }
    lines = RunToFile();
    EXPECT_TRUE(lines.contains(c.Total)) << c.Field << " " << c.Text << "\n"
                                         << lines.join('\n').toStdString();
  }
}

TEST_F(FrmPrintTest, CancelLeavesNoWorkTable) {
  AddHours();
  Show();
  SetPeriod("01-03-2005", "10-03-2005");
  Choose(Child<QComboBox>(frm.get(), "cbxUserRange"), "Iedereen");
  Click(frm.get(), "chkDetails");
  auto* label = Child<QLabel>(frm.get(), "lblProgress");
  auto* gauge = Child<QProgressBar>(frm.get(), "gaugeTmpDB");
  auto* preview = Child<QPushButton>(frm.get(), "btnPreview");

  // Once while the work table is filled, once while the report is built.
  for (const QString stage : {"Selectie op datum", "Rapport opbouwen"}) {
    bool clicked = false;
    bool busy = false;
    QTimer timer;
    // An interval of 0 fires whenever the event loop is free. The run has to process events while
    // it works, or the cancel click would never arrive.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      // It clicks only once the label shows the stage and the gauge has reached 3, so the work is
      // under way; busy records that the preview button was disabled during the run.
      if (clicked || label->text() != stage || gauge->value() < 3) return;
      busy = !preview->isEnabled();
      clicked = true;
      Click(frm.get(), "btnCancel");
    });
    timer.start();
    // A report made after all would be shown; the watch closes it and the test fails.
    QPointer<QTimer> watch = WhenPreviewShown([](hb::TfrmReportPreview*) {
      ADD_FAILURE() << "the cancelled report was shown";
    });
    // This click returns only when the run has ended, cancelled or not.
    QTest::mouseClick(preview, Qt::LeftButton);
    timer.stop();
    // If no preview was shown the watch timer still exists and is deleted here; if it already
    // deleted itself the pointer is null.
    delete watch.data();
    EXPECT_TRUE(clicked) << stage.toStdString();
    EXPECT_TRUE(busy);
    // After a cancel: no work files, the button enabled again, the progress group hidden, no busy
    // cursor and no message.
    EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join(' ').toStdString();
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_FALSE(Child<QWidget>(frm.get(), "grpProgress")->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dialogs.Shown().isEmpty()) << dialogs.LastText().toStdString();
  }
}

TEST_F(FrmPrintTest, ThePrinterTakesThePageRangeOfThePrintDialog) {
  AddHours();
  Show();
  SetPeriod("01-03-2005", "10-03-2005");
  Choose(Child<QComboBox>(frm.get(), "cbxUserRange"), "Iedereen");
  Click(frm.get(), "chkDetails");
  Click(frm.get(), "chkUitvoerWerkzaamheden");
  QPrinter& printer = hb::ProgramPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  // Puts the printer back to native output when the test ends.
  struct TRestore {
    QPrinter& printer;
    ~TRestore() { printer.setOutputFormat(QPrinter::NativeFormat); }
  } restore{printer};

  const struct {
    bool Range;
    int From, To;
    const char* Pages;
  } cases[] = {{true, 2, 2, "1"}, {false, 0, 0, "2"}};
  for (const auto& c : cases) {
    const QString pdf = out.filePath(QString("printer-%1.pdf").arg(c.Range));
    printer.setOutputFileName(pdf);
    if (c.Range)
      dialogs.QueuePrintRange(c.From, c.To);
    else
      dialogs.Queue(hb::TDialogAnswer::Ok);
    Click(frm.get(), "btnAfdrukken");
    // The print dialog gets 9999 as its highest page here, not the report's page count.
    EXPECT_EQ(dialogs.LastPrintRange().MaxPage, 9999);
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(60000);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(c.Pages))))
        << c.Range << "\n" << text.toStdString();
  }
  EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(FrmPrintTest, AnInvalidPeriodIsRefused) {
  Show();
  const struct {
    const char* From;
    const char* To;
  } cases[] = {{"10-03-2005", "01-03-2005"}, {"32-03-2005", "31-03-2005"}, {"", "31-03-2005"},
               {"01-03-2005", "maart"}};
  for (const auto& c : cases) {
    dialogs.Clear();
    SetPeriod(c.From, c.To);
    Click(frm.get(), "btnPreview");
    EXPECT_EQ(dialogs.Texts(), QStringList{"Ongeldig datumbereik ingevuld"}) << c.From << " " << c.To;
    EXPECT_TRUE(TempFiles().isEmpty());
    EXPECT_TRUE(Child<QPushButton>(frm.get(), "btnPreview")->isEnabled());
  }
}

TEST_F(FrmPrintTest, TheUserRangeFollowsTheLoggedInEmployee) {
  // Logged in with access to his own hours, showing a colleague who may see everybody's.
  hb::LoginMedewerker().Toegang = hb::tgEigen;
  hb::CurrentMedewerker().Toegang = hb::tgBedrijf;
  Show();
  auto* range = Child<QComboBox>(frm.get(), "cbxUserRange");
  // With access to his own hours only, the range offers the current employee and nothing else.
  EXPECT_EQ(range->count(), 1);
  EXPECT_EQ(range->currentText(), "Huidige Medewerker");
  frm->hide();

  // A preset asking for everybody, loaded by a window that is never shown (as the quick
  // report does), reports on the own hours only.
  AddHours();
  const QString preset = out.filePath("Iedereen.qrp");
  // Medewerkers=2 in the preset asks for everybody.
  ASSERT_TRUE(hbtest::WriteFile(preset, "[Omvang]\r\nMedewerkers=2\r\n"));
  hb::TfrmPrint hidden;
  hidden.LoadPreset(preset);
  hb::TReportPreview area;
  area.resize(600, 400);
  // Run builds the report for the period into the given preview area without showing the window.
  EXPECT_TRUE(hidden.Run(&area, "01-03-2005", "10-03-2005"));
  EXPECT_EQ(hb::Report().UserRange, 0);
  // The area must hold the built document.
  ASSERT_NE(area.Document(), nullptr);
  EXPECT_TRUE(TempFiles().isEmpty());

  // The preset had no period; shown, the window proposes the default one again.
  EXPECT_TRUE(Child<QLineEdit>(&hidden, "edtVanafDatum")->text().isEmpty());
  hidden.show();
  // Showing the window fills in the default start date for today.
  EXPECT_EQ(Child<QLineEdit>(&hidden, "edtVanafDatum")->text(),
            hb::DefaultPrintChoices(QDate::currentDate()).VanafDatum);
  EXPECT_FALSE(Child<QLineEdit>(&hidden, "edtTotDatum")->text().isEmpty());
}

TEST_F(FrmPrintTest, FontSizeAbove14IsRefused) {
  Show();
  auto* size = Child<QComboBox>(frm.get(), "cbxFont");
  size->setFocus();
  size->lineEdit()->selectAll();
  // Typing 16 and leaving with Tab refuses the size with a message and sets it back to 14. The 14
  // is kept in the choices and written to the second ini under Print/FontSize.
  QTest::keyClicks(size->lineEdit(), "16");
  QTest::keyClick(size->lineEdit(), Qt::Key_Tab);
  EXPECT_EQ(dialogs.LastText(), "Max. lettergrootte is 14 pt.");
  EXPECT_EQ(size->currentText(), "14");
  EXPECT_EQ(frm->Choices().FontSize, 14);
  EXPECT_EQ(hb::SecondIni().ReadInteger("Print", "FontSize", 0), 14);
}

}  // namespace

namespace {

// With HB_PRINT_PNG set: the window as it shows, and with its progress group, saved to that
// folder to be looked at (run under Xvfb, also with QT_SCALE_FACTOR=1.5).
TEST_F(FrmPrintTest, Screenshot) {
  const QString dir = qEnvironmentVariable("HB_PRINT_PNG");
  // With no folder given, the test is skipped.
  if (dir.isEmpty()) GTEST_SKIP() << "HB_PRINT_PNG not set";
  Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
  QTest::qWait(200);
  // The scale factor goes into the file name, so grabs at different scales do not overwrite each
  // other.
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
  frm->grab().save(QString("%1/frmprint-%2.png").arg(dir, scale));
  // The progress group is shown by hand with a stage text, so its layout can be grabbed without
  // running a report.
  Child<QWidget>(frm.get(), "grpProgress")->show();
  Child<QLabel>(frm.get(), "lblProgress")->setText("Selectie op datum");
  QTest::qWait(200);
  frm->grab().save(QString("%1/frmprint-progress-%2.png").arg(dir, scale));
}

}  // namespace
