// The master data report and the employee balance report as the main window opens them: the
// menu item and Ctrl+M open their windows, and the preview saves a PDF.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/frmmain.h"
#include "app/mainwindowfixture.h"
#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/expfuncs.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "platform/dialogservice.h"
#include "platform/frmreportpreview.h"
#include "platform/singleinstance.h"
#include "reports/clickindicator.h"
#include "reports/frmafdrukkenmedewerkersrapport.h"
#include "reports/frmafdrukkenstamgegevens.h"
#include "reports/printtable.h"
#include "support/persinstellingen.h"
#include "timereg/mainobj.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"

namespace {

// Runs steps on the first modal window of type T that becomes active, once.
template <class T>
void WhenShown(std::function<void(T*)> steps) {
  // Unlike a version with a time limit, this keeps polling every 10 ms until such a window is
  // active and visible.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, steps] {
    auto* frm = qobject_cast<T*>(QApplication::activeModalWidget());
    // The active modal widget may be found before it is shown, so a window that is not visible yet
    // is skipped.
    if (!frm || !frm->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    steps(frm);
  });
  timer->start();
}

// The result of the wait is not checked. If pdftotext fails, the text is empty and the contains
// checks fail.
QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  p.waitForFinished(60000);
  // simplified collapses the layout's runs of spaces and line breaks, so phrases like "Totaal
  // generaal 8:00" match whatever the column spacing is.
  return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

class MainReportsTest : public hbtest::TMainWindowFixture {
 protected:
  // Registers the program functions before the main window starts, so they exist when it is built.
  void BeforeStart() override { hb::RegisterProgramFunctions(); }
  void SetUp() override {
    TMainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    // Drops the messages from the fixture's startup, so the checks count only dialogs from the
    // test body.
    dialogs.Clear();
  }

  hb::TdmPrintTable work;
  QTemporaryDir out;
};

TEST_F(MainReportsTest, CtrlMOpensTheBalanceWindowAndItsPreviewSavesAPdf) {
  // One day of last week for the logged-in employee.
  const QDate monday = hb::WeekStart(QDate::currentDate().addDays(-7));
  hb::TDbfDataSet& uren = dm->tblUren;
  // A moment in days minus kEpoch, times 86400, is seconds. Adding 0.5 rounds to the nearest
  // second, and the number is padded on the left to 12 characters.
  const auto stamp = [](const QDate& day, int hour) {
    return QString::number(qint64((hb::DateToMoment(day) + hour / 24.0 - hb::kEpoch) * 86400 + 0.5))
        .rightJustified(12);
  };
  uren.Append();
  uren.FieldByName("MEDEWERKER")->SetAsString(hb::TdmDBase::IdText(hb::LoginMedewerker().ID));
  uren.FieldByName("KLANT")->SetAsString(hb::TdmDBase::IdText(4));
  uren.FieldByName("ACTIVITEIT")->SetAsString(hb::TdmDBase::IdText(7));
  uren.FieldByName("PRODUCT")->SetAsString(hb::TdmDBase::IdText(10));
  // 09:00 to 17:00 is eight hours, the "Totaal generaal 8:00" checked below.
  uren.FieldByName("START")->SetAsString(stamp(monday, 9));
  uren.FieldByName("STOP")->SetAsString(stamp(monday, 17));
  uren.FieldByName("STATUS")->SetAsString(" ");
  uren.Post();

  const QString pdf = out.filePath("saldo.pdf");
  dialogs.QueueText(pdf);  // the preview's "Opslaan als PDF..."
  bool opened = false;
  WhenShown<hb::TfrmAfdrukkenMedewerkersRapport>([&](hb::TfrmAfdrukkenMedewerkersRapport* w) {
    opened = true;
    EXPECT_EQ(w->windowTitle(), "Afdrukken medewerkers-saldo");
    // Optional screenshots, taken only when HB_REPORT_PNG names a folder.
    if (qEnvironmentVariableIsSet("HB_REPORT_PNG")) {
      QTest::qWait(200);
      w->screen()->grabWindow(0).save(qEnvironmentVariable("HB_REPORT_PNG") + "/screen-saldo.png");
    }
    // Set up before btnPreview is clicked, because that click blocks while the preview is open.
    WhenShown<hb::TfrmReportPreview>([](hb::TfrmReportPreview* preview) {
      if (qEnvironmentVariableIsSet("HB_REPORT_PNG")) {
        preview->showMaximized();
        QTest::qWait(300);
        preview->screen()->grabWindow(0).save(qEnvironmentVariable("HB_REPORT_PNG") +
                                              "/screen-saldo-preview.png");
      }
      // SavePdf is called directly and uses the path queued before Ctrl+M.
      preview->SavePdf();
      preview->reject();
    });
    QTest::mouseClick(w->findChild<QPushButton*>("btnPreview"), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>("btnSluiten"), Qt::LeftButton);
  });
  // The main window must be active, or the Ctrl+M key click would not reach its shortcut.
  frm->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
  QTest::keyClick(frm.get(), Qt::Key_M, Qt::ControlModifier);
  ASSERT_TRUE(opened);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains("Medewerker Rapport")) << text.toStdString();
  EXPECT_TRUE(text.contains("medewerker: TEST")) << text.toStdString();
  EXPECT_TRUE(text.contains("Totaal generaal 8:00")) << text.toStdString();
  // No message containing "Fout" may have been shown during the run.
  EXPECT_TRUE(dialogs.Texts().filter("Fout").isEmpty()) << dialogs.Texts().join('\n').toStdString();
}

TEST_F(MainReportsTest, MasterDataItemPrintsTheCheckedKindsToThePreview) {
  const QString pdf = out.filePath("klanten.pdf");
  dialogs.QueueText(pdf);
  bool opened = false;
  WhenShown<hb::TfrmAfdrukkenStamgegevens>([&](hb::TfrmAfdrukkenStamgegevens* w) {
    opened = true;
    WhenShown<hb::TfrmReportPreview>([](hb::TfrmReportPreview* preview) {
      preview->SavePdf();
      preview->reject();
    });
    // Checks only the customer kind, so the PDF must list customers and no employee names.
    hbtest::ClickIndicator(w->CheckBox(hb::stKlant));
    QTest::mouseClick(w->findChild<QPushButton*>("btnPreview"), Qt::LeftButton);
  });
  // The menu action is triggered directly instead of through a key.
  frm->Action("actAfdrukkenstamgegevens")->trigger();
  ASSERT_TRUE(opened);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains("Hourbook: Overzicht stamgegevens: Klant")) << text.toStdString();
  EXPECT_TRUE(text.contains("kl2 Klant2")) << text.toStdString();
  EXPECT_FALSE(text.contains("Medewerker1")) << text.toStdString();
}

}  // namespace
