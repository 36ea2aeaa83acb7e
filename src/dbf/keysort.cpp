/*
 * Implements the fixed-width item sort. Add packs each key into the items block, and Sort reorders
 * the block with stable counting passes from the last byte position to the first. Next reads the
 * items back in order. TCdxSorter checks the key length when it is constructed and, for a unique
 * tag, drops repeated keys as they are delivered.
 */
#include "dbf/keysort.h"

#include <algorithm>
#include <cstring>

#include "dbf/cdxlayout.h"
#include "dbf/indexerror.h"

namespace hb {

TKeySorter::TKeySorter(int keyLength)
    : keyLength_(keyLength), width_(static_cast<size_t>(std::max(keyLength, 0)) + 5) {}

void TKeySorter::Add(const std::string& key, uint32_t recNo) {
  size_t len = std::min<size_t>(key.size(), static_cast<size_t>(keyLength_));
  size_t at = items_.size();
  items_.resize(at + width_);  // zero bytes: the padding of a shorter key
  uint8_t* p = items_.data() + at;
  std::memcpy(p, key.data(), len);
  uint8_t* tail = p + keyLength_;
  // The length byte follows the zero padding, so "AB" and "AB\0", which are padded alike, still
  // order by length: 2 before 3, the shorter key first.
  tail[0] = static_cast<uint8_t>(len);
  for (int i = 0; i < 4; ++i) tail[1 + i] = (recNo >> (24 - 8 * i)) & 0xFF;
  // Any record number not above the previous one, an equal one included, turns off the
  // record-number shortcut.
  if (count_ > 0 && recNo <= lastRecNo_) recNoAscending_ = false;
  lastRecNo_ = recNo;
  ++count_;
}

void TKeySorter::Sort() {
  next_ = 0;
  if (count_ < 2) return;
  const size_t w = width_;
  // How often each byte value occurs at each position; a position where one value holds
  // every item does not change the order.
  std::vector<uint32_t> counts(w * 256, 0);
  for (size_t i = 0; i < count_; ++i) {
    const uint8_t* p = items_.data() + i * w;
    for (size_t b = 0; b < w; ++b) ++counts[b * 256 + p[b]];
  }
  // Items added in ascending record order are in that order already, and a stable pass
  // keeps it among equal keys.
  const size_t last = recNoAscending_ ? w - 4 : w;
  std::vector<uint8_t> other(items_.size());
  size_t offsets[256];
  for (size_t b = last; b-- > 0;) {
    uint32_t* c = counts.data() + b * 256;
    bool single = false;
    // The first non-zero count decides: if it holds every item, all items share this byte and the
    // pass is skipped.
    for (int v = 0; v < 256; ++v) {
      if (c[v] == count_) single = true;
      if (c[v] != 0) break;
    }
    if (single) continue;
    size_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      offsets[v] = sum;
      sum += c[v];
    }
    const uint8_t* from = items_.data();
    uint8_t* to = other.data();
    // Items keep their input order within each bucket, so each pass is stable and preserves the
    // order already set by the later positions.
    for (size_t i = 0; i < count_; ++i, from += w)
      std::memcpy(to + offsets[from[b]]++ * w, from, w);
    items_.swap(other);
  }
}

bool TKeySorter::Next(std::string& key, uint32_t& recNo) {
  if (next_ >= count_) return false;
  const uint8_t* p = items_.data() + next_++ * width_;
  const uint8_t* tail = p + keyLength_;
  key.assign(reinterpret_cast<const char*>(p), tail[0]);
  const uint8_t* r = tail + 1;
  recNo = (uint32_t(r[0]) << 24) | (uint32_t(r[1]) << 16) | (uint32_t(r[2]) << 8) | r[3];
  return true;
}

int TCdxSorter::Checked(int keyLength) {
  if (keyLength < 1 || keyLength + 1 > kCdxMaxKeyLength)
    RaiseIndexError("Sort key length must be 1-%d bytes, is %d",
                    {std::to_string(kCdxMaxKeyLength), std::to_string(keyLength + 1)});
  return keyLength;
}

TCdxSorter::TCdxSorter(int keyLength, bool unique)
    : TKeySorter(Checked(keyLength)), unique_(unique) {}

bool TCdxSorter::Next(std::string& key, uint32_t& recNo) {
  while (TKeySorter::Next(key, recNo)) {
    // Keys arrive sorted by key and then by record number, so the key kept from each run of equal
    // keys has the lowest record number.
    if (unique_ && havePrev_ && key == prev_) continue;
    if (unique_) {
      prev_ = key;
      havePrev_ = true;
    }
    return true;
  }
  return false;
}

}  // namespace hb
