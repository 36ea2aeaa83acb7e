// The master data report on a real data folder: every kind to a PDF read back with pdftotext,
// the table left as the master data window had it, and the selection window's boxes.
#include "reports/stamreport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "platform/frmreportpreview.h"
#include "platform/printersetup.h"
#include "platform/reportcanvas.h"
#include "platform/reportoutput.h"
#include "platform/reportpreview.h"
#include "reports/clickindicator.h"
#include "reports/frmafdrukkenstamgegevens.h"

namespace {

// Saves the document as PDF and returns pdftotext's text with -layout, written to standard output
// by "-"; it waits at most 60 seconds. A failed save returns "SavePdf: " and the error, so the
// text checks that follow fail and show why.
QString PdfText(const hb::TReportDocument& doc, const QString& file) {
  QString error;
  if (!hb::SavePdf(doc, file, error)) return "SavePdf: " + error;
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Every test starts from a fresh sample data folder. The members are destroyed in reverse order,
// so the data module goes before the data set and the program folder it was opened on.
class StamReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hb::ResetApplicationTermination();
    // FirstStart returns an error text that is empty on success; the ASSERT ends SetUp, and so the
    // test, when opening fails.
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    hb::LoadFlexFields();
    // The sample data, with the fields the report shows filled in and fields it must not
    // show (password, colour, reference hours) holding recognisable values.
    Change("K", "Klant2",
           {{"TARIEFFACT", "1.25"}, {"OVERHEAD", "I"}, {"OPMERKING", "Vaste klant sinds 1998"}});
    // These values are what the report cases look for: "Ind 1.25" before Klant2 and "Ovh 0.5"
    // before Activiteit3. The employee's password, colour and reference hours are there only so
    // the report can be shown not to print them.
    Change("A", "Activiteit3", {{"OVERHEAD", "T"}, {"TARIEFFACT", "0.5"}});
    Change("P", "Product1", {{"OVERHEAD", "A"}});
    Change("M", "Medewerker2",
           {{"PASSWORD", "GEHEIMWW"},
            {"KLEUR", "8421504"},
            {"REFERUREN", "37.5"},
            {"OPMERKING", "Parttime"}});
    // A department item is appended so the Afdeling case has the line "ONTW Ontwikkeling" to find.
    hb::TDbfDataSet& stam = dm->tblStam;
    stam.Append();
    stam.FieldByName("TYPE")->SetAsString("G");
    stam.FieldByName("OBJECT")->SetAsString("Ontwikkeling");
    stam.FieldByName("AFKORTING")->SetAsString("ONTW");
    stam.Post();
  }
  void TearDown() override {
    // The data module is released here, before the termination state is reset.
    dm.reset();
    hb::ResetApplicationTermination();
  }

  // Walks the master table from its first record and edits the first one whose trimmed TYPE and
  // OBJECT match, writing each value as a string and posting. When nothing matches, a non-fatal
  // failure names the item and the test goes on.
  void Change(const QString& type, const QString& name,
              const QList<QPair<const char*, QString>>& values) {
    hb::TDbfDataSet& stam = dm->tblStam;
    for (stam.First(); !stam.Eof(); stam.Next()) {
      if (stam.FieldByName("TYPE")->AsString().trimmed() != type ||
          stam.FieldByName("OBJECT")->AsString().trimmed() != name)
        continue;
      stam.Edit();
      for (const auto& [field, value] : values) stam.FieldByName(field)->SetAsString(value);
      stam.Post();
      return;
    }
    ADD_FAILURE() << "no item " << name.toStdString();
  }

  // The report object is local; only the document it builds, held by a shared pointer, outlives
  // it. Build returns a null pointer when a step fails, as the failing-step test shows.
  std::shared_ptr<hb::TReportDocument> Build(hb::TStamType kind, const QString& title) {
    hb::TStamReport report;
    report.Kind = kind;
    report.Title = title;
    report.DataSet = &dm->tblStam;
    return report.Build(hb::TPageLayout());
  }

  hbtest::TProgramFolder folder;
  hb::TVrtDbfDataSet vrt;
  std::unique_ptr<hb::TdmDBase> dm;
  QTemporaryDir out;
};

TEST_F(StamReportTest, EachKindListsItsItemsWithCodesRatesAndRemarks) {
  // The master data window showed activities last: its filter is on and must come back.
  dm->StamFilter().SetLetter(QChar('A'));
  dm->tblStam.SetIndexName("TYPEID");
  struct {
    hb::TStamType kind;
    const char* title;
    QStringList lines;   // each must appear, with its columns in this order
    QStringList absent;  // other kinds, hidden fields
  } cases[] = {
      {hb::stKlant,
       "Klant",
       {"Ovh Tarief Afk Naam Opmerking", "kl1 Klant1", "Ind 1.25 kl2 Klant2 Vaste klant sinds 1998",
        "kl3 Klant3"},
       {"Activiteit1", "Medewerker1", "MAXID"}},
      {hb::stActiviteit,
       "Activiteit",
       {"act1 Activiteit1", "Ovh 0.5 act3 Activiteit3"},
       {"Klant1", "Product1"}},
      {hb::stProduct, "Product", {"Afw", "prd1 Product1", "prd3 Product3"}, {"Klant2", "Ind"}},
      {hb::stMedewerker,
       "Medewerker",
       {"med1 Medewerker1", "med2 Medewerker2 Parttime", "TEST"},
       {"GEHEIMWW", "8421504", "37.5", "Klant1"}},
      {hb::stAfdeling, "Afdeling", {"ONTW Ontwikkeling"}, {"Medewerker1", "Klant1"}},
  };
  // simplified() turns the column gaps of pdftotext's layout into single spaces, so "Ind 1.25 kl2
  // Klant2 ..." checks that the columns come in this order on one line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    auto doc = Build(c.kind, c.title);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->PageCount(), 1);
    // Setting HB_REPORT_PNG to a folder also saves each page as a 96 dpi image there, for looking
    // at by eye.
    if (qEnvironmentVariableIsSet("HB_REPORT_PNG"))
      hb::RenderPageImage(*doc, 0, 96)
          .save(QString("%1/stam-%2.png").arg(qEnvironmentVariable("HB_REPORT_PNG"), c.title));
    QString text = PdfText(*doc, out.filePath(QString(c.title) + ".pdf"));
    text = text.simplified();
    EXPECT_TRUE(text.startsWith(QString("Hourbook: Overzicht stamgegevens: ") + c.title))
        << text.toStdString();
    for (const QString& line : c.lines)
      EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in " << text.toStdString();
    for (const QString& word : c.absent)
      EXPECT_FALSE(text.contains(word)) << word.toStdString() << " in " << text.toStdString();
  }
  // In name order within the kind.
  const QString klanten = PdfText(*Build(hb::stKlant, "Klant"), out.filePath("k.pdf"));
  EXPECT_LT(klanten.indexOf("Klant1"), klanten.indexOf("Klant2"));
  EXPECT_LT(klanten.indexOf("Klant2"), klanten.indexOf("Klant3"));

  // After all the builds the letter filter, the filter flag, the TYPEID index and the enabled
  // controls are back as the window left them.
  EXPECT_EQ(dm->StamFilter().Letter(), QChar('A'));
  EXPECT_TRUE(dm->tblStam.Filtered());
  EXPECT_EQ(dm->tblStam.IndexName().toUpper(), "TYPEID");
  EXPECT_FALSE(dm->tblStam.ControlsDisabled());
}

TEST_F(StamReportTest, LongListsBreakPagesAndRepeatTheHeader) {
  hb::TDbfDataSet& stam = dm->tblStam;
  // 150 extra customers, Klant100 to Klant249 with codes 100 to 249, are more than one page holds.
  for (int i = 0; i < 150; ++i) {
    stam.Append();
    stam.FieldByName("TYPE")->SetAsString("K");
    stam.FieldByName("OBJECT")->SetAsString(QString("Klant%1").arg(100 + i));
    stam.FieldByName("AFKORTING")->SetAsString(QString::number(100 + i));
    stam.Post();
  }
  auto doc = Build(hb::stKlant, "Klant");
  ASSERT_TRUE(doc);
  ASSERT_GE(doc->PageCount(), 2);
  int names = 0;
  for (const hb::TReportPage& page : doc->Pages) {
    const QStringList texts = page.Texts();
    // Every page, not just the first, starts with the title and then the five column headers in
    // order, which proves the header is repeated after each break.
    EXPECT_EQ(texts.value(0), "Hourbook: Overzicht stamgegevens: Klant");
    EXPECT_EQ(texts.mid(1, 5), QStringList({"Ovh", "Tarief", "Afk", "Naam", "Opmerking"}));
    // Every line stays above the bottom margin.
    for (const hb::TCanvasItem& item : page.Items) {
      // No item's top may lie below the page height minus the unprintable bottom margin.
      EXPECT_LE(item.Pos.y(), doc->Layout.PageHeight() - doc->Layout.Unprintable.bottom());
      if (item.Kind == hb::TCanvasItemKind::Text) {
        EXPECT_EQ(item.Font.Name, "Arial");
        EXPECT_EQ(item.Font.Size, 8) << item.Text.toStdString();
      }
    }
    // The bool adds 0 or 1; neither the title nor the headers start with "Klant", so only names
    // are counted.
    for (const QString& t : texts) names += t.startsWith("Klant");
  }
  // 150 added names plus the three sample customers, each counted once across all pages, so page
  // breaks neither drop nor repeat a row.
  EXPECT_EQ(names, 150 + 3);
}

TEST_F(StamReportTest, AFailingStepIsShownAndLeavesTheTableAsItWas) {
  // A table without the master table's order: the body cannot start.
  hb::TScriptedDialogs dialogs;
  const QString index = dm->tblAutor.IndexName();
  hb::TStamReport report;
  report.Kind = hb::stKlant;
  // The author table does not have the master table's order, so the body step fails; exactly one
  // message names the step, and the table's index and controls must be as before.
  report.DataSet = &dm->tblAutor;
  EXPECT_FALSE(report.Build(hb::TPageLayout()));
  ASSERT_EQ(dialogs.Shown().size(), 1);
  EXPECT_TRUE(dialogs.LastText().startsWith("Fout in MasterBodyBefore: "))
      << dialogs.LastText().toStdString();
  EXPECT_EQ(dm->tblAutor.IndexName(), index);
  EXPECT_FALSE(dm->tblAutor.ControlsDisabled());
}

// Runs steps on each preview window that opens, then closes it.
void OnEachPreview(std::function<void(hb::TfrmReportPreview*)> steps, QTimer& timer) {
  // Polled every 10 ms because the preview's modal loop blocks the test code that opened it.
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [steps] {
    auto* preview = qobject_cast<hb::TfrmReportPreview*>(QApplication::activeModalWidget());
    // Ticks before a preview is visible as the active modal widget do nothing.
    if (!preview || !preview->isVisible()) return;
    steps(preview);
    // Rejecting ends the preview's modal loop, so printing goes on to the next kind and its
    // preview.
    preview->reject();
  });
  timer.start();
}

TEST_F(StamReportTest, WindowOffersKindsInUseAndPrintsTheCheckedOnesInOrder) {
  // A product field that is not in use hides the Product check box; it is set back at the end of
  // the test.
  hb::FlexFldProduct().InUse = false;
  hb::TfrmAfdrukkenStamgegevens frm;
  QStringList titles;
  QTimer timer;
  OnEachPreview(
      [&](hb::TfrmReportPreview* preview) {
        titles << preview->Preview()->Document()->Pages.value(0).Texts().value(0);
      },
      timer);
  // Runs once frm.exec() has started its event loop.
  QTimer::singleShot(0, &frm, [&] {
    EXPECT_TRUE(frm.CheckBox(hb::stKlant)->isVisible());
    EXPECT_EQ(frm.CheckBox(hb::stKlant)->text(), "&Klant");
    EXPECT_FALSE(frm.CheckBox(hb::stProduct)->isVisible());
    auto* ok = frm.findChild<QPushButton*>("btnOK");
    auto* preview = frm.findChild<QPushButton*>("btnPreview");
    // OK and Preview stay disabled until at least one kind is checked.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(preview->isEnabled());
    // Employees first, customers second: printed in the fixed order all the same.
    hbtest::ClickIndicator(frm.CheckBox(hb::stMedewerker));
    hbtest::ClickIndicator(frm.CheckBox(hb::stKlant));
    EXPECT_TRUE(ok->isEnabled());
    if (qEnvironmentVariableIsSet("HB_REPORT_PNG"))
      frm.grab().save(qEnvironmentVariable("HB_REPORT_PNG") + "/frmstam.png");
    // The Preview button closes the window as accepted, with Preview() true.
    QTest::mouseClick(preview, Qt::LeftButton);
  });
  ASSERT_EQ(frm.exec(), QDialog::Accepted);
  EXPECT_TRUE(frm.Preview());
  // CheckedKinds keeps the fixed kind order, Klant before Medewerker, whatever order the boxes
  // were clicked in.
  EXPECT_EQ(frm.CheckedKinds(), QList<hb::TStamType>({hb::stKlant, hb::stMedewerker}));
  // Each checked kind opens a preview; the timer takes the first text of page one, its title, and
  // closes it.
  ASSERT_TRUE(hb::PrintStamgegevens(frm.CheckedKinds(), frm.Preview()));
  EXPECT_EQ(titles, QStringList({"Hourbook: Overzicht stamgegevens: Klant",
                                 "Hourbook: Overzicht stamgegevens: Medewerker"}));

  // The next showing starts unchecked.
  QTimer::singleShot(0, &frm, [&] {
    EXPECT_FALSE(frm.CheckBox(hb::stKlant)->isChecked());
    frm.reject();
  });
  EXPECT_EQ(frm.exec(), QDialog::Rejected);
  hb::FlexFldProduct().InUse = true;

  // OK prints: here on a PDF file.
  const QString pdf = out.filePath("afgedrukt.pdf");
  // The shared program printer writes to a PDF file for this call; the name is cleared afterwards
  // so later prints are not sent to the file.
  hb::ProgramPrinter().setOutputFileName(pdf);
  EXPECT_TRUE(hb::PrintStamgegevens({hb::stActiviteit}, false));
  hb::ProgramPrinter().setOutputFileName(QString());
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(60000);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("Activiteit3"));
}

}  // namespace
