/*
 * Lays out the master data report of one kind on a report canvas and sends it to the preview
 * window or the printer. Build reads the master table through DataSet under a TTableGuard,
 * installs the page header as a canvas callback and walks every record, printing only those whose
 * TYPE letter belongs to Kind. Each part of the work runs inside Step, which turns an exception
 * into an EStepError naming the step; Build logs and shows it and returns null. Run takes the page
 * layout from the program's printer, and PrintStamgegevens calls Run once per chosen kind on the
 * one shared StamReport object.
 */
#include "reports/stamreport.h"

#include <QCoreApplication>
#include <QPrinter>
#include <algorithm>

#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "dbf/dbfdataset.h"
#include "platform/dialogservice.h"
#include "platform/frmreportpreview.h"
#include "platform/printersetup.h"
#include "platform/reportcanvas.h"
#include "platform/reportoutput.h"
#include "util/log.h"
#include "util/messages.h"

namespace hb {

namespace {

// Translates in the TStamReport context, the same context the QT_TRANSLATE_NOOP markers below use,
// so a marked step prefix or heading is found when printed.
QString Tr(const char* text) {
  return QCoreApplication::translate("TStamReport", text);
}

constexpr double kTabMargin = 0.02;  // inner margin of the columns, inches
constexpr int kShade = 5;            // shading of the heading line, percent

// What the report changes on the master table, put back when it ends whatever happens: the
// display controls, the type filter, the order and the current record.
class TTableGuard {
 public:
  // Reads filter, index and current record before anything is changed; an inactive table gets an
  // empty bookmark, which the destructor never goes back to.
  explicit TTableGuard(TDbfDataSet& table)
      : table_(table),
        filtered_(table.Filtered()),
        index_(table.IndexName()),
        bookmark_(table.Active() ? table.GetBookmark() : TBookmark()) {
    table_.DisableControls();
  }
  // Puts back only what differs, and nothing while the table is closed. An error is logged, not
  // rethrown, since this may run while an exception unwinds; EnableControls runs in every case to
  // pair the constructor's DisableControls.
  ~TTableGuard() {
    try {
      if (table_.Active()) {
        // Compared without letter case, so an index name that differs only in case is not set
        // again.
        if (table_.IndexName().compare(index_, Qt::CaseInsensitive) != 0)
          table_.SetIndexName(index_);
        if (table_.Filtered() != filtered_) table_.SetFiltered(filtered_);
        // The remembered record may be gone by now; an invalid bookmark leaves the table where the
        // report ended.
        if (!bookmark_.isEmpty() && table_.BookmarkValid(bookmark_)) table_.GotoBookmark(bookmark_);
      }
    } catch (const std::exception& e) {
      Log(QString::fromUtf8(e.what()));
    }
    table_.EnableControls();
  }
  // Not copyable: a copy would enable the controls a second time when destroyed.
  TTableGuard(const TTableGuard&) = delete;
  TTableGuard& operator=(const TTableGuard&) = delete;

 private:
  TDbfDataSet& table_;
  bool filtered_;
  QString index_;
  TBookmark bookmark_;
};

// An error inside one step of the report: the text names the step.
struct EStepError {
  // The translated step prefix followed by the text of the original exception.
  QString text;
};

// Runs body. An EStepError passes through unchanged, so an error raised inside a nested step keeps
// the innermost prefix; any other std::exception becomes an EStepError, e.g. "Fout in
// MasterRowPrint: " followed by its what() text.
template <class F>
void Step(const char* prefix, F&& body) {
  try {
    body();
  } catch (const EStepError&) {
    throw;
  } catch (const std::exception& e) {
    throw EStepError{QCoreApplication::translate("TStamReport", prefix) +
                     QString::fromUtf8(e.what())};
  }
}

// The named field of the current record, trimmed, so the one-letter TYPE test and the printed
// columns carry no surrounding spaces.
QString Field(TDbfDataSet& table, const char* name) {
  return table.FieldByName(name)->AsString().trimmed();
}

}  // namespace

// Any value other than the four named kinds, stMedewerker included, gives the employee field.
const TFlexField& StamReportField(TStamType kind) {
  switch (kind) {
    case stKlant:
      return FlexFldKlant();
    case stActiviteit:
      return FlexFldActiviteit();
    case stProduct:
      return FlexFldProduct();
    case stAfdeling:
      return FlexFldAfdeling();
    default:
      return FlexFldMedewerker();
  }
}

// Created on first use and reused by each PrintStamgegevens call, which overwrites Kind, Title,
// DataSet and Preview but leaves Progress as it was set before.
TStamReport& StamReport() {
  static TStamReport report;
  return report;
}

// The three overhead values get translated short codes; every other value gives an empty cell.
QString StamReportOverheadCode(int overhead) {
  switch (overhead) {
    case ohIndirect:
      return Tr("Ind");
    case ohOverhead:
      return Tr("Ovh");
    case ohAfwezig:
      return Tr("Afw");
    default:
      return QString();
  }
}

QList<TStamType> StamReportKinds() {
  return {stKlant, stActiviteit, stProduct, stMedewerker, stAfdeling};
}

// Returns null at once, with no message, when no table is set.
std::shared_ptr<TReportDocument> TStamReport::Build(const TPageLayout& layout) {
  if (!DataSet) return nullptr;
  TDbfDataSet& table = *DataSet;
  TReportCanvas c(layout);
  c.SetTitle(Preview ? Tr("Rapport Schermvoorbeeld") : Tr("Rapportage"));
  // The header callback reads this copy, taken when Build starts, by reference.
  const QString title = Title;
  // Called by the canvas for each page header; an error in it is reported with the PrintHeader
  // prefix.
  c.OnPrintHeader = [&title](TReportCanvas& c) {
    Step(QT_TRANSLATE_NOOP("TStamReport", "Fout in PrintHeader: "), [&] {
      // The margins are set to the page's unprintable border again at every header.
      const QMarginsF& m = c.Unprintable();
      c.SetMargins(m.left(), m.top(), m.right(), m.bottom());
      c.Home();
      c.ClearTabs();
      c.SetFont("Arial", 8);
      c.SetBold(true);
      c.Print(Tr("Hourbook: Overzicht stamgegevens: ") + title);
      c.SetBold(false);
      c.NewLine();
      c.HorizontalLine(c.MarginLeft(), c.PageWidth() - c.MarginRight(), c.DeviceUnits(3));
      c.NewLine();
      c.NewLine();
      // The remark takes what is left of the line up to the right margin: text past it
      // would be lost on paper.
      const double widths[] = {0.4, 0.4, 0.5, 2.1, 5.3};
      // Tabs are laid left to right, each cut to the space still left but never under 0.1 inch. On
      // a page 8.5 inches wide with 0.25 inch margins the first four tabs end at 3.65, so the
      // remark gets 4.6 inches instead of 5.3.
      double left = c.MarginLeft();
      const double right = c.PageWidth() - c.MarginRight();
      for (double width : widths) {
        const double w = std::max(0.1, std::min(width, right - left));
        c.SetTab(left, TJustify::Left, w, kTabMargin, 0);
        left += w;
      }
      // Shading is on for the heading row only and switched off after it, so body rows print
      // unshaded.
      c.SetTabShade(kShade);
      // The headings are only marked for translation here; Tr translates them when printed.
      for (const char* heading :
           {QT_TRANSLATE_NOOP("TStamReport", "Ovh"), QT_TRANSLATE_NOOP("TStamReport", "Tarief"),
            QT_TRANSLATE_NOOP("TStamReport", "Afk"), QT_TRANSLATE_NOOP("TStamReport", "Naam"),
            QT_TRANSLATE_NOOP("TStamReport", "Opmerking")})
        c.PrintTab(Tr(heading));
      c.NewLine();
      c.SetTabShade(0);
    });
  };

  try {
    // Made inside the try, so the table is put back before a catch below shows the error.
    TTableGuard guard(table);
    Step(QT_TRANSLATE_NOOP("TStamReport", "Fout in MasterBodyBefore: "), [&] {
      // The master data window leaves the table filtered on the kind it showed last.
      table.SetFiltered(false);
      // With the filter off the loop visits the records of every kind and skips the others by
      // their TYPE letter.
      table.SetIndexName("TYPEOBJECT");
      table.First();
    });
    // The canvas gives the body back the font it had before each page header.
    c.SetFont("Arial", 8);
    c.BeginDoc();
    const QChar letter = StamtypeToChar(Kind);
    // Stops at the table's end or when the canvas reports an abort; EndDoc runs in both cases.
    while (!table.Eof() && !c.Aborted()) {
      Step(QT_TRANSLATE_NOOP("TStamReport", "Fout in MasterRowPrint: "), [&] {
        // This return leaves only the printing step: the record is still passed in MasterRowAfter,
        // so the loop moves on.
        if (Field(table, "TYPE") != QString(letter)) return;
        c.PrintTab(StamReportOverheadCode(CharToOverhead(Field(table, "OVERHEAD"))));
        c.PrintTab(Field(table, "TARIEFFACT"));
        c.PrintTab(Field(table, "AFKORTING"));
        c.PrintTab(Field(table, "OBJECT"));
        c.PrintTab(Field(table, "OPMERKING"));
        c.NewLine();
        // A new page starts when two or fewer lines remain after this row.
        if (c.LinesLeft() <= 2) c.NewPage();
      });
      // Runs for every record visited, also those of other kinds: Progress is called and pending
      // events are handled during a long report.
      Step(QT_TRANSLATE_NOOP("TStamReport", "Fout in MasterRowAfter: "), [&] {
        if (Progress) Progress();
        QCoreApplication::processEvents();
        table.Next();
      });
    }
    c.EndDoc();
  } catch (const EStepError& e) {
    // An error after an abort is not shown; the document is dropped either way.
    if (!c.Aborted()) LogAndShow(e.text);
    return nullptr;
  } catch (const std::exception& e) {
    LogAndShow(Tr("Fout in MasterBodyBefore: ") + QString::fromUtf8(e.what()));
    return nullptr;
  }
  return c.Document();
}

bool TStamReport::Run() {
  TPageLayout layout;
  QPrinter* printer = nullptr;
  // The printer is obtained and measured first; either failing shows its error and nothing is
  // built.
  try {
    printer = &ProgramPrinter();
    layout = TPageLayout::FromPrinter(*printer);
  } catch (const std::exception& e) {
    Dialogs().Error(ProgramTitle(), QString::fromUtf8(e.what()));
    return false;
  }
  std::shared_ptr<TReportDocument> doc = Build(layout);
  // A null document returns false with no further message here.
  if (!doc) return false;
  // The preview case returns true however the window is closed.
  if (Preview) {
    TfrmReportPreview form(doc);
    form.exec();
    return true;
  }
  QString error;
  // Prints the pages from 1 to the document's page count; a failure shows the text PrintDocument
  // filled in.
  if (!PrintDocument(*doc, *printer, 1, doc->PageCount(), error)) {
    Dialogs().Error(ProgramTitle(), error);
    return false;
  }
  return true;
}

// Without a data module nothing is printed and the result is false. Kinds follow the fixed
// StamReportKinds order, so the order of kinds and any duplicates in it do not matter; the first
// failing report stops the rest, and an empty list prints nothing and gives true.
bool PrintStamgegevens(const QList<TStamType>& kinds, bool preview) {
  TdmDBase* dm = DmDBase();
  if (!dm) return false;
  TStamReport& report = StamReport();
  for (TStamType kind : StamReportKinds()) {
    if (!kinds.contains(kind)) continue;
    report.Kind = kind;
    report.Title = StamReportField(kind).CaptionNoAmp();
    report.DataSet = &dm->tblStam;
    report.Preview = preview;
    if (!report.Run()) return false;
  }
  return true;
}

}  // namespace hb
