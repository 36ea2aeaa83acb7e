// The hours report generator on recorded pages: groups, totals, page subtotals, continuation
// lines of the work description, the balance colour, the qualifying rules and "no data".
#include "reports/generatereport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/flexfields.h"
#include "data/stamobj.h"
#include "data/stamtypes.h"
#include "platform/dialogservice.h"
#include "platform/frmreportpreview.h"
#include "platform/printersetup.h"
#include "platform/reportpreview.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"

namespace {

using hb::TCanvasItem;
using hb::TCanvasItemKind;

hb::TStamObjPtr Item(hb::TStamType type, qint64 id, const QString& name) {
  auto item = std::make_shared<hb::TStamObj>(nullptr, type);
  item->ID = id;
  item->Naam = name;
  return item;
}

struct TRow {
  hb::TStamObjPtr emp, klant, act;
  int day = 1;      // day of March 2005
  int minutes = 60; // length
  QString werkz;
  bool provisional = false;
};

class TListRows : public hb::TReportRows {
 public:
  std::vector<TRow> rows;
  size_t pos = 0;
  void First() override { pos = 0; }
  bool Eof() const override { return pos >= rows.size(); }
  void Next() override { ++pos; }
  size_t failAt = size_t(-1);  // a row whose read fails
  bool Read(hb::TActieRec& rec) override {
    if (pos == failAt) throw std::runtime_error("leesfout");
    const TRow& r = rows[pos];
    rec.Medewerker = r.emp;
    rec.Klant = r.klant;
    rec.Activiteit = r.act;
    rec.Product = nullptr;
    rec.Werkz = r.werkz;
    rec.Voorlopig = r.provisional;
    rec.Aantal = 1;
    rec.Start = hb::DateToMoment(QDate(2005, 3, r.day)) + 8.0 / 24;
    rec.Stop = rec.Start + r.minutes / 1440.0;
    return true;
  }
};

hb::TPageLayout A4() {
  hb::TPageLayout layout;
  layout.Paper = QSizeF(8.2677, 11.6929);
  layout.Unprintable = QMarginsF(0.25, 0.25, 0.25, 0.25);
  return layout;
}

class GenerateReport : public ::testing::Test {
 protected:
  void SetUp() override {
    hb::LoadFlexFields();
    piet = Item(hb::stMedewerker, 1, "Piet");
    klaas = Item(hb::stMedewerker, 2, "Klaas");
    k1 = Item(hb::stKlant, 11, "Klant1");
    k2 = Item(hb::stKlant, 12, "Klant2");
    a1 = Item(hb::stActiviteit, 21, "Overleg");
    a2 = Item(hb::stActiviteit, 22, "Bouw");
    r.Employee = piet;
    r.UserRange = 2;
    r.Created = hb::DateToMoment(QDate(2005, 4, 1));
    r.FromDate = hb::DateToMoment(QDate(2005, 3, 1));
    r.ToDate = hb::DateToMoment(QDate(2005, 3, 31));
    r.MainHeading = &hb::FlexFldKlant();
    r.SubHeading = &hb::FlexFldActiviteit();
    r.Columns = {&hb::FlexFldActiviteit(), &hb::FlexFldDuur()};
    r.ReferenceHours = [](const hb::TStamObjPtr&) { return 0.0; };
    r.DepartmentName = [this](const hb::TStamObjPtr& e) {
      return e == piet || e == klaas ? QString("Ontwikkeling") : QString("-");
    };
  }

  std::shared_ptr<hb::TReportDocument> Build(hb::TBuildMode mode = hb::TBuildMode::Memory) {
    return dm.Build(r, A4(), rows, mode);
  }

  // The texts of a page below its header (empty cells record no text).
  static QStringList Body(const hb::TReportPage& page) {
    QStringList texts = page.Texts();
    int at = 0;
    while (at < texts.size() && !texts[at].startsWith("01-03-2005 t/m")) ++at;
    ++at;
    if (at < texts.size() && (texts[at] == "afdeling:" || texts[at] == "medewerker:")) at += 2;
    return texts.mid(at);
  }

  static const TCanvasItem* Find(const hb::TReportDocument& doc, const QString& text) {
    for (const auto& page : doc.Pages)
      for (const TCanvasItem& item : page.Items)
        if (item.Kind == TCanvasItemKind::Text && item.Text == text) return &item;
    return nullptr;
  }

  hb::TReport r;
  hb::TdmGenerateReport dm;
  TListRows rows;
  hb::TStamObjPtr piet, klaas, k1, k2, a1, a2;
};

TEST_F(GenerateReport, TwoLevelsWithSubMainAndGrandTotals) {
  rows.rows = {{piet, k1, a1, 1, 60}, {piet, k1, a1, 2, 30}, {piet, k1, a2, 3, 15},
               {piet, k2, a1, 4, 120}};
  auto doc = Build();
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->PageCount(), 1);
  EXPECT_EQ(Body(doc->Pages[0]),
            QStringList({"Klant1", "Activiteit", "Duur", "Overleg", "1:30", "Bouw", "0:15",
                         "Klant1", "1:45", "Klant2", "Activiteit", "Duur", "Overleg", "2:00",
                         "Klant2", "2:00", "Totaal generaal", "3:45"}));
  EXPECT_TRUE(Find(*doc, "Klant2")->Font.Bold);
}

TEST_F(GenerateReport, SameMainAndSubHeadingHasOneMainGroupWithoutItsTotal) {
  r.MainHeading = r.SubHeading = &hb::FlexFldKlant();
  r.Columns = {&hb::FlexFldKlant(), &hb::FlexFldDuur()};
  rows.rows = {{piet, k1, a1, 1, 60}, {piet, k2, a1, 2, 30}};
  auto doc = Build();
  ASSERT_TRUE(doc);
  EXPECT_EQ(Body(doc->Pages[0]), QStringList({" ", "Klant", "Duur", "Klant1", "1:00", "Klant2",
                                              "0:30", "Totaal generaal", "1:30"}));
}

TEST_F(GenerateReport, EmptyKeysPrintNoTotalLine) {
  // No customer: an empty main key; no activity: an empty sub key.
  rows.rows = {{piet, nullptr, nullptr, 1, 60}, {piet, k1, nullptr, 2, 30}};
  auto doc = Build();
  ASSERT_TRUE(doc);
  EXPECT_EQ(Body(doc->Pages[0]),
            QStringList({"Activiteit", "Duur", "Klant1", "Activiteit", "Duur", "Klant1",
                         "0:30", "Totaal generaal", "1:30"}));
}

TEST_F(GenerateReport, DetailRowsWrapTheWorkDescriptionOnContinuationLines) {
  r.Details = true;
  r.SubHeading = &hb::FlexFldActiviteit();
  r.Columns = {&hb::FlexFldActiviteit(), &hb::FlexFldWerkzaamheden(), &hb::FlexFldDuur()};
  const QString text = "Overleg met de klant over de planning van het volgende kwartaal, "
                       "de begroting en de bezetting van het team in de zomer";
  rows.rows = {{piet, k1, a1, 1, 60, text}};
  QTemporaryDir dir;
  dm.File.FileName = dir.filePath("r.txt");
  ASSERT_TRUE(dm.File.Open());
  auto doc = Build();
  dm.File.Close();
  ASSERT_TRUE(doc);
  // The first line holds the start of the text, cut after a space or comma; the rest follows
  // on lines of their own in the same column, before the sub total line.
  const hb::TReportPage& page = doc->Pages[0];
  QList<const TCanvasItem*> pieces;
  for (const TCanvasItem& item : page.Items)
    if (item.Kind == TCanvasItemKind::Text && text.contains(item.Text) && item.Text != "Overleg")
      pieces.append(&item);
  ASSERT_GT(pieces.size(), 1);
  QString joined;
  for (int i = 0; i < pieces.size(); ++i) {
    joined += pieces[i]->Text;
    EXPECT_DOUBLE_EQ(pieces[i]->Pos.x(), pieces[0]->Pos.x());
    if (i > 0) EXPECT_GT(pieces[i]->Pos.y(), pieces[i - 1]->Pos.y());
  }
  EXPECT_EQ(joined, text);
  EXPECT_TRUE(pieces[0]->Text.endsWith(' ') || pieces[0]->Text.endsWith(','));
  // Continuation lines carry nothing in the other columns: the duration appears once for the
  // row and once for the sub total.
  const QStringList body = Body(page);
  EXPECT_EQ(body.count("01:00"), 1) << qPrintable(body.join('|'));

  QFile f(dir.filePath("r.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString content = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(content.contains("Overleg\t" + text + "\t01:00\r\n")) << qPrintable(content);
}

TEST_F(GenerateReport, BalanceRedBelowMinusOneMinute) {
  r.MainHeading = &hb::FlexFldMedewerker();
  r.SubHeading = &hb::FlexFldMedewerker();
  r.Columns = {&hb::FlexFldMedewerker(), &hb::FlexFldDuur(), &hb::FlexFldSaldo()};
  r.ReferenceHours = [this](const hb::TStamObjPtr& e) {
    return (e == piet ? 61 : 62) / 1440.0;  // one and two minutes more than worked
  };
  rows.rows = {{klaas, k1, a1, 1, 60}, {piet, k1, a1, 2, 60}};
  auto doc = Build();
  ASSERT_TRUE(doc);
  const TCanvasItem* one = Find(*doc, "-0:01");
  const TCanvasItem* two = Find(*doc, "-0:02");
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->Color, QColor(Qt::black));
  EXPECT_EQ(two->Color, QColor(Qt::red));
  const TCanvasItem* total = Find(*doc, "-0:03");  // the grand total's balance
  ASSERT_TRUE(total);
  EXPECT_EQ(total->Color, QColor(Qt::red));
}

TEST_F(GenerateReport, PageSubtotalsAtForcedBreaksInsideAMainGroup) {
  r.Details = true;
  r.PageSubTotals = true;
  r.Columns = {&hb::FlexFldActiviteit(), &hb::FlexFldDuur()};
  for (int i = 0; i < 150; ++i) rows.rows.push_back({piet, k1, a1, 1 + i % 28, 10});
  auto doc = Build();
  ASSERT_TRUE(doc);
  ASSERT_GE(doc->PageCount(), 2);
  const QStringList p1 = Body(doc->Pages[0]);
  const QStringList p2 = Body(doc->Pages[1]);
  // Page 1 ends with the running main group total; page 2 starts with the continuation line.
  const int sub = int(p1.indexOf("--Subtotaal Klant1"));
  ASSERT_GE(sub, 0) << qPrintable(p1.join('|'));
  const int shown = (sub - 3) / 2;  // detail rows on page 1 before the subtotal
  EXPECT_EQ(p1[sub + 1], hb::DurationText(shown * 10 / 1440.0));
  EXPECT_EQ(p2.first(), "--- Klant1 (vervolg)");
  // The forced break came with fewer than three lines left: the subtotal took the last two.
  EXPECT_EQ(p1.size(), sub + 2);
}

TEST_F(GenerateReport, QualifyingRules) {
  hb::FlexFldVoorlopig().InUse = true;
  hb::FlexFldOverhead().InUse = true;
  auto stranger = Item(hb::stMedewerker, 3, "Jan");
  auto overheadAct = Item(hb::stActiviteit, 23, "Ziek");
  overheadAct->Overhead = hb::ohOverhead;
  rows.rows = {{piet, k1, a1, 1, 10}, {klaas, k1, a1, 2, 20}, {stranger, k1, a1, 3, 40},
               {piet, k1, a1, 4, 80, "", true}, {piet, k1, overheadAct, 5, 160}};
  r.MainHeading = r.SubHeading = nullptr;
  r.Columns = {&hb::FlexFldMedewerker(), &hb::FlexFldDuur()};
  const struct {
    int range;
    bool provisional, overhead;
    const char* total;
  } cases[] = {
      {0, false, false, "0:10"}, {1, false, false, "0:30"}, {2, false, false, "1:10"},
      {2, true, false, "2:30"},  {2, false, true, "3:50"},  {2, true, true, "5:10"},
  };
  int steps = 0;
  r.Progress = [&steps](hb::TReport&) { ++steps; };
  for (const auto& c : cases) {
    r.UserRange = c.range;
    r.IncludeProvisional = c.provisional;
    r.IncludeNonDirect = c.overhead;
    steps = 0;
    auto doc = Build();
    ASSERT_TRUE(doc);
    const QStringList body = Body(doc->Pages[0]);
    const int at = int(body.indexOf("Totaal generaal"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(body[at + 1], c.total) << c.range << c.provisional << c.overhead;
    EXPECT_EQ(steps, 5);  // once per row, read or skipped
  }
}

TEST_F(GenerateReport, NoDataMessageOrTextOnAnEmptyPage) {
  hb::TScriptedDialogs dialogs;
  EXPECT_FALSE(Build(hb::TBuildMode::Preview));
  EXPECT_EQ(dialogs.LastText(), "Geen gegevens te rapporteren");
  auto doc = Build(hb::TBuildMode::Memory);
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->PageCount(), 1);
  EXPECT_EQ(doc->Pages[0].Texts(), QStringList({"Geen gegevens te rapporteren"}));
}

TEST_F(GenerateReport, NewPagePerMainGroupAndColumnHeadersWithoutSubHeading) {
  r.NewPagePerMainGroup = true;
  rows.rows = {{piet, k1, a1, 1, 60}, {piet, k2, a1, 2, 30}};
  auto doc = Build();
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->PageCount(), 3);  // one per customer, the grand total on its own page
  EXPECT_EQ(Body(doc->Pages[1]).first(), "Klant2");
  EXPECT_EQ(Body(doc->Pages[2]), QStringList({"Totaal generaal", "1:30"}));

  // Without a sub heading every page starts with the column header line.
  r.NewPagePerMainGroup = false;
  r.SubHeading = nullptr;
  r.Details = true;
  rows.rows.clear();
  for (int i = 0; i < 120; ++i) rows.rows.push_back({piet, k1, a1, 1 + i % 28, 10});
  QTemporaryDir dir;
  dm.File.FileName = dir.filePath("r.txt");
  ASSERT_TRUE(dm.File.Open());
  doc = Build();
  dm.File.Close();
  ASSERT_GE(doc->PageCount(), 2);
  for (const auto& page : doc->Pages)
    EXPECT_EQ(Body(page).mid(0, 2), QStringList({"Activiteit", "Duur"}));
  // The text file has the column headings once, above its rows.
  QFile f(dir.filePath("r.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()).count("Activiteit\tDuur\r\n"), 1);
}

TEST_F(GenerateReport, CancelAndAFailingStepEndTheReport) {
  rows.rows = {{piet, k1, a1, 1, 60}, {piet, k1, a1, 2, 60}, {piet, k2, a1, 3, 60}};
  hb::TScriptedDialogs dialogs;
  r.Progress = [this](hb::TReport&) { dm.Cancel(); };
  EXPECT_FALSE(Build());
  EXPECT_TRUE(dialogs.Shown().isEmpty());

  r.Progress = nullptr;
  rows.failAt = 2;
  EXPECT_FALSE(Build());
  EXPECT_EQ(dialogs.LastText(), "Fout in MasterRowAfter: leesfout");
  rows.failAt = 0;
  EXPECT_FALSE(Build());
  EXPECT_EQ(dialogs.LastText(), "Fout in ReportSystemPrint: leesfout");
}

TEST_F(GenerateReport, DebugCountsEventsAndTheQuickReportFillsAPreviewArea) {
  rows.rows = {{piet, k1, a1, 1, 60}, {piet, k1, a2, 2, 30}, {piet, k2, a1, 3, 15}};
  dm.Debug = true;
  ASSERT_TRUE(Build());
  EXPECT_EQ(dm.EventCounts.value("Master-RowPrint"), 3);
  EXPECT_EQ(dm.EventCounts.value("Master-GroupHeader"), 2);
  EXPECT_EQ(dm.EventCounts.value("System-PrintHeader"), 1);

  hb::TReportPreview area;
  area.resize(600, 400);
  ASSERT_TRUE(dm.BuildInto(r, rows, area));
  EXPECT_EQ(area.PageCount(), 1);
  EXPECT_EQ(area.Document(), dm.Built());
  dm.ClosePreview(area);
  EXPECT_EQ(area.Document(), nullptr);
  rows.rows.clear();  // no data: a page that says so
  ASSERT_TRUE(dm.BuildInto(r, rows, area));
  EXPECT_EQ(area.Document()->Pages[0].Texts(), QStringList({"Geen gegevens te rapporteren"}));
}

// What the preview window showed when Run opened it; the window is closed at once.
struct TShownPreview {
  bool shown = false;
  bool maximized = false;
  int pages = 0;
  int zoom = 0;
  QString pageLabel;
};

// Watches for the preview window of the next Run and closes it after taking its state. The
// build processes events once per row, so the window is looked for until it is there.
void WatchPreview(TShownPreview& seen) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [&seen, timer] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* form = qobject_cast<hb::TfrmReportPreview*>(w);
      if (!form || !form->isVisible()) continue;
      seen.shown = true;
      seen.maximized = form->windowState() & Qt::WindowMaximized;
      seen.pages = form->Preview()->PageCount();
      seen.zoom = form->Preview()->State().Zoom();
      seen.pageLabel = form->findChild<QLabel*>("lblPagina")->text();
      if (qEnvironmentVariableIsSet("HB_REPORT_PNG"))
        form->grab().save(qEnvironmentVariable("HB_REPORT_PNG") + "/voorbeeld.png");
      form->accept();
      timer->deleteLater();
      timer->stop();
      return;
    }
  });
  timer->start();
}

QString ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(GenerateReport, RunShowsThePreviewWritesTheTextFileOrPrints) {
  r.Details = true;
  r.Columns = {&hb::FlexFldActiviteit(), &hb::FlexFldDatum(), &hb::FlexFldDuur()};
  for (int i = 0; i < 90; ++i) rows.rows.push_back({piet, i < 45 ? k1 : k2, a1, 1 + i % 28, 30});
  QTemporaryDir dir;
  hb::TScriptedDialogs dialogs;

  // Preview plus text file: the window shows every page, maximised at 100 percent; the file
  // has the rows and is closed after the run, so the next run writes none.
  r.ScreenOrFile = false;
  r.OutputFile = dir.filePath("rapport.txt");
  TShownPreview seen;
  WatchPreview(seen);
  ASSERT_TRUE(dm.Run(r, rows));
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.maximized);
  EXPECT_EQ(seen.zoom, 100);
  EXPECT_GE(seen.pages, 2);
  EXPECT_EQ(seen.pageLabel, QString("Pagina 1 van %1").arg(seen.pages));
  const QString text = ReadAll(dir.filePath("rapport.txt"));
  EXPECT_EQ(text.count("Overleg\t"), 90 + 2);  // the rows and a sub total per customer
  EXPECT_TRUE(text.contains("Totaal generaal\t\t45:00\r\n"));
  EXPECT_FALSE(dm.File.IsOpen());
  EXPECT_TRUE(dm.File.FileName.isEmpty());

  // Screen only, no data: the message, no window, and the earlier file stays as it was.
  r.ScreenOrFile = true;
  const auto all = rows.rows;
  rows.rows.clear();
  seen = {};
  EXPECT_FALSE(dm.Run(r, rows));
  EXPECT_EQ(dialogs.LastText(), "Geen gegevens te rapporteren");
  EXPECT_EQ(ReadAll(dir.filePath("rapport.txt")), text);
  rows.rows = all;
  r.OutputFile.clear();
  WatchPreview(seen);
  ASSERT_TRUE(dm.Run(r, rows));
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"rapport.txt"}));

  // To the printer: a PDF-file printer gets all pages.
  r.ScreenOrFile = false;
  QPrinter& printer = hb::ProgramPrinter();
  const QPrinter::OutputFormat format = printer.outputFormat();
  const QString printerFile = printer.outputFileName();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printer.pdf"));
  dialogs.Clear();
  EXPECT_TRUE(dm.Run(r, rows));
  EXPECT_TRUE(dialogs.Shown().isEmpty()) << qPrintable(dialogs.Texts().join('\n'));
  QProcess pdf;
  pdf.start("pdfinfo", {dir.filePath("printer.pdf")});
  pdf.waitForFinished(30000);
  const QString info = QString::fromUtf8(pdf.readAllStandardOutput());
  EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(seen.pages))))
      << qPrintable(info);
  EXPECT_TRUE(info.contains("Hourbook rapport")) << qPrintable(info);

  // A printer that cannot be used: the reason, and false.
  printer.setOutputFileName(dir.filePath("ontbreekt/printer.pdf"));
  EXPECT_FALSE(dm.Run(r, rows));
  EXPECT_EQ(dialogs.LastText(), "De printer kan niet worden gebruikt");
  printer.setOutputFormat(format);
  printer.setOutputFileName(printerFile);
}

}  // namespace
