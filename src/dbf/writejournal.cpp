/*
 * Keeps the overwritten bytes and the former sizes of files written while a journal is active, so
 * that a change spanning several files can be undone. The single active journal is tracked through
 * a function-local static. TDiskFile reports each write, truncation and close. Touch records each
 * path's size at its first write, and Keep saves the bytes about to be overwritten. Rollback
 * replays the saved bytes newest first, then truncates and flushes each file.
 */
#include "dbf/writejournal.h"

#include <algorithm>
#include <memory>

#include "dbf/diskfile.h"
#include "platform/osfile.h"

namespace hb {

namespace {

TWriteJournal*& ActiveJournal() {
  static TWriteJournal* active = nullptr;
  return active;
}

}  // namespace

static void (*&StartHook())() {
  static void (*hook)() = nullptr;
  return hook;
}

TWriteJournal::TWriteJournal() {
  // This journal stays inactive, so its BeforeWrite and Commit do nothing and its Rollback returns
  // false.
  if (ActiveJournal()) return;  // another one keeps the writes
  if (StartHook()) {
    try {
      // The hook runs before this journal becomes active, so writes the hook makes are not kept.
      StartHook()();
    } catch (...) {
    }
  }
  ActiveJournal() = this;
  active_ = true;
}

TWriteJournal::~TWriteJournal() {
  if (active_) Commit();
}

TWriteJournal* TWriteJournal::Active() { return ActiveJournal(); }

void TWriteJournal::SetStartHook(void (*hook)()) { StartHook() = hook; }

void TWriteJournal::Commit() {
  if (!active_) return;
  ActiveJournal() = nullptr;
  active_ = false;
  entries_.clear();
  files_.clear();
}

TWriteJournal::TFileState& TWriteJournal::Touch(TDiskFile& file) {
  auto it = files_.find(file.FilePath());
  if (it == files_.end()) {
    TFileState state;
    // The size is taken only when a path is first touched; later touches only update the handle.
    state.FormerSize = file.file_.Size();
    it = files_.emplace(file.FilePath(), state).first;
  }
  it->second.Open = &file;
  return it->second;
}

void TWriteJournal::Keep(TDiskFile& file, int64_t offset, int64_t count) {
  const int64_t size = file.file_.Size();
  // Example: writing 20 bytes at 90 into a 100-byte file keeps bytes 90..99 only; the 10 appended
  // bytes go again when the file is cut back to its former size.
  const int64_t end = std::min(offset + count, size);
  if (offset < 0 || end <= offset) return;  // beyond the end: the former size cuts it off
  TEntry entry;
  entry.Path = file.FilePath();
  entry.Offset = offset;
  entry.Bytes.resize(static_cast<size_t>(end - offset));
  const int64_t got = file.file_.ReadAt(offset, entry.Bytes.data(), entry.Bytes.size());
  entry.Bytes.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  entries_.push_back(std::move(entry));
}

void TWriteJournal::BeforeWrite(TDiskFile& file, int64_t offset, size_t count) {
  if (!active_) return;
  Touch(file);
  Keep(file, offset, static_cast<int64_t>(count));
}

void TWriteJournal::BeforeTruncate(TDiskFile& file, int64_t size) {
  if (!active_) return;
  Touch(file);
  const int64_t current = file.file_.Size();
  // A shrink keeps the tail it cuts off; a growth keeps nothing, because the former size undoes
  // it.
  if (size < current) Keep(file, size, current - size);
}

void TWriteJournal::FileClosed(TDiskFile& file) {
  auto it = files_.find(file.FilePath());
  if (it != files_.end() && it->second.Open == &file) it->second.Open = nullptr;
}

bool TWriteJournal::Rollback() {
  if (!active_) return false;
  ActiveJournal() = nullptr;  // the restoring writes are not kept
  active_ = false;
  bool ok = true;
  for (auto& [path, state] : files_) {
    TOsFile own;
    TOsFile* target = nullptr;
    if (state.Open && state.Open->IsOpen()) {
      target = &state.Open->file_;
    } else if (own.Open(path, TShareMode::Exclusive, true)) {
      target = &own;
    } else {
      ok = false;
      continue;
    }
    // Newest first: when a range was written twice, its oldest kept bytes, which are the original
    // ones, are written last.
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
      if (e->Path != path) continue;
      if (!target->WriteAt(e->Offset, e->Bytes.data(), e->Bytes.size())) ok = false;
    }
    if (target->Size() != state.FormerSize && !target->Truncate(state.FormerSize)) ok = false;
    if (!target->Flush()) ok = false;
  }
  entries_.clear();
  files_.clear();
  return ok;
}

}  // namespace hb
