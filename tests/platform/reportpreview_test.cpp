// The preview window driven with real clicks and keys, offscreen; its page and zoom logic.
#include "platform/frmreportpreview.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/dialogservice.h"
#include "platform/printersetup.h"
#include "platform/reportoutput.h"
#include "platform/reportpreview.h"
#include "platform/reportpreviewstate.h"
#include "reportsample.h"

namespace {

using hb::TPreviewState;

// Runs pdftotext with -raw and returns only its standard output. Unlike a checked runner, it
// reports no failure itself: a missing tool or file gives empty text, and the callers' contains
// checks then fail. pdftotext ends each page with a form feed, which the print test counts.
QString PdfText(const QString& file) {
  QProcess p;
  p.start(QStandardPaths::findExecutable("pdftotext"), {"-raw", file, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PreviewState, PagesAndZoomStayInRange) {
  TPreviewState s;
  // Before any page count is set there is no page: Page() is 0 and Next() refuses.
  EXPECT_EQ(s.Page(), 0);
  EXPECT_FALSE(s.Next());
  s.SetPageCount(3);
  // Setting a page count moves from no page to the first one.
  EXPECT_EQ(s.Page(), 1);
  EXPECT_FALSE(s.Prior());
  EXPECT_TRUE(s.Last());
  EXPECT_EQ(s.Page(), 3);
  EXPECT_FALSE(s.Next());
  // GoTo clamps an out-of-range page instead of refusing it; it returns true here because the page
  // moved from 3 to 1.
  EXPECT_TRUE(s.GoTo(-5));
  EXPECT_EQ(s.Page(), 1);
  s.GoTo(3);
  s.SetPageCount(2);  // the page that is gone falls back to the first
  EXPECT_EQ(s.Page(), 1);

  // From the starting zoom each ZoomIn takes the next step. The sixth call repeats 400: past the
  // last step ZoomIn leaves the zoom as it is.
  const int steps[] = {125, 150, 200, 300, 400, 400};
  for (int expected : steps) {
    s.ZoomIn();
    EXPECT_EQ(s.Zoom(), expected);
  }
  s.SetZoom(1000);
  EXPECT_EQ(s.Zoom(), TPreviewState::kMaxZoom);
  s.SetZoom(60);
  // From 60, which lies between steps, ZoomOut goes to the next lower step, 50.
  s.ZoomOut();
  EXPECT_EQ(s.Zoom(), 50);
  s.SetZoom(1);
  EXPECT_EQ(s.Zoom(), TPreviewState::kMinZoom);
  // A4 at 96 dots per inch is 794 dots wide: with a gap of 10 on both sides 814 fit 100 %.
  EXPECT_EQ(TPreviewState::FitWidth(8.2677, 814, 96), 100);
  // Half the width is 794 / 2 = 397 dots, and 397 + 2 × 10 = 417, so exactly 50 % fits.
  EXPECT_EQ(TPreviewState::FitWidth(8.2677, 417, 96), 50);
  // The height decides here: 11.6929 × 96 ≈ 1122.5 dots must fit in 582 − 20 = 562, which is about
  // 0.5. The width of 2000 leaves far more room.
  EXPECT_EQ(TPreviewState::FitPage(QSizeF(8.2677, 11.6929), QSize(2000, 582), 96), 50);
}

// Shows the two-page sample at 1000 × 800 and waits until it is exposed, so the fit-width and
// whole-page zooms have a real viewport to measure.
class PreviewWindow : public ::testing::Test {
 protected:
  PreviewWindow() : doc(hbtest::ReportSample()), frm(doc) {
    frm.resize(1000, 800);
    frm.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frm));
  }
  QPushButton* Button(const char* name) { return frm.findChild<QPushButton*>(name); }
  QString PageLabel() { return frm.findChild<QLabel*>("lblPagina")->text(); }
  // ASSERT_TRUE in this void helper ends only the helper, and the test goes on with its next step.
  void Click(const char* name) {
    QPushButton* b = Button(name);
    ASSERT_TRUE(b) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  std::shared_ptr<hb::TReportDocument> doc;
  hb::TfrmReportPreview frm;
  QTemporaryDir dir;
};

TEST_F(PreviewWindow, ButtonsAndKeysPageThroughTheReport) {
  ASSERT_EQ(doc->PageCount(), 2);
  EXPECT_EQ(frm.windowTitle(), "Hourbook report");
  EXPECT_EQ(PageLabel(), "Pagina 1 van 2");
  // On the first page the buttons that go back are disabled.
  EXPECT_FALSE(Button("btnVorige")->isEnabled());
  EXPECT_FALSE(Button("btnEerste")->isEnabled());
  const QImage first = frm.Preview()->PageImage();
  Click("btnVolgende");
  EXPECT_EQ(PageLabel(), "Pagina 2 van 2");
  EXPECT_FALSE(Button("btnVolgende")->isEnabled());
  EXPECT_FALSE(Button("btnLaatste")->isEnabled());
  EXPECT_NE(frm.Preview()->PageImage(), first);
  Click("btnEerste");
  EXPECT_EQ(frm.Preview()->Page(), 1);
  Click("btnLaatste");
  EXPECT_EQ(frm.Preview()->Page(), 2);
  Click("btnVorige");
  EXPECT_EQ(frm.Preview()->Page(), 1);
  QTest::keyClick(&frm, Qt::Key_PageDown);
  EXPECT_EQ(PageLabel(), "Pagina 2 van 2");
  QTest::keyClick(&frm, Qt::Key_PageUp);
  EXPECT_EQ(frm.Preview()->Page(), 1);
  // Ctrl+End jumps to the last page, like the btnLaatste button.
  QTest::keyClick(&frm, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(frm.Preview()->Page(), 2);
}

TEST_F(PreviewWindow, ZoomButtonsScaleThePage) {
  EXPECT_EQ(frm.Preview()->Zoom(), 100);
  const int width100 = frm.Preview()->PageImage().width();
  Click("btnInzoomen");
  EXPECT_EQ(frm.Preview()->Zoom(), 125);
  // The 2-pixel tolerance allows for rounding of the scaled page width.
  EXPECT_NEAR(frm.Preview()->PageImage().width(), width100 * 1.25, 2);
  Click("btnUitzoomen");
  Click("btnUitzoomen");
  // Two steps down from 125 pass 100 and land on 75; the zoom label follows.
  EXPECT_EQ(frm.Preview()->Zoom(), 75);
  EXPECT_EQ(frm.findChild<QLabel*>("lblZoom")->text(), "75%");

  Click("btnPaginabreedte");
  const QWidget* viewport = frm.Preview()->viewport();
  const int pageWidth = frm.Preview()->PageImage().width();
  // Fit width leaves the page and its gap on both sides inside the viewport, with less than 40
  // pixels to spare.
  EXPECT_LE(pageWidth + 2 * TPreviewState::kPageGap, viewport->width());
  EXPECT_GT(pageWidth + 2 * TPreviewState::kPageGap, viewport->width() - 40);
  Click("btnHelePagina");
  EXPECT_LE(frm.Preview()->PageImage().height() + 2 * TPreviewState::kPageGap,
            viewport->height());
  // At 1000 × 800 a whole A4 page needs less than 100 %.
  EXPECT_LT(frm.Preview()->Zoom(), 100);
}

TEST_F(PreviewWindow, SavesAsPdfThroughTheSaveDialog) {
  hb::TScriptedDialogs dlg;
  dlg.QueueText(dir.filePath("rapport"));  // the default extension is added
  Click("btnOpslaanPdf");
  ASSERT_EQ(dlg.Shown().size(), 1);
  EXPECT_EQ(dlg.Shown()[0].kind, hb::TDialogKind::SaveFile);
  EXPECT_TRUE(dlg.LastFileDialog().OverwritePrompt);
  EXPECT_EQ(dlg.LastFileDialog().DefaultExt, "pdf");
  const QString text = PdfText(dir.filePath("rapport.pdf"));
  // "Klant 70" is the last row and lies on the second page, so this shows that both pages were
  // written.
  EXPECT_TRUE(text.contains("Klant 70")) << qPrintable(text.left(200));
  EXPECT_TRUE(text.contains("Totaal generaal"));

  // Cancelled: nothing written, nothing said; a folder that does not exist: a warning.
  dlg.Clear();
  Click("btnOpslaanPdf");
  // No answer is queued, so the save dialog is taken as cancelled and it is the only entry
  // recorded.
  EXPECT_EQ(dlg.Shown().size(), 1);
  dlg.QueueText(dir.filePath("geen/map/r.pdf"));
  Click("btnOpslaanPdf");
  // Three entries: the cancelled dialog, the second save dialog and the warning about the missing
  // folder.
  ASSERT_EQ(dlg.Shown().size(), 3);
  EXPECT_EQ(dlg.Shown()[2].kind, hb::TDialogKind::Warning);
  EXPECT_TRUE(dlg.LastText().contains("geen/map/r.pdf"));
  EXPECT_FALSE(QFile::exists(dir.filePath("geen/map/r.pdf")));
}

// The program-wide printer is switched to PDF output in the temporary folder, and its format and
// file name are restored after the file is read.
TEST_F(PreviewWindow, PrintsThePageRangeChosenInThePrintDialog) {
  QPrinter& printer = hb::ProgramPrinter();
  const QPrinter::OutputFormat format = printer.outputFormat();
  const QString output = printer.outputFileName();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printer.pdf"));
  hb::TScriptedDialogs dlg;
  dlg.QueuePrintRange(2, 2);
  Click("btnAfdrukken");
  // The print dialog offers the document's page count, 2, as the highest page.
  EXPECT_EQ(dlg.LastPrintRange().MaxPage, 2);
  const QString text = PdfText(dir.filePath("printer.pdf"));
  printer.setOutputFileName(output);
  printer.setOutputFormat(format);
  EXPECT_EQ(text.count('\f'), 1) << "one page printed";
  EXPECT_TRUE(text.contains("Totaal generaal"));
  // The trailing space keeps "Klant 10" to "Klant 19" from matching; the first rows lie on page 1,
  // which was not printed.
  EXPECT_FALSE(text.contains("Klant 1 "));
  EXPECT_TRUE(text.contains("blad 2"));
  EXPECT_EQ(dlg.Texts(), QStringList({"1-2"}));  // no warning
}

// Screenshots of the preview window and the sample pages (set HB_SAMPLE_DIR, run under Xvfb).
TEST_F(PreviewWindow, Screenshot) {
  const QString out = qEnvironmentVariable("HB_SAMPLE_DIR");
  // With no folder given, the test is skipped instead of failing.
  if (out.isEmpty()) GTEST_SKIP() << "HB_SAMPLE_DIR not set";
  frm.resize(1100, 900);
  // The wait lets the new size be laid out before the window is grabbed.
  QTest::qWait(100);
  frm.grab().save(out + "/preview-window-1.png");
  Click("btnVolgende");
  Click("btnPaginabreedte");
  QTest::qWait(100);
  frm.grab().save(out + "/preview-window-2.png");
}

}  // namespace
