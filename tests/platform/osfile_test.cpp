/*
 * Tests TOsFile: share modes between handles, byte-range locks owned by a single handle,
 * positioned reads and writes, truncation, and the process-wide list of open files. Faults are
 * injected through the shared OsFileFaults settings, which TearDown resets so they cannot leak
 * into the next test. Each test starts from a ten-byte file created in SetUp.
 */
#include "platform/osfile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "testutil.h"

namespace hb {
namespace {

class OsFileTest : public ::testing::Test {
 protected:
  // The file holds "0123456789", so Size() starts at 10.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("f.bin").toStdString();
    ASSERT_TRUE(hbtest::WriteFile(QString::fromStdString(path), QByteArray("0123456789")));
  }
  void TearDown() override { OsFileFaults().Reset(); }
  QTemporaryDir dir;
  std::string path;
};

// Shared handles coexist, and an exclusive open fails with InUse while any shared one is open.
// Once the exclusive handle is held, both a shared Open and Create fail. Create leaves the file
// untouched, so Size() is still 10.
TEST_F(OsFileTest, ShareModesAcrossHandles) {
  TOsFile a, b, c;
  ASSERT_TRUE(a.Open(path, TShareMode::Shared, true));
  ASSERT_TRUE(b.Open(path, TShareMode::Shared, false));
  EXPECT_FALSE(c.Open(path, TShareMode::Exclusive, true));
  EXPECT_EQ(c.LastError(), TOsError::InUse);
  a.Close();
  b.Close();
  ASSERT_TRUE(c.Open(path, TShareMode::Exclusive, true));
  EXPECT_FALSE(a.Open(path, TShareMode::Shared, false));
  EXPECT_FALSE(a.Create(path, TShareMode::Exclusive));  // leaves the held file alone
  EXPECT_EQ(c.Size(), 10);
  EXPECT_FALSE(a.Open(dir.filePath("none").toStdString(), TShareMode::Shared, false));
  EXPECT_EQ(a.LastError(), TOsError::NotFound);
}

// a's one-byte lock at 0x7FFFFFFE blocks b, including b's range starting at 0, which overlaps it.
// The lock is released only by a unlocking it or by closing the handle that holds it.
TEST_F(OsFileTest, LocksBelongToTheirHandle) {
  TOsFile a, b, c;
  ASSERT_TRUE(a.Open(path, TShareMode::Shared, true));
  ASSERT_TRUE(b.Open(path, TShareMode::Shared, true));
  ASSERT_TRUE(c.Open(path, TShareMode::Shared, true));
  EXPECT_TRUE(a.LockRegion(0x7FFFFFFE, 1));
  EXPECT_FALSE(b.LockRegion(0x7FFFFFFE, 1));
  EXPECT_FALSE(b.LockRegion(0, 0x7FFFFFFF));  // the full range covers it
  c.Close();                                  // closing another handle of the file keeps a's lock
  EXPECT_FALSE(b.LockRegion(0x7FFFFFFE, 1));
  EXPECT_TRUE(a.UnlockRegion(0x7FFFFFFE, 1));
  EXPECT_TRUE(b.LockRegion(0x7FFFFFFE, 1));
  b.Close();  // closing releases the handle's locks
  EXPECT_TRUE(a.LockRegion(0x7FFFFFFE, 1));
}

// ReadAt returns only the 2 bytes left after offset 8. A write at 12 extends the file to 14 bytes,
// and Truncate then shrinks it to 5.
TEST_F(OsFileTest, ReadWriteTruncateAndInjectedFaults) {
  TOsFile f;
  ASSERT_TRUE(f.Open(path, TShareMode::Exclusive, true));
  char buf[8] = {};
  EXPECT_EQ(f.ReadAt(8, buf, 8), 2);  // short at the end
  EXPECT_TRUE(f.WriteAt(12, "ab", 2));
  EXPECT_EQ(f.Size(), 14);
  EXPECT_TRUE(f.Truncate(5));
  EXPECT_EQ(f.Size(), 5);
  // FailWriteAfter = 2 lets the first write succeed and fails the second. PartialBytes = 1 makes
  // the failed write store one byte, so "zw" over "xy" leaves "zy".
  OsFileFaults().FailWriteAfter = 2;
  OsFileFaults().PartialBytes = 1;
  EXPECT_TRUE(f.WriteAt(0, "xy", 2));
  EXPECT_FALSE(f.WriteAt(0, "zw", 2));  // the second write fails after one byte
  EXPECT_EQ(f.ReadAt(0, buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "zy");
  EXPECT_TRUE(f.WriteAt(0, "ok", 2));
  OsFileFaults().FailFlush = true;
  EXPECT_FALSE(f.Flush());
  OsFileFaults().Reset();
  EXPECT_TRUE(f.Flush());
  TOsFile r;
  f.Close();
  ASSERT_TRUE(r.Open(path, TShareMode::Shared, false));
  EXPECT_FALSE(r.WriteAt(0, "no", 2));  // read-only handle
}

// CloseAllFiles closes every handle in the process list, releasing a's exclusive share so b can
// open. The object a still exists and is deleted afterwards.
TEST_F(OsFileTest, ProcessListClosesEverything) {
  int before = TOsFile::OpenFileCount();
  auto* a = new TOsFile;
  ASSERT_TRUE(a->Open(path, TShareMode::Exclusive, true));
  EXPECT_EQ(TOsFile::OpenFileCount(), before + 1);
  TOsFile::CloseAllFiles();
  EXPECT_FALSE(a->IsOpen());
  TOsFile b;
  EXPECT_TRUE(b.Open(path, TShareMode::Exclusive, true));
  delete a;
}

// RenameFile refuses to overwrite an existing target, so the second rename fails once the target
// exists.
TEST_F(OsFileTest, RenameAndDelete) {
  std::string other = dir.filePath("g.bin").toStdString();
  EXPECT_TRUE(TOsFile::RenameFile(path, other));
  EXPECT_FALSE(TOsFile::Exists(path));
  hbtest::WriteFile(QString::fromStdString(path), "x");
  EXPECT_FALSE(TOsFile::RenameFile(path, other));  // never onto an existing file
  EXPECT_TRUE(TOsFile::DeleteFile(other));
  EXPECT_FALSE(TOsFile::Exists(other));
}

}  // namespace
}  // namespace hb
