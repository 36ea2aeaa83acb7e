/*
 * Connects a table handler to a dataset framework: it opens the table file, maps its fields to
 * framework field types, opens index files, selects an order and moves a cursor through records
 * for the framework's GetRecord calls. Records live as byte images in framework buffers. Reading
 * or writing a field lends such an image to the handler (With, Modify) and then puts the handler's
 * own record back. The cursor records where the dataset stands and whether the handler already
 * stands there (Synced); any step that may move the handler clears Synced, so the next step does a
 * GotoRecord first. Edits take a record lock, put the handler on the record, load the buffer and
 * rewrite or append it; memo values wait in the buffer until the post writes them.
 */
#include "dbf/dbfdataset.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>

#include "dbf/dbfhandler.h"
#include "dbf/exprdbf.h"
#include "dbf/exprhandler.h"
#include "dbf/exprlink.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/inifile.h"

namespace hb {

// The handler of one dataset. The dataset keeps its records in buffers of its own; the field
// conversions of the table layer work on the handler's record buffer, so a dataset buffer is
// lent to it for the time of a conversion and the handler's own record put back afterwards.
class TDbfDataSet::THandler : public DBFObject {
 public:
  // A copy of all of the handler's per-record state: record bytes, before-image, per-field change
  // flags and the record-changed flag. Restoring it undoes everything a lent buffer did.
  struct TSaved {
    std::vector<char> Record, Before;
    std::vector<bool> Changed;
    bool RecordChanged = false;
  };
  // Copies by value, so later changes to the handler's buffers leave the snapshot as it was.
  TSaved Save() const { return {record_, before_, changed_, recordChanged_}; }
  // std::copy writes as many bytes as the snapshot holds into the live buffers. This relies on the
  // snapshot coming from this same handler, with the same record length. The flags are assigned
  // whole.
  void Restore(const TSaved& s) {
    // In place: the expression links hold pointers into these buffers.
    std::copy(s.Record.begin(), s.Record.end(), record_.begin());
    std::copy(s.Before.begin(), s.Before.end(), before_.begin());
    changed_ = s.Changed;
    recordChanged_ = s.RecordChanged;
  }
  void Load(const QByteArray& data) {
    // Copies at most the record length. Shorter data leaves the tail of the handler's record as it
    // was. Example: record length 100 and data of 80 bytes: bytes 80 to 99 keep their previous
    // content. Longer data is cut off.
    const size_t n = std::min(size_t(data.size()), size_t(RecordLength()));
    std::memcpy(record_.data(), data.constData(), n);
  }
  // Exactly RecordLength bytes, whatever the size of the internal vector.
  QByteArray Bytes() const { return QByteArray(record_.data(), RecordLength()); }
  const char* RecordBytes() const { return record_.data(); }

  // Whether the handler's record buffer already holds data, so that loading it would change
  // nothing.
  bool Holds(const QByteArray& data) const {
    // Data shorter than the record never counts as held, so a short image always goes through
    // save, load and restore.
    const size_t n = size_t(RecordLength());
    return size_t(data.size()) >= n && record_.size() >= n &&
           std::memcmp(record_.data(), data.constData(), n) == 0;
  }

  // Runs fn, which only reads, on the handler's record buffer holding data. Reading the
  // record the handler stands on (the usual case while browsing) needs no save and restore.
  template <class F>
  auto With(const QByteArray& data, F&& fn) -> decltype(fn()) {
    // Fast path: no snapshot is taken, so fn must not change the buffer, since nothing would undo
    // it.
    if (Holds(data)) return fn();
    TSaved saved = Save();
    Load(data);
    try {
      // A void fn has no result to keep. When there is one, it is taken before Restore, because fn
      // reads the lent buffer and Restore overwrites it.
      if constexpr (std::is_void_v<decltype(fn())>) {
        fn();
        Restore(saved);
      } else {
        auto result = fn();
        Restore(saved);
        return result;
      }
    } catch (...) {
      Restore(saved);
      throw;
    }
  }
  // Runs fn on data in the handler's record buffer and takes the changed record back.
  template <class F>
  void Modify(QByteArray& data, F&& fn) {
    // Unlike With there is no fast path: fn writes, so the handler's own record must always be
    // saved.
    TSaved saved = Save();
    Load(data);
    try {
      fn();
    } catch (...) {
      Restore(saved);
      throw;
    }
    // The whole changed image replaces data, and only when fn returned normally. After a throw,
    // data is left as the caller gave it.
    data = Bytes();
    Restore(saved);
  }
};

// Where the dataset's cursor stands: before the first record, after the last, or at a record
// (on it, or on the crack it left when it was deleted or stopped being visible).
struct TDbfDataSet::TCursor {
  // Where stays BeforeFirst, AfterLast or At. Rec is meaningful only with At.
  enum TWhere { BeforeFirst, AfterLast, At } Where = BeforeFirst;
  uint32_t Rec = 0;
  // False on a crack (At a record that was deleted or became hidden). gmCurrent then reports an
  // error instead of showing the record.
  bool OnRecord = false;
  // The handler stands on Rec (its buffer, master tag position and flags); cleared whenever
  // the handler was moved elsewhere.
  bool Synced = false;

  // Synced is set only for At: callers use Set(At, n) right after the handler reached n. The two
  // ends have no record for the handler to stand on.
  void Set(TWhere where, uint32_t rec = 0) {
    Where = where;
    Rec = rec;
    OnRecord = where == At;
    Synced = where == At;
  }
};

// Every record read gives the framework a new buffer (the record image and its bookmark),
// and the framework frees the buffer that it replaces. The images and bookmarks of the last
// two reads are kept here as well: one that only this holds any more (the framework has let
// go of it, and nobody else took a copy) is filled again in place of a new one. Writing into
// a shared one is never done, so a copy kept elsewhere never changes.
struct TDbfDataSet::TSpareBuffers {
  // The two slots are used in turn, so the slot filled now is never the one filled on the previous
  // call, which the framework may still be showing.
  struct TPair {
    QByteArray Kept[2];
    int Next = 0;
    // out shares the filled storage.
    void Fill(QByteArray& out, const char* bytes, qsizetype n) {
      QByteArray& slot = Kept[Next];
      Next ^= 1;
      // Detached means only this slot refers to the storage, so overwriting it in place changes no
      // buffer the framework holds. Example: read 1 fills Kept[0], read 2 fills Kept[1], read 3
      // reuses Kept[0] only if the framework has freed read 1's buffer. Otherwise it allocates
      // anew.
      if (slot.isDetached() && slot.size() == n)
        std::memcpy(slot.data(), bytes, size_t(n));
      else
        slot = QByteArray(bytes, n);
      // out and the slot now share one storage, which keeps the slot from being detached until the
      // framework lets go of out.
      out = slot;
    }
  };
  // Record images and bookmarks alternate independently, each with its own two slots.
  TPair Records, Bookmarks;
};

namespace {

// Alias name that maps to the program folder and is checked before the alias list.
const char* const kDefaultDirectory = "Default Directory";

// The number right-aligned in 10 characters (a 32-bit number has at most 10 digits), then a
// zero byte.
void FormatBookmark(uint32_t recNo, char (&b)[11]) {
  std::memset(b, ' ', 10);
  b[10] = '\0';
  int i = 9;
  do {
    b[i--] = char('0' + recNo % 10);
    recNo /= 10;
  } while (recNo != 0);
}

// The record number of a bookmark; 0 when it is none of ours.
uint32_t BookmarkRecNo(const TBookmark& bookmark) {
  // The bookmark must be exactly the 11-byte form FormatBookmark makes. Example: "        42" plus
  // a zero byte gives 42. A bookmark of "0" also yields 0, the same as not ours.
  if (bookmark.size() != 11 || bookmark.at(10) != '\0') return 0;
  bool ok = false;
  const uint n = bookmark.left(10).trimmed().toUInt(&ok);
  return ok ? n : 0;
}

// Decides by letter alone: unlike IsMemoField it does not look at the table version. ReadMemo and
// WriteMemo use it to accept or refuse a field.
bool IsMemoLetter(char t) {
  return t == 'M' || t == 'B' || t == 'G';
}

// Memo fields hold a block number of the memo file (B of a 0x30 table is a number).
bool IsMemoField(char t, int version) {
  return t == 'M' || t == 'G' || (t == 'B' && version != 0x30);
}

// An empty folder stays empty, so callers can still tell "no folder" from the current folder.
QString WithSeparator(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  return folder;
}

// Loaded tells whether Entries reflects the alias file. ReloadDbfAliases clears it to force a new
// read.
struct TAliasList {
  bool Loaded = false;
  QList<QPair<QString, QString>> Entries;  // name, folder
};

// Function-local static, read on first use. Each key of the "Alias" section becomes a name and its
// value the folder. Entries is cleared first, so a reload replaces rather than adds.
TAliasList& Aliases() {
  static TAliasList list;
  if (!list.Loaded) {
    list.Loaded = true;
    list.Entries.clear();
    TIniFile ini(WindowsFolder() + "/dbalias.cfg");
    for (const QString& name : ini.ReadSection("Alias"))
      list.Entries.append({name, ini.ReadString("Alias", name)});
  }
  return list;
}

}  // namespace

// Decimals are checked first, so N with width 3 and 1 decimal is Float. Otherwise width 4 gives
// Smallint, width 9 Integer, and width 10 or more follows largeIntegerAs (Integer when it is
// neither choice). Unknown letters become String.
TFieldType DbfFieldType(char type, int width, int decimals, TIntFields largeIntegerAs,
                        int version) {
  switch (type) {
    case 'C':
      return TFieldType::ftString;
    case 'D':
      return TFieldType::ftDate;
    case 'N':
    case 'F':
      if (decimals > 0) return TFieldType::ftFloat;
      if (width < 5) return TFieldType::ftSmallint;
      if (width < 10) return TFieldType::ftInteger;
      switch (largeIntegerAs) {
        case TIntFields::asLargeInt:
          return TFieldType::ftLargeint;
        case TIntFields::asFloat:
          return TFieldType::ftFloat;
        default:
          return TFieldType::ftInteger;
      }
    case 'I':
      return TFieldType::ftInteger;
    case 'L':
      return TFieldType::ftBoolean;
    case 'M':
      return TFieldType::ftMemo;
    case 'B':
      return version == 0x30 ? TFieldType::ftFloat : TFieldType::ftBlob;
    case 'G':
      return TFieldType::ftBlob;
    case 'T':
      return TFieldType::ftDateTime;
    case 'Y':
      return TFieldType::ftCurrency;
    default:
      return TFieldType::ftString;
  }
}

// The name is trimmed and compared case-insensitively. The first matching alias wins. An unknown
// name gives an empty string, which callers take as "not an alias".
QString DbfAliasFolder(const QString& name) {
  const QString n = name.trimmed();
  if (n.compare(kDefaultDirectory, Qt::CaseInsensitive) == 0) return ProgramFolder();
  for (const auto& e : Aliases().Entries)
    if (e.first.compare(n, Qt::CaseInsensitive) == 0) return NativePath(e.second);
  return QString();
}

// Reads the file again at once instead of on the next lookup.
void ReloadDbfAliases() {
  Aliases().Loaded = false;
  Aliases();
}

// A name that is no alias is taken as a folder path itself. The result ends in '/' unless it is
// empty.
QString ResolveDatabaseFolder(const QString& databaseName) {
  const QString name = databaseName.trimmed();
  if (name.isEmpty()) return QString();
  QString folder = DbfAliasFolder(name);
  if (folder.isEmpty()) folder = NativePath(name);
  return WithSeparator(folder);
}

// ================================================================ TDbfDataSet

TDbfDataSet::TDbfDataSet()
    : cursor_(std::make_unique<TCursor>()), spare_(std::make_unique<TSpareBuffers>()) {}

// The master connections capture this, so they are cut after closing, before the object goes.
TDbfDataSet::~TDbfDataSet() {
  CloseForDestroy();
  for (const auto& c : masterLinks_) QObject::disconnect(c);
}

QString TDbfDataSet::About() {
  return QStringLiteral("Hourbook table engine " HB_VERSION);
}

// Raises on a closed dataset. Code that may run while closed tests handler_ directly instead.
TDbfDataSet::THandler& TDbfDataSet::H() const {
  if (!handler_) DatabaseError("Cannot perform this operation on a closed dataset");
  return *handler_;
}

// Clears Synced even though it is const: whoever takes the raw handler may move it, and
// GetRecord's toCursor then goes back to Rec.
DBFObject* TDbfDataSet::Handler() const {
  // A subclass may move the handler: the cursor finds its record again before the next step.
  cursor_->Synced = false;
  return handler_.get();
}

// On top of the framework's check, refuses while an index build or a copy holds the table.
void TDbfDataSet::CheckActive() const {
  TDataSet::CheckActive();
  if (busyIndexing_) DatabaseError("Table is busy building an index");
  if (busyCopying_) DatabaseError("Table is busy copying");
}

// ---------------------------------------------------------------- properties

void TDbfDataSet::SetAutoFlush(bool on) {
  // Applied to an open handler at once. InternalOpen and Pack copy the stored value again.
  autoFlush_ = on;
  if (handler_) handler_->AutoFlush = on;
}

void TDbfDataSet::SetDatabaseName(const QString& name) {
  // Only read when the table opens, hence refused while active. The other open-time setters below
  // follow the same rule.
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
  databaseName_ = name;
}

void TDbfDataSet::SetEncryptionKey(const QString& key) {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
  encryptionKey_ = key;
}

void TDbfDataSet::SetExclusive(bool on) {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
  exclusive_ = on;
}

void TDbfDataSet::SetTableName(const QString& name) {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
  tableName_ = name;
}

void TDbfDataSet::SetLargeIntegerAs(TIntFields as) {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
  largeIntegerAs_ = as;
}

void TDbfDataSet::SetLockProtocol(TLockProtocol protocol) {
  lockProtocol_ = protocol;
  if (handler_) handler_->SetLockProtocol(protocol);
}

// Only a real change acts. While active it needs browse mode, and the current record is shown
// again, since it may just have become hidden or visible.
void TDbfDataSet::SetUseDeleted(bool on) {
  if (on == useDeleted_) return;
  if (Active()) CheckBrowseMode();
  useDeleted_ = on;
  if (!Active()) return;
  H().IncludeDeleted = on;
  DoBeforeScroll();
  cursor_->Synced = false;
  ShowCursorRecord();
  NotifyDataSetChanged();
}

void TDbfDataSet::SetUserID(quint32 id) {
  userID_ = id;
  if (handler_) handler_->UserID = id;
}

int TDbfDataSet::SearchOptions() const {
  return searchOptions_;
}

void TDbfDataSet::SetSearchOptions(int options) {
  searchOptions_ = options;
  if (handler_) handler_->SearchOptions = options;
}

QString TDbfDataSet::DatabaseFolder() const {
  return ResolveDatabaseFolder(databaseName_);
}

// Default extension .DBF. Relative names are joined to the database folder. A blank table name
// gives an empty path, which InternalOpen's isFile check refuses.
QString TDbfDataSet::TablePath() const {
  QString name = NativePath(tableName_.trimmed());
  if (name.isEmpty()) return QString();
  if (QFileInfo(name).suffix().isEmpty()) name += ".DBF";
  const QString path = QFileInfo(name).isAbsolute() ? name : DatabaseFolder() + name;
  return FindExistingFile(path);
}

// ---------------------------------------------------------------- text

std::string TDbfDataSet::ToStored(const QString& text) const {
  // translateASCII_ chooses the OEM code page over ANSI, the same choice FromStored makes the
  // other way.
  return translateASCII_ ? QStringToOem(text) : QStringToAnsi(text);
}

namespace {

// Whether every byte is below 0x80: text that both code pages store as ASCII.
bool IsAscii(std::string_view bytes) {
  const char* p = bytes.data();
  size_t n = bytes.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; n > 0; ++p, --n)
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  return true;
}

}  // namespace

// Latin-1 maps bytes below 0x80 to the same characters, so ASCII skips the code page conversion.
// Empty input takes the converting path.
QString TDbfDataSet::FromStored(std::string_view bytes) const {
  // The usual text is plain ASCII, the same characters in both code pages.
  if (!bytes.empty() && IsAscii(bytes))
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  return translateASCII_ ? OemToQString(bytes) : AnsiToQString(bytes);
}

// ---------------------------------------------------------------- opening

void TDbfDataSet::InternalOpen() {
  // The steps run in this order: the handler opens, takes the dataset's settings and callbacks,
  // then field defs are built. Filter, index list and master range come last, since each needs the
  // open handler.
  if (tableName_.trimmed().isEmpty()) DatabaseError("Table name missing");
  const QString path = TablePath();
  if (!QFileInfo(path).isFile()) DatabaseError(QString("Cannot find file %1").arg(path));

  handler_ = std::make_unique<THandler>();
  THandler& h = *handler_;
  h.Open(QFile::encodeName(path).toStdString(), !exclusive_, !ReadOnly(),
         encryptionKey_.toStdString());
  h.AutoFlush = autoFlush_;
  h.IncludeDeleted = useDeleted_;
  h.SetLockProtocol(lockProtocol_);
  h.UserID = userID_;
  h.SearchOptions = searchOptions_;
  // Calls a copy of the dataset's OnStatus, with the dataset itself as first argument.
  h.OnStatus = [this](int a, int b, int c) {
    if (OnStatus) {
      TStatusReport run = OnStatus;
      run(*this, a, b, c);
    }
  };
  // The filter callback turns the handler's current record into a framework buffer, so the
  // dataset's RecordVisible can judge it.
  h.OnFilterRecord = [this]() {
    TRecordBuffer buffer;
    FillBuffer(buffer);
    return RecordVisible(buffer);
  };

  FieldDefs().Clear();
  // Handler fields are numbered from 1.
  for (int f = 1; f <= h.FieldCount(); ++f) {
    const char type = h.FieldType(f);
    const TFieldType ft =
        DbfFieldType(type, h.FieldWidth(f), h.FieldDecimals(f), largeIntegerAs_, h.Version());
    // Size is given only for strings and precision only for floats. Every other type takes its
    // size from the type.
    FieldDefs().Add(QString::fromLatin1(h.FieldName(f).c_str()), ft,
                    ft == TFieldType::ftString ? h.FieldWidth(f) : 0, false,
                    ft == TFieldType::ftFloat ? h.FieldDecimals(f) : 0);
  }

  // A fresh open stands before the first record, with nothing synced.
  cursor_->Set(TCursor::BeforeFirst);
  if (Filtered()) ApplyFilter();
  OpenIndexList();
  LinkMaster();
  MasterChanged();
}

void TDbfDataSet::InternalClose() {
  // The handler is moved out before Close, so anything reached during Close that calls H() raises
  // instead of using a half-closed handler.
  for (const auto& c : masterLinks_) QObject::disconnect(c);
  masterLinks_.clear();
  indexDefs_.clear();
  cursor_->Set(TCursor::BeforeFirst);
  busyIndexing_ = false;
  std::unique_ptr<THandler> h = std::move(handler_);
  lockedRecord_ = 0;  // closing the handler releases its locks
  if (h) h->Close();
}

// ---------------------------------------------------------------- index files

QString TDbfDataSet::ResolveIndexFile(const QString& entry) const {
  // Quotes are dropped and the extension defaults to .ndx. A bare name goes to the database
  // folder, or to the table's own folder when there is none. A name with a '/' is used as given.
  QString name = NativePath(entry.trimmed());
  name.remove('"');
  if (QFileInfo(name).suffix().isEmpty()) name += ".ndx";
  QString folder = DatabaseFolder();
  if (folder.isEmpty()) folder = QFileInfo(TablePath()).absolutePath() + "/";
  const QString path = QFileInfo(name).isAbsolute() || name.contains('/') ? name : folder + name;
  return FindExistingFile(path);
}

// Closes every index file and opens the listed ones; then selects IndexName keeping the
// handler's record when it is found in the new order.
void TDbfDataSet::OpenIndexList() {
  // The open files are closed first. Then every entry is checked before any file opens: a missing
  // file, or two entries with the same canonical path, raises.
  THandler& h = H();
  h.CloseIndexFiles();
  indexDefs_.clear();
  QStringList paths;
  for (const QString& entry : indexFiles_) {
    if (entry.trimmed().isEmpty()) continue;
    const QString path = ResolveIndexFile(entry);
    if (!QFileInfo(path).isFile()) DatabaseError(QString("Cannot find file %1").arg(path));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const QString& p : paths)
      if (QFileInfo(p).canonicalFilePath() == canonical)
        DatabaseError(QString("Index file %1 already open").arg(path));
    paths.append(path);
  }
  if (!paths.isEmpty()) {
    QStringList quoted;
    // Each path is quoted so that blanks and commas inside it survive the comma-joined list the
    // handler parses.
    for (const QString& p : paths) quoted.append('"' + p + '"');
    h.OpenIndexFiles(QFile::encodeName(quoted.join(',')).toStdString(), std::string());
  }
  RebuildIndexDefs();
  // With no index files the tag name is dropped, so the master selection below falls to natural
  // order.
  if (indexFiles_.isEmpty()) indexName_.clear();
  h.SelectMasterTag(indexName_.toStdString(), true);
  cursor_->Synced = false;
  // MasterChanged returns true only when it set a key range. The handler then moves to the first
  // record inside it.
  if (Active() && MasterChanged()) h.GotoRecord(TDbfTable::kGotoFirst);
}

// Walks the handler's slots 1 to kMaxIndexFiles and lists every tag of every open file, in slot
// order.
void TDbfDataSet::RebuildIndexDefs() {
  indexDefs_.clear();
  if (!handler_) return;
  for (int slot = 1; slot <= TDbfHandler::kMaxIndexFiles; ++slot) {
    TCdxFile* file = handler_->IndexFile(slot);
    if (!file) continue;
    for (int i = 0; i < file->TagCount(); ++i) {
      const TIndexTag* tag = file->Tag(i);
      TDbfIndexDef def;
      def.Name = QString::fromStdString(tag->Name());
      def.Expression = AnsiToQString(tag->KeyExpression());
      def.ForExpression = AnsiToQString(tag->ForExpression());
      def.FileName = QFile::decodeName(file->Path().c_str());
      def.Descending = tag->Descending();
      def.Unique = tag->Unique();
      indexDefs_.append(def);
    }
  }
}

// Inactive: only stored for InternalOpen. Active: the new list must open in full, or the previous
// list and tag name are reopened.
void TDbfDataSet::SetIndexFiles(const QStringList& files) {
  if (!Active()) {
    indexFiles_ = files;
    if (files.isEmpty()) indexName_.clear();
    return;
  }
  CheckBrowseMode();
  UpdateCursorPos();
  DoBeforeScroll();
  const QStringList previous = indexFiles_;
  const QString previousName = indexName_;
  indexFiles_ = files;
  try {
    OpenIndexList();
  } catch (...) {
    // A refused list: the files that were open before are opened again.
    indexFiles_ = previous;
    indexName_ = previousName;
    // A failure to reopen the old list is swallowed, so the caller sees the first error. The
    // cursor's record is then shown again from scratch.
    try {
      OpenIndexList();
    } catch (...) {
    }
    cursor_->Synced = false;
    ShowCursorRecord();
    NotifyDataSetChanged();
    throw;
  }
  // The handler stands where OpenIndexList left it. That position becomes the cursor's.
  ShowHandlerRecord();
  NotifyDataSetChanged();
}

void TDbfDataSet::AddIndexFile(const QString& file) {
  QStringList list = indexFiles_;
  list.append(file);
  SetIndexFiles(list);
}

// Runs backward so removeAt does not skip the entry after a removed one. Every entry matching
// after trimming, case-insensitively, goes.
void TDbfDataSet::RemoveIndexFile(const QString& file) {
  QStringList list = indexFiles_;
  for (int i = list.size() - 1; i >= 0; --i)
    if (list[i].trimmed().compare(file.trimmed(), Qt::CaseInsensitive) == 0) list.removeAt(i);
  SetIndexFiles(list);
}

// SelectMasterTag runs first, so a refused name leaves indexName_ as it was.
void TDbfDataSet::SetIndexName(const QString& name) {
  if (!Active()) {
    indexName_ = name;
    return;
  }
  CheckBrowseMode();
  UpdateCursorPos();
  DoBeforeScroll();
  H().SelectMasterTag(name.toStdString(), true);
  indexName_ = name;
  // A master link restricts the new order to a key range, so the handler goes to that range's
  // first record.
  if (MasterChanged()) H().GotoRecord(TDbfTable::kGotoFirst);  // the new order's range
  ShowHandlerRecord();
  NotifyDataSetChanged();
}

// Splits on blanks, commas, semicolons and tabs outside double quotes. The quotes themselves are
// dropped. The appended blank flushes the last name. Example: a.cdx, "my file.cdx" gives a.cdx and
// my file.cdx.
void TDbfDataSet::OpenIndexFiles(const QString& list, const QString& tagName) {
  QStringList files;
  QString cur;
  bool quoted = false;
  for (const QChar c : list + ' ') {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ' ' || c == ',' || c == ';' || c == '\t')) {
      if (!cur.isEmpty()) files.append(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  indexName_ = tagName;
  SetIndexFiles(files);
}

int TDbfDataSet::TagCount() const {
  CheckActive();
  return H().TagCount();
}

QString TDbfDataSet::TagName(int tag) const {
  CheckActive();
  // Tags are numbered from 1 here and from 0 in the handler. A null tag gives an empty name.
  const TIndexTag* t = H().TagAt(tag - 1);
  return t ? QString::fromStdString(t->Name()) : QString();
}

QString TDbfDataSet::TagExpression(int tag) const {
  CheckActive();
  const TIndexTag* t = H().TagAt(tag - 1);
  return t ? AnsiToQString(t->KeyExpression()) : QString();
}

// busyIndexing_ makes CheckActive refuse other calls during the build. Both the normal and the
// failing path clear it, rebuild the tag list, drop Synced and re-enable controls.
void TDbfDataSet::CreateIndexTag(const QString& indexFile, const QString& tagName, int sortKind,
                                 bool duplicates, const QString& forExpr, const QString& keyExpr) {
  CheckBrowseMode();
  UpdateCursorPos();
  busyIndexing_ = true;
  DisableControls();
  try {
    H().CreateIndexTag(QFile::encodeName(NativePath(indexFile.trimmed())).toStdString(),
                       tagName.toStdString(), sortKind, duplicates, ToStored(forExpr),
                       ToStored(keyExpr));
  } catch (...) {
    busyIndexing_ = false;
    RebuildIndexDefs();
    cursor_->Synced = false;
    EnableControls();
    throw;
  }
  busyIndexing_ = false;
  RebuildIndexDefs();  // every index file is closed now
  cursor_->Synced = false;
  EnableControls();
  // Goes to the first record, since the cursor's place in the former order no longer applies.
  First();
}

// ---------------------------------------------------------------- filter and master link

void TDbfDataSet::ApplyFilter() {
  // foNoPartialCompare clear means partial comparison is allowed. Switching off deactivates first,
  // then clears the expression.
  THandler& h = H();
  if (Filtered()) {
    const TFilterOptions o = FilterOptions();
    h.SetFilterExpression(ToStored(Filter()), (o & foCaseInsensitive) != 0,
                          (o & foNoPartialCompare) == 0);
    h.SetFilterActive(true);
  } else {
    h.SetFilterActive(false);
    h.SetFilterExpression(std::string(), false, false);
  }
  cursor_->Synced = false;
}

// Refused outside browse mode, since an edit buffer's record might vanish under the new filter.
void TDbfDataSet::FilterChanged() {
  CheckBrowseMode();
  ApplyFilter();
  TDataSet::FilterChanged();
}

// While active, a new master at once restricts the detail's range and returns to its first record.
void TDbfDataSet::SetMasterSource(TDataSource* source) {
  masterSource_ = source;
  if (Active()) {
    LinkMaster();
    MasterChanged();
    First();
  }
}

void TDbfDataSet::SetMasterFields(const QString& fields) {
  masterFields_ = fields;
  if (Active()) {
    LinkMaster();
    MasterChanged();
    First();
  }
}

// Old connections are cut first, so repeated calls never follow a master twice. Without a source
// or fields nothing is linked.
void TDbfDataSet::LinkMaster() {
  for (const auto& c : masterLinks_) QObject::disconnect(c);
  masterLinks_.clear();
  if (!masterSource_ || masterFields_.trimmed().isEmpty()) return;
  // Ignored unless the detail is browsing, so a record being edited or inserted is not moved away.
  auto follow = [this]() {
    if (!Active() || State() != TDataSetState::dsBrowse) return;
    MasterChanged();
    First();
  };
  masterLinks_.append(
      QObject::connect(masterSource_, &TDataSource::scrolled, masterSource_, follow));
  masterLinks_.append(
      QObject::connect(masterSource_, &TDataSource::dataSetChanged, masterSource_, follow));
}

// The detail follows its master: the records whose key begins with the master's key fields
// (the high bound compared partially, so that a key of more fields than the master gives
// still falls inside).
bool TDbfDataSet::MasterChanged() {
  // Returns false, leaving any range as it is, without a master tag, an active master or master
  // fields.
  if (!masterSource_ || masterFields_.trimmed().isEmpty() || !H().MasterTag()) return false;
  TDataSet* master = masterSource_->DataSet();
  if (!master || !master->Active()) return false;
  std::string key;
  // The stored text of each master field, concatenated. Example: "AB" and "12" give "AB12", used
  // as both bounds with the high one partial.
  for (TField* f : master->GetFieldList(masterFields_)) key += ToStored(f->AsString());
  H().SetKeyRange(key, key, true);
  cursor_->Synced = false;
  return true;
}

// ---------------------------------------------------------------- cursor

void TDbfDataSet::FillBuffer(TRecordBuffer& buffer) const {
  // The record image and bookmark come from the spare buffers. values is cleared, so a fresh read
  // never carries pending memo values.
  const THandler& h = H();
  spare_->Records.Fill(buffer.data, h.RecordBytes(), h.RecordLength());
  buffer.values.clear();
  buffer.recNo = h.RecNo();
  char bookmark[11];
  FormatBookmark(h.RecNo(), bookmark);
  spare_->Bookmarks.Fill(buffer.bookmark, bookmark, 11);
  buffer.flag = TBookmarkFlag::bfCurrent;
}

// Puts the handler on a record physically (its master tag follows).
void TDbfDataSet::PutHandlerOn(uint32_t recNo) {
  // Skips the seek when the cursor is synced on recNo and the handler stands there, away from both
  // ends.
  THandler& h = H();
  if (cursor_->Synced && cursor_->Where == TCursor::At && cursor_->Rec == recNo &&
      h.RecNo() == recNo && !h.Eof() && !h.Bof())
    return;
  h.GotoRecord(recNo);
  // A record that cannot be reached, for example one past the end, raises instead of leaving the
  // cursor on another record.
  if (h.Eof() || h.Bof() || h.RecNo() != recNo)
    DatabaseError("Record request beyond range of table");
  cursor_->Set(TCursor::At, recNo);
}

// Whether the handler's record may be shown: not deleted (unless UseDeleted), found in the
// master tag's order within its key range, passing the filter and OnFilterRecord.
bool TDbfDataSet::CursorVisible() {
  // Moved() with a master tag marks a record the order would not show here. RecordVisible adds the
  // filter and OnFilterRecord.
  THandler& h = H();
  if (!useDeleted_ && h.Deleted()) return false;
  if (h.MasterTag() && h.Moved()) return false;
  return h.RecordVisible();
}

// Takes the handler's position as the cursor's and shows the record there (or the next
// or previous visible one).
void TDbfDataSet::ShowHandlerRecord() {
  THandler& h = H();
  // Record 0 without Bof, or a number past the record count, counts as after the last record. Bof
  // or record 0 counts as before the first.
  if (h.Eof() || (h.RecNo() == 0 && !h.Bof()) || h.RecNo() > h.RecordCount())
    cursor_->Set(TCursor::AfterLast);
  else if (h.Bof() || h.RecNo() == 0)
    cursor_->Set(TCursor::BeforeFirst);
  else
    cursor_->Set(TCursor::At, h.RecNo());
  ShowCursorRecord();
}

// Only Where changes: the handler is not moved until the next gmNext, which starts from the first
// record.
void TDbfDataSet::InternalFirst() {
  cursor_->Where = TCursor::BeforeFirst;
  cursor_->OnRecord = false;
}

void TDbfDataSet::InternalLast() {
  cursor_->Where = TCursor::AfterLast;
  cursor_->OnRecord = false;
}

TGetResult TDbfDataSet::GetRecord(TRecordBuffer& buffer, TGetMode mode) {
  THandler& h = H();
  TCursor& c = *cursor_;
  // Shared end of a forward or backward step. Any handler position outside 1 to RecordCount ends
  // the walk on that side. Otherwise the record is taken as the cursor's and copied out.
  auto land = [&](bool forward) {
    if (h.Eof() || h.Bof() || h.RecNo() == 0 || h.RecNo() > h.RecordCount()) {
      c.Set(forward ? TCursor::AfterLast : TCursor::BeforeFirst);
      return forward ? TGetResult::grEOF : TGetResult::grBOF;
    }
    c.Set(TCursor::At, h.RecNo());
    FillBuffer(buffer);
    return TGetResult::grOK;
  };
  // Seeks back to c.Rec only when the handler was moved or is not on it. The next or previous step
  // must start from the cursor's record.
  auto toCursor = [&]() {
    if (!c.Synced || h.RecNo() != c.Rec || h.Eof() || h.Bof()) {
      h.GotoRecord(c.Rec);
      c.Synced = true;
    }
  };
  switch (mode) {
    case TGetMode::gmCurrent: {
      // A crack or an end has no current record. A record the handler cannot reach, or one no
      // longer visible, is also refused.
      if (c.Where != TCursor::At || !c.OnRecord) return TGetResult::grError;
      toCursor();
      if (h.Eof() || h.Bof() || h.RecNo() != c.Rec) {
        c.OnRecord = false;
        return TGetResult::grError;
      }
      if (!CursorVisible()) return TGetResult::grError;
      FillBuffer(buffer);
      return TGetResult::grOK;
    }
    case TGetMode::gmNext:
      // Both ends stay put in their own direction. BeforeFirst steps forward into the first
      // record, AfterLast backward into the last.
      if (c.Where == TCursor::AfterLast) return TGetResult::grEOF;
      if (c.Where == TCursor::BeforeFirst) {
        h.GotoRecord(TDbfTable::kGotoFirst);
      } else {
        toCursor();
        h.GotoRecord(TDbfTable::kGotoNext);
      }
      return land(true);
    case TGetMode::gmPrior:
      if (c.Where == TCursor::BeforeFirst) return TGetResult::grBOF;
      if (c.Where == TCursor::AfterLast) {
        h.GotoRecord(TDbfTable::kGotoLast);
      } else {
        toCursor();
        h.GotoRecord(TDbfTable::kGotoPrevious);
      }
      return land(false);
  }
  return TGetResult::grError;
}

void TDbfDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
  // A foreign or empty bookmark gives 0 and raises.
  const uint32_t n = BookmarkRecNo(bookmark);
  if (n == 0) DatabaseError("Record not found");
  PutHandlerOn(n);
}

void TDbfDataSet::InternalSetToRecord(const TRecordBuffer& buffer) {
  // Record 0 (a buffer that never came from the file, such as an insert) leaves the handler where
  // it is.
  if (buffer.recNo > 0) PutHandlerOn(static_cast<uint32_t>(buffer.recNo));
}

int TDbfDataSet::GetRecordCount() {
  THandler& h = H();
  // The quick count is the header's record count, refreshed for other handles' appends. It
  // includes deleted and filtered-out records.
  if (!exactCount_) {
    h.RefreshHeader();
    return static_cast<int>(h.RecordCount());
  }
  // The visible records, walked; the framework returns to the current one afterwards.
  CursorPosChanged();
  InternalFirst();
  int count = 0;
  TRecordBuffer buffer;
  while (GetRecord(buffer, TGetMode::gmNext) == TGetResult::grOK) ++count;
  return count;
}

int TDbfDataSet::GetRecNo() {
  if (State() == TDataSetState::dsInsert || IsEmpty()) return -1;
  return static_cast<int>(ActiveBuffer().recNo);
}

void TDbfDataSet::InternalSetRecNo(int recNo) {
  THandler& h = H();
  // The header is read again only when recNo is beyond the known count, so records that another
  // handle appended can be reached.
  if (recNo >= 1 && uint32_t(recNo) > h.RecordCount()) h.RefreshHeader();
  if (recNo < 1 || uint32_t(recNo) > h.RecordCount())
    DatabaseError("Record request beyond range of table");
  cursor_->Synced = false;
  PutHandlerOn(static_cast<uint32_t>(recNo));
}

// ---------------------------------------------------------------- fields

int TDbfDataSet::FieldNumber(const QString& fieldName) const {
  CheckActive();
  // Field numbers start at 1. An unknown name raises instead of returning 0.
  const int n = H().FindField(ToStored(fieldName.trimmed()));
  if (n == 0) DatabaseError(QString("Field '%1' not found").arg(fieldName));
  return n;
}

int TDbfDataSet::FieldWidth(const QString& fieldName) const {
  if (!Active()) return 0;
  const int n = H().FindField(ToStored(fieldName.trimmed()));
  return n > 0 ? H().FieldWidth(n) : 0;
}

char TDbfDataSet::TableType(const TField& field) const {
  return H().FieldType(field.FieldNo());
}

QByteArray TDbfDataSet::StoredMemo(const TField& field, const TRecordBuffer& buffer) const {
  // A pending value set during edit wins over the memo file. Otherwise the block number in the
  // image is read through a lent buffer, and block 0 means no memo.
  const QVariant pending = buffer.values.value(field.Index());
  if (pending.isValid()) return pending.toByteArray();
  if (buffer.data.isEmpty()) return QByteArray();
  THandler& h = H();
  const int f = field.FieldNo();
  return h.With(buffer.data, [&] {
    if (h.MemoBlock(f) == 0) return QByteArray();
    const std::string text = h.ReadMemoText(f);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
  });
}

void TDbfDataSet::SetPendingMemo(const TField& field, TRecordBuffer& buffer,
                                 const QByteArray& bytes) {
  while (buffer.values.size() <= field.Index()) buffer.values.append(QVariant());
  // A null array becomes an empty, valid one, so clearing a memo is still pending rather than
  // "nothing set".
  buffer.values[field.Index()] = QVariant(bytes.isNull() ? QByteArray("") : bytes);
}

void TDbfDataSet::WritePendingMemos(const TRecordBuffer& buffer) {
  THandler& h = H();
  // Entry i belongs to field i. Each valid entry is written through the handler, which must
  // already hold the record being posted.
  for (int i = 0; i < buffer.values.size() && i < FieldCount(); ++i) {
    const QVariant& pending = buffer.values.at(i);
    if (!pending.isValid()) continue;
    const QByteArray bytes = pending.toByteArray();
    h.WriteMemo(Fields(i)->FieldNo(), std::string(bytes.constData(), size_t(bytes.size())));
  }
}

bool TDbfDataSet::GetFieldData(const TField& field, const TRecordBuffer& buffer,
                               QVariant& value) const {
  value = ReadValue(field, buffer);
  return value.isValid();
}

namespace {

// The stored text of a character field in a record image, as the engine reads it: without
// trailing blanks and zero bytes. Empty when the image is shorter than the field's end.
std::string_view StoredCharacters(const TDbfFieldDef& def, const QByteArray& data) {
  // Outside the image gives empty, which GetFieldString turns into a null text.
  if (def.Offset < 0 || def.Width < 0 || qsizetype(def.Offset) + def.Width > data.size()) return {};
  return TDbfFieldSlot::TrimStored(data.constData() + def.Offset, size_t(def.Width));
}

}  // namespace

// Character fields straight from the buffer's bytes: the same text as ReadValue's (which
// lends the bytes to the handler and reads them there), without the QVariant and the
// intermediate copies.
bool TDbfDataSet::GetFieldString(const TField& field, const TRecordBuffer& buffer,
                                 QString& text) const {
  // False sends the caller back to ReadValue: no handler, a non-string field, a field number out
  // of range or a short image.
  if (!handler_ || field.DataType() != TFieldType::ftString) return false;
  if (buffer.data.isEmpty()) {
    text = QString();
    return true;
  }
  const THandler& h = *handler_;
  const int f = field.FieldNo();
  if (f < 1 || f > h.FieldCount() || buffer.data.size() < h.RecordLength()) return false;
  const TDbfFieldDef& def = h.Fields()[size_t(f - 1)];
  // A string field whose table type is not 'C', such as an unknown letter, takes the general path.
  if (def.Type != 'C') return false;
  const std::string_view stored = StoredCharacters(def, buffer.data);
  text = stored.empty() ? QString() : FromStored(stored);
  return true;
}

std::string_view TDbfDataSet::RecordBytes() const {
  const TRecordBuffer* buffer = ReadBuffer();
  // An empty view when there is no read buffer or it is shorter than a record.
  if (!handler_ || !buffer || buffer->data.size() < handler_->RecordLength()) return {};
  return std::string_view(buffer->data.constData(), size_t(handler_->RecordLength()));
}

TDbfFieldSlot TDbfDataSet::FieldSlot(const TField& field) const {
  TDbfFieldSlot slot;
  if (!handler_) return slot;
  const int f = field.FieldNo();
  if (f < 1 || f > handler_->FieldCount()) return slot;
  const TDbfFieldDef& def = handler_->Fields()[size_t(f - 1)];
  // Only C and N fields with a valid offset get a slot. Any other field keeps the default, empty
  // slot.
  if ((def.Type != 'C' && def.Type != 'N') || def.Offset < 0 || def.Width < 0) return slot;
  slot.Offset = def.Offset;
  slot.Width = def.Width;
  slot.Type = def.Type;
  return slot;
}

QString TDbfDataSet::TextOf(std::string_view stored) const {
  return stored.empty() ? QString() : FromStored(stored);
}

bool TDbfDataSet::FieldBytes(const TField& field, std::string_view& bytes) const {
  const std::string_view record = RecordBytes();
  return !record.empty() && FieldSlot(field).Bytes(record, bytes);
}

QVariant TDbfDataSet::ReadValue(const TField& field, const TRecordBuffer& buffer) const {
  if (!handler_ || buffer.data.isEmpty()) return QVariant();
  THandler& h = *handler_;
  const int f = field.FieldNo();
  const char type = h.FieldType(f);
  // Memo fields: without a pending value, block 0 is null. ftMemo text goes through the code page,
  // and every other memo type stays raw bytes.
  if (IsMemoField(type, h.Version())) {
    const QVariant pending = buffer.values.value(field.Index());
    if (!pending.isValid()) {
      const bool none = h.With(buffer.data, [&] { return h.MemoBlock(f) == 0; });
      if (none) return QVariant();
    }
    const QByteArray bytes = StoredMemo(field, buffer);
    if (field.DataType() == TFieldType::ftMemo)
      return FromStored(std::string(bytes.constData(), size_t(bytes.size())));
    return bytes;
  }
  return h.With(buffer.data, [&]() -> QVariant {
    switch (field.DataType()) {
      case TFieldType::ftString: {
        const std::string text = h.ReadText(f);
        if (text.empty()) return QVariant();
        return FromStored(text);
      }
      case TFieldType::ftDate: {
        const std::string raw = h.ReadRaw(f);
        // Eight digits are required. All zeros, any other character or an impossible date gives
        // null. The value is the Julian day less kJulianOffset.
        if (raw.size() != 8 || raw == "00000000") return QVariant();
        for (char ch : raw)
          if (ch < '0' || ch > '9') return QVariant();
        const int y = std::stoi(raw.substr(0, 4)), m = std::stoi(raw.substr(4, 2)),
                  d = std::stoi(raw.substr(6, 2));
        if (!ValidDate(y, m, d)) return QVariant();
        return double(JulianFromDate(y, m, d) - kJulianOffset);
      }
      case TFieldType::ftDateTime: {
        const double v = h.ReadNumber(f);
        // A stored 0 counts as no date-time.
        return v == 0 ? QVariant() : QVariant(v - double(kJulianOffset));
      }
      case TFieldType::ftSmallint:
      case TFieldType::ftInteger:
      case TFieldType::ftLargeint:
        // Stored numbers are rounded to the nearest integer, not cut off.
        return QVariant(qint64(std::llround(h.ReadNumber(f))));
      case TFieldType::ftFloat:
      case TFieldType::ftCurrency:
      case TFieldType::ftBCD:
        return h.ReadNumber(f);
      case TFieldType::ftBoolean:
        return h.ReadLogical(f);
      default: {
        const std::string raw = h.ReadRaw(f);
        return QByteArray(raw.data(), qsizetype(raw.size()));
      }
    }
  });
}

void TDbfDataSet::SetFieldData(const TField& field, TRecordBuffer& buffer, const QVariant& value) {
  THandler& h = H();
  const int f = field.FieldNo();
  const char type = h.FieldType(f);
  if (IsMemoField(type, h.Version())) {
    // Kept with the buffer; written to the memo file by the post.
    QByteArray bytes;
    if (value.isValid()) {
      if (field.DataType() == TFieldType::ftMemo) {
        const std::string s = ToStored(value.toString());
        bytes = QByteArray(s.data(), qsizetype(s.size()));
      } else {
        bytes = value.toByteArray();
      }
    }
    SetPendingMemo(field, buffer, bytes);
    return;
  }
  // A buffer without an image gets a blank record first, so Modify has a full record to change.
  if (buffer.data.isEmpty()) InternalInitRecord(buffer);
  h.Modify(buffer.data, [&] {
    // A null value writes an empty string, a zero number or false, depending on the type.
    const bool null = !value.isValid();
    switch (field.DataType()) {
      case TFieldType::ftString:
        h.WriteText(f, null ? std::string() : ToStored(value.toString()));
        break;
      case TFieldType::ftDate: {
        int64_t julian = 0;
        if (!null) {
          // The value is floored to a whole day, then shifted by kJulianOffset. A year outside 1
          // to 9999 stores julian 0.
          julian = static_cast<int64_t>(std::floor(value.toDouble())) + kJulianOffset;
          int y, m, d;
          DateFromJulian(julian, y, m, d);
          if (y < 1 || y > 9999) julian = 0;  // no date a table can hold: stored empty
        }
        h.WriteDate(f, julian);
        break;
      }
      case TFieldType::ftDateTime:
        h.WriteNumber(f, null ? 0.0 : value.toDouble() + double(kJulianOffset));
        break;
      case TFieldType::ftBoolean:
        h.WriteLogical(f, null ? false : value.toBool());
        break;
      case TFieldType::ftSmallint:
      case TFieldType::ftInteger:
      case TFieldType::ftLargeint:
        h.WriteNumber(f, null ? 0.0 : double(value.toLongLong()));
        break;
      case TFieldType::ftFloat:
      case TFieldType::ftCurrency:
      case TFieldType::ftBCD:
        h.WriteNumber(f, null ? 0.0 : value.toDouble());
        break;
      default: {
        const QByteArray raw = value.toByteArray();
        h.WriteRaw(f, std::string(raw.constData(), size_t(raw.size())));
      }
    }
  });
}

void TDbfDataSet::InternalInitRecord(TRecordBuffer& buffer) {
  THandler& h = H();
  buffer = TRecordBuffer();
  // The blank record is made in the handler's buffer and copied out, then the handler's record is
  // put back, so the cursor's record is untouched.
  THandler::TSaved saved = h.Save();
  h.BlankRecord();
  buffer.data = h.Bytes();
  h.Restore(saved);
}

// ---------------------------------------------------------------- editing

bool TDbfDataSet::TakeLock(uint32_t recNo) {
  // At most one record lock at a time. Asking for the locked record again succeeds without a new
  // lock, and any other record releases the old lock first.
  if (lockedRecord_ == recNo) return true;
  ReleaseLock();
  if (!H().LockRecord(recNo)) return false;
  lockedRecord_ = recNo;
  return true;
}

void TDbfDataSet::ReleaseLock() {
  if (lockedRecord_ == 0) return;
  // Cleared first, so the dataset forgets the lock even when the handler is closed and nothing is
  // unlocked.
  lockedRecord_ = 0;
  if (handler_ && handler_->IsOpen()) handler_->UnlockTable();
}

void TDbfDataSet::InternalEdit(TRecordBuffer& buffer) {
  // Raises when another user holds the record.
  const uint32_t n = static_cast<uint32_t>(buffer.recNo);
  if (!TakeLock(n)) DatabaseError("Record is locked by another user");
  // Read under the lock: the record as it is now, not as it was when it was shown.
  try {
    // If placing the handler or reading fails, the lock just taken is released before the error
    // goes on.
    cursor_->Synced = false;
    PutHandlerOn(n);
    FillBuffer(buffer);
  } catch (...) {
    ReleaseLock();
    throw;
  }
}

void TDbfDataSet::InternalInsert(bool) {
  ReleaseLock();
}

void TDbfDataSet::InternalPost(TRecordBuffer& buffer) {
  THandler& h = H();
  cursor_->Synced = false;  // the handler's buffer is about to hold the new record
  // Edit: the handler goes to the record in the file, so it holds the stored record when the
  // edited image is loaded over it. Then the memos are written and the record is rewritten.
  if (State() == TDataSetState::dsEdit) {
    const uint32_t n = static_cast<uint32_t>(buffer.recNo);
    if (!TakeLock(n)) DatabaseError("Record is locked by another user");
    // The file's record is the before-image of the index upkeep.
    cursor_->Synced = false;
    PutHandlerOn(n);
    h.Load(buffer.data);
    WritePendingMemos(buffer);
    h.RewriteRecord(n);
    ReleaseLock();
  } else {
    ReleaseLock();
    // Insert: a blank record first, so any bytes a short image does not cover are blank, then the
    // image and its memos, then the append.
    h.BlankRecord();
    h.Load(buffer.data);
    WritePendingMemos(buffer);
    h.AppendRecord();
  }
  // After an append the handler's RecNo is the new record's number, and the cursor stands on it,
  // synced.
  cursor_->Set(TCursor::At, h.RecNo());
}

void TDbfDataSet::InternalCancel() {
  ReleaseLock();
}

void TDbfDataSet::InternalDelete() {
  THandler& h = H();
  const uint32_t n = static_cast<uint32_t>(ActiveBuffer().recNo);
  // The delete needs the lock too, and every failure releases it. The record stays in the file
  // marked, with the cursor on its crack.
  if (!TakeLock(n)) DatabaseError("Cannot delete the record");
  try {
    cursor_->Synced = false;
    PutHandlerOn(n);
    h.MarkDeleted();
  } catch (...) {
    ReleaseLock();
    cursor_->Synced = false;
    throw;
  }
  ReleaseLock();
  cursor_->Set(TCursor::At, n);
  cursor_->OnRecord = false;  // the crack where the record was
}

void TDbfDataSet::RecallRecord() {
  CheckActive();
  // In edit or insert mode the pending change is cancelled instead, and nothing is undeleted.
  if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  CheckBrowseMode();
  if (IsEmpty()) DatabaseError("Cannot perform this operation on an empty dataset");
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  UpdateCursorPos();
  THandler& h = H();
  const uint32_t n = static_cast<uint32_t>(ActiveBuffer().recNo);
  // Same lock pattern as InternalDelete. Afterwards the record is shown again, now unmarked.
  if (!TakeLock(n)) DatabaseError("Cannot recall the record");
  try {
    cursor_->Synced = false;
    PutHandlerOn(n);
    h.UnmarkDeleted();
  } catch (...) {
    ReleaseLock();
    cursor_->Synced = false;
    throw;
  }
  ReleaseLock();
  DoBeforeScroll();
  cursor_->Set(TCursor::At, n);
  ShowCursorRecord();
  NotifyDataSetChanged();
}

bool TDbfDataSet::RecordIsDeleted() {
  CheckActive();
  if (IsEmpty() || State() == TDataSetState::dsInsert) return false;
  const QByteArray& data = ActiveBuffer().data;
  // Reads the delete mark from the shown image: '*' as the first byte. An empty image counts as
  // not deleted.
  return !data.isEmpty() && data.at(0) == '*';
}

void TDbfDataSet::InternalRefresh() {
  THandler& h = H();
  h.RefreshHeader();
  // Setting read-ahead to its own state empties the read buffer, so records read before are
  // fetched again.
  h.SetReadAhead(h.ReadAheadActive());  // drops what the buffer read before
  h.RefreshFilter();
  cursor_->Synced = false;
}

const TRecordBuffer& TDbfDataSet::CurrentBuffer() {
  CheckActive();
  return ActiveBuffer();
}

// Refuses outside edit and insert mode, so only the buffer being edited can be changed.
TRecordBuffer& TDbfDataSet::EditBuffer(const char*) {
  CheckActive();
  if (State() != TDataSetState::dsEdit && State() != TDataSetState::dsInsert)
    DatabaseError("Dataset not in edit or insert mode");
  return ActiveBuffer();
}

// ---------------------------------------------------------------- searching

namespace {

// Text arrives already converted to the stored code page. An invalid value gives an empty variant.
// Dates become floored Julian days shifted by kJulianOffset, and other types become numbers.
TDbVariant ToDbVariant(const TField& field, const QVariant& canonical, const std::string& text) {
  if (!canonical.isValid()) return TDbVariant();
  switch (field.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
      return TDbVariant::Text(text);
    case TFieldType::ftBoolean:
      return TDbVariant::Logical(canonical.toBool());
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
      return TDbVariant::Date(static_cast<int64_t>(std::floor(canonical.toDouble())) +
                              kJulianOffset);
    case TFieldType::ftBlob: {
      const QByteArray b = canonical.toByteArray();
      return TDbVariant::Raw(std::string(b.constData(), size_t(b.size())));
    }
    default:
      return TDbVariant::Number(canonical.toDouble());
  }
}

}  // namespace

bool TDbfDataSet::LocateRecord(const QList<TField*>& keyFields, const QVariantList& keyValues,
                               TLocateOptions options, TRecordBuffer& found) {
  THandler& h = H();
  std::string names;
  std::vector<TDbVariant> values;
  for (int i = 0; i < keyFields.size(); ++i) {
    const TField* f = keyFields[i];
    // Field names are joined with ';' in the order of keyFields, one value each.
    if (!names.empty()) names += ';';
    names += h.FieldName(f->FieldNo());
    const QVariant v = f->ToCanonical(keyValues.value(i));
    values.push_back(
        ToDbVariant(*f, v, f->IsText() && v.isValid() ? ToStored(v.toString()) : std::string()));
  }
  cursor_->Synced = false;
  const bool ok = h.LocateRecord(names, values, 0, (options & loPartialKey) != 0,
                                 (options & loCaseInsensitive) != 0);
  // A miss or an end position leaves the cursor after the last record.
  if (!ok || h.Eof() || h.RecNo() == 0) {
    cursor_->Set(TCursor::AfterLast);
    return false;
  }
  cursor_->Set(TCursor::At, h.RecNo());
  FillBuffer(found);
  return true;
}

QList<TField*> TDbfDataSet::IndexFields() const {
  QList<TField*> list;
  if (!handler_ || !handler_->MasterTag()) return list;
  // The master key expression is parsed against the handler's fields only to list the fields it
  // names. Fields the dataset does not have are skipped, and each field is listed once.
  TExpDbfLink fields(*handler_);
  TExpUserLink link(fields);
  TExpHandler expr(&link, handler_->MasterTag()->KeyExpression());
  for (const std::string& name : expr.FieldNames())
    if (TField* f = FindField(QString::fromLatin1(name.c_str())); f && !list.contains(f))
      list.append(f);
  return list;
}

bool TDbfDataSet::InternalGotoKey(const TRecordBuffer& key, bool nearest) {
  THandler& h = H();
  std::vector<TDbVariant> values;
  for (TField* f : IndexFields()) {
    const QVariant v = ReadValue(*f, key);
    values.push_back(
        ToDbVariant(*f, v, f->IsText() && v.isValid() ? ToStored(v.toString()) : std::string()));
  }
  cursor_->Synced = false;
  // Values follow IndexFields' order, read from the key buffer. A miss with nearest still counts
  // as success, standing where the search ended.
  const bool found = h.FindKeyValues(values);
  if (h.Eof() || h.RecNo() == 0 || h.RecNo() > h.RecordCount()) {
    cursor_->Set(TCursor::AfterLast);
    return nearest;
  }
  cursor_->Set(TCursor::At, h.RecNo());
  return found || nearest;
}

bool TDbfDataSet::Find(const QString& key, bool exact, bool nearSearch) {
  CheckBrowseMode();
  THandler& h = H();
  if (!h.MasterTag()) DatabaseError("No index is assigned for Find operation");
  if (IsEmpty()) return false;
  UpdateCursorPos();
  DoBeforeScroll();
  // The handler's search flags are set before each Find, so an earlier call's flags never apply.
  h.ExactFind = exact;
  h.NearFind = nearSearch;
  cursor_->Synced = false;
  const bool found = h.Find(ToStored(key));
  // A near search shows the record it landed on even without a match. Otherwise the dataset shows
  // its last record at the end.
  if (found || (nearSearch && !h.Eof() && h.RecNo() >= 1 && h.RecNo() <= h.RecordCount())) {
    ShowHandlerRecord();
    return found;
  }
  ShowLastAtEnd();
  return false;
}

bool TDbfDataSet::FindKeyValues(const QVariantList& values) {
  CheckBrowseMode();
  THandler& h = H();
  if (!h.MasterTag()) DatabaseError("No index is assigned for Find operation");
  const QList<TField*> fields = IndexFields();
  std::vector<TDbVariant> list;
  // Values beyond the key's fields are guessed by their type: strings become text, anything else a
  // number.
  for (int i = 0; i < values.size(); ++i) {
    const QVariant& v = values[i];
    if (i < fields.size()) {
      const QVariant c = fields[i]->ToCanonical(v);
      list.push_back(
          ToDbVariant(*fields[i], c,
                      fields[i]->IsText() && c.isValid() ? ToStored(c.toString()) : std::string()));
    } else if (v.typeId() == QMetaType::QString) {
      list.push_back(TDbVariant::Text(ToStored(v.toString())));
    } else {
      list.push_back(TDbVariant::Number(v.toDouble()));
    }
  }
  UpdateCursorPos();
  DoBeforeScroll();
  cursor_->Synced = false;
  const bool found = h.FindKeyValues(list);
  if (h.Eof() || h.RecNo() == 0 || h.RecNo() > h.RecordCount()) {
    ShowLastAtEnd();
    return false;
  }
  ShowHandlerRecord();
  return found;
}

void TDbfDataSet::SetKeyRange(const QString& low, const QString& high) {
  CheckBrowseMode();
  // Both bounds go through the code page, so they compare like the stored keys.
  H().SetKeyRange(ToStored(low), ToStored(high));
  cursor_->Synced = false;
  First();
  NotifyDataSetChanged();
}

int TDbfDataSet::SearchText(const QString& text, int& field, int stopRecord, int& recNo) {
  CheckBrowseMode();
  UpdateCursorPos();
  THandler& h = H();
  int f = field;
  uint32_t rec = recNo > 0 ? static_cast<uint32_t>(recNo) : 0;
  cursor_->Synced = false;
  const int at = h.SearchText(ToStored(text), f, stopRecord > 0 ? uint32_t(stopRecord) : 0, rec);
  // No hit: the cursor stays, and the framework is told it may have moved. field and recNo change
  // only on a hit.
  if (at == 0) {
    CursorPosChanged();
    return 0;
  }
  field = f;
  recNo = static_cast<int>(rec);
  DoBeforeScroll();
  ShowHandlerRecord();
  return at;
}

// ---------------------------------------------------------------- memo and raw text

int TDbfDataSet::MemoLength(const QString& fieldName) {
  return static_cast<int>(ReadMemo(fieldName).size());
}

QByteArray TDbfDataSet::ReadMemo(const QString& fieldName) {
  const int n = FieldNumber(fieldName);
  // Refuses any field whose letter is not M, B or G. An empty dataset gives an empty result.
  if (!IsMemoLetter(H().FieldType(n)))
    DatabaseError(QString("Field '%1' is not a memo or binary field").arg(fieldName));
  const TRecordBuffer& buffer = CurrentBuffer();
  if (IsEmpty()) return QByteArray();
  return StoredMemo(*Fields(n - 1), buffer);
}

int TDbfDataSet::ReadMemo(const QString& fieldName, char* buffer, int length) {
  const QByteArray bytes = ReadMemo(fieldName);
  // Copies at most length bytes. A negative length copies nothing.
  const int n = std::max(0, std::min(length, static_cast<int>(bytes.size())));
  if (n > 0) std::memcpy(buffer, bytes.constData(), size_t(n));
  return n;
}

void TDbfDataSet::WriteMemo(const QString& fieldName, const QByteArray& bytes) {
  const int n = FieldNumber(fieldName);
  TRecordBuffer& buffer = EditBuffer("WriteMemo");
  if (!IsMemoLetter(H().FieldType(n)))
    DatabaseError(QString("Field '%1' is not a memo or binary field").arg(fieldName));
  TField* field = Fields(n - 1);
  if (field->ReadOnly()) DatabaseError(QString("Field '%1' cannot be modified").arg(fieldName));
  // Kept in the edit buffer until the post. RecordBufferChanged lets controls see the new value at
  // once.
  SetPendingMemo(*field, buffer, bytes);
  RecordBufferChanged(field);
}

void TDbfDataSet::WriteMemo(const QString& fieldName, const char* buffer, int length) {
  WriteMemo(fieldName, QByteArray(buffer, std::max(0, length)));
}

QByteArray TDbfDataSet::GetFieldText(const QString& fieldName) {
  const int n = FieldNumber(fieldName);
  const TRecordBuffer& buffer = CurrentBuffer();
  if (buffer.data.isEmpty()) return QByteArray();
  THandler& h = H();
  // The field's raw stored bytes, read through a lent buffer. For a memo field that is its block
  // reference, not the text.
  const std::string raw = h.With(buffer.data, [&] { return h.ReadRaw(n); });
  return QByteArray(raw.data(), qsizetype(raw.size()));
}

void TDbfDataSet::SetFieldText(const QString& fieldName, const QByteArray& text) {
  const int n = FieldNumber(fieldName);
  TRecordBuffer& buffer = EditBuffer("SetFieldText");
  TField* field = Fields(n - 1);
  if (field->ReadOnly()) DatabaseError(QString("Field '%1' cannot be modified").arg(fieldName));
  THandler& h = H();
  // Raw bytes go straight into the image. Any pending value of the field is dropped, so the post
  // does not overwrite them.
  h.Modify(buffer.data, [&] { h.WriteRaw(n, std::string(text.constData(), size_t(text.size()))); });
  if (buffer.values.size() > field->Index()) buffer.values[field->Index()] = QVariant();
  RecordBufferChanged(field);
}

// ---------------------------------------------------------------- whole table

void TDbfDataSet::FlushTable() {
  CheckActive();
  THandler& h = H();
  // While browsing, the current record is read again from the file and shown, before header, table
  // and index files are written.
  if (State() == TDataSetState::dsBrowse && !IsEmpty()) {
    cursor_->Synced = false;
    PutHandlerOn(static_cast<uint32_t>(ActiveBuffer().recNo));
    FillBuffer(ActiveBuffer());
    RecordBufferChanged(nullptr);
  }
  h.StoreHeader();
  h.FlushFile();
  for (int slot = 1; slot <= TDbfHandler::kMaxIndexFiles; ++slot)
    if (TCdxFile* f = h.IndexFile(slot)) f->Flush();
}

void TDbfDataSet::Pack() {
  CheckBrowseMode();
  THandler& h = H();
  ReleaseLock();
  // Refused before anything is closed: a pack needs the table to itself.
  if (h.Shared() || !h.ReadWrite())
    RaiseDbfError("%s requires full access to file %s", {"Pack", h.FilePath()});
  const std::string master = h.MasterTagName();
  // The pack runs in natural order with no filter. The master tag's name is kept to select it
  // again afterwards.
  h.SelectMasterTag(std::string(), true);
  h.SetFilterActive(false);
  cursor_->Synced = false;
  try {
    h.Pack();
  } catch (...) {
    // After a failure the filter is set again. If the index files are gone while the table is
    // open, the whole list is reopened; otherwise the old master is selected. A second error is
    // swallowed.
    h.SetFilterActive(Filtered());
    try {
      if (h.IsOpen() && h.IndexFileCount() == 0)
        OpenIndexList();
      else
        h.SelectMasterTag(master, false);
    } catch (...) {
    }
    RebuildIndexDefs();
    cursor_->Synced = false;
    if (h.IsOpen()) First();
    throw;
  }
  // The table was opened anew: its settings again.
  h.AutoFlush = autoFlush_;
  h.IncludeDeleted = useDeleted_;
  h.SetLockProtocol(lockProtocol_);
  h.UserID = userID_;
  h.SetFilterActive(Filtered());
  if (!master.empty()) h.SelectMasterTag(master, false);
  RebuildIndexDefs();
  First();
  NotifyDataSetChanged();
}

void TDbfDataSet::CopyTableStructure(const QString& target, const QString&) {
  CheckActive();
  H().CopyTableStructure(QFile::encodeName(NativePath(target.trimmed())).toStdString());
}

}  // namespace hb
