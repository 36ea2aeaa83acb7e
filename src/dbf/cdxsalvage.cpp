/*
 * Reads a whole compound index file into memory and recovers each tag's name, key and FOR
 * expression and flags, without needing any tag's tree. The directory header at offset zero is
 * tried first and its tree walked through TReader::Walk. When that header does not decode, has the
 * wrong key length, or the walk breaks, every block is scanned for leaves that look like directory
 * leaves, and DirectoryDamaged is set. Each distinct name is then looked up through
 * TReader::Header: readable headers go to Tags, the rest to Lost.
 */
#include "dbf/cdxsalvage.h"

#include <cctype>
#include <cstring>
#include <set>

#include "dbf/cdxfile.h"
#include "dbf/cdxlayout.h"
#include "dbf/dbfcommon.h"
#include "platform/osfile.h"

namespace hb {

namespace {

bool Printable(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// A name must be non-empty, no longer than a directory key, and only letters, digits or
// underscores.
bool ValidName(const std::string& s) {
  if (s.empty() || s.size() > size_t(kCdxDirKeyLength)) return false;
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

class TReader {
 public:
  explicit TReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  int64_t Size() const { return int64_t(bytes_.size()); }
  const uint8_t* At(uint32_t offset, size_t length) const {
    // The sum is taken in 64 bits so that an offset near the 32-bit limit plus a length cannot
    // wrap round and pass.
    if (uint64_t(offset) + length > bytes_.size()) return nullptr;
    return bytes_.data() + offset;
  }

  // The definition in the tag header at offset, its tree not needed.
  bool Header(uint32_t offset, TSalvagedTag& tag) const {
    if (offset % kCdxBlock != 0) return false;
    const uint8_t* in = At(offset, kCdxHeaderSize);
    if (!in) return false;
    uint8_t copy[kCdxHeaderSize];
    std::memcpy(copy, in, sizeof copy);
    // A lost root does not matter for the definition.
    copy[0] = 0;
    copy[1] = kCdxHeaderSize >> 8;
    copy[2] = copy[3] = 0;
    TCdxTagHeader h;
    if (!DecodeTagHeader(copy, int64_t(1) << 40, h).empty()) return false;
    if (!Printable(h.KeyExpression)) return false;
    if (h.HasFor() && !h.ForExpression.empty() && !Printable(h.ForExpression)) return false;
    tag.KeyExpression = h.KeyExpression;
    tag.ForExpression = h.ForExpression;
    tag.Unique = h.Unique();
    tag.Descending = h.Descending;
    return true;
  }

  // The directory entries below a node, in key order; false when the walk broke.
  bool Walk(uint32_t offset, std::vector<TCdxEntry>& out, std::set<uint32_t>& visited,
            int depth) const {
    // The depth cap and the visited set end cycles: reaching an offset a second time fails the
    // walk.
    if (depth > 16 || !visited.insert(offset).second) return false;
    const uint8_t* in = At(offset, kCdxBlock);
    // An offset inside the file header cannot be a node.
    if (!in || offset < uint32_t(kCdxHeaderSize)) return false;
    TCdxNodeImage node;
    if (!DecodeNode(in, kCdxDirKeyLength, ' ', Size(), node).empty()) return false;
    if (node.Leaf) {
      out.insert(out.end(), node.Entries.begin(), node.Entries.end());
      return true;
    }
    bool ok = true;
    // The child is walked before `&& ok` is tested, so one broken subtree does not stop its
    // siblings from adding their entries.
    for (const TCdxEntry& e : node.Entries) ok = Walk(e.Child, out, visited, depth + 1) && ok;
    return ok;
  }

  // Directory leaves found anywhere in the file: every entry names a readable tag header.
  std::vector<TCdxEntry> ScanForDirectoryLeaves() const {
    std::vector<TCdxEntry> out;
    // Scanning starts after the file header and moves by whole blocks; a partial block at the end
    // is skipped.
    for (uint32_t offset = kCdxHeaderSize; int64_t(offset) + kCdxBlock <= Size();
         offset += kCdxBlock) {
      TCdxNodeImage node;
      if (!DecodeNode(At(offset, kCdxBlock), kCdxDirKeyLength, ' ', Size(), node).empty() ||
          !node.Leaf || node.Entries.empty())
        continue;
      bool directory = true;
      for (const TCdxEntry& e : node.Entries) {
        TSalvagedTag t;
        // One entry with a bad name or unreadable header rejects the whole leaf, so ordinary index
        // leaves are not taken for directory leaves.
        if (!ValidName(e.Key) || !Header(e.RecNo, t)) directory = false;
      }
      if (directory) out.insert(out.end(), node.Entries.begin(), node.Entries.end());
    }
    return out;
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

TCdxSalvage SalvageCdxTags(const std::string& path) {
  TCdxFile::WritePendingOf(path);
  TOsFile file;
  if (!file.Open(path, TShareMode::Exclusive, false))
    RaiseDbfError(file.LastError() == TOsError::NotFound ? "File %s could not be found"
                                                         : "Access denied to file %s",
                  {path});
  const int64_t size = file.Size();
  if (size < 0) RaiseDbfError("Error getting FileSize for file %s", {path});
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // An empty file skips the read; it then gives no tags and is marked damaged.
  if (size > 0 && file.ReadAt(0, bytes.data(), bytes.size()) != size)
    RaiseDbfError("Error on Read of file %s", {path});
  file.Close();
  TReader reader(std::move(bytes));

  TCdxSalvage result;
  std::vector<TCdxEntry> entries;
  bool walked = false;
  if (const uint8_t* dir = reader.At(0, kCdxHeaderSize)) {
    TCdxTagHeader h;
    if (DecodeTagHeader(dir, reader.Size(), h).empty() && h.KeyLength == kCdxDirKeyLength) {
      std::set<uint32_t> visited;
      walked = reader.Walk(h.Root, entries, visited, 0);
    }
  }
  // Entries gathered before a walk broke are kept, and the scan's entries are added after them.
  if (!walked) {
    result.DirectoryDamaged = true;
    for (const TCdxEntry& e : reader.ScanForDirectoryLeaves()) entries.push_back(e);
  }
  std::set<std::string> names;
  for (const TCdxEntry& e : entries) {
    std::string name = e.Key;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Only the first entry of a name counts, even when its header turns out unreadable.
    if (!ValidName(name) || !names.insert(name).second) continue;
    TSalvagedTag tag;
    tag.Name = name;
    if (reader.Header(e.RecNo, tag))
      result.Tags.push_back(tag);
    else
      result.Lost.push_back(name);
  }
  return result;
}

}  // namespace hb
