// Byte layout of built index files, seeks and ranges on small tables, and the failures.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <random>

#include "cdxmemtable.h"
#include "dbf/cdxfile.h"
#include "dbf/dbfcommon.h"
#include "dbf/indexdiskstorage.h"
#include "dbf/indexkey.h"
#include "dbf/keysort.h"

using namespace hb;
using hbtest::TMemRecord;
using hbtest::TMemTable;

namespace {

// Reads a little-endian 16-bit word; at() throws std::out_of_range past the end instead of reading
// outside the vector. Bytes 00 04 give 1024.
uint32_t U16(const std::vector<uint8_t>& b, size_t o) {
  return b.at(o) | (b.at(o + 1) << 8);
}
// Little-endian 32-bit read built from two words, low half first: bytes 00 04 00 00 give 1024, the
// directory root a new file gets.
uint32_t U32(const std::vector<uint8_t>& b, size_t o) {
  return U16(b, o) | (U16(b, o + 2) << 16);
}
// Big-endian 32-bit read. FirstLeaf reads child offsets in interior node entries this way.
uint32_t BE32(const std::vector<uint8_t>& b, size_t o) {
  return (b.at(o) << 24) | (b.at(o + 1) << 16) | (b.at(o + 2) << 8) | b.at(o + 3);
}

// Right-pads with spaces and cuts to n, so longer text is truncated: Pad("A", 3) is "A  " and
// Pad("SMITHERS", 5) is "SMITH".
std::string Pad(const std::string& s, size_t n) {
  return (s + std::string(n, ' ')).substr(0, n);
}

// A table with a NAME column indexed as a 10-character key, and NUM / DATE columns.
struct TCdx {
  // Records and key evaluators that the index file reads its keys through; record numbers are
  // positions in Records counted from 1.
  TMemTable Table;
  // Points into the storage that File owns, so it is only valid while File lives; Open resets it
  // together with File.
  TMemoryIndexStorage* Store = nullptr;
  std::unique_ptr<TCdxFile> File;

  // Evaluators are looked up by the exact expression text. NAME gives the 10-byte key used
  // throughout, and LONG is only there to be refused as too long.
  TCdx() {
    Table.Expressions["NAME"] = [](const TMemRecord& r) {
      return TMemTable::Text(Pad(r.Name, 10));
    };
    Table.Expressions["NUM"] = [](const TMemRecord& r) { return TMemTable::Number(r.Num); };
    Table.Expressions["DATE"] = [](const TMemRecord& r) { return TMemTable::Number(r.Date, true); };
    Table.Expressions["NUM > 0"] = [](const TMemRecord& r) {
      return TMemTable::Logical(r.Num > 0);
    };
    Table.Expressions["LONG"] = [](const TMemRecord& r) {
      return TMemTable::Text(Pad(r.Name, 240));
    };
  }
  // Empty bytes make a new index file. The old file, which owns the old storage, is destroyed
  // before the new one is built; Store already points at the new storage by then.
  void Open(std::vector<uint8_t> bytes = {}) {
    auto s = std::make_unique<TMemoryIndexStorage>("/data/URUREN.CDX");
    s->Bytes() = std::move(bytes);
    Store = s.get();
    File.reset();
    File = std::make_unique<TCdxFile>(std::move(s), &Table);
  }
  // Bytes() writes pending nodes first, and the by-value parameter copies them before Open
  // destroys the old storage, so the reopened file starts from every stored change.
  void Reopen() { Open(Bytes()); }
  // Each name becomes a record with only Name set, numbered in the order given.
  void AddNames(std::initializer_list<const char*> names) {
    for (const char* n : names) Table.Records.push_back(TMemRecord{n});
  }
  // The file's bytes with every change stored (an index file opened exclusively keeps
  // changed nodes in memory until it is flushed).
  std::vector<uint8_t>& Bytes() {
    if (File) File->WritePending();
    return Store->Bytes();
  }
  // A tag header starts with its root node offset, just as the directory header does at offset 0.
  uint32_t Root(const char* tag) { return U32(Bytes(), File->FindCdxTag(tag)->HeaderOffset()); }
  // The leftmost leaf under a tag's root.
  uint32_t FirstLeaf(const char* tag) {
    // An attribute word below 2 marks an interior node (a root leaf reads 3, a split directory
    // root 1). Each interior entry is the key followed by two 4-byte words, the child second, so
    // for key length 10 the first child sits 26 bytes in.
    uint32_t node = Root(tag);
    int kl = File->FindCdxTag(tag)->KeyLength();
    while (U16(Bytes(), node) < 2) node = BE32(Bytes(), node + 12 + kl + 4);
    return node;
  }
  // Walks in the tag's own order and range; 0 ends the walk because record numbers start at 1.
  std::vector<uint32_t> Walk(const char* tag) {
    TIndexTag* t = File->FindTag(tag);
    std::vector<uint32_t> out;
    for (uint32_t r = t->First(); r; r = t->Next()) out.push_back(r);
    return out;
  }
};

// Returns the error text, or "(no error)" so an expected message that never came fails with a
// readable value.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

// Both an empty buffer and a 512-byte buffer of junk are too short to be an index file, so both
// are rebuilt as new.
TEST(CdxLayout, EmptyFileIsTakenAsNewWithAnEmptyDirectory) {
  for (size_t size : {0, 512}) {
    TCdx c;
    c.Open(std::vector<uint8_t>(size, 0xAB));
    const auto& b = c.Bytes();
    // 1536 bytes: a 1024-byte directory header followed by one 512-byte root leaf.
    ASSERT_EQ(b.size(), 1536u);
    EXPECT_EQ(U32(b, 0), 1024u);  // root
    EXPECT_EQ(U16(b, 12), 10u);   // key length
    EXPECT_EQ(b[14], 0xE0);       // directory options
    EXPECT_EQ(b[15], 1);
    // The expression length words count the terminating zero, so an empty expression reads 1 (the
    // tag test shows "NAME\0" as 5 and "NUM > 0\0" as 8).
    EXPECT_EQ(U16(b, 502), 0u);
    EXPECT_EQ(U16(b, 504), 1u);
    EXPECT_EQ(U16(b, 506), 1u);
    EXPECT_EQ(U16(b, 510), 1u);
    EXPECT_EQ(U16(b, 1024), 3u);  // root leaf
    EXPECT_EQ(U16(b, 1026), 0u);
    EXPECT_EQ(U32(b, 1028), 0xFFFFFFFFu);
    EXPECT_EQ(U32(b, 1032), 0xFFFFFFFFu);
    // 488 free bytes: 512 less the 24-byte leaf header, which ends with the entry size at byte 23.
    EXPECT_EQ(U16(b, 1036), 488u);
    // A 16-bit record mask, matching the 3-byte entries a new root leaf starts with.
    EXPECT_EQ(U32(b, 1038), 0xFFFFu);
    EXPECT_EQ(b[1047], 3);  // an empty new root leaf uses 3-byte entries
    c.Reopen();
    EXPECT_EQ(c.File->TagCount(), 0);
  }
}

// The tag is built unique, descending and with a FOR expression; the expressions are stored one
// after the other from 512 bytes into the header.
TEST(CdxLayout, TagHeaderHoldsFlagsAndExpressions) {
  TCdx c;
  c.Table.Records = {{"B", 2}, {"A", -1}};
  c.Open();
  c.File->CreateTag("name", "NAME", "NUM > 0", true, true);
  uint32_t h = c.File->FindCdxTag("NAME")->HeaderOffset();
  const auto& b = c.Bytes();
  EXPECT_EQ(U16(b, h + 12), 10u);
  EXPECT_EQ(b[h + 14], 0x60 | 0x01 | 0x08);
  EXPECT_EQ(b[h + 15], 1);
  EXPECT_EQ(U16(b, h + 502), 1u);  // descending
  EXPECT_EQ(U16(b, h + 504), 5u);
  EXPECT_EQ(U16(b, h + 506), 8u);
  EXPECT_EQ(U16(b, h + 510), 5u);
  // 13 bytes: "NAME\0" (5) followed by "NUM > 0\0" (8).
  EXPECT_EQ(std::memcmp(&b[h + 512], "NAME\0NUM > 0\0", 13), 0);
  // The directory names the tag in upper case with the header's offset.
  c.Reopen();
  ASSERT_EQ(c.File->TagCount(), 1);
  EXPECT_EQ(c.File->Tag(0)->Name(), "NAME");
  EXPECT_EQ(c.File->Tag(0)->ForExpression(), "NUM > 0");
  // Record 2 has NUM -1, so the FOR expression keeps it out of the tag.
  EXPECT_EQ(c.Walk("NAME"), (std::vector<uint32_t>{1}));
}

// 16 record bits plus 4 + 4 count bits need 3 bytes per entry; after record 1 is rewritten the
// leaf is written again sized for 255 records, and 8 + 4 + 4 bits fit in 2 bytes.
TEST(CdxLayout, LeafEntrySizeFollowsTheRecordCount) {
  struct TCase {
    int Records;
    bool RewriteAfterBuild;
    int EntrySize, RecBits;
  } cases[] = {{1000, false, 3, 16}, {255, false, 3, 16}, {255, true, 2, 8}};
  for (const TCase& k : cases) {
    TCdx c;
    for (int i = 1; i <= k.Records; ++i) c.Table.Records.push_back({"K" + std::to_string(i)});
    c.Open();
    c.File->CreateTag("NAME", "NAME", "", false, false);
    if (k.RewriteAfterBuild) c.Table.Rewrite(*c.File, 1, TMemRecord{"A"});
    uint32_t leaf = c.FirstLeaf("NAME");
    SCOPED_TRACE(k.Records);
    EXPECT_EQ(c.Bytes()[leaf + 23], k.EntrySize);
    EXPECT_EQ(c.Bytes()[leaf + 20], k.RecBits);
    EXPECT_EQ(c.Bytes()[leaf + 21], 4);  // key length 10 needs 4 bits
    EXPECT_EQ(c.Bytes()[leaf + 22], 4);
    // The record mask is (1 << bits) - 1: 0xFFFF for 16 bits, 0xFF for 8.
    EXPECT_EQ(U32(c.Bytes(), leaf + 14), (1u << k.RecBits) - 1);
    EXPECT_EQ(c.Bytes()[leaf + 18], 0x0F);
    EXPECT_EQ(c.Bytes()[leaf + 19], 0x0F);
  }
}

// "SMITHERS  " shares its first 5 bytes with "SMITH     " and ends in 2 spaces, so only "ERS" is
// stored; keys are packed from the block's end downwards.
TEST(CdxLayout, NeighbouringKeysShareTheirPrefix) {
  TCdx c;
  c.AddNames({"SMITH", "SMITHERS"});
  c.Open();
  c.File->CreateTag("NAME", "NAME", "", false, false);
  uint32_t leaf = c.Root("NAME");
  const auto& b = c.Bytes();
  ASSERT_EQ(U16(b, leaf), 3u);
  ASSERT_EQ(U16(b, leaf + 2), 2u);
  ASSERT_EQ(b[leaf + 23], 3);
  // The second 3-byte entry follows the first right after the 24-byte header; its little-endian
  // bits hold 16 record bits, then 4 duplicate bits, then 4 trailing bits.
  uint32_t second = b[leaf + 27] | (b[leaf + 28] << 8) | (b[leaf + 29] << 16);
  EXPECT_EQ(second & 0xFFFF, 2u);       // record number
  EXPECT_EQ((second >> 16) & 0xF, 5u);  // duplicate count
  EXPECT_EQ(second >> 20, 2u);          // trailing count
  EXPECT_EQ(std::string(&b[leaf + 507], &b[leaf + 512]), "SMITH");
  EXPECT_EQ(std::string(&b[leaf + 504], &b[leaf + 507]), "ERS");
  // Free space is 488 less two 3-byte entries and the 5 + 3 stored key bytes, which is 474.
  EXPECT_EQ(U16(b, leaf + 12), 488u - 6 - 5 - 3);
}

// Leaves and interior nodes read back the keys they were written with, in short form:
// keys longer and shorter than the one before, shared prefixes running into the fill,
// a key of fill only, a fill byte inside a key, and keys of the longest length.
TEST(CdxLayout, NodesReadBackTheirKeys) {
  struct {
    int KeyLength;
    char Fill;
    std::vector<std::string> Keys;  // ascending, short form
  } cases[] = {
      {22, ' ', {"", "A", "A B", "A BC", "ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRSTUW", "ABD", "B"}},
      {8, '\0', {std::string("\0\0\1", 3), std::string("\1\0\2", 3), "\1\1", "\1\1\1\1\1\1\1\1"}},
      {kCdxMaxKeyLength, ' ', {std::string(240, 'X'), std::string(239, 'X') + "Y", "Z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.KeyLength);
    TCdxNodeImage node;
    for (size_t i = 0; i < c.Keys.size(); ++i)
      node.Entries.push_back({c.Keys[i], static_cast<uint32_t>(100 + i), 0});
    // Every case is encoded with the same leaf layout; the keys must fit the leaf area before
    // encoding.
    TCdxLeafLayout layout = LeafLayoutFor(c.KeyLength, 1000, 3);
    ASSERT_LE(LeafBytesNeeded(node.Entries, c.KeyLength, c.Fill, layout), kCdxLeafArea);
    uint8_t block[kCdxBlock];
    EncodeLeaf(node, c.KeyLength, c.Fill, layout, block);
    TCdxNodeImage read;
    // DecodeNode returns an empty string when the block decodes.
    ASSERT_EQ(DecodeNode(block, c.KeyLength, c.Fill, 1 << 20, read), "");
    ASSERT_TRUE(read.Leaf);
    ASSERT_EQ(read.Entries.size(), c.Keys.size());
    for (size_t i = 0; i < c.Keys.size(); ++i) {
      EXPECT_EQ(read.Entries[i].Key, c.Keys[i]) << i;
      EXPECT_EQ(read.Entries[i].RecNo, 100 + i);
    }
    // The interior half runs only where at least two entries fit in an interior node.
    if (InteriorCapacity(c.KeyLength) < 2) continue;
    TCdxNodeImage interior;
    interior.Leaf = false;
    for (size_t i = 0; i < c.Keys.size() && int(i) < InteriorCapacity(c.KeyLength); ++i)
      interior.Entries.push_back({c.Keys[i], static_cast<uint32_t>(i + 1), uint32_t(1024 + 512 * i)});
    EncodeInterior(interior, c.KeyLength, c.Fill, block);
    ASSERT_EQ(DecodeNode(block, c.KeyLength, c.Fill, 1 << 20, read), "");
    ASSERT_FALSE(read.Leaf);
    ASSERT_EQ(read.Entries.size(), interior.Entries.size());
    for (size_t i = 0; i < interior.Entries.size(); ++i) {
      EXPECT_EQ(read.Entries[i].Key, interior.Entries[i].Key) << i;
      EXPECT_EQ(read.Entries[i].Child, interior.Entries[i].Child);
    }
  }
}

TEST(CdxLayout, NumericKeysKeepNumericOrder) {
  EXPECT_EQ(EncodeNumberKey(1.0), std::string("\xBF\xF0\0\0\0\0\0\0", 8));
  TCdx c;
  for (double v : {2.0, -1.0, 1.0, -2.0, 0.0, -0.5, 1e10}) c.Table.Records.push_back({"", v});
  c.Open();
  c.File->CreateTag("NUM", "NUM", "", false, false);
  // Values by record are 2, -1, 1, -2, 0, -0.5, 1e10, so ascending order is records 4, 2, 6, 5, 3,
  // 1, 7.
  EXPECT_EQ(c.Walk("NUM"), (std::vector<uint32_t>{4, 2, 6, 5, 3, 1, 7}));
  TIndexTag* t = c.File->FindTag("NUM");
  EXPECT_EQ(t->Seek(TIndexKeyData::FromNumber(-1), false), 2u);
  // -0.75 has no exact key, so the seek returns 0 but leaves the tag on -0.5, record 6.
  EXPECT_EQ(t->Seek(TIndexKeyData::FromNumber(-0.75), false), 0u);
  EXPECT_EQ(t->RecNo(), 6u);  // stays on the next higher key
  // The stored bytes of 1: BF F0, six trailing zero bytes dropped.
  TCdx one;
  one.Table.Records = {{"", 1.0}};
  one.Open();
  one.File->CreateTag("NUM", "NUM", "", false, false);
  // One key makes the root a leaf; after the six zero bytes are dropped, its 2 stored bytes end
  // the block.
  uint32_t leaf = one.Root("NUM");
  const auto& b = one.Bytes();
  EXPECT_EQ(b[leaf + 510], 0xBF);
  EXPECT_EQ(b[leaf + 511], 0xF0);
  EXPECT_EQ(b[leaf + 26] >> 4, 6);  // trailing count in the top bits (e = 4)
}

TEST(CdxNavigation, DescendingTagStartsWithTheHighestKey) {
  TCdx c;
  c.AddNames({"B", "C", "A"});
  c.Open();
  c.File->CreateTag("NAME", "NAME", "", false, true);
  // Keys C, B, A in descending order are records 2, 1, 3; Last gives the lowest key and Prev
  // climbs back up.
  EXPECT_EQ(c.Walk("NAME"), (std::vector<uint32_t>{2, 1, 3}));
  TIndexTag* t = c.File->FindTag("NAME");
  EXPECT_EQ(t->Last(), 3u);
  EXPECT_EQ(t->Prev(), 1u);
  EXPECT_EQ(t->Prev(), 2u);
  // Stepping before the first key returns 0 and sets Bof.
  EXPECT_EQ(t->Prev(), 0u);
  EXPECT_TRUE(t->Bof());
}

TEST(CdxNavigation, SeekExactAndPartial) {
  TCdx c;
  c.AddNames({"ABC", "ABD", "B"});
  c.Open();
  c.File->CreateTag("NAME", "NAME", "", false, false);
  TIndexTag* t = c.File->FindTag("NAME");
  // With true, a shorter key matches as a prefix ("AB" finds "ABC", record 1); with false it must
  // match the whole padded key, and "ABD   " does.
  EXPECT_EQ(t->Seek(TIndexKeyData::FromText("AB"), true), 1u);
  EXPECT_EQ(t->Seek(TIndexKeyData::FromText("AB"), false), 0u);
  EXPECT_EQ(t->Seek(TIndexKeyData::FromText("ABD   "), false), 2u);
  EXPECT_EQ(t->Next(), 3u);
  // No key starts with or comes after "C", so the tag ends at Eof.
  EXPECT_EQ(t->Seek(TIndexKeyData::FromText("C"), true), 0u);
  EXPECT_TRUE(t->Eof());
  // A numeric seek on a character tag throws.
  EXPECT_EQ(Message([&] { t->Seek(TIndexKeyData::FromNumber(1), false); }),
            "Variant types mismatch for compare");
}

// In order the keys are "0"(3), "A"(2), "AZZ"(4), "B"(5), "BA"(1), "C"(6). Without the flag the
// range ends at "B" itself; with it, keys beginning with "B" count too and record 1 joins, but C
// does not.
TEST(CdxNavigation, KeyRangeHighKeyIsStrict) {
  TCdx c;
  c.AddNames({"BA", "A", "0", "AZZ", "B", "C"});
  c.Open();
  c.File->CreateTag("NAME", "NAME", "", false, false);
  TIndexTag* t = c.File->FindTag("NAME");
  t->SetRange(TIndexKeyData::FromText("A"), TIndexKeyData::FromText("B"));
  EXPECT_EQ(t->RecNo(), 2u);  // setting a range positions on its first key
  EXPECT_EQ(c.Walk("NAME"), (std::vector<uint32_t>{2, 4, 5}));
  EXPECT_TRUE(t->Eof());
  std::vector<uint32_t> back;
  for (uint32_t r = t->Last(); r; r = t->Prev()) back.push_back(r);
  EXPECT_EQ(back, (std::vector<uint32_t>{5, 4, 2}));
  EXPECT_TRUE(t->Bof());
  t->SetRange(TIndexKeyData::FromText("A"), TIndexKeyData::FromText("B"), true);
  EXPECT_EQ(c.Walk("NAME"), (std::vector<uint32_t>{2, 4, 5, 1}));
  // Empty low and high keys clear the range.
  t->SetRange(TIndexKeyData::FromText(""), TIndexKeyData::FromText(""));
  EXPECT_FALSE(t->HasRange());
  EXPECT_EQ(c.Walk("NAME").size(), 6u);
}

TEST(CdxBuild, UniqueTagKeepsTheFirstRecordOfAKey) {
  TCdx c;
  c.AddNames({"A", "B", "DUP", "C", "D", "E", "DUP", "F"});
  c.Open();
  c.File->CreateTag("NAME", "NAME", "", true, false);
  // DUP is in records 3 and 7; only record 3 is kept, in key order between D and E.
  EXPECT_EQ(c.Walk("NAME"), (std::vector<uint32_t>{1, 2, 4, 5, 3, 6, 8}));
  // An append with a key present already is not added either.
  c.Table.Append(*c.File, TMemRecord{"DUP"});
  EXPECT_EQ(c.Walk("NAME").size(), 7u);
}

// Creating "name" replaces NAME (the tag count stays 2), and its blocks are added rather than
// reused, so the file grows; Reindex rebuilds it to the first size.
TEST(CdxFile, ReplacedTagLeavesBlocksThatReindexRemoves) {
  TCdx c;
  for (int i = 0; i < 300; ++i)
    c.Table.Records.push_back({"N" + std::to_string(i * 7 % 300), 1.0 * i});
  c.Open();
  c.File->CreateTag("NAME", "NAME", "", false, false);
  c.File->CreateTag("NUM", "NUM", "", false, false);
  size_t built = c.Bytes().size();
  c.File->CreateTag("name", "NAME", "", false, false);
  EXPECT_GT(c.Bytes().size(), built);
  EXPECT_EQ(c.File->TagCount(), 2);
  c.File->Reindex();
  EXPECT_EQ(c.Bytes().size(), built);
  c.Reopen();
  EXPECT_EQ(c.Walk("NAME").size(), 300u);
  EXPECT_EQ(c.Walk("NUM").size(), 300u);
  // Deleting a tag drops it; deleting the last one leaves an empty directory.
  c.File->DeleteTag("NUM");
  c.Reopen();
  EXPECT_EQ(c.File->TagCount(), 1);
  c.File->DeleteTag("NAME");
  // With no tags left, the file has the size of a new one.
  EXPECT_EQ(c.Bytes().size(), 1536u);
  c.Reopen();
  EXPECT_EQ(c.File->TagCount(), 0);
}

TEST(CdxFile, ChangeCounterCountsTagUpdates) {
  TCdx c;
  c.AddNames({"A"});
  c.Open();
  c.File->CreateTag("NUM", "NUM", "NUM > 0", false, false);
  // The counter is the directory header word at offset 8.
  uint32_t before = U32(c.Bytes(), 8);
  // A file opened exclusively stores the counter of record updates when it is flushed.
  c.Table.Append(*c.File, TMemRecord{"B", 5});
  // Record "B" has NUM 5, so it passes the FOR expression and changes the tag.
  EXPECT_EQ(c.File->ChangeCounter(), before + 1);
  c.File->Flush();
  EXPECT_EQ(U32(c.Bytes(), 8), before + 1);
  c.Table.Append(*c.File, TMemRecord{"C", -5});  // FOR fails: no tag changed
  c.File->Flush();
  EXPECT_EQ(U32(c.Bytes(), 8), before + 1);
  EXPECT_EQ(c.File->ChangeCounter(), before + 1);
}

// Only a table in the index file's directory whose base name matches it regardless of case is
// marked: "uruREN.dbf" matches "URUREN.CDX", while the other name and the other directory do not.
TEST(CdxFile, OwnIndexSetsTheTableFlag) {
  for (auto [table, marks] : {std::pair{"/data/uruREN.dbf", 1}, std::pair{"/data/URSTAM.DBF", 0},
                              std::pair{"/other/URUREN.DBF", 0}}) {
    TCdx c;
    c.Table.Path = table;
    c.Open();
    EXPECT_EQ(c.Table.Marked, marks) << table;
  }
}

TEST(CdxFile, OnDiskRoundTrip) {
  QTemporaryDir dir;
  std::string path = dir.filePath("URUREN.CDX").toStdString();
  TCdx c;
  c.AddNames({"B", "A"});
  // Open refuses a missing file, while OpenOrCreate makes it.
  EXPECT_EQ(Message([&] { TCdxFile::Open(path, false, true, &c.Table); }),
            "File " + path + " could not be found");
  {
    auto f = TCdxFile::OpenOrCreate(path, true, &c.Table);
    f->CreateTag("NAME", "NAME", "", false, false);
    f->LockIndex();
    f->UnlockIndex();
    f->Flush();
  }
  std::string renamed = dir.filePath("URNEW.CDX").toStdString();
  TCdxFile::Open(path, false, true, &c.Table)->Rename(renamed);
  auto f = TCdxFile::Open(renamed, false, false, &c.Table);
  EXPECT_EQ(f->Path(), renamed);
  // Tag names are found regardless of case; "A" is record 2, so it comes first.
  TIndexTag* t = f->FindTag("name");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->First(), 2u);
  EXPECT_EQ(t->Next(), 1u);
}

TEST(CdxErrors, FailureMessages) {
  TCdx c;
  c.AddNames({"A"});
  c.Open();
  // An empty tag name is refused with the tag-not-found text and an empty name.
  EXPECT_EQ(Message([&] { c.File->CreateTag("", "NAME", "", false, false); }),
            "Cannot find index tag ");
  EXPECT_EQ(Message([&] { c.File->CreateTag("LONG", "LONG", "", false, false); }),
            "Sort key length must be 1-240 bytes, is 241");
  EXPECT_EQ(Message([&] { c.File->DeleteTag("NONE"); }), "Cannot find index tag NONE");
  EXPECT_EQ(c.File->TagCount(), 0);  // failed creations leave the file as it was

  // The index lock is tried 100 times, then refused.
  auto s = std::make_unique<TMemoryIndexStorage>("/data/SHARED.CDX", true);
  TMemoryIndexStorage* store = s.get();
  TCdxFile shared(std::move(s), &c.Table);
  // A zero wait lets the 100 lock tries run at once.
  shared.SetLockRetryWait(0);
  store->LockRefused = true;
  EXPECT_EQ(Message([&] { shared.LockIndex(); }), "Can not Lock file /data/SHARED.CDX");
  EXPECT_EQ(store->LockAttempts, 100);
  store->LockRefused = false;
  shared.LockIndex();
  shared.LockIndex();  // nests
  shared.UnlockIndex();
  // Locks nest: two LockIndex calls need two UnlockIndex calls before the storage holds none.
  EXPECT_EQ(store->LocksHeld, 1);
  shared.UnlockIndex();
  EXPECT_EQ(store->LocksHeld, 0);
}

// 400 keys give a tree with an interior root over several leaves, so interior nodes and leaves can
// each be damaged. Each error must name the file and the offset of the damaged node or header.
TEST(CdxErrors, DamagedFilesAreReportedWithFileAndOffset) {
  TCdx base;
  for (int i = 0; i < 400; ++i) base.Table.Records.push_back({"K" + std::to_string(i)});
  base.Open();
  base.File->CreateTag("NAME", "NAME", "", false, false);
  const std::vector<uint8_t> good = base.Bytes();
  uint32_t header = base.File->FindCdxTag("NAME")->HeaderOffset();
  uint32_t root = base.Root("NAME");
  uint32_t leaf = base.FirstLeaf("NAME");
  // Little-endian writers that mirror U16 and U32.
  auto put16 = [](std::vector<uint8_t>& b, size_t o, uint32_t v) {
    b[o] = v & 0xFF;
    b[o + 1] = v >> 8;
  };
  auto put32 = [&](std::vector<uint8_t>& b, size_t o, uint32_t v) {
    put16(b, o, v);
    put16(b, o + 2, v >> 16);
  };
  struct TCase {
    const char* What;
    std::function<void(std::vector<uint8_t>&)> Damage;
    uint32_t Offset;
  } cases[] = {
      {"directory root beyond the file", [&](auto& b) { put32(b, 0, 1u << 30); }, 0},
      {"tag root not a block", [&](auto& b) { put32(b, header, root + 3); }, header},
      {"tag key length", [&](auto& b) { put16(b, header + 12, 400); }, header},
      {"leaf key count", [&](auto& b) { put16(b, leaf + 2, 300); }, leaf},
      {"interior count", [&](auto& b) { put16(b, root + 2, 60); }, root},
      {"child beyond the file", [&](auto& b) { b[root + 12 + 10 + 4] = 0x7F; }, root},
      {"leaf attributes", [&](auto& b) { put16(b, leaf, 9); }, leaf},
      {"leaf counts exceed the key", [&](auto& b) { b[leaf + 23] = 1; }, leaf},
      {"child offset zero",
       [&](auto& b) {
         // Zeroes the child word of the root's first ten entries, which are 18 bytes each for key
         // length 10.
         for (int i = 0; i < 10; ++i) put32(b, root + 12 + i * 18 + 14, 0);
       },
       root},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.What);
    std::vector<uint8_t> bytes = good;
    k.Damage(bytes);
    TCdx c;
    c.Table.Records = base.Table.Records;
    // Damage may show on opening, on the forward walk or only on reaching the last leaf; the first
    // error is what gets checked.
    std::string msg = Message([&] {
      c.Open(bytes);
      c.Walk("NAME");
      c.File->FindTag("NAME")->Last();
    });
    // rfind from position 0 tests that the message starts with this text.
    EXPECT_EQ(msg.rfind("Index file /data/URUREN.CDX is corrupted (offset ", 0), 0u) << msg;
    EXPECT_NE(msg.find("offset " + std::to_string(k.Offset) + ":"), std::string::npos) << msg;
  }
}

TEST(CdxErrors, GeneralCollationMakesOnlyThatTagUnusable) {
  TCdx c;
  c.AddNames({"A", "B"});
  c.Open();
  c.File->CreateTag("NAME", "NAME", "", false, false);
  c.File->CreateTag("NUM", "NUM", "", false, false);
  std::vector<uint8_t> b = c.Bytes();
  uint32_t h = c.File->FindCdxTag("NAME")->HeaderOffset();
  // Copies 8 bytes, "GENERAL" and its terminating zero, into the NAME tag's header.
  std::memcpy(&b[h + 494], "GENERAL", 8);
  b[h + 15] = 2;
  c.Open(b);
  const std::string problem = "Index tag NAME in /data/URUREN.CDX: collation GENERAL not supported";
  EXPECT_EQ(c.File->FindCdxTag("NAME")->Problem(), problem);
  EXPECT_EQ(Message([&] { c.File->FindTag("NAME")->First(); }), problem);
  // Only NAME is unusable; the NUM tag still reads both records.
  EXPECT_EQ(c.Walk("NUM").size(), 2u);
  // Writing would leave the tag behind: the index lock refuses it.
  EXPECT_EQ(Message([&] { c.File->LockIndex(); }), problem);
}

TEST(CdxErrors, FailedBuildKeepsTheReplacedTag) {
  TCdx c;
  c.AddNames({"A", "BOOM", "C"});
  // The FAILS evaluator throws on record 2, so a build with it stops partway.
  c.Table.Expressions["FAILS"] = [](const TMemRecord& r) {
    if (r.Name == "BOOM") throw std::runtime_error("Target value missing for + operation");
    return TMemTable::Text(Pad(r.Name, 10));
  };
  c.Open();
  c.File->CreateTag("NAME", "NAME", "", false, false);
  EXPECT_EQ(Message([&] { c.File->CreateTag("NAME", "FAILS", "", false, false); }),
            "Target value missing for + operation");
  // The failed replacement leaves the old NAME tag in place, both in memory and after reopening.
  EXPECT_EQ(c.Walk("NAME"), (std::vector<uint32_t>{1, 2, 3}));
  c.Reopen();
  ASSERT_EQ(c.File->TagCount(), 1);
  EXPECT_EQ(c.File->Tag(0)->KeyExpression(), "NAME");
  EXPECT_EQ(c.Walk("NAME"), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(CdxFile, ManyTagsSplitTheDirectory) {
  TCdx c;
  c.AddNames({"B", "A"});
  c.Open();
  // Odd-numbered tags are descending.
  for (int i = 0; i < 200; ++i)
    c.File->CreateTag("t" + std::to_string(i), "NAME", "", false, i % 2);
  uint32_t dirRoot = U32(c.Bytes(), 0);
  EXPECT_EQ(U16(c.Bytes(), dirRoot), 1u);  // the directory root is now an interior node
  c.Reopen();
  ASSERT_EQ(c.File->TagCount(), 200);
  // Names are stored upper-case and ordered byte by byte, so T10 and T100 come before T2.
  EXPECT_EQ(c.File->Tag(0)->Name(), "T0");
  EXPECT_EQ(c.File->Tag(1)->Name(), "T1");
  EXPECT_EQ(c.File->Tag(2)->Name(), "T10");
  EXPECT_EQ(c.File->Tag(3)->Name(), "T100");
  // t199 is descending, so B (record 1) comes before A; the ascending T198 gives A first.
  EXPECT_EQ(c.Walk("t199"), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(c.Walk("T198"), (std::vector<uint32_t>{2, 1}));
  c.File->Reindex();
  c.Reopen();
  EXPECT_EQ(c.File->TagCount(), 200);
  EXPECT_EQ(c.Walk("T199"), (std::vector<uint32_t>{1, 2}));
}

TEST(CdxFile, SharedHandleSeesRootSplitsAndReindexOfAnother) {
  QTemporaryDir dir;
  std::string path = dir.filePath("SHARED.CDX").toStdString();
  TCdx c;
  c.AddNames({"M"});
  auto writer = TCdxFile::OpenOrCreate(path, true, &c.Table);
  writer->CreateTag("NAME", "NAME", "", false, false);
  auto reader = TCdxFile::Open(path, true, false, &c.Table);
  TIndexTag* t = reader->FindTag("NAME");
  EXPECT_EQ(t->First(), 1u);
  // Each append runs under the index lock as a shared writer's would; the reader holds no lock.
  for (int i = 0; i < 500; ++i) {  // enough keys to split the root leaf of the writer
    writer->LockIndex();
    c.Table.Append(*writer, TMemRecord{"K" + std::to_string(i)});
    writer->UnlockIndex();
  }
  uint32_t count = 0;
  for (uint32_t r = t->First(); r; r = t->Next()) ++count;
  // The reader's tag sees the writer's 500 keys and the first one, 501 in all.
  EXPECT_EQ(count, 501u);
  writer->Reindex();
  count = 0;
  for (uint32_t r = t->Last(); r; r = t->Prev()) ++count;
  EXPECT_EQ(count, 501u);
  EXPECT_EQ(t->Seek(TIndexKeyData::FromText("M"), false), 1u);
}

TEST(CdxFile, LockRegionPerProtocol) {
  struct TCase {
    TLockProtocol Protocol;
    int64_t Offset, Length;
  } cases[] = {{TLockProtocol::Default, 0x7FFFFFFD, 1},
               {TLockProtocol::FoxLock, 0x7FFFFFFD, 1},
               {TLockProtocol::DB4Lock, 0xEFFFFFFE, 2},
               {TLockProtocol::ClipLock, 1000000000, 1}};
  for (const TCase& k : cases) {
    TIndexLockRegion r = IndexLockRegion(k.Protocol);
    EXPECT_EQ(r.Offset, k.Offset);
    EXPECT_EQ(r.Length, k.Length);
  }
  // Errors are the engine's.
  TCdx c;
  c.Open();
  // Failures are thrown as the engine's own EDbfError.
  EXPECT_THROW(c.File->DeleteTag("NONE"), EDbfError);
}

// Each of 1500 rounds overwrites 1 to 4 random bytes. Steps are capped at 5000 forward and 10000
// overall, so a damaged chain of nodes cannot walk forever. Any exception other than the two
// caught fails the test, and at least one round must hit an error.
TEST(CdxErrors, RandomDamageGivesTheEngineErrorOrValidKeys) {
  TCdx base;
  for (int i = 0; i < 600; ++i)
    base.Table.Records.push_back({"K" + std::to_string(i * 37 % 600), 1.0 * i});
  base.Open();
  base.File->CreateTag("NAME", "NAME", "", false, false);
  base.File->CreateTag("NUM", "NUM", "", true, true);
  const std::vector<uint8_t> good = base.Bytes();
  std::mt19937 rng(11);
  int failures = 0;
  for (int round = 0; round < 1500; ++round) {
    std::vector<uint8_t> bytes = good;
    int hits = 1 + rng() % 4;
    for (int h = 0; h < hits; ++h) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
    TCdx c;
    c.Table.Records = base.Table.Records;
    try {
      c.Open(bytes);
      for (const char* tag : {"NAME", "NUM"}) {
        TIndexTag* t = c.File->FindTag(tag);
        if (!t) continue;
        size_t steps = 0;
        for (uint32_t r = t->First(); r && steps < 5000; r = t->Next()) ++steps;
        for (uint32_t r = t->Last(); r && steps < 10000; r = t->Prev()) ++steps;
        // A partial seek on "K" followed by a rewrite puts reads and writes through the damaged
        // nodes too.
        t->Seek(TIndexKeyData(std::string(1, 'K'), t->KeyType()), true);
        c.Table.Rewrite(*c.File, 1 + rng() % 600, TMemRecord{"X", 3});
      }
    } catch (const EDbfError&) {
      ++failures;
    } catch (const EDbfExpression&) {  // a damaged key expression
      ++failures;
    }
  }
  EXPECT_GT(failures, 0);
}

// The build's sorter delivers keys in the tree's order: bytes over the shorter length, then
// the shorter key, then the record number. Keys that differ only by bytes below the fill,
// by zero bytes at the end or in length, in both add orders (the sorter skips the record
// number while the numbers ascend).
TEST(CdxSorter, DeliversTheTreeOrder) {
  // The keys include zero bytes, bytes below the space fill, a prefix of another key, the empty
  // key and 0xFF; "AB" appears twice.
  const std::vector<std::string> keys = {"AB", std::string("AB\0", 3), "AB\x01", "A", "",
                                         "AB!", "B", std::string("A\0B", 3), "\xFF", "AB"};
  std::mt19937 rng(7);
  for (bool ascending : {true, false}) {
    SCOPED_TRACE(ascending ? "record numbers ascending" : "record numbers mixed");
    std::vector<std::pair<std::string, uint32_t>> items;
    for (int i = 0; i < 300; ++i)
      items.emplace_back(keys[rng() % keys.size()], ascending ? i + 1 : 1000 - (rng() % 900));
    TCdxSorter sorter(3, false);
    for (auto& [k, r] : items) sorter.Add(k, r);
    sorter.Sort();
    // CompareKeyEntries gives the expected order, and the sorter must deliver exactly this
    // sequence.
    std::sort(items.begin(), items.end(), [](auto& a, auto& b) {
      return CompareKeyEntries(a.first, a.second, b.first, b.second) < 0;
    });
    std::string key;
    uint32_t recNo = 0;
    for (auto& [k, r] : items) {
      ASSERT_TRUE(sorter.Next(key, recNo));
      EXPECT_EQ(key, k);
      EXPECT_EQ(recNo, r);
    }
    // Once every key has been delivered, the sorter reports no more.
    EXPECT_FALSE(sorter.Next(key, recNo));
  }
}
