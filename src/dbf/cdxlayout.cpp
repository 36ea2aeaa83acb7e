/*
 * Encodes and decodes the 512-byte blocks of a compact compound index: tag headers, interior nodes
 * and compressed leaf nodes. Small helpers write and read little-endian integers, plus big-endian
 * ones for the record numbers and child offsets of interior entries. Leaf encoding first works out
 * each key's duplicate and trailing counts against the previous key and sums the stored key bytes,
 * so a caller can choose the entry layout from that sum; entries are then packed upward from byte
 * 24 and key bytes downward from the end. Decoding checks counts, masks and offsets against the
 * node size and the file size, and returns a text reason instead of raising; an empty text means
 * the data was accepted.
 */
#include "dbf/cdxlayout.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace hb {
namespace {

void Put16(uint8_t* p, uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}
// Big-endian, the byte order of the record number and child offset in interior entries.
void Put32BE(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (24 - 8 * i)) & 0xFF;
}
uint32_t Get16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint32_t Get32BE(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Length of the common prefix of a and b within their first n bytes. Neighbouring keys of
// a leaf often share most of their bytes, so eight are compared at a time.
int CommonPrefix(const char* a, const char* b, int n) {
  int i = 0;
  // The word-at-a-time path is only right on little-endian machines, where the lowest set bit of
  // the XOR lies in the first differing byte. For example, "ABCDEFGH" against "ABCxEFGH" differ
  // first in byte 3, so countr_zero gives a value from 24 to 31, and dividing by 8 gives 3.
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      uint64_t x, y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (uint64_t d = x ^ y) return i + std::countr_zero(d) / 8;
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// Duplicate and trailing counts of a key after the previous one of the node. The shared
// prefix runs over the previous key's bytes, then over its fill (its padding).
void LeafCounts(const std::string& prev, const std::string& key, int keyLength, char fill,
                bool first, int& dup, int& trail) {
  int limit = static_cast<int>(key.size());
  // Keys arrive in short form, so the trailing count is exactly the fill that was dropped. The
  // duplicate count never passes the key's own size, which keeps dup + trail within the key
  // length.
  trail = keyLength - limit;
  dup = 0;
  if (first) return;
  const char* k = key.data();
  const char* p = prev.data();
  int common = std::min(limit, static_cast<int>(prev.size()));
  dup = CommonPrefix(p, k, common);
  // If the previous key is a prefix of this one, its full form continues with fill, so fill bytes
  // in this key extend the shared run. For example, with key length 10 and fill space, prev "AB"
  // and key "AB  C" give dup 4 and trail 5, so only "C" is stored.
  if (dup == common)
    while (dup < limit && k[dup] == fill) ++dup;
}

bool ValidNodeOffset(int64_t offset, int64_t fileSize) {
  // Offset 0 is excluded because the directory header is there, and a node must lie wholly inside
  // the file.
  return offset > 0 && offset % kCdxBlock == 0 && offset + kCdxBlock <= fileSize;
}

bool ValidSibling(int32_t link, int64_t fileSize) {
  // Any negative link other than -1 becomes a huge unsigned offset, which fails the check.
  return link == kCdxNoNode || ValidNodeOffset(static_cast<uint32_t>(link), fileSize);
}

}  // namespace

bool EncodeTagHeader(const TCdxTagHeader& header, uint8_t* out) {
  size_t keyLen = header.KeyExpression.size(), forLen = header.ForExpression.size();
  // The 512-byte text area must hold the key text, a 0, the FOR text and another 0.
  if (keyLen + forLen + 2 > 512) return false;
  std::memset(out, 0, kCdxHeaderSize);
  Put32(out + 0, header.Root);
  Put32(out + 4, 0);
  Put32(out + 8, header.Counter);
  Put16(out + 12, header.KeyLength);
  out[14] = header.Options;
  out[15] = header.Signature;
  // The 8 bytes include the terminator. Every other collation leaves the field zero.
  if (header.Collation == TCdxCollation::General) std::memcpy(out + 494, "GENERAL", 8);
  Put16(out + 502, header.Descending ? 1 : 0);
  Put16(out + 504, keyLen + 1);
  Put16(out + 506, header.HasFor() ? forLen + 1 : 1);
  Put16(out + 510, keyLen + 1);
  std::memcpy(out + 512, header.KeyExpression.data(), keyLen);
  // The FOR text follows the key text's terminator. The memset above has already written both
  // terminators.
  if (header.HasFor()) std::memcpy(out + 512 + keyLen + 1, header.ForExpression.data(), forLen);
  return true;
}

std::string DecodeTagHeader(const uint8_t* in, int64_t fileSize, TCdxTagHeader& header) {
  header = TCdxTagHeader();
  header.Root = Get32(in + 0);
  // The header is rejected before any other field is read, so the remaining fields keep their
  // defaults.
  if (!ValidNodeOffset(header.Root, fileSize))
    return "root offset " + std::to_string(header.Root) + " outside the file";
  header.Counter = Get32(in + 8);
  header.KeyLength = Get16(in + 12);
  if (header.KeyLength < 1 || header.KeyLength > kCdxMaxKeyLength)
    return "key length " + std::to_string(header.KeyLength);
  header.Options = in[14];
  header.Signature = in[15];
  // The ninth zero byte makes sure strcmp stops even when all 8 stored bytes are non-zero.
  char name[9] = {};
  std::memcpy(name, in + 494, 8);
  for (char c : name) {
    if (c == 0) break;
    // Control bytes are shown as '?' so the name can be displayed. Names other than GENERAL or
    // MACHINE leave Collation at None.
    header.CollationName += (static_cast<unsigned char>(c) >= 0x20 ? c : '?');
  }
  if (std::strcmp(name, "GENERAL") == 0)
    header.Collation = TCdxCollation::General;
  else if (std::strcmp(name, "MACHINE") == 0)
    header.Collation = TCdxCollation::Machine;
  header.Descending = Get16(in + 502) != 0;
  const char* text = reinterpret_cast<const char*>(in + 512);
  const void* end = std::memchr(text, 0, 512);
  if (!end) return "key expression not terminated";
  size_t keyLen = static_cast<const char*>(end) - text;
  header.KeyExpression.assign(text, keyLen);
  if (header.HasFor()) {
    const char* forText = text + keyLen + 1;
    // This is the room left after the key text and its 0. When the key text fills 511 bytes, room
    // is 0 and the FOR expression counts as unterminated.
    size_t room = 512 - keyLen - 1;
    const void* forEnd = room ? std::memchr(forText, 0, room) : nullptr;
    if (!forEnd) return "FOR expression not terminated";
    header.ForExpression.assign(forText, static_cast<const char*>(forEnd) - forText);
  }
  return {};
}

int BitsFor(uint64_t value) {
  // For example, 240 needs 8 bits, 10 needs 4 and 0 needs 0.
  return static_cast<int>(std::bit_width(value));
}

TCdxLeafLayout LeafLayoutFor(int keyLength, uint64_t maxRecNo, int minEntrySize) {
  TCdxLeafLayout l;
  int e = BitsFor(keyLength);
  int need = BitsFor(maxRecNo);
  l.DupBits = l.TrailBits = e;
  l.DupMask = l.TrailMask = static_cast<uint8_t>((1u << e) - 1);
  // For example, key length 10 gives e = 4 and masks of 15. With maxRecNo 1000 (10 bits), 2 bytes
  // leave 8 record bits, which is too few, and 3 bytes leave 16, so EntrySize is 3. With key
  // length 240 (e = 8), 2 bytes would leave 0 bits, which the second test rejects. If no size
  // fits, the loop ends at 8 bytes.
  for (l.EntrySize = minEntrySize < 2 ? 2 : minEntrySize; l.EntrySize < 8; ++l.EntrySize) {
    if (8 * l.EntrySize - 2 * e >= need && 8 * l.EntrySize - 2 * e > 0) break;
  }
  l.RecBits = 8 * l.EntrySize - 2 * e;
  // A shift by 32 is undefined, so the mask is capped at 32 bits.
  l.RecMask = l.RecBits >= 32 ? 0xFFFFFFFFu : ((1u << l.RecBits) - 1);
  return l;
}

int LeafStoredBytes(const std::string& prev, const std::string& key, int keyLength, char fill,
                    bool first) {
  int dup, trail;
  LeafCounts(prev, key, keyLength, fill, first, dup, trail);
  return keyLength - dup - trail;
}

int LeafKeyBytes(const std::vector<TCdxEntry>& entries, int keyLength, char fill) {
  static const std::string none;  // an lvalue, so that the previous key is not copied
  int total = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    total += LeafStoredBytes(i ? entries[i - 1].Key : none, entries[i].Key, keyLength, fill, i == 0);
  return total;
}

int LeafBytesNeeded(const std::vector<TCdxEntry>& entries, int keyLength, char fill,
                    const TCdxLeafLayout& layout) {
  // The caller compares this sum with the 488-byte key area.
  return static_cast<int>(entries.size()) * layout.EntrySize +
         LeafKeyBytes(entries, keyLength, fill);
}

void EncodeLeaf(const TCdxNodeImage& node, int keyLength, char fill, const TCdxLeafLayout& layout,
                uint8_t* out) {
  // The chooser ignores the counted bytes and always returns the given layout.
  EncodeLeaf(node, keyLength, fill, [&](int) { return layout; }, out);
}

void EncodeLeaf(const TCdxNodeImage& node, int keyLength, char fill,
                const std::function<TCdxLeafLayout(int keyBytes)>& choose, uint8_t* out) {
  // The counts of every entry first: their sum decides the layout, which places the entries.
  struct TCounts {
    int Dup, Trail;
  };
  // Entries of at least 2 bytes in 488 bytes mean at most 244 fit, so a stack array covers every
  // leaf that fits, and the vector takes any larger input.
  constexpr size_t kMost = kCdxLeafArea / 2;  // entries of at least two bytes
  const size_t n = node.Entries.size();
  TCounts local[kMost];
  std::vector<TCounts> spill;
  TCounts* counts = local;
  if (n > kMost) {
    spill.resize(n);
    counts = spill.data();
  }
  static const std::string none;  // an lvalue, so that the previous key is not copied
  int keyBytes = 0;
  for (size_t i = 0; i < n; ++i) {
    LeafCounts(i ? node.Entries[i - 1].Key : none, node.Entries[i].Key, keyLength, fill, i == 0,
               counts[i].Dup, counts[i].Trail);
    keyBytes += keyLength - counts[i].Dup - counts[i].Trail;
  }
  // The layout can depend on the total, for example to take larger entries when there is room.
  const TCdxLeafLayout l = choose(keyBytes);
  std::memset(out, 0, kCdxBlock);
  Put16(out + 0, node.Root ? 3 : 2);
  Put16(out + 2, node.Entries.size());
  Put32(out + 4, static_cast<uint32_t>(node.Left));
  Put32(out + 8, static_cast<uint32_t>(node.Right));
  Put32(out + 14, l.RecMask);
  out[18] = l.DupMask;
  out[19] = l.TrailMask;
  out[20] = l.RecBits;
  out[21] = l.DupBits;
  out[22] = l.TrailBits;
  out[23] = l.EntrySize;
  int pos = kCdxBlock;
  for (size_t i = 0; i < n; ++i) {
    const TCdxEntry& e = node.Entries[i];
    int dup = counts[i].Dup, trail = counts[i].Trail;
    int stored = keyLength - dup - trail;
    // Key bytes grow downward, so the node's first key ends at byte 512.
    pos -= stored;
    std::memcpy(out + pos, e.Key.data() + dup, stored);
    // The record number is masked to its bits. The duplicate count sits just below the trailing
    // count, which takes the top TrailBits bits of the entry.
    uint64_t v = (uint64_t(e.RecNo) & l.RecMask) |
                 (uint64_t(dup) << (8 * l.EntrySize - l.TrailBits - l.DupBits)) |
                 (uint64_t(trail) << (8 * l.EntrySize - l.TrailBits));
    uint8_t* p = out + 24 + i * l.EntrySize;
    // Each entry is written as a little-endian integer of EntrySize bytes.
    for (int b = 0; b < l.EntrySize; ++b) p[b] = (v >> (8 * b)) & 0xFF;
  }
  // The free bytes: the key area less the entries and the key bytes stored above.
  int used = static_cast<int>(node.Entries.size()) * l.EntrySize + (kCdxBlock - pos);
  Put16(out + 12, kCdxLeafArea - used);
}

void EncodeInterior(const TCdxNodeImage& node, int keyLength, char fill, uint8_t* out) {
  std::memset(out, 0, kCdxBlock);
  Put16(out + 0, node.Root ? 1 : 0);
  Put16(out + 2, node.Entries.size());
  Put32(out + 4, static_cast<uint32_t>(node.Left));
  Put32(out + 8, static_cast<uint32_t>(node.Right));
  // The whole entry area is filled first, and so is each key's slot, because keys are held without
  // their trailing fill.
  std::memset(out + 12, fill, kCdxInteriorArea);
  uint8_t* p = out + 12;
  for (const TCdxEntry& e : node.Entries) {
    std::memset(p, fill, keyLength);
    std::memcpy(p, e.Key.data(), e.Key.size());
    Put32BE(p + keyLength, e.RecNo);
    Put32BE(p + keyLength + 4, e.Child);
    p += keyLength + 8;
  }
}

std::string ReadLeafLayout(const uint8_t* in, int count, TCdxLeafLayout& layout) {
  layout.EntrySize = in[23];
  layout.RecBits = in[20];
  layout.DupBits = in[21];
  layout.TrailBits = in[22];
  layout.RecMask = Get32(in + 14);
  layout.DupMask = in[18];
  layout.TrailMask = in[19];
  const int size = layout.EntrySize, recBits = layout.RecBits, dupBits = layout.DupBits,
            trailBits = layout.TrailBits;
  // The counts are read from the entry's last 16 bits, so together they may not take more than 16
  // bits, and all three fields must fit within the entry.
  if (size < 2 || size > 8 || dupBits + trailBits > 16 || recBits + dupBits + trailBits > 8 * size)
    return "leaf entry layout " + std::to_string(size) + "/" + std::to_string(recBits) + "/" +
           std::to_string(dupBits) + "/" + std::to_string(trailBits);
  // The entries alone would overrun the key area.
  if (count * size > kCdxLeafArea) return "leaf key count " + std::to_string(count);
  // Cutting the mask keeps bits of the duplicate count out of the record number.
  if (recBits < 32) layout.RecMask &= (1u << recBits) - 1;
  return {};
}

std::string DecodeNode(const uint8_t* in, int keyLength, char fill, int64_t fileSize,
                       TCdxNodeImage& node) {
  node = TCdxNodeImage();
  uint32_t attr = Get16(in + 0);
  // Bit 0 root, bit 1 leaf; other programs set further bits, which say nothing here.
  node.Attributes = static_cast<uint16_t>(attr);
  node.Leaf = (attr & 2) != 0;
  node.Root = (attr & 1) != 0;
  int count = Get16(in + 2);
  node.Left = static_cast<int32_t>(Get32(in + 4));
  node.Right = static_cast<int32_t>(Get32(in + 8));
  if (!ValidSibling(node.Left, fileSize) || !ValidSibling(node.Right, fileSize))
    return "sibling link outside the file";
  if (!node.Leaf) {
    // A count of zero is rejected. For example, key length 10 allows at most 500 / 18 = 27
    // entries.
    if (count < 1 || count > InteriorCapacity(keyLength))
      return "interior entry count " + std::to_string(count);
    node.Entries.resize(count);
    const uint8_t* p = in + 12;
    for (TCdxEntry& e : node.Entries) {
      // The short form is copied once (no full-length string cut back afterwards).
      const char* key = reinterpret_cast<const char*>(p);
      size_t n = static_cast<size_t>(keyLength);
      while (n > 0 && key[n - 1] == fill) --n;
      e.Key.assign(key, n);
      e.RecNo = Get32BE(p + keyLength);
      e.Child = Get32BE(p + keyLength + 4);
      if (!ValidNodeOffset(e.Child, fileSize))
        return "child offset " + std::to_string(e.Child) + " outside the file";
      p += keyLength + 8;
    }
    return {};
  }
  TCdxLeafLayout layout;
  if (std::string error = ReadLeafLayout(in, count, layout); !error.empty()) return error;
  const int size = layout.EntrySize, dupBits = layout.DupBits, trailBits = layout.TrailBits;
  const uint32_t recMask = layout.RecMask;
  const uint8_t dupMask = layout.DupMask, trailMask = layout.TrailMask;
  node.Entries.resize(count);
  int pos = kCdxBlock;
  // Key bytes may not grow down into the entry array.
  int floor = 24 + count * size;
  // The full key of the previous entry, which the duplicate count refers to, is kept in
  // one buffer; each key is built there in place and copied out once in short form.
  std::string prevKey(static_cast<size_t>(keyLength), fill);
  char* prev = prevKey.data();
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = in + 24 + i * size;
    // The record number lies in the entry's first bytes (at most four are read, so the
    // last entry of a full node of 2-byte entries reads nothing past the node).
    uint32_t recNo = 0;
    for (int b = 0; b < size && b < 4; ++b) recNo |= uint32_t(p[b]) << (8 * b);
    recNo &= recMask;
    // The two counts take the top bits of the entry, so its last two bytes hold both.
    uint32_t last16 = Get16(p + size - 2);
    int trail = (last16 >> (16 - trailBits)) & trailMask;
    int dup = (last16 >> (16 - trailBits - dupBits)) & dupMask;
    // Zero bits means no count at all, whatever mask the file stores.
    if (trailBits == 0) trail = 0;
    if (dupBits == 0) dup = 0;
    // The first entry has no previous key to share bytes with.
    if (dup + trail > keyLength || (i == 0 && dup != 0))
      return "leaf key " + std::to_string(i) + " counts " + std::to_string(dup) + "/" +
             std::to_string(trail);
    int stored = keyLength - dup - trail;
    pos -= stored;
    if (pos < floor) return "leaf key bytes overlap the entries";
    // The first dup bytes are still in the buffer from the previous key. The stored bytes and the
    // fill rewrite the rest, since dup + stored + trail equals the key length.
    std::memcpy(prev + dup, in + pos, static_cast<size_t>(stored));
    std::memset(prev + dup + stored, fill, static_cast<size_t>(trail));
    size_t n = static_cast<size_t>(keyLength);
    while (n > 0 && prev[n - 1] == fill) --n;
    node.Entries[i].Key.assign(prev, n);
    node.Entries[i].RecNo = recNo;
  }
  return {};
}

}  // namespace hb
