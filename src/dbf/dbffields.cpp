/*
 * Reads and writes the field values of the current record buffer (record_), converting between the
 * stored forms and numbers, dates, logicals, text and memo block numbers. Most writes go through
 * PutField, which pads or cuts the value to the field's width and marks the field and the record
 * changed; only the deletion mark is written to the file at once, through RewriteRecord. Blank
 * text reads as the empty value of its type (0, no date, false). Date text is read and shown with
 * one short date format shared by the whole process. Numbered accessors ignore invalid field
 * numbers, while the ByName forms raise for unknown names.
 */
#include "dbf/dbffields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "dbf/memofile.h"
#include "platform/codepage.h"

namespace hb {

namespace {

// When every byte is a blank or zero byte, find_last_not_of gives npos and npos + 1 wraps to 0, so
// the whole string is erased.
std::string TrimRight(std::string s) {
  s.erase(s.find_last_not_of(std::string_view(" \0", 2)) + 1);
  return s;
}

// The text without trailing blanks and zero bytes and without leading blanks, as a view
// into the same bytes (no copy).
std::string_view TrimView(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  // Only blanks are dropped at the front; a leading zero byte stays part of the text.
  size_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  return s.substr(i, n - i);
}

std::string Trim(std::string s) {
  // The view points into s, so it is copied into a new string before s is destroyed.
  return std::string(TrimView(s));
}

// A plain decimal of at most 15 digits ([-]digits[.digits]): its digits are an integer
// that a double holds exactly, and 10^decimals is exact as well, so one division gives
// the correctly rounded value, the one from_chars gives. False for any other form.
bool ParsePlainDecimal(const char* b, const char* e, double& value) {
  // Example: "-12.50" gives negative, digits 1250, count 4 and decimals 2, so 1250 / 100 = 12.5
  // and the result is -12.5. A leading '+' is not accepted here; ParseNumber drops it first.
  bool negative = false;
  if (b != e && *b == '-') {
    negative = true;
    ++b;
  }
  int64_t digits = 0;
  int count = 0, decimals = -1;
  for (; b != e; ++b) {
    if (*b >= '0' && *b <= '9') {
      // More than 15 digits falls back to from_chars in ParseNumber.
      if (++count > 15) return false;
      digits = digits * 10 + (*b - '0');
      if (decimals >= 0) ++decimals;
    } else if (*b == '.' && decimals < 0) {
      // A second '.' reaches the else branch and fails.
      decimals = 0;
    } else {
      return false;
    }
  }
  // "-", "." and "" hold no digit and fail.
  if (count == 0) return false;
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  value = static_cast<double>(digits);
  if (decimals > 0) value /= kTens[decimals];
  if (negative) value = -value;
  return true;
}

// A decimal number with "." as the point; the whole text must be used.
bool ParseNumber(std::string_view text, double& value) {
  std::string_view t = TrimView(text);
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = t.data() + t.size();
  // Neither ParsePlainDecimal nor from_chars accepts a leading '+'; a lone "+" fails on the next
  // line.
  if (*b == '+') ++b;
  if (b == e) return false;
  // Fast path; from_chars handles longer digit strings and exponents.
  if (ParsePlainDecimal(b, e, value)) return true;
  auto res = std::from_chars(b, e, value, std::chars_format::fixed);
  if (res.ec != std::errc() || res.ptr != e) {
    // Exponent notation is accepted as well.
    res = std::from_chars(b, e, value, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != e) return false;
  }
  // from_chars reads "inf" and "nan" in either format, so they are rejected here; an overflowing
  // value already failed through its error code.
  return std::isfinite(value);
}

std::string FormatNumber(double value, int decimals) {
  // Halves are rounded away from zero, as the stored text would be by hand (12.25 with
  // one decimal gives 12.3); printf alone would round the binary value to even.
  double scale = std::pow(10.0, decimals);
  // Past 1e15 the scaled value has no fraction a double can hold, so it goes to printf unchanged.
  if (decimals <= 15 && std::fabs(value * scale) < 1e15) {
    double scaled = value * scale;
    double r = std::round(scaled);
    // Undo the binary error of the product (2.675 * 100 = 267.49999...).
    if (std::fabs(scaled - r) != 0.5 &&
        std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) < 1e-9)
      r = std::trunc(scaled) + (scaled < 0 ? -1 : 1);
    value = r / scale;
  }
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // A value that rounds to zero is written without its minus sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

bool IsMemoType(char t) {
  return t == 'M' || t == 'B' || t == 'G';
}

// One format for the whole process; SetShortDateFormat changes how every table reads and shows
// date text.
std::string& DateFormat() {
  static std::string format = "dd-mm-yyyy";
  return format;
}

}  // namespace

void TDbfFields::SetShortDateFormat(const std::string& format) {
  DateFormat() = format;
}
const std::string& TDbfFields::ShortDateFormat() {
  return DateFormat();
}

// Blank or "00000000" is the empty date: julian 0 and success.
bool TDbfFields::ParseDateText(const std::string& text, int64_t& julian) {
  std::string t = Trim(text);
  if (t.empty() || t == "00000000") {
    julian = 0;
    return true;
  }
  int y = 0, m = 0, d = 0;
  // Eight digits are the stored yyyymmdd form and are read without the short date format.
  if (t.size() == 8 && t.find_first_not_of("0123456789") == std::string::npos) {
    y = std::stoi(t.substr(0, 4));
    m = std::stoi(t.substr(4, 2));
    d = std::stoi(t.substr(6, 2));
  } else {
    // The short date format: the order of its d, m and y groups gives the order of the
    // numbers in the text; any non-digit separates them.
    std::string order;
    // Runs of one letter collapse, so "dd-mm-yyyy" gives the order "dmy"; a format naming a letter
    // twice apart gives four letters and every text fails on the size test.
    for (char c : DateFormat()) {
      char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if ((l == 'd' || l == 'm' || l == 'y') && (order.empty() || order.back() != l)) order += l;
    }
    std::vector<std::string> parts;
    std::string cur;
    // Digits build a group and any other character ends it; separators after the first group are
    // skipped, but a non-blank character before any group fails.
    for (char c : t) {
      if (c >= '0' && c <= '9') {
        cur += c;
      } else if (!cur.empty()) {
        parts.push_back(cur);
        cur.clear();
      } else if (c != ' ') {
        if (parts.empty()) return false;
      }
    }
    if (!cur.empty()) parts.push_back(cur);
    // Exactly three groups, one for each of d, m and y.
    if (parts.size() != 3 || order.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
      // Five or more digits are refused, which also keeps stoi in range.
      if (parts[i].size() > 4) return false;
      int v = std::stoi(parts[i]);
      if (order[i] == 'd') d = v;
      if (order[i] == 'm') m = v;
      if (order[i] == 'y') {
        y = v;
        // Years of one or two digits pivot at 50: 49 becomes 2049 and 50 becomes 1950.
        if (parts[i].size() <= 2) y += y < 50 ? 2000 : 1900;
      }
    }
  }
  // Numbers that form no real day (month 13, day 31 of a 30-day month) fail here.
  if (!ValidDate(y, m, d)) return false;
  julian = JulianFromDate(y, m, d);
  return true;
}

// Text for error messages: the table file's name without folder or extension, "->", the field name
// and the text in parentheses.
std::string TDbfFields::FieldArg(int field, const std::string& text) const {
  return std::filesystem::path(path_).stem().string() + "->" + Def(field).Name + " (" + text + ")";
}

// Only version 0x30 tables store binary fields: I, T, Y and B always, M and G only at width 4,
// where the block number is four bytes rather than digits.
bool TDbfFields::Binary30(int field) const {
  if (Version() != 0x30) return false;
  char t = Def(field).Type;
  return t == 'I' || t == 'T' || t == 'Y' || t == 'B' ||
         ((t == 'M' || t == 'G') && Def(field).Width == 4);
}

void TDbfFields::MarkChanged(int field) {
  // changed_ is indexed by field number; SetDeletionByte uses index 0 for the deletion byte.
  changed_[static_cast<size_t>(field)] = true;
  recordChanged_ = true;
}

// Example: "12" in a width-5 N field is stored as "   12"; C, D and L values are left-aligned
// instead. Text longer than the width is cut. The field number is not checked here.
void TDbfFields::PutField(int field, const std::string& value) {
  const auto& f = Def(field);
  std::string cell(static_cast<size_t>(f.Width), ' ');
  std::string v = value.substr(0, cell.size());
  if (f.Type == 'C' || f.Type == 'D' || f.Type == 'L')
    cell.replace(0, v.size(), v);
  else
    cell.replace(cell.size() - v.size(), v.size(), v);
  std::memcpy(record_.data() + f.Offset, cell.data(), cell.size());
  MarkChanged(field);
}

int TDbfFields::FindField(const std::string& name) {
  // Case is ignored through AnsiUpperCase, and trailing blanks of the asked name are dropped; 0
  // means no such field.
  std::string want = AnsiUpperCase(TrimRight(name));
  for (const auto& f : fields_)
    if (AnsiUpperCase(f.Name) == want) return f.Number;
  return 0;
}

int TDbfFields::FieldByName(const std::string& name) {
  int n = FindField(name);
  if (n == 0) RaiseDbfError("There is no field name %s", {path_ + "->" + name});
  return n;
}

int TDbfFields::FieldDecimals(int field) {
  // These accessors give 0, an empty name or '\0' for a field number that is not valid.
  return ValidField(field) ? Def(field).Decimals : 0;
}
int TDbfFields::FieldWidth(int field) {
  return ValidField(field) ? Def(field).Width : 0;
}
int TDbfFields::FieldOffset(int field) {
  return ValidField(field) ? Def(field).Offset : 0;
}
std::string TDbfFields::FieldName(int field) {
  return ValidField(field) ? Def(field).Name : std::string();
}
char TDbfFields::FieldType(int field) {
  return ValidField(field) ? Def(field).Type : '\0';
}

std::string TDbfFields::ReadRaw(int field) {
  if (!ValidField(field)) return {};
  const auto& f = Def(field);
  // The full stored width, padding included.
  return std::string(record_.data() + f.Offset, static_cast<size_t>(f.Width));
}

void TDbfFields::WriteRaw(int field, const std::string& bytes) {
  if (!ValidField(field)) return;
  // Passes through PutField, so raw bytes get the same alignment, cutting and change marks as any
  // other write.
  PutField(field, bytes);
}

void TDbfFields::BlankRecord() {
  // The deletion byte at index 0 becomes a blank (not deleted); the last byte of record_ keeps its
  // value.
  std::fill(record_.begin(), record_.end() - 1, ' ');
  for (const auto& f : fields_) {
    if (Binary30(f.Number) ||
        (Version() == 0x30 && (f.Type == 'I' || f.Type == 'T' || f.Type == 'Y')))
      std::memset(record_.data() + f.Offset, 0, static_cast<size_t>(f.Width));
    else if (f.Type == 'N' || f.Type == 'F')
      WriteNumber(f.Number, 0);
  }
  SetAllChanged(true);
}

double TDbfFields::ReadNumber(int field) {
  if (!ValidField(field)) return 0;
  const auto& f = Def(field);
  const auto* p = reinterpret_cast<const unsigned char*>(record_.data() + f.Offset);
  if (Binary30(field)) {
    switch (f.Type) {
      case 'I':
        // Signed, so bytes FF FF FF FF read as -1.
        return static_cast<int32_t>(GetLE32(p));
      case 'Y': {
        int64_t v = int64_t(uint64_t(GetLE32(p)) | uint64_t(GetLE32(p + 4)) << 32);
        // Example: a stored 125000 reads as 12.5.
        return static_cast<double>(v) / 10000.0;
      }
      case 'B': {
        double d;
        std::memcpy(&d, p, 8);
        return d;
      }
      case 'T':
        // Day number plus milliseconds as a fraction of a day: 43200000 ms adds 0.5.
        return static_cast<int32_t>(GetLE32(p)) + GetLE32(p + 4) / 86400000.0;
      default:
        // M and G fields of width 4: the block number.
        return GetLE32(p);
    }
  }
  // Memo types are allowed because their text form stores the block number as digits.
  if (f.Type != 'N' && f.Type != 'F' && !IsMemoType(f.Type))
    RaiseDbfError("Field %s is the incorrect type", {f.Name});
  // Parsed straight from the record buffer: no copy of the stored text.
  std::string_view text =
      TrimView(std::string_view(record_.data() + f.Offset, static_cast<size_t>(f.Width)));
  if (text.empty()) return 0;
  double v = 0;
  if (!ParseNumber(text, v))
    RaiseDbfError("Invalid numeric value in field %s", {FieldArg(field, std::string(text))});
  return v;
}

void TDbfFields::WriteNumber(int field, double value) {
  if (!ValidField(field)) return;
  const auto& f = Def(field);
  auto* p = reinterpret_cast<unsigned char*>(record_.data() + f.Offset);
  if (Binary30(field)) {
    switch (f.Type) {
      case 'I':
        // The value is rounded to a whole number before being stored as a 32-bit integer.
        PutLE32(p, static_cast<uint32_t>(static_cast<int32_t>(std::llround(value))));
        break;
      case 'Y': {
        // Negative amounts keep their two's-complement bits through the unsigned cast, so
        // ReadNumber gets them back signed.
        auto v = static_cast<uint64_t>(std::llround(value * 10000.0));
        PutLE32(p, uint32_t(v));
        PutLE32(p + 4, uint32_t(v >> 32));
        break;
      }
      case 'B':
        std::memcpy(p, &value, 8);
        break;
      case 'T': {
        // Example: -0.25 splits into day -1 and 0.75 of a day, 64800000 ms.
        double day = std::floor(value);
        PutLE32(p, static_cast<uint32_t>(static_cast<int32_t>(day)));
        PutLE32(p + 4, static_cast<uint32_t>(std::llround((value - day) * 86400000.0)));
        break;
      }
      default:
        PutLE32(p, static_cast<uint32_t>(value));
        break;
    }
    MarkChanged(field);
    return;
  }
  if (f.Type != 'N' && f.Type != 'F' && !IsMemoType(f.Type))
    RaiseDbfError("Field %s is the incorrect type", {f.Name});
  if (!std::isfinite(value)) RaiseDbfError("Invalid %s value for field %s", {"Number", f.Name});
  // Memo block numbers are written without decimals.
  std::string text = FormatNumber(value, IsMemoType(f.Type) ? 0 : f.Decimals);
  // Example: 12345.6 with two decimals formats to "12345.60", eight characters, which raises for a
  // width-6 field; so PutField never cuts a number.
  if (static_cast<int>(text.size()) > f.Width)
    RaiseDbfError("numeric value too big in field %s", {f.Name + " - " + text});
  PutField(field, text);
}

int64_t TDbfFields::ReadDate(int field) {
  if (!ValidField(field)) return 0;
  const auto& f = Def(field);
  // A 0x30 T field gives only its day number; the time of day is dropped.
  if (Version() == 0x30 && f.Type == 'T')
    return static_cast<int32_t>(
        GetLE32(reinterpret_cast<const unsigned char*>(record_.data() + f.Offset)));
  // C fields may hold date text as well.
  if (f.Type != 'D' && f.Type != 'C') RaiseDbfError("Field %s is the incorrect type", {f.Name});
  std::string text = TrimRight(ReadRaw(field));
  int64_t julian = 0;
  if (!ParseDateText(text, julian))
    RaiseDbfError("Invalid date in field %s", {FieldArg(field, text)});
  return julian;
}

void TDbfFields::WriteDate(int field, int64_t julian) {
  if (!ValidField(field)) return;
  const auto& f = Def(field);
  // -1 is refused as a date value; 0 or less writes the empty date below.
  if (julian == -1) RaiseDbfError("Invalid %s value for field %s", {"Date", f.Name});
  if (Version() == 0x30 && f.Type == 'T') {
    // Negative day numbers are stored as 0.
    WriteNumber(field, static_cast<double>(julian > 0 ? julian : 0));
    return;
  }
  if (f.Type != 'D' && f.Type != 'C') RaiseDbfError("Field %s is the incorrect type", {f.Name});
  if (julian <= 0) {
    PutField(field, std::string(8, ' '));
    return;
  }
  int y, m, d;
  DateFromJulian(julian, y, m, d);
  // Only years 1 to 9999 fit the four-digit stored form.
  if (y < 1 || y > 9999) RaiseDbfError("Invalid %s value for field %s", {"Date", f.Name});
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  PutField(field, buf);
}

bool TDbfFields::ReadLogical(int field) {
  if (!ValidField(field)) return false;
  char c = record_[static_cast<size_t>(Def(field).Offset)];
  // The '\0' test is needed because strchr finds the string's own terminator for '\0'. Any other
  // byte, blank included, is false.
  return c != '\0' && std::strchr("TtYyJj", c) != nullptr;
}

void TDbfFields::WriteLogical(int field, bool value) {
  if (!ValidField(field)) return;
  // Only L fields take a logical; other types raise.
  if (Def(field).Type != 'L')
    RaiseDbfError("Invalid %s value for field %s", {"Logical", Def(field).Name});
  PutField(field, value ? "T" : "F");
}

std::string TDbfFields::ReadText(int field) {
  if (!ValidField(field)) return {};
  const auto& f = Def(field);
  if (Binary30(field) && !IsMemoType(f.Type)) {
    double v = ReadNumber(field);
    char buf[64];
    // Y prints four decimals, the others none, so a T value rounds to a whole day number.
    std::snprintf(buf, sizeof buf, "%.*f", f.Type == 'Y' ? 4 : 0, v);
    return buf;
  }
  switch (f.Type) {
    case 'D': {
      int64_t julian = ReadDate(field);
      if (julian == 0) return {};
      int y, m, d;
      DateFromJulian(julian, y, m, d);
      std::string out;
      const std::string& fmt = DateFormat();
      // Each run of one letter is one part: d and m with two or more letters are zero-padded (day
      // 5 gives "05"), y always prints four digits, other characters are copied as they are.
      for (size_t i = 0; i < fmt.size();) {
        char l = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i])));
        size_t j = i;
        while (j < fmt.size() && std::tolower(static_cast<unsigned char>(fmt[j])) == l) ++j;
        char buf[8];
        if (l == 'd')
          std::snprintf(buf, sizeof buf, j - i >= 2 ? "%02d" : "%d", d), out += buf;
        else if (l == 'm')
          std::snprintf(buf, sizeof buf, j - i >= 2 ? "%02d" : "%d", m), out += buf;
        else if (l == 'y')
          std::snprintf(buf, sizeof buf, "%04d", y), out += buf;
        else
          out.append(fmt, i, j - i);
        i = j;
      }
      return out;
    }
    case 'N':
    case 'F': {
      std::string_view text =
          TrimView(std::string_view(record_.data() + f.Offset, static_cast<size_t>(f.Width)));
      // A blank number shows as formatted zero, e.g. "0.00" for two decimals.
      if (text.empty()) return Trim(FormatNumber(0, f.Decimals));
      return std::string(text);
    }
    case 'L':
      return ReadLogical(field) ? "T" : "F";
    case 'M':
      return ReadMemoText(field);
    case 'B':
      // The block text compares as a string: "12" is greater than "0", while "", "0" and "00" are
      // not, giving the lower-case mark for no block.
      return Trim(ReadRaw(field)) > "0" ? "--BINARY--" : "--binary--";
    case 'G':
      return Trim(ReadRaw(field)) > "0" ? "-GENERAL--" : "-general--";
    default: {
      // The stored text without trailing blanks and zero bytes, copied once.
      const char* text = record_.data() + f.Offset;
      size_t n = static_cast<size_t>(f.Width);
      while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
      return std::string(text, n);
    }
  }
}

void TDbfFields::WriteText(int field, const std::string& text) {
  if (!ValidField(field)) return;
  const auto& f = Def(field);
  switch (f.Type) {
    case 'D': {
      int64_t julian = 0;
      // Blank text parses as julian 0, so it writes the empty date.
      if (!ParseDateText(text, julian))
        RaiseDbfError("Invalid %s value for field %s", {"Date", f.Name});
      WriteDate(field, julian);
      return;
    }
    case 'N':
    case 'F': {
      std::string t = Trim(text);
      double v = 0;
      // Blank text writes 0.
      if (!t.empty() && !ParseNumber(t, v))
        RaiseDbfError("Invalid %s value for field %s", {"Number", f.Name});
      WriteNumber(field, v);
      return;
    }
    case 'L': {
      // Empty text counts as false; otherwise the first character decides, and only text that
      // starts with neither letter set is read as a number, true when not 0.
      char c = text.empty() ? 'F' : text[0];
      if (std::strchr("TtYyJj", c)) return WriteLogical(field, true);
      if (std::strchr("FfNn", c)) return WriteLogical(field, false);
      double v = 0;
      if (!ParseNumber(text, v))
        RaiseDbfError("Invalid %s value for field %s", {"Logical", f.Name});
      return WriteLogical(field, v != 0);
    }
    case 'M':
      WriteMemo(field, text);
      return;
    default:
      if (Binary30(field)) {
        double v = 0;
        if (!ParseNumber(text, v))
          RaiseDbfError("Invalid %s value for field %s", {"Number", f.Name});
        WriteNumber(field, v);
        return;
      }
      // Left-aligned and cut to the width by PutField.
      PutField(field, text);
  }
}

void TDbfFields::SetDeletionByte(char mark) {
  // Nothing is written when the mark is already there.
  if (record_[0] == mark) return;
  // recNo_ must be a stored record, 1 to RecordCount; 0 means the buffer holds no record of the
  // file.
  if (recNo_ == 0 || recNo_ > RecordCount())
    RaiseDbfError("Record number %d is not in table %s", {std::to_string(recNo_), path_});
  char old = record_[0];
  record_[0] = mark;
  changed_[0] = true;
  recordChanged_ = true;
  try {
    RewriteRecord(recNo_);
  } catch (...) {
    // On a failed write the buffer gets its old mark back, so it still matches the file.
    record_[0] = old;
    throw;
  }
}

void TDbfFields::MarkDeleted() { SetDeletionByte('*'); }

void TDbfFields::UnmarkDeleted() { SetDeletionByte(' '); }

uint32_t TDbfFields::MemoBlock(int field) {
  if (!ValidField(field) || !IsMemoType(Def(field).Type)) return 0;
  if (Binary30(field))
    return GetLE32(reinterpret_cast<const unsigned char*>(record_.data() + Def(field).Offset));
  std::string t = Trim(ReadRaw(field));
  // Anything but plain digits, or a number above 32 bits, reads as block 0, no memo.
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  unsigned long long v = std::strtoull(t.c_str(), nullptr, 10);
  return v > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(v);
}

void TDbfFields::SetMemoBlock(int field, uint32_t block) {
  if (Binary30(field)) {
    PutLE32(reinterpret_cast<unsigned char*>(record_.data() + Def(field).Offset), block);
    MarkChanged(field);
  } else {
    // Stored as digits right-aligned by PutField.
    PutField(field, std::to_string(block));
  }
}

int64_t TDbfFields::MemoLength(int field) {
  uint32_t block = MemoBlock(field);
  // 0 without a block or without an open memo file.
  if (block == 0 || !Memo()) return 0;
  return Memo()->DataLength(block);
}

void TDbfFields::ReadMemo(int field, char* buffer, int64_t& length) {
  uint32_t block = MemoBlock(field);
  // length on entry is the buffer's size and the limit given to the memo file; on return it is the
  // count of bytes copied, 0 when there is nothing to read.
  if (block == 0 || !Memo() || length <= 0) {
    length = 0;
    return;
  }
  std::string text = Memo()->Read(block, length);
  std::memcpy(buffer, text.data(), text.size());
  length = static_cast<int64_t>(text.size());
}

std::string TDbfFields::ReadMemoText(int field) {
  uint32_t block = MemoBlock(field);
  if (block == 0 || !Memo()) return {};
  return Memo()->Read(block);
}

void TDbfFields::WriteMemo(int field, const std::string& text) {
  if (!ValidField(field) || !IsMemoType(Def(field).Type) || !Memo()) return;
  uint32_t old = MemoBlock(field);
  // Empty text on a field without a block takes no block in the memo file.
  if (old == 0 && text.empty()) return;
  // Write gets the old block and returns the block to store, which the record then points at.
  uint32_t block = Memo()->Write(old, text);
  SetMemoBlock(field, block);
}

int64_t TDbfFields::ReadDateByName(const std::string& n) {
  // The ByName forms raise through FieldByName for unknown names, where the numbered forms quietly
  // do nothing.
  return ReadDate(FieldByName(n));
}
void TDbfFields::WriteDateByName(const std::string& n, int64_t j) {
  WriteDate(FieldByName(n), j);
}
std::string TDbfFields::ReadRawByName(const std::string& n) {
  return ReadRaw(FieldByName(n));
}
void TDbfFields::WriteRawByName(const std::string& n, const std::string& b) {
  WriteRaw(FieldByName(n), b);
}
bool TDbfFields::ReadLogicalByName(const std::string& n) {
  return ReadLogical(FieldByName(n));
}
void TDbfFields::WriteLogicalByName(const std::string& n, bool v) {
  WriteLogical(FieldByName(n), v);
}
double TDbfFields::ReadNumberByName(const std::string& n) {
  return ReadNumber(FieldByName(n));
}
void TDbfFields::WriteNumberByName(const std::string& n, double v) {
  WriteNumber(FieldByName(n), v);
}
std::string TDbfFields::ReadTextByName(const std::string& n) {
  return ReadText(FieldByName(n));
}
void TDbfFields::WriteTextByName(const std::string& n, const std::string& t) {
  WriteText(FieldByName(n), t);
}

}  // namespace hb
