// The hours report's page header on recorded pages, with and without a logo.
#include "reports/reportheader.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "platform/reportcanvas.h"
#include "platform/reportoutput.h"
#include "reports/reportfile.h"
#include "testutil.h"
#include "util/pathcontext.h"

namespace {

using hb::TCanvasItem;
using hb::TCanvasItemKind;

// A4 in inches (210 × 297 mm), with a quarter inch that cannot be printed on each side.
hb::TPageLayout A4(bool landscape = false) {
  hb::TPageLayout layout;
  layout.Paper = QSizeF(8.2677, 11.6929);
  layout.Unprintable = QMarginsF(0.25, 0.25, 0.25, 0.25);
  layout.Landscape = landscape;
  return layout;
}

// A header with every field filled. UserRange 1 prints its name under "afdeling:".
hb::TReportHeader Header() {
  hb::TReportHeader h;
  h.Title = "Urenverantwoording";
  h.Rubricering = "Klant / Activiteit";
  h.Created = "14-03-2005 09:30";
  h.Selection = "Klant = Klant1, incl. overhead";
  h.Period = "01-03-2005 t/m 31-03-2005";
  h.UserRange = 1;
  h.UserRangeName = "Ontwikkeling";
  return h;
}

// The first text item equal to text, or (prefix) starting with it.
const TCanvasItem* Find(const hb::TReportPage& page, const QString& text, bool prefix = false) {
  // Items are searched in drawing order. nullptr lets the caller assert before using the result.
  for (const TCanvasItem& item : page.Items)
    if (item.Kind == TCanvasItemKind::Text && (prefix ? item.Text.startsWith(text) : item.Text == text))
      return &item;
  return nullptr;
}

// The header callback runs for each page the canvas starts. Only the first run writes the header
// to the report file.
TEST(ReportHeader, FourLinesARuleAndTheFileOnTheFirstPageOnly) {
  QTemporaryDir dir;
  hb::TReportFile file;
  file.FileName = dir.filePath("r.txt");
  ASSERT_TRUE(file.Open());
  hb::TReportCanvas c(A4());
  const hb::TReportHeader h = Header();
  c.OnPrintHeader = [&](hb::TReportCanvas& cv) { hb::PrintReportHeader(cv, h, &file); };
  c.SetFont("Arial", 8);
  c.BeginDoc();
  // The header leaves no tab stops behind for the body.
  EXPECT_TRUE(c.Tabs().isEmpty());
  EXPECT_DOUBLE_EQ(c.MarginLeft(), 0.45);
  EXPECT_DOUBLE_EQ(c.MarginBottom(), 0.25);
  c.Print("body");
  c.NewPage();
  c.EndDoc();
  file.Close();

  const auto doc = c.Document();
  // Print plus NewPage gives two pages, each with its own header.
  ASSERT_EQ(doc->PageCount(), 2);
  EXPECT_EQ(doc->Pages[0].Texts(),
            QStringList({"Urenverantwoording", "rubricering:", "Klant / Activiteit",
                         "aangemaakt: ", "14-03-2005 09:30", "   blad: ", "1", "selectie:",
                         "Klant = Klant1, incl. overhead", "periode:",
                         "01-03-2005 t/m 31-03-2005", "afdeling:", "Ontwikkeling", "body"}));
  // Item 6 is the page number, so the second page shows 2.
  EXPECT_EQ(doc->Pages[1].Texts()[6], "2");
  const hb::TReportPage& p = doc->Pages[0];
  const TCanvasItem* title = Find(p, "Urenverantwoording");
  // 0.48 is the 0.45 left margin plus the 0.03 inner margin of the first tab stop.
  EXPECT_DOUBLE_EQ(title->Pos.x(), 0.48);
  EXPECT_TRUE(title->Font.Bold);
  EXPECT_EQ(title->Font.Size, 10);
  EXPECT_EQ(Find(p, "rubricering:")->Font.Size, 8);
  EXPECT_FALSE(Find(p, "rubricering:")->Font.Bold);
  EXPECT_TRUE(Find(p, "Klant / Activiteit")->Font.Bold);
  EXPECT_DOUBLE_EQ(Find(p, "Klant / Activiteit")->Pos.x(), 1.48);  // tab 2: 0.45 + 1.0
  // Portrait: the page label follows the date in its tab stop; the number follows the label.
  const TCanvasItem* date = Find(p, "14-03-2005 09:30");
  const TCanvasItem* blad = Find(p, "   blad: ");
  EXPECT_NEAR(blad->Pos.x(), date->Pos.x() + date->Size.width(), 1e-9);
  EXPECT_NEAR(Find(p, "1")->Pos.x(), blad->Pos.x() + blad->Size.width(), 1e-9);
  EXPECT_TRUE(Find(p, "1")->Font.Bold);
  // The date's tab stop starts 5.9 inches right of the margin, and its text sits 0.03 inside it.
  EXPECT_DOUBLE_EQ(date->Pos.x(), 0.45 + 5.9 + 0.03);
  // The rule below line 4 across the text width, and the body below it.
  int lines = 0;
  // Exactly one line item is expected: the rule from margin to margin, between the last header
  // line and the body.
  for (const TCanvasItem& item : p.Items)
    if (item.Kind == TCanvasItemKind::Line) {
      ++lines;
      EXPECT_DOUBLE_EQ(item.Pos.x(), 0.45);
      EXPECT_DOUBLE_EQ(item.End.x(), c.PageWidth() - 0.45);
      EXPECT_GT(item.Pos.y(), Find(p, "Ontwikkeling")->Pos.y());
      EXPECT_LT(item.Pos.y(), Find(p, "body")->Pos.y());
    }
  EXPECT_EQ(lines, 1);

  // The file starts with the UTF-8 byte order mark. Its lines are tab-separated and end in CRLF,
  // and the page label ends its line without a number. A rule of 75 '=' follows, written once for
  // both pages.
  EXPECT_EQ(hbtest::ReadFile(dir.filePath("r.txt")),
            QByteArray("\xEF\xBB\xBFUrenverantwoording\r\n"
                       "rubricering:\tKlant / Activiteit\taangemaakt: \t14-03-2005 09:30\t   blad: \r\n"
                       "selectie:\tKlant = Klant1, incl. overhead\tperiode:\t01-03-2005 t/m 31-03-2005\r\n"
                       "afdeling:\tOntwikkeling\r\n") +
                QByteArray(75, '=') + "\r\n");
}

// UserRange 2 drops the afdeling line, and the empty selection drops its line too.
TEST(ReportHeader, LandscapePageLabelInTheFifthTabAndEmptyTabs) {
  hb::TReportCanvas c(A4(true));
  hb::TReportHeader h = Header();
  h.Landscape = true;
  h.Selection.clear();
  h.UserRange = 2;
  c.OnPrintHeader = [&](hb::TReportCanvas& cv) { hb::PrintReportHeader(cv, h, nullptr); };
  c.SetFont("Arial", 10);
  c.BeginDoc();
  c.EndDoc();
  const hb::TReportPage& p = c.Document()->Pages[0];
  EXPECT_EQ(p.Texts(), QStringList({"Urenverantwoording", "rubricering:", "Klant / Activiteit",
                                    "aangemaakt: ", "14-03-2005 09:30", "   blad: ", "1",
                                    "periode:", "01-03-2005 t/m 31-03-2005"}));
  // In landscape the page label has its own tab stop at 7.7 inches instead of following the date.
  EXPECT_DOUBLE_EQ(Find(p, "   blad: ")->Pos.x(), 0.45 + 7.7 + 0.03);
  // Without a selection the period keeps its own tab stops (the third and fourth).
  EXPECT_DOUBLE_EQ(Find(p, "periode:")->Pos.x(), 0.45 + 4.9 + 0.03);
}

// Each readable logo is scaled so its shorter side becomes 0.6 inch, capped at 2.9 inches wide.
// The 200×100 PNG becomes 1.2 × 0.6. The 1000×100 banner would be 6.0 × 0.6, so it is capped to
// 2.9 wide and 0.29 high.
TEST(ReportHeader, LogoScaledToItsShorterSideAndNeverWiderThanTheRoom) {
  QTemporaryDir dir;
  QImage wide(200, 100, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  ASSERT_TRUE(wide.save(dir.filePath("logo.png")));
  QImage banner(1000, 100, QImage::Format_RGB32);
  banner.fill(Qt::red);
  ASSERT_TRUE(banner.save(dir.filePath("banner.bmp")));
  // This file has a picture extension but is not an image that can be read here.
  ASSERT_TRUE(hbtest::WriteFile(dir.filePath("logo.wmf"), "\xD7\xCD\xC6\x9A geen plaatje"));

  const struct {
    const char* file;
    double width, height;  // 0: no logo
  } cases[] = {
      {"logo.png", 1.2, 0.6},
      {"banner.bmp", 2.9, 0.29},
      {"logo.wmf", 0, 0},     // not readable here: left out
      {"ontbreekt.png", 0, 0},  // missing: left out
  };
  for (const auto& tc : cases) {
    hb::TReportCanvas c(A4());
    hb::TReportHeader h = Header();
    h.LogoFile = dir.filePath(tc.file);
    c.OnPrintHeader = [&](hb::TReportCanvas& cv) { hb::PrintReportHeader(cv, h, nullptr); };
    c.BeginDoc();
    c.EndDoc();
    const hb::TReportPage& p = c.Document()->Pages[0];
    // Values wider than their tab stop (the grouping beside a wide logo) are cut at the right.
    ASSERT_TRUE(Find(p, "Urenverantwoording") && Find(p, "Klant / Activ", true) &&
                Find(p, "aangemaakt: "))
        << qPrintable(p.Texts().join('|'));
    const TCanvasItem* image = nullptr;
    for (const TCanvasItem& item : p.Items)
      if (item.Kind == TCanvasItemKind::Image) image = &item;
    // Without a logo, no image item is drawn and the title keeps its usual place.
    if (tc.width == 0) {
      EXPECT_FALSE(image) << tc.file;
      EXPECT_DOUBLE_EQ(Find(p, "Urenverantwoording")->Pos.x(), 0.48) << tc.file;
      continue;
    }
    ASSERT_TRUE(image) << tc.file;
    // The logo sits at the top-left margin corner.
    EXPECT_EQ(image->Pos, QPointF(0.45, 0.45));
    EXPECT_NEAR(image->Size.width(), tc.width, 1e-3) << tc.file;
    EXPECT_NEAR(image->Size.height(), tc.height, 1e-3) << tc.file;
    // The header's tab stops start right of the logo; the second one keeps a positive width.
    EXPECT_NEAR(Find(p, "Urenverantwoording")->Pos.x(), 0.48 + tc.width, 1e-9);
    EXPECT_NEAR(Find(p, "Klant / Activ", true)->Pos.x(), 1.48 + tc.width, 1e-9);
    EXPECT_NEAR(Find(p, "aangemaakt: ")->Pos.x(), 0.45 + 4.9 + 0.03, 1e-9);
  }
}

}  // namespace

namespace {

// A page with the header and a logo as a picture (set HB_SAMPLE_DIR to keep it).
TEST(ReportHeader, Sample) {
  // Skipped unless HB_SAMPLE_DIR names a folder. Each orientation writes the top 200 pixels of
  // page 1, rendered at 100 pixels per inch (827 px is the A4 width in portrait).
  const QString out = qEnvironmentVariable("HB_SAMPLE_DIR");
  if (out.isEmpty()) GTEST_SKIP() << "HB_SAMPLE_DIR not set";
  QImage logo(300, 120, QImage::Format_RGB32);
  logo.fill(QColor(30, 90, 160));
  ASSERT_TRUE(logo.save(out + "/logo.png"));
  for (bool landscape : {false, true}) {
    hb::TReportCanvas c(A4(landscape));
    hb::TReportHeader h = Header();
    h.Landscape = landscape;
    h.LogoFile = out + "/logo.png";
    c.OnPrintHeader = [&](hb::TReportCanvas& cv) { hb::PrintReportHeader(cv, h, nullptr); };
    c.SetFont("Arial", 8);
    c.BeginDoc();
    c.Print("Eerste regel van de inhoud");
    c.EndDoc();
    hb::RenderPageImage(*c.Document(), 0, 100)
        .copy(0, 0, landscape ? 1169 : 827, 200)
        .save(out + (landscape ? "/header-landscape.png" : "/header-portrait.png"));
  }
}

}  // namespace
