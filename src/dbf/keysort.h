// In-memory sorting of index keys for the bulk build.
//
// TKeySorter keeps every key with its record number as one fixed-width item in a single
// block of memory: the key bytes padded with zero bytes to the key length, the key's
// length, the record number as four big-endian bytes. Compared byte by byte, two items
// order exactly as the short forms of their keys do (see indexkey.h: bytes over the
// shorter length, then the shorter key) and equal keys by record number, which is the
// order of the B-tree. Sort is a least-significant-byte-first radix sort over the items:
// one counting pass finds the byte positions where all items agree, which are skipped,
// and the record number's bytes are skipped as well while the keys came in ascending
// record order (as a build reading the table from its first record adds them).
//
// TCdxSorter adds the rules of a tag: the key length must be 1..239 bytes, and a unique
// tag keeps only the first record of each key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

class TKeySorter {
 public:
  explicit TKeySorter(int keyLength);
  virtual ~TKeySorter() = default;
  TKeySorter(const TKeySorter&) = delete;
  TKeySorter& operator=(const TKeySorter&) = delete;

  // Room for n keys, so that adding them moves nothing.
  void Reserve(size_t n) { items_.reserve(n * width_); }

  // Adds a key (short form, cut to the key length).
  void Add(const std::string& key, uint32_t recNo);

  // Orders the keys; call once after the last Add.
  void Sort();

  // Delivers the next key in order; false when all were delivered.
  virtual bool Next(std::string& key, uint32_t& recNo);

  size_t Count() const { return count_; }
  int KeyLength() const { return keyLength_; }

 private:
  int keyLength_;
  size_t width_;  // key length + length byte + record number
  std::vector<uint8_t> items_;
  size_t count_ = 0;
  size_t next_ = 0;
  uint32_t lastRecNo_ = 0;
  bool recNoAscending_ = true;
};

class TCdxSorter : public TKeySorter {
 public:
  // Raises "Sort key length must be 1-%d bytes, is %d" for a key length outside 1..239.
  TCdxSorter(int keyLength, bool unique);

  bool Next(std::string& key, uint32_t& recNo) override;

 private:
  static int Checked(int keyLength);
  bool unique_;
  bool havePrev_ = false;
  std::string prev_;
};

}  // namespace hb
