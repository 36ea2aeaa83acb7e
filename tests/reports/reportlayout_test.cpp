// The report's text file and its layout rules on the canvas.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/dialogservice.h"
#include "platform/reportcanvas.h"
#include "reports/reportfile.h"
#include "reports/reportlayout.h"
#include "testutil.h"

namespace {

// A4 portrait in inches, with a quarter inch that cannot be printed on each side.
hb::TPageLayout A4() {
  hb::TPageLayout layout;
  layout.Paper = QSizeF(8.2677, 11.6929);
  layout.Unprintable = QMarginsF(0.25, 0.25, 0.25, 0.25);
  return layout;
}

// Fields are separated by tabs, with no tab before the first field or after the last. A tab inside
// a field becomes one space, and CR and LF each become a space, hence the double space before
// "met". EndLine with a text writes it and ends the line. The output is UTF-8 with a byte order
// mark.
TEST(ReportFile, FieldsTextAndLineEndsAsUtf8WithoutStrayTabs) {
  QTemporaryDir dir;
  hb::TReportFile file;
  file.FileName = dir.filePath("Report.txt");
  ASSERT_TRUE(file.Open());
  file.WriteText("Urenverantwoording");
  file.EndLine();
  file.WriteField("Klant\tA");
  file.WriteField("Overleg\r\nmet café");
  file.WriteField("12:30");
  file.EndLine();
  file.EndLine("Totaal generaal");
  file.Close();
  EXPECT_EQ(hbtest::ReadFile(dir.filePath("Report.txt")),
            QByteArray("\xEF\xBB\xBFUrenverantwoording\r\nKlant A\tOverleg  met caf\xC3\xA9\t12:30"
                       "\r\nTotaal generaal\r\n"));
}

// Without a FileName, Open fails without a message and all writes are ignored.
TEST(ReportFile, WithoutANameNothingIsWritten) {
  hb::TScriptedDialogs dlg;
  hb::TReportFile file;
  EXPECT_FALSE(file.Open());
  file.WriteField("x");
  file.EndLine();
  file.Close();
  EXPECT_EQ(dlg.Shown().size(), 0);
}

// The failure is reported once and FileName is cleared. Later writes then do nothing and show no
// further messages.
TEST(ReportFile, AFileThatCannotBeMadeIsReportedAndForgotten) {
  QTemporaryDir dir;
  hb::TScriptedDialogs dlg;
  hb::TReportFile file;
  file.FileName = dir.filePath("geen/map/Report.txt");
  EXPECT_FALSE(file.Open());
  EXPECT_TRUE(file.FileName.isEmpty());
  ASSERT_EQ(dlg.Shown().size(), 1);
  EXPECT_TRUE(dlg.LastText().startsWith("Rapportbestand " + dir.filePath("geen/map/Report.txt") +
                                        " kan niet worden aangemaakt: "));
  file.WriteField("x");  // no further messages
  EXPECT_EQ(dlg.Shown().size(), 1);
}

// Output goes to a scratch file until Close. Destroying the object without Close keeps the old
// content and leaves no scratch file behind.
TEST(ReportFile, ARunThatIsNotClosedLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString name = dir.filePath("Report.txt");
  ASSERT_TRUE(hbtest::WriteFile(name, "oud"));
  {
    hb::TReportFile file;
    file.FileName = name;
    ASSERT_TRUE(file.Open());
    file.WriteField("nieuw");
  }
  EXPECT_EQ(hbtest::ReadFile(name), "oud");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Report.txt"}));
}

// LineBreakPos returns how many characters go on the line. It breaks after the last space, "/" or
// "-" that fits, or at the space after ")". Without a break character it takes the longest prefix
// that fits. It never returns fewer than one character, except for empty text, which gives 0. For
// example, "Overleg met d" fits, so the line keeps "Overleg met " and returns 12.
TEST(ReportLayout, LineBreakAfterTheLastBreakCharacterThatFits) {
  hb::TReportCanvas c(A4());
  c.SetFont("Arial", 10);
  const struct {
    const char* text;
    const char* fits;  // the prefix whose width is the column width
    int expected;
  } cases[] = {
      {"kort", "kort", 4},                                   // fits whole
      {"Overleg met de klant", "Overleg met d", 12},         // after the space
      {"ontwerp/bouw/test van", "ontwerp/bouw/te", 13},      // after the "/"
      {"a-b-c-d-e-f", "a-b-c", 4},                           // after the "-" that fits
      {"(zie 1.2) daarna", "(zie 1.2) d", 10},              // the space after ")"
      {"Aaneengeschreventekst", "Aaneengeschreven", 16},     // none: the longest prefix
      {"Wxyz", "", 1},                                       // never less than one character
  };
  for (const auto& tc : cases) {
    // The column width is the width of the given prefix, so exactly that prefix fits.
    const double width = c.TextWidth(tc.fits);
    EXPECT_EQ(hb::LineBreakPos(c, tc.text, width), tc.expected) << tc.text;
  }
  EXPECT_EQ(hb::LineBreakPos(c, "", 1.0), 0);
}

// Each column is given as {characters, right-justified}. Its natural width is that many 'x' plus a
// 'W'. The widths are scaled in proportion to fill the space between the margins, with no gaps
// between columns.
TEST(ReportLayout, ColumnsShareTheTextWidthByTheirNaturalWidths) {
  hb::TReportCanvas c(A4());
  c.BeginDoc();
  c.SetMargins(0.45, 0.45, 0.45, 0.25);
  c.SetFont("Arial", 8);
  c.SetTab(1, hb::TJustify::Left, 1, 0, 0);  // cleared first
  hb::SetColumnTabs(c, {{20, false}, {7, true}, {30, false}});
  ASSERT_EQ(c.Tabs().size(), 3);
  const double n1 = c.TextWidth(QString(20, 'x') + "W"), n2 = c.TextWidth("xxxxxxxW");
  EXPECT_DOUBLE_EQ(c.Tabs()[0].Left, 0.45);
  EXPECT_NEAR(c.Tabs()[0].Width / c.Tabs()[1].Width, n1 / n2, 1e-9);
  EXPECT_NEAR(c.Tabs()[2].Left + c.Tabs()[2].Width, c.PageWidth() - 0.45, 1e-9);
  EXPECT_DOUBLE_EQ(c.Tabs()[1].Left, c.Tabs()[0].Left + c.Tabs()[0].Width);
  EXPECT_EQ(c.Tabs()[1].Justify, hb::TJustify::Right);
  EXPECT_EQ(c.Tabs()[2].Justify, hb::TJustify::Left);
  EXPECT_DOUBLE_EQ(c.Tabs()[2].Margin, 0.03);
  EXPECT_EQ(c.Tabs()[2].Shade, 0);
}

}  // namespace
