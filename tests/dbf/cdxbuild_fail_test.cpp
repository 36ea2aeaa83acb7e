// A tag build whose node writes fail (the file may not grow past a size limit) reports the
// write error and leaves the index file's other tags readable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "dbf/dbfbuilder.h"
#include "dbf/dbfhandler.h"

using namespace hb;

TEST(CdxBuildFail, AFailedNodeWriteIsReportedAndTheOtherTagStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string dbf = dir.filePath("T.DBF").toStdString();
  const std::string cdx = dir.filePath("T.CDX").toStdString();
  TDbfBuilder b(dbf);
  b.AddField("NAME", 'C', 0, 20);
  b.Finish();
  TDbfHandler h;
  h.Open(dbf, false, true);
  for (int i = 0; i < 3000; ++i) {
    h.BlankRecord();
    h.WriteTextByName("NAME", "name" + std::to_string(i * 7919 % 3000));
    h.AppendRecord();
  }
  h.CreateIndexTag(cdx, "NAME", 0, true, "", "NAME");
  h.FlushFile();

  // The second tag's nodes would need more than 4 KB beyond the file's present size.
  const rlim_t limit = rlim_t(QFileInfo(QString::fromStdString(cdx)).size() + 4096);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit lowered = old;
  lowered.rlim_cur = limit;
  auto previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
  std::string error;
  try {
    h.CreateIndexTag(cdx, "UNAME", 0, true, "", "UPPER(NAME)");
  } catch (const std::exception& e) {
    error = e.what();
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_NE(error.find("Error writing to"), std::string::npos) << error;

  // The index file opened again: the first tag still gives every record in order.
  h.Close();
  h.Open(dbf, false, true);
  h.OpenIndexFiles(cdx, "NAME");
  int count = 0;
  std::string last;
  for (h.GotoRecord(TDbfTable::kGotoFirst); !h.Eof(); h.GotoRecord(TDbfTable::kGotoNext)) {
    const std::string name = h.ReadRaw(0);
    EXPECT_LE(last, name);
    last = name;
    ++count;
  }
  EXPECT_EQ(count, 3000);
}
