// The hours report of a real data folder: the hour table is filled, copied into the print work
// table, ordered on customer and employee, and the report goes to a PDF and the text file,
// which are read back with pdftotext and python's csv module.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "platform/reportoutput.h"
#include "reports/generatereport.h"
#include "reports/printtable.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"

namespace {

// Turns a day plus a clock time into a moment by adding the minutes as a fraction of a day, e.g.
// 9:30 adds 570 / 1440 ≈ 0.396.
double At(const QDate& day, int h, int m) {
  return hb::DateToMoment(day) + (h * 60 + m) / 1440.0;
}
// Gives the whole seconds since hb::kEpoch, rounded by adding 0.5 before the cast, right-justified
// to 12 characters as the START and STOP fields take them.
QString Stamp(double moment) {
  return QString::number(qint64((moment - hb::kEpoch) * 86400 + 0.5)).rightJustified(12);
}

// Waits at most 60 seconds and returns stdout followed by stderr, so a tool that fails or is
// missing gives text that the later checks reject.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

class GenerateReportData : public ::testing::Test {
 protected:
  void SetUp() override {
    hb::ResetApplicationTermination();
    // FirstStart returns an empty text on success; any other text stops the test before ReloadAll.
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    hb::ReloadAll();
  }
  void TearDown() override {
    // The print work table is closed and deleted before the data module is released.
    work.CloseAndDelete();
    dm.reset();
    hb::ResetApplicationTermination();
  }

  // Each row gets the same activity 7, product 10 and a status of one space; only employee,
  // customer, times and description vary.
  void AddRow(qint64 employee, qint64 klant, double start, double stop, const QString& werkz) {
    hb::TDbfDataSet& uren = dm->tblUren;
    uren.Append();
    uren.FieldByName("MEDEWERKER")->SetAsString(hb::TdmDBase::IdText(employee));
    uren.FieldByName("KLANT")->SetAsString(hb::TdmDBase::IdText(klant));
    uren.FieldByName("ACTIVITEIT")->SetAsString(hb::TdmDBase::IdText(7));
    uren.FieldByName("PRODUCT")->SetAsString(hb::TdmDBase::IdText(10));
    uren.FieldByName("START")->SetAsString(Stamp(start));
    uren.FieldByName("STOP")->SetAsString(Stamp(stop));
    uren.FieldByName("STATUS")->SetAsString(" ");
    uren.FieldByName("WERKZ")->SetAsString(werkz);
    uren.Post();
  }

  hbtest::TProgramFolder folder;
  hb::TVrtDbfDataSet vrt;
  std::unique_ptr<hb::TdmDBase> dm;
  hb::TdmPrintTable work;
};

TEST_F(GenerateReportData, TwoLevelsToPdfAndTextFile) {
  const QDate from(2005, 3, 1), to(2005, 3, 28);
  // 28 days × 2 employees × 3 customers gives 168 one-hour rows. Employee 1 works from 9, 11 and
  // 13 and employee 2 from 10, 12 and 14, so no two rows overlap.
  for (QDate day = from; day <= to; day = day.addDays(1))
    for (qint64 employee : {1, 2})
      for (int k = 0; k < 3; ++k)
        AddRow(employee, 4 + k, At(day, 8 + 2 * k + int(employee), 0),
               At(day, 9 + 2 * k + int(employee), 0),
               QString("Werk voor de klant;\tdag %1, overleg en uitwerking van de "
                       "afspraken met de projectleiding over de planning").arg(day.day()));
  ASSERT_TRUE(work.Fill(hb::DateToMoment(from), hb::DateToMoment(to)));
  // Orders the work table on customer, then employee, the same as the main and sub heading below.
  work.SetOrder(&hb::FlexFldKlant(), &hb::FlexFldMedewerker());

  hb::TReport r;
  r.MainHeading = &hb::FlexFldKlant();
  r.SubHeading = &hb::FlexFldMedewerker();
  r.Columns = {&hb::FlexFldMedewerker(), &hb::FlexFldDatum(), &hb::FlexFldWerkzaamheden(),
               &hb::FlexFldDuur()};
  r.Details = true;
  r.UserRange = 2;
  r.IncludeProvisional = r.IncludeNonDirect = true;
  r.FromDate = hb::DateToMoment(from);
  r.ToDate = hb::DateToMoment(to);

  QTemporaryDir out;
  hb::TdmGenerateReport gen;
  gen.File.FileName = out.filePath("rapport.txt");
  // The text file is opened once, before both builds.
  ASSERT_TRUE(gen.File.Open());
  hb::TDbfReportRows rows(work.tblTmpPrint);
  for (bool landscape : {false, true}) {
    r.Landscape = landscape;
    auto doc = gen.Build(r, hb::TPageLayout(), rows, hb::TBuildMode::Memory);
    // Closing after the portrait build means only that build writes the text file that the script
    // reads.
    if (!landscape) gen.File.Close();
    ASSERT_TRUE(doc);
    EXPECT_GE(doc->PageCount(), 3);
    // A detail row keeps its continuation lines: every page starts with a name, never with
    // the rest of a work description.
    for (const hb::TReportPage& page : doc->Pages) {
      const QStringList texts = page.Texts();
      // The body starts right after the period line of the page header.
      const int body = int(texts.indexOf("01-03-2005 t/m 28-03-2005")) + 1;
      ASSERT_LT(body, texts.size());
      EXPECT_TRUE(texts[body].startsWith("Medewerker") || texts[body].startsWith("Klant"))
          << qPrintable(texts[body]);
    }
    const QString pdf = out.filePath(landscape ? "liggend.pdf" : "staand.pdf");
    QString error;
    ASSERT_TRUE(hb::SavePdf(*doc, pdf, error)) << qPrintable(error);
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("Totaal generaal")) << qPrintable(text.left(2000));
    // 168:00 is the grand total of 168 one-hour rows.
    EXPECT_TRUE(text.contains("168:00"));
    // The report title should appear once on each of the at least three pages.
    EXPECT_GE(text.count("Urenverantwoording"), 3);
    // When HB_REPORT_PNG is set, the first two pages are saved as 96-dpi images in that folder for
    // manual inspection.
    if (qEnvironmentVariableIsSet("HB_REPORT_PNG"))
      for (int i = 0; i < 2; ++i)
        hb::RenderPageImage(*doc, i, 96).save(
            QString("%1/rapport-%2-%3.png")
                .arg(qEnvironmentVariable("HB_REPORT_PNG"), landscape ? "liggend" : "staand")
                .arg(i + 1));
  }

  // The text file as a spreadsheet program reads it: every detail row has four columns with
  // the whole work description; the totals carry the durations.
  const QString script = R"(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline=''), dialect='excel-tab'))
details = [r for r in rows if len(r) == 4 and r[1][:2].isdigit()]
print(len(details))
print(details[0][2])
print([r for r in rows if r and r[0] == 'Totaal generaal'][0])
)";
  // The script prints three lines: the number of detail rows, the first row's description and the
  // grand total row.
  const QStringList lines =
      RunTool("python3", {"-c", script, out.filePath("rapport.txt")}).split('\n');
  ASSERT_GE(lines.size(), 3) << qPrintable(lines.join('\n'));
  EXPECT_EQ(lines[0], "168");
  // The tab in the description comes back as a space, so the row keeps four columns.
  EXPECT_EQ(lines[1], "Werk voor de klant; dag 1, overleg en uitwerking van de afspraken met de "
                      "projectleiding over de planning");
  // The grand total row has four columns, with empty middle cells and the duration last.
  EXPECT_EQ(lines[2], "['Totaal generaal', '', '', '168:00']");
}

}  // namespace
