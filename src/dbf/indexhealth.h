// A quick look at a table's own compound index file, cheap enough for every program start:
//
//   TIndexHealth h = CheckIndexHealth("/data/URUREN.DBF", {"TIJD", "START"}, "TIJD");
//   if (h.State == TIndexState::Stale) ...   // rebuild the tags from their definitions
//
// It finds:
//   Missing  the .CDX is not there;
//   Damaged  it cannot be opened ("Index file %s is corrupted"), a required tag is absent,
//            or walking the control tag runs into a broken node;
//   Stale    the index is readable but does not belong to the table as it is now: the
//            control tag's key count differs from the record count (every record, deleted
//            or not, has one key in a tag without FOR expression), a key names a record
//            past the end or one record twice, or one of the last records lacks its key in
//            a tag. This is what a table cut short, a table restored without its index, or
//            a crash between a record and its keys leave behind.
// A tag with a FOR expression or the unique flag holds fewer keys than records; it is
// only checked for keys past the end and for the keys of the last records.
//
// The table is opened exclusively and read-only for the look and closed again; errors of
// that open (a table in use, a missing table) are raised as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

enum class TIndexState { Sound, Missing, Damaged, Stale };

struct TIndexHealth {
  TIndexState State = TIndexState::Sound;
  std::string Detail;  // what was found, in English; empty when sound
};

// requiredTags and controlTag are tag names (any case); an empty controlTag takes the first
// tag of the file. lastRecords: how many records from the end have their keys looked up.
// thorough: after the quick look, every key of every tag is compared with its record (as
// `hbdbf check` does) — for a start after a run that ended without closing its tables,
// when a rewritten record anywhere may have kept its old keys.
TIndexHealth CheckIndexHealth(const std::string& tablePath,
                              const std::vector<std::string>& requiredTags,
                              const std::string& controlTag, uint32_t lastRecords = 16,
                              bool thorough = false);

}  // namespace hb
