// The hours report as the report window composes it, without a screen: the choices of the
// window as plain values, the rules between them, the preset files and the report run.
//
//   TPrintChoices c = DefaultPrintChoices(QDate::currentDate());
//   LoadPresetFile("/data/Maand.urp", c);          // a missing file gives the defaults
//   ApplyOutputRules(c);                            // unchecks the heading fields' columns
//   TReportTarget target; target.OutputFile = "/tmp/rapport.txt";
//   TReportRunHooks hooks;                          // progress display, busy state
//   RunHoursReport(c, target, hooks);
//
// Headings and the selection field are kept by the internal key of their field, so that two
// fields with one description, or a description renamed in the settings, still group
// correctly. A preset stores them as positions in the lists of fields in use.
#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace hb {

class TFlexField;
class TReport;
class TReportPreview;

// The fields a report may be grouped or selected on, those in use, in list order: customer,
// activity, product, department, employee, work description, week number.
QList<TFlexField*> HeadingFields();

// One output column check box: the field key (the check box is "chkUitvoer" + key), the key
// in the preset section [Uitvoer] and the preset's default.
struct TOutputColumn {
  const char* FieldKey;
  const char* PresetKey;
  bool PresetDefault;
};
// The 20 output columns in screen order.
const QList<TOutputColumn>& OutputColumns();
// The field keys of the output columns in the order the report prints them.
const QStringList& OutputPrintOrder();
// Whether the column's check box is shown: some only while their field is in use, the
// overhead column never.
bool OutputColumnVisible(const QString& fieldKey);

struct TPrintChoices {
  int UserRange = 0;  // position in UserRangeChoices()
  bool Details = false;
  bool Voorlopig = false;  // include provisional records
  bool Overhead = false;   // include non-direct records
  QString MainKey;         // field keys; empty: none
  QString SubKey;
  QString VanafDatum, TotDatum;  // as entered
  bool NwPagPerRubriek = false;
  bool PagSubTotalen = false;
  bool Landscape = false;
  QString FontName = "Arial";
  int FontSize = 10;
  QString Titel;
  QString SelectionKey;  // empty: no selection
  QString SelectionText;
  bool SubTotalen = true;
  bool Totalen = true;
  bool Eindtotaal = true;
  QMap<QString, bool> Uitvoer;  // field key -> checked
};

// The window's state when it is created: the default period for today, the first and second
// heading, the font of the personal ini ([Print] FontName "Courier New", FontSize 8), the
// title "Urenverantwoording", customer, activity and duration columns checked.
TPrintChoices DefaultPrintChoices(const QDate& today);
// From the 5th of a month on, that month; on the 1st to 4th the whole previous month.
void DefaultPeriod(const QDate& today, QDate& from, QDate& to);

// The enabled state of each output column's check box (field key -> enabled).
QMap<QString, bool> OutputEnabled(const TPrintChoices& c);
// Unchecks the columns of customer, activity, product, department, employee and work
// description while their field is the main or the sub heading; unchecks page subtotals
// while main totals are off.
void ApplyOutputRules(TPrintChoices& c);

// The largest report font size.
constexpr int kMaxFontSize = 14;

// ---- the selection field

// What the selection text box offers for a field: the names of all items of that kind, an
// empty list for the work description (typed freely). keep is true for the week number,
// whose text is left as it is (typed freely too).
QStringList SelectionTextChoices(const QString& fieldKey, bool& keep);
// The work table filter for a selection: the hour table field (or expression) and the text
// its value must contain. Empty field: no selection.
void SelectionFilter(const QString& fieldKey, const QString& text, QString& filterField,
                     QString& filterText);

// ---- preset files (".urp", the quick report's ".qrp")

// Reads a preset into c in the window's order: user range (clamped to the logged-in
// employee's choices), switches, headings, period, layout, selection, totals; then the output
// rules are applied, then the output columns. A missing file gives every key its default.
void LoadPresetFile(const QString& fileName, TPrintChoices& c);
// Writes every key. Sections and keys in the built-in wording; booleans as 1 and 0. The file
// is replaced only when it was written completely; false with error otherwise.
bool SavePresetFile(const QString& fileName, const TPrintChoices& c, QString& error);
// The folder of report presets: [Paths] URP_path, else the data folder; ends in "/".
QString PresetFolder(const QString& extension = "urp");

// ---- the run

// Where a run goes.
struct TReportTarget {
  TReportPreview* Area = nullptr;  // built into this preview area (quick report)
  bool Printer = false;            // else the preview window
  QString OutputFile;              // the text file beside the preview; empty: none
  int FirstPage = 1, LastPage = 9999;
};

// The window's side of a run.
struct TReportRunHooks {
  // True at the start (hourglass, output buttons off); false at the end, on every path
  // (normal cursor, buttons on, progress hidden).
  std::function<void(bool busy)> Busy;
  // A progress display: text, gauge minimum, position and maximum; hidden when minimum
  // equals maximum.
  std::function<void(int minimum, int position, const QString& text, int maximum)> Progress;
  // One row of the report done.
  std::function<void()> Step;
};

// The report run: the period is checked ("Ongeldig datumbereik ingevuld"), the work table
// filled, ordered and filtered, the report settings filled and the report made. The work
// table is closed and deleted on every path. True when a report was made.
bool RunHoursReport(const TPrintChoices& c, const TReportTarget& target,
                    const TReportRunHooks& hooks);
// Stops a running fill or report.
void CancelHoursReport();

// The report settings of a run (steps of RunHoursReport; for tests).
void FillReportSettings(const TPrintChoices& c, double from, double to, TReport& r);

}  // namespace hb
