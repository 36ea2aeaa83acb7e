/*
 * The data module over the dBase tables URSTAM, URAUTOR and URUREN. It opens them exclusively from
 * the data folder, hooks their open, close, insert and delete events, and hands out master data
 * IDs through the MaxID row (TYPE "I"). Start keeps a fixed order: path setup, a check that the
 * data folder can be used, the structure check, the index health check, opening, removal of hour
 * rows without an employee, and an optional daily reindex. A failed open leads to a forced
 * structure check and one more open, or to termination. A run marker file in the data folder
 * exists from the first open until destruction and makes the next start check the indexes
 * thoroughly.
 */
#include "data/dmdbase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>

#include "data/autorisatie.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "data/vrtmetadataset.h"
#include "dbf/diskfile.h"
#include "dbf/indexhealth.h"
#include "platform/dialogservice.h"
#include "platform/folders.h"
#include "platform/osfile.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/formats.h"
#include "util/log.h"
#include "util/messages.h"
#include "util/pathcontext.h"
#include "util/paths.h"
#include "util/textfuncs.h"

namespace hb {

namespace {

// The live instance that DmDBase returns. The constructor sets it, and the destructor clears it
// only while it still points at that object.
TdmDBase* current = nullptr;

QString Tr(const char* text) {
  return QCoreApplication::translate("dmDBase", text);
}

// The hour record field and tag of a stam type number (1..4); empty for others.
struct TTypeUse {
  QChar letter;
  const char* field;
  const char* tag;
};
TTypeUse TypeUse(int type) {
  switch (type) {
    case 1:
      return {'M', "MEDEWERKER", "TIJD"};
    case 2:
      return {'K', "KLANT", "TIJDK"};
    case 3:
      return {'A', "ACTIVITEIT", "TIJDA"};
    case 4:
      return {'P', "PRODUCT", "TIJDP"};
    default:
      return {' ', "", ""};
  }
}

// The letter is compared case-insensitively. "G" and any other letter give an empty field name,
// which ItemMatches treats as no match.
const char* FieldOfLetter(QChar letter) {
  switch (letter.toUpper().unicode()) {
    case 'M':
      return "MEDEWERKER";
    case 'K':
      return "KLANT";
    case 'A':
      return "ACTIVITEIT";
    case 'P':
      return "PRODUCT";
    default:
      return "";
  }
}

QString Text(const TDataSet& table, const char* field) {
  return table.FieldByName(field)->AsString();
}

void SetText(TDataSet& table, const char* field, const QString& value) {
  table.FieldByName(field)->SetAsString(value);
}

// Remembers a table's order and row and puts both back.
class TPlaceSaver {
 public:
  // recNo_ stays -1 for a closed or empty table, so the destructor then seeks no row. Errors while
  // putting the place back are swallowed because the destructor must not throw.
  explicit TPlaceSaver(TDbfDataSet& table) : table_(table) {
    tag_ = table.IndexName();
    if (table.Active() && !table.IsEmpty()) recNo_ = table.RecNo();
  }
  ~TPlaceSaver() {
    try {
      if (!table_.Active()) return;
      table_.SetIndexName(tag_);
      if (recNo_ > 0) table_.SetRecNo(recNo_);
    } catch (const std::exception&) {
    }
  }

 private:
  TDbfDataSet& table_;
  QString tag_;
  int recNo_ = -1;
};

}  // namespace

TdmDBase* DmDBase() {
  return current;
}

// Ten digits with leading zeros: 42 gives "0000000042". The fixed width makes string order follow
// numeric order for these IDs, which the seek to IdText(id + 1) in EmployeesMissingFromStam relies
// on.
QString TdmDBase::IdText(qint64 id) {
  return QString::number(id).rightJustified(10, '0');
}

// The text is trimmed first, so " 0000000042 " gives 42. Blank or non-numeric text gives def.
qint64 TdmDBase::IdValue(const QString& text, qint64 def) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  return ok ? v : def;
}

// Registers this object as the current one and gives it a system-time clock. Only URUREN is read
// with ASCII translation. The hooks attach each table's CDX index after opening, detach it before
// closing, and reopen a table after each delete. A URSTAM insert first allocates the next ID with
// controls disabled; on failure they are enabled again before the error passes on.
TdmDBase::TdmDBase(TVrtDbfDataSet& vrt)
    : dsStam(&tblStam),
      dsAutor(&tblAutor),
      dsUren(&tblUren),
      vrt_(vrt),
      meta_(std::make_unique<TvrtMetaDataset>(vrt)),
      filter_(tblStam) {
  current = this;
  Clock = [] { return DateTimeToMoment(QDateTime::currentDateTime()); };
  tblStam.Name = "tblStam";
  tblStam.SetTableName("URSTAM.DBF");
  tblStam.SetTranslateASCII(false);
  tblAutor.Name = "tblAutor";
  tblAutor.SetTableName("URAUTOR.DBF");
  tblAutor.SetTranslateASCII(false);
  tblDummy.Name = "tblDummy";
  tblDummy.SetTranslateASCII(false);
  tblUren.Name = "tblUren";
  tblUren.SetTableName("URUREN.DBF");
  tblUren.SetTranslateASCII(true);

  tblStam.AfterOpen = [this](TDataSet&) {
    AfterOpenTable(tblStam, "TYPEID", Tr("Fout tijdens openen index op stamtabel: "));
  };
  tblAutor.AfterOpen = [this](TDataSet&) {
    AfterOpenTable(tblAutor, "TYPMEDEW", Tr("Fout tijdens openen index op autorisatietabel: "));
  };
  tblUren.AfterOpen = [this](TDataSet&) {
    AfterOpenTable(tblUren, "TIJD", Tr("Fout tijdens openen index op urentabel: "));
  };
  tblStam.BeforeClose = [this](TDataSet&) {
    BeforeCloseTable(tblStam, Tr("Fout bij sluiten tblStam: "));
  };
  tblAutor.BeforeClose = [this](TDataSet&) {
    BeforeCloseTable(tblAutor, Tr("Fout bij sluiten tblAutor: "));
  };
  tblUren.BeforeClose = [this](TDataSet&) {
    BeforeCloseTable(tblUren, Tr("Fout bij sluiten tblUren: "));
  };
  tblStam.AfterDelete = [this](TDataSet&) { AfterDeleteRow(tblStam); };
  tblAutor.AfterDelete = [this](TDataSet&) { AfterDeleteRow(tblAutor); };
  tblUren.AfterDelete = [this](TDataSet&) { AfterDeleteRow(tblUren); };
  tblStam.BeforeDelete = [](TDataSet& t) { t.Refresh(); };
  tblStam.BeforeInsert = [this](TDataSet& t) {
    t.DisableControls();
    try {
      AllocateId();
    } catch (...) {
      t.EnableControls();
      throw;
    }
    t.EnableControls();
  };
  // TYPE always comes from the filter's current letter. ID, OVERHEAD and TOEGANG are filled only
  // when blank, with the ID that AllocateId has just put in nextId_.
  tblStam.AfterInsert = [this](TDataSet& t) {
    SetText(t, "TYPE", QString(filter_.Letter()));
    if (Text(t, "ID").trimmed().isEmpty()) SetText(t, "ID", IdText(nextId_));
    if (Text(t, "OVERHEAD").trimmed().isEmpty()) SetText(t, "OVERHEAD", "F");
    if (Text(t, "TOEGANG").trimmed().isEmpty()) SetText(t, "TOEGANG", "F");
  };
}

// A pending master data edit is settled before the tables close. Any error is logged rather than
// thrown, and a failed save falls back to a cancel.
TdmDBase::~TdmDBase() {
  // Shutdown: a pending master data edit is saved or dropped on the user's word.
  try {
    if (IsEditing(tblStam)) {
      if (Dialogs().Question(ProgramTitle(), Tr(" Huidige record Opslaan ?"), true))
        tblStam.Post();
      else
        tblStam.Cancel();
    }
  } catch (const std::exception& e) {
    Log(ExceptionText(e));
    try {
      tblStam.Cancel();
    } catch (const std::exception&) {
    }
  }
  try {
    filter_.Reset();
    CloseTables();
  } catch (const std::exception& e) {
    Log(ExceptionText(e));
  }
  // The run ends in order: the next start needs no thorough check. (Maintenance closes and
  // reopens the tables; the marker stays for the whole run.)
  if (runMarker_) QFile::remove(RunMarkerPath());
  if (current == this) current = nullptr;
}

// With no Clock set, the system time is used directly.
double TdmDBase::Now() const {
  return Clock ? Clock() : DateTimeToMoment(QDateTime::currentDateTime());
}

// Cleared after logging, so the same meta messages are never logged twice.
void TdmDBase::LogStatus() {
  for (const QString& text : meta_->Status) Log(text);
  meta_->Status.clear();
}

// ---- start

void TdmDBase::Start(const QStringList& arguments, const QString& loginName) {
  // nextId_ and the progress handler are reset on every start. When the data path is empty, it is
  // set to "data\" and the paths are looked up again; if that lookup fails, termination is
  // requested.
  if (ApplicationTerminating()) return;
  loginName_ = loginName.trimmed().toUpper();
  meta_->SetDatabaseName(Paths().ProgramFolder);
  meta_->SetTableName(TvrtMetaDataset::MetaTableName(Paths().ProgramFolder, Paths().ProgramName));
  meta_->IniFileName = ProgramIni().FileName();
  meta_->Arguments = arguments;
  progress_ = nullptr;
  nextId_ = 1;

  // A first start puts the tables in "data" below the program folder.
  if (ProgramIni().ReadString("Paths", "Data").isEmpty()) {
    ProgramIni().WriteString("Paths", "Data", "data\\");
    if (!LookupPaths()) {
      RequestApplicationTermination();
      return;
    }
  }

  meta_->SetTablePath(Paths().DataFolder);
  // The tables are closed first, so their own handles cannot make the exclusive test in
  // DataFolderUsable report them as in use.
  CloseTables();
  if (!DataFolderUsable()) return;
  // A run that ended without closing its tables (a crash, a kill, a power cut) may have
  // been cut off between a record and its keys anywhere in the tables.
  const bool unclean = QFileInfo::exists(RunMarkerPath());
  if (unclean) Log("Vorige sessie niet correct afgesloten: indexen worden volledig gecontroleerd");
  meta_->CheckAndUpdate(false);
  LogStatus();
  CheckIndexFiles(unclean);

  try {
    OpenTables();
    if (ApplicationTerminating()) return;
    RemoveHoursWithoutEmployee();
    THBIniFile& ini = ProgramIni();  // with what an administrator prepared
    // Reindex runs only when it is due and returns true. The stamp is written only when it differs
    // from the stored one.
    if (DailyReindexDue(ini) && Reindex(true)) {
      const QString now = DateTimeToStamp(Now()).trimmed();
      if (ini.ReadString("Options", "LastReindexStamp").trimmed() != now)
        ini.WriteString("Options", "LastReindexStamp", now);
      Log("Data reindexed");
    }
  } catch (const std::exception& e) {
    // Only errors other than "in use" and "read-only" get the forced structure check and one more
    // open. A second failure closes everything and requests termination.
    Log("Fout tijdens openen database: " + ExceptionText(e));
    // Tables another program holds, or media that cannot be written: no structure check
    // or reindex can mend that.
    if (dynamic_cast<const EDbfFileInUse*>(&e)) {
      StopUnusable(InUseText());
      return;
    }
    if (dynamic_cast<const EDbfReadOnlyMedia*>(&e)) {
      StopUnusable(ReadOnlyText());
      return;
    }
    Log("Geforceerde databasecontrole gestart");
    CloseTables();
    try {
      ForceStructureCheck();
    } catch (const std::exception& check) {
      LogAndShow(ExceptionText(check));
    }
    try {
      OpenTables();
    } catch (const std::exception& again) {
      Log(ExceptionText(again));
      LogAndShow(QCoreApplication::translate("dmDBase", "Database niet te openen (zie log)") +
                 "\n" + QCoreApplication::translate("dmDBase", "Programma gestopt."));
      CloseTables();
      RequestApplicationTermination();
    }
  }
}

QString TdmDBase::InUseText() const {
  return FormatText(QCoreApplication::translate(
                        "dmDBase", "De gegevensbestanden in %s zijn in gebruik door een ander "
                                   "programma."),
                    {NativePath(Paths().DataFolder)});
}

QString TdmDBase::ReadOnlyText() const {
  return FormatText(QCoreApplication::translate(
                        "dmDBase", "De gegevensmap %s is alleen-lezen; Hourbook moet er kunnen "
                                   "schrijven."),
                    {NativePath(Paths().DataFolder)});
}

// Callers return right after this call; the termination request does not stop them.
void TdmDBase::StopUnusable(const QString& text) {
  CloseTables();
  LogAndShow(QCoreApplication::translate("dmDBase", "Database niet te openen (zie log)") + "\n" +
             text + "\n" + QCoreApplication::translate("dmDBase", "Programma gestopt."));
  RequestApplicationTermination();
}

// Read-only storage stops at once. Each of the three tables that exists is then opened exclusively
// as a test, and only an "in use" error stops. Other open errors are left to OpenTables to report,
// and missing files are left to the structure check to create.
bool TdmDBase::DataFolderUsable() {
  const QString folder = Paths().DataFolder;
  const QStorageInfo storage(folder);
  if (storage.isValid() && storage.isReadOnly()) {
    Log("Gegevensmap alleen-lezen: " + folder);
    StopUnusable(ReadOnlyText());
    return false;
  }
  for (const char* name : {"URSTAM.DBF", "URAUTOR.DBF", "URUREN.DBF"}) {
    const QString path = FindExistingFile(folder + name);
    if (!QFileInfo(path).isFile()) continue;
    TOsFile test;
    if (test.Open(path.toStdString(), TShareMode::Exclusive, true)) continue;
    if (test.LastError() == TOsError::InUse) {
      Log("Bestand in gebruik door een ander programma: " + path);
      StopUnusable(InUseText());
      return false;
    }
  }
  return true;
}

// Off unless ReindexOnFirstStartup is set. A missing or unreadable last stamp counts as 0, so the
// first run is due. Otherwise it is due when the current stamp, read as an integer, exceeds the
// stored one by more than 86399.
bool TdmDBase::DailyReindexDue(const TIniFile& ini) const {
  if (!ini.ReadBool("Options", "ReindexOnFirstStartup", false)) return false;
  bool ok = false;
  qint64 last = ini.ReadString("Options", "LastReindexStamp").trimmed().toLongLong(&ok);
  if (!ok) last = 0;
  const qint64 now = DateTimeToStamp(Now()).trimmed().toLongLong();
  return now - last > 86399;
}

void TdmDBase::ForceStructureCheck() {
  meta_->ForceCheck();
  meta_->CheckAndUpdate(false);
  LogStatus();
}

void TdmDBase::ShowMetaBrowser() {
  meta_->ShowBrowser();
}

// ---- tables

void TdmDBase::OpenTables() {
  for (TDbfDataSet* table : {&tblStam, &tblAutor, &tblUren}) {
    table->Close();
    table->SetExclusive(true);
    table->SetDatabaseName(Paths().DataFolder);
    table->Open();
  }
  // Present from the first open until the data module ends; a start that finds it knows
  // the last run did not end in order.
  if (!runMarker_) {
    QFile marker(RunMarkerPath());
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      marker.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n");
      // runMarker_ is set only when the flush succeeds, so the destructor removes only a marker
      // this run wrote.
      runMarker_ = marker.flush();
    }
  }
  // An empty master data table gets sample data before the login employee is identified.
  if (tblStam.RecordCount() == 0) CreateSampleData();
  IdentifyLoginEmployee();
}

void TdmDBase::CloseTables() {
  tblStam.Close();
  tblAutor.Close();
  tblUren.Close();
}

void TdmDBase::FlushTables() {
  for (TDbfDataSet* table : {&tblAutor, &tblStam, &tblUren})
    if (table->Active()) table->FlushTable();
}

bool TdmDBase::IsEditing(const TDataSet& table) {
  return table.State() == TDataSetState::dsEdit || table.State() == TDataSetState::dsInsert;
}

// The CDX with the table's base name is taken from the data folder. A failure only warns, so the
// table stays open without that order.
void TdmDBase::AfterOpenTable(TDbfDataSet& table, const QString& tag, const QString& error) {
  try {
    const QString base = QFileInfo(table.TableName()).completeBaseName();
    table.AddIndexFile(FindExistingFile(Paths().DataFolder + base + ".CDX"));
    table.SetIndexName(tag);
  } catch (const std::exception& e) {
    ShowWarning(error + ExceptionText(e));
  }
}

void TdmDBase::BeforeCloseTable(TDbfDataSet& table, const QString& error) {
  try {
    if (table.Active()) table.SetIndexFiles({});
  } catch (const std::exception& e) {
    Log(error + ExceptionText(e));
  }
}

void TdmDBase::AfterDeleteRow(TDbfDataSet& table) {
  // The table is reopened on its order and row, so that the deleted row is gone from view.
  const QString tag = table.IndexName();
  // An empty table gives -1, so no row is sought. A row number past the end after the delete is
  // ignored.
  const int recNo = table.IsEmpty() ? -1 : table.RecNo();
  table.Close();
  table.Open();
  table.SetIndexName(tag);
  try {
    if (recNo > 0) table.SetRecNo(recNo);
  } catch (const std::exception&) {
  }
}

// ---- IDs

void TdmDBase::AllocateId() {
  const int recNo = tblStam.IsEmpty() ? -1 : tblStam.RecNo();
  filter_.Save();
  filter_.Reset();
  auto beforePost = tblStam.BeforePost;
  auto beforeInsert = tblStam.BeforeInsert;
  tblStam.BeforePost = nullptr;
  tblStam.BeforeInsert = nullptr;
  auto restore = [&] {
    tblStam.BeforePost = beforePost;
    tblStam.BeforeInsert = beforeInsert;
    filter_.Restore();
    try {
      if (recNo > 0) tblStam.SetRecNo(recNo);
    } catch (const std::exception&) {
    }
  };
  try {
    if (tblStam.Locate("TYPE", "I", loPartialKey)) {
      // A blank or too low MaxID is repaired upward: an ID once given is never given again.
      const qint64 stored = IdValue(Text(tblStam, "ID"), 0);
      const qint64 highest = HighestStamId();
      if (stored < highest)
        Log(FormatText(Tr("foutief MaxID: %d, omgezet naar: %d"), {stored, highest}));
      nextId_ = qMax(stored, highest) + 1;
      // Sought again because HighestStamId has walked the cursor to the end of the table.
      tblStam.Locate("TYPE", "I", loPartialKey);
      tblStam.Edit();
      SetText(tblStam, "ID", IdText(nextId_));
      tblStam.Post();
    } else {
      // A new MaxID row starts at the row count, at least 1. RecalcMaxId then sets it to the
      // highest ID, and a highest ID above 0 moves it one higher. For an empty table nextId_ stays
      // 1.
      Log("MaxID niet gevonden, wordt aangemaakt...");
      const int rows = qMax(1, tblStam.RecordCount());
      tblStam.Append();
      SetText(tblStam, "TYPE", "I");
      SetText(tblStam, "ID", IdText(rows));
      SetText(tblStam, "OBJECT", "MAXID");
      SetText(tblStam, "AFKORTING", "MXID");
      tblStam.Post();
      RecalcMaxId();
      const qint64 highest = HighestStamId();
      if (highest > 0) {
        nextId_ = highest + 1;
        if (tblStam.Locate("TYPE", "I", loPartialKey)) {
          tblStam.Edit();
          SetText(tblStam, "ID", IdText(nextId_));
          tblStam.Post();
        }
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// The MaxID row is skipped. The deleted-row setting and the controls are put back on both paths.
// The cursor is left at the end, so callers position it again.
qint64 TdmDBase::HighestStamId() {
  // Deleted rows count: their IDs may still be named by hour records and authorisations.
  const bool useDeleted = tblStam.UseDeleted();
  qint64 highest = 0;
  tblStam.DisableControls();
  try {
    tblStam.SetUseDeleted(true);
    for (tblStam.First(); !tblStam.Eof(); tblStam.Next()) {
      if (Text(tblStam, "TYPE") == "I") continue;
      highest = qMax(highest, IdValue(Text(tblStam, "ID"), 0));
    }
  } catch (...) {
    tblStam.SetUseDeleted(useDeleted);
    tblStam.EnableControls();
    throw;
  }
  tblStam.SetUseDeleted(useDeleted);
  tblStam.EnableControls();
  return highest;
}

// nextId_ is at least 1 and equals the highest ID, not one more. Without a MaxID row a message is
// shown and nothing is written.
void TdmDBase::RecalcMaxId() {
  filter_.Reset();
  nextId_ = qMax<qint64>(1, HighestStamId());
  if (!tblStam.Locate("TYPE", "I", loPartialKey)) {
    LogAndShow(Tr("MaxID niet gevonden!"));
    return;
  }
  const qint64 stored = IdValue(Text(tblStam, "ID"), 0);
  if (stored < nextId_)
    LogAndShow(FormatText(Tr("foutief MaxID: %d, omgezet naar: %d"), {stored, nextId_}));
  tblStam.Edit();
  SetText(tblStam, "ID", IdText(nextId_));
  SetText(tblStam, "OBJECT", "MAXID");
  SetText(tblStam, "AFKORTING", "MXID");
  tblStam.Post();
}

// IDs are compared trimmed, and the first row with an ID keeps it. A later duplicate is found
// again by bookmark after AllocateId has moved the cursor, and it gets the new ID. The scan then
// restarts with an empty set. With IDs 5, 7, 5 and MaxID 9, the third row gets 10, and one more
// pass finds nothing.
bool TdmDBase::RenumberDoubleIds() {
  filter_.Reset();
  bool any = false;
  bool again = true;
  while (again) {
    again = false;
    QSet<QString> seen;
    for (tblStam.First(); !tblStam.Eof(); tblStam.Next()) {
      if (Text(tblStam, "TYPE") == "I") continue;
      const QString id = Text(tblStam, "ID").trimmed();
      if (!seen.contains(id)) {
        seen.insert(id);
        continue;
      }
      const TBookmark row = tblStam.GetBookmark();
      const QString type = Text(tblStam, "TYPE"), object = Text(tblStam, "OBJECT");
      AllocateId();
      tblStam.GotoBookmark(row);
      tblStam.Edit();
      SetText(tblStam, "ID", IdText(nextId_));
      tblStam.Post();
      LogAndShow(FormatText(Tr("dubbel ID: %s %s %s, hernummerd naar: %s"),
                            {id, type, object, IdText(nextId_)}));
      any = true;
      again = true;  // from the first row again, with an empty list
      break;
    }
  }
  return any;
}

void TdmDBase::CheckMultipleMaxID() {
  filter_.Reset();
  // Each pass finds the first MaxID row, scans on for another, and deletes that second one. The
  // delete reopens the table, so the search starts over until only one MaxID row is left.
  for (;;) {
    if (!tblStam.Locate("TYPE", "I", loPartialKey)) return;
    // Every MaxID row after the first one goes.
    bool found = false;
    for (tblStam.Next(); !tblStam.Eof(); tblStam.Next()) {
      if (Text(tblStam, "TYPE") == "I") {
        found = true;
        break;
      }
    }
    if (!found) return;
    LogAndShow(Tr("Meervoudige MaxID records gevonden! Controleer ook de stamgegevens!"));
    tblStam.Delete();
  }
}

// ---- exclusive use and hour records of an item

bool TdmDBase::TryExclusive(TDbfDataSet& table) {
  // Held exclusively already: nothing to test. Held shared: closed for the test, which
  // the table's own handle would refuse otherwise, and reopened shared when refused.
  if (table.Active() && table.Exclusive()) return true;
  const bool wasActive = table.Active();
  table.Close();
  // The path comes from the table's folder and base name with ".DBF". An inactive table that fails
  // the test stays closed.
  const QString path = AddBackslash(NativePath(table.DatabaseName().trimmed())) +
                       QFileInfo(table.TableName().trimmed()).completeBaseName() + ".DBF";
  TOsFile test;
  if (!test.Open(FindExistingFile(path).toStdString(), TShareMode::Exclusive, true)) {
    if (wasActive) {
      try {
        table.Open();
      } catch (const std::exception&) {
      }
    }
    return false;
  }
  // The test handle is closed before the table opens exclusively. If that open fails, a shared
  // open is tried, and true is still returned because the test itself passed.
  test.Close();
  table.SetExclusive(true);
  try {
    table.Open();
  } catch (const std::exception&) {
    table.SetExclusive(false);
    try {
      table.Open();
    } catch (const std::exception&) {
    }
  }
  return true;
}

// Only types 1 to 4 can be in use. The row the seek lands on must carry exactly this ID, so a
// neighbouring key counts as unused. Any error also counts as unused, and the hour table's place
// is restored by TPlaceSaver.
bool TdmDBase::IsStamUsed(int type, const QString& idText) {
  const TTypeUse use = TypeUse(type);
  if (use.letter == ' ') return false;
  try {
    TPlaceSaver place(tblUren);
    tblUren.SetIndexName(use.tag);
    if (tblUren.IsEmpty()) return false;
    tblUren.Find(idText, false, true);
    return !tblUren.Eof() && Text(tblUren, use.field) == idText.trimmed();
  } catch (const std::exception&) {
    return false;
  }
}

void TdmDBase::DeleteHoursOfStam(int type, const QString& idText) {
  const TTypeUse use = TypeUse(type);
  if (use.letter == ' ') return;
  try {
    Log(FormatText("Wissen uren met stamtype \"%s\"=%s", {QString(use.letter), idText}));
    int count = 0;
    {
      // The place is restored when this block ends, before the count is logged. Errors after the
      // first log line are swallowed and leave no count line.
      TPlaceSaver place(tblUren);
      for (;;) {
        // Sought afresh after every delete: the table is reopened by it.
        tblUren.SetIndexName(use.tag);
        if (tblUren.IsEmpty()) break;
        tblUren.Find(idText, false, true);
        if (tblUren.Eof() || Text(tblUren, use.field) != idText.trimmed()) break;
        tblUren.Delete();
        ++count;
      }
      tblUren.FlushTable();
    }
    Log(FormatText("Stamtype \"%s\", ID=%s: %d records verwijderd",
                   {QString(use.letter), idText, count}));
  } catch (const std::exception&) {
  }
}

// Only the current hour row is compared; nothing is sought. An unreadable field gives -1.
bool TdmDBase::ItemMatches(QChar typeLetter, int id) {
  const char* field = FieldOfLetter(typeLetter);
  if (!*field || !tblUren.Active() || tblUren.IsEmpty()) return false;
  return IdValue(Text(tblUren, field), -1) == id;
}

// ---- maintenance used at start

bool TdmDBase::Reindex(bool quiet) {
  // Only URUREN is tested for exclusive use. It is closed again after the test, since TryExclusive
  // reopens it, and the tables are reopened whether or not the reindex ran.
  CloseTables();
  if (TryExclusive(tblUren)) {
    CloseTables();
    const bool ok = meta_->ReindexAll();
    LogStatus();
    OpenTables();
    return ok;
  }
  const QString text = FormatText(Tr("Voor herindexeren moet bestand %s exclusief geopend zijn!"),
                                  {tblUren.TableName()});
  if (quiet)
    Log(text);
  else
    LogAndShow(text);
  OpenTables();
  return false;
}

// ---- employees missing from a damaged master data table

QList<qint64> TdmDBase::EmployeesMissingFromStam(QList<qint64>* withHours) {
  // The result is the sorted union of employee IDs that hour rows or authorisations name but the
  // employee list lacks. withHours gets only those from hour rows. Errors are logged, and whatever
  // was found so far is still returned.
  QSet<qint64> missing, hours;
  auto unknown = [](qint64 id) { return id > 0 && !StamMedewerkers().FindById(id); };
  try {
    // One seek per employee along the order TIJD (employee, then start).
    if (tblUren.Active() && !tblUren.IsEmpty()) {
      TPlaceSaver place(tblUren);
      tblUren.SetIndexName("TIJD");
      tblUren.First();
      while (!tblUren.Eof()) {
        const qint64 id = IdValue(Text(tblUren, "MEDEWERKER"), -1);
        if (id <= 0 || id >= 9999999999LL) {
          tblUren.Next();
          continue;
        }
        if (unknown(id)) hours.insert(id);
        // Jumps past the rest of this employee's rows: after rows 3, 3, 3, 8 it reads 3, seeks
        // 0000000004 and lands on 8, then seeks 0000000009 and reaches the end. IDs outside
        // 1..9999999998 are stepped over row by row.
        tblUren.Find(IdText(id + 1), false, true);
      }
    }
    // Authorisations count up to the highest ID handed out (the MaxID row).
    qint64 maxId = 0;
    if (tblStam.Active()) {
      TPlaceSaver place(tblStam);
      filter_.Save();
      filter_.Reset();
      if (tblStam.Locate("TYPE", "I", loPartialKey)) maxId = IdValue(Text(tblStam, "ID"), 0);
      filter_.Restore();
    }
    if (tblAutor.Active() && maxId > 0) {
      TPlaceSaver place(tblAutor);
      for (tblAutor.First(); !tblAutor.Eof(); tblAutor.Next()) {
        const qint64 id = IdValue(Text(tblAutor, "MEDEWERKER"), -1);
        // Only IDs up to the MaxID value are counted. IDs of 0 and below are never unknown.
        if (id <= maxId && unknown(id)) missing.insert(id);
      }
    }
  } catch (const std::exception& e) {
    Log("EmployeesMissingFromStam: " + ExceptionText(e));
  }
  missing.unite(hours);
  QList<qint64> out(missing.begin(), missing.end());
  std::sort(out.begin(), out.end());
  if (withHours) {
    *withHours = QList<qint64>(hours.begin(), hours.end());
    std::sort(withHours->begin(), withHours->end());
  }
  return out;
}

bool TdmDBase::RestoreEmployees(const QList<qint64>& ids, qint64 namedId, const QString& name) {
  // The default access comes from the ini file, and any value other than space, "B", "F" or "A"
  // becomes "B".
  QString access = ProgramIni().ReadString("System", "DefaultAccess", "B").toUpper();
  if (access != " " && access != "B" && access != "F" && access != "A") access = "B";
  qint64 highest = 0;
  try {
    for (qint64 id : ids) {
      // Only namedId gets the given name; the others get "MEDEWERKER <id>". AFKORTING is the first
      // four characters of OBJECT.
      const QString object = id == namedId ? name : "MEDEWERKER " + QString::number(id);
      tblStam.Append();
      SetText(tblStam, "TYPE", "M");
      SetText(tblStam, "ID", IdText(id));
      SetText(tblStam, "OBJECT", object);
      SetText(tblStam, "AFKORTING", object.left(4));
      SetText(tblStam, "OPMERKING", object);
      SetText(tblStam, "TOEGANG", access);
      tblStam.Post();
      Log(FormatText("Medewerker hersteld: ID %s, %s", {IdText(id), object}));
      highest = qMax(highest, id);
    }
    filter_.Save();
    filter_.Reset();
    // MaxID is raised to the highest restored ID when it is lower; it is never lowered.
    if (tblStam.Locate("TYPE", "I", loPartialKey) && IdValue(Text(tblStam, "ID"), 0) < highest) {
      tblStam.Edit();
      SetText(tblStam, "ID", IdText(highest));
      tblStam.Post();
    }
    filter_.Restore();
    tblStam.FlushTable();
    return true;
  } catch (const std::exception& e) {
    // Rows posted before the error stay, and a row still being edited is cancelled.
    LogAndShow(ExceptionText(e));
    try {
      if (IsEditing(tblStam)) tblStam.Cancel();
    } catch (const std::exception&) {
    }
    return false;
  }
}

// ---- damaged and stale index files

namespace {

// "URSTAM.DBF" gives "URSTAM".
QString TableBase(const TDbfDataSet& table) {
  return QFileInfo(table.TableName()).completeBaseName().toUpper();
}

}  // namespace

bool TdmDBase::RebuildIndex(const QString& table) {
  // The messages the rebuild adds, including the text of a thrown error, are kept so that a
  // failure can show them; all of them are logged.
  const int before = int(meta_->Status.size());
  bool ok = false;
  try {
    ok = meta_->ReindexTable(table);
  } catch (const std::exception& e) {
    meta_->Status << ExceptionText(e);
  }
  const QStringList said = meta_->Status.mid(before);
  LogStatus();
  if (ok) {
    Log(FormatText("Index van tabel %s opnieuw opgebouwd", {table}));
  } else {
    QString text =
        FormatText(Tr("De index van tabel %s kon niet opnieuw worden opgebouwd."), {table});
    if (!said.isEmpty()) text += "\n" + said.join("\n");
    LogAndShow(text);
  }
  return ok;
}

QString TdmDBase::RunMarkerPath() const {
  return Paths().DataFolder + "HOURBOOK.RUN";
}

void TdmDBase::CheckIndexFiles(bool thorough) {
  struct TCheck {
    TDbfDataSet* table;
    const char* control;
  };
  QStringList damaged, stale;
  for (const TCheck& c : {TCheck{&tblStam, "TYPEID"}, TCheck{&tblAutor, "TYPMEDEW"},
                          TCheck{&tblUren, "TIJD"}}) {
    // Missing tables are skipped, as are tables without tag definitions or whose health check
    // throws. Each definition's tag name is the upper-cased part before "=".
    const QString name = TableBase(*c.table);
    const QString path = FindExistingFile(Paths().DataFolder + name + ".DBF");
    if (!QFileInfo(path).isFile()) continue;  // the structure check creates missing tables
    QStringList definitions;
    try {
      meta_->TagDefinitions(name, definitions);
    } catch (const std::exception&) {
      definitions.clear();
    }
    // Cleared so the messages of TagDefinitions are never logged.
    meta_->Status.clear();
    if (definitions.isEmpty()) continue;  // nothing to rebuild from
    std::vector<std::string> required;
    for (const QString& line : definitions)
      required.push_back(line.section('=', 0, 0).trimmed().toUpper().toStdString());
    TIndexHealth health;
    try {
      health = CheckIndexHealth(path.toStdString(), required, c.control, 16, thorough);
    } catch (const std::exception&) {
      continue;  // the table cannot be opened now; opening it reports why
    }
    if (health.State == TIndexState::Sound) continue;
    Log(FormatText("Index van tabel %s: %s", {name, QString::fromLocal8Bit(health.Detail)}));
    (health.State == TIndexState::Stale ? stale : damaged) << name;
  }

  // Damaged indexes are rebuilt only after one question that covers all of them. Stale ones are
  // rebuilt without asking, and only those that succeed are reported.
  if (!damaged.isEmpty()) {
    const QString names = damaged.join(", ");
    const QString question =
        FormatText(QCoreApplication::translate(
                       "dmDBase", "Het indexbestand van %s ontbreekt of is beschadigd."),
                   {names}) +
        "\n" +
        QCoreApplication::translate("dmDBase",
                                    "Opnieuw opbouwen uit de tabeldefinities?");
    if (Dialogs().Question(ProgramTitle(), question, true)) {
      for (const QString& name : damaged) RebuildIndex(name);
    } else {
      Log(FormatText("Index van %s niet opnieuw opgebouwd", {names}));
    }
  }
  if (!stale.isEmpty()) {
    QStringList rebuilt;
    for (const QString& name : stale)
      if (RebuildIndex(name)) rebuilt << name;
    if (!rebuilt.isEmpty())
      Dialogs().Information(
          ProgramTitle(),
          FormatText(QCoreApplication::translate(
                         "dmDBase",
                         "De index van %s liep niet gelijk met de tabel en is opnieuw opgebouwd."),
                     {rebuilt.join(", ")}));
  }
}

// The table is reopened exclusively only if it was open, and its tag is restored when it differs
// case-insensitively. A failed reopen returns false even after a successful rebuild, and the
// information message appears only on success.
bool TdmDBase::RepairIndex(TDbfDataSet& table) {
  const QString name = TableBase(table);
  Log(FormatText("Index van tabel %s beschadigd, wordt opnieuw opgebouwd", {name}));
  const QString tag = table.IndexName();
  const bool wasActive = table.Active();
  table.Close();
  const bool ok = RebuildIndex(name);
  if (wasActive) {
    try {
      table.SetExclusive(true);
      table.SetDatabaseName(Paths().DataFolder);
      table.Open();
      if (!tag.isEmpty() && table.IndexName().compare(tag, Qt::CaseInsensitive) != 0)
        table.SetIndexName(tag);
    } catch (const std::exception& e) {
      LogAndShow(ExceptionText(e));
      return false;
    }
  }
  if (ok)
    Dialogs().Information(
        ProgramTitle(),
        FormatText(QCoreApplication::translate(
                       "dmDBase", "De index van %s was beschadigd en is opnieuw opgebouwd."),
                   {name}));
  return ok;
}

void TdmDBase::RemoveHoursWithoutEmployee() {
  // Runs only in the TIJD order, where blank employees come first.
  if (!tblUren.Active() || tblUren.IndexName().compare("TIJD", Qt::CaseInsensitive) != 0) return;
  int count = 0;
  try {
    // In the order TIJD (employee, then start) a blank employee sorts first.
    for (;;) {
      // The delete reopens the table, so each pass starts from the first row again and stops at
      // the first row with an employee.
      tblUren.First();
      if (tblUren.Eof() || !Text(tblUren, "MEDEWERKER").trimmed().isEmpty()) break;
      Log("Foutief tijdblok gewist: geen medewerker " + QString("Recnr %1 ").arg(tblUren.RecNo()) +
          "M" + Text(tblUren, "MEDEWERKER") + "/K" + Text(tblUren, "KLANT") + "/A" +
          Text(tblUren, "ACTIVITEIT") + "/P" + Text(tblUren, "PRODUCT") + ": " +
          FormatMoment("dd-mm-yyyy hh:nn:ss", StampToDateTime(Text(tblUren, "START"))) +
          "  -  " +
          FormatMoment("dd-mm-yyyy hh:nn:ss", StampToDateTime(Text(tblUren, "STOP"))));
      tblUren.Delete();
      ++count;
    }
  } catch (const std::exception& e) {
    Log("RemoveHoursWithoutEmployee: " + ExceptionText(e));
  }
  // After any deletion the table is flushed, moved to its first row, and the count is shown.
  if (count == 0) return;
  tblUren.FlushTable();
  tblUren.First();
  ShowWarning(FormatText(QCoreApplication::translate(
                             "dmDBase", "%d onvolledige urenregels (zonder medewerker) gewist, "
                                        "zie het logbestand."),
                         {count}));
}

// ---- progress

void TdmDBase::SetProgressHandler(TProgressHandler handler, const void* owner) {
  // An empty handler clears this module's handler but leaves the one already given to the virtual
  // dataset.
  progress_ = handler;
  if (handler) vrt_.SetProgressHandler(std::move(handler), owner);
}

void TdmDBase::Progress(int minimum, int position, const QString& caption, int maximum) {
  if (progress_) progress_(minimum, position, caption, maximum);
}

// ---- a new database and the logged-in employee

void TdmDBase::CreateSampleData() {
  struct TKind {
    const char* letter;
    QString name;
    const char* abbreviation;
  };
  const TKind kinds[] = {
      {"M", QCoreApplication::translate("dmDBase", "Medewerker"), "med"},
      {"K", QCoreApplication::translate("dmDBase", "Klant"), "kl"},
      {"A", QCoreApplication::translate("dmDBase", "Activiteit"), "act"},
      {"P", QCoreApplication::translate("dmDBase", "Product"), "prd"},
  };
  // Three rows each for M, K, A and P. Each row's ID is read after Append, when the insert hook
  // has filled it, and before Post.
  QStringList ids[4];
  for (int k = 0; k < 4; ++k) {
    for (int n = 1; n <= 3; ++n) {
      tblStam.Append();
      SetText(tblStam, "TYPE", kinds[k].letter);
      SetText(tblStam, "OBJECT", kinds[k].name + QString::number(n));
      SetText(tblStam, "AFKORTING", kinds[k].abbreviation + QString::number(n));
      ids[k] << Text(tblStam, "ID");
      tblStam.Post();
    }
  }
  auto authorise = [this](const char* type, const QString& employee, const QString& item) {
    tblAutor.Append();
    SetText(tblAutor, "TYPE", type);
    SetText(tblAutor, "MEDEWERKER", employee);
    SetText(tblAutor, "VALUE", item);
    tblAutor.Post();
  };
  // Employee n is authorised for customer n, activity n and product n.
  for (int n = 0; n < 3; ++n) {
    authorise("K", ids[0][n], ids[1][n]);
    authorise("A", ids[0][n], ids[2][n]);
    authorise("P", ids[0][n], ids[3][n]);
  }
  // The employee that the first login adds gets the next ID and the same rights.
  const QString next = IdText(nextId_ + 1);
  for (int n = 0; n < 3; ++n) {
    authorise("K", next, ids[1][n]);
    authorise("A", next, ids[2][n]);
    authorise("P", next, ids[3][n]);
  }
  FlushTables();
  tblStam.First();
  tblAutor.First();
}

void TdmDBase::IdentifyLoginEmployee() {
  // The employee list, then the logged-in employee of the login name (added when unknown,
  // the password checked) and the master data lists he is authorised for.
  StamMedewerkers().LoadFromTable();
  // Once per run: maintenance reopens the tables, and the shown employee must stay the one
  // whose week is on screen.
  if (loginId_ != 0) return;
  // The name was trimmed and upper-cased in Start. An empty name leaves the login object's name as
  // it was.
  if (!loginName_.isEmpty()) LoginObject().SetUserName(loginName_);
  IdentifyUser();
  loginId_ = LoginMedewerker().ID;
  loginEmployee_ = LoginMedewerker().Naam;
}

}  // namespace hb
