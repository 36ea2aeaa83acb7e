/*
 * Implements the key forms: trimming to the short form, the order-preserving 8-byte number
 * encoding and its inverse, the key factories, prefix matching and the key-type check.
 */
#include "dbf/indexkey.h"

#include <bit>
#include <cstring>

#include "dbf/indexerror.h"

namespace hb {

std::string TrimKey(std::string key, char fill) {
  size_t n = key.size();
  while (n > 0 && key[n - 1] == fill) --n;
  key.resize(n);
  return key;
}

std::string EncodeNumberKey(double value) {
  if (value == 0) value = 0;  // -0 and +0 get the same bytes
  uint64_t bits = std::bit_cast<uint64_t>(value);
  // Example: 1.0 (bits 3FF0...) becomes BFF0..., while -1.0 (bits BFF0...) is inverted to
  // 400FFF...; so -1 sorts below 0 (8000...), and 0 sorts below 1.
  if (bits & 0x8000000000000000ull)
    bits = ~bits;
  else
    bits |= 0x8000000000000000ull;
  std::string out(8, '\0');
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
  return out;
}

double DecodeNumberKey(const std::string& key) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) {
    // Missing bytes count as zero, which restores the trailing zeros the short form dropped: 0 is
    // stored as the single byte 80 and decodes back to 0.
    uint8_t b = i < static_cast<int>(key.size()) ? static_cast<uint8_t>(key[i]) : 0;
    bits = (bits << 8) | b;
  }
  if (bits & 0x8000000000000000ull)
    bits &= ~0x8000000000000000ull;
  else
    bits = ~bits;
  return std::bit_cast<double>(bits);
}

TIndexKeyData TIndexKeyData::FromText(const std::string& text, int keyLength, uint32_t recNo) {
  return FromText(std::string(text), keyLength, recNo);
}

TIndexKeyData TIndexKeyData::FromText(std::string&& text, int keyLength, uint32_t recNo) {
  std::string key = std::move(text);
  // A keyLength of 0 or less leaves the text uncut.
  if (keyLength > 0 && static_cast<int>(key.size()) > keyLength) key.resize(keyLength);
  return TIndexKeyData(TrimKey(std::move(key), ' '), TIndexKeyType::Character, recNo);
}

TIndexKeyData TIndexKeyData::FromNumber(double value, uint32_t recNo) {
  return TIndexKeyData(TrimKey(EncodeNumberKey(value), '\0'), TIndexKeyType::Numeric, recNo);
}

TIndexKeyData TIndexKeyData::FromDate(double julian, uint32_t recNo) {
  if (julian == 1E100) julian = 0;
  return TIndexKeyData(TrimKey(EncodeNumberKey(julian), '\0'), TIndexKeyType::Date, recNo);
}

double TIndexKeyData::Number() const {
  return DecodeNumberKey(Key);
}

bool KeyMatches(const std::string& stored, const std::string& search, bool partial) {
  if (stored == search) return true;
  // Partial matching needs a stored key strictly longer than the search key; keys of equal length
  // were settled by the test above.
  return partial && stored.size() > search.size() &&
         std::memcmp(stored.data(), search.data(), search.size()) == 0;
}

void CheckKeyTypes(TIndexKeyType a, TIndexKeyType b) {
  // Numeric and date keys count as one family; only character against non-character raises.
  bool numA = a != TIndexKeyType::Character, numB = b != TIndexKeyType::Character;
  if (numA != numB) RaiseIndexError("Variant types mismatch for compare");
}

}  // namespace hb
