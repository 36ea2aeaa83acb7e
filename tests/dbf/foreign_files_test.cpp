// Table and index files as other xBase programs write them: Visual FoxPro binary fields,
// null flags and memos, FoxPro node attributes, collated and unusable tags, descending
// seeks, odd headers, and files that are no table at all. Each case is a small file
// written here byte by byte, or built by the engine and then changed the way the other
// program writes it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "dbf/cdxfile.h"
#include "dbf/cdxlayout.h"
#include "dbf/dbfbuilder.h"
#include "dbf/dbffields.h"
#include "dbf/dbfhandler.h"
#include "dbf/exprdbf.h"
#include "dbf/exprhandler.h"
#include "dbf/hbdbftool.h"
#include "dbf/indexdbfsource.h"
#include "testutil.h"

namespace hb {
namespace {

struct TField {
  const char* Name;
  char Type;
  int Width;
  int Decimals = 0;
  uint8_t Flags = 0;  // descriptor byte 18 (0x30: 0x01 system, 0x02 may be null)
};

QByteArray LE32(int32_t v) {
  QByteArray b(4, '\0');
  PutLE32(reinterpret_cast<unsigned char*>(b.data()), static_cast<uint32_t>(v));
  return b;
}
QByteArray LE64(int64_t v) {
  return LE32(static_cast<int32_t>(v & 0xFFFFFFFF)) + LE32(static_cast<int32_t>(v >> 32));
}
QByteArray Dbl(double v) {
  QByteArray b(8, '\0');
  std::memcpy(b.data(), &v, 8);
  return b;
}

// A table file: the header, the descriptors, the terminator, the 263-byte area when asked
// for, the records (each given whole, deletion byte first) and the end mark.
QByteArray TableFile(uint8_t version, const std::vector<TField>& fields,
                     const std::vector<QByteArray>& records, bool area = false,
                     uint8_t tableFlags = 0) {
  int recLen = 1;
  for (const TField& f : fields) recLen += f.Width;
  int hdrLen = 32 * static_cast<int>(fields.size()) + 33 + (area ? 263 : 0);
  QByteArray b(hdrLen, '\0');
  auto* u = reinterpret_cast<unsigned char*>(b.data());
  u[0] = version;
  u[1] = 24, u[2] = 1, u[3] = 2;
  PutLE32(u + 4, static_cast<uint32_t>(records.size()));
  PutLE16(u + 8, static_cast<uint16_t>(hdrLen));
  PutLE16(u + 10, static_cast<uint16_t>(recLen));
  u[28] = tableFlags;
  int offset = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    unsigned char* d = u + 32 + 32 * i;
    std::memcpy(d, fields[i].Name, std::strlen(fields[i].Name));
    d[11] = static_cast<unsigned char>(fields[i].Type);
    PutLE32(d + 12, static_cast<uint32_t>(offset));
    d[16] = static_cast<unsigned char>(fields[i].Width & 0xFF);
    d[17] = static_cast<unsigned char>(fields[i].Type == 'C' ? fields[i].Width >> 8
                                                             : fields[i].Decimals);
    d[18] = fields[i].Flags;
    offset += fields[i].Width;
  }
  u[32 + 32 * fields.size()] = 0x0D;
  for (const QByteArray& r : records) {
    EXPECT_EQ(r.size(), recLen) << "record of the fixture";
    b += r;
  }
  b += char(0x1A);
  return b;
}

// A FoxPro memo file (block size 64) holding the texts at blocks 8, 10, ... (two blocks each).
QByteArray FptFile(const std::vector<std::string>& texts) {
  QByteArray b(512, '\0');
  auto* u = reinterpret_cast<unsigned char*>(b.data());
  PutBE32(u, 8 + 2 * static_cast<uint32_t>(texts.size()));
  PutBE32(u + 4, 64);
  for (const std::string& t : texts) {
    QByteArray block(128, '\0');
    auto* p = reinterpret_cast<unsigned char*>(block.data());
    PutBE32(p, 1);
    PutBE32(p + 4, static_cast<uint32_t>(t.size()));
    std::memcpy(block.data() + 8, t.data(), t.size());
    b += block;
  }
  return b;
}

std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

struct TRun {
  int Rc;
  QString Out, Err;
};

TRun Tool(const QStringList& args) {
  QString o, e;
  QTextStream out(&o), err(&e);
  int rc = RunDbfTool(args, out, err);
  out.flush();
  err.flush();
  return {rc, o, e};
}

class ForeignFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString File(const char* name) { return dir.filePath(name); }
  std::string Path(const char* name) { return File(name).toStdString(); }
  void Write(const char* name, const QByteArray& bytes) {
    ASSERT_TRUE(hbtest::WriteFile(File(name), bytes));
  }

  // Creates tags on a table with the engine (name, key expression, descending).
  void MakeTags(const char* table, const std::vector<std::tuple<const char*, const char*, bool>>& tags) {
    TDbfFields t;
    t.Open(Path(table), false, true);
    TDbfIndexSource source(t);
    auto index = TCdxFile::OpenOrCreate(ChangeFileExt(Path(table), ".CDX"), false, &source);
    for (const auto& [name, key, descending] : tags)
      index->CreateTag(name, key, "", false, descending);
  }

  // Changes a tag header of a .CDX file in place.
  void PatchTag(const char* cdx, const char* tag, const std::function<void(TCdxTagHeader&, uint8_t*)>& change) {
    QByteArray b = hbtest::ReadFile(File(cdx));
    uint32_t at = 0;
    {
      auto x = TCdxFile::Open(Path(cdx), false, false, nullptr);
      at = x->FindCdxTag(tag)->HeaderOffset();
    }
    auto* h = reinterpret_cast<uint8_t*>(b.data()) + at;
    TCdxTagHeader header;
    ASSERT_EQ(DecodeTagHeader(h, b.size(), header), "");
    change(header, h);
    uint8_t image[kCdxHeaderSize];
    ASSERT_TRUE(EncodeTagHeader(header, image));
    std::memcpy(image + 494, h + 494, 8);  // the collation name as the change left it
    std::memcpy(h, image, kCdxHeaderSize);
    Write(cdx, b);
  }

  // Opens a table with its own index for reading.
  struct TOpened {
    TDbfFields Table;
    std::unique_ptr<TDbfIndexSource> Source;
    std::unique_ptr<TCdxFile> Index;
  };
  std::unique_ptr<TOpened> OpenWithIndex(const char* table) {
    auto o = std::make_unique<TOpened>();
    o->Table.Open(Path(table), false, false);
    o->Source = std::make_unique<TDbfIndexSource>(o->Table);
    o->Index = TCdxFile::Open(ChangeFileExt(Path(table), ".CDX"), false, false, o->Source.get());
    return o;
  }

  QTemporaryDir dir;
};

QByteArray Rec(std::initializer_list<QByteArray> parts) {
  QByteArray r(" ");
  for (const QByteArray& p : parts) r += p;
  return r;
}

std::vector<QByteArray> Names(const std::vector<const char*>& names) {
  std::vector<QByteArray> out;
  for (const char* n : names) out.push_back(Rec({QByteArray(n).leftJustified(4, ' ')}));
  return out;
}

// ---- table files ------------------------------------------------------------------------

// Headers that other programs write, and files that are no table: each is read by the
// fields really described or refused with a message that says why.
TEST_F(ForeignFiles, HeadersAreReadByTheirDescriptorsOrRefusedByName) {
  std::vector<TField> ten;
  static const char* names[] = {"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"};
  for (const char* n : names) ten.push_back({n, 'C', 1});
  QByteArray garbage(96, '\0');
  for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 73 + 29) & 0xFF);
  garbage[0] = 0x03;
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    int Fields;            // fields read, or -1 when refused
    const char* Message;   // part of the refusal
  } cases[] = {
      // Version 0x30 without its 263-byte area: all ten fields, none dropped.
      {"noarea.dbf", TableFile(0x30, ten, {Rec({"abcdefghij"})}), 10, ""},
      // The descriptors cover less than the record: read by the descriptors.
      {"short.dbf",
       [] {
         QByteArray b = TableFile(0x03, {{"A", 'C', 2}, {"B", 'C', 2}}, {Rec({"xy", "zz"})});
         b[64] = 0x0D;  // one descriptor, room after the terminator
         return b;
       }(),
       1, ""},
      {"double.dbf", TableFile(0x03, {{"A", 'C', 2}, {"AMOUNT", 'O', 8}}, {Rec({"xy", Dbl(1.5)})}),
       -1, "field type O not supported (field AMOUNT)"},
      {"vfp31.dbf",
       [&] {
         QByteArray b = TableFile(0x30, {{"A", 'C', 2}}, {Rec({"xy"})}, true);
         b[0] = 0x31;
         return b;
       }(),
       -1, "is invalid: version 0x31 (Visual FoxPro with an autoincrement field) is not supported"},
      {"vfp32.dbf",
       [&] {
         QByteArray b = TableFile(0x30, {{"A", 'C', 2}}, {Rec({"xy"})}, true);
         b[0] = 0x32;
         return b;
       }(),
       -1, "version 0x32 (Visual FoxPro with varchar or varbinary fields) is not supported"},
      {"garbage.dbf", garbage, -1, "is not a table (encryption byte 0x"},
      {"words.dbf", QByteArray("The quick brown fox jumps over the lazy dog, twice or more.\n"), -1,
       "is not a table (version byte 0x54)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Write(c.Name, c.Bytes);
    TDbfFields t;
    std::string msg = Message([&] { t.Open(Path(c.Name), false, false); });
    if (c.Fields < 0) {
      EXPECT_NE(msg.find(c.Message), std::string::npos) << msg;
      continue;
    }
    ASSERT_EQ(msg, "(no error)");
    EXPECT_EQ(t.FieldCount(), c.Fields);
    t.GotoRecord(1);
    EXPECT_EQ(t.ReadText(1).substr(0, 1), c.Fields == 10 ? "a" : "x");
    if (c.Fields == 10) {
      EXPECT_EQ(t.ReadText(10), "j");
    }
  }
}

// Visual FoxPro tables: binary fields are values of their type in expressions and index
// keys; memos are read by their binary block numbers even when the header's memo flag is
// missing (python3-dbf writes such files); a missing memo file is an error unless asked
// to read without it.
TEST_F(ForeignFiles, VisualFoxProFieldsAreValuesAndMemosAreRead) {
  const int64_t day = JulianFromDate(2024, 1, 2);
  std::vector<TField> fields = {{"ID", 'I', 4},   {"AMT", 'Y', 8},  {"WHEN", 'T', 8},
                                {"RATE", 'B', 8}, {"NOTE", 'M', 4}, {"QTY", 'I', 4}};
  auto row = [&](int id, int64_t amt, int64_t julian, int ms, double rate, int block, int qty) {
    return Rec({LE32(id), LE64(amt), LE32(static_cast<int32_t>(julian)) + LE32(ms), Dbl(rate),
                LE32(block), LE32(qty)});
  };
  Write("VFP.DBF", TableFile(0x30, fields,
                             {row(7, 125000, day, 3600000 * 3, 1.25, 8, 2),
                              row(-3, 0, 0, 0, -2.5, 0, 1), row(12, 5000, day + 1, 0, 0, 10, 2)},
                             true, /*no memo flag*/ 0));
  Write("VFP.FPT", FptFile({"hello memo", "second"}));

  TDbfFields t;
  t.Open(Path("VFP.DBF"), false, true);
  ASSERT_TRUE(t.HasMemoFields());
  TExpDbfLink link(t);
  TExpUserLink user(link);
  struct {
    const char* Expr;
    std::string Value;
  } cases[] = {{"ID + 1", "8"},
               {"STR(ID, 3) + STR(QTY, 2)", "  7 2"},
               {"AMT * 2", "25"},
               {"RATE", "1.25"},
               {"WHEN > 2460000", ".T."},
               {"INT(WHEN) - 2460000", "312"},
               {"NOTE", "hello memo"}};
  t.GotoRecord(1);
  for (const auto& c : cases) {
    TExpHandler h(&user, c.Expr);
    TDbVariant v;
    std::string msg = Message([&] { h.Evaluate(v); });
    ASSERT_EQ(msg, "(no error)") << c.Expr;
    EXPECT_EQ(v.AsText() == "T" ? std::string(".T.") : v.AsText(), c.Value) << c.Expr;
  }
  t.Close();

  // An integer tag and a tag over two integers: built, sought and checked.
  MakeTags("VFP.DBF", {{"ID", "ID", false}, {"PAIR", "STR(ID)+STR(QTY)", false}});
  {
    auto o = OpenWithIndex("VFP.DBF");
    EXPECT_EQ(o->Index->FindCdxTag("ID")->KeyType(), TIndexKeyType::Numeric);
    EXPECT_EQ(o->Index->FindCdxTag("ID")->Seek(TIndexKeyData::FromNumber(12), false), 3u);
    EXPECT_TRUE(CompareTagsWithRecords(o->Table, *o->Index).empty());
  }
  TRun r = Tool({"dump", File("VFP.DBF"), "--tag", "ID"});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out,
            "RECNO\tDEL\tID\tAMT\tWHEN\tRATE\tNOTE\tQTY\n"
            "2\t\t-3\t0\t\t-2.5\t\t1\n"
            "1\t\t7\t12.5\t2024-01-02 03:00:00\t1.25\thello memo\t2\n"
            "3\t\t12\t0.5\t2024-01-03 00:00:00\t0\tsecond\t2\n");
  r = Tool({"check", File("VFP.DBF")});
  EXPECT_EQ(r.Rc, 0) << r.Out.toStdString();

  // Without the memo file: the engine raises, hbdbf reads with --no-memo and warns.
  QFile::remove(File("VFP.FPT"));
  TDbfFields again;
  again.Open(Path("VFP.DBF"), false, false);
  again.GotoRecord(1);
  EXPECT_NE(Message([&] { again.ReadMemoText(5); }).find("could not be found"), std::string::npos);
  again.Close();
  r = Tool({"dump", File("VFP.DBF")});
  EXPECT_EQ(r.Rc, 2);
  r = Tool({"dump", File("VFP.DBF"), "--no-memo"});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains("\t1.25\t\t2\n")) << r.Out.toStdString();
  EXPECT_TRUE(r.Err.contains("warning: the memo file of")) << r.Err.toStdString();
}

// Stored dates that hold no date are shown empty or as they are, never as another date.
TEST_F(ForeignFiles, DumpShowsInvalidAndEmptyDatesAsTheyAre) {
  Write("DATES.DBF", TableFile(0x03, {{"D", 'D', 8}},
                               {Rec({"20240102"}), Rec({QByteArray(8, '\0')}), Rec({"        "}),
                                Rec({"2024AB01"}), Rec({"00000000"}), Rec({"20241340"})}));
  TRun r = Tool({"dump", File("DATES.DBF")});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out, "RECNO\tDEL\tD\n1\t\t2024-01-02\n2\t\t\n3\t\t\n4\t\t2024AB01\n5\t\t\n6\t\t20241340\n");
}

// ---- index files ------------------------------------------------------------------------

// FoxPro sets attribute bits beyond root and leaf; the known bits decide. A root bit on a
// node below the root is still damage.
TEST_F(ForeignFiles, NodeAttributesWithFurtherBitsAreRead) {
  Write("N.DBF", TableFile(0x03, {{"NAME", 'C', 4}}, Names({"B", "A", "C"})));
  MakeTags("N.DBF", {{"NAME", "NAME", false}});
  QByteArray cdx = hbtest::ReadFile(File("N.CDX"));
  uint32_t root = 0;
  {
    auto o = OpenWithIndex("N.DBF");
    root = o->Index->FindCdxTag("NAME")->Header().Root;
  }
  for (uint16_t attr : {7, 3 | 0x100}) {
    SCOPED_TRACE(attr);
    QByteArray b = cdx;
    PutLE16(reinterpret_cast<unsigned char*>(b.data()) + root, attr);
    Write("N.CDX", b);
    auto o = OpenWithIndex("N.DBF");
    TIndexTag* tag = o->Index->FindTag("NAME");
    std::vector<uint32_t> order;
    for (uint32_t r = tag->First(); r; r = tag->Next()) order.push_back(r);
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 1, 3}));
  }
}

// A tag the engine cannot use is reported for itself; the table and its other tags work.
TEST_F(ForeignFiles, UnusableAndCollatedTagsAreReportedAlone) {
  Write("U.DBF", TableFile(0x03, {{"NAME", 'C', 4}, {"OK", 'L', 1}},
                           {Rec({"bb  ", "T"}), Rec({"aa  ", "F"}), Rec({"cc  ", "T"})}));
  MakeTags("U.DBF", {{"BYOK", "LEFT(NAME, 1)", false}, {"NAME", "NAME", false}, {"DUTCH", "NAME", false},
                     {"GEN", "NAME", false}});
  // A tag on a logical field, as FoxPro allows.
  PatchTag("U.CDX", "BYOK", [](TCdxTagHeader& h, uint8_t*) { h.KeyExpression = "OK"; });
  PatchTag("U.CDX", "DUTCH", [](TCdxTagHeader&, uint8_t* raw) { std::memcpy(raw + 494, "DUTCH\0\0", 8); });
  PatchTag("U.CDX", "GEN", [](TCdxTagHeader& h, uint8_t* raw) {
    std::memcpy(raw + 494, "GENERAL", 8);
    h.Signature = 2;
  });
  const std::string cdx = Path("U.CDX");
  struct {
    const char* Tag;
    std::string Problem;
  } cases[] = {{"BYOK", "Index tag BYOK in " + cdx + " cannot be used: Index key OK must give"},
               {"DUTCH", "Index tag DUTCH in " + cdx + ": collation DUTCH not supported"},
               {"GEN", "Index tag GEN in " + cdx + ": collation GENERAL not supported"},
               {"NAME", ""}};
  auto o = OpenWithIndex("U.DBF");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tag);
    TCdxTag* tag = o->Index->FindCdxTag(c.Tag);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Problem().substr(0, c.Problem.size()), c.Problem);
    if (c.Problem.empty()) {
      EXPECT_EQ(tag->First(), 2u);
    } else {
      EXPECT_EQ(Message([&] { tag->First(); }), tag->Problem());
    }
  }
  o.reset();

  TRun r = Tool({"info", File("U.DBF")});
  EXPECT_EQ(r.Rc, 0) << r.Out.toStdString() << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains("(4 tags, 3 unusable)")) << r.Out.toStdString();
  r = Tool({"tags", File("U.DBF")});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  // The file's own order is the order the tags were made in.
  QStringList lines = r.Out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[1].startsWith("BYOK\tOK\t\t?\t1\tunusable\t3"));
  EXPECT_TRUE(lines[2].startsWith("NAME\tNAME\t\tC\t4\t-\t3"));
  EXPECT_TRUE(lines[3].startsWith("DUTCH\t"));
  EXPECT_TRUE(lines[4].startsWith("GEN\t"));
  EXPECT_TRUE(r.Err.contains("collation DUTCH not supported"));
  r = Tool({"check", File("U.DBF")});
  EXPECT_EQ(r.Rc, 0) << r.Out.toStdString();
  EXPECT_TRUE(r.Out.contains("DUTCH: not checked: Index tag DUTCH"));
  EXPECT_TRUE(r.Out.contains("OK: 1 tags match the table, 3 not checked"));
  r = Tool({"dump", File("U.DBF"), "--tag", "DUTCH"});
  EXPECT_EQ(r.Rc, 2);
  EXPECT_TRUE(r.Err.contains("collation DUTCH not supported")) << r.Err.toStdString();
  r = Tool({"dump", File("U.DBF"), "--tag", "NAME"});
  EXPECT_TRUE(r.Out.endsWith("2\t\taa\tF\n1\t\tbb\tT\n3\t\tcc\tT\n")) << r.Out.toStdString();

  // Writing, rebuilding and packing through the handler are refused before anything
  // changes: the unusable tags could not be kept or built again.
  const QByteArray cdxBytes = hbtest::ReadFile(File("U.CDX"));
  TDbfHandler h;
  h.Open(Path("U.DBF"), false, true);
  h.OpenIndexFiles("\"" + cdx + "\"", "NAME");
  h.GotoRecord(1);
  h.WriteTextByName("NAME", "zz");
  EXPECT_EQ(Message([&] { h.RewriteRecord(1); }).rfind("Index tag ", 0), 0u);
  EXPECT_EQ(Message([&] { h.Reindex(); }).rfind("Index tag ", 0), 0u);
  EXPECT_EQ(Message([&] { h.Pack(); }).rfind("Index tag ", 0), 0u);
  h.Close();
  EXPECT_EQ(hbtest::ReadFile(File("U.CDX")), cdxBytes);
  TDbfFields t;
  t.Open(Path("U.DBF"), false, false);
  t.GotoRecord(1);
  EXPECT_EQ(t.ReadText(1), "bb");
}

// Keys over fields that may be null lead with a marker byte (0x00 null, 0x80 a value):
// check compares like with like, and seeks find the values.
TEST_F(ForeignFiles, NullableKeysCarryTheirMarker) {
  std::vector<TField> fields = {{"NAME", 'C', 4, 0, 0x02}, {"_NullFlags", '0', 1, 0, 0x05}};
  Write("NUL.DBF", TableFile(0x30, fields,
                             {Rec({"xyz ", QByteArray(1, '\0')}), Rec({"    ", QByteArray(1, '\1')}),
                              Rec({"abc ", QByteArray(1, '\0')})},
                             true));
  // The engine builds the marked keys from an expression that spells the marker out; the
  // header then names the field alone, as Visual FoxPro writes it.
  MakeTags("NUL.DBF", {{"NAME", "IIF(RECNO() = 2, CHR(0), CHR(128)) + NAME", false}});
  PatchTag("NUL.CDX", "NAME", [](TCdxTagHeader& h, uint8_t*) { h.KeyExpression = "NAME"; });
  auto o = OpenWithIndex("NUL.DBF");
  TCdxTag* tag = o->Index->FindCdxTag("NAME");
  EXPECT_TRUE(tag->NullMarker());
  EXPECT_EQ(tag->KeyLength(), 5);
  EXPECT_TRUE(CompareTagsWithRecords(o->Table, *o->Index).empty());
  EXPECT_EQ(tag->Seek(TIndexKeyData::FromText("xyz"), false), 1u);
  EXPECT_EQ(tag->First(), 2u);  // null sorts first
  o.reset();
  TRun r = Tool({"dump", File("NUL.DBF"), "--tag", "NAME"});
  EXPECT_EQ(r.Out, "RECNO\tDEL\tNAME\n2\t\t\n3\t\tabc\n1\t\txyz\n");
  r = Tool({"check", File("NUL.DBF")});
  EXPECT_EQ(r.Rc, 0) << r.Out.toStdString();
}

// A seek on a descending tag lands on the first match in the tag's own order, so that
// stepping on visits every match; equal keys come as the tag is walked.
TEST_F(ForeignFiles, DescendingSeeksLandOnTheFirstMatchInTagOrder) {
  Write("D.DBF", TableFile(0x03, {{"NAME", 'C', 4}}, Names({"B", "A", "B", "BA", "C", "B", "BB"})));
  MakeTags("D.DBF", {{"DOWN", "NAME", true}, {"UP", "NAME", false}});
  struct {
    const char* Tag;
    const char* Key;
    bool Exact;
    std::vector<uint32_t> Visited;  // from the seek on, while the key matches
  } cases[] = {{"DOWN", "B", true, {6, 3, 1}},   {"DOWN", "B", false, {7, 4, 6, 3, 1}},
               {"DOWN", "BA", true, {4}},        {"UP", "B", true, {1, 3, 6}},
               {"UP", "B", false, {1, 3, 6, 4, 7}}, {"DOWN", "AB", true, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Tag) + " " + c.Key + (c.Exact ? " exact" : " partial"));
    TDbfHandler h;
    h.Open(Path("D.DBF"), false, false);
    h.OpenIndexFiles("\"" + Path("D.CDX") + "\"", c.Tag);
    h.ExactFind = c.Exact;
    h.NearFind = false;
    std::vector<uint32_t> visited;
    std::string key = c.Key;
    if (h.Find(key)) {
      for (; !h.Eof(); h.GotoRecord(TDbfTable::kGotoNext)) {
        std::string name = h.ReadText(1);
        if (c.Exact ? name != key : name.compare(0, key.size(), key) != 0) break;
        visited.push_back(h.RecNo());
      }
    }
    EXPECT_EQ(visited, c.Visited);
  }
  // A near seek between keys goes on with the next key in the tag's order.
  TDbfHandler h;
  h.Open(Path("D.DBF"), false, false);
  h.OpenIndexFiles("\"" + Path("D.CDX") + "\"", "DOWN");
  h.ExactFind = true;
  h.NearFind = true;
  EXPECT_FALSE(h.Find("BAB"));
  EXPECT_EQ(h.RecNo(), 4u);
}

// ---- hbdbf --------------------------------------------------------------------------------

TEST_F(ForeignFiles, InfoShowsBothCountsWhenTheHeaderDisagrees) {
  QByteArray b = TableFile(0x03, {{"A", 'C', 2}}, {Rec({"ab"}), Rec({"cd"}), Rec({"ef"})});
  PutLE32(reinterpret_cast<unsigned char*>(b.data()) + 4, 1);
  Write("C.DBF", b);
  TRun r = Tool({"info", File("C.DBF")});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains("Records:        3\nHeader count:   1 (the file size holds 3 records)\n"))
      << r.Out.toStdString();
}

TEST_F(ForeignFiles, EvalOffersTheProgramFunctionsOnlyWhenInstalled) {
  Write("E.DBF", TableFile(0x03, {{"ID", 'C', 10}}, {Rec({"0000000012"})}));
  TRun r = Tool({"eval", File("E.DBF"), "LEN(ID)", "--data", dir.path()});
  EXPECT_EQ(r.Rc, 2);
  EXPECT_TRUE(r.Err.contains("not part of this build")) << r.Err.toStdString();
  std::string seen;
  SetDataFolderSetup([&](const std::string& folder) { seen = folder; });
  r = Tool({"eval", File("E.DBF"), "LEN(ID)", "--data", dir.path()});
  SetDataFolderSetup(nullptr);
  EXPECT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_EQ(seen, dir.path().toStdString());
}

// The built tool with the data layer: AFD and WEEKNRSTR over a data folder.
TEST_F(ForeignFiles, BuiltToolEvaluatesTheProgramKeysBesideADataFolder) {
  auto stam = [](const char* type, const char* id, const char* name) {
    return Rec({type, id, QByteArray(name).leftJustified(20, ' ')});
  };
  Write("URSTAM.DBF", TableFile(0x03, {{"TYPE", 'C', 1}, {"ID", 'C', 10}, {"OBJECT", 'C', 20}},
                                {stam("M", "0000000012", "Piet"), stam("G", "0000000003", "Verkoop"),
                                 stam("G", "0000000002", "Inkoop")}));
  auto autor = [](const char* employee, const char* value) {
    return Rec({"G", employee, value});
  };
  Write("URAUTOR.DBF",
        TableFile(0x03, {{"TYPE", 'C', 1}, {"MEDEWERKER", 'C', 10}, {"VALUE", 'C', 10}},
                  {autor("0000000012", "0000000003"), autor("0000000012", "0000000002")}));
  Write("H.DBF", TableFile(0x03, {{"MEDEWERKER", 'C', 10}, {"START", 'C', 12}},
                           {Rec({"0000000012", "   315532800"}), Rec({"0000000099", "           0"})}));
  QProcess p;
  p.start(hbtest::BinaryPath("hbdbf"),
          {"eval", File("H.DBF"), "AFD(MEDEWERKER) + WEEKNRSTR(START)", "--data", dir.path()});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
            "1\t" + QString("Inkoop").leftJustified(40) + "2004 / 53\tText\n" + "2\t" +
                QString("-").leftJustified(40) + "1994 / 52\tText\n");
}

// The fixtures read by an independent reader give what dump gives.
TEST_F(ForeignFiles, DumpAgreesWithDbfread) {
  Write("vfp.dbf",
        TableFile(0x30,
                  {{"ID", 'I', 4}, {"AMT", 'Y', 8}, {"RATE", 'B', 8}, {"NOTE", 'M', 4}, {"NAME", 'C', 4}},
                  {Rec({LE32(7), LE64(125000), Dbl(1.25), LE32(8), "ab  "}),
                   Rec({LE32(-3), LE64(-5000), Dbl(-2.5), LE32(10), "cd  "})},
                  true));
  Write("vfp.fpt", FptFile({"first memo", "second"}));
  QProcess py;
  py.setWorkingDirectory(dir.path());
  py.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
           {"-c",
            "import dbfread\n"
            "for r in dbfread.DBF('vfp.dbf'):\n"
            "    print('\\t'.join(str(v) for v in r.values()))\n"});
  if (!py.waitForStarted(5000) || !py.waitForFinished(30000))
    GTEST_SKIP() << "python3 not available";
  const QString pyErr = QString::fromUtf8(py.readAllStandardError());
  if (pyErr.contains("ModuleNotFoundError")) GTEST_SKIP() << "python3-dbfread not available";
  ASSERT_EQ(py.exitCode(), 0) << pyErr.toStdString();
  TRun r = Tool({"dump", File("vfp.dbf")});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  QStringList ours;
  for (const QString& line : r.Out.split('\n', Qt::SkipEmptyParts).mid(1))
    ours << line.section('\t', 2);
  EXPECT_EQ(ours.join('\n') + "\n", QString::fromUtf8(py.readAllStandardOutput()));
}

}  // namespace
}  // namespace hb
