// The hours report from the main window: Ctrl+P opens the report window on freshly read
// master data, a run goes to the screen, the preview saves a PDF, and afterwards the shown
// employee is the one shown before.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/frmmain.h"
#include "app/mainwindowfixture.h"
#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "platform/dialogservice.h"
#include "platform/frmreportpreview.h"
#include "platform/singleinstance.h"
#include "reports/frmprint.h"
#include "reports/frmquickreport.h"
#include "platform/reportpreview.h"
#include "reports/printtable.h"
#include "support/persinstellingen.h"
#include "timereg/mainobj.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/pathcontext.h"

namespace {

// Runs steps once a modal window of type T is active (and ready, when asked); gives up after
// a few seconds. The check returns at once while the window is not ready, so that work the
// window is doing in a nested event loop goes on.
template <class T>
void WhenModal(std::function<void(T*)> steps, std::function<bool(T*)> ready = {}) {
  // The timer has no parent and is deleted by deleteLater on its last tick. Polling every 10 ms
  // for at most 500 ticks gives up after about five seconds.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // The lambda is copied into the connection and is not mutable, so the tick count lives in a
  // shared int that each timeout increments.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, steps, ready, tries] {
    auto* frm = qobject_cast<T*>(QApplication::activeModalWidget());
    // A window of the right type that is not ready yet counts as not found, so the tick returns
    // and the window's own nested event loop keeps running.
    if (frm && ready && !ready(frm)) frm = nullptr;
    if (!frm && ++*tries < 500) return;
    timer->stop();
    // deleteLater rather than delete, because this code runs inside the timer's own timeout
    // signal.
    timer->deleteLater();
    if (!frm) {
      ADD_FAILURE() << "no " << T::staticMetaObject.className();
      return;
    }
    // Making the window active sends the simulated keys and clicks in the steps to it.
    QApplication::setActiveWindow(frm);
    steps(frm);
  });
  timer->start();
}

class MainPrintTest : public hbtest::TMainWindowFixture {
 protected:
  // Appends an hour row for the logged-in employee with customer 4, activity 7 and product 10.
  // start and stop are moments in days, where 9 / 24.0 is 09:00, and they are stored as stamps.
  void AddRow(double start, double stop, const QString& werkz) {
    hb::TDbfDataSet& uren = dm->tblUren;
    uren.Append();
    uren.FieldByName("MEDEWERKER")->SetAsString(hb::TdmDBase::IdText(hb::LoginMedewerker().ID));
    uren.FieldByName("KLANT")->SetAsString(hb::TdmDBase::IdText(4));
    uren.FieldByName("ACTIVITEIT")->SetAsString(hb::TdmDBase::IdText(7));
    uren.FieldByName("PRODUCT")->SetAsString(hb::TdmDBase::IdText(10));
    uren.FieldByName("START")->SetAsString(hb::DateTimeToStamp(start));
    uren.FieldByName("STOP")->SetAsString(hb::DateTimeToStamp(stop));
    uren.FieldByName("STATUS")->SetAsString(" ");
    uren.FieldByName("WERKZ")->SetAsString(werkz);
    uren.Post();
  }

  hb::TdmPrintTable work;
};

TEST_F(MainPrintTest, CtrlPRunsTheReportToTheScreenAndThePreviewSavesAPdf) {
  const QDate day(2005, 3, 7);
  // 9 / 24.0 is 09:00 and 11.5 / 24.0 is 11:30 on 7 March 2005, which is 2.5 hours and later shows
  // in the PDF as "2:30".
  AddRow(hb::DateToMoment(day) + 9 / 24.0, hb::DateToMoment(day) + 11.5 / 24.0, "Ontwerp");
  // Kept so the test can check that the report run leaves the shown employee unchanged.
  const qint32 shown = hb::CurrentMedewerker().ID;
  QTemporaryDir out;
  const QString pdf = out.filePath("rapport.pdf");

  bool printShown = false, previewShown = false;
  WhenModal<hb::TfrmPrint>([&](hb::TfrmPrint* print) {
    printShown = true;
    // selectAll before keyClicks replaces the field's text instead of adding to it.
    for (const char* name : {"edtVanafDatum", "edtTotDatum"}) {
      auto* edit = print->findChild<QLineEdit*>(name);
      edit->selectAll();
      QTest::keyClicks(edit, QString(name) == "edtVanafDatum" ? "01-03-2005" : "31-03-2005");
    }
    // Registered before btnPreview is clicked, because that click blocks in the preview's modal
    // loop and only a timer that is already running can drive it.
    WhenModal<hb::TfrmReportPreview>([&](hb::TfrmReportPreview* preview) {
      previewShown = true;
      // The queued text answers the save dialog that btnOpslaanPdf opens, so the PDF goes to the
      // temporary folder.
      dialogs.QueueText(pdf);
      QTest::mouseClick(preview->findChild<QPushButton*>("btnOpslaanPdf"), Qt::LeftButton);
      // Closing the preview lets the btnPreview click return, and btnSluiten then closes the print
      // window.
      preview->reject();
    });
    QTest::mouseClick(print->findChild<QPushButton*>("btnPreview"), Qt::LeftButton);
    QTest::mouseClick(print->findChild<QPushButton*>("btnSluiten"), Qt::LeftButton);
  });
  // The key click blocks until the print window closes. Both nested timers run inside its event
  // loop, so the flags are set before the checks below.
  QTest::keyClick(frm.get(), Qt::Key_P, Qt::ControlModifier);

  EXPECT_TRUE(printShown);
  EXPECT_TRUE(previewShown);
  EXPECT_FALSE(hb::PrintWindow()->isVisible());
  EXPECT_EQ(hb::CurrentMedewerker().ID, shown);
  // Either no dialog was shown, or the last one was the save dialog. The message prints the last
  // text to explain a failure.
  EXPECT_TRUE(dialogs.Shown().isEmpty() ||
              dialogs.Shown().back().kind == hb::TDialogKind::SaveFile)
      << dialogs.LastText().toStdString();

  QProcess text;
  // With "-" as the output file, pdftotext writes the page text to standard output.
  text.start("pdftotext", {"-layout", pdf, "-"});
  // ASSERT stops the test if pdftotext does not finish within 60 seconds, so the text checks never
  // run on empty output.
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString content = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(content.contains("Urenverantwoording")) << content.toStdString();
  EXPECT_TRUE(content.contains("Klant1"));
  EXPECT_TRUE(content.contains("2:30"));
  // The range typed into edtVanafDatum and edtTotDatum above comes back in the report.
  EXPECT_TRUE(content.contains("01-03-2005 t/m 31-03-2005"));
}

TEST_F(MainPrintTest, CtrlQShowsTheQuickReportAndSavesAPdf) {
  // A delivered preset beside the program.
  ASSERT_TRUE(QFile::copy(hbtest::FixturePath("../src/reports/presets/Per customer.EN.qrp"),
                          folder.Prog("Per customer.EN.qrp")));
  // 9 / 24.0 to 10.75 / 24.0 is 09:00 to 10:45 today, so the report must show "1:45".
  const QDate today = QDate::currentDate();
  AddRow(hb::DateToMoment(today) + 9 / 24.0, hb::DateToMoment(today) + 10.75 / 24.0, "Vandaag");
  QTemporaryDir out;
  const QString pdf = out.filePath("snel.pdf");

  bool shown = false;
  // Run only once the ready check below holds, so the PDF is saved from a finished preview.
  WhenModal<hb::TfrmQuickReport>([&](hb::TfrmQuickReport* quick) {
    shown = true;
    EXPECT_TRUE(quick->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(quick->findChild<QComboBox*>("cbxPreset")->currentText(), "Per customer");
    dialogs.QueueText(pdf);
    QTest::mouseClick(quick->findChild<QPushButton*>("btnPdf"), Qt::LeftButton);
    // Escape closes the quick report window, which ends the modal loop of the Ctrl+Q key click.
    QTest::keyClick(quick, Qt::Key_Escape);
  }, [](hb::TfrmQuickReport* quick) {
    // The first preset has run when the window was activated.
    return quick->Preview()->Document() != nullptr;
  });
  QTest::keyClick(frm.get(), Qt::Key_Q, Qt::ControlModifier);

  EXPECT_TRUE(shown);
  EXPECT_FALSE(hb::QuickReportWindow()->isVisible());
  EXPECT_TRUE(dialogs.Shown().isEmpty() ||
              dialogs.Shown().back().kind == hb::TDialogKind::SaveFile)
      << dialogs.Texts().join(" | ").toStdString();
  QProcess text;
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString content = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(content.contains("Hours per customer")) << content.toStdString();
  EXPECT_TRUE(content.contains("Klant1"));
  EXPECT_TRUE(content.contains("1:45"));
}

}  // namespace
