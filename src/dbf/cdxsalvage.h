// Reading tag definitions out of a damaged compound index file, so that its tags can be
// built again:
//
//   TCdxSalvage s = SalvageCdxTags("/data/URUREN.CDX");
//   for (const TSalvagedTag& t : s.Tags) ...   // name, key and FOR expression, flags
//
// The directory is walked from its header; when the header or the walk is broken, every
// block of the file is looked at for a directory leaf (tag names pointing at tag headers).
// A tag header counts when its key expression can be read, even when its tree is lost:
// only the definitions are wanted. Nothing read is trusted: offsets are checked against the
// file, names and expressions must be printable text, and cycles end the walk.
#pragma once

#include <string>
#include <vector>

namespace hb {

struct TSalvagedTag {
  std::string Name;
  std::string KeyExpression;
  std::string ForExpression;
  bool Unique = false;
  bool Descending = false;
};

struct TCdxSalvage {
  std::vector<TSalvagedTag> Tags;   // in directory order
  std::vector<std::string> Lost;    // names whose header could not be read
  bool DirectoryDamaged = false;    // the tags were found by looking at every block
};

// Raises the engine's error when the file cannot be read at all.
TCdxSalvage SalvageCdxTags(const std::string& path);

}  // namespace hb
