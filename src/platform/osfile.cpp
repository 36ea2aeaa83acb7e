/*
 * Wraps a POSIX descriptor as a handle whose share mode is enforced by an open-file-description
 * lock on one byte at kShareLockOffset: Exclusive takes a write lock and Shared a read lock, so a
 * conflicting open fails with InUse. Reads and writes are positional and retry short transfers and
 * EINTR. Each open handle is entered in a process-wide set, leaves it on Close, and all remaining
 * handles are closed at exit. A global TOsFileFaults record can make reads, writes and flushes
 * fail or slow down.
 */
#include "platform/osfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

namespace hb {

namespace {

std::set<TOsFile*>& OpenFiles() {
  // The set is allocated with new and never deleted, so it still exists when the exit handler runs
  // during static destruction; the handler is registered once, on first use.
  static std::set<TOsFile*>* files = [] {
    std::atexit([] { TOsFile::CloseAllFiles(); });
    return new std::set<TOsFile*>();
  }();
  return *files;
}

bool SetLock(int fd, short type, int64_t offset, int64_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;
  // F_OFD_SETLK never waits: a conflict fails at once. Only EINTR is retried. Because these locks
  // belong to the open description, two handles in the same process conflict with each other.
  while (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

TOsFileFaults& OsFileFaults() {
  static TOsFileFaults faults;
  return faults;
}

TOsFile::~TOsFile() {
  Close();
}

bool TOsFile::OpenWith(const std::string& path, TShareMode mode, bool readWrite, int flags) {
  Close();
  error_ = TOsError::None;
  // A read-only handle is still opened for writing when the file permits it, because an
  // exclusive lock needs a writable descriptor; writes stay refused through writable_.
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | flags, 0666);
  bool readOnlyFd = false;
  // Only a read-only open falls back to O_RDONLY, and only after EACCES or EROFS.
  if (fd < 0 && !readWrite && (errno == EACCES || errno == EROFS)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    readOnlyFd = true;
  }
  if (fd < 0) {
    error_ = errno == ENOENT  ? TOsError::NotFound
             : errno == EROFS ? TOsError::ReadOnlyMedia
                              : TOsError::AccessDenied;
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error_ = TOsError::AccessDenied;
    return false;
  }
  // A read-only descriptor cannot take a write lock, so Exclusive falls back to a read lock; other
  // Shared opens then still succeed.
  short type = mode == TShareMode::Exclusive && !readOnlyFd ? F_WRLCK : F_RDLCK;
  if (!SetLock(fd, type, kShareLockOffset, 1)) {
    const int why = errno;
    ::close(fd);
    // EAGAIN and EACCES mean the lock is held elsewhere; any other failure counts as AccessDenied.
    error_ = why == EAGAIN || why == EACCES ? TOsError::InUse : TOsError::AccessDenied;
    return false;
  }
  fd_ = fd;
  writable_ = readWrite;
  path_ = path;
  OpenFiles().insert(this);
  return true;
}

bool TOsFile::Open(const std::string& path, TShareMode mode, bool readWrite) {
  return OpenWith(path, mode, readWrite, 0);
}

bool TOsFile::Create(const std::string& path, TShareMode mode) {
  // Open without truncating first: the share lock must be ours before the old content
  // goes, so that a file another handle holds open exclusively is left alone.
  if (!OpenWith(path, mode, true, O_CREAT)) return false;
  if (ftruncate(fd_, 0) != 0) {
    Close();
    error_ = TOsError::AccessDenied;
    return false;
  }
  return true;
}

bool TOsFile::Close() {
  // Closing an already closed handle returns true, so the destructor after an explicit Close does
  // nothing.
  if (fd_ < 0) return true;
  OpenFiles().erase(this);
  // Closing the descriptor releases every open-file-description lock of this handle.
  bool ok = ::close(fd_) == 0;
  fd_ = -1;
  writable_ = false;
  return ok;
}

int64_t TOsFile::ReadAt(int64_t offset, void* buffer, size_t count) {
  auto& faults = OsFileFaults();
  // This is a countdown: with 3, the first two reads proceed and the third fails with IoError,
  // after which the counter stays 0 and is off.
  if (faults.FailReadAfter > 0 && --faults.FailReadAfter == 0) {
    error_ = TOsError::IoError;
    return -1;
  }
  if (fd_ < 0 || offset < 0) return -1;
  size_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::pread(fd_, p + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = TOsError::IoError;
      return -1;
    }
    // End of file makes a short result; for example, 100 bytes asked at offset 950 of a 1000-byte
    // file return 50.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool TOsFile::WriteAt(int64_t offset, const void* buffer, size_t count) {
  if (fd_ < 0 || !writable_ || offset < 0) {
    error_ = TOsError::AccessDenied;
    return false;
  }
  auto& faults = OsFileFaults();
  ++faults.WritesSeen;
  if (faults.WriteDelayMs > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(faults.WriteDelayMs));
  if (faults.FailWriteAfter > 0 && --faults.FailWriteAfter == 0) {
    size_t part = std::min(count, faults.PartialBytes);
    // Writes at most PartialBytes before failing, to leave a torn write on disk.
    if (part > 0) (void)::pwrite(fd_, buffer, part, static_cast<off_t>(offset));
    error_ = TOsError::IoError;
    return false;
  }
  size_t done = 0;
  auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::pwrite(fd_, p + done, count - done, static_cast<off_t>(offset + done));
    // A zero-byte write is treated as an error so the loop cannot spin forever.
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      error_ = TOsError::IoError;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool TOsFile::Flush() {
  if (fd_ < 0 || OsFileFaults().FailFlush) return false;
  // Flushing a read-only handle succeeds without fsync; FailFlush makes it fail before that.
  if (!writable_) return true;
  return ::fsync(fd_) == 0;
}

int64_t TOsFile::Size() {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool TOsFile::Truncate(int64_t size) {
  if (fd_ < 0 || !writable_ || size < 0) return false;
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool TOsFile::LockRegion(int64_t offset, int64_t length) {
  if (fd_ < 0 || offset < 0 || length <= 0) return false;
  return SetLock(fd_, F_WRLCK, offset, length);
}

bool TOsFile::UnlockRegion(int64_t offset, int64_t length) {
  if (fd_ < 0 || offset < 0 || length <= 0) return false;
  return SetLock(fd_, F_UNLCK, offset, length);
}

bool TOsFile::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool TOsFile::RenameFile(const std::string& from, const std::string& to) {
  // Windows refuses to rename onto an existing file; so do we.
  if (Exists(to) && from != to) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool TOsFile::DeleteFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

void TOsFile::CloseAllFiles() {
  auto& files = OpenFiles();
  while (!files.empty()) (*files.begin())->Close();
}

int TOsFile::OpenFileCount() {
  return static_cast<int>(OpenFiles().size());
}

}  // namespace hb
