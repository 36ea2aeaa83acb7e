#include "dbf/dbftable.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "dbf/dbfbuilder.h"
#include "dbf/memofile.h"
#include "dbf/writejournal.h"
#include "platform/codepage.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

std::tm SystemClock(int& milliseconds) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  milliseconds = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

std::function<std::tm(int&)>& Clock() {
  static std::function<std::tm(int&)> clock = SystemClock;
  return clock;
}

bool AcceptedVersion(uint8_t v) {
  return v == 0x03 || v == 0x04 || v == 0x30 || v == 0x83 || v == 0x8B || v == 0xF5;
}

// Version bytes of other programs of the family that this engine does not read.
const char* ForeignVersionName(uint8_t v) {
  switch (v) {
    case 0x02: return "FoxBASE";
    case 0x31: return "Visual FoxPro with an autoincrement field";
    case 0x32: return "Visual FoxPro with varchar or varbinary fields";
    case 0x43: return "dBase IV SQL table";
    case 0x63: return "dBase IV SQL system table";
    case 0x7B: return "dBase IV with memo and SQL table";
    case 0x8C: return "dBase 7 with memo";
    case 0x8E: return "dBase IV with SQL table";
    case 0xB3: return "Flagship with memo";
    case 0xCB: return "dBase IV SQL table with memo";
    case 0xE5: return "HiPer-Six with memo";
    case 0xF6: return "FoxPro with memo";
    case 0xFB: return "FoxBASE";
  }
  return nullptr;
}

std::string HexByte(uint8_t v) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[v >> 4] + digits[v & 15];
}

// A field name as table files hold it: printable characters, no control bytes.
bool PlausibleName(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

struct TRegion {
  int64_t Offset, Length;
};

TRegion TableRegion(TLockProtocol p) {
  switch (p) {
    case TLockProtocol::DB4Lock:
      return {0x40000000, 0xB0000000};
    case TLockProtocol::ClipLock:
      return {1000000000, 1000000000};
    default:
      return {0x40000000, 0x3FFFFFFF};
  }
}

int64_t AppendOffset(TLockProtocol p) {
  switch (p) {
    case TLockProtocol::DB4Lock:
      return 0xEFFFFFFF;
    case TLockProtocol::ClipLock:
      return 1000000000;
    default:
      return 0x7FFFFFFE;
  }
}

bool IsMemoType(char t) {
  return t == 'M' || t == 'B' || t == 'G';
}

}  // namespace

void TDbfTable::SetClock(std::function<std::tm(int& milliseconds)> clock) {
  Clock() = clock ? std::move(clock) : std::function<std::tm(int&)>(SystemClock);
}

TDbfTable::TDbfTable() = default;

TDbfTable::~TDbfTable() {
  try {
    Close();
  } catch (...) {
    // A destructor has no one to report to; the handle is closed below regardless.
  }
}

void TDbfTable::Open(const std::string& path, bool shared, bool readWrite, const std::string& key) {
  Close();
  std::string full = ResolveDbfPath(path, ".DBF");
  OpenFile(full, shared, readWrite);
  try {
    unsigned char h[kHeaderSize];
    ReadAt(0, h, kHeaderSize);
    CheckVersion(h[0]);
    // The layout is checked before the encryption byte: a file that is no table at all
    // must not be taken for an enciphered one.
    if (h[15] > 1) RaiseNotATable("encryption byte " + HexByte(h[15]));
    headerLength_ = GetLE16(h + 8);
    recordLength_ = GetLE16(h + 10);
    if (headerLength_ < kHeaderSize + 1)
      RaiseDbfCorrupt(path_, 8, "header length " + std::to_string(headerLength_));
    if (recordLength_ < 1)
      RaiseDbfCorrupt(path_, 10, "record length " + std::to_string(recordLength_));
    if (h[15] != 0 && key.empty())
      throw EDbfEncryption(FormatDbfMessage("No Password for encrypted file %s", {path_}));
    if (h[15] == 0 && !key.empty())
      throw EDbfEncryption(
          FormatDbfMessage("A Password is included for unencrypted file %s", {path_}));
    if (h[15] != 0)
      // The cipher of enciphered tables is not carried; such tables are refused.
      throw EDbfEncryption(FormatDbfMessage("No Password for encrypted file %s", {path_}));
    std::memcpy(header_, h, kHeaderSize);
    ReadDescriptors();
    recordCount_ = CountFromSize();
    alias_ = AnsiUpperCase(fs::path(path_).stem().string());
    record_.assign(static_cast<size_t>(recordLength_) + 1, ' ');
    record_.back() = 0x1A;
    before_ = record_;
    changed_.assign(fields_.size() + 1, false);
    recordChanged_ = false;
    recNo_ = 0;
    bof_ = eof_ = recordCount_ == 0;
    headerDirty_ = false;
    RefreshHeader();
  } catch (...) {
    fields_.clear();
    TDiskFile::CloseFile();
    throw;
  }
}

void TDbfTable::RaiseNotATable(const std::string& why) const {
  RaiseDbfError("File %s is not a table (%s)", {path_, why});
}

void TDbfTable::CheckVersion(uint8_t v) const {
  if (AcceptedVersion(v)) return;
  const char* known = ForeignVersionName(v);
  if (!known) RaiseNotATable("version byte " + HexByte(v));
  throw EDbfError(FormatDbfMessage("Table Header for %s is invalid", {path_}) + ": version " +
                  HexByte(v) + " (" + known + ") is not supported");
}

// The descriptors are read up to their terminator, as far as the header reaches, whatever
// the header length says about the area behind them: some writers leave out the 263-byte
// area of version 0x30, others leave room after the terminator. A descriptor that makes no
// sense refuses the file; the fields found must fit the record length (a record longer
// than its fields is read by the fields).
void TDbfTable::ReadDescriptors() {
  int area = headerLength_ - kHeaderSize;
  int64_t size = FileSize();
  if (size < headerLength_)
    RaiseDbfCorrupt(path_, size,
                    "descriptor area cut short, header length " + std::to_string(headerLength_));
  std::vector<unsigned char> d(static_cast<size_t>(area));
  if (area > 0) ReadAt(kHeaderSize, d.data(), d.size());
  fields_.clear();
  nullFlagsField_ = 0;
  int offset = 1;
  int nullBit = 0;
  bool terminated = false;
  for (int i = 0; i < area; i += kDescriptorSize) {
    const unsigned char* p = d.data() + i;
    if (p[0] == 0x0D) {
      terminated = true;
      break;
    }
    if (i + kDescriptorSize > area) break;
    TDbfFieldDef f;
    size_t len = 0;
    while (len < 11 && p[len] != 0) ++len;
    f.Name.assign(reinterpret_cast<const char*>(p), len);
    while (!f.Name.empty() && f.Name.back() == ' ') f.Name.pop_back();
    if (f.Name.empty() || !PlausibleName(f.Name))
      RaiseNotATable("field descriptor " + std::to_string(i / kDescriptorSize + 1) + " at offset " +
                     std::to_string(kHeaderSize + i));
    f.Type = static_cast<char>(AnsiUpperByte(p[11]));
    f.Width = p[16];
    f.Decimals = p[17];
    if (f.Type == 'C') {
      f.Width = p[16] + 256 * p[17];
      f.Decimals = 0;
    }
    f.Offset = offset;
    f.Number = static_cast<int>(fields_.size()) + 1;
    if (Version() == 0x30) {
      f.System = (p[18] & 0x01) != 0;
      if (p[18] & 0x02) f.NullBit = nullBit++;
    }
    CheckFieldType(f);
    offset += f.Width;
    if (offset > recordLength_)
      RaiseDbfCorrupt(
          path_, kHeaderSize + i,
          "field " + f.Name + " ends beyond the record length " + std::to_string(recordLength_));
    fields_.push_back(std::move(f));
  }
  if (!terminated && fields_.empty()) RaiseNotATable("no field descriptors");
  for (TDbfFieldDef& f : fields_)
    if (f.Type == '0') nullFlagsField_ = f.Number;
}

// The types this engine converts. Version 0x30 adds its binary types and the system field
// of null flags; every other type is refused by name rather than shown as raw bytes.
void TDbfTable::CheckFieldType(const TDbfFieldDef& f) const {
  auto refuse = [&](const std::string& why) {
    throw EDbfError("Table " + path_ + ": field type " + std::string(1, f.Type) +
                    " not supported (field " + f.Name + why + ")");
  };
  switch (f.Type) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L':
      return;
    case 'M':
    case 'G':
    case 'B':
      // Version 0x30: B is a double, M and G hold binary block numbers (or digits).
      if (Version() != 0x30) return;
      if (f.Type == 'B' ? f.Width == 8 : (f.Width == 4 || f.Width == 10)) return;
      refuse(", width " + std::to_string(f.Width));
    case 'I':
    case 'T':
    case 'Y':
      if (Version() != 0x30) refuse(", in a table of version " + HexByte(Version()));
      if (f.Width == (f.Type == 'I' ? 4 : 8)) return;
      refuse(", width " + std::to_string(f.Width));
    case '0':
      if (Version() == 0x30 && f.System) return;
      refuse("");
    default:
      if (static_cast<unsigned char>(f.Type) < 0x20) RaiseNotATable("field type byte of " + f.Name);
      refuse("");
  }
}

uint32_t TDbfTable::CountFromSize() {
  int64_t size = FileSize();
  if (size <= headerLength_) return 0;
  int64_t n = (size - headerLength_) / recordLength_;
  return n > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
}

void TDbfTable::Close() {
  if (!IsOpen()) {
    memo_.reset();
    return;
  }
  try {
    if (lockCount_ > 0) {
      lockCount_ = 1;
      bool table = TableLocked();
      UnlockRegion();
      if (table) StoreHeader();
    } else {
      StoreHeader();
    }
  } catch (...) {
    CloseFile();
    throw;
  }
  CloseFile();
}

void TDbfTable::CloseFile() {
  if (memo_) memo_->CloseFile();
  memo_.reset();
  memoMissing_ = false;
  TDiskFile::CloseFile();
}

void TDbfTable::RefreshHeader() {
  if (!shared_ || !IsOpen()) return;
  unsigned char h[kHeaderSize];
  ReadAt(0, h, kHeaderSize);
  // Only the image is taken over: the layout (lengths, version) is fixed while open.
  std::memcpy(header_ + 1, h + 1, kHeaderSize - 1);
  PutLE16(header_ + 8, static_cast<uint16_t>(headerLength_));
  PutLE16(header_ + 10, static_cast<uint16_t>(recordLength_));
  recordCount_ = CountFromSize();
}

void TDbfTable::StoreHeader() {
  if (!readWrite_ || !headerDirty_ || TableLocked() || !IsOpen()) return;
  int ms = 0;
  std::tm now = Clock()(ms);
  header_[1] = static_cast<unsigned char>((now.tm_year + 1900) % 100);
  header_[2] = static_cast<unsigned char>(now.tm_mon + 1);
  header_[3] = static_cast<unsigned char>(now.tm_mday);
  PutLE32(header_ + 4, recordCount_);
  uint32_t stamp =
      ((uint32_t(now.tm_hour) * 64 + uint32_t(now.tm_min)) * 64 + uint32_t(now.tm_sec)) * 1024 +
      uint32_t(ms);
  PutLE32(header_ + 16, stamp);
  header_[15] = 0;
  PutLE32(header_ + 20, UserID);
  WriteAt(0, header_, kHeaderSize);
  headerDirty_ = false;
}

void TDbfTable::SetTableFlags(uint8_t flags) {
  if (header_[28] == flags) return;
  header_[28] = flags;
  headerDirty_ = true;
}

bool TDbfTable::HasMemoFields() const {
  switch (Version()) {
    case 0x83:
    case 0x8B:
    case 0xF5:
      return true;
    case 0x30:
      // Some writers leave the flag out although the table has memo fields.
      if (TableFlags() & 0x02) return true;
      for (const TDbfFieldDef& f : fields_)
        if (IsMemoType(f.Type) && f.Type != 'B') return true;
      return false;
    default:
      return false;
  }
}

bool TDbfTable::FieldIsNull(int field, const char* record) const {
  if (field < 1 || field > FieldCount() || nullFlagsField_ == 0) return false;
  int bit = fields_[static_cast<size_t>(field - 1)].NullBit;
  const TDbfFieldDef& flags = fields_[static_cast<size_t>(nullFlagsField_ - 1)];
  if (bit < 0 || bit / 8 >= flags.Width) return false;
  const char* r = record ? record : record_.data();
  return (static_cast<unsigned char>(r[flags.Offset + bit / 8]) >> (bit % 8)) & 1;
}

bool TDbfTable::FieldChanged(int field) const {
  return field >= 0 && static_cast<size_t>(field) < changed_.size() && changed_[field];
}

void TDbfTable::SetAllChanged(bool changed) {
  std::fill(changed_.begin(), changed_.end(), changed);
  recordChanged_ = changed;
}

void TDbfTable::ReadRecordAt(uint32_t n) {
  int64_t pos = headerLength_ + int64_t(n - 1) * recordLength_;
  // Read into a buffer of its own first, so that a failed read leaves record and
  // before-image as they were.
  const size_t length = static_cast<size_t>(recordLength_);
  if (readBuffer_.size() != length) readBuffer_.resize(length);
  ReadAt(pos, readBuffer_.data(), length);
  std::memcpy(record_.data(), readBuffer_.data(), length);
  std::memcpy(before_.data(), readBuffer_.data(), length);
  recNo_ = n;
  SetAllChanged(false);
}

void TDbfTable::WriteRecord(uint32_t n, bool withEof) {
  int64_t pos = headerLength_ + int64_t(n - 1) * recordLength_;
  WriteAt(pos, record_.data(), static_cast<size_t>(recordLength_) + (withEof ? 1 : 0));
}

void TDbfTable::GotoRecord(int64_t n) {
  if (recordCount_ == 0) {
    RefreshHeader();
    if (recordCount_ == 0) {
      bof_ = eof_ = true;
      return;
    }
  }
  if (n == 0) return;
  int64_t target;
  switch (n) {
    case kGotoCurrent:
      target = recNo_;
      break;
    case kGotoLast:
      target = recordCount_;
      break;
    case kGotoFirst:
      target = 1;
      break;
    case kGotoPrevious:
      if (recNo_ <= 1) {
        bof_ = true;
        eof_ = false;
        return;
      }
      target = int64_t(recNo_) - 1;
      break;
    case kGotoNext:
      target = int64_t(recNo_) + 1;
      break;
    default:
      if (n < 0) RaiseDbfError("Record number %d is not in table %s", {std::to_string(n), path_});
      target = n;
  }
  if (target <= 0) target = 1;  // "current" before any record was read
  if (target > recordCount_) {
    RefreshHeader();
    if (target > recordCount_) {
      if (target == int64_t(recordCount_) + 1) {
        bof_ = false;
        eof_ = true;
        return;
      }
      RaiseDbfError("Record number %d is not in table %s", {std::to_string(target), path_});
    }
  }
  ReadRecordAt(static_cast<uint32_t>(target));
  bof_ = eof_ = false;
}

bool TDbfTable::TableLocked() const {
  if (lockCount_ == 0) return false;
  TRegion t = TableRegion(protocol_);
  return (lockOffset_ == t.Offset && lockLength_ == t.Length) ||
         (lockOffset_ == kFullRangeOffset && lockLength_ == kFullRangeLength);
}

int64_t TDbfTable::RecordLockOffset(uint32_t recNo) {
  switch (protocol_) {
    case TLockProtocol::DB4Lock:
      return 0xEFFFFFFE - int64_t(recNo);
    case TLockProtocol::ClipLock:
      return 1000000000 + int64_t(recNo);
    default:
      if (IndexedRecordLocks()) return 0x7FFFFFFE - int64_t(recNo);
      return 0x40000000 + headerLength_ + int64_t(recordLength_) * (int64_t(recNo) - 1);
  }
}

bool TDbfTable::LockRecord(uint32_t recNo) {
  if (TableLocked()) {
    ++lockCount_;
    return true;
  }
  return LockRegion(RecordLockOffset(recNo), 1);
}

bool TDbfTable::LockAppend() {
  if (TableLocked()) {
    ++lockCount_;
    return true;
  }
  return LockRegion(AppendOffset(protocol_), 1);
}

bool TDbfTable::LockTable() {
  TRegion t = TableRegion(protocol_);
  if (!LockRegion(t.Offset, t.Length)) return false;
  if (lockCount_ == 1) RefreshHeader();
  return true;
}

bool TDbfTable::LockFullRange() {
  if (!LockWholeFile()) return false;
  if (lockCount_ == 1) RefreshHeader();
  return true;
}

void TDbfTable::UnlockTable() {
  bool lastTableLevel = lockCount_ == 1 && TableLocked();
  UnlockRegion();
  if (lastTableLevel) StoreHeader();
}

void TDbfTable::SetLockProtocol(TLockProtocol protocol) {
  protocol_ = protocol;
  if (memo_) memo_->SetLockProtocol(protocol);
}

bool TDbfTable::TryLockRetried(int64_t offset, int64_t length) {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kLockWaitMs));
    if (LockRegion(offset, length)) return true;
  }
  return false;
}

void TDbfTable::AppendRecord() {
  // The append lock keeps two writers from taking the same record number. When this
  // handle holds another region (its own record lock) the region rule forbids a second
  // one and the append goes ahead as before; when another handle holds the append lock,
  // the append waits for it like the index and memo locks do, and fails rather than
  // writing over the other's record.
  bool locked = false;
  if (TableLocked() || lockCount_ == 0) {
    locked = LockAppend();
    if (!locked && shared_) {
      locked = TryLockRetried(AppendOffset(protocol_), 1);
      if (!locked) RaiseDbfError("Can not Lock file %s", {path_});
    }
  }
  uint32_t oldCount = recordCount_, oldRecNo = recNo_;
  char oldDeletion = record_[0];
  try {
    headerDirty_ = true;
    RefreshHeader();
    record_[0] = ' ';
    uint32_t n = recordCount_ + 1;
    WriteRecord(n, true);
    recordCount_ = n;
    recNo_ = n;
    StoreHeaderAfterWrite();
  } catch (...) {
    recordCount_ = oldCount;
    recNo_ = oldRecNo;
    record_[0] = oldDeletion;
    if (locked) UnlockRegion();
    throw;
  }
  if (locked) UnlockRegion();
  bof_ = eof_ = false;
  NotifyEvent(TDbfNotify::RecordAppended, recNo_);
  if (AutoFlush) FlushFile();
  before_ = record_;
  SetAllChanged(false);
}

// Appends count records given as stored (count times the record length) in one write,
// with the end marker after them. For a table this handle alone writes (the copy made by
// CopyTo): no locks, no notifications; the header follows at flush or close, as after
// AppendRecord on an exclusive table.
void TDbfTable::AppendStored(std::vector<char>& records, uint32_t count) {
  if (count == 0) return;
  records.resize(size_t(count) * size_t(recordLength_));
  records.push_back(0x1A);
  headerDirty_ = true;
  WriteAt(headerLength_ + int64_t(recordCount_) * recordLength_, records.data(), records.size());
  records.pop_back();
  recordCount_ += count;
  recNo_ = recordCount_;
  bof_ = eof_ = false;
  StoreHeaderAfterWrite();
}

void TDbfTable::RewriteRecord(int64_t n) {
  if (n > 0 && n > recordCount_) RefreshHeader();
  if (n <= 0 || n > recordCount_) {
    AppendRecord();
    return;
  }
  headerDirty_ = true;
  WriteRecord(static_cast<uint32_t>(n), false);
  recNo_ = static_cast<uint32_t>(n);
  RefreshHeader();
  StoreHeaderAfterWrite();
  bof_ = eof_ = false;
  NotifyEvent(TDbfNotify::RecordRewritten, recNo_);
  if (AutoFlush) FlushFile();
  before_ = record_;
  SetAllChanged(false);
}

// A shared table stores its header after every append and rewrite, so that other handles
// see the count and the change stamp at once. An exclusive table has no one to tell: its
// header is stored when the table is flushed, closed or its table lock released, which
// spares a write per record. Nothing is lost when the program dies in between, since the
// record count is taken from the file size on open; only the header's count, date and
// stamp stay at their former values. While a write journal keeps the writes of a change,
// the header is stored with the change as well, so that a rollback restores it with the
// records.
void TDbfTable::StoreHeaderAfterWrite() {
  if (shared_ || TWriteJournal::Active()) StoreHeader();
}

void TDbfTable::FlushFile() {
  StoreHeader();
  TDiskFile::FlushFile();
  if (memo_) memo_->FlushFile();
}

TMemoFile* TDbfTable::Memo() {
  if (memo_ || memoMissing_ || !HasMemoFields() || !IsOpen()) return memo_.get();
  std::unique_ptr<TMemoFile> memo;
  std::string ext = ".dbt";
  switch (Version()) {
    case 0x8B:
      memo = std::make_unique<TMemo4File>();
      break;
    case 0xF5:
    case 0x30:
      memo = std::make_unique<TFoxMemoFile>();
      ext = ".fpt";
      break;
    default:
      memo = std::make_unique<TMemoFile>();
      break;
  }
  memo->SetLockProtocol(protocol_);
  std::string memoPath = ChangeFileExt(path_, ext);
  if (MissingMemoAsEmpty && !TOsFile::Exists(FindFileAnyCase(memoPath))) {
    memoMissing_ = true;
    return nullptr;
  }
  memo->OpenMemo(memoPath, shared_, readWrite_);
  memo_ = std::move(memo);
  return memo_.get();
}

void TDbfTable::RenameFile(const std::string& newPath) {
  std::string target = ResolveDbfPath(newPath, ".DBF");
  TMemoFile* memo = HasMemoFields() ? Memo() : nullptr;
  TDiskFile::RenameFile(target);
  alias_ = AnsiUpperCase(fs::path(path_).stem().string());
  if (memo) {
    std::string ext = fs::path(memo->FilePath()).extension().string();
    memo->RenameMemo(ChangeFileExt(path_, ext), fs::path(path_).stem().string());
  }
}

void TDbfTable::CopyStructure(const std::string& target) {
  TDbfTypes flavour = Version() == 0x8B   ? TDbfTypes::DBaseIV
                      : Version() == 0xF5 ? TDbfTypes::FoxPro2
                                          : TDbfTypes::DBaseIII;
  if (Version() == 0x30)
    RaiseDbfError("The structure of %s cannot be copied: version 0x30 tables are read only here",
                  {path_});
  auto builder = MakeDbfBuilder(target, flavour);
  for (const auto& f : fields_) builder->AddField(f.Name, f.Type, f.Decimals, f.Width);
  builder->Finish();
}

void TDbfTable::CopyTo(const std::string& target) {
  bool locked = false;
  if (shared_) {
    for (int attempt = 0; attempt < kLockAttempts && !locked; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kLockWaitMs));
      locked = LockFullRange();
    }
    if (!locked) RaiseDbfError("%s requires full access to file %s", {"CopyFile", path_});
  }
  try {
    RefreshHeader();
    ReportStatus(-1, 6, static_cast<int>(recordCount_));
    CopyStructure(target);
    TDbfTable dest;
    dest.Open(target, false, true);
    // The records are read and written in blocks of about 256 KB: the live ones of each
    // block go to the copy in one write.
    const size_t length = static_cast<size_t>(recordLength_);
    const uint32_t perBlock = static_cast<uint32_t>(std::max<size_t>(1, (size_t(1) << 18) / length));
    std::vector<char> in(perBlock * length), out;
    out.reserve(in.size() + 1);
    for (uint32_t first = 1; first <= recordCount_; first += perBlock) {
      const uint32_t n = std::min(perBlock, recordCount_ - first + 1);
      // Straight from the file: a block is larger than a read-ahead buffer would be.
      TDiskFile::ReadAt(headerLength_ + int64_t(first - 1) * recordLength_, in.data(), n * length);
      uint32_t kept = 0;
      for (uint32_t i = 0; i < n; ++i) {
        const char* rec = in.data() + i * length;
        if (rec[0] == '*') continue;
        out.insert(out.end(), rec, rec + length);
        char* copy = out.data() + kept * length;
        ++kept;
        for (const auto& f : fields_) {
          if (!IsMemoType(f.Type)) continue;
          std::string digits(copy + f.Offset, static_cast<size_t>(f.Width));
          uint32_t block = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
          uint32_t newBlock = 0;
          if (block != 0 && Memo()) newBlock = dest.Memo()->Write(0, Memo()->Read(block));
          std::string cell(static_cast<size_t>(f.Width), ' ');
          if (newBlock != 0) {
            std::string text = std::to_string(newBlock);
            cell.replace(cell.size() - text.size(), text.size(), text);
          }
          std::memcpy(copy + f.Offset, cell.data(), cell.size());
        }
        ReportStatus(6, static_cast<int>(first + i), 0);
      }
      dest.AppendStored(out, kept);
      out.clear();
    }
    dest.Close();
    ReportStatus(0, 0, 0);
  } catch (...) {
    if (locked) UnlockTable();
    throw;
  }
  if (locked) UnlockTable();
}

namespace {

std::string Base36(uint64_t v) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  do {
    s.insert(s.begin(), digits[v % 36]);
    v /= 36;
  } while (v);
  return s;
}

}  // namespace

void TDbfTable::Pack() {
  if (!readWrite_ || shared_) RaiseDbfError("%s requires full access to file %s", {"Pack", path_});
  std::string tablePath = path_;
  bool shared = shared_, readWrite = readWrite_;
  uint8_t flags = TableFlags();
  std::string memoPath;
  if (HasMemoFields() && Memo()) memoPath = memo_->FilePath();
  std::string memoExt = memoPath.empty() ? std::string() : fs::path(memoPath).extension().string();

  // A fresh name in the table's folder: a letter and base-36 digits of date and time.
  static std::string lastName;
  std::string temp;
  fs::path folder = fs::path(tablePath).parent_path();
  for (int tries = 0;; ++tries) {
    int ms = 0;
    std::tm now = Clock()(ms);
    uint64_t date = uint64_t(now.tm_year + 1900) * 10000 + uint64_t(now.tm_mon + 1) * 100 +
                    uint64_t(now.tm_mday);
    uint64_t time =
        ((uint64_t(now.tm_hour) * 60 + uint64_t(now.tm_min)) * 60 + uint64_t(now.tm_sec)) * 1000 +
        uint64_t(ms) + uint64_t(tries);
    std::string name = AnsiLowerCase("p" + Base36(date) + Base36(time)) + ".dbf";
    if (name == lastName) continue;
    temp = (folder / name).string();
    if (!TOsFile::Exists(temp) &&
        (memoExt.empty() || !TOsFile::Exists(ChangeFileExt(temp, memoExt))))
      break;
  }
  std::string tempMemo = memoExt.empty() ? std::string() : ChangeFileExt(temp, memoExt);
  try {
    CopyTo(temp);
    // The copy's memo file carries the builder's spelling of the extension (".fpt"), which
    // need not be the table's own (".FPT").
    if (!tempMemo.empty()) tempMemo = FindFileAnyCase(tempMemo);
  } catch (...) {
    TOsFile::DeleteFile(temp);
    if (!tempMemo.empty()) TOsFile::DeleteFile(tempMemo);
    throw;
  }
  Close();
  // The packed copy replaces the table in one rename, so that the table never goes
  // missing; the memo file follows the same way.
  std::error_code ec;
  fs::rename(temp, tablePath, ec);
  if (ec) {
    Open(tablePath, shared, readWrite);
    TOsFile::DeleteFile(temp);
    if (!tempMemo.empty()) TOsFile::DeleteFile(tempMemo);
    RaiseDbfError("Error on Rename of file %s", {temp});
  }
  if (!tempMemo.empty()) fs::rename(tempMemo, memoPath, ec);
  Open(tablePath, shared, readWrite);
  if (ec) RaiseDbfError("Error on Rename of file %s", {tempMemo});
  if (flags != TableFlags()) {
    SetTableFlags(flags);
    StoreHeader();
  }
  GotoRecord(kGotoFirst);
}

}  // namespace hb
