// TdmDBase: the data module. It owns the three data tables for the whole run — URSTAM
// (master data and the MaxID row), URAUTOR (authorisations and memberships) and URUREN
// (hour records) — in the data folder, each with its ".CDX":
//
//   TdmDBase dm(vrt);
//   dm.Start(arguments, loginName);   // structure check, open, daily reindex; on failure the
//                                     // forced check, one retry, else termination
//   dm.tblUren.Append(); ...
//
// The tables are opened exclusively, so one program at a time works on a data folder.
// Opening a table attaches its ".CDX" and selects its order: URSTAM TYPEID, URAUTOR
// TYPMEDEW, URUREN TIJD. A new master data item gets the type letter of the stam filter and
// the next ID: IDs are unique over all types, kept as the highest ID handed out in the MaxID
// row (TYPE "I", OBJECT "MAXID", AFKORTING "MXID") and written as ten digits ("0000000042").
//
// Stam type numbers used here: 1 employee (MEDEWERKER / TIJD), 2 customer (KLANT / TIJDK),
// 3 activity (ACTIVITEIT / TIJDA), 4 product (PRODUCT / TIJDP).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "data/stamfilter.h"
#include "data/vrtdbfdataset.h"
#include "dbf/dbfdataset.h"
#include "platform/datasource.h"
#include "platform/inifile.h"

namespace hb {

class TvrtMetaDataset;

// The program's ini file class: a plain ini file.
using THBIniFile = TIniFile;

class TdmDBase {
 public:
  explicit TdmDBase(TVrtDbfDataSet& vrt);
  ~TdmDBase();
  TdmDBase(const TdmDBase&) = delete;
  TdmDBase& operator=(const TdmDBase&) = delete;

  TDbfDataSet tblStam;
  TDbfDataSet tblAutor;
  TDbfDataSet tblDummy;  // no table of its own; opens "OKUREN.DBF"
  TDbfDataSet tblUren;
  TDataSource dsStam;
  TDataSource dsAutor;
  TDataSource dsUren;

  // The creation steps: data folder rule, structure check (asking before each change),
  // OpenTables with the daily reindex, and on an error the forced check and one retry.
  // Does nothing when the program is terminating; requests termination when the database
  // cannot be opened.
  void Start(const QStringList& arguments, const QString& loginName);

  // Opens URSTAM, URAUTOR and URUREN exclusively in the data folder; fills a new database
  // with sample data; identifies the logged-in employee. Raises on an open error.
  void OpenTables();
  void CloseTables();
  void FlushTables();
  static bool IsEditing(const TDataSet& table);

  void AllocateId();
  // The highest item ID in URSTAM, deleted rows included (the MaxID row left out).
  qint64 HighestStamId();
  void RecalcMaxId();
  bool RenumberDoubleIds();
  void CheckMultipleMaxID();
  int NextId() const { return nextId_; }

  // Whether the table's file can be opened with exclusive sharing; if so the table is
  // reopened exclusively (shared when that fails). A table held exclusively already: true.
  bool TryExclusive(TDbfDataSet& table);
  bool IsStamUsed(int type, const QString& idText);
  void DeleteHoursOfStam(int type, const QString& idText);
  // Whether the current hour record's field of the type letter (M, K, A, P) holds id.
  bool ItemMatches(QChar typeLetter, int id);

  // Rebuilds all index files from the meta table (tables closed and reopened).
  bool Reindex(bool quiet);
  // Employee IDs that hour rows, or authorisation rows of IDs already handed out, refer to
  // while the employee list (loaded from URSTAM) has no such employee: what a master data
  // table cut short or restored from an older copy leaves behind. withHours receives those
  // that own hours. Sorted; empty for sound tables (and for the authorisations that a new
  // database prepares for the first login, whose ID is not handed out yet).
  QList<qint64> EmployeesMissingFromStam(QList<qint64>* withHours = nullptr);
  // Puts an employee row back for each ID: named name for the ID named, "MEDEWERKER <ID>"
  // for the others, so that the hours and authorisations have their owner again. The MaxID
  // row is raised to the highest ID restored. False when a row could not be written (logged).
  bool RestoreEmployees(const QList<qint64>& ids, qint64 namedId, const QString& name);

  // Rebuilds one table's index file from the meta table's tag definitions after it was
  // found damaged while the program runs (the week load reads a record twice): the table is
  // closed, rebuilt with the progress window, reopened on its order, and one message says
  // so. False when the rebuild failed (shown).
  bool RepairIndex(TDbfDataSet& table);
  // Whether the daily reindex is due by [Options] of ini at this run's now.
  bool DailyReindexDue(const TIniFile& ini) const;
  void ForceStructureCheck();
  void ShowMetaBrowser();

  void SetProgressHandler(TProgressHandler handler, const void* owner);
  void Progress(int minimum, int position, const QString& caption, int maximum);

  // ---- file maintenance (dmdbase_onderhoud.cpp)
  //
  // Each operation needs URUREN for itself and says so when it cannot have it. Whatever
  // happens, the three tables are open again afterwards as OpenTables leaves them (default
  // tags, no stam filter, deleted rows hidden). Nothing deletes hour records without one
  // question (default No) that says how many go, and before a pack removes deleted rows
  // for good the three tables are copied to a dated folder below "backup" in the data
  // folder (the last five are kept).

  // Reindex, IDs, departments, unused authorisations, overlaps, time blocks, pack.
  void Optimize();
  // Deletes the hour records that start in [from, to] (whole days), only those of one item
  // when onlyWithItem; then packs.
  void CleanUp(bool onlyWithItem, QChar typeLetter, const QString& itemName, double from,
               double to);
  // Checks the item references of the period's hour records; action 0 reports them in the
  // log, 1 links them to a recalled or new item, 2 deletes the hour records.
  void CheckStamData(int action, double from, double to);
  // Moves the period's hour records from one item to another of the same type.
  void ReplaceStam(QChar typeLetter, const QString& oldName, const QString& newName,
                   double from, double to);
  // Tables closed on entry: checks and repairs START and STOP of every hour record; true
  // when a record was deleted.
  bool CheckTimeBlocks();
  // Deletes hour records that overlap an earlier one of the same employee.
  void CheckOverlaps();
  void DeleteUnusedAuthorisations();
  // A moment on the planner grid (nearest slot; 23:59 stays). Raises EConvertError when
  // the result would be 24:00.
  double RoundToResolution(double moment) const;
  // Takes away the progress handler that owner set (the default display reports again).
  void RemoveProgressHandler(const void* owner);
  // The folder of the last backup made before a pack; empty when none was made.
  QString LastBackupFolder() const { return lastBackup_; }

  TvrtMetaDataset& Meta() const { return *meta_; }
  TStamFilter& StamFilter() { return filter_; }
  TVrtDbfDataSet& Vrt() const { return vrt_; }

  // The employee of the login name, found (or added) when the tables opened.
  qint64 LoginEmployeeId() const { return loginId_; }
  QString LoginEmployeeName() const { return loginEmployee_; }

  // Now as a moment (tests replace it).
  std::function<double()> Clock;

  // An item ID as stored: ten digits, left-padded with "0".
  static QString IdText(qint64 id);
  // An ID text as a number; def when it is empty or not a number.
  static qint64 IdValue(const QString& text, qint64 def);

 private:
  void AfterOpenTable(TDbfDataSet& table, const QString& tag, const QString& error);
  void BeforeCloseTable(TDbfDataSet& table, const QString& error);
  void AfterDeleteRow(TDbfDataSet& table);
  void CreateSampleData();
  // Before anything else at start: a data folder on read-only media, or tables that another
  // program holds, stop the program with one message saying so (false).
  bool DataFolderUsable();
  void StopUnusable(const QString& text);
  QString InUseText() const;
  QString ReadOnlyText() const;
  // At start, before the tables open: a quick look at the index file of each table. A
  // missing or damaged one is rebuilt from the tag definitions after one question (default
  // Yes); one that does not match its table (stale) is rebuilt with one message.
  // thorough: every key compared with its record (after a run that did not close).
  void CheckIndexFiles(bool thorough);
  // The file in the data folder that exists while this program has the tables open.
  QString RunMarkerPath() const;
  bool RebuildIndex(const QString& table);
  // At start, once the tables are open: hour rows without employee (left by a save that
  // was cut off) can never be shown; they are logged, deleted and reported once.
  void RemoveHoursWithoutEmployee();
  void IdentifyLoginEmployee();
  void LogStatus();
  double Now() const;

  // File maintenance helpers (dmdbase_onderhoud.cpp).
  struct TMaintenancePlan;
  bool TimeBlockWalk(bool apply, TMaintenancePlan& plan);
  void OverlapWalk(bool apply, TMaintenancePlan& plan);
  bool BackupTables();
  void RestoreTablesAfterMaintenance();

  TVrtDbfDataSet& vrt_;
  std::unique_ptr<TvrtMetaDataset> meta_;
  TStamFilter filter_;
  TProgressHandler progress_;
  qint64 nextId_ = 1;
  QString loginName_;
  qint64 loginId_ = 0;
  QString loginEmployee_;
  bool reopening_ = false;
  bool runMarker_ = false;  // this run created the run marker
  QString lastBackup_;
};

// The data module of this run (nullptr while none exists).
TdmDBase* DmDBase();

}  // namespace hb
