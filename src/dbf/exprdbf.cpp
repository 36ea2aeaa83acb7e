/*
 * Binds the expression layer to a TDbfTable: the field list the record link reads, null tests
 * through the table's null flags, and memo text fetched by block number.
 */
#include "dbf/exprdbf.h"

#include <charconv>

#include "dbf/memofile.h"

namespace hb {

namespace {

std::vector<TExpFieldDef> FieldDefs(const TDbfTable& table) {
  std::vector<TExpFieldDef> defs;
  const bool v30 = table.Version() == 0x30;
  for (const TDbfFieldDef& f : table.Fields()) {
    // In version 0x30 these types are stored in binary, and a memo or general field of width 4
    // holds a binary block number; other versions are read as text.
    bool binary = v30 && (f.Type == 'I' || f.Type == 'Y' || f.Type == 'B' || f.Type == 'T' ||
                          ((f.Type == 'M' || f.Type == 'G') && f.Width == 4));
    defs.push_back({f.Name, f.Type, f.Offset, f.Width, f.Decimals, binary});
  }
  return defs;
}

}  // namespace

TExpDbfLink::TExpDbfLink(TDbfFields& table)
    : TExpRecordLink(table.Alias(), FieldDefs(table), table.FilePath()), table_(table) {}

bool TExpDbfLink::FieldNullable(int field) const {
  // Nullable only when the field has a null bit and the table has a null-flags field.
  return field >= 1 && field <= table_.FieldCount() &&
         table_.Fields()[static_cast<size_t>(field - 1)].NullBit >= 0 && table_.NullFlagsField();
}

bool TExpDbfLink::FieldIsNull(int field) const {
  return table_.FieldIsNull(field, CurrentRecord());
}

std::string TExpDbfLink::ReadMemo(int field, std::string_view block) {
  uint32_t number = 0;
  // Four-byte little-endian block number; block 0 means no memo and the memo file is not opened.
  if (table_.Version() == 0x30 && block.size() == 4) {
    // A binary block number.
    const auto* p = reinterpret_cast<const unsigned char*>(block.data());
    number = GetLE32(p);
    TMemoFile* memo = number ? table_.Memo() : nullptr;
    return memo ? memo->Read(number) : std::string();
  }
  const std::string_view digits = TrimBlanks(block);
  // Text form: blanks trimmed, then digits only; "  12" gives 12, while "12a", blanks or 0 give
  // empty text.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc() || end != digits.data() + digits.size() || number == 0) return {};
  TMemoFile* memo = table_.Memo();
  return memo ? memo->Read(number) : std::string();
}

}  // namespace hb
