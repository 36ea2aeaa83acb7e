// TWriteJournal: makes a change that takes several writes to several files of the engine
// (a record, a memo block, the table header, the pages of every index tag) undoable as one.
//
//   TWriteJournal journal;                 // from here on every TDiskFile write is kept
//   try {
//     table.Post();
//     journal.Commit();
//   } catch (...) {
//     table.Close();                        // the close's own writes are kept as well
//     journal.Rollback();                   // every file as it was before the change
//     table.Open();                         // in-memory state read afresh from disk
//   }
//
// While a journal is active, each write first keeps the bytes it will overwrite, and each
// file's size before its first write. Rollback writes the kept bytes back, newest first,
// and cuts every file back to its former size: through the engine's own handle while the
// file is still open, otherwise through a handle of its own opened by path. The engine's
// objects over a rolled-back file hold stale state (record count, cached index nodes), so
// the caller closes them before (or reopens them after) the rollback.
//
// One journal at a time: one made while another is active keeps nothing, and its Rollback
// answers false. Destroying an active journal without Commit or Rollback forgets it (the
// writes stay).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hb {

class TDiskFile;

class TWriteJournal {
 public:
  TWriteJournal();
  ~TWriteJournal();
  TWriteJournal(const TWriteJournal&) = delete;
  TWriteJournal& operator=(const TWriteJournal&) = delete;

  // The journal writes are kept in now, or null.
  static TWriteJournal* Active();
  // A function a journal calls when it starts, before it keeps anything: writers that keep
  // changes in memory (the index files opened exclusively) store them then, so that a
  // rollback takes back only what was written under the journal. Errors are ignored here
  // (what stays in memory is then written under the journal).
  static void SetStartHook(void (*hook)());

  bool IsActive() const { return Active() == this; }
  // Stops keeping writes; the change stands.
  void Commit();
  // Stops keeping writes and undoes them. False when a file could not be restored (it could
  // not be opened, or a restoring write failed); the other files are restored all the same.
  bool Rollback();
  // Number of writes kept.
  size_t WriteCount() const { return entries_.size(); }

  // ---- for TDiskFile
  void BeforeWrite(TDiskFile& file, int64_t offset, size_t count);
  void BeforeTruncate(TDiskFile& file, int64_t size);
  void FileClosed(TDiskFile& file);

 private:
  struct TEntry {
    std::string Path;
    int64_t Offset = 0;
    std::vector<char> Bytes;
  };
  struct TFileState {
    int64_t FormerSize = 0;
    TDiskFile* Open = nullptr;  // the engine's handle while it is open
  };
  TFileState& Touch(TDiskFile& file);
  void Keep(TDiskFile& file, int64_t offset, int64_t count);

  bool active_ = false;
  std::vector<TEntry> entries_;
  std::map<std::string, TFileState> files_;
};

}  // namespace hb
