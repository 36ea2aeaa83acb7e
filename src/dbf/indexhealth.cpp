/*
 * Checks a table's compound index in stages and returns the first problem found. It finds the .CDX
 * beside the table whatever the case of its name and opens it through a key source bound to the
 * table. It then checks the required tags, walks the control tag's record numbers and looks up the
 * keys of the last records in every tag; on request it also compares every key with its record.
 * Errors opening or reading the index give Damaged, keys that contradict the records give Stale,
 * and a default TIndexHealth means Sound.
 */
#include "dbf/indexhealth.h"

#include <memory>
#include <optional>

#include "dbf/cdxfile.h"
#include "dbf/dbfcommon.h"
#include "dbf/dbffields.h"
#include "dbf/diskfile.h"
#include "dbf/hbdbftool.h"
#include "dbf/indexdbfsource.h"
#include "platform/osfile.h"

namespace hb {

namespace {

TIndexHealth Result(TIndexState state, std::string detail) { return {state, std::move(detail)}; }

}  // namespace

TIndexHealth CheckIndexHealth(const std::string& tablePath,
                              const std::vector<std::string>& requiredTags,
                              const std::string& controlTag, uint32_t lastRecords,
                              bool thorough) {
  TDbfFields table;
  table.Open(tablePath, false, false);
  const std::string cdx = FindFileAnyCase(ChangeFileExt(table.FilePath(), ".CDX"));
  if (!TOsFile::Exists(cdx)) return Result(TIndexState::Missing, "no index file " + cdx);

  TDbfIndexSource source(table);
  std::unique_ptr<TCdxFile> index;
  try {
    index = TCdxFile::Open(cdx, false, false, &source);
  } catch (const EDbfError& e) {
    return Result(TIndexState::Damaged, e.what());
  }
  for (const std::string& name : requiredTags)
    if (!index->FindCdxTag(name))
      return Result(TIndexState::Damaged, "tag " + TCdxFile::TagKeyName(name) + " is missing");
  // This is reached with no tags only when requiredTags is empty, because any required name would
  // have failed above; it guarantees that Tag(0) exists for the fallbacks below.
  if (index->TagCount() == 0) return Result(TIndexState::Damaged, "the index holds no tags");

  TCdxTag* control = controlTag.empty() ? static_cast<TCdxTag*>(index->Tag(0))
                                        : index->FindCdxTag(controlTag);
  // A control tag that cannot be found falls back to the first tag instead of failing; only the
  // required-tag check reports absent tags.
  if (!control) control = static_cast<TCdxTag*>(index->Tag(0));
  const uint32_t records = table.RecordCount();
  const std::string tagName = control->Name();
  // Only a tag with no FOR expression and no unique flag holds exactly one key per record, so only
  // then must the key count equal the record count.
  const bool everyRecord = control->ForExpression().empty() && !control->Unique();

  // The control tag's keys: one per record, none past the end, none twice.
  try {
    // This is indexed directly by record number 1..records; slot 0 stays unused because record 0
    // ends the walk.
    std::vector<bool> seen(size_t(records) + 1, false);
    uint64_t count = 0;
    std::optional<TIndexHealth> found;
    // Record numbers only: the walk reads no keys into strings, yet still raises for
    // nodes it cannot read and for keys out of order, as stepping with Next does.
    control->WalkRecordNumbers([&](uint32_t r) {
      if (r == 0) return false;  // no record: the end of the walk, as for First and Next
      if (++count > uint64_t(records) + 1) {
        found = Result(TIndexState::Stale, "tag " + tagName + " holds more keys (" +
                                               std::to_string(count) + " or more) than the " +
                                               std::to_string(records) + " records");
        return false;
      }
      if (r > records) {
        found = Result(TIndexState::Stale, "tag " + tagName + " has a key for record " +
                                               std::to_string(r) + " past the last record " +
                                               std::to_string(records));
        return false;
      }
      if (seen[r]) {
        found = Result(TIndexState::Stale,
                       "tag " + tagName + " holds two keys for record " + std::to_string(r));
        return false;
      }
      seen[r] = true;
      return true;
    });
    if (found) return *found;
    control->ReleasePath();
    // Example: a plain tag with 9 keys over 10 records gives Stale with "holds 9 keys for 10
    // records", while a FOR or unique tag with 9 keys passes.
    if (everyRecord && count != records)
      return Result(TIndexState::Stale, "tag " + tagName + " holds " + std::to_string(count) +
                                            " keys for " + std::to_string(records) +
                                            " records");
  } catch (const std::exception& e) {
    return Result(TIndexState::Damaged, e.what());
  }

  // The keys of the last records, in every tag.
  try {
    // Example: 100 records with lastRecords 16 give first 85, so records 85..100 are checked. 10
    // records give first 1. With lastRecords 0, first lies past the last record and nothing is
    // checked.
    const uint32_t first = records > lastRecords ? records - lastRecords + 1 : 1;
    // The r >= 1 test ends the loop if ++r wraps to 0; with 0 records the loop does not run.
    for (uint32_t r = first; r <= records && r >= 1; ++r) {
      table.TDbfTable::GotoRecord(r);
      for (int i = 0; i < index->TagCount(); ++i) {
        auto* tag = static_cast<TCdxTag*>(index->Tag(i));
        std::optional<TIndexKeyData> key = tag->RecordKey(r, false);
        if (!key) continue;
        const bool found = tag->FindKey(*key);
        tag->ReleasePath();
        // A unique tag keeps the first record of a key only.
        if (!found && !(tag->Unique() && tag->Seek(*key, false) != 0))
          return Result(TIndexState::Stale, "record " + std::to_string(r) +
                                                " has no key in tag " + tag->Name());
        tag->ReleasePath();
      }
    }
  } catch (const std::exception& e) {
    return Result(TIndexState::Damaged, e.what());
  }
  if (thorough) {
    std::vector<TTagDifference> differences = CompareTagsWithRecords(table, *index);
    if (!differences.empty()) {
      const TTagDifference& d = differences.front();
      // This is a starts-with test: only the first difference is reported, as Damaged when its
      // text begins with "damaged" and as Stale otherwise.
      const bool damaged = d.What.rfind("damaged", 0) == 0;
      return Result(damaged ? TIndexState::Damaged : TIndexState::Stale,
                    "tag " + d.Tag + ": " + d.What);
    }
  }
  return {};
}

}  // namespace hb
