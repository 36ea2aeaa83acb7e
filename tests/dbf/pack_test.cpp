// Pack through the table handler on a table of several copy blocks: the live records are
// copied block by block (with their memos) and every tag is built again from one pass over
// the copy.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "dbf/dbfbuilder.h"
#include "dbf/dbfhandler.h"
#include "dbf/indexhealth.h"

using namespace hb;

namespace {

std::string NameOf(uint32_t id) {
  // Not in record order, so that the tags differ from the table's order.
  return "n" + std::to_string((id * 7919u) % 10007u);
}

bool Dropped(uint32_t id) {
  // Every third record, a run at the start, and the records around the 256 KB block
  // boundaries of the copy (4033 records of 65 bytes).
  return id % 3 == 0 || id <= 5 || (id >= 4031 && id <= 4036) || id == 8066 || id == 9000;
}

}  // namespace

TEST(Pack, CopiesLiveRecordsInBlocksAndRebuildsEveryTag) {
  QTemporaryDir dir;
  std::string dbf = dir.filePath("P.DBF").toStdString();
  std::string cdx = dir.filePath("P.CDX").toStdString();
  {
    TFoxBuilder b(dbf);
    b.AddField("ID", 'N', 0, 8);
    b.AddField("NAME", 'C', 0, 40);
    b.AddField("NUM", 'N', 0, 6);
    b.AddField("NOTE", 'M', 0, 10);
    b.Finish();
  }
  const uint32_t count = 9000;
  {
    TDbfHandler h;
    h.Open(dbf, false, true);
    ASSERT_EQ(h.RecordLength(), 65);
    h.CreateIndexTag(cdx, "ID", 0, true, "", "ID");
    h.CreateIndexTag(cdx, "NAME", 0, true, "", "NAME");
    h.CreateIndexTag(cdx, "NUMFOR", 1, true, "NUM > 500", "STR(NUM,6)+NAME");
    h.OpenIndexFiles(cdx, "NAME");
    for (uint32_t id = 1; id <= count; ++id) {
      h.BlankRecord();
      h.WriteNumberByName("ID", id);
      h.WriteTextByName("NAME", NameOf(id));
      h.WriteNumberByName("NUM", id % 1000);
      if (id % 100 == 1) h.WriteMemo(h.FieldByName("NOTE"), "memo " + std::to_string(id));
      h.AppendRecord();
    }
    for (uint32_t id = 1; id <= count; ++id) {
      if (!Dropped(id)) continue;
      h.GotoRecord(id);
      h.MarkDeleted();
    }
    h.Pack();
    EXPECT_EQ(h.MasterTagName(), "NAME");
    h.Close();
  }
  EXPECT_EQ(CheckIndexHealth(dbf, {"ID", "NAME", "NUMFOR"}, "ID", 16, true).State,
            TIndexState::Sound);

  TDbfHandler h;
  h.Open(dbf, false, false);
  h.OpenIndexFiles(cdx, "ID");
  uint32_t r = 0;
  for (uint32_t id = 1; id <= count; ++id) {
    if (Dropped(id)) continue;
    ++r;
    SCOPED_TRACE("id " + std::to_string(id));
    h.GotoRecord(r);
    ASSERT_EQ(h.ReadNumberByName("ID"), id);
    ASSERT_FALSE(h.Deleted());
    ASSERT_EQ(h.ReadTextByName("NAME"), NameOf(id));
    if (id % 100 == 1) ASSERT_EQ(h.ReadMemoText(h.FieldByName("NOTE")), "memo " + std::to_string(id));
  }
  EXPECT_EQ(h.RecordCount(), r);
  // The tags walk every live record: ID in record order, NUMFOR only those over 500.
  uint32_t walked = 0, over = 0;
  for (h.GotoRecord(TDbfTable::kGotoFirst); !h.Eof(); h.GotoRecord(TDbfTable::kGotoNext))
    ASSERT_EQ(h.RecNo(), ++walked);
  EXPECT_EQ(walked, r);
  h.SelectMasterTag("NUMFOR", false);
  for (h.GotoRecord(TDbfTable::kGotoFirst); !h.Eof(); h.GotoRecord(TDbfTable::kGotoNext)) {
    ASSERT_GT(h.ReadNumberByName("NUM"), 500);
    ++over;
  }
  uint32_t expected = 0;
  for (uint32_t id = 1; id <= count; ++id) expected += !Dropped(id) && id % 1000 > 500;
  EXPECT_EQ(over, expected);
}
