/*
 * This is the hbdbf command-line tool. RunDbfTool parses the arguments, resets the --oem and
 * --no-memo flags and dispatches to one command function, turning any exception into exit code 2.
 * Read-only commands (info, dump, eval, tags, check) use TOpenTable, which opens the table and
 * loads its .CDX index only on first use. Commands that change files (seek's handler, pack,
 * reindex, index) open a TDbfHandler and report progress on stderr through TProgressLines. Values
 * are shown through Show, which escapes control characters and converts them from the table's code
 * page. CompareTagsWithRecords is also callable from outside the tool.
 */
#include "dbf/hbdbftool.h"

#include <QFileInfo>
#include <algorithm>
#include <QRegularExpression>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "dbf/cdxfile.h"
#include "dbf/cdxsalvage.h"
#include "dbf/dbffields.h"
#include "dbf/dbfhandler.h"
#include "dbf/diskfile.h"
#include "dbf/exprdbf.h"
#include "dbf/exprhandler.h"
#include "dbf/indexdbfsource.h"
#include "dbf/memofile.h"
#include "platform/codepage.h"

namespace hb {
namespace {

// Printed for help and after every usage error.
const char* kUsage =
    "Usage: hbdbf COMMAND TABLE [options]\n"
    "  info TABLE                      version, record count, fields, memo and index file\n"
    "  dump TABLE [--deleted] [--tag NAME] [--filter EXPR]\n"
    "                                  records as tab-separated text; deleted records\n"
    "                                  only with --deleted, marked with *\n"
    "  eval TABLE EXPR [--recno N] [--data FOLDER]\n"
    "                                  value and type of EXPR per record ('-': no table);\n"
    "                                  --data also offers the program's functions AFD and\n"
    "                                  WEEKNRSTR over the master data in FOLDER\n"
    "  tags TABLE                      the tags of the table's .CDX file, in the file's\n"
    "                                  own order\n"
    "  check TABLE                     compare every tag with the keys of the records\n"
    "  seek TABLE TAG KEY [--partial]  the record number of KEY in TAG, or \"not found\";\n"
    "                                  --partial also finds keys that begin with KEY;\n"
    "                                  numbers with \".\" as the point, dates as\n"
    "                                  yyyy-mm-dd, yyyymmdd or dd-mm-yyyy\n"
    "  reindex TABLE                   rebuild every tag (needs the table exclusively);\n"
    "                                  a damaged index file is rebuilt from the tag\n"
    "                                  definitions that can still be read from it\n"
    "  index TABLE TAG EXPR [--for EXPR] [--unique] [--descending]\n"
    "                                  create or replace a tag of the table's .CDX file\n"
    "  pack TABLE                      remove the deleted records and their memos, renumber\n"
    "                                  the others and rebuild every tag (needs the table\n"
    "                                  exclusively)\n"
    "  --oem                           (dump, eval, seek) the table stores its texts in\n"
    "                                  code page 850, as the hour table does\n"
    "  --no-memo                       (info, dump, eval) read a table whose memo file is\n"
    "                                  missing, with its memos empty (a warning says so)\n"
    "Text is printed in UTF-8, read as Windows-1252 unless --oem is given.\n"
    "reindex and pack report their progress on stderr.\n"
    "Exit codes: 0 success, 1 a check found a difference or a seek found nothing,\n"
    "2 bad usage or an unreadable file.\n";

// Record text is stored in code page 850 instead of Windows-1252 (--oem).
bool gOem = false;
// A missing memo file reads as empty memos (--no-memo).
bool gNoMemo = false;

// A function-local static, so SetDataFolderSetup can fill it at any time before eval runs. An
// empty callable tests false and makes --data an error.
TDataFolderSetup& DataFolderSetup() {
  static TDataFolderSetup setup;
  return setup;
}

// Kept apart from other errors so that RunDbfTool can print the usage text after its message.
struct TUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Bytes of the table as terminal text: control characters escaped so that a value stays
// on one line and in one column.
QString Show(const std::string& bytes) {
  // Escaping happens on raw bytes before the code-page conversion, so the escapes are plain ASCII.
  // A backslash is doubled so that "\t" in the output always means an escaped tab. For example,
  // byte 0x07 becomes "\x07".
  std::string s;
  for (unsigned char c : bytes) {
    if (c == '\\') s += "\\\\";
    else if (c == '\t') s += "\\t";
    else if (c == '\n') s += "\\n";
    else if (c == '\r') s += "\\r";
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      s += buf;
    } else s += static_cast<char>(c);
  }
  return gOem ? OemToQString(s) : AnsiToQString(s);
}

// Trailing spaces are always removed, and leading ones only when left is true. "  12 " with left
// gives "12", and an all-space text gives "".
std::string Trimmed(const std::string& s, bool left) {
  size_t e = s.find_last_not_of(' ');
  if (e == std::string::npos) return {};
  size_t b = left ? s.find_first_not_of(' ') : 0;
  return s.substr(b, e + 1 - b);
}

// The empty date gives an empty string, not a year-0 date.
std::string IsoDate(double julian) {
  if (IsEmptyDate(julian)) return {};
  int y, m, d;
  DateFromJulian(static_cast<int64_t>(julian), y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

// Any code not listed gives "unknown".
const char* Flavour(uint8_t v) {
  switch (v) {
    case 0x03: return "dBase III / FoxPro, no memo";
    case 0x04: return "dBase IV, no memo";
    case 0x30: return "Visual FoxPro";
    case 0x83: return "dBase III with memo";
    case 0x8B: return "dBase IV with memo";
    case 0xF5: return "FoxPro 2 with memo";
  }
  return "unknown";
}

// A stored date for the dump: "yyyy-mm-dd" when it holds one; an empty date (spaces,
// zero bytes, "00000000") as nothing; anything else as the stored text, so that a damaged
// date is never shown as another date.
std::string DateText(const std::string& raw) {
  // The set is built with length 2 so that the NUL byte is part of it. Fields of only spaces or
  // only zero bytes, and empty fields, all count as empty.
  if (raw.find_first_not_of(std::string(" \0", 2)) == std::string::npos || raw == "00000000")
    return {};
  // ValidDate filters out digits that form no real date. For example, "20230231" is returned as
  // stored, not shifted into March.
  if (raw.size() == 8 && raw.find_first_not_of("0123456789") == std::string::npos) {
    int y = std::stoi(raw.substr(0, 4)), m = std::stoi(raw.substr(4, 2)),
        d = std::stoi(raw.substr(6, 2));
    if (ValidDate(y, m, d)) return raw.substr(0, 4) + "-" + raw.substr(4, 2) + "-" + raw.substr(6, 2);
  }
  return raw;
}

// The fraction is rounded to whole milliseconds and then cut to seconds. Julian day + 0.5 gives
// 43200000 ms, which is 43200 s and prints as 12:00:00.
std::string DateTimeText(double v) {
  std::string d = IsoDate(static_cast<int64_t>(v));
  if (d.empty()) return {};
  int s = static_cast<int>((v - static_cast<int64_t>(v)) * 86400000.0 + 0.5) / 1000;
  char buf[16];
  std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return d + buf;
}

// The value of one field for the dump; a null value (Visual FoxPro) is empty.
std::string FieldText(TDbfFields& t, const TDbfFieldDef& f) {
  // The null flag is tested first, so a null field never shows its stored bytes.
  if (t.FieldIsNull(f.Number)) return {};
  std::string raw = t.ReadRaw(f.Number);
  // The binary reading applies only to version 0x30. In other versions the same letters go through
  // the switch: 'B' as a memo and the rest as trimmed text.
  bool binary30 = t.Version() == 0x30 &&
                  (f.Type == 'I' || f.Type == 'T' || f.Type == 'Y' || f.Type == 'B');
  if (binary30) {
    if (f.Type == 'T') return DateTimeText(t.ReadNumber(f.Number));
    return NumberText(t.ReadNumber(f.Number));
  }
  switch (f.Type) {
    case 'C':
      return Trimmed(raw, false);
    case 'D':
      return DateText(raw);
    case 'L': {
      // A blank or any other character, such as '?', prints as nothing instead of a guessed value.
      char c = raw.empty() ? ' ' : raw[0];
      if (std::string("TtYyJj").find(c) != std::string::npos) return "T";
      if (std::string("FfNn").find(c) != std::string::npos) return "F";
      return {};
    }
    case 'M':
    case 'B':
    case 'G':
      return t.ReadMemoText(f.Number);
    default:
      // Numbers and other types are trimmed on both sides, since numeric fields are stored
      // right-aligned.
      return Trimmed(raw, true);
  }
}

// The fields a dump shows: the system field of null flags is left out.
std::vector<TDbfFieldDef> ShownFields(const TDbfFields& t) {
  // The definitions are copied, so the list stays valid on its own.
  std::vector<TDbfFieldDef> out;
  for (const TDbfFieldDef& f : t.Fields())
    if (!f.System) out.push_back(f);
  return out;
}

// Integers print through NumberText like numbers, and dates through the same ISO form as the dump.
std::string ValueText(const TExpValue& v) {
  switch (v.Type) {
    case etText:
    case etMemo:
      return v.Text;
    case etNumber:
    case etInteger:
      return NumberText(v.Num);
    case etDate:
      return IsoDate(v.Num);
    case etDateTime:
      return DateTimeText(v.Num);
    case etBoolean:
      return v.Bool ? ".T." : ".F.";
  }
  return {};
}

// Source is declared before Index, so Index is destroyed first while the source it was given is
// still alive.
struct TOpenTable {
  TDbfFields Table;
  std::unique_ptr<TDbfIndexSource> Source;
  std::unique_ptr<TCdxFile> Index;

  explicit TOpenTable(const QString& path) {
    Table.MissingMemoAsEmpty = gNoMemo;
    Table.Open(path.toStdString(), true, false);
  }
  // The table's file name with ".CDX", found in any letter case.
  std::string IndexPath() {
    return FindFileAnyCase(ChangeFileExt(Table.FilePath(), ".CDX"));
  }
  bool HasIndex() { return QFileInfo::exists(QString::fromStdString(IndexPath())); }
  // The index is opened once, and later calls return the same file. A table without a .CDX raises
  // instead of returning.
  TCdxFile& OpenIndex() {
    if (!Index) {
      if (!HasIndex()) throw EDbfError("Table " + Table.FilePath() + " has no index file (.CDX)");
      Source = std::make_unique<TDbfIndexSource>(Table);
      Index = TCdxFile::Open(IndexPath(), true, false, Source.get());
    }
    return *Index;
  }
};

// The warning of --no-memo when the memo file was found missing.
void MemoWarning(TDbfFields& t, QTextStream& err) {
  // Called after a command's output, so the warning comes after the records.
  if (!t.MemoMissing()) return;
  err << "hbdbf: warning: the memo file of " << QString::fromStdString(t.FilePath())
      << " is missing; memos are shown empty\n";
}

int Info(const QString& path, QTextStream& out, QTextStream& err) {
  TOpenTable o(path);
  TDbfFields& t = o.Table;
  // Header bytes 1 to 3 hold the last-update date and are printed as three two-digit numbers.
  // Bytes 4 to 7 hold the little-endian record count.
  const unsigned char* h = t.HeaderImage();
  out << "File:           " << QString::fromStdString(t.FilePath()) << "\n";
  out << "Version:        0x" << QString::number(t.Version(), 16).toUpper().rightJustified(2, '0')
      << "\n";
  out << "Flavour:        " << Flavour(t.Version()) << "\n";
  out << "Last update:    " << QString::asprintf("%02d-%02d-%02d", h[1], h[2], h[3]) << "\n";
  out << "Records:        " << t.RecordCount() << "\n";
  // The engine counts by the file size; a header that says otherwise is shown beside it.
  uint32_t headerCount = GetLE32(h + 4);
  if (headerCount != t.RecordCount())
    out << "Header count:   " << headerCount << " (the file size holds " << t.RecordCount()
        << " records)\n";
  out << "Header length:  " << t.HeaderLength() << "\n";
  out << "Record length:  " << t.RecordLength() << "\n";
  // The count starts at 1 for the deletion byte. Fields of 10 and 8 in a 20-byte record cover 19,
  // so the note is printed.
  int covered = 1;
  for (const TDbfFieldDef& f : t.Fields()) covered += f.Width;
  if (covered < t.RecordLength())
    out << "Note:           the fields cover " << covered << " of the " << t.RecordLength()
        << " bytes of a record; the rest is not shown\n";
  out << "Fields:         " << t.FieldCount() << "\n";
  for (const TDbfFieldDef& f : t.Fields()) {
    out << "  " << QString::fromStdString(f.Name).leftJustified(11) << f.Type << " "
        << QString::number(f.Width).rightJustified(5) << " "
        << QString::number(f.Decimals).rightJustified(3);
    if (f.NullBit >= 0) out << "  null allowed";
    if (f.System) out << "  system";
    out << "\n";
  }
  // The result becomes 1 when the memo or index file cannot be read, but the rest of the
  // information is still printed.
  int rc = 0;
  if (t.HasMemoFields()) {
    try {
      TMemoFile* m = t.Memo();
      // A null Memo() means the file is missing and was allowed to be (--no-memo).
      if (m)
        out << "Memo file:      " << QString::fromStdString(m->FilePath()) << " (block size "
            << m->BlockSize() << ")\n";
      else
        out << "Memo file:      missing (memos shown empty)\n";
    } catch (const EDbfError& e) {
      out << "Memo file:      missing (" << QString::fromStdString(e.what()) << ")\n";
      rc = 1;
    }
  } else {
    out << "Memo file:      none\n";
  }
  if (o.HasIndex()) {
    try {
      TCdxFile& x = o.OpenIndex();
      // A tag with a non-empty Problem is counted as unusable, and each problem is listed below
      // the file line.
      int unusable = 0;
      for (int i = 0; i < x.TagCount(); ++i)
        if (!static_cast<TCdxTag*>(x.Tag(i))->Problem().empty()) ++unusable;
      out << "Index file:     " << QString::fromStdString(x.Path()) << " (" << x.TagCount()
          << " tags" << (unusable ? QString(", %1 unusable").arg(unusable) : QString()) << ")\n";
      for (int i = 0; i < x.TagCount(); ++i) {
        const std::string& problem = static_cast<TCdxTag*>(x.Tag(i))->Problem();
        if (!problem.empty()) out << "  " << Show(problem) << "\n";
      }
    } catch (const EDbfError& e) {
      out << "Index file:     " << QString::fromStdString(o.IndexPath()) << " (unreadable: "
          << Show(e.what()) << ")\n";
      rc = 1;
    }
  } else {
    out << "Index file:     none\n";
  }
  MemoWarning(t, err);
  return rc;
}

int Dump(const QString& path, bool deleted, const QString& tag, const QString& filter,
         QTextStream& out, QTextStream& err) {
  // The filter is compiled once against the table's link and then evaluated on each record after
  // GotoRecord moves to it.
  TOpenTable o(path);
  TDbfFields& t = o.Table;
  TExpDbfLink link(t);
  TExpUserLink user(link);
  std::unique_ptr<TExpHandler> cond;
  if (!filter.isEmpty()) cond = std::make_unique<TExpHandler>(&user, QStringToAnsi(filter));
  TIndexTag* order = nullptr;
  if (!tag.isEmpty()) {
    order = o.OpenIndex().FindTag(QStringToAnsi(tag));
    if (!order) throw EDbfError("Tag " + QStringToAnsi(tag) + " not found in " + o.IndexPath());
  }
  const std::vector<TDbfFieldDef> shown = ShownFields(t);
  out << "RECNO\tDEL";
  for (const TDbfFieldDef& f : shown) out << "\t" << AnsiToQString(f.Name);
  out << "\n";
  auto one = [&](uint32_t r) {
    t.GotoRecord(r);
    // Deleted records are skipped before the filter runs, so without --deleted the filter never
    // sees them.
    if (t.Deleted() && !deleted) return;
    if (cond) {
      TExpValue v;
      cond->EvaluateValue(v);
      // The header line has already been printed when this raises, on the first record that
      // reaches the filter.
      if (v.Type != etBoolean) throw EDbfError("The filter expression must give a logical value");
      if (!v.Bool) return;
    }
    out << r << "\t" << (t.Deleted() ? "*" : "");
    for (const TDbfFieldDef& f : shown) out << "\t" << Show(FieldText(t, f));
    out << "\n";
  };
  if (order) {
    // The tag's order is followed until First or Next gives record 0.
    for (uint32_t r = order->First(); r; r = order->Next()) one(r);
  } else {
    for (uint32_t r = 1; r <= t.RecordCount(); ++r) one(r);
  }
  MemoWarning(t, err);
  return 0;
}

int Eval(const QString& path, const QString& expr, long recno, const QString& data,
         QTextStream& out, QTextStream& err) {
  TExpValue v;
  // The setup runs before any expression is compiled, whether or not a table is given.
  if (!data.isEmpty()) {
    if (!DataFolderSetup())
      throw EDbfError("--data: the program's functions are not part of this build");
    DataFolderSetup()(data.toStdString());
  }
  if (path == "-") {
    // With no table, the expression is compiled without a link and evaluated once.
    TExpHandler h(nullptr, QStringToAnsi(expr));
    h.EvaluateValue(v);
    out << Show(ValueText(v)) << "\t" << ExpTypeName(v.Type) << "\n";
    return 0;
  }
  TOpenTable o(path);
  TDbfFields& t = o.Table;
  TExpDbfLink link(t);
  TExpUserLink user(link);
  TExpHandler h(&user, QStringToAnsi(expr));
  uint32_t first = 1, last = t.RecordCount();
  // recno is -1 when --recno was not given, and RunDbfTool rejects any given value below 1.
  if (recno >= 0) {
    if (recno < 1 || recno > static_cast<long>(t.RecordCount()))
      throw EDbfError("Record " + std::to_string(recno) + " does not exist (the table has " +
                      std::to_string(t.RecordCount()) + " records)");
    first = last = static_cast<uint32_t>(recno);
  }
  // With an empty table, last is 0 and nothing is printed. The r >= 1 test also stops the loop if
  // r wraps around to 0.
  for (uint32_t r = first; r <= last && r >= 1; ++r) {
    t.GotoRecord(r);
    h.EvaluateValue(v);
    out << r << "\t" << Show(ValueText(v)) << "\t" << ExpTypeName(v.Type) << "\n";
  }
  MemoWarning(t, err);
  return 0;
}

// Tags in the file's own order: the order their headers were written in, as the program
// that made the file numbers them (the directory itself keeps them sorted by name). A tag
// that cannot be used is listed with "?" as its type and its reason on stderr.
int Tags(const QString& path, QTextStream& out, QTextStream& err) {
  TOpenTable o(path);
  TCdxFile& x = o.OpenIndex();
  std::vector<TCdxTag*> tags;
  for (int i = 0; i < x.TagCount(); ++i) tags.push_back(static_cast<TCdxTag*>(x.Tag(i)));
  // Sorted by header offset. stable_sort keeps directory order for tags with equal offsets.
  std::stable_sort(tags.begin(), tags.end(),
                   [](TCdxTag* a, TCdxTag* b) { return a->HeaderOffset() < b->HeaderOffset(); });
  out << "TAG\tKEY\tFOR\tTYPE\tLENGTH\tFLAGS\tKEYS\n";
  for (TCdxTag* tag : tags) {
    QStringList flags;
    if (tag->Unique()) flags << "unique";
    if (tag->Descending()) flags << "descending";
    if (tag->NullMarker()) flags << "nullable";
    bool usable = tag->Problem().empty();
    if (!usable) flags << "unusable";
    // The entries of an unusable tag are counted when its tree can be walked at all.
    QString count = "?";
    if (usable) {
      count = QString::number(tag->AllKeys().size());
    } else {
      try {
        // If even walking the tree fails, the count stays "?".
        count = QString::number(tag->AllKeys().size());
      } catch (const EDbfError&) {
      }
    }
    out << AnsiToQString(tag->Name()) << "\t" << Show(tag->KeyExpression()) << "\t"
        << Show(tag->ForExpression()) << "\t" << (usable ? QString(QChar(char(tag->KeyType()))) : "?")
        << "\t" << tag->KeyLength() << "\t" << (flags.isEmpty() ? QString("-") : flags.join(","))
        << "\t" << count << "\n";
    if (!usable) err << "hbdbf: " << Show(tag->Problem()) << "\n";
  }
  return 0;
}

// A key as text for messages: character keys as they are, numbers and dates as values;
// the null marker of a tag over fields that may be null as "null" or left out.
std::string KeyText(const TIndexKeyData& k) {
  // Character keys are quoted so that leading or trailing spaces stay visible.
  if (k.Type == TIndexKeyType::Character) return "\"" + k.Key + "\"";
  if (k.Type == TIndexKeyType::Date) return IsoDate(k.Number());
  return NumberText(k.Number());
}

std::string TagKeyText(const TCdxTag& tag, const TIndexKeyData& k) {
  // With a null marker, the first key byte is the marker: a zero byte shows "null", and any other
  // byte is dropped before the rest is shown.
  if (!tag.NullMarker() || k.Key.empty()) return KeyText(k);
  if (k.Key[0] == '\0') return "null";
  return KeyText(TIndexKeyData(k.Key.substr(1), k.Type, k.RecNo));
}

// Exit code 1 when any difference is found. Unusable tags are listed but do not change the code.
int Check(const QString& path, QTextStream& out) {
  TOpenTable o(path);
  TCdxFile& x = o.OpenIndex();
  std::vector<TTagDifference> differences = CompareTagsWithRecords(o.Table, x);
  for (const TTagDifference& d : differences)
    out << AnsiToQString(d.Tag) << ": " << Show(d.What) << "\n";
  // A tag this engine cannot use is named, but is no difference found.
  int unusable = 0;
  for (int i = 0; i < x.TagCount(); ++i) {
    auto* tag = static_cast<TCdxTag*>(x.Tag(i));
    if (tag->Problem().empty()) continue;
    ++unusable;
    out << AnsiToQString(tag->Name()) << ": not checked: " << Show(tag->Problem()) << "\n";
  }
  if (differences.empty()) {
    // The tags counted as matching leave out those that were not checked.
    out << "OK: " << x.TagCount() - unusable << " tags match the table";
    if (unusable) out << ", " << unusable << " not checked";
    out << "\n";
  }
  return differences.empty() ? 0 : 1;
}

// Progress of the engine's long operations as lines on stderr: the start with its total,
// each further quarter, and the end.
class TProgressLines {
 public:
  explicit TProgressLines(QTextStream& err) : err_(err) {}

  // stat1 == -1 starts a phase, with stat2 as its code and stat3 as the total. stat1 == 0 ends it,
  // and anything else reports stat2 items done.
  void operator()(int stat1, int stat2, int stat3) {
    if (stat1 == -1) {
      code_ = stat2;
      total_ = stat3;
      quarter_ = 0;
      err_ << Phase() << " (" << total_ << ")\n";
    } else if (stat1 == 0) {
      // An end is reported only after a start, since code_ is 0 otherwise.
      if (code_ != 0) err_ << Phase() << ": done\n";
      code_ = 0;
    } else if (code_ != 0 && total_ > 0) {
      // The multiplication is done in 64 bits so that a large count times 4 cannot overflow. With
      // a total of 1000, 260 done gives quarter 1 (25%), and 500 gives 50%.
      int quarter = static_cast<int>(int64_t(stat2) * 4 / total_);
      // Each quarter is printed once, and 100% is never printed: the end of the phase prints
      // "done" instead.
      if (quarter > quarter_ && quarter < 4) {
        quarter_ = quarter;
        err_ << Phase() << ": " << quarter * 25 << "%\n";
      }
    }
    err_.flush();
  }

 private:
  const char* Phase() const {
    switch (code_) {
      case TDbfHandler::kStatusTagRead: return "Reading records for a tag";
      case TDbfHandler::kStatusTagStore: return "Storing the keys of a tag";
      case TDbfHandler::kStatusCopy: return "Copying records";
      case TDbfHandler::kStatusSearch: return "Searching records";
    }
    return "Working";
  }

  QTextStream& err_;
  int code_ = 0;
  int total_ = 0;
  int quarter_ = 0;
};

// The table's own compound index file; raises when it has none.
std::string OwnIndexPath(const TDbfTable& table) {
  std::string cdx = FindFileAnyCase(ChangeFileExt(table.FilePath(), ".CDX"));
  if (!QFileInfo::exists(QString::fromStdString(cdx)))
    throw EDbfError("Table " + table.FilePath() + " has no index file (.CDX)");
  return cdx;
}

// The index file list of OpenIndexFiles for one path: quoted, so that commas and
// semicolons in folder names stay part of the name.
std::string IndexList(const std::string& path) { return "\"" + path + "\""; }

// A key typed on the command line as the tag's key text: character keys in Windows-1252,
// numbers with "." as the point, dates as yyyy-mm-dd (or what the table layer reads).
std::string SeekKey(const TIndexTag& tag, const QString& key) {
  // Numbers are only validated, and the trimmed text is what is searched. For dates, "2024-03-05"
  // becomes "20240305", and other forms are passed on as typed once ParseDateText accepts them.
  QString k = key.trimmed();
  switch (tag.KeyType()) {
    case TIndexKeyType::Numeric: {
      bool ok = false;
      k.toDouble(&ok);
      if (!ok)
        throw EDbfError("Tag " + tag.Name() + " has numeric keys; \"" + QStringToAnsi(key) +
                        "\" is not a number");
      return k.toStdString();
    }
    case TIndexKeyType::Date: {
      static const QRegularExpression iso("^(\\d{4})-(\\d{2})-(\\d{2})$");
      QRegularExpressionMatch m = iso.match(k);
      std::string text = m.hasMatch() ? (m.captured(1) + m.captured(2) + m.captured(3)).toStdString()
                                      : QStringToAnsi(k);
      int64_t julian = 0;
      if (!TDbfFields::ParseDateText(text, julian))
        throw EDbfError("Tag " + tag.Name() + " has date keys; \"" + QStringToAnsi(key) +
                        "\" is not a date");
      return text;
    }
    default:
      // Character keys use the untrimmed argument, so spaces in the key are kept. They are
      // converted to the code page chosen by --oem.
      return gOem ? QStringToOem(key) : QStringToAnsi(key);
  }
}

int Seek(const QString& path, const QString& tag, const QString& key, bool partial,
         QTextStream& out) {
  TDbfHandler h;
  h.Open(path.toStdString(), true, false);
  // The tag name is checked only after the table has been opened.
  if (tag.trimmed().isEmpty()) throw TUsageError("seek needs a tag name");
  h.OpenIndexFiles(IndexList(OwnIndexPath(h)), QStringToAnsi(tag));
  // Without --partial, only the whole key is found.
  h.ExactFind = !partial;
  h.NearFind = false;
  if (h.Find(SeekKey(*h.MasterTag(), key))) {
    out << h.RecNo() << "\n";
    return 0;
  }
  out << "not found\n";
  return 1;
}

int Pack(const QString& path, QTextStream& out, QTextStream& err) {
  TDbfHandler h;
  // The index file is opened when present so that Pack rebuilds its tags, and the record counts
  // before and after give the number removed.
  h.Open(path.toStdString(), false, true);
  std::string cdx = FindFileAnyCase(ChangeFileExt(h.FilePath(), ".CDX"));
  bool indexed = QFileInfo::exists(QString::fromStdString(cdx));
  if (indexed) h.OpenIndexFiles(IndexList(cdx), "");
  TProgressLines progress(err);
  h.StatusHook = [&](int a, int b, int c) { progress(a, b, c); };
  uint32_t before = h.RecordCount();
  h.Pack();
  uint32_t after = h.RecordCount();
  out << "Packed " << QString::fromStdString(h.FilePath()) << ": " << after << " records kept, "
      << before - after << " removed";
  if (indexed) out << ", " << h.TagCount() << " tags rebuilt";
  out << "\n";
  h.Close();
  return 0;
}

// Builds the salvaged tags of a damaged index file into a new one; the damaged file is kept
// beside it with the extension ".damaged".
int RebuildDamaged(TDbfHandler& h, const std::string& cdx, const std::string& why,
                   QTextStream& out, QTextStream& err) {
  // The damaged file is renamed to ".damaged" (an older one is deleted first), and each salvaged
  // tag is created into a new file under the original name. The result is 2 when nothing can be
  // rebuilt, 1 when some tags failed or were lost, and 0 otherwise.
  const QString file = QString::fromStdString(cdx);
  err << "hbdbf: " << AnsiToQString(why) << "\n";
  TCdxSalvage salvage = SalvageCdxTags(cdx);
  // When nothing can be salvaged, the function returns before the rename, so the files stay
  // untouched.
  if (salvage.Tags.empty()) {
    err << "hbdbf: no tag definition can be read from the damaged index file " << file
        << "; nothing was changed. Create each tag again with\n"
        << "  hbdbf index TABLE TAG EXPRESSION [--for EXPRESSION] [--unique] [--descending]\n"
        << "after moving the damaged file away.\n";
    return 2;
  }
  const std::string kept = cdx + ".damaged";
  TOsFile::DeleteFile(kept);
  if (!TOsFile::RenameFile(cdx, kept))
    throw EDbfError("Error on Rename of file " + cdx);
  TProgressLines progress(err);
  h.StatusHook = [&](int a, int b, int c) { progress(a, b, c); };
  QStringList built, failed;
  for (const TSalvagedTag& t : salvage.Tags) {
    try {
      h.CreateIndexTag(cdx, t.Name, t.Descending ? 1 : 0, !t.Unique, t.ForExpression,
                       t.KeyExpression);
      built << AnsiToQString(t.Name);
    } catch (const std::exception& e) {
      failed << AnsiToQString(t.Name) + " (" + AnsiToQString(e.what()) + ")";
    }
  }
  if (built.isEmpty()) {
    // Nothing could be built: the damaged file goes back, so the state is as before.
    TOsFile::DeleteFile(cdx);
    // The new file is deleted first so that the rename back can take the original name.
    TOsFile::RenameFile(kept, cdx);
    err << "hbdbf: none of the tags read from " << file << " could be built: "
        << failed.join(", ") << "\n";
    return 2;
  }
  out << "Rebuilt " << built.size() << " tags of " << file << " from the definitions in the "
      << "damaged file: " << built.join(", ") << "\n";
  out << "The damaged file is kept as " << QString::fromStdString(kept) << "\n";
  int rc = 0;
  if (!failed.isEmpty()) {
    out << "Could not build: " << failed.join(", ") << "\n";
    rc = 1;
  }
  for (const std::string& name : salvage.Lost) {
    out << "Tag " << AnsiToQString(name) << " is lost: its definition cannot be read; create it "
        << "with hbdbf index\n";
    rc = 1;
  }
  return rc;
}

int Reindex(const QString& path, QTextStream& out, QTextStream& err) {
  TDbfHandler h;
  h.Open(path.toStdString(), false, true);
  std::string cdx = FindFileAnyCase(ChangeFileExt(h.FilePath(), ".CDX"));
  if (!QFileInfo::exists(QString::fromStdString(cdx)))
    throw EDbfError("Table " + h.FilePath() +
                    " has no index file (.CDX); create its tags with hbdbf index");
  try {
    // EDbfFileInUse is caught before the general EDbfError so that a file in use is passed on
    // instead of being taken for a damaged index.
    h.OpenIndexFiles(IndexList(cdx), "");
  } catch (const EDbfFileInUse&) {
    throw;
  } catch (const EDbfError& e) {
    return RebuildDamaged(h, cdx, e.what(), out, err);
  }
  TProgressLines progress(err);
  h.StatusHook = [&](int a, int b, int c) { progress(a, b, c); };
  try {
    h.Reindex();
  } catch (const EDbfFileInUse&) {
    throw;
  } catch (const EDbfError& e) {
    // The tags could be opened but not rebuilt (a broken tree read on the way): the
    // definitions are read from the file as it is.
    h.CloseIndexFiles();
    // The index files are closed before RebuildDamaged renames and recreates the file.
    return RebuildDamaged(h, cdx, e.what(), out, err);
  }
  int tags = h.TagCount();
  h.Close();
  out << "Reindexed " << tags << " tags of " << QString::fromStdString(cdx) << "\n";
  return 0;
}

// Creates (or replaces) one tag of the table's own index file, creating the file when the
// table has none.
int Index(const QString& path, const QString& tag, const QString& expr, const QString& forExpr,
          bool unique, bool descending, QTextStream& out, QTextStream& err) {
  // The arguments are checked before the table is opened, so bad usage changes nothing.
  if (tag.trimmed().isEmpty()) throw TUsageError("index needs a tag name");
  if (tag.trimmed().size() > 10) throw TUsageError("a tag name has at most 10 characters");
  if (expr.trimmed().isEmpty()) throw TUsageError("index needs a key expression");
  TDbfHandler h;
  h.Open(path.toStdString(), false, true);
  std::string cdx = FindFileAnyCase(ChangeFileExt(h.FilePath(), ".CDX"));
  TProgressLines progress(err);
  h.StatusHook = [&](int a, int b, int c) { progress(a, b, c); };
  try {
    h.CreateIndexTag(cdx, QStringToAnsi(tag.trimmed()), descending ? 1 : 0, !unique,
                     QStringToAnsi(forExpr.trimmed()), QStringToAnsi(expr.trimmed()));
  } catch (const EDbfFileInUse&) {
    throw;
  } catch (const EDbfError& e) {
    // The message is matched on its text. Only a corrupted index file gets the hint about reindex.
    if (std::string(e.what()).find("is corrupted") != std::string::npos)
      throw EDbfError(std::string(e.what()) +
                      "; rebuild it with hbdbf reindex, or move it away to start a new one");
    throw;
  }
  // The file is reopened with the new tag as master, to count the keys it received.
  h.OpenIndexFiles(IndexList(cdx), QStringToAnsi(tag.trimmed()));
  const size_t keys = h.MasterTag()->AllKeys().size();
  out << "Created tag " << AnsiToQString(h.MasterTag()->Name()) << " (" << keys << " keys) in "
      << QString::fromStdString(cdx) << "\n";
  h.Close();
  return 0;
}

}  // namespace

// Called by the program before RunDbfTool so that eval --data can use its functions.
void SetDataFolderSetup(TDataFolderSetup setup) {
  DataFolderSetup() = std::move(setup);
}

// A unique tag holds one record per distinct key, so there only the keys are compared and
// each entry's record must give its key.
std::vector<TTagDifference> CompareTagsWithRecords(TDbfFields& table, TCdxFile& index) {
  // For each usable tag, the keys computed from the records are matched both ways against the keys
  // stored in the tag.
  std::vector<TTagDifference> out;
  for (int i = 0; i < index.TagCount(); ++i) {
    auto* tag = static_cast<TCdxTag*>(index.Tag(i));
    if (!tag->Problem().empty()) continue;  // the caller names it
    auto report = [&](const std::string& what) { out.push_back({tag->Name(), what}); };
    auto KeyText = [&](const TIndexKeyData& k) { return TagKeyText(*tag, k); };
    std::map<uint32_t, std::string> computed;  // record -> key bytes
    std::map<std::string, uint32_t> firstOfKey;
    for (uint32_t r = 1; r <= table.RecordCount(); ++r) {
      // The TDbfTable version of GotoRecord is called directly, bypassing any override in
      // TDbfFields.
      table.TDbfTable::GotoRecord(r);
      // No key means the record does not belong in the tag, for example when its FOR condition is
      // false.
      std::optional<TIndexKeyData> k = tag->RecordKey(r, false);
      if (!k) continue;
      computed[r] = k->Key;
      // emplace keeps the first record of each key. A later record with the same key does not
      // replace it.
      firstOfKey.emplace(k->Key, r);
    }
    std::vector<TIndexKeyData> stored;
    try {
      // A tree that cannot be read is reported as one difference, and the checks of that tag stop.
      stored = tag->AllKeys();
    } catch (const EDbfError& e) {
      report(std::string("damaged: ") + e.what());
      continue;
    }
    std::set<uint32_t> seen;
    std::set<std::string> seenKeys;
    for (const TIndexKeyData& k : stored) {
      std::string rec = "record " + std::to_string(k.RecNo);
      if (!seen.insert(k.RecNo).second) report(rec + " appears twice");
      auto it = computed.find(k.RecNo);
      if (it == computed.end())
        report(rec + " has key " + KeyText(k) + " but should not be in the tag");
      else if (it->second != k.Key)
        report(rec + " has key " + KeyText(k) + ", its record gives " +
               KeyText(TIndexKeyData(it->second, k.Type)));
      if (tag->Unique() && !seenKeys.insert(k.Key).second)
        report("key " + KeyText(k) + " appears twice in a unique tag");
    }
    for (const auto& [r, key] : computed) {
      if (seen.count(r)) continue;
      // In a unique tag, a record is not missing if its key is already stored, or if an earlier
      // record has the same key. If records 3 and 7 both give "A" and neither is stored, only 3 is
      // reported.
      if (tag->Unique() && (seenKeys.count(key) || firstOfKey[key] != r)) continue;
      report("record " + std::to_string(r) + " is missing with key " +
             KeyText(TIndexKeyData(key, tag->KeyType())));
    }
  }
  return out;
}

int RunDbfTool(const QStringList& args, QTextStream& out, QTextStream& err) {
  try {
    if (args.isEmpty()) throw TUsageError("no command given");
    QString cmd = args[0];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
      out << kUsage;
      return 0;
    }
    QStringList pos;
    bool deleted = false, partial = false, unique = false, descending = false;
    QString forExpr;
    // The globals are reset on every call, so an earlier run's options do not carry over.
    gOem = false;
    gNoMemo = false;
    QString tag, filter, data;
    long recno = -1;
    for (int i = 1; i < args.size(); ++i) {
      const QString& a = args[i];
      // Takes the next argument as the option's value and advances i past it.
      auto value = [&]() {
        if (i + 1 >= args.size()) throw TUsageError(a.toStdString() + " needs a value");
        return args[++i];
      };
      // Each option is accepted only with its own command. With any other command it falls through
      // to "unknown option".
      if (a == "--deleted" && cmd == "dump") deleted = true;
      else if (a == "--partial" && cmd == "seek") partial = true;
      else if (a == "--oem" && (cmd == "dump" || cmd == "eval" || cmd == "seek")) gOem = true;
      else if (a == "--unique" && cmd == "index") unique = true;
      else if (a == "--descending" && cmd == "index") descending = true;
      else if (a == "--for" && cmd == "index") forExpr = value();
      else if (a == "--tag" && cmd == "dump") tag = value();
      else if (a == "--filter" && cmd == "dump") filter = value();
      else if (a == "--no-memo" && (cmd == "info" || cmd == "dump" || cmd == "eval"))
        gNoMemo = true;
      else if (a == "--data" && cmd == "eval") data = value();
      else if (a == "--recno" && cmd == "eval") {
        bool ok = false;
        recno = value().toLong(&ok);
        if (!ok || recno < 1) throw TUsageError("--recno needs a record number from 1");
      } else if (a.startsWith("--")) throw TUsageError("unknown option " + a.toStdString());
      else pos << a;
    }
    static const QStringList commands = {"info",  "dump",    "eval", "tags",
                                         "check", "reindex", "pack", "seek", "index"};
    if (!commands.contains(cmd)) throw TUsageError("unknown command " + cmd.toStdString());
    // eval needs a table and an expression, seek and index need three arguments, and every other
    // command needs one table.
    int want = cmd == "eval" ? 2 : cmd == "seek" || cmd == "index" ? 3 : 1;
    if (pos.size() != want)
      throw TUsageError(cmd.toStdString() + (cmd == "index" ? " needs a table, a tag and an expression"
                                             : want == 3   ? " needs a table, a tag and a key"
                                             : want == 2 ? " needs a table and an expression"
                                                         : " needs one table"));
    if (cmd == "info") return Info(pos[0], out, err);
    if (cmd == "dump") return Dump(pos[0], deleted, tag, filter, out, err);
    if (cmd == "eval") return Eval(pos[0], pos[1], recno, data, out, err);
    if (cmd == "check") return Check(pos[0], out);
    if (cmd == "reindex") return Reindex(pos[0], out, err);
    if (cmd == "pack") return Pack(pos[0], out, err);
    if (cmd == "seek") return Seek(pos[0], pos[1], pos[2], partial, out);
    if (cmd == "index")
      return Index(pos[0], pos[1], pos[2], forExpr, unique, descending, out, err);
    // Only "tags" reaches this point, since the command was checked against the list above.
    return Tags(pos[0], out, err);
  } catch (const TUsageError& e) {
    err << "hbdbf: " << e.what() << "\n" << kUsage;
  } catch (const std::exception& e) {
    // Normal output is flushed first, so the error line comes after anything already printed.
    out.flush();
    err << "hbdbf: " << AnsiToQString(e.what()) << "\n";
  }
  return 2;
}

}  // namespace hb
