// hbdbf on damaged and lost index files, tables held by another program and tables on
// read-only media: reindex rebuilds a damaged .CDX from the tag definitions it can still
// read, index creates a tag by hand, and the messages say what is wrong.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "dbf/cdxfile.h"
#include "dbf/dbfbuilder.h"
#include "dbf/dbffields.h"
#include "dbf/hbdbftool.h"
#include "dbf/indexdbfsource.h"
#include "testutil.h"

namespace hb {
namespace {

struct TRun {
  int Rc;
  QString Out, Err;
};

TRun RunTool(const QStringList& args) {
  QString o, e;
  QTextStream out(&o), err(&e);
  int rc = RunDbfTool(args, out, err);
  out.flush();
  err.flush();
  return {rc, o, e};
}

// Where a tag of the fixture's index lives in the file.
struct TTagPlace {
  uint32_t Header = 0;
  uint32_t Root = 0;
};

class HbdbfRepair : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The table and index are set up under the temporary directory, so each test starts from new
    // files and leaves nothing behind.
    dbf = dir.filePath("HOURS.DBF");
    cdx = dir.filePath("HOURS.CDX");
    {
      // The block ends the builder's life before TDbfFields opens the same file for writing.
      TFoxBuilder b(dbf.toStdString());
      b.AddField("WHO", 'C', 0, 10);
      b.AddField("START", 'C', 0, 12);
      b.AddField("QTY", 'N', 0, 6);
      b.Finish();
    }
    TDbfFields t;
    t.Open(dbf.toStdString(), false, true);
    // Record i gets WHO as i % 4 padded with zeros to 10 characters, START as 1000 * i
    // right-aligned in 12 characters, and QTY as i % 7. For example, i = 6 gives "0000000002", "
    // 6000" and 6.
    for (int i = 1; i <= 60; ++i) {
      t.BlankRecord();
      t.WriteTextByName("WHO", QString::number(i % 4).rightJustified(10, '0').toStdString());
      t.WriteTextByName("START", QString::number(1000 * i).rightJustified(12).toStdString());
      t.WriteNumberByName("QTY", i % 7);
      t.AppendRecord();
    }
  }

  // The three tags of the index, built from the table.
  void BuildIndex() {
    // The table is opened for reading only, and TDbfIndexSource supplies its records for the keys
    // of each new tag.
    TDbfFields t;
    t.Open(dbf.toStdString(), false, false);
    TDbfIndexSource source(t);
    auto index = TCdxFile::OpenOrCreate(cdx.toStdString(), false, &source);
    // CreateTag takes name, key, FOR, unique and descending, in that order. This matches kTags:
    // QTY is descending with a FOR, and WHOU is unique.
    index->CreateTag("TIJD", "WHO+START", "", false, false);
    index->CreateTag("QTY", "QTY", "QTY > 2", false, true);
    index->CreateTag("WHOU", "WHO", "", true, false);
    // The header offset and root of each tag are kept so that a damage case can overwrite exactly
    // the tag header or its tree.
    for (const char* name : {"TIJD", "QTY", "WHOU"}) {
      TCdxTag* tag = index->FindCdxTag(name);
      places[name] = {tag->HeaderOffset(), tag->Header().Root};
    }
  }

  // Writes length copies of byte at offset, straight into the .CDX file and past the engine.
  // Nothing checks that the range lies inside the file.
  void Overwrite(uint32_t offset, int length, char byte) {
    QFile f(cdx);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(offset);
    f.write(QByteArray(length, byte));
  }

  QTemporaryDir dir;
  QString dbf, cdx;
  std::map<std::string, TTagPlace> places;
};

// The tag definitions of an index file, one line each: name, key, FOR, flags.
QString Tags(const QString& cdx) {
  // No record source is given, because only the tag definitions are read and no key is built.
  auto index = TCdxFile::Open(cdx.toStdString(), false, false, nullptr);
  QString out;
  for (int i = 0; i < index->TagCount(); ++i) {
    TIndexTag* t = index->Tag(i);
    out += QString::fromStdString(t->Name() + "|" + t->KeyExpression() + "|" +
                                  t->ForExpression() + (t->Unique() ? "|unique" : "") +
                                  (t->Descending() ? "|descending" : "") + "\n");
  }
  return out;
}

// In directory order, which is the order of the names.
const char* kTags =
    "QTY|QTY|QTY > 2|descending\n"
    "TIJD|WHO+START|\n"
    "WHOU|WHO||unique\n";

// Each case builds a fresh index, damages one part of it and runs reindex. The exit code is 0 when
// every tag came back and 1 when a tag was lost. check must pass in both cases.
TEST_F(HbdbfRepair, ReindexRebuildsADamagedIndexFromTheDefinitionsItStillHolds) {
  struct TCase {
    const char* What;
    std::function<void(HbdbfRepair&)> Damage;
    int Rc;
    QStringList Out;  // lines the output must hold
  };
  const TCase cases[] = {
      {"directory header overwritten: the directory leaf is found by looking at every block",
       [](HbdbfRepair& f) { f.Overwrite(0, 512, '\xFF'); }, 0,
       {"Rebuilt 3 tags of ", "QTY, TIJD, WHOU"}},
      {"the tree of a tag overwritten: a plain reindex rewrites it",
       [](HbdbfRepair& f) { f.Overwrite(f.places["TIJD"].Root, 512, '\x7F'); }, 0,
       {"Reindexed 3 tags of "}},
      {"one tag header overwritten: the others are rebuilt, the lost one is named",
       [](HbdbfRepair& f) { f.Overwrite(f.places["QTY"].Header + 512, 512, '\x01'); }, 1,
       {"Rebuilt 2 tags of ", "TIJD, WHOU",
        "Tag QTY is lost: its definition cannot be read; create it with hbdbf index"}},
  };
  // Removing the .CDX and any .damaged copy first keeps one case's output from reaching the next.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    QFile::remove(cdx);
    QFile::remove(cdx + ".damaged");
    BuildIndex();
    c.Damage(*this);
    TRun r = RunTool({"reindex", dbf});
    EXPECT_EQ(r.Rc, c.Rc) << r.Out.toStdString() << r.Err.toStdString();
    for (const QString& line : c.Out) EXPECT_TRUE(r.Out.contains(line)) << r.Out.toStdString();
    TRun check = RunTool({"check", dbf});
    EXPECT_EQ(check.Rc, 0) << check.Out.toStdString() << check.Err.toStdString();
    // kTags is compared only when all three tags survived. After the lost-tag case the index holds
    // just TIJD and WHOU.
    if (c.Rc == 0) EXPECT_EQ(Tags(cdx), kTags);
  }
  // The lost tag is made again by hand, with its flags.
  TRun made = RunTool({"index", dbf, "qty", "QTY", "--for", "QTY > 2", "--descending"});
  ASSERT_EQ(made.Rc, 0) << made.Err.toStdString();
  EXPECT_TRUE(made.Out.contains("Created tag QTY (34 keys) in ")) << made.Out.toStdString();
  EXPECT_EQ(RunTool({"check", dbf}).Rc, 0);
}

TEST_F(HbdbfRepair, ReindexSaysSoWhenNoDefinitionCanBeRead) {
  BuildIndex();
  // The whole file is replaced by 0x55 bytes of the same length, so no tag header survives
  // anywhere.
  const QByteArray garbage(int(QFileInfo(cdx).size()), '\x55');
  ASSERT_TRUE(hbtest::WriteFile(cdx, garbage));
  TRun r = RunTool({"reindex", dbf});
  EXPECT_EQ(r.Rc, 2);
  EXPECT_TRUE(r.Err.contains("no tag definition can be read from the damaged index file"))
      << r.Err.toStdString();
  EXPECT_TRUE(r.Err.contains("hbdbf index TABLE TAG EXPRESSION")) << r.Err.toStdString();
  // When nothing can be rebuilt, reindex leaves the file untouched and makes no .damaged copy.
  EXPECT_EQ(hbtest::ReadFile(cdx), garbage);  // nothing changed
  EXPECT_FALSE(QFile::exists(cdx + ".damaged"));

  // A table without index file: reindex points at index.
  QFile::remove(cdx);
  r = RunTool({"reindex", dbf});
  EXPECT_EQ(r.Rc, 2);
  EXPECT_TRUE(r.Err.contains("has no index file (.CDX); create its tags with hbdbf index"))
      << r.Err.toStdString();
}

TEST_F(HbdbfRepair, IndexCreatesAndReplacesTags) {
  TRun r = RunTool({"index", dbf, "TIJD", "WHO+START"});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  // There is no FOR condition, so there is one key per record: 60.
  EXPECT_EQ(r.Out, "Created tag TIJD (60 keys) in " + cdx + "\n");
  EXPECT_TRUE(r.Err.contains("Reading records for a tag (60)")) << r.Err.toStdString();
  ASSERT_EQ(RunTool({"index", dbf, "QTY", "QTY", "--for", "QTY > 2", "--descending"}).Rc, 0);
  ASSERT_EQ(RunTool({"index", dbf, "WHOU", "WHO", "--unique"}).Rc, 0);
  EXPECT_EQ(Tags(cdx), kTags);
  // The same name again replaces the tag.
  ASSERT_EQ(RunTool({"index", dbf, "WHOU", "WHO", "--unique"}).Rc, 0);
  EXPECT_EQ(Tags(cdx), kTags);
  EXPECT_EQ(RunTool({"check", dbf}).Rc, 0);
  // The key is WHO "0000000002" followed by START 2000 right-aligned in 12 characters. Only record
  // 2 has both values; record 6 has the same WHO but START 6000.
  TRun seek = RunTool({"seek", dbf, "TIJD", "0000000002        2000"});
  EXPECT_EQ(seek.Out, "2\n");

  struct TBad {
    QStringList Args;
    const char* Err;
  };
  const TBad bad[] = {
      {{"index", dbf, "X"}, "index needs a table, a tag and an expression"},
      {{"index", dbf, "ELEVENCHARS", "WHO"}, "a tag name has at most 10 characters"},
      {{"index", dbf, "X", "NOFIELD+1"}, "NOFIELD"},
      {{"index", dbf, "X", "WHO", "--for"}, "--for needs a value"},
  };
  // Each bad call must fail with exit code 2 and leave the index as it was, as the check after the
  // loop shows.
  for (const TBad& b : bad) {
    TRun e = RunTool(b.Args);
    EXPECT_EQ(e.Rc, 2) << b.Args.join(' ').toStdString();
    EXPECT_TRUE(e.Err.contains(b.Err)) << e.Err.toStdString();
  }
  EXPECT_EQ(Tags(cdx), kTags);
}

TEST_F(HbdbfRepair, TableHeldByAnotherProgramIsSaidToBeInUse) {
  BuildIndex();
  TDbfFields holder;
  // The exclusive handle stays open while every command runs, so each tool run meets a locked
  // table.
  holder.Open(dbf.toStdString(), false, true);  // exclusive, as the running program holds it
  for (const char* cmd : {"dump", "check", "reindex", "info"}) {
    TRun r = RunTool({cmd, dbf});
    EXPECT_EQ(r.Rc, 2) << cmd;
    EXPECT_EQ(r.Err, "hbdbf: File " + dbf + " is in use by another program\n") << cmd;
  }
  TRun r = RunTool({"index", dbf, "X", "WHO"});
  EXPECT_TRUE(r.Err.contains("is in use by another program")) << r.Err.toStdString();
}

// The built tool on a read-only file system: a user namespace mounts a small file system,
// fills it and makes it read-only. Skipped where user namespaces are not allowed.
TEST_F(HbdbfRepair, ReadOnlyMediaAreReadAndWritingIsRefusedClearly) {
  BuildIndex();
  const QString mount = dir.filePath("ro");
  QDir().mkpath(mount);
  const QString tool = hbtest::BinaryPath("hbdbf");
  // Exit code 77 marks a failed mount or remount, so the test skips instead of failing. stderr of
  // each command is merged into stdout so the lines can be matched in order.
  const QString script =
      "mount -t tmpfs none '" + mount + "' || exit 77\n"
      "cp '" + dbf + "' '" + cdx + "' '" + mount + "/' && mount -o remount,ro '" + mount +
      "' || exit 77\n"
      "echo '== check'; '" + tool + "' check '" + mount + "/HOURS.DBF' 2>&1\n"
      "echo '== seek'; '" + tool + "' seek '" + mount + "/HOURS.DBF' TIJD '0000000001' --partial 2>&1\n"
      "echo '== reindex'; '" + tool + "' reindex '" + mount + "/HOURS.DBF' 2>&1; echo rc=$?\n";
  QProcess p;
  // unshare -r maps the caller to root in a new user namespace and -m gives it its own mount
  // namespace. Together they let an ordinary user mount the tmpfs.
  p.start("unshare", {"-rm", "sh", "-c", script});
  ASSERT_TRUE(p.waitForFinished(30000));
  if (p.exitCode() == 77 || p.error() == QProcess::FailedToStart)
    GTEST_SKIP() << "no user namespace for a read-only mount here";
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  // check and seek must still work on the read-only copy; only writing is refused.
  EXPECT_TRUE(out.contains("== check\nOK: 3 tags match the table\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("== seek\n1\n")) << out.toStdString();
  // reindex must name the read-only file system and exit with code 2.
  EXPECT_TRUE(out.contains("HOURS.DBF is on a read-only file system\nrc=2")) << out.toStdString();
}

}  // namespace
}  // namespace hb
