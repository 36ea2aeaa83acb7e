/*
 * Builds the hours report: work rows are read, filtered by provisional, overhead and user range,
 * grouped into main and sub groups by their heading keys, and drawn on a report canvas as column
 * headings, detail rows, group totals and a grand total, with a copy to a text file when one is
 * open. TRun holds the state of one build, and Build drives it and turns a failing step into a
 * message. Run sends the result to the preview form or the printer, BuildInto keeps it for an
 * area, and PrintBuilt prints pages of that kept document. Report() and DmGenerateReport() each
 * give a single program-wide object.
 */
#include "reports/generatereport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPrinter>
#include <cmath>

#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/stamtypes.h"
#include "dbf/dbfdataset.h"
#include "platform/dialogservice.h"
#include "platform/frmreportpreview.h"
#include "platform/printersetup.h"
#include "platform/reportoutput.h"
#include "platform/reportpreview.h"
#include "reports/datasethandler.h"
#include "reports/eventpump.h"
#include "reports/reportheader.h"
#include "reports/reportlayout.h"
#include "reports/reportvalues.h"
#include "util/calendarfuncs.h"
#include "util/formats.h"
#include "util/log.h"
#include "util/pathcontext.h"

namespace hb {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TdmGenerateReport", text); }

// Durations are in days, so one minute is 1/1440.
constexpr double kOneMinute = 1.0 / 1440.0;
constexpr double kWrapSlack = 0.06;  // kept free right of a wrapped work description

// A key is compared without regard to case; a null field never matches.
bool IsKey(const TFlexField* field, const char* key) {
  return field && field->Key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- rows of a table

void TDbfReportRows::First() {
  // The field map is built anew for the table at each First; Read builds it when First was not
  // called.
  fields_.emplace(table_);
  // A table of this program alone (the work table) is read along its tag, in an order of
  // its own: from memory, read at once, when it is not too large.
  constexpr size_t kWholeTableBytes = size_t(64) << 20;
  // Only an open table held exclusively is read ahead, and only up to 64 MiB.
  if (table_.Active() && table_.Exclusive())
    TDatasetHandler::Of(table_).ReadAheadWholeTable(kWholeTableBytes);
  table_.First();
}
bool TDbfReportRows::Eof() const { return table_.Eof(); }
void TDbfReportRows::Next() { table_.Next(); }
// A false result tells the caller to skip the row; ReadAndSkip does so without calling Next.
bool TDbfReportRows::Read(TActieRec& rec) {
  if (!fields_) fields_.emplace(table_);
  return rec.GetActieRec(table_, *fields_);
}

// ---- settings

TReport::TReport() {
  Title = Tr("Urenverantwoording");
  // Without an employee the reference hours are 0 and the department is "-"; an empty name also
  // gives "-", which Qualifies takes as no department.
  ReferenceHours = [](const TStamObjPtr& employee) {
    return employee ? employee->ReferUren : 0.0;
  };
  DepartmentName = [](const TStamObjPtr& employee) {
    if (!employee) return QString("-");
    const QString name = AfdMedewerkers().AfdelingsNaamVan(employee->ID);
    return name.isEmpty() ? QString("-") : name;
  };
}

TReport& Report() {
  static TReport report;
  return report;
}

TdmGenerateReport& DmGenerateReport() {
  // The Debug setting is read once, at the first call.
  static TdmGenerateReport& module = [] () -> TdmGenerateReport& {
    static TdmGenerateReport m;
    m.Debug = ProgramIni().ReadBool("Debug", "Report", false);
    return m;
  }();
  return module;
}

// ---- one run

struct TdmGenerateReport::TRun {
  // The module, the report settings and the rows are referenced, not owned, and must outlive the
  // run.
  TdmGenerateReport& dm;
  TReport& r;
  TReportRows& rows;
  TReportCanvas c;
  TReportFile* file;  // null: no file
  // Set to 1 where column rows or totals are printed and to 2 after a group's heading; a new page
  // under a sub heading resets the column tab stops only at 1.
  int pageState = 0;
  bool eof = false;
  int wrapColumn = -1;  // column of the work description, -1 none
  // Count sets it, OnHeader restores it after a header, and FailureText names it.
  const char* step = "System-BeforePrint";  // the step running, for the failure text
  // The kinds of the columns and headings, looked up once for the run.
  QList<TValueKind> columnKinds;
  TValueKind mainKind = TValueKind::Other, subKind = TValueKind::Other;
  TEventPump pump;

  TRun(TdmGenerateReport& d, TReport& rep, TReportRows& rw, const TPageLayout& layout,
       TReportFile* f)
      : dm(d), r(rep), rows(rw), c(layout), file(f) {
    for (int i = 0; i < r.Columns.size(); ++i) {
      // A second column with the same key replaces the first as the wrapped column.
      if (IsKey(r.Columns[i], "werkzaamheden")) wrapColumn = i;
      columnKinds.append(ValueKindOf(*r.Columns[i]));
    }
    if (r.MainHeading) mainKind = ValueKindOf(*r.MainHeading);
    if (r.SubHeading) subKind = ValueKindOf(*r.SubHeading);
  }

  void Count(const char* event) {
    step = event;
    // Counting and logging happen only with Debug; the step is recorded always.
    if (!dm.Debug) return;
    const int n = ++dm.EventCounts[QString(event)];
    Log(QString("=%1=%2").arg(n).arg(event));
  }

  // -- reading

  QString KeyOf(const TFlexField* field, TValueKind kind) const {
    if (!field) return QString();
    if (kind == TValueKind::Afdeling) return r.DepartmentName(r.Current.Medewerker);
    return GroupKeyOf(r.Current, kind);
  }

  void ComputeKeys() {
    r.SubKey = KeyOf(r.SubHeading, subKind);
    // With the same field as main and sub heading the main key is one space for every row, so
    // there is one main group and only sub totals print, because EndMainGroup prints nothing for
    // that key.
    r.MainKey = (r.MainHeading && r.MainHeading == r.SubHeading)
                    ? QString(" ")
                    : KeyOf(r.MainHeading, mainKind);
  }

  bool Qualifies() const {
    const TActieRec& rec = r.Current;
    // A provisional row is left out unless asked for, and only while that field is in use; a row
    // whose activity, client or product is not direct is left out in the same way.
    if (FlexFldVoorlopig().InUse && rec.Voorlopig && !r.IncludeProvisional) return false;
    if (FlexFldOverhead().InUse && !r.IncludeNonDirect) {
      for (const TStamObjPtr& item : {rec.Activiteit, rec.Klant, rec.Product})
        if (item && item->Overhead != ohDirect) return false;
    }
    const qint64 own = r.Employee ? r.Employee->ID : 0;
    const qint64 its = TActieRec::ItemId(rec.Medewerker);
    // Range 0 gives the own rows, 1 the department's rows, any other value all rows. An employee
    // without a department, "-", sees only his own rows under range 1.
    switch (r.UserRange) {
      case 0:
        return its == own;
      case 1: {
        const QString department = r.DepartmentName(r.Employee);
        if (department == "-") return its == own;
        return r.DepartmentName(rec.Medewerker) == department;
      }
      default:
        return true;
    }
  }

  // Reads the current row and moves on to the first row that qualifies; eof when none.
  void ReadAndSkip() {
    while (!rows.Eof()) {
      // A cancel returns with eof still false; the callers check cancel_ themselves.
      if (dm.cancel_) return;
      if (!rows.Read(r.Current)) continue;  // rejected and deleted: on the next row already
      if (Qualifies()) {
        ComputeKeys();
        return;
      }
      // Progress is also reported for each skipped row.
      if (r.Progress) r.Progress(r);
      rows.Next();
    }
    eof = true;
  }

  // -- layout helpers

  void SpaceCheck(int lines) {
    if (c.LinesLeft() < lines) PageBreak();
  }

  void PageBreak() {
    // The main group's page subtotal goes before the break, and a main group with a duration gets
    // a "(vervolg)" line on the new page.
    if (r.PageSubTotals) EndMainGroup(true);
    c.NewPage();
    if (r.PageSubTotals && r.MainGroup.TotalDuration != 0) {
      c.PrintTab("--- " + r.MainGroup.GroupKey + " (vervolg)");
      c.NewLine();
    }
  }

  void BlankLine(bool toFile) {
    c.NewLine();
    if (toFile && file) file->EndLine();
  }

  void SetColumnTabs() {
    QList<TColumnSpec> specs;
    for (const TFlexField* f : r.Columns) specs.append({f->Width, f->RightAligned});
    hb::SetColumnTabs(c, specs);
  }

  // From a page header the line goes to the file on the first page only, so the file has
  // one heading line above its rows.
  void ColumnHeaderLine(bool inHeader) {
    // In the page header the file gets the heading line only on page 1; later pages send it to the
    // canvas alone.
    TReportFile* file = inHeader && c.CurrentPage() > 1 ? nullptr : this->file;
    c.NewLine();
    if (file) file->EndLine();
    // The space check is skipped inside a page header.
    if (!inHeader) SpaceCheck(3);
    c.SetTabShade(5);
    c.SetBold(true);
    c.SetItalic(true);
    for (const TFlexField* f : r.Columns) {
      c.PrintTab(f->CaptionNoAmp());
      if (file) file->WriteField(f->CaptionNoAmp());
    }
    c.NewLine();
    if (file) file->EndLine();
    if (!inHeader) SpaceCheck(3);
    c.SetBold(false);
    c.SetItalic(false);
    c.SetTabShade(0);
  }

  // The first column holds the label; every further column the group value.
  void TotalLine(const TGroupActieRec& group, const QString& label, bool toFile) {
    c.PrintTab(label);
    if (toFile && file) file->WriteField(label);
    for (int i = 1; i < r.Columns.size(); ++i) {
      const TFlexField* f = r.Columns[i];
      const QString value = group.FieldText(*f);
      // Compared in whole minutes, as shown: minus one minute stays black.
      const bool red = IsKey(f, "saldo") && std::llround(group.Saldo / kOneMinute) < -1;
      if (red) c.SetFontColor(Qt::red);
      c.PrintTab(value);
      if (red) c.SetFontColor(Qt::black);
      if (toFile && file) file->WriteField(value);
    }
    c.NewLine();
    if (toFile && file) file->EndLine();
  }

  // -- groups

  void StartMainGroup() {
    // Both groups start from the current row with fresh totals.
    r.MainGroupClosed = false;
    r.MainGroup.ResetTotals();
    r.MainGroup.Assign(r.Current);
    r.MainGroup.GroupKey = r.MainKey;
    r.SubGroup.ResetTotals();
    r.SubGroup.Assign(r.Current);
    r.SubGroup.GroupKey = r.SubKey;
    if (r.SubHeading) {
      BlankLine(true);
      // Room for seven lines keeps the group heading, column headings and a first row together.
      SpaceCheck(7);
    }
    pageState = 1;
    SetColumnTabs();
    // Without a sub heading the column headings come from each page header instead.
    if (!r.SubHeading) return;
    c.SetBold(true);
    c.Print(r.MainKey);
    c.SetBold(false);
    if (file) file->WriteText(r.MainKey);
    pageState = 2;
    ColumnHeaderLine(false);
  }

  void EndSubGroup() {
    TGroupActieRec& sub = r.SubGroup;
    // Balance is duration minus reference hours: 1.5 worked against 1.25 gives 0.25, added with
    // the reference hours to the main group.
    sub.Saldo = sub.TotalDuration - sub.ReferUren;
    r.MainGroup.Saldo += sub.Saldo;
    r.MainGroup.ReferUren += sub.ReferUren;
    // Printed only when sub totals are on, the key is not empty and the main group has not already
    // been closed.
    if (r.SubTotals && !sub.GroupKey.isEmpty() && !r.MainGroupClosed) {
      pageState = 1;
      if (r.Details) {
        c.SetItalic(true);
        c.SetUnderline(true);
      }
      TotalLine(sub, sub.GroupKey, true);
      if (r.Details) {
        BlankLine(true);
        c.SetItalic(false);
        c.SetUnderline(false);
      }
      SpaceCheck(7);
    }
    // The sub group always starts afresh, so the main group's balance counts each sub group once.
    sub.ResetTotals();
    sub.GroupKey = r.SubKey;
  }

  void EndMainGroup(bool pageSubTotal) {
    TGroupActieRec& main = r.MainGroup;
    // A page subtotal of a main group without duration prints nothing.
    if (pageSubTotal && main.TotalDuration == 0) return;
    if (!pageSubTotal) {
      // Also for the single group of a report whose main and sub heading are the same field.
      r.GrandTotal.Saldo += main.Saldo;
      r.GrandTotal.ReferUren += main.ReferUren;
    }
    // The one-space main key of equal headings prints no total of its own.
    if (main.GroupKey == " " && !pageSubTotal) return;
    const bool blank = r.SubHeading || r.Details;
    if (r.MainTotals && !main.GroupKey.isEmpty() && !r.MainGroupClosed) {
      pageState = 1;
      // Page subtotals go to the canvas only; the text file gets each group's total once.
      const bool toFile = !pageSubTotal;
      if (blank) BlankLine(toFile);
      TotalLine(main, pageSubTotal ? "--Subtotaal " + main.GroupKey : main.GroupKey, toFile);
      if (blank) BlankLine(toFile);
    }
    if (!pageSubTotal) {
      // Closing marks the main group, so no sub total prints again until StartMainGroup opens the
      // next one.
      r.MainGroupClosed = true;
      main.ResetTotals();
      r.SubGroup.ResetTotals();
      SpaceCheck(7);
    }
  }

  void PrintGrandTotal() {
    if (!r.PrintGrandTotal) return;
    // The grand total starts its own page when each main group does.
    if (r.NewPagePerMainGroup) c.NewPage();
    pageState = 1;
    BlankLine(true);
    SpaceCheck(3);
    // Tab stops are set when no page set them, so the total line has columns.
    if (c.Tabs().isEmpty()) SetColumnTabs();
    TotalLine(r.GrandTotal, Tr("Totaal generaal"), true);
    SpaceCheck(3);
  }

  void DetailRow() {
    // The work description's lines, first line and continuations, are cut beforehand, so a
    // row that does not fit as a whole starts on a new page instead of leaving its
    // continuation lines to the next one.
    QStringList pieces;
    // The column texts are kept in values, reused from row to row.
    values.resize(r.Columns.size());
    for (int i = 0; i < r.Columns.size(); ++i) values[i] = DetailText(r.Current, columnKinds[i]);
    if (wrapColumn >= 0) {
      // After the first piece, the rest is cut to 255 characters; 300 characters could give a
      // first line of 60 and at most 255 more on continuation lines.
      QString rest = TReportFile::Clean(values[wrapColumn]);
      const int n = LineBreakPos(c, rest, WrapWidth());
      pieces.append(rest.left(n));
      rest = rest.mid(n).left(255);
      while (!rest.isEmpty()) {
        const int m = LineBreakPos(c, rest, WrapWidth());
        pieces.append(rest.left(m));
        rest = rest.mid(m);
      }
    }
    // A wrapped row moves whole to a new page when its lines do not fit: 3 pieces with 2 lines
    // left break first.
    if (pieces.size() > 1 && c.LinesLeft() < pieces.size()) PageBreak();
    for (int i = 0; i < r.Columns.size(); ++i) {
      const QString& value = values[i];
      // The file gets the full uncleaned value; the canvas gets the cleaned text or the first
      // piece.
      if (file) file->WriteField(value);
      if (i == wrapColumn)
        c.PrintTab(pieces.first());
      else
        c.PrintTab(TReportFile::Clean(value));
    }
    c.NewLine();
    if (file) file->EndLine();
    for (int line = 1; line < pieces.size(); ++line) {
      for (int i = 0; i < r.Columns.size(); ++i)
        c.PrintTab(i == wrapColumn ? pieces[line] : QString());
      c.NewLine();
    }
    SpaceCheck(3);
  }

  QList<QString> values;  // the detail row's column texts

  double WrapWidth() const {
    // 0 when the wrapped column has no tab stop yet.
    if (wrapColumn < 0 || wrapColumn >= c.Tabs().size()) return 0;
    return c.Tabs().at(wrapColumn).Width - kWrapSlack;
  }

  void RowPrint() {
    Count("Master-RowPrint");
    r.SubGroup.Assign(r.Current);
    r.SubGroup.AddToTotals(r.Current);
    // Reference hours are set, not added, from the row's employee, so a sub group holds those of
    // its last row.
    r.SubGroup.ReferUren = r.ReferenceHours(r.Current.Medewerker);
    r.MainGroup.Assign(r.Current);
    r.MainGroup.AddToTotals(r.Current);
    r.GrandTotal.Assign(r.Current);
    r.GrandTotal.AddToTotals(r.Current);
    // Printed after it was added, so a page subtotal at the space check after the row counts it.
    if (r.Details) DetailRow();
  }

  // -- header

  TReportHeader Header() const {
    // Built once per run, before the walk, and shown on each page.
    TReportHeader h;
    h.Title = r.Title;
    if (!r.MainHeading) {
      h.Rubricering = Tr("geen");
    } else {
      h.Rubricering = r.MainHeading->CaptionNoAmp();
      if (r.SubHeading && r.SubHeading != r.MainHeading)
        h.Rubricering += " / " + r.SubHeading->CaptionNoAmp();
    }
    // A preset creation moment, when set, is shown instead of now.
    const double now = r.Created != 0 ? r.Created : DateTimeToMoment(QDateTime::currentDateTime());
    h.Created = DateText(now) + " " + FormatMoment("hh:nn", now);
    QStringList sel;
    if (r.SelectionField) sel << r.SelectionField->CaptionNoAmp() + " = " + r.SelectionText;
    if (r.IncludeNonDirect) sel << Tr("incl. overhead");
    if (r.IncludeProvisional) sel << Tr("incl. voorlopig");
    h.Selection = sel.join(", ");
    h.Period = Tr("%1 t/m %2").arg(DateText(r.FromDate), DateText(r.ToDate));
    h.UserRange = r.UserRange;
    if (r.UserRange == 0) h.UserRangeName = r.Employee ? r.Employee->Naam : QString();
    if (r.UserRange == 1) h.UserRangeName = r.DepartmentName(r.Employee);
    h.LogoFile = r.LogoFile;
    h.Landscape = r.Landscape;
    return h;
  }

  // The canvas calls this at each page start, also in the middle of a row or total. Step, font,
  // colour and, after page 1, tab stops are saved and restored, so the interrupted line carries on
  // as it was.
  void OnHeader(const TReportHeader& h) {
    const char* running = step;
    Count("System-PrintHeader");
    if (dm.PageStarted) dm.PageStarted(c.CurrentPage());
    const bool later = c.CurrentPage() > 1;
    const TTabSet saved = c.SaveTabs();
    const TCanvasFont font = c.Font();
    const QColor color = c.FontColor();
    c.SetBold(false);
    c.SetItalic(false);
    c.SetUnderline(false);
    c.SetFontColor(Qt::black);
    PrintReportHeader(c, h, c.CurrentPage() == 1 ? file : nullptr);
    if (later) c.RestoreTabs(saved);
    // Without a sub heading every page repeats the column headings; with one, only the tab stops
    // are set when the page starts within column rows.
    if (!r.SubHeading && !r.Columns.isEmpty()) {
      SetColumnTabs();
      ColumnHeaderLine(true);
    } else if (r.SubHeading && pageState == 1) {
      SetColumnTabs();
    }
    c.SetBold(font.Bold);
    c.SetItalic(font.Italic);
    c.SetUnderline(font.Underline);
    c.SetFontColor(color);
    step = running;
  }

  QString FailureText(const QString& error) const {
    const QString s(step);
    QString text;
    if (s == "System-BeforePrint") text = Tr("Fout in BeforePrintReport: %1");
    else if (s == "System.Print") text = Tr("Fout in ReportSystemPrint: %1");
    else if (s == "System-PrintHeader") text = Tr("Fout in PrintHeader: %1");
    else if (s == "Master-BodyBefore") text = Tr("Fout in MasterBodyBefore: %1");
    else if (s == "Master-GroupHeader") text = Tr("Fout in MasterGroupHeader: %1");
    else if (s == "Master-RowPrint") text = Tr("Fout in MasterRowPrint: %1");
    else text = Tr("Fout in MasterRowAfter: %1");
    return text.arg(error);
  }

  // -- the walk

  // False when cancelled.
  bool Walk() {
    Count("Master-BodyBefore");
    r.MainGroupClosed = false;
    // The three groups start from the first qualifying row.
    for (TGroupActieRec* g : {&r.GrandTotal, &r.MainGroup, &r.SubGroup}) {
      g->ResetTotals();
      g->Assign(r.Current);
    }
    bool first = true;
    while (!eof) {
      Count("Master-GroupHeader");
      // The first group always starts, so the column tab stops exist even for empty keys.
      if (first || r.MainKey != r.MainGroup.GroupKey) StartMainGroup();
      first = false;
      for (;;) {
        RowPrint();
        Count("Master-RowAfter");
        if (r.Progress) r.Progress(r);
        // The pump lets waiting events, such as a Cancel, through between rows.
        pump.Run();
        if (dm.cancel_) return false;
        rows.Next();
        ReadAndSkip();
        if (dm.cancel_) return false;
        const bool mainChanged = !eof && r.MainKey != r.MainGroup.GroupKey;
        // A sub group ends on a new sub key, and also whenever the main group ends.
        if (mainChanged || eof || r.SubKey != r.SubGroup.GroupKey) EndSubGroup();
        if (mainChanged || eof) {
          EndMainGroup(false);
          // The page break runs after the main group closed, so it adds no page subtotal.
          if (mainChanged && r.NewPagePerMainGroup) PageBreak();
          if (eof) PrintGrandTotal();
          break;
        }
      }
      Count("Master-GroupAfter");
    }
    return true;
  }
};

std::shared_ptr<TReportDocument> TdmGenerateReport::Build(TReport& report,
                                                          const TPageLayout& pageLayout,
                                                          TReportRows& rows, TBuildMode mode) {
  // Each build starts uncancelled; a Cancel during the walk sets cancel_.
  cancel_ = false;
  TPageLayout layout = pageLayout;
  layout.Landscape = report.Landscape;
  // Rows go to the file only when Run opened it beforehand.
  TRun run(*this, report, rows, layout, File.IsOpen() ? &File : nullptr);
  run.Count("System-BeforePrint");
  run.c.SetTitle(Tr("Hourbook report"));
  run.c.SetFont(report.FontName, report.FontSize);
  const TReportHeader header = run.Header();
  // The handler refers to run and header on the stack; it is valid only while Build is running.
  run.c.OnPrintHeader = [&run, &header](TReportCanvas&) { run.OnHeader(header); };

  try {
    run.Count("System.Print");
    rows.First();
    run.ReadAndSkip();
    if (cancel_) return nullptr;
    if (run.eof) {
      // For the screen and the printer an empty selection is a message and no report; a build into
      // memory gets a one-page document saying the same.
      if (mode == TBuildMode::Preview) {
        Dialogs().Information(Tr("Hourbook"), Tr("Geen gegevens te rapporteren"));
        return nullptr;
      }
      run.c.OnPrintHeader = nullptr;
      run.c.BeginDoc();
      run.c.NewLine();
      run.c.Print(Tr("Geen gegevens te rapporteren"));
      run.c.EndDoc();
      return run.c.Document();
    }
    run.c.BeginDoc();
    if (!run.Walk()) {
      run.c.Abort();
      return nullptr;
    }
    run.c.EndDoc();
  } catch (const std::exception& e) {
    // A failing step ends the report: half a report with wrong totals is worse than none.
    run.c.Abort();
    // A cancelled build ends without a message.
    if (!cancel_) LogAndShow(run.FailureText(QString::fromUtf8(e.what())));
    return nullptr;
  }
  return run.c.Document();
}

bool TdmGenerateReport::Run(TReport& report, TReportRows& rows) {
  const bool toFile = !report.OutputFile.isEmpty();
  // Output to a text file is also shown in the preview, so the printer is used only when neither
  // is asked for.
  const bool preview = report.ScreenOrFile || toFile;
  QPrinter& printer = ProgramPrinter();
  // The printer is taken over before anything is built: without one the run ends at once.
  if (!preview && !printer.isValid()) {
    LogAndShow(Tr("Geen printer beschikbaar"));
    return false;
  }
  // The page layout comes from the program printer for the preview as well.
  const TPageLayout layout = TPageLayout::FromPrinter(printer);
  if (toFile) {
    File.FileName = report.OutputFile;
    File.Open();
  }
  std::shared_ptr<TReportDocument> doc = Build(report, layout, rows, TBuildMode::Preview);
  // The text file replaces an existing one only for a report that was made: no data, a
  // failure or Cancel leave the old file as it was.
  if (doc)
    File.Close();
  else
    File.Discard();
  // The name is cleared so a later run without a file does not write to it.
  File.FileName.clear();
  if (!doc) return false;
  if (preview) {
    TfrmReportPreview form(doc);
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
    return true;
  }
  doc->Title = Tr("Hourbook rapport");
  QString error;
  // All pages, from 1 to the page count, are printed.
  if (!PrintDocument(*doc, printer, 1, doc->PageCount(), error)) {
    LogAndShow(error);
    return false;
  }
  return true;
}

bool TdmGenerateReport::BuildInto(TReport& report, TReportRows& rows, TReportPreview& area) {
  const TPageLayout layout = TPageLayout::FromPrinter(ProgramPrinter());
  // The document is kept for PrintBuilt; a failed build sets it to null, and PrintBuilt then
  // returns false.
  built_ = Build(report, layout, rows, TBuildMode::Memory);
  if (!built_) return false;
  area.SetDocument(built_);
  area.ZoomToWidth();
  return true;
}

bool TdmGenerateReport::PrintBuilt(int fromPage, int toPage) {
  if (!built_) return false;
  QString error;
  if (!PrintDocument(*built_, ProgramPrinter(), fromPage, toPage, error)) {
    Dialogs().Warning(Tr("Hourbook"), error);
    return false;
  }
  return true;
}

void TdmGenerateReport::ClosePreview(TReportPreview& area) {
  // Only the area lets go of the document; the one kept for PrintBuilt stays.
  area.SetDocument(nullptr);
}

}  // namespace hb
