// The master data report: one list of the items of one kind (customers, activities, products,
// employees or departments) with their overhead code, rate factor, abbreviation, name and
// remark, in name order.
//
//   TStamReport& r = StamReport();
//   r.Kind = stKlant; r.Title = "Klant"; r.DataSet = &Dm().tblStam; r.Preview = true;
//   r.Run();                                      // preview window, or the program's printer
//   auto doc = r.Build(TPageLayout());            // the pages only (tests, PDF)
//
//   PrintStamgegevens({stKlant, stMedewerker}, true);   // one report per kind, fixed order
//
// While a report is made the table's display controls are suspended, the master data type
// filter is switched off (whatever kind the master data window showed last) and the table
// is ordered on "TYPEOBJECT"; afterwards filter, order and controls are as they were, also
// after an error. Errors of the page header and body are logged and shown ("Fout in
// PrintHeader: ...", "Fout in MasterRowPrint: ...").
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "data/stamtypes.h"

namespace hb {

class TDbfDataSet;
class TFlexField;
struct TPageLayout;
struct TReportDocument;

// The flex field that names a master data kind (its caption titles the report and the
// selection window's check box).
const TFlexField& StamReportField(TStamType kind);

class TStamReport {
 public:
  TStamType Kind = stKlant;
  QString Title;                   // the category title, after "Overzicht stamgegevens: "
  TDbfDataSet* DataSet = nullptr;  // the master table
  bool Preview = false;            // true: preview window; false: the printer
  std::function<void()> Progress;  // called after every record (optional)

  // Lays the report out on pages of the layout; null when it failed (shown and logged).
  std::shared_ptr<TReportDocument> Build(const TPageLayout& layout);
  // Lays the report out for the program's printer and shows it in the preview window or
  // prints it. False when the printer could not be used (its error is shown) or the report
  // failed.
  bool Run();
};

// The program's master data report.
TStamReport& StamReport();

// The overhead code the report prints: "Ind", "Ovh", "Afw", or empty for a direct item.
QString StamReportOverheadCode(int overhead);

// The kinds a master data print offers, in the order they are printed: customers,
// activities, products, employees, departments.
QList<TStamType> StamReportKinds();

// Prints one report per kind of kinds, in the order of StamReportKinds(), on the data
// module's master table; the category title is the kind's field description. False when
// a report could not be made.
bool PrintStamgegevens(const QList<TStamType>& kinds, bool preview);

}  // namespace hb
