// Index files opened exclusively keep changed nodes in memory until a flush or close (and
// write one when it drops out of the node cache). What that must not change: the bytes
// the file ends up with, and on a crash, the keys of every record written before the last
// flush.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cdxmemtable.h"
#include "dbf/cdxfile.h"
#include "dbf/dbfbuilder.h"
#include "dbf/dbfhandler.h"
#include "dbf/indexhealth.h"
#include "dbf/indexstorage.h"

using namespace hb;

namespace {

// Long random keys, so that a few thousand records fill more leaves than the node cache
// of a tag holds: updates split leaves at random places and push changed nodes out of
// the cache.
std::string RandomName(std::mt19937& rng) {
  std::string s(40, ' ');
  for (char& c : s) c = static_cast<char>('a' + rng() % 26);
  return s;
}

void MakeTable(const std::string& dbf, const std::string& cdx) {
  TFoxBuilder b(dbf);
  b.AddField("ID", 'N', 0, 8);
  b.AddField("NAME", 'C', 0, 40);
  b.AddField("NUM", 'N', 0, 6);
  b.Finish();
  TDbfHandler h;
  h.Open(dbf, false, true);
  h.CreateIndexTag(cdx, "ID", 0, true, "", "ID");
  h.CreateIndexTag(cdx, "NAME", 0, true, "", "NAME");
  h.CreateIndexTag(cdx, "NUMFOR", 1, true, "NUM > 500", "STR(NUM,6)+NAME");
}

// Appends count records from rng and then rewrites every 7th record with a new name and
// number (keys move, some leave or enter the FOR tag).
void Write(TDbfHandler& h, std::mt19937& rng, uint32_t count) {
  uint32_t first = h.RecordCount() + 1;
  for (uint32_t r = first; r < first + count; ++r) {
    h.BlankRecord();
    h.WriteNumberByName("ID", r);
    h.WriteTextByName("NAME", RandomName(rng));
    h.WriteNumberByName("NUM", rng() % 1000);
    h.AppendRecord();
  }
  for (uint32_t r = first; r < first + count; r += 7) {
    h.GotoRecord(r);
    h.WriteTextByName("NAME", RandomName(rng));
    h.WriteNumberByName("NUM", rng() % 1000);
    h.RewriteRecord(r);
  }
}

std::string FileBytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

}  // namespace

// Written by a handle of its own (nodes kept back, written on close) and by a shared one
// (every node written at once), the same changes give the same index file, and it is sound.
TEST(CdxPending, ClosedWithoutFlushGivesTheBytesOfWritingAtOnce) {
  QTemporaryDir dir;
  std::string cdx[2];
  for (int shared = 0; shared < 2; ++shared) {
    std::string dbf = dir.filePath(QString("T%1.DBF").arg(shared)).toStdString();
    cdx[shared] = dir.filePath(QString("T%1.CDX").arg(shared)).toStdString();
    MakeTable(dbf, cdx[shared]);
    std::mt19937 rng(7);
    {
      TDbfHandler h;
      h.Open(dbf, shared == 1, true);
      h.OpenIndexFiles(cdx[shared], "NAME");
      Write(h, rng, 6000);
      h.Close();
    }
    TIndexHealth health = CheckIndexHealth(dbf, {"ID", "NAME", "NUMFOR"}, "ID", 16, true);
    EXPECT_EQ(health.State, TIndexState::Sound) << health.Detail;
  }
  std::string a = FileBytes(cdx[0]), b = FileBytes(cdx[1]);
  // NAME alone has more nodes than the cache of a tag holds (about 900 of the 1600).
  ASSERT_GT(a.size(), 512u * 3 * TCdxTag::kCachedNodes / 2);
  EXPECT_TRUE(a == b) << "the index files differ";
}

// A handle of its own flushes, goes on writing (nodes kept back and some pushed out of the
// cache) and is killed: every record flushed has its keys, and the tags can be walked.
TEST(CdxPending, KilledAfterFlushKeepsTheKeysOfFlushedRecords) {
  QTemporaryDir dir;
  std::string dbf = dir.filePath("K.DBF").toStdString();
  std::string cdx = dir.filePath("K.CDX").toStdString();
  MakeTable(dbf, cdx);
  const uint32_t flushed = 5000;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::mt19937 rng(11);
    TDbfHandler h;
    h.Open(dbf, false, true);
    h.OpenIndexFiles(cdx, "NAME");
    Write(h, rng, flushed);
    h.FlushFile();
    Write(h, rng, 3000);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  TDbfHandler h;
  h.Open(dbf, false, false);
  h.OpenIndexFiles(cdx, "ID");
  ASSERT_GE(h.RecordCount(), flushed + 3000);
  TCdxFile* file = h.IndexFile(1);
  ASSERT_NE(file, nullptr);
  for (const char* name : {"ID", "NAME", "NUMFOR"}) {
    SCOPED_TRACE(name);
    TCdxTag* tag = file->FindCdxTag(name);
    ASSERT_NE(tag, nullptr);
    // The whole tag in order, without a damaged node on the way.
    std::vector<TIndexKeyData> keys;
    ASSERT_NO_THROW(keys = tag->AllKeys());
    for (size_t i = 1; i < keys.size(); ++i)
      ASSERT_LT(CompareKeyEntries(keys[i - 1].Key, keys[i - 1].RecNo, keys[i].Key, keys[i].RecNo), 0);
    // Every flushed record's key.
    for (uint32_t r = 1; r <= flushed; ++r) {
      h.GotoRecord(r);
      std::optional<TIndexKeyData> key = tag->RecordKey(r, false);
      if (!key) continue;
      ASSERT_TRUE(tag->FindKey(*key)) << "record " << r;
    }
    tag->ReleasePath();
  }
}

// An insert into a file opened exclusively leaves its path where the key went, for the
// next descent. That path is not the tag's position: stepping from the position after
// inserts next to it gives its neighbours in key order, a key that belongs to another
// leaf goes there, and a look-up finds an inserted key.
TEST(CdxPending, PositionAndLookupsAfterInsertsBesideIt) {
  using hbtest::TMemRecord;
  using hbtest::TMemTable;
  TMemTable table;
  table.Expressions["NAME"] = [](const TMemRecord& r) { return TMemTable::Text(r.Name); };
  TCdxFile file(std::make_unique<TMemoryIndexStorage>("/data/T.CDX"), &table);
  table.Buffer.Name = "k0000";  // the key length comes from the current record
  file.CreateTag("NAME", "NAME", "", false, false);
  auto name = [](int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "k%04d", i);
    return std::string(buf);
  };
  for (int i = 0; i < 1200; i += 2) table.Append(file, TMemRecord{name(i)});  // several leaves
  TCdxTag& tag = *file.FindCdxTag("NAME");
  auto keyAt = [&](uint32_t recNo) { return recNo ? table.Records.at(recNo - 1).Name : "-"; };

  ASSERT_EQ(keyAt(tag.Seek(TIndexKeyData::FromText(name(600)), false)), name(600));
  uint32_t after = table.Append(file, TMemRecord{name(601)});
  uint32_t before = table.Append(file, TMemRecord{name(599)});
  table.Append(file, TMemRecord{name(5000)});  // the last leaf, away from the kept path
  table.Append(file, TMemRecord{name(603)});
  EXPECT_EQ(keyAt(tag.RecNo()), name(600));
  EXPECT_EQ(keyAt(tag.Next()), name(601));
  EXPECT_EQ(keyAt(tag.Next()), name(602));
  table.Append(file, TMemRecord{name(1)});  // the first leaf
  EXPECT_EQ(keyAt(tag.Prev()), name(601));
  EXPECT_EQ(keyAt(tag.Prev()), name(600));
  EXPECT_EQ(keyAt(tag.Prev()), name(599));
  EXPECT_TRUE(tag.FindKey(TIndexKeyData(name(601), TIndexKeyType::Character, after)));
  EXPECT_TRUE(tag.FindKey(TIndexKeyData(name(599), TIndexKeyType::Character, before)));

  // Put on the key just inserted, as the handler puts its master tag on an appended
  // record, the tag steps on from there; another record number under that key is no entry.
  uint32_t added = table.Append(file, TMemRecord{name(605)});
  EXPECT_TRUE(tag.FindKey(TIndexKeyData(name(605), TIndexKeyType::Character, added)));
  EXPECT_EQ(tag.RecNo(), added);
  EXPECT_EQ(keyAt(tag.Next()), name(606));
  EXPECT_EQ(keyAt(tag.Prev()), name(605));
  EXPECT_EQ(keyAt(tag.Prev()), name(604));
  added = table.Append(file, TMemRecord{name(607)});
  EXPECT_FALSE(tag.FindKey(TIndexKeyData(name(607), TIndexKeyType::Character, added + 1)));

  std::vector<std::string> walked;
  for (const TIndexKeyData& k : tag.AllKeys()) walked.push_back(k.Key);
  std::vector<std::string> expected;
  for (const TMemRecord& r : table.Records) expected.push_back(r.Name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(walked, expected);
}
