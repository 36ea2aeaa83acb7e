#include "platform/reportcanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/reportoutput.h"
#include "reportsample.h"

using hb::TCanvasItem;
using hb::TCanvasItemKind;
using hb::TJustify;
using hb::TReportCanvas;

namespace {

QList<TCanvasItem> ItemsOf(const TReportCanvas& canvas, int page, TCanvasItemKind kind) {
  QList<TCanvasItem> out;
  for (const TCanvasItem& item : canvas.Document()->Pages.at(page).Items)
    if (item.Kind == kind) out.append(item);
  return out;
}

const TCanvasItem* FindText(const TReportCanvas& canvas, int page, const QString& text) {
  for (const TCanvasItem& item : canvas.Document()->Pages.at(page).Items)
    if (item.Kind == TCanvasItemKind::Text && item.Text == text) return &item;
  return nullptr;
}

// Runs a program and returns its standard output; fails the test when it cannot run.
QByteArray RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(30000)) << qPrintable(program);
  EXPECT_EQ(p.exitCode(), 0) << qPrintable(program) << ": " << p.readAllStandardError().data();
  return p.readAllStandardOutput();
}

TEST(ReportCanvas, TabStopsPlaceTextByJustificationAndCutAtTheRight) {
  TReportCanvas c(hbtest::A4Layout());
  c.BeginDoc();
  c.SetFont("Arial", 10);
  c.SetTab(1.0, TJustify::Left, 2.0, 0.03, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Right, 1.5, 0.03, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Center, 1.0, 0, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 0.5, 0.03, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Right, 0.5, 0.03, 0);
  ASSERT_EQ(c.Tabs().size(), 5);
  EXPECT_DOUBLE_EQ(c.Tabs()[1].Left, 3.0);
  EXPECT_DOUBLE_EQ(c.Tabs()[4].Left, 6.0);

  const double top = c.YPos();
  c.PrintTab("Klant A");
  c.PrintTab("12:30");
  c.PrintTab("x");
  c.PrintTab("Een veel te lange omschrijving");
  c.PrintTab("Nog een veel te lange tekst");
  c.NewLine();

  const auto texts = ItemsOf(c, 0, TCanvasItemKind::Text);
  ASSERT_EQ(texts.size(), 5);
  EXPECT_DOUBLE_EQ(texts[0].Pos.x(), 1.03);
  EXPECT_NEAR(texts[1].Pos.x() + texts[1].Size.width(), 4.47, 1e-9);
  EXPECT_NEAR(texts[2].Pos.x() + texts[2].Size.width() / 2, 5.0, 1e-9);
  // Cut at the right, by characters, to the room inside the margins; a right-justified cut
  // text keeps its start and ends at the inner margin at most.
  for (int i : {3, 4}) {
    EXPECT_LT(texts[i].Text.size(), 12) << i;
    EXPECT_TRUE(QString(i == 3 ? "Een veel te lange omschrijving" : "Nog een veel te lange tekst")
                    .startsWith(texts[i].Text));
    EXPECT_LE(texts[i].Size.width(), 0.44 + 1e-9);
    EXPECT_GT(texts[i].Size.width(), 0.3);
  }
  EXPECT_DOUBLE_EQ(texts[3].Pos.x(), 5.53);
  // One baseline for the line, its ascent below the line top; the cursor moved one line down.
  for (const auto& t : texts) EXPECT_DOUBLE_EQ(t.Pos.y(), texts[0].Pos.y());
  EXPECT_GT(texts[0].Pos.y(), top);
  EXPECT_LT(texts[0].Pos.y(), top + c.LineHeight());
  EXPECT_NEAR(c.YPos(), top + c.LineHeight(), 1e-9);
  EXPECT_EQ(c.XPos(), c.MarginLeft());
  EXPECT_EQ(c.TabIndex(), 0);
}

TEST(ReportCanvas, ShadingFillsTheTabCellUnderItsText) {
  TReportCanvas c(hbtest::A4Layout());
  c.BeginDoc();
  c.SetFont("Arial", 8);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 1.0, 0.02, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 2.0, 0.02, 20);
  c.PrintTab("geen");  // tab without shade
  c.PrintTab("eigen"); // the tab's own 20 %
  c.NewLine();
  c.SetTabShade(5);  // shades every tab stop, also an empty one
  c.PrintTab("Ovh");
  c.PrintTab("");
  c.NewLine();
  c.SetTabShade(0);
  c.PrintTab("uit");
  c.NewLine();

  const auto& items = c.Document()->Pages[0].Items;
  QList<int> fills;
  for (int i = 0; i < items.size(); ++i)
    if (items[i].Kind == TCanvasItemKind::Fill) fills.append(i);
  ASSERT_EQ(fills.size(), 3);
  // Each fill comes before the text of its cell and covers the cell: tab width, line height.
  EXPECT_EQ(items[fills[0] + 1].Text, "eigen");
  EXPECT_EQ(items[fills[1] + 1].Text, "Ovh");
  EXPECT_NEAR(items[fills[0]].Color.redF(), 0.8, 0.01);
  EXPECT_NEAR(items[fills[1]].Color.redF(), 0.95, 0.01);
  const TCanvasItem& cell = items[fills[2]];
  EXPECT_DOUBLE_EQ(cell.Pos.x(), c.MarginLeft() + 1.0);
  EXPECT_DOUBLE_EQ(cell.Size.width(), 2.0);
  const TCanvasItem* ovh = FindText(c, 0, "Ovh");
  EXPECT_DOUBLE_EQ(items[fills[1]].Pos.y(), cell.Pos.y());
  EXPECT_LT(cell.Pos.y(), ovh->Pos.y());
  EXPECT_GT(cell.Pos.y() + cell.Size.height(), ovh->Pos.y());
  EXPECT_NEAR(cell.Size.height(), ovh->Size.height(), 1e-9);
}

TEST(ReportCanvas, PagesBreakAtTheBottomMarginWithAHeaderOnEveryPage) {
  TReportCanvas c(hbtest::A4Layout());
  QList<int> headerPages;
  c.OnPrintHeader = [&](TReportCanvas& cv) {
    headerPages.append(cv.CurrentPage());
    cv.SetMargins(cv.Unprintable().left() + 0.2, cv.Unprintable().top() + 0.2,
                  cv.Unprintable().right() + 0.2, cv.Unprintable().bottom());
    cv.Home();
    cv.SetFont("Arial", 12);
    cv.SetBold(true);
    cv.PrintLeft(QString("Kop %1").arg(cv.CurrentPage()), cv.MarginLeft());
    cv.NewLine();
    cv.HorizontalLine(cv.MarginLeft(), cv.PageWidth() - cv.MarginRight(), cv.DeviceUnits(3));
    cv.NewLine();
  };
  c.BeginDoc();
  c.SetFont("Arial", 10);
  const int first = c.LinesLeft();
  EXPECT_GT(first, 40);
  const double bodyTop = c.YPos();
  for (int i = 1; i <= 150; ++i) {
    c.Print(QString("Regel %1").arg(i));
    c.NewLine();
    if (i == 1) {
      EXPECT_EQ(c.LinesLeft(), first - 1);
    }
  }
  c.EndDoc();

  const auto doc = c.Document();
  ASSERT_GE(doc->PageCount(), 3);
  EXPECT_EQ(headerPages, QList<int>({1, 2, 3, 4}).mid(0, doc->PageCount()));
  int next = 1;
  for (int p = 0; p < doc->PageCount(); ++p) {
    const QStringList texts = doc->Pages[p].Texts();
    EXPECT_EQ(texts.first(), QString("Kop %1").arg(p + 1));
    // The body continues without a gap or repeat, and nothing reaches below the bottom margin.
    for (int i = 1; i < texts.size(); ++i) EXPECT_EQ(texts[i], QString("Regel %1").arg(next++));
    for (const TCanvasItem& item : doc->Pages[p].Items) {
      if (item.Kind != TCanvasItemKind::Text) continue;
      EXPECT_LE(item.Pos.y(), c.PageHeight() - c.MarginBottom());
      // The header's font stays in the header: the body is printed in 10 points, not bold.
      if (item.Text.startsWith("Regel")) {
        EXPECT_EQ(item.Font.Size, 10);
        EXPECT_FALSE(item.Font.Bold);
      }
    }
    // Page 1's first body line and every following page's are at the same height.
    const TCanvasItem* line = nullptr;
    for (const TCanvasItem& item : doc->Pages[p].Items)
      if (item.Text.startsWith("Regel")) {
        line = &item;
        break;
      }
    ASSERT_TRUE(line);
    EXPECT_GT(line->Pos.y(), bodyTop);
    EXPECT_LT(line->Pos.y(), bodyTop + c.LineHeight());
  }
  EXPECT_EQ(next, 151);
  // The header's rule: 3 device units of 1/1200 inch, across the text width.
  const auto lines = ItemsOf(c, 1, TCanvasItemKind::Line);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_DOUBLE_EQ(lines[0].PenWidth, 3.0 / 1200);
  EXPECT_DOUBLE_EQ(lines[0].End.x() - lines[0].Pos.x(), c.TextWidth());
}

TEST(ReportCanvas, ForcedBreakKeepsTheBodysTabsFontAndTabPosition) {
  TReportCanvas c(hbtest::A4Layout());
  c.OnPrintHeader = [](TReportCanvas& cv) {
    const hb::TTabSet saved = cv.SaveTabs();
    cv.Home();
    cv.ClearTabs();
    cv.SetTab(TReportCanvas::kNextTab, TJustify::Left, 3.0, 0.03, 0);
    cv.SetFont("Arial", 14);
    cv.SetFontColor(Qt::blue);
    cv.SetTabShade(10);
    cv.PrintTab(QString("blad %1").arg(cv.CurrentPage()));
    cv.NewLine();
    cv.SetTabShade(0);
    cv.RestoreTabs(saved);
  };
  c.BeginDoc();
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 1.0, 0.03, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Right, 1.0, 0.03, 0);
  c.SetFont("Arial", 9);
  c.SetBold(true);
  c.SetFontColor(Qt::red);
  c.PrintTab("a");
  c.PrintTab("b");
  c.NewPage();
  EXPECT_EQ(c.CurrentPage(), 2);
  EXPECT_EQ(c.Tabs().size(), 2);
  c.PrintTab("c");
  c.PrintTab("d");
  c.NewLine();
  // Fill the page to its last line; a line begun with an empty tab stop that no longer fits
  // moves to page 3 and keeps its column.
  while (c.LinesLeft() > 0) c.NewLine();
  c.PrintTab("");
  c.PrintTab("e");
  c.EndDoc();

  ASSERT_EQ(c.Document()->PageCount(), 3);
  EXPECT_EQ(c.Document()->Pages[1].Texts(), QStringList({"blad 2", "c", "d"}));
  const TCanvasItem* d = FindText(c, 1, "d");
  const TCanvasItem* e = FindText(c, 2, "e");
  ASSERT_TRUE(d && e);
  EXPECT_DOUBLE_EQ(d->Pos.x() + d->Size.width(), e->Pos.x() + e->Size.width());
  EXPECT_TRUE(d->Font.Bold);
  EXPECT_EQ(d->Font.Size, 9);
  EXPECT_EQ(d->Color, QColor(Qt::red));
  EXPECT_EQ(c.TabShade(), 0);
  // "a" and "b" stayed on page 1 at their own line, placed by the forced break.
  EXPECT_EQ(c.Document()->Pages[0].Texts(), QStringList({"blad 1", "a", "b"}));
  EXPECT_GT(FindText(c, 0, "a")->Pos.y(), FindText(c, 0, "blad 1")->Pos.y());
}

TEST(ReportCanvas, MixedFontsShareOneBaselineAndTheLargestLineHeight) {
  TReportCanvas c(hbtest::A4Layout());
  c.BeginDoc();
  c.SetFont("Arial", 8);
  const double small = c.LineHeight();
  const double top = c.YPos();
  c.Print("klein ");
  c.SetFontSize(16);
  const double large = c.LineHeight();
  c.SetItalic(true);
  c.SetUnderline(true);
  c.Print("groot");
  c.SetFontSize(8);
  EXPECT_DOUBLE_EQ(c.LineHeight(), large);
  c.NewLine();
  EXPECT_GT(large, 1.8 * small);
  EXPECT_NEAR(c.YPos(), top + large, 1e-9);
  const TCanvasItem* k = FindText(c, 0, "klein ");
  const TCanvasItem* g = FindText(c, 0, "groot");
  EXPECT_DOUBLE_EQ(k->Pos.y(), g->Pos.y());
  EXPECT_NEAR(g->Pos.x(), k->Pos.x() + k->Size.width(), 1e-9);
  EXPECT_TRUE(g->Font.Italic && g->Font.Underline);
  // A blank line is one line of the current font.
  c.NewLine();
  EXPECT_NEAR(c.YPos(), top + large + small, 1e-9);
}

TEST(ReportOutput, PdfHoldsTheTextsInOrderWithEmbeddedFonts) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
  const auto doc = hbtest::ReportSample();
  ASSERT_EQ(doc->PageCount(), 2);
  QTemporaryDir dir;
  const QString file = dir.filePath("rapport.pdf");
  QString error;
  ASSERT_TRUE(hb::SavePdf(*doc, file, error)) << qPrintable(error);

  const QString text = QString::fromUtf8(RunTool(pdftotext, {"-raw", file, "-"}));
  const QStringList pages = text.split('\f');
  ASSERT_GE(pages.size(), 2);
  for (int p = 0; p < 2; ++p) {
    // Every recorded text in recorded order, in its page.
    qsizetype at = 0;
    for (const QString& t : doc->Pages[p].Texts()) {
      const qsizetype found = pages[p].indexOf(t, at);
      ASSERT_GE(found, 0) << "page " << p + 1 << ": " << qPrintable(t);
      at = found + t.size();
    }
  }
  const QString fonts =
      QString::fromUtf8(RunTool(QStandardPaths::findExecutable("pdffonts"), {file}));
  EXPECT_TRUE(fonts.contains("LiberationSans")) << qPrintable(fonts);
  // Every font of the file is embedded (the "emb" column).
  for (const QString& line : fonts.split('\n').mid(2)) {
    if (!line.trimmed().isEmpty()) {
      EXPECT_TRUE(line.contains(" yes ")) << qPrintable(line);
    }
  }
}

class PdfAndScreen : public ::testing::TestWithParam<bool> {};

TEST_P(PdfAndScreen, DrawThePageAlike) {
  const bool landscape = GetParam();
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils) is needed";
  const auto doc = hbtest::ReportSample(landscape);
  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(hb::SavePdf(*doc, dir.filePath("r.pdf"), error));
  RunTool(pdftoppm, {"-r", "100", "-png", "-f", "2", "-l", "2", dir.filePath("r.pdf"),
                     dir.filePath("p")});
  QImage fromPdf(dir.filePath("p-2.png"));
  if (fromPdf.isNull()) fromPdf.load(dir.filePath("p-02.png"));
  ASSERT_FALSE(fromPdf.isNull());
  const QImage screen = hb::RenderPageImage(*doc, 1, 100);
  EXPECT_NEAR(screen.width(), fromPdf.width(), 1);
  EXPECT_NEAR(screen.height(), fromPdf.height(), 1);
  EXPECT_EQ(screen.width() > screen.height(), landscape);
  // The inked area of each image: its extent and the rows that hold ink agree within a dot.
  auto ink = [](const QImage& img, QRect& box, QList<int>& rows) {
    const QImage g = img.convertToFormat(QImage::Format_Grayscale8);
    box = QRect();
    for (int y = 0; y < g.height(); ++y) {
      bool any = false;
      for (int x = 0; x < g.width(); ++x)
        if (g.constScanLine(y)[x] < 128) {
          box |= QRect(x, y, 1, 1);
          any = true;
        }
      if (any && (rows.isEmpty() || rows.back() != y - 1)) rows.append(y);  // starts of runs
    }
  };
  QRect a, b;
  QList<int> rowsA, rowsB;
  ink(screen, a, rowsA);
  ink(fromPdf, b, rowsB);
  EXPECT_NEAR(a.left(), b.left(), 2);
  EXPECT_NEAR(a.top(), b.top(), 2);
  EXPECT_NEAR(a.right(), b.right(), 2);
  EXPECT_NEAR(a.bottom(), b.bottom(), 2);
  ASSERT_EQ(rowsA.size(), rowsB.size());
  for (int i = 0; i < rowsA.size(); ++i) EXPECT_NEAR(rowsA[i], rowsB[i], 2) << i;
  if (qEnvironmentVariableIsSet("HB_SAMPLE_DIR") && !landscape) {
    const QString out = qEnvironmentVariable("HB_SAMPLE_DIR");
    hb::RenderPageImage(*doc, 0, 100).save(out + "/preview-1.png");
    screen.save(out + "/preview-2.png");
    QFile::copy(dir.filePath("r.pdf"), out + "/sample.pdf");
  }
}

INSTANTIATE_TEST_SUITE_P(ReportOutput, PdfAndScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

TEST(ReportOutput, FailedPdfWriteSaysWhyAndLeavesNoFile) {
  const auto doc = hbtest::ReportSample();
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(hb::SavePdf(*doc, dir.filePath("geen/map/r.pdf"), error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath("geen/map/r.pdf")));
}

}  // namespace

TEST(ReportCanvas, RightJustifiedTextTooWideIsDrawnWholeWhenTheRoomToItsLeftIsFree) {
  TReportCanvas c(hbtest::A4Layout());
  c.BeginDoc();
  c.SetFont("Arial", 10);
  c.SetTab(1.0, TJustify::Left, 1.0, 0.03, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 1.0, 0.03, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Right, 0.4, 0.03, 0);
  // A total with an empty cell before it: shown whole, still ending at the inner margin.
  c.PrintTab("Totaal");
  c.PrintTab("");
  c.PrintTab("89632:15");
  c.NewLine();
  // The cell before it holds text up to its edge: cut at the right as before.
  c.PrintTab("Totaal");
  c.PrintTab("Een lange omschrijving");
  c.PrintTab("89632:15");
  c.NewLine();
  const auto texts = ItemsOf(c, 0, TCanvasItemKind::Text);
  ASSERT_EQ(texts.size(), 5);
  EXPECT_EQ(texts[1].Text, "89632:15");
  EXPECT_NEAR(texts[1].Pos.x() + texts[1].Size.width(), 3.37, 1e-9);
  EXPECT_GT(texts[1].Size.width(), 0.34);
  EXPECT_TRUE(QString("89632:15").startsWith(texts[4].Text));
  EXPECT_LT(texts[4].Text.size(), 8);
  EXPECT_GE(texts[4].Pos.x(), texts[3].Pos.x() + texts[3].Size.width());
}
