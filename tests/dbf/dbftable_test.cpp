/*
 * Tests how the table engine behaves inside one process: building files, reading and writing
 * fields, keeping the header up to date, positioning, locks, packing, renaming, version 0x30
 * binary fields and damaged input. Many tests write raw dBase III bytes with TableBytes, so the
 * header and record layout are exactly known. They then open those bytes through TDbfFields and
 * check both the values it returns and the bytes it leaves on disk, read back with
 * hbtest::ReadFile. Other tests build tables through the builders and write through the engine.
 * The fixture gives each test its own temporary directory, and TearDown clears the fault injection
 * and the injected clock after every test.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <charconv>
#include <cstring>
#include <random>
#include <optional>

#include "dbf/dbfbuilder.h"
#include "dbf/dbffields.h"
#include "dbf/memofile.h"
#include "dbf/writejournal.h"
#include "platform/osfile.h"
#include "testutil.h"

namespace hb {
namespace {

std::string Str(const QString& s) {
  return s.toStdString();
}

// Raw bytes of a dBase III table: header, descriptors, records. Descriptors are given as
// (name, type, width, decimals).
struct TFieldSpec {
  const char* Name;
  char Type;
  int Width;
  int Decimals;
};

// Builds a table file byte by byte: a 32-byte header, one 32-byte descriptor per field and a 0x0D
// terminator, then each record text padded or cut to the record length, then the 0x1A end byte.
// Each record text starts with its deletion flag. headerCount is stored as given, so it can
// disagree with the records that follow.
QByteArray TableBytes(uint8_t version, std::initializer_list<TFieldSpec> fields,
                      std::initializer_list<const char*> records, uint32_t headerCount) {
  int recLen = 1;
  for (auto& f : fields) recLen += f.Width;
  // Example: one field gives 32 + 32 + 1 = 65 bytes, so the first record starts at offset 65.
  int hdrLen = 32 * static_cast<int>(fields.size()) + 33;
  QByteArray b(hdrLen, '\0');
  b[0] = char(version);
  // A fixed date stamp in bytes 1 to 3, so header tests can see whether the engine replaces it.
  b[1] = 99, b[2] = 12, b[3] = 31;
  PutLE32(reinterpret_cast<unsigned char*>(b.data()) + 4, headerCount);
  PutLE16(reinterpret_cast<unsigned char*>(b.data()) + 8, uint16_t(hdrLen));
  PutLE16(reinterpret_cast<unsigned char*>(b.data()) + 10, uint16_t(recLen));
  int i = 0;
  for (auto& f : fields) {
    char* d = b.data() + 32 + 32 * i++;
    std::memcpy(d, f.Name, std::strlen(f.Name));
    d[11] = f.Type;
    d[16] = char(f.Width & 0xFF);
    // Byte 16 holds the low byte of the width. For C fields byte 17 holds the high byte, so a
    // width of 300 is stored as 44 and 1; other types keep their decimals there.
    d[17] = char(f.Type == 'C' ? f.Width >> 8 : f.Decimals);
  }
  b[hdrLen - 1] = 0x0D;
  for (const char* r : records) {
    QByteArray rec(r);
    // leftJustified with truncation on makes every record exactly recLen bytes, e.g. " ab" stays
    // three bytes for one C field of width 2.
    rec = rec.leftJustified(recLen, ' ', true);
    b += rec;
  }
  b += char(0x1A);
  return b;
}

class DbfTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  void TearDown() override {
    // Fault injection and the clock are process-wide, so both are reset after every test,
    // including one that fails partway.
    OsFileFaults().Reset();
    TDbfTable::SetClock(nullptr);
  }
  std::string Path(const char* name) { return Str(dir.filePath(name)); }

  // PEOPLE.DBF in the FoxPro flavour with one field of every kind.
  std::string BuildPeople() {
    std::string path = Path("PEOPLE.DBF");
    TFoxBuilder b(path);
    // The lower-case name and type check the builder's upper-casing. The zero widths given for D,
    // L and M are replaced by the builder, as the next test reads back.
    b.AddField("name", 'c', 0, 300);
    b.AddField("AMOUNT", 'N', 2, 10);
    b.AddField("DAY", 'D', 0, 0);
    b.AddField("OK", 'L', 0, 0);
    b.AddField("NOTE", 'M', 0, 0);
    b.Finish();
    return path;
  }

  QTemporaryDir dir;
};

TEST_F(DbfTableTest, BuilderWritesHeaderDescriptorsAndEmptyMemo) {
  std::string path = BuildPeople();
  QByteArray b = hbtest::ReadFile(QString::fromStdString(path));
  // Five descriptors plus 33 bytes of header and terminator, plus the end byte; no records yet.
  ASSERT_EQ(b.size(), 5 * 32 + 33 + 1);
  auto* u = reinterpret_cast<const unsigned char*>(b.constData());
  EXPECT_EQ(u[0], 0xF5);
  EXPECT_EQ(GetLE32(u + 4), 0u);
  EXPECT_EQ(GetLE16(u + 8), 193);
  // The record length is the deletion flag plus 300, 10, 8, 1 and 10, i.e. 330.
  EXPECT_EQ(GetLE16(u + 10), 1 + 300 + 10 + 8 + 1 + 10);
  for (int i = 12; i < 32; ++i) EXPECT_EQ(u[i], 0) << "header byte " << i;
  // NAME: C of width 300 = 44 + 256 x 1.
  EXPECT_EQ(std::string(b.constData() + 32, 4), "NAME");
  EXPECT_EQ(u[32 + 11], 'C');
  EXPECT_EQ(u[32 + 16], 44);
  EXPECT_EQ(u[32 + 17], 1);
  // AMOUNT: N 10.2; DAY forced to 8; NOTE forced to 10.
  EXPECT_EQ(u[64 + 16], 10);
  EXPECT_EQ(u[64 + 17], 2);
  EXPECT_EQ(u[96 + 16], 8);
  EXPECT_EQ(u[160 + 16], 10);
  EXPECT_EQ(u[192], 0x0D);
  EXPECT_EQ(u[193], 0x1A);
  // The FoxPro flavour puts its memo in a lower-case ".fpt" file of 512 bytes that holds only its
  // header.
  QByteArray memo = hbtest::ReadFile(dir.filePath("PEOPLE.fpt"));
  ASSERT_EQ(memo.size(), 512);
  EXPECT_EQ(memo.left(8), QByteArray("\0\0\0\x08\0\0\0\x40", 8));
  EXPECT_EQ(memo.mid(8).count('\0'), 504);
}

TEST_F(DbfTableTest, BuildersChooseVersionAndMemoLayout) {
  // For each flavour, the version byte written when a memo field exists, and the name and size of
  // the empty memo file it creates.
  struct Case {
    TDbfTypes Flavour;
    uint8_t WithMemo;
    const char* MemoName;
    int MemoSize;
  } cases[] = {{TDbfTypes::DBaseIII, 0x83, "T.DBT", 513},
               {TDbfTypes::Clipper, 0x83, "T.DBT", 513},
               {TDbfTypes::DBaseIV, 0x8B, "T.DBT", 24},
               {TDbfTypes::FoxPro2, 0xF5, "T.fpt", 512}};
  for (const auto& c : cases) {
    QTemporaryDir d;
    auto plain = MakeDbfBuilder(Str(d.filePath("P")), c.Flavour);
    plain->AddField("A", 'C', 0, 5);
    plain->Finish();
    // Without a memo field every flavour writes version 0x03 and creates no memo file.
    EXPECT_EQ(uint8_t(hbtest::ReadFile(d.filePath("P.DBF"))[0]), 0x03);
    auto memo = MakeDbfBuilder(Str(d.filePath("T")), c.Flavour);
    memo->AddField("A", 'C', 0, 5);
    memo->AddField("", 'C', 0, 5);  // skipped
    memo->AddField("M", 'm', 0, 4);
    memo->Finish();
    QByteArray t = hbtest::ReadFile(d.filePath("T.DBF"));
    EXPECT_EQ(uint8_t(t[0]), c.WithMemo);
    // A header length of 2 * 32 + 33 shows that the nameless field was dropped, leaving A and M.
    EXPECT_EQ(GetLE16(reinterpret_cast<const unsigned char*>(t.constData()) + 8), 2 * 32 + 33);
    EXPECT_EQ(hbtest::ReadFile(d.filePath(c.MemoName)).size(), c.MemoSize) << c.MemoName;
  }
}

TEST_F(DbfTableTest, AppendWritesRecordAndEndByteAndRereads) {
  std::string path = BuildPeople();
  {
    TDbfFields t;
    t.Open(path, false, true);
    EXPECT_TRUE(t.Bof() && t.Eof());
    // BlankRecord fills the buffer with formatted empty values and counts as a change even before
    // any field is written.
    t.BlankRecord();
    // A blank record: spaces in C and D, a formatted zero in N.
    EXPECT_EQ(t.ReadRaw(2), "      0.00");
    EXPECT_EQ(t.ReadRaw(3), "        ");
    EXPECT_EQ(t.ReadRaw(1), std::string(300, ' '));
    EXPECT_TRUE(t.RecordChanged());
    std::string longText = std::string(299, 'x') + "y";
    // Writing 303 characters into the 300-wide field keeps the first 300, so the stored text ends
    // in "y" and "cut" is lost.
    t.WriteText(1, longText + "cut");
    // Field names are matched regardless of case. 12.345 is rounded to the field's two decimals
    // and stored right-aligned as "     12.35".
    t.WriteNumberByName("amount", 12.345);
    t.WriteDate(3, JulianFromDate(2024, 2, 29));
    t.WriteLogical(4, true);
    t.AppendRecord();
    EXPECT_EQ(t.RecNo(), 1u);
    EXPECT_FALSE(t.RecordChanged());
    t.BlankRecord();
    t.WriteText(1, "second");
    t.AppendRecord();
    EXPECT_EQ(t.RecordCount(), 2u);
  }
  QByteArray b = hbtest::ReadFile(QString::fromStdString(path));
  // 193 header bytes, two records of 330 bytes each, and the end byte.
  ASSERT_EQ(b.size(), 193 + 2 * 330 + 1);
  EXPECT_EQ(b.at(b.size() - 1), 0x1A);
  QByteArray rec1 = b.mid(193, 330);
  EXPECT_EQ(rec1.at(0), ' ');
  EXPECT_EQ(rec1.mid(300, 1), "y");
  EXPECT_EQ(rec1.mid(301, 10), "     12.35");
  EXPECT_EQ(rec1.mid(311, 8), "20240229");
  EXPECT_EQ(rec1.mid(319, 1), "T");
  EXPECT_EQ(GetLE32(reinterpret_cast<const unsigned char*>(b.constData()) + 4), 2u);

  TDbfFields t;
  t.Open(path, false, false);
  t.GotoRecord(TDbfTable::kGotoFirst);
  EXPECT_EQ(t.ReadText(1), std::string(299, 'x') + "y");
  EXPECT_DOUBLE_EQ(t.ReadNumber(2), 12.35);
  // ReadText gives dates as day-month-year, while the stored form is year-month-day.
  EXPECT_EQ(t.ReadText(3), "29-02-2024");
  EXPECT_TRUE(t.ReadLogical(4));
  t.GotoRecord(TDbfTable::kGotoNext);
  EXPECT_EQ(t.ReadText(1), "second");
  EXPECT_EQ(t.ReadText(2), "0.00");
  EXPECT_EQ(t.ReadText(3), "");
  EXPECT_EQ(t.ReadDate(3), 0);
}

TEST_F(DbfTableTest, HeaderStoreWritesDateStampAndUserKeepsOtherBytes) {
  QByteArray raw = TableBytes(0x03, {{"A", 'C', 4, 0}}, {" abcd"}, 1);
  // Fills unused header bytes with a pattern that must survive the rewrite; byte 28 gets 0x01
  // separately and must survive too.
  for (int i : {12, 13, 14, 24, 25, 26, 27, 29, 30, 31}) raw[i] = char(0x40 + i);
  raw[28] = 0x01;
  hbtest::WriteFile(dir.filePath("H.DBF"), raw);
  // The injected clock fixes the stamp: tm_year 103 is 2003 and tm_mon 4 is May.
  TDbfTable::SetClock([](int& ms) {
    std::tm t{};
    t.tm_year = 103, t.tm_mon = 4, t.tm_mday = 7, t.tm_hour = 13, t.tm_min = 5, t.tm_sec = 9;
    ms = 321;
    return t;
  });
  {
    TDbfFields t;
    t.Open(Path("H.DBF"), false, true);
    t.UserID = 77;
    t.GotoRecord(1);
    t.WriteText(1, "wxyz");
    t.RewriteRecord(1);
  }
  QByteArray b = hbtest::ReadFile(dir.filePath("H.DBF"));
  auto* u = reinterpret_cast<const unsigned char*>(b.constData());
  EXPECT_EQ(u[1], 3);  // 2003 is written as 3
  EXPECT_EQ(u[2], 5);
  EXPECT_EQ(u[3], 7);
  // The time is packed as ((hours * 64 + minutes) * 64 + seconds) * 1024 + milliseconds, here
  // 13:05:09.321.
  EXPECT_EQ(GetLE32(u + 16), ((13u * 64 + 5) * 64 + 9) * 1024 + 321);
  // The UserID set on the handle goes to bytes 20 to 23.
  EXPECT_EQ(GetLE32(u + 20), 77u);
  EXPECT_EQ(u[28], 0x01);
  for (int i : {12, 13, 14, 24, 25, 26, 27, 29, 30, 31}) EXPECT_EQ(u[i], 0x40 + i) << i;
  // Record 1 starts after the 65-byte header: the deletion flag, then the four new characters.
  EXPECT_EQ(b.mid(33 + 32, 5), " wxyz");
}

// The header's count on disk after appends: a shared table stores it at every write, an
// exclusive one at flush and close (and at every write while a write journal keeps them,
// so that a rollback restores header and records together).
TEST_F(DbfTableTest, HeaderCountStoredPerWriteWhenSharedAtFlushWhenExclusive) {
  struct TCase {
    const char* Name;
    bool Shared, Journal;
    uint32_t AfterAppend;
  } cases[] = {{"shared", true, false, 2}, {"exclusive", false, false, 1},
               {"exclusive with journal", false, true, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    hbtest::WriteFile(dir.filePath("C.DBF"), TableBytes(0x03, {{"A", 'C', 2, 0}}, {" ab"}, 1));
    // Reads the header count straight from disk, independent of what the open handle holds.
    auto count = [&] {
      QByteArray b = hbtest::ReadFile(dir.filePath("C.DBF"));
      return GetLE32(reinterpret_cast<const unsigned char*>(b.constData()) + 4);
    };
    TDbfFields t;
    t.Open(Path("C.DBF"), c.Shared, true);
    // The journal exists only for the journalled case and is committed at the end of it.
    std::optional<TWriteJournal> journal;
    if (c.Journal) journal.emplace();
    t.BlankRecord();
    t.AppendRecord();
    // The shared and journalled tables store 2 at once; the exclusive one still shows the 1 it was
    // opened with.
    EXPECT_EQ(count(), c.AfterAppend);
    t.FlushFile();
    EXPECT_EQ(count(), 2u);
    // The second append reuses the buffer of the first, with no BlankRecord in between.
    t.AppendRecord();
    t.Close();
    // Close stores the count in every case.
    EXPECT_EQ(count(), 3u);
    if (journal) journal->Commit();
  }
}

TEST_F(DbfTableTest, RecordCountComesFromFileSize) {
  std::initializer_list<const char*> recs = {" 01", " 02", " 03", " 04", " 05", " 06",
                                             " 07", " 08", " 09", " 10", " 11", " 12"};
  // The header claims 10 records, the file holds 12 full records, and the trailing " 1" is shorter
  // than one 3-byte record.
  QByteArray raw = TableBytes(0x03, {{"N", 'C', 2, 0}}, recs, 10);
  raw.chop(1);  // no end byte
  raw += " 1";  // and a partial record
  hbtest::WriteFile(dir.filePath("C.DBF"), raw);
  TDbfFields t;
  t.Open(Path("C"), false, true);
  // The count comes from the full records in the file, 12, ignoring both the header's 10 and the
  // partial tail.
  EXPECT_EQ(t.RecordCount(), 12u);
  t.GotoRecord(TDbfTable::kGotoLast);
  EXPECT_EQ(t.ReadText(1), "12");
  t.BlankRecord();
  t.WriteText(1, "13");
  // Record 13 starts where the partial tail was, so it overwrites the tail instead of following
  // it.
  t.AppendRecord();  // written over the partial record
  EXPECT_EQ(t.RecNo(), 13u);
  t.GotoRecord(13);
  EXPECT_EQ(t.ReadText(1), "13");
}

TEST_F(DbfTableTest, Positioning) {
  hbtest::WriteFile(dir.filePath("P.DBF"),
                    TableBytes(0x03, {{"N", 'C', 1, 0}}, {" a", " b", " c"}, 3));
  TDbfFields t;
  t.Open(Path("P.DBF"), false, false);
  t.GotoRecord(TDbfTable::kGotoFirst);
  // Stepping back from the first record sets Bof but stays on record 1.
  t.GotoRecord(TDbfTable::kGotoPrevious);
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecNo(), 1u);
  EXPECT_EQ(t.ReadText(1), "a");
  t.GotoRecord(TDbfTable::kGotoLast);
  // Stepping past the last record sets Eof and leaves the buffer holding record 3.
  t.GotoRecord(TDbfTable::kGotoNext);  // one past the last
  EXPECT_TRUE(t.Eof());
  EXPECT_FALSE(t.Bof());
  EXPECT_EQ(t.ReadText(1), "c");  // the buffer keeps its content
  // The record count plus one is the end position and is allowed; 5 and negative numbers raise.
  t.GotoRecord(4);
  EXPECT_TRUE(t.Eof());
  try {
    t.GotoRecord(5);
    FAIL();
  } catch (const EDbfError& e) {
    EXPECT_EQ(std::string(e.what()), "Record number 5 is not in table " + Path("P.DBF"));
  }
  EXPECT_THROW(t.GotoRecord(-9), EDbfError);
  t.GotoRecord(2);
  t.GotoRecord(TDbfTable::kGotoCurrent);
  EXPECT_EQ(t.ReadText(1), "b");
  EXPECT_FALSE(t.Bof() || t.Eof());
}

TEST_F(DbfTableTest, FieldConversions) {
  // The record after the deletion flag holds, in order: the logicals 'J', 'y' and 'N'; the dates
  // "00000000", "20240131" and eight spaces; N(5,1) "  1.5"; BAD " 1x2"; and C "abc".
  hbtest::WriteFile(dir.filePath("F.DBF"), TableBytes(0x03,
                                                      {{"L1", 'L', 1, 0},
                                                       {"L2", 'L', 1, 0},
                                                       {"L3", 'L', 1, 0},
                                                       {"D1", 'D', 8, 0},
                                                       {"D2", 'D', 8, 0},
                                                       {"D3", 'D', 8, 0},
                                                       {"N", 'N', 5, 1},
                                                       {"BAD", 'N', 4, 0},
                                                       {"C", 'C', 3, 0}},
                                                      {" JyN0000000020240131        "
                                                       "  1.5 1x2abc"},
                                                      1));
  TDbfFields t;
  t.Open(Path("F.DBF"), false, true);
  t.GotoRecord(1);
  EXPECT_TRUE(t.ReadLogical(1));
  EXPECT_TRUE(t.ReadLogical(2));
  EXPECT_FALSE(t.ReadLogical(3));
  // The all-zero date and the blank date both read as 0.
  EXPECT_EQ(t.ReadDate(4), 0);  // "00000000"
  EXPECT_EQ(t.ReadDate(5), JulianFromDate(2024, 1, 31));
  EXPECT_EQ(t.ReadDate(6), 0);  // spaces
  EXPECT_EQ(JulianFromDate(1980, 1, 1), 2444240);
  EXPECT_DOUBLE_EQ(t.ReadNumber(7), 1.5);
  try {
    t.ReadNumber(8);
    FAIL();
  } catch (const EDbfError& e) {
    // The message names the table alias, the field, and the stored text trimmed of its spaces.
    EXPECT_EQ(std::string(e.what()), "Invalid numeric value in field F->BAD (1x2)");
  }
  // Logical from text.
  struct {
    const char* Text;
    const char* Stored;
  } logicals[] = {{"2", "T"}, {"0", "F"}, {"", "F"}, {"yes", "T"}, {"n", "F"}, {"J", "T"}};
  for (auto c : logicals) {
    t.WriteText(1, c.Text);
    EXPECT_EQ(t.ReadRaw(1), c.Stored) << c.Text;
  }
  try {
    t.WriteText(1, "x");
    FAIL();
  } catch (const EDbfError& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid Logical value for field L1");
  }
  // Field 9 is C, so a logical write to it raises.
  EXPECT_THROW(t.WriteLogical(9, true), EDbfError);
  // Numbers: too wide leaves the field as it was.
  try {
    // 123456 needs more than the five characters of N(5,1). The write raises and the old text
    // stays.
    t.WriteNumber(7, 123456);
    FAIL();
  } catch (const EDbfError& e) {
    EXPECT_EQ(std::string(e.what()), "numeric value too big in field N - 123456.0");
  }
  EXPECT_EQ(t.ReadRaw(7), "  1.5");
  // -0.04 rounds to one decimal as 0.0, written without a minus sign.
  t.WriteNumber(7, -0.04);
  EXPECT_EQ(t.ReadRaw(7), "  0.0");
  // The text is trimmed, parsed and rounded to one decimal: 12.25 becomes " 12.3" in five
  // characters.
  t.WriteText(7, " 12.25 ");
  EXPECT_EQ(t.ReadRaw(7), " 12.3");
  EXPECT_THROW(t.WriteText(7, "abc"), EDbfError);
  EXPECT_THROW(t.WriteNumber(9, 1), EDbfError);  // C is no number
  // Dates.
  t.WriteText(4, "03-02-2001");
  EXPECT_EQ(t.ReadRaw(4), "20010203");
  EXPECT_EQ(t.ReadText(4), "03-02-2001");
  t.WriteDate(4, 0);
  EXPECT_EQ(t.ReadRaw(4), "        ");
  EXPECT_THROW(t.WriteDate(4, -1), EDbfError);
  // 31 February does not exist, so the text is rejected, just as a negative day number is.
  EXPECT_THROW(t.WriteText(4, "31-02-2001"), EDbfError);
  // Text is cut to the width; fields outside the range are empty and take nothing.
  t.WriteText(9, "abcdef");
  EXPECT_EQ(t.ReadRaw(9), "abc");
  // Field numbers run from 1 to the field count. Field 0 reads as empty and field 10 as 0; the
  // write to 10 neither raises nor stores anything.
  EXPECT_EQ(t.ReadText(0), "");
  EXPECT_EQ(t.ReadNumber(10), 0);
  t.WriteText(10, "x");
  // Names regardless of case and trailing spaces.
  EXPECT_EQ(t.FindField("bad "), 8);
  EXPECT_EQ(t.FindField("nothere"), 0);
  try {
    t.ReadTextByName("nothere");
    FAIL();
  } catch (const EDbfError& e) {
    EXPECT_EQ(std::string(e.what()), "There is no field name " + Path("F.DBF") + "->nothere");
  }
}

// Stored numbers of the usual form are parsed by a short path; every stored text must read
// as the general decimal conversion reads it (fixed notation, else with an exponent), to
// the last bit: plain decimals up to the width of the field (18 digits, a sign and a
// point), a point at either end, exponents and bad texts.
TEST_F(DbfTableTest, StoredNumbersReadAsTheGeneralConversionReadsThem) {
  std::string path = Path("N.DBF");
  {
    TFoxBuilder b(path);
    b.AddField("N", 'N', 0, 20);
    b.Finish();
  }
  TDbfFields t;
  t.Open(path, false, true);
  t.BlankRecord();
  t.AppendRecord();
  std::vector<std::string> texts = {"0", "-0", "-0.0", "5.", ".5", "-.5", "+5", "+-5", "-+5",
                                    "1e3", "1.5E-2", "123456789012345", "1234567890123456",
                                    "0.000000000000001", "99999999999999.9", "-7.25", "1.2.3",
                                    "12-", "-", ".", "+", "1 2", "0x10", "007", "1234567.8901234"};
  std::mt19937_64 rng(11);
  for (int i = 0; i < 3000; ++i) {
    // Random texts of 1 to 18 digits, cut from a number below 10^19, sometimes with a point
    // anywhere and a leading minus, so at most 20 characters.
    std::string digits = std::to_string(rng() % 10000000000000000000ull).substr(0, 1 + rng() % 18);
    if (rng() % 2) digits.insert(rng() % (digits.size() + 1), ".");
    if (rng() % 3 == 0) digits.insert(0, "-");
    texts.push_back(digits);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Right-aligned in the 20-character field, the way the engine stores numbers.
    std::string stored = std::string(20 - std::min<size_t>(20, text.size()), ' ') + text;
    // Written straight into the record buffer, bypassing the engine's number formatting, so that
    // any text can be tested.
    std::memcpy(t.RecordBuffer() + t.FieldOffset(1), stored.data(), 20);
    // The general conversion: a leading "+" dropped, then the whole text as a decimal.
    std::string_view v = text;
    // std::from_chars accepts no leading "+", so one is stripped first. "+-5" therefore reads as
    // -5, while "-+5" fails and must raise.
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    double expected = 0;
    const char* end = v.data() + v.size();
    auto res = std::from_chars(v.data(), end, expected, std::chars_format::fixed);
    // Fixed notation first. If that leaves text unread, the general format is tried, which also
    // takes exponents such as "1e3".
    if (res.ec != std::errc() || res.ptr != end) res = std::from_chars(v.data(), end, expected);
    // An empty text, a parse error or characters left over, as with "1.2.3" or "12-", mean the
    // engine must raise.
    if (v.empty() || res.ec != std::errc() || res.ptr != end) {
      EXPECT_THROW(t.ReadNumber(1), EDbfError);
      continue;
    }
    double got = t.ReadNumber(1);
    // Compared bit for bit, so a wrong last bit or the lost sign of "-0" fails.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " " << expected;
  }
}

TEST_F(DbfTableTest, DeleteAndRecallWriteOnlyOnChange) {
  hbtest::WriteFile(dir.filePath("D.DBF"), TableBytes(0x03, {{"N", 'C', 1, 0}}, {" a", " b"}, 2));
  TDbfFields t;
  t.Open(Path("D.DBF"), false, true);
  t.GotoRecord(2);
  t.UnmarkDeleted();  // active already
  // WritesSeen counts writes through the file layer, so the difference shows whether a call
  // touched the disk.
  int before = OsFileFaults().WritesSeen;
  t.MarkDeleted();
  EXPECT_GT(OsFileFaults().WritesSeen, before);
  before = OsFileFaults().WritesSeen;
  // Marking an already deleted record writes nothing.
  t.MarkDeleted();
  EXPECT_EQ(OsFileFaults().WritesSeen, before);
  // 65 header bytes plus record 1 of 2 bytes put record 2's deletion flag at offset 67.
  EXPECT_EQ(hbtest::ReadFile(dir.filePath("D.DBF")).at(33 + 32 + 2), '*');
  t.GotoRecord(1);
  // Moving away and back rereads record 2, so Deleted reflects the stored flag.
  t.GotoRecord(2);
  EXPECT_TRUE(t.Deleted());
  t.UnmarkDeleted();
  EXPECT_EQ(hbtest::ReadFile(dir.filePath("D.DBF")).at(33 + 32 + 2), ' ');
}

TEST_F(DbfTableTest, FailedWriteLeavesTableAsItWas) {
  std::string path = BuildPeople();
  TDbfFields t;
  t.Open(path, false, true);
  t.BlankRecord();
  t.WriteText(1, "one");
  t.AppendRecord();
  QByteArray before = hbtest::ReadFile(QString::fromStdString(path));
  t.BlankRecord();
  t.WriteText(1, "two");
  // The next write fails after 100 of its bytes reach the file.
  OsFileFaults().FailWriteAfter = 1;
  OsFileFaults().PartialBytes = 100;  // half a record reaches the disk
  try {
    t.AppendRecord();
    FAIL();
  } catch (const EDbfError& e) {
    EXPECT_EQ(std::string(e.what()), "Error writing to " + path);
  }
  // The count and the position stay as they were before the failed append.
  EXPECT_EQ(t.RecordCount(), 1u);
  EXPECT_EQ(t.RecNo(), 1u);
  // The partial record is not counted; the next append goes in its place.
  t.AppendRecord();
  EXPECT_EQ(t.RecNo(), 2u);
  t.Close();
  t.Open(path, false, false);
  EXPECT_EQ(t.RecordCount(), 2u);
  t.GotoRecord(2);
  EXPECT_EQ(t.ReadText(1), "two");
}

TEST_F(DbfTableTest, DamagedFilesRaiseErrors) {
  QByteArray good = TableBytes(0x03, {{"A", 'C', 3, 0}, {"B", 'C', 3, 0}}, {" abcdef"}, 1);
  struct Case {
    const char* Name;
    QByteArray Bytes;
    const char* Message;
  } cases[] = {
      {"short.dbf", good.left(20), "Error on Read of file "},
      {"version.dbf", QByteArray(1, '\x02') + good.mid(1), "Table Header for "},
      {"desc.dbf", good.left(50), "is damaged (offset 50"},
      {"fieldlen.dbf",
       [&] {
         QByteArray b = good;
         // Byte 10 holds the record length. 4 no longer matches the 7 bytes of the flag and the
         // two 3-character fields.
         b[10] = 4;
         return b;
       }(),
       "is damaged"},
      {"hdrlen.dbf",
       [&] {
         QByteArray b = good;
         // A header length of 5 cannot hold even the 32-byte header.
         b[8] = 5;
         b[9] = 0;
         return b;
       }(),
       "is damaged (offset 8"},
  };
  for (const auto& c : cases) {
    hbtest::WriteFile(dir.filePath(c.Name), c.Bytes);
    TDbfFields t;
    try {
      t.Open(Path(c.Name), false, false);
      ADD_FAILURE() << c.Name;
    } catch (const EDbfError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos)
          << c.Name << ": " << e.what();
    }
    // A failed Open leaves the handle closed.
    EXPECT_FALSE(t.IsOpen());
  }
  try {
    TDbfFields t;
    t.Open(Path("missing"), false, false);
    FAIL();
  } catch (const EDbfError& e) {
    EXPECT_EQ(std::string(e.what()), "File " + Path("missing.DBF") + " could not be found");
  }
  QByteArray enc = good;
  // A nonzero byte 15 makes Open raise EDbfEncryption when no key is given.
  enc[15] = 1;
  hbtest::WriteFile(dir.filePath("enc.dbf"), enc);
  TDbfFields t;
  EXPECT_THROW(t.Open(Path("enc.dbf"), false, false), EDbfEncryption);
  // Replacing the last 8 characters, "desc.dbf", gives the path of short.dbf; giving a key does
  // not stop the truncated file from raising.
  EXPECT_THROW(t.Open(Path("desc.dbf").replace(Path("desc.dbf").size() - 8, 8, "short.dbf"), false,
                      false, "key"),
               EDbfError);
  hbtest::WriteFile(dir.filePath("plain.dbf"), good);
  try {
    // A key given for a file whose byte 15 is 0 raises EDbfEncryption with its own message.
    t.Open(Path("plain.dbf"), false, false, "key");
    FAIL();
  } catch (const EDbfEncryption& e) {
    EXPECT_EQ(std::string(e.what()),
              "A Password is included for unencrypted file " + Path("plain.dbf"));
  }
}

TEST_F(DbfTableTest, ExclusiveAndSharedOpensInOneProcess) {
  hbtest::WriteFile(dir.filePath("S.DBF"), TableBytes(0x03, {{"N", 'C', 2, 0}}, {}, 0));
  TDbfFields a, b;
  a.Open(Path("S.DBF"), true, true);
  b.Open(Path("S.DBF"), true, true);
  a.BlankRecord();
  a.WriteText(1, "a1");
  a.AppendRecord();
  b.BlankRecord();
  b.WriteText(1, "b1");
  // b's own count was 0. Its append sees a's record through the file size and becomes record 2.
  b.AppendRecord();  // sees a's record through the file size
  EXPECT_EQ(b.RecNo(), 2u);
  b.GotoRecord(1);
  EXPECT_EQ(b.ReadText(1), "a1");
  // Record 2 lies beyond a's known count of 1, so the count is looked up again instead of raising.
  a.GotoRecord(2);  // beyond a's known count: looked up again
  EXPECT_EQ(a.ReadText(1), "b1");
  TDbfFields x;
  try {
    // An exclusive open fails while any shared handle is open, even in the same process.
    x.Open(Path("S.DBF"), false, true);
    FAIL();
  } catch (const EDbfError& e) {
    EXPECT_EQ(std::string(e.what()), "File " + Path("S.DBF") + " is in use by another program");
  }
  a.Close();
  b.Close();
  x.Open(Path("S.DBF"), false, true);
  // A shared open now fails while x holds the table exclusively.
  EXPECT_THROW(a.Open(Path("S.DBF"), true, false), EDbfError);
}

TEST_F(DbfTableTest, LockRegionsByProtocolAndNesting) {
  hbtest::WriteFile(dir.filePath("L.DBF"), TableBytes(0x03, {{"N", 'C', 19, 0}}, {" a"}, 1));
  TDbfFields a, b;
  a.Open(Path("L.DBF"), true, true);
  b.Open(Path("L.DBF"), true, true);
  // 32 + 32 + 1 bytes of header; the record length is 20 (the flag plus 19).
  ASSERT_EQ(a.HeaderLength(), 65);
  EXPECT_TRUE(a.LockRecord(5));
  // Default protocol: 0x40000000 + header 65 + (5 - 1) * 20 record bytes.
  EXPECT_EQ(a.LockedOffset(), 0x40000000 + 65 + 80);
  // A handle holds one locked region. A second record is refused at once, but locking the same
  // record again nests.
  EXPECT_FALSE(a.LockRecord(6));  // another region on the same handle: refused at once
  EXPECT_TRUE(a.LockRecord(5));
  EXPECT_EQ(a.LockCount(), 2);
  EXPECT_FALSE(b.LockRecord(5));  // held by the other handle
  EXPECT_TRUE(b.LockRecord(4));
  b.UnlockTable();
  // b's table lock overlaps a's record lock. a needs two unlocks for its two nested locks before b
  // can take record 5.
  EXPECT_FALSE(b.LockTable());  // overlaps a's record lock
  a.UnlockTable();
  EXPECT_FALSE(b.LockRecord(5));
  a.UnlockTable();
  EXPECT_TRUE(b.LockRecord(5));
  b.UnlockTable();
  EXPECT_TRUE(a.LockTable());
  EXPECT_TRUE(a.TableLocked());
  // A record lock under the table lock nests on it, raising LockCount to 2 instead of taking a new
  // region.
  EXPECT_TRUE(a.LockRecord(9));  // nests on the table lock
  EXPECT_EQ(a.LockCount(), 2);
  a.UnlockTable();
  a.UnlockTable();
  EXPECT_EQ(a.LockCount(), 0);
  struct {
    TLockProtocol P;
    int64_t Offset;
  } cases[] = {{TLockProtocol::DB4Lock, 0xEFFFFFFE - 5}, {TLockProtocol::ClipLock, 1000000005}};
  for (auto c : cases) {
    a.SetLockProtocol(c.P);
    EXPECT_TRUE(a.LockRecord(5));
    EXPECT_EQ(a.LockedOffset(), c.Offset);
    a.UnlockTable();
  }
  // On an exclusive table locks are only counted.
  a.Close();
  b.Close();
  a.Open(Path("L.DBF"), false, true);
  EXPECT_TRUE(a.LockRecord(1));
  // On the exclusive table the one-region rule still holds: the full range is refused while record
  // 1 is counted.
  EXPECT_TRUE(a.LockFullRange() == false);  // another region while one is held
  a.UnlockTable();
  EXPECT_TRUE(a.LockFullRange());
  EXPECT_TRUE(a.FullAccess());
}

TEST_F(DbfTableTest, PackKeepsLiveRecordsAndTheirMemos) {
  std::string path = BuildPeople();
  {
    TDbfFields t;
    t.Open(path, false, true);
    for (int i = 1; i <= 5; ++i) {
      t.BlankRecord();
      t.WriteText(1, "rec" + std::to_string(i));
      t.WriteMemo(5, "memo of record " + std::to_string(i) + std::string(i * 30, '.'));
      t.AppendRecord();
    }
    t.GotoRecord(2);
    t.MarkDeleted();
    t.GotoRecord(4);
    t.MarkDeleted();
    // Table flags set before the pack must survive it.
    t.SetTableFlags(0x01);
    t.Pack();
    EXPECT_EQ(t.RecordCount(), 3u);
    // The pack leaves 3 live records and puts the position on record 1.
    EXPECT_EQ(t.RecNo(), 1u);
    EXPECT_EQ(t.TableFlags(), 0x01);
  }
  TDbfFields t;
  t.Open(path, false, false);
  const char* expect[] = {"rec1", "rec3", "rec5"};
  int nums[] = {1, 3, 5};
  for (uint32_t n = 1; n <= 3; ++n) {
    t.GotoRecord(n);
    EXPECT_EQ(t.ReadText(1), expect[n - 1]);
    EXPECT_FALSE(t.Deleted());
    EXPECT_EQ(t.ReadText(5),
              "memo of record " + std::to_string(nums[n - 1]) + std::string(nums[n - 1] * 30, '.'));
  }
  // Only the live memos were copied: header 8 blocks, then the three memos.
  EXPECT_EQ(t.Memo()->NextFreeBlock(), 8u + 1 + 2 + 3);
  QDir folder(dir.path());
  // Only the table and its memo remain, so no work files are left behind.
  EXPECT_EQ(folder.entryList(QDir::Files).size(), 2)
      << folder.entryList(QDir::Files).join(",").toStdString();
  // A shared table cannot be packed.
  TDbfFields s;
  t.Close();
  s.Open(path, true, true);
  // A shared handle cannot pack and raises.
  EXPECT_THROW(s.Pack(), EDbfError);
}

// A memo file spelled ".FPT" (as other programs write it) keeps its spelling through a pack.
TEST_F(DbfTableTest, PackKeepsAnUpperCaseMemoFileName) {
  std::string path = BuildPeople();
  QDir folder(dir.path());
  // Renamed on disk to the upper-case spelling before the engine opens the table.
  ASSERT_TRUE(folder.rename("PEOPLE.fpt", "PEOPLE.FPT"));
  TDbfFields t;
  t.Open(path, false, true);
  for (int i = 1; i <= 3; ++i) {
    t.BlankRecord();
    t.WriteMemo(5, "memo " + std::to_string(i));
    t.AppendRecord();
  }
  t.GotoRecord(1);
  t.MarkDeleted();
  t.Pack();
  EXPECT_EQ(t.RecordCount(), 2u);
  t.GotoRecord(2);
  EXPECT_EQ(t.ReadText(5), "memo 3");
  // The file list shows that the ".FPT" spelling was kept and no lower-case copy was left.
  EXPECT_EQ(folder.entryList(QDir::Files), (QStringList{"PEOPLE.DBF", "PEOPLE.FPT"}));
}

TEST_F(DbfTableTest, RenameMovesMemoFile) {
  std::string path = BuildPeople();
  TDbfFields t;
  t.Open(path, false, true);
  t.BlankRecord();
  t.WriteMemo(5, "kept");
  t.AppendRecord();
  // Renaming to a name without extension gives OTHER.DBF and moves the memo to OTHER.fpt; the
  // alias follows the new name.
  t.RenameFile(Path("OTHER"));
  EXPECT_EQ(t.Alias(), "OTHER");
  EXPECT_TRUE(QFile::exists(dir.filePath("OTHER.DBF")));
  EXPECT_TRUE(QFile::exists(dir.filePath("OTHER.fpt")));
  EXPECT_FALSE(QFile::exists(dir.filePath("PEOPLE.fpt")));
  t.Close();
  t.Open(Path("OTHER.DBF"), false, false);
  t.GotoRecord(1);
  EXPECT_EQ(t.ReadText(5), "kept");
}

TEST_F(DbfTableTest, Version30BinaryFields) {
  // I int32, Y int64 of ten-thousandths, B double, T julian day + milliseconds, C text;
  // the 263-byte area follows the terminator.
  QByteArray b(32 * 5 + 33 + 263, '\0');
  auto* u = reinterpret_cast<unsigned char*>(b.data());
  u[0] = 0x30;
  // The header length includes the 263 bytes after the terminator, so records start at 32 * 5 + 33
  // + 263.
  PutLE16(u + 8, uint16_t(b.size()));
  // Record length 32: the flag, I 4, Y 8, B 8, T 8 and C 3.
  PutLE16(u + 10, 1 + 4 + 8 + 8 + 8 + 3);
  const char* names[] = {"I", "Y", "B", "T", "C"};
  int widths[] = {4, 8, 8, 8, 3};
  for (int i = 0; i < 5; ++i) {
    u[32 + 32 * i] = names[i][0];
    u[32 + 32 * i + 11] = names[i][0];
    u[32 + 32 * i + 16] = uint8_t(widths[i]);
  }
  // The terminator follows the five descriptors, at 32 + 5 * 32 = 192.
  u[32 * 6] = 0x0D;
  QByteArray rec(32, '\0');
  rec[0] = ' ';
  PutLE32(reinterpret_cast<unsigned char*>(rec.data()) + 1, uint32_t(-7));
  // Only the low 4 bytes of Y are set. The buffer was zeroed, so the 8-byte value is 123456
  // ten-thousandths, i.e. 12.3456.
  PutLE32(reinterpret_cast<unsigned char*>(rec.data()) + 5, 123456);  // 12.3456
  double d = 2.5;
  std::memcpy(rec.data() + 13, &d, 8);
  PutLE32(reinterpret_cast<unsigned char*>(rec.data()) + 21, uint32_t(JulianFromDate(2020, 5, 17)));
  // T holds the julian day at offset 21 and milliseconds at 25. 43200000 ms is half a day, which
  // ReadNumber adds as 0.5.
  PutLE32(reinterpret_cast<unsigned char*>(rec.data()) + 25, 43200000);  // noon
  std::memcpy(rec.data() + 29, "abc", 3);
  // The header count stays 0, so the single record is counted from the file size.
  hbtest::WriteFile(dir.filePath("V30.DBF"), b + rec);
  TDbfFields t;
  t.Open(Path("V30.DBF"), false, true);
  ASSERT_EQ(t.FieldCount(), 5);
  EXPECT_FALSE(t.HasMemoFields());
  t.GotoRecord(1);
  EXPECT_EQ(t.ReadNumber(1), -7);
  EXPECT_DOUBLE_EQ(t.ReadNumber(2), 12.3456);
  EXPECT_DOUBLE_EQ(t.ReadNumber(3), 2.5);
  EXPECT_EQ(t.ReadDate(4), JulianFromDate(2020, 5, 17));
  EXPECT_DOUBLE_EQ(t.ReadNumber(4), JulianFromDate(2020, 5, 17) + 0.5);
  EXPECT_EQ(t.ReadText(1), "-7");
  EXPECT_EQ(t.ReadText(5), "abc");
  t.BlankRecord();
  // Blank binary fields are zero bytes, while C is blank as spaces.
  EXPECT_EQ(t.ReadRaw(1), std::string(4, '\0'));
  EXPECT_EQ(t.ReadRaw(5), "   ");
  t.WriteNumber(1, 42);
  // Text written into the Y field is parsed to 1.5.
  t.WriteText(2, "1.5");
  t.AppendRecord();
  t.GotoRecord(1);
  t.GotoRecord(2);
  EXPECT_EQ(t.ReadNumber(1), 42);
  EXPECT_DOUBLE_EQ(t.ReadNumber(2), 1.5);
  // The B field of the appended record stayed blank and reads 0.
  EXPECT_EQ(t.ReadNumber(3), 0);
}

// Random damage to a table and its memo file: every read either succeeds or raises the
// engine's error; nothing else escapes and nothing reads outside the files.
TEST_F(DbfTableTest, RandomDamageGivesEngineErrorsOnly) {
  std::string path = BuildPeople();
  {
    TDbfFields t;
    t.Open(path, false, true);
    for (int i = 0; i < 4; ++i) {
      t.BlankRecord();
      t.WriteText(1, "row" + std::to_string(i));
      t.WriteNumber(2, i * 1.25);
      t.WriteDate(3, JulianFromDate(2020, 1, 1 + i));
      t.WriteMemo(5, std::string(40 + 70 * i, char('a' + i)));
      t.AppendRecord();
    }
  }
  const QByteArray table = hbtest::ReadFile(QString::fromStdString(path));
  const QByteArray memo = hbtest::ReadFile(dir.filePath("PEOPLE.fpt"));
  uint32_t seed = 12345;
  // A fixed linear congruential sequence, so every run damages the same bytes; each call yields 24
  // bits.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
  int errors = 0;
  for (int round = 0; round < 300; ++round) {
    QByteArray t = table, m = memo;
    // Odd rounds damage the memo, even rounds the table.
    QByteArray& victim = round % 2 ? m : t;
    int hits = 1 + int(next() % 4);
    for (int h = 0; h < hits; ++h) {
      // Most damage goes to the headers and descriptors, where the counts live.
      int span = next() % 3 ? std::min<int>(victim.size(), 600) : victim.size();
      victim[int(next() % span)] = char(next() & 0xFF);
    }
    // Every seventh round, starting with round 0, also truncates the damaged file at a random
    // length.
    if (round % 7 == 0) victim.truncate(int(next() % victim.size()));
    hbtest::WriteFile(dir.filePath("DAMAGED.DBF"), t);
    hbtest::WriteFile(dir.filePath("DAMAGED.fpt"), m);
    // Only EDbfError is caught, so any other exception escapes and fails the test. An error at
    // open or during the memo rewrite ends the round.
    try {
      TDbfFields d;
      d.Open(Path("DAMAGED.DBF"), false, true);
      for (uint32_t n = 1; n <= std::min<uint32_t>(d.RecordCount(), 10); ++n) {
        d.GotoRecord(n);
        for (int f = 1; f <= d.FieldCount(); ++f) {
          try {
            // Field errors are counted one by one, so the remaining fields are still read.
            d.ReadText(f);
          } catch (const EDbfError&) {
            ++errors;
          }
        }
        // Each record also gets a memo write and a rewrite, so the write path runs on damaged
        // files too.
        d.WriteMemo(5, "rewritten");
        d.RewriteRecord(n);
      }
    } catch (const EDbfError&) {
      ++errors;
    }
  }
  // At least one of the 300 rounds must have been detected as damaged.
  EXPECT_GT(errors, 0);
}

}  // namespace
}  // namespace hb
