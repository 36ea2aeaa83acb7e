/*
 * Builds TDiskFile on the platform file: opening and creating in shared or exclusive mode, reads
 * and writes that raise engine errors, and the count for the single locked region. LockRegion,
 * UnlockRegion and RenameFile share lockOffset_, lockLength_ and lockCount_; only a shared file
 * asks the operating system, and only at the first and last level. Writes and truncations are
 * reported to the active write journal before the file changes, and a close is reported before the
 * handle goes. The path helpers resolve table names, find files whatever their letter case, and
 * swap extensions.
 */
#include "dbf/diskfile.h"

#include <filesystem>

#include "dbf/dbfcommon.h"
#include "dbf/writejournal.h"
#include "platform/codepage.h"

namespace hb {

namespace fs = std::filesystem;

// Qualified so that the base close runs; in a destructor the derived part is already gone.
TDiskFile::~TDiskFile() {
  TDiskFile::CloseFile();
}

void TDiskFile::OpenFile(const std::string& path, bool shared, bool readWrite) {
  // The case-insensitive lookup comes first, so a name that differs only in case still opens; the
  // not-found messages show the name as given, the later ones the name found.
  std::string actual = FindFileAnyCase(path);
  if (!TOsFile::Exists(actual)) RaiseDbfError("File %s could not be found", {path});
  // A file already open is closed only after the existence check, so a missing name leaves it
  // open.
  TDiskFile::CloseFile();
  if (!file_.Open(actual, shared ? TShareMode::Shared : TShareMode::Exclusive, readWrite)) {
    if (file_.LastError() == TOsError::NotFound)
      RaiseDbfError("File %s could not be found", {path});
    if (file_.LastError() == TOsError::InUse)
      throw EDbfFileInUse(FormatDbfMessage("File %s is in use by another program", {actual}));
    if (file_.LastError() == TOsError::ReadOnlyMedia)
      throw EDbfReadOnlyMedia(FormatDbfMessage("File %s is on a read-only file system", {actual}));
    RaiseDbfError("Access denied to file %s", {actual});
  }
  // The modes are stored only after a successful open; a new handle holds no region, so the count
  // starts at zero.
  path_ = actual;
  shared_ = shared;
  readWrite_ = readWrite;
  lockCount_ = 0;
}

void TDiskFile::CreateFile(const std::string& path, bool shared) {
  TDiskFile::CloseFile();
  // No existence check here: creating goes straight to the platform file, and a created file is
  // always read-write.
  if (!file_.Create(path, shared ? TShareMode::Shared : TShareMode::Exclusive))
    RaiseDbfError("Could not create file %s", {path});
  path_ = path;
  shared_ = shared;
  readWrite_ = true;
  lockCount_ = 0;
}

void TDiskFile::CloseFile() {
  if (!file_.IsOpen()) return;
  // The journal is told while the handle is still open, because it restores bytes through it.
  if (TWriteJournal* journal = TWriteJournal::Active()) journal->FileClosed(*this);
  file_.Close();
  lockCount_ = 0;
}

int64_t TDiskFile::FileSize() {
  int64_t size = file_.Size();
  // A negative size is how the platform file reports failure.
  if (size < 0) RaiseDbfError("Error getting FileSize for file %s", {path_});
  return size;
}

void TDiskFile::FlushFile() {
  if (!file_.Flush()) RaiseDbfError("Error on Flush for file %s", {path_});
}

bool TDiskFile::LockWholeFile() {
  return TDiskFile::LockRegion(kFullRangeOffset, kFullRangeLength);
}

// Example: LockRegion(0x40000000, 1) twice gives lockCount_ 2; a request for (0x40000000, 2) while
// that is held returns false with no system call.
bool TDiskFile::LockRegion(int64_t offset, int64_t length) {
  if (lockCount_ > 0) {
    if (offset != lockOffset_ || length != lockLength_) return false;
    ++lockCount_;
    return true;
  }
  // On an exclusive file only the bookkeeping is set.
  if (shared_ && !file_.LockRegion(offset, length)) return false;
  lockOffset_ = offset;
  lockLength_ = length;
  lockCount_ = 1;
  return true;
}

void TDiskFile::UnlockRegion() {
  if (lockCount_ == 0) return;
  // Only the last level reaches the operating system; when that unlock fails the count is not
  // lowered.
  if (lockCount_ == 1 && shared_ && !file_.UnlockRegion(lockOffset_, lockLength_))
    RaiseDbfError("Error in Unlock of file %s", {path_});
  --lockCount_;
}

size_t TDiskFile::ReadSome(int64_t offset, void* buffer, size_t count) {
  // A short count is not an error here (end of file); only a negative result raises.
  int64_t got = file_.ReadAt(offset, buffer, count);
  if (got < 0) RaiseDbfError("Error on Read of file %s", {path_});
  return static_cast<size_t>(got);
}

void TDiskFile::ReadAt(int64_t offset, void* buffer, size_t count) {
  if (ReadSome(offset, buffer, count) != count) RaiseDbfError("Error on Read of file %s", {path_});
}

void TDiskFile::WriteAt(int64_t offset, const void* buffer, size_t count) {
  // The range is journaled before the bytes change, and only on a read-write file; a read-only
  // file raises without journaling.
  if (readWrite_)
    if (TWriteJournal* journal = TWriteJournal::Active()) journal->BeforeWrite(*this, offset, count);
  if (!readWrite_ || !file_.WriteAt(offset, buffer, count))
    RaiseDbfError("Error writing to %s", {path_});
}

void TDiskFile::RenameFile(const std::string& newPath) {
  // The file is closed for the rename and opened again under its new name, in the same
  // modes; when the rename fails it is opened again under its old name.
  std::string oldPath = path_;
  bool shared = shared_, readWrite = readWrite_;
  if (lockCount_ > 0) file_.UnlockRegion(lockOffset_, lockLength_);
  lockCount_ = 0;
  if (!file_.Close()) RaiseDbfError("Error in Close of file %s", {oldPath});
  bool renamed = TOsFile::RenameFile(oldPath, newPath);
  // The file is opened again before the rename error is raised, so the object stays usable under
  // its old name.
  OpenFile(renamed ? newPath : oldPath, shared, readWrite);
  if (!renamed) RaiseDbfError("Error on Rename of file %s", {oldPath});
}

void TDiskFile::TruncateFile(int64_t size) {
  // Truncating needs exclusive access or the full-range lock.
  if (!FullAccess()) RaiseDbfError("%s requires full access to file %s", {"Truncate", path_});
  if (TWriteJournal* journal = TWriteJournal::Active()) journal->BeforeTruncate(*this, size);
  if (!file_.Truncate(size)) RaiseDbfError("Error in Truncate of file %s", {path_});
}

std::string ResolveDbfPath(const std::string& path, const std::string& defaultExt) {
  std::string p = path;
  while (!p.empty() && (p.back() == ' ' || p.back() == '\t')) p.pop_back();
  while (!p.empty() && (p.front() == ' ' || p.front() == '\t')) p.erase(0, 1);
  fs::path fp(p);
  if (!fp.has_extension()) p += defaultExt;
  // The literal is two backslashes, so a network-style path is returned unchanged; so is a path
  // whose first colon is at index 1 or later.
  if (p.find("\\\\") != std::string::npos) return p;
  size_t colon = p.find(':');
  if (colon != std::string::npos && colon >= 1) return p;
  return fs::absolute(fs::path(p)).lexically_normal().string();
}

std::string FindFileAnyCase(const std::string& path) {
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing; it ends the scan
  // and the path comes back as given.
  if (fs::exists(path, ec)) return path;
  fs::path fp(path);
  fs::path dir = fp.has_parent_path() ? fp.parent_path() : fs::path(".");
  std::string want = AnsiUpperCase(fp.filename().string());
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (AnsiUpperCase(it->path().filename().string()) == want) {
      // The directory prefix is kept only when the input had one.
      return fp.has_parent_path() ? (dir / it->path().filename()).string()
                                  : it->path().filename().string();
    }
  }
  return path;
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  fs::path fp(path);
  fp.replace_extension(ext);
  return fp.string();
}

}  // namespace hb
