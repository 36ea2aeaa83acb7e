/*
 * Reads fields straight out of a record image at their offsets, turning each stored type into an
 * expression value, and gives the user link the table functions RECNO, DELETED, BOF, EOF, TYPE,
 * LEN and FIELDNO plus one variable per field. Field names are matched with blanks trimmed in
 * upper case. Numbers and dates that do not parse raise expression errors naming alias, field and
 * stored text.
 */
#include "dbf/exprlink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "dbf/dbffields.h"
#include "dbf/exprnodes.h"

namespace hb {

int TExpTableLink::FieldNumber(std::string_view name) const {
  std::string wanted(TrimBlanks(name));
  UpperInPlace(wanted);
  // Linear search over fields numbered from 1; 0 when no name matches.
  for (int i = 1; i <= FieldCount(); ++i) {
    std::string have(TrimBlanks(FieldName(i)));
    UpperInPlace(have);
    if (have == wanted) return i;
  }
  return 0;
}

TExpRecordLink::TExpRecordLink(std::string alias, std::vector<TExpFieldDef> fields,
                               std::string path)
    : alias_(std::move(alias)), path_(std::move(path)), fields_(std::move(fields)) {
  UpperInPlace(alias_);
  bool anyOffset = false;
  // Offsets are laid out only when every definition has offset 0: widths 5 and 8 give offsets 1
  // and 6 (byte 0 is the deletion byte), and recordLength_ rises to at least 14.
  for (const auto& f : fields_) anyOffset = anyOffset || f.Offset != 0;
  int offset = 1;
  for (auto& f : fields_) {
    UpperInPlace(f.Name);
    if (!anyOffset) f.Offset = offset;
    offset += f.Width;
    recordLength_ = std::max(recordLength_, f.Offset + f.Width);
  }
}

std::string TExpRecordLink::FieldName(int field) const {
  return field >= 1 && field <= FieldCount() ? fields_[field - 1].Name : std::string();
}

char TExpRecordLink::FieldType(int field) const {
  return field >= 1 && field <= FieldCount() ? fields_[field - 1].Type : '\0';
}

int TExpRecordLink::FieldWidth(int field) const {
  return field >= 1 && field <= FieldCount() ? fields_[field - 1].Width : 0;
}

int TExpRecordLink::FieldDecimals(int field) const {
  return field >= 1 && field <= FieldCount() ? fields_[field - 1].Decimals : 0;
}

namespace {

bool ParseStoredNumber(std::string_view s, double& value) {
  s = TrimBlanks(s);
  value = 0;
  // Blank text is a valid zero; the sign is taken off before from_chars, which does not accept
  // "+". " -12.50" gives -12.5, a lone "-" or "." fails.
  if (s.empty()) return true;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || (s.front() == '.' && s.size() == 1)) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  if (negative) value = -value;
  return true;
}

[[noreturn]] void RaiseFieldValue(const char* format, const TExpTableLink& table, int field,
                                  std::string_view text) {
  std::string what = table.Alias() + "->" + table.FieldName(field) + " (" + std::string(text) + ")";
  RaiseExprError(format, {what});
}

bool ReadBinaryField(const TExpFieldDef& f, std::string_view raw, TExpValue& value) {
  const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
  auto le32 = [](const unsigned char* q) {
    return uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
  };
  // A size that does not fit the type returns false, so ReadField falls back to the text
  // conversions.
  switch (f.Type) {
    case 'I':
      if (raw.size() != 4) return false;
      value.SetNumber(static_cast<int32_t>(le32(p)), etInteger);
      return true;
    case 'Y':
      if (raw.size() != 8) return false;
      // Currency is a signed 64-bit integer in ten-thousandths: 123456 reads as 12.3456.
      value.SetNumber(
          static_cast<double>(static_cast<int64_t>(uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32)) /
          10000.0);
      return true;
    case 'B': {
      if (raw.size() != 8) return false;
      double d;
      std::memcpy(&d, p, 8);
      value.SetNumber(std::isfinite(d) ? d : 0);
      return true;
    }
    case 'T': {
      if (raw.size() != 8) return false;
      const auto day = static_cast<int32_t>(le32(p));
      const uint32_t ms = le32(p + 4);
      // An empty date-time (day 0) is the empty date.
      value.SetNumber(day <= 0 ? 0 : day + std::min<uint32_t>(ms, 86399999) / 86400000.0,
                      etDateTime);
      return true;
    }
  }
  return false;
}

}  // namespace

bool TExpRecordLink::FieldTextView(int field, std::string_view& text) {
  const char* record = CurrentRecord();
  if (field < 1 || field > FieldCount() || !record) return false;
  const TExpFieldDef& f = fields_[field - 1];
  // Only text fields give a view, which points into the record without copying.
  if (f.Type != 'C' || f.Binary) return false;
  text = std::string_view(record + f.Offset, static_cast<std::size_t>(f.Width));
  return true;
}

void TExpRecordLink::ReadField(int field, TExpValue& value) {
  const char* record = CurrentRecord();
  if (field < 1 || field > FieldCount() || !record) {
    value.SetText({});
    return;
  }
  const TExpFieldDef& f = fields_[field - 1];
  std::string_view raw(record + f.Offset, static_cast<std::size_t>(f.Width));
  // A binary memo of width 4 is not handled by ReadBinaryField and goes on to the memo case below.
  if (f.Binary && ReadBinaryField(f, raw, value)) return;
  switch (f.Type) {
    case 'C':
      value.Type = etText;
      value.Text.assign(raw);
      return;
    case 'N':
    case 'F': {
      double number;
      if (!ParseStoredNumber(raw, number))
        RaiseFieldValue("Invalid numeric value in field %s", *this, field, TrimBlanks(raw));
      value.SetNumber(number);
      return;
    }
    case 'D': {
      double julian;
      if (!StoredDateToJulian(raw, julian))
        RaiseFieldValue("Invalid date in field %s", *this, field, TrimBlanks(raw));
      value.SetNumber(julian, etDate);
      return;
    }
    case 'L':
      // True when the first byte is T, t, Y, y, J or j; a width-0 field gives false without
      // reading a byte.
      value.SetBool(f.Width > 0 && std::memchr("TtYyJj", raw[0], 6) != nullptr && raw[0] != 0);
      return;
    case 'M':
      value.SetText(ReadMemo(field, raw));
      return;
    default:
      // Any other type returns its raw bytes typed as memo.
      value.Type = etMemo;
      value.Text.assign(raw);
      return;
  }
}

TTableFieldVar::TTableFieldVar(TExpTableLink& table, int field)
    : TUserDefFieldVar(table.FieldName(field) + ";" + table.Alias() + "." + table.FieldName(field)),
      table_(table),
      field_(field) {}

namespace {

// Table functions: they read the state of the table the expression is bound to.
class TTableFunction : public TUserDefFunction {
 public:
  TTableFunction(TExpTableLink& table, const char* name) : table_(table), name_(name) {}
  std::string FunctionName() const override { return name_; }

 protected:
  // The field named by the first argument (a text); 0 when there is none.
  int NamedField(const TExpFunction& call, TExpValue& arg) const {
    // The argument is fetched into the caller's result value; NoSuchField reads the name from it
    // before the answer overwrites it.
    FetchArgument(call, 0, etText, arg);
    return table_.FieldNumber(arg.Text);
  }
  [[noreturn]] void NoSuchField(const TExpValue& arg) const {
    RaiseExprError("There is no field name %s",
                   {table_.TablePath() + "->" + std::string(TrimBlanks(arg.Text))});
  }

  TExpTableLink& table_;
  const char* name_;
};

class TTableRecNo : public TTableFunction {
 public:
  explicit TTableRecNo(TExpTableLink& t) : TTableFunction(t, "RECNO") {}
  void Execute(const TExpFunction&, TExpValue& result) override {
    result.SetNumber(static_cast<double>(table_.RecNo()));
  }
};

class TTableDeleted : public TTableFunction {
 public:
  explicit TTableDeleted(TExpTableLink& t) : TTableFunction(t, "DELETED") {}
  void Execute(const TExpFunction&, TExpValue& result) override {
    result.SetBool(table_.Deleted());
  }
};

class TTableBOF : public TTableFunction {
 public:
  explicit TTableBOF(TExpTableLink& t) : TTableFunction(t, "BOF") {}
  void Execute(const TExpFunction&, TExpValue& result) override { result.SetBool(table_.Bof()); }
};

class TTableEOF : public TTableFunction {
 public:
  explicit TTableEOF(TExpTableLink& t) : TTableFunction(t, "EOF") {}
  void Execute(const TExpFunction&, TExpValue& result) override { result.SetBool(table_.Eof()); }
};

class TTableType : public TTableFunction {
 public:
  explicit TTableType(TExpTableLink& t) : TTableFunction(t, "TYPE") {}
  void Execute(const TExpFunction& call, TExpValue& result) override {
    const int field = NamedField(call, result);
    if (field == 0) NoSuchField(result);
    result.SetText(std::string(1, table_.FieldType(field)));
  }
};

class TTableLen : public TTableFunction {
 public:
  explicit TTableLen(TExpTableLink& t) : TTableFunction(t, "LEN") {}
  void Execute(const TExpFunction& call, TExpValue& result) override {
    const int field = NamedField(call, result);
    if (field == 0) NoSuchField(result);
    result.SetNumber(table_.FieldWidth(field));
  }
};

class TTableFieldNo : public TTableFunction {
 public:
  explicit TTableFieldNo(TExpTableLink& t) : TTableFunction(t, "FIELDNO") {}
  void Execute(const TExpFunction& call, TExpValue& result) override {
    // Unlike TYPE and LEN, an unknown name gives 0 instead of raising.
    result.SetNumber(NamedField(call, result));
  }
};

}  // namespace

TExpUserLink::TExpUserLink(TExpTableLink& table) : table_(table) {
  functions_.RegisterFunction(std::make_unique<TTableRecNo>(table));
  functions_.RegisterFunction(std::make_unique<TTableDeleted>(table));
  functions_.RegisterFunction(std::make_unique<TTableBOF>(table));
  functions_.RegisterFunction(std::make_unique<TTableEOF>(table));
  functions_.RegisterFunction(std::make_unique<TTableType>(table));
  functions_.RegisterFunction(std::make_unique<TTableLen>(table));
  functions_.RegisterFunction(std::make_unique<TTableFieldNo>(table));
  for (int i = 1; i <= table.FieldCount(); ++i)
    fields_.RegisterFieldVar(std::make_unique<TTableFieldVar>(table, i));
}

TUserDefFieldVar* TExpUserLink::FindField(std::string_view upperName) const {
  // Unqualified names longer than 10 bytes are cut to 10, the stored name limit: "CUSTOMERNAME"
  // finds "CUSTOMERNA".
  if (upperName.find('.') == std::string_view::npos && upperName.size() > 10)
    upperName = upperName.substr(0, 10);
  return fields_.Find(upperName);
}

bool StoredDateToJulian(std::string_view text, double& julian) {
  int64_t day = 0;
  const bool ok = TDbfFields::ParseDateText(std::string(text), day);
  // A date that fails to parse still sets julian to 0 alongside the false result.
  julian = ok ? static_cast<double>(day) : 0;
  return ok;
}

// The expression layer and the table share one short date format, held by TDbfFields.
void SetExprShortDateFormat(const std::string& format) {
  TDbfFields::SetShortDateFormat(format);
}
const std::string& ExprShortDateFormat() {
  return TDbfFields::ShortDateFormat();
}

}  // namespace hb
