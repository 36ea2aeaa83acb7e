// TdmPrintTable: the print work table, a private copy of one period's hour records that a
// report sorts and filters without touching the hour table's own indexes.
//
//   TdmPrintTable& work = *DmPrintTable();
//   work.FilterField.clear();
//   if (!work.Fill(from, to)) return;          // cancelled: the copy is gone already
//   work.SetOrder(&FlexFldKlant(), &FlexFldActiviteit());
//   work.FilterField = "KLANT"; work.FilterText = "0000000004";
//   ... the report reads work.tblTmpPrint ...
//   work.CloseAndDelete();
//
// The copy is "~URnnnnn.DBF" in the temp folder (a new name for every fill), with exactly the
// fields of URUREN; its order is one tag "TAG" in "~URnnnnn.CDX". The fill walks the hour
// table of the data module along its START tag from the period's first record and stops at
// the first record that starts on the day after the period. A record whose STOP cannot be
// read, lies before its START or past the end of the period is left out and logged, so one
// damaged row never cuts the report short. The work table is deleted again on every path that
// does not hand it to the caller: a cancel, an error of the fill or of the ordering.
#pragma once

#include <QString>
#include <functional>

#include "dbf/dbfdataset.h"

namespace hb {

class TFlexField;

class TdmPrintTable {
 public:
  TdmPrintTable();
  ~TdmPrintTable();  // deletes a work table still there
  TdmPrintTable(const TdmPrintTable&) = delete;
  TdmPrintTable& operator=(const TdmPrintTable&) = delete;

  // The work table: exclusive, filtered by its record filter, deleted records hidden, no
  // automatic flushing, no code page translation.
  TDbfDataSet tblTmpPrint;

  // The record filter: the hour table field of the selection (empty: every record), or
  // "WEEKNRSTR(START)" for the week text of the start, and the text it is compared with
  // (see Accepts).
  QString FilterField;
  QString FilterText;

  // The department ID of an employee ID, 0 when the employee has none; by default the
  // membership list of the master data.
  std::function<qint64(qint64 employeeId)> DepartmentOf;

  // Creates a new work table and copies the records of the days fromDate..toDate (moments;
  // their time of day is ignored). True when complete; false when cancelled, and the work
  // table is deleted then. Errors are raised after the work table was deleted.
  bool Fill(double fromDate, double toDate);

  // Indexes the work table on the key of main, then sub (either may be null); no index
  // without both. Errors are raised after the work table was deleted.
  void SetOrder(const TFlexField* main, const TFlexField* sub);
  // The index expression of a main and sub heading ("KLANT+ACTIVITEIT"); empty for none.
  static QString OrderExpression(const TFlexField* main, const TFlexField* sub);

  // Closes the work table and deletes its ".DBF" and ".CDX" (errors ignored).
  void CloseAndDelete();

  // The report window's Cancel: the running fill stops at the next record.
  void Cancel() { cancel_ = true; }
  bool Cancelled() const { return cancel_; }

  // Full name of the current work table; empty while there is none.
  QString FileName() const { return fileName_; }
  // Records left out by the last fill because of their STOP.
  int SkippedRows() const { return skipped_; }

 private:
  bool Accepts(TDataSet& table);

  QString fileName_;
  bool cancel_ = false;
  int skipped_ = 0;
};

// The work table module of this run (nullptr while none exists).
TdmPrintTable* DmPrintTable();

}  // namespace hb
