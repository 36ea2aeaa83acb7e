// The start-up look at a table's index: the walk over a tag's record numbers against
// stepping through the tag, and each damage the look reports.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "dbf/cdxfile.h"
#include "dbf/cdxtag.h"
#include "dbf/dbfbuilder.h"
#include "dbf/dbffields.h"
#include "dbf/indexdbfsource.h"
#include "dbf/indexhealth.h"

namespace hb {
namespace {

class IndexHealth : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    dbf = dir.filePath("T.DBF").toStdString();
    cdx = dir.filePath("T.CDX").toStdString();
    TFoxBuilder b(dbf);
    b.AddField("NAME", 'C', 0, 10);
    b.AddField("NUM", 'N', 0, 8);
    b.Finish();
  }

  // Appends records name(i), i for i in [from, to); with tags open, their keys are added.
  static void Append(TDbfFields& t, int from, int to, const std::function<std::string(int)>& name,
                     TCdxFile* index = nullptr) {
    for (int i = from; i < to; ++i) {
      t.BlankRecord();
      t.WriteTextByName("NAME", name(i));
      t.WriteNumberByName("NUM", i);
      t.AppendRecord();
      if (index)
        for (int k = 0; k < index->TagCount(); ++k)
          static_cast<TCdxTag*>(index->Tag(k))->UpdateAfterAppend(t.RecordCount());
    }
  }

  // A table of n records with tag NAME (ascending, several levels once n is large) and
  // tag DOWN (NUM, descending).
  void Build(int n, const std::function<std::string(int)>& name) {
    TDbfFields t;
    t.Open(dbf, false, true);
    Append(t, 0, n, name);
    TDbfIndexSource source(t);
    auto index = TCdxFile::OpenOrCreate(cdx, false, &source);
    index->CreateTag("NAME", "NAME", "", false, false);
    index->CreateTag("DOWN", "NUM", "", false, true);
  }

  // Runs f on the open table and index, with the table writable.
  void WithIndex(const std::function<void(TDbfFields&, TCdxFile&)>& f) {
    TDbfFields t;
    t.Open(dbf, false, true);
    TDbfIndexSource source(t);
    auto index = TCdxFile::Open(cdx, false, true, &source);
    f(t, *index);
  }

  std::string dbf, cdx;
  QTemporaryDir dir;
};

// The offset of a tag's first (or last) leaf, down the first (or last) children.
uint32_t EdgeLeaf(TCdxFile& index, const char* tagName, bool first) {
  TCdxTag& tag = *index.FindCdxTag(tagName);
  uint32_t node = tag.Header().Root;
  uint8_t block[kCdxBlock];
  for (;;) {
    index.Storage().ReadAt(node, block, sizeof block);
    if (block[0] & 2) return node;
    const int entry = first ? 0 : (block[2] | block[3] << 8) - 1;
    const uint8_t* child = block + 12 + entry * (tag.KeyLength() + 8) + tag.KeyLength() + 4;
    node = uint32_t(child[0]) << 24 | uint32_t(child[1]) << 16 | uint32_t(child[2]) << 8 | child[3];
  }
}

std::string Spread(int i) {
  // Keys in an order unlike the record order, with shared prefixes and fill.
  return "K" + std::to_string((i * 7919) % 100003);
}

// The walk gives what First and Next give, in both directions, over a tree of several
// levels whose leaves were added to by inserts (split blocks at the end of the file).
TEST_F(IndexHealth, WalkVisitsTheRecordNumbersOfFirstAndNext) {
  Build(20000, Spread);
  WithIndex([](TDbfFields& t, TCdxFile& index) {
    Append(t, 20000, 23000, [](int i) { return "K" + std::to_string(i % 500); }, &index);
    for (const char* name : {"NAME", "DOWN"}) {
      SCOPED_TRACE(name);
      TCdxTag* tag = index.FindCdxTag(name);
      ASSERT_NE(tag, nullptr);
      std::vector<uint32_t> stepped, walked;
      for (uint32_t r = tag->First(); r; r = tag->Next()) stepped.push_back(r);
      tag->WalkRecordNumbers([&](uint32_t r) {
        walked.push_back(r);
        return true;
      });
      EXPECT_EQ(stepped.size(), 23000u);
      EXPECT_EQ(walked, stepped);
      // Stopped by the visitor, and the tag usable after the walk.
      int seen = 0;
      tag->WalkRecordNumbers([&](uint32_t) { return ++seen < 3; });
      EXPECT_EQ(seen, 3);
      EXPECT_EQ(tag->First(), stepped.front());
    }
  });
}

// Each damage the start-up check finds, named as it reports it.
TEST_F(IndexHealth, ReportsEveryDamageOfTheControlTag) {
  struct TCase {
    const char* What;
    std::function<void(TDbfFields&, TCdxFile&)> Damage;
    TIndexState State;
    std::string Detail;  // the start of the text
  };
  auto key = [](TCdxTag& tag, const std::string& text, uint32_t recNo) {
    return TIndexKeyData::FromText(text, tag.KeyLength(), recNo);
  };
  const TCase cases[] = {
      {"sound", [](TDbfFields&, TCdxFile&) {}, TIndexState::Sound, ""},
      {"a key for a record past the end",
       [&](TDbfFields&, TCdxFile& index) {
         TCdxTag& tag = *index.FindCdxTag("NAME");
         tag.Insert(key(tag, "ZZZ", 3001));
       },
       TIndexState::Stale, "tag NAME has a key for record 3001 past the last record 3000"},
      {"a record with two keys",
       [&](TDbfFields&, TCdxFile& index) {
         TCdxTag& tag = *index.FindCdxTag("NAME");
         tag.Insert(key(tag, "A", 1234));
       },
       TIndexState::Stale, "tag NAME holds two keys for record 1234"},
      {"a missing key",
       [&](TDbfFields&, TCdxFile& index) {
         TCdxTag& tag = *index.FindCdxTag("NAME");
         ASSERT_TRUE(tag.Delete(key(tag, Spread(1000), 1001)));
       },
       TIndexState::Stale, "tag NAME holds 2999 keys for 3000 records"},
      {"a record appended without its keys",
       [](TDbfFields& t, TCdxFile&) { Append(t, 3000, 3001, Spread); }, TIndexState::Stale,
       "tag NAME holds 3000 keys for 3001 records"},
      {"keys out of order in a leaf",
       [](TDbfFields&, TCdxFile& index) {
         // The lowest key ("K0", stored nearest the end of the first leaf) and the keys
         // that share its first byte raised above the next leaf's keys.
         const uint32_t leaf = EdgeLeaf(index, "NAME", true);
         uint8_t block[kCdxBlock];
         index.Storage().ReadAt(leaf, block, sizeof block);
         int at = kCdxBlock - 1;
         while (block[at] != 'K') --at;
         const uint8_t z = 'Z';
         index.Storage().WriteAt(leaf + at, &z, 1);
       },
       TIndexState::Damaged, "Index file "},
      {"a leaf of an impossible layout",
       [](TDbfFields&, TCdxFile& index) {
         const uint8_t bad = 9;  // bytes per entry
         index.Storage().WriteAt(EdgeLeaf(index, "NAME", false) + 23, &bad, 1);
       },
       TIndexState::Damaged, "Index file "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    QFile::remove(QString::fromStdString(dbf));
    QFile::remove(QString::fromStdString(cdx));
    SetUp();
    Build(3000, Spread);
    WithIndex(c.Damage);
    const TIndexHealth h = CheckIndexHealth(dbf, {"NAME", "DOWN"}, "NAME");
    EXPECT_EQ(h.State, c.State) << h.Detail;
    EXPECT_EQ(h.Detail.substr(0, c.Detail.size()), c.Detail);
    if (c.State == TIndexState::Damaged) {
      EXPECT_NE(h.Detail.find("corrupted"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace hb
