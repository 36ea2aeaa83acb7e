// The hours report: the report settings (TReport) and the generator (TdmGenerateReport) that
// walks the ordered, filtered print work table and lays the report out on a report canvas.
//
//   TReport& r = Report();
//   r.MainHeading = &FlexFldKlant(); r.SubHeading = &FlexFldActiviteit();
//   r.Columns = {&FlexFldActiviteit(), &FlexFldDuur()};
//   r.FromDate = ...; r.ToDate = ...; r.Details = true;
//   TDbfReportRows rows(DmPrintTable()->tblTmpPrint);
//   auto doc = DmGenerateReport().Build(r, layout, rows, TBuildMode::Preview);
//
// Rows are read with the hour record reader; rows that do not qualify (provisional, overhead,
// the user range) are skipped. Groups: a main group per main heading key, a sub group per sub
// heading key, each with a total line; a grand total at the end; page subtotals at forced
// breaks inside a main group ("--Subtotaal", "(vervolg)"). Negative balances below minus one
// minute are printed in red.
#pragma once

#include <QFont>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "data/stamobj.h"
#include "platform/reportcanvas.h"
#include "reports/reportfile.h"
#include "timereg/groupactierec.h"

namespace hb {

class TDbfDataSet;
class TFlexField;
class TReportPreview;

// The rows a report reads, in report order: the print work table, or a list in tests.
class TReportRows {
 public:
  virtual ~TReportRows() = default;
  virtual void First() = 0;
  virtual bool Eof() const = 0;
  virtual void Next() = 0;
  // Reads the current row into rec. False when the row was rejected by the reader: the source
  // then stands on the row that followed it.
  virtual bool Read(TActieRec& rec) = 0;
};

// The rows of a table (the print work table) through the hour record reader.
class TDbfReportRows : public TReportRows {
 public:
  explicit TDbfReportRows(TDbfDataSet& table) : table_(table) {}
  void First() override;
  bool Eof() const override;
  void Next() override;
  bool Read(TActieRec& rec) override;

 private:
  TDbfDataSet& table_;
  std::optional<TActieFields> fields_;  // looked up once per run, at First
};

class TReport {
 public:
  TReport();

  TActieRec Current;
  TGroupActieRec GrandTotal, MainGroup, SubGroup;
  QString MainKey, SubKey;
  bool MainGroupClosed = false;

  const TFlexField* SelectionField = nullptr;
  QString SelectionText;
  const TFlexField* MainHeading = nullptr;
  const TFlexField* SubHeading = nullptr;
  QList<const TFlexField*> Columns;  // print order; the first is the sub heading field
  bool ScreenOrFile = false;
  QString OutputFile;
  bool Landscape = false;
  double FromDate = 0, ToDate = 0;
  QString FontName = "Arial";
  double FontSize = 10;
  QString Title;
  TStamObjPtr Employee;  // the current employee
  QString LogoFile;
  bool Details = false;
  bool SubTotals = true;
  bool MainTotals = true;
  bool PrintGrandTotal = true;
  bool IncludeProvisional = false;
  bool IncludeNonDirect = false;
  int UserRange = 1;  // 0 own records, 1 the department's, 2 everyone's
  bool NewPagePerMainGroup = false;
  bool PageSubTotals = false;
  // Called once per row step (read or skipped).
  std::function<void(TReport&)> Progress;
  // Reference hours (days) of an employee; by default the employee's own.
  std::function<double(const TStamObjPtr&)> ReferenceHours;
  // The department name of an employee ("-" when none); by default from the master data.
  std::function<QString(const TStamObjPtr&)> DepartmentName;
  // Creation moment shown in the header (0: now).
  double Created = 0;
};

// The program's report settings.
TReport& Report();

enum class TBuildMode {
  Preview,  // no data: message box, no document
  Memory,   // no data: "Geen gegevens te rapporteren" on an empty page
};

class TdmGenerateReport {
 public:
  // Lays the report out; null when there was nothing to report (Preview mode), the run was
  // cancelled or failed (the failure is logged and shown, "Fout in MasterRowPrint: %s" and
  // the like, by the step it happened in). The report file named by the report is written alongside.
  std::shared_ptr<TReportDocument> Build(TReport& report, const TPageLayout& layout,
                                         TReportRows& rows, TBuildMode mode);

  // Run: the report to the preview (screen or file) or to the application's printer. True
  // when the report was executed.
  bool Run(TReport& report, TReportRows& rows);

  // The quick report: builds the report in memory (no text file; no data gives a page saying
  // so) and shows it in the caller's preview area, zoomed to the page width. False when the
  // build failed or was cancelled.
  bool BuildInto(TReport& report, TReportRows& rows, TReportPreview& area);
  // Prints pages fromPage..toPage of the report built last on the application's printer.
  bool PrintBuilt(int fromPage, int toPage);
  // Takes the built report out of the preview area.
  void ClosePreview(TReportPreview& area);
  std::shared_ptr<TReportDocument> Built() const { return built_; }

  // Cancel: the running build stops at the next row.
  void Cancel() { cancel_ = true; }

  // Called when a page starts (1-based), before its header; for progress displays and timing.
  std::function<void(int page)> PageStarted;

  // [Debug] Report: counts the events in the program log.
  bool Debug = false;
  QMap<QString, int> EventCounts;

  TReportFile File;

 private:
  struct TRun;
  bool cancel_ = false;
  std::shared_ptr<TReportDocument> built_;
};

TdmGenerateReport& DmGenerateReport();

}  // namespace hb
