// One open operating-system file with Windows share modes and byte-range locks.
//
// Share modes are emulated with an open-file-description lock that every opener takes on
// one byte far beyond any data or lock region (kShareLockOffset):
//
//   mode        lock on the share byte   excludes
//   Exclusive   write lock               every other open, in this process or another
//   Shared      read lock                exclusive opens only
//
// Byte-range locks (LockRegion) are exclusive F_OFD_SETLK locks: they belong to this
// handle, as on Windows, and are never released by closing another handle of the same
// file. A lock is one attempt; it never waits.
//
// Every open TOsFile is entered in a process-wide list; CloseAllFiles (also run at
// process exit) releases the locks of every file still open and closes it.
//
// Fault injection: all reads, writes and flushes pass through OsFileFaults(), so that a
// test can make the Nth write fail (optionally after writing part of it, as a crash would),
// make a flush fail, or slow every write down (so that a process can be killed in the
// middle of a change).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hb {

enum class TShareMode { Exclusive, Shared };

// What the operating system said about the last failed call.
// InUse: another open of the file holds a share mode that excludes this one. ReadOnlyMedia:
// writing was asked for on a read-only file system.
enum class TOsError { None, NotFound, AccessDenied, IoError, InUse, ReadOnlyMedia };

class TOsFile {
 public:
  static constexpr int64_t kShareLockOffset = int64_t{1} << 62;

  TOsFile() = default;
  ~TOsFile();
  TOsFile(const TOsFile&) = delete;
  TOsFile& operator=(const TOsFile&) = delete;

  // Opens an existing file. False with LastError NotFound, AccessDenied, InUse (the share
  // mode is refused) or ReadOnlyMedia. A file opened for reading only on a read-only file
  // system, or one the user may only read, gets a read-only descriptor; its share lock is
  // then a read lock, which still shuts out every exclusive opener that could write.
  bool Open(const std::string& path, TShareMode mode, bool readWrite);
  // Creates (or replaces) a file and opens it read-write in the given share mode.
  bool Create(const std::string& path, TShareMode mode);
  // Releases this handle's locks and closes it. True when the handle closed cleanly.
  bool Close();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  TOsError LastError() const { return error_; }

  // Reads up to count bytes at offset; returns the bytes read (fewer at the end of the
  // file) or -1 on failure.
  int64_t ReadAt(int64_t offset, void* buffer, size_t count);
  // Writes all count bytes at offset; false on failure (some bytes may have been written).
  bool WriteAt(int64_t offset, const void* buffer, size_t count);
  bool Flush();
  // Size in bytes, -1 on failure.
  int64_t Size();
  bool Truncate(int64_t size);

  // One attempt at an exclusive lock of [offset, offset + length).
  bool LockRegion(int64_t offset, int64_t length);
  bool UnlockRegion(int64_t offset, int64_t length);

  static bool Exists(const std::string& path);
  static bool RenameFile(const std::string& from, const std::string& to);
  static bool DeleteFile(const std::string& path);

  // Closes every file still open in this process.
  static void CloseAllFiles();
  static int OpenFileCount();

 private:
  bool OpenWith(const std::string& path, TShareMode mode, bool readWrite, int flags);

  int fd_ = -1;
  bool writable_ = false;
  std::string path_;
  TOsError error_ = TOsError::None;
};

// Faults injected into every TOsFile (tests only); all off by default.
struct TOsFileFaults {
  // When > 0: counts down at each write; the write that brings it to 0 fails after
  // writing its first PartialBytes bytes.
  int FailWriteAfter = 0;
  size_t PartialBytes = 0;
  // When > 0: the read that brings it to 0 fails.
  int FailReadAfter = 0;
  bool FailFlush = false;
  // When > 0: every write sleeps this many milliseconds before it starts.
  int WriteDelayMs = 0;
  int WritesSeen = 0;

  void Reset() { *this = TOsFileFaults(); }
};
TOsFileFaults& OsFileFaults();

}  // namespace hb
