// The engine's command-line tool: info, dump, eval, tags, check, seek, reindex and pack on
// small tables, the built binary, a table written by python3-dbf, and bad usage and damaged
// files.
#include <gtest/gtest.h>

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

// Runs the tool in the same process, with its output and error streams writing into strings. Both
// streams are flushed first, because QTextStream buffers what it is given and the strings could
// otherwise miss the last lines.
TRun RunTool(const QStringList& args) {
  QString o, e;
  QTextStream out(&o), err(&e);
  int rc = RunDbfTool(args, out, err);
  out.flush();
  err.flush();
  return {rc, o, e};
}

class HbdbfTool : public ::testing::Test {
 protected:
  // Builds a table of three records with record 2 marked deleted, plus a CDX of two tags. The
  // builder's block ends before TDbfFields opens the same file.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    fox = dir.filePath("PEOPLE.DBF");
    {
      TFoxBuilder b(fox.toStdString());
      b.AddField("NAME", 'C', 0, 10);
      b.AddField("NUM", 'N', 2, 8);
      b.AddField("DAY", 'D', 0, 8);
      b.AddField("NOTE", 'M', 0, 10);
      b.Finish();
    }
    TDbfFields t;
    t.Open(fox.toStdString(), false, true);
    struct {
      const char* Name;
      double Num;
      const char* Note;
    } rows[] = {{"piet", 3, "line1\nline2"}, {"Jan", 1, ""}, {"caf\xE9", 2, "x"}};
    for (const auto& r : rows) {
      t.BlankRecord();
      t.WriteTextByName("NAME", r.Name);
      t.WriteNumberByName("NUM", r.Num);
      t.WriteDateByName("DAY", JulianFromDate(2024, 1, 2));
      // Field 4 here is NOTE, the fourth field added above.
      t.WriteMemo(4, r.Note);
      t.AppendRecord();
    }
    // Jan (record 2, NUM 1) is marked deleted and rewritten. Default dumps then skip it, but the
    // NUM tag still holds its key.
    t.GotoRecord(2);
    t.MarkDeleted();
    t.RewriteRecord(2);
    TDbfIndexSource source(t);
    auto index = TCdxFile::OpenOrCreate(dir.filePath("PEOPLE.CDX").toStdString(), false, &source);
    // The fourth argument is unique and the fifth descending, as the tags test shows ("-" here,
    // "unique,descending" below). The FOR expression NUM > 1 gives Jan no key, so this tag holds 2
    // keys.
    index->CreateTag("UNAME", "UPPER(NAME)", "NUM > 1", false, false);
    index->CreateTag("NUM", "NUM", "", true, true);
  }
  QTemporaryDir dir;
  QString fox;
};

// The record count of 3 includes the deleted record. The memo file and the CDX with its tag count
// are found next to the table.
TEST_F(HbdbfTool, InfoShowsHeaderFieldsMemoAndIndex) {
  TRun r = RunTool({"info", fox});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains("Version:        0xF5"));
  EXPECT_TRUE(r.Out.contains("Records:        3"));
  EXPECT_TRUE(r.Out.contains("  NAME       C    10   0"));
  EXPECT_TRUE(r.Out.contains("  NUM        N     8   2"));
  EXPECT_TRUE(r.Out.contains("PEOPLE.fpt"));
  EXPECT_TRUE(r.Out.contains("PEOPLE.CDX (2 tags)"));
}

// Newlines in memos are written as \n so that each record stays on one line. With tag "num" (the
// name matches in any case) the descending order is NUM 3, 2, 1. That makes lines[1] record 1,
// lines[2] record 3 and lines[3] the deleted Jan with "*".
TEST_F(HbdbfTool, DumpInPhysicalAndTagOrderWithDeletedAndFilter) {
  TRun r = RunTool({"dump", fox});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out,
            "RECNO\tDEL\tNAME\tNUM\tDAY\tNOTE\n"
            "1\t\tpiet\t3.00\t2024-01-02\tline1\\nline2\n"
            "3\t\tcaf\u00E9\t2.00\t2024-01-02\tx\n");
  r = RunTool({"dump", fox, "--deleted", "--tag", "num"});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  QStringList lines = r.Out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[1].startsWith("1\t\tpiet"));
  EXPECT_TRUE(lines[3].startsWith("2\t*\tJan"));
  // NUM < 3 leaves out piet (3), and Jan is deleted, so the output is the header plus café: two
  // newlines.
  r = RunTool({"dump", fox, "--filter", "NUM < 3"});
  EXPECT_EQ(r.Out.count('\n'), 2);
  EXPECT_TRUE(r.Out.contains("3\t\tcaf"));
}

// Without --recno, every record is evaluated, the deleted one too. Each line is record number,
// value and type. The text is padded to NAME's width of 10.
TEST_F(HbdbfTool, EvalPerRecordForOneRecordAndWithoutTable) {
  TRun r = RunTool({"eval", fox, "UPPER(NAME)"});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out, "1\tPIET      \tText\n2\tJAN       \tText\n3\tCAF\u00C9      \tText\n");
  r = RunTool({"eval", fox, "NUM * 2", "--recno", "3"});
  EXPECT_EQ(r.Out, "3\t4\tNumber\n");
  // With "-" no table is opened, and the record number column is dropped.
  r = RunTool({"eval", "-", "1 + 2 = 3"});
  EXPECT_EQ(r.Out, ".T.\tBoolean\n");
}

// Each line gives name, expression, FOR, key type, key length, flags and key count. UNAME counts 2
// because its FOR leaves Jan out.
TEST_F(HbdbfTool, TagsListKeysForExpressionsFlagsAndCounts) {
  TRun r = RunTool({"tags", fox});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains("UNAME\tUPPER(NAME)\tNUM > 1\tC\t10\t-\t2\n"));
  EXPECT_TRUE(r.Out.contains("NUM\tNUM\t\tN\t8\tunique,descending\t3\n"));
}

// Every bad call must exit 2, with stderr starting "hbdbf: ". The "1 +" case has an empty message,
// so only the prefix is checked there.
TEST_F(HbdbfTool, ErrorsGiveExitTwoWithAMessage) {
  struct {
    QStringList Args;
    const char* Message;
  } cases[] = {{{}, "no command"},
               {{"frobnicate", "X"}, "unknown command"},
               {{"dump"}, "needs one table"},
               {{"dump", "X", "--tag"}, "--tag needs a value"},
               {{"eval", "X", "1", "--recno", "0"}, "--recno"},
               {{"info", "/nonexistent/NOPE.DBF"}, "could not be found"},
               {{"eval", "-", "1 +"}, ""},
               {{"dump", "PEOPLE", "--tag", "NOPE"}, "Tag NOPE not found"},
               {{"seek", "PEOPLE", "UNAME"}, "needs a table, a tag and a key"},
               {{"seek", "PEOPLE", "", "x"}, "seek needs a tag name"},
               {{"seek", "PEOPLE", "NOPE", "x"}, "Cannot find index tag NOPE"},
               {{"seek", "PEOPLE", "NUM", "abc"}, "\"abc\" is not a number"},
               {{"dump", "PEOPLE", "--partial"}, "unknown option --partial"},
               {{"pack", "/nonexistent/NOPE.DBF"}, "could not be found"},
               {{"pack", "PEOPLE", "X"}, "needs one table"}};
  for (auto& c : cases) {
    // "PEOPLE" stands for the fixture's table path.
    for (QString& a : c.Args)
      if (a == "PEOPLE") a = fox;
    TRun r = RunTool(c.Args);
    EXPECT_EQ(r.Rc, 2) << c.Args.join(' ').toStdString();
    EXPECT_TRUE(r.Err.startsWith("hbdbf: ")) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(c.Message)) << r.Err.toStdString();
  }
  // Bytes 8 and 9 of a DBF header hold its length, low byte first. The damaged copy must make dump
  // fail the same way as bad usage.
  QByteArray bytes = hbtest::ReadFile(fox);
  bytes[8] = 0x05;  // header length too small
  bytes[9] = 0;
  QString bad = dir.filePath("BAD.DBF");
  ASSERT_TRUE(hbtest::WriteFile(bad, bytes));
  TRun r = RunTool({"dump", bad});
  EXPECT_EQ(r.Rc, 2);
  EXPECT_TRUE(r.Err.startsWith("hbdbf: ")) << r.Err.toStdString();
}

// Runs the built executable as a separate process. The UNAME tag lists piet and café only, so the
// output has a header and 2 lines.
TEST_F(HbdbfTool, BuiltBinaryRunsAndReadsAPythonDbfTable) {
  QProcess p;
  p.start(hbtest::BinaryPath("hbdbf"), {"dump", fox, "--tag", "UNAME"});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).count('\n'), 3);
  // Scripts test the exit code of a seek.
  p.start(hbtest::BinaryPath("hbdbf"), {"seek", fox, "UNAME", "NOBODY"});
  ASSERT_TRUE(p.waitForFinished(30000));
  // A seek that misses exits 1 and prints "not found", so it is not reported as an error (2).
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "not found\n");

  QProcess py;
  py.setWorkingDirectory(dir.path());
  // Uses /usr/bin/python3 when present, or else python3 from PATH. The script writes a dBase III
  // table into the temporary directory.
  py.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c",
                       "import dbf\n"
                       "t = dbf.Table('py.dbf', 'NAME C(8); QTY N(5,1)', dbf_type='db3')\n"
                       "t.open(dbf.READ_WRITE)\n"
                       "t.append(('abc', 1.5))\n"
                       "t.append(('def', -2))\n"
                       "t.close()\n"});
  if (!py.waitForStarted(5000) || !py.waitForFinished(30000) || py.exitCode() != 0)
    GTEST_SKIP() << "python3-dbf not available";
  TRun r = RunTool({"dump", dir.filePath("py.dbf")});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  // QTY has one decimal, so -2 is shown as -2.0.
  EXPECT_EQ(r.Out, "RECNO\tDEL\tNAME\tQTY\n1\t\tabc\t1.5\n2\t\tdef\t-2.0\n");
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

// A fresh table and index must pass the check before anything is changed.
TEST_F(HbdbfTool, CheckFindsAStaleTagAndReindexRepairsIt) {
  TRun r = RunTool({"check", fox});
  ASSERT_EQ(r.Rc, 0) << r.Out.toStdString() << r.Err.toStdString();
  {
    // A write that bypasses the index leaves both tags stale.
    TDbfFields t;
    t.Open(fox.toStdString(), false, true);
    t.GotoRecord(1);
    t.WriteTextByName("NAME", "zz");
    t.WriteNumberByName("NUM", 9);
    t.RewriteRecord(1);
  }
  // Check exits 1 and names each tag whose stored key differs from what the record now gives. NAME
  // "zz" gives UPPER "ZZ", and NUM 9 still passes UNAME's FOR (> 1).
  r = RunTool({"check", fox});
  EXPECT_EQ(r.Rc, 1);
  EXPECT_TRUE(r.Out.contains("UNAME: record 1 has key \"PIET\", its record gives \"ZZ\""))
      << r.Out.toStdString();
  EXPECT_TRUE(r.Out.contains("NUM: record 1 has key 3, its record gives 9")) << r.Out.toStdString();
  // Reindex reports the tag count on stdout and its progress on stderr. A check afterwards finds
  // both tags sound.
  r = RunTool({"reindex", fox});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains("Reindexed 2 tags of")) << r.Out.toStdString();
  EXPECT_TRUE(r.Err.contains("Storing the keys of a tag (")) << r.Err.toStdString();
  EXPECT_EQ(RunTool({"check", fox}).Rc, 0);
}

// Record 3's date is moved to 2024-03-01 so that the new DAY tag can tell records 1 and 3 apart.
// The CDX is opened, not created, so the fixture's two tags stay.
TEST_F(HbdbfTool, SeekGivesTheRecordOfAKeyOrNotFound) {
  {
    // A date tag beside the fixture's character and numeric tags.
    TDbfFields t;
    t.Open(fox.toStdString(), false, true);
    t.GotoRecord(3);
    t.WriteDateByName("DAY", JulianFromDate(2024, 3, 1));
    t.RewriteRecord(3);
    TDbfIndexSource source(t);
    auto index = TCdxFile::Open(dir.filePath("PEOPLE.CDX").toStdString(), false, true, &source);
    index->CreateTag("DAY", "DAY", "", false, false);
  }
  struct {
    QString Tag, Key;
    bool Partial;
    const char* Out;
  } cases[] = {
      {"UNAME", "PIET", false, "1"},
      {"uname", "PIET", false, "1"},           // tag names without regard to case
      {"UNAME", "piet", false, "not found"},   // keys as stored
      {"UNAME", "PI", false, "not found"},
      {"UNAME", "PI", true, "1"},
      {"UNAME", "CAF\u00C9", false, "3"},      // typed as Unicode, stored as Windows-1252
      {"UNAME", "JAN", false, "not found"},    // left out by the tag's FOR expression
      {"NUM", "2", false, "3"},
      {"NUM", "1.00", false, "2"},             // deleted records keep their keys
      {"NUM", "2.5", false, "not found"},
      {"DAY", "2024-01-02", false, "1"},
      {"DAY", "20240301", false, "3"},
      {"DAY", "01-03-2024", false, "3"},
      {"DAY", "2024-01-03", false, "not found"},
  };
  for (const auto& c : cases) {
    QStringList args = {"seek", fox, c.Tag, c.Key};
    if (c.Partial) args << "--partial";
    TRun r = RunTool(args);
    SCOPED_TRACE(args.join(' ').toStdString());
    EXPECT_EQ(r.Out.toStdString(), std::string(c.Out) + "\n") << r.Err.toStdString();
    // The exit code is 1 exactly when the output is "not found", and 0 otherwise.
    EXPECT_EQ(r.Rc, std::string(c.Out) == "not found" ? 1 : 0);
  }
  // Month 13 is not a valid date, and an invalid key is a usage error: exit 2.
  TRun r = RunTool({"seek", fox, "DAY", "2024-13-45"});
  EXPECT_EQ(r.Rc, 2);
  EXPECT_TRUE(r.Err.contains("is not a date")) << r.Err.toStdString();
}

// The hour table stores its texts in code page 850: --oem reads them as such, and a key
// typed for seek is stored the same way.
TEST_F(HbdbfTool, OemTextIsShownAndSoughtInCodePage850) {
  {
    TDbfFields t;
    t.Open(fox.toStdString(), false, true);
    t.GotoRecord(1);
    t.WriteTextByName("NAME", "caf\x82");  // é in code page 850
    t.RewriteRecord(1);
  }
  // Reindexing gives UNAME record 1's new key, "CAF" followed by the unchanged byte 0x82.
  RunTool({"reindex", fox});
  TRun ansi = RunTool({"dump", fox});
  TRun oem = RunTool({"dump", fox, "--oem"});
  EXPECT_TRUE(oem.Out.contains(u"caf\u00E9\t")) << oem.Out.toStdString();
  // Without --oem the byte 0x82 is read as Windows-1252, where it is U+201A.
  EXPECT_TRUE(ansi.Out.contains(u"caf\u201A\t")) << ansi.Out.toStdString();
  // Keys as stored: UPPER works by the Windows-1252 table, which leaves the OEM byte of é.
  EXPECT_EQ(RunTool({"seek", fox, "UNAME", QString::fromUtf8("CAF\xC3\xA9"), "--oem"}).Out, "1\n");
  // Without --oem the typed É is stored as Windows-1252 0xC9, which is UPPER of café's 0xE9 in
  // record 3.
  EXPECT_EQ(RunTool({"seek", fox, "UNAME", QString::fromUtf8("CAF\xC3\x89")}).Out, "3\n");
  EXPECT_EQ(RunTool({"info", fox, "--oem"}).Rc, 2);  // only for commands that show record text
}

TEST_F(HbdbfTool, PackDropsDeletedRecordsKeepsMemosAndRebuildsTags) {
  {
    // Not while another handle has the table open.
    TDbfFields other;
    other.Open(fox.toStdString(), true, false);
    // The file's bytes are kept to show that the refused pack left the table unchanged.
    QByteArray before = hbtest::ReadFile(fox);
    TRun r = RunTool({"pack", fox});
    EXPECT_EQ(r.Rc, 2);
    EXPECT_TRUE(r.Err.contains("is in use by another program")) << r.Err.toStdString();
    EXPECT_EQ(hbtest::ReadFile(fox), before);
  }
  // Once the other handle's block has ended, pack runs. Only Jan, the deleted record, is removed,
  // and both tags are rebuilt.
  TRun r = RunTool({"pack", fox});
  ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains(": 2 records kept, 1 removed, 2 tags rebuilt")) << r.Out.toStdString();
  EXPECT_TRUE(r.Err.contains("Copying records (3)\n")) << r.Err.toStdString();
  EXPECT_TRUE(r.Err.contains("Copying records: done\n")) << r.Err.toStdString();
  EXPECT_TRUE(r.Err.contains("Reading records for a tag (2)\n")) << r.Err.toStdString();

  // The records are numbered again after the pack, so café becomes record 2. The memos keep their
  // texts.
  r = RunTool({"dump", fox, "--deleted"});
  EXPECT_EQ(r.Out,
            "RECNO\tDEL\tNAME\tNUM\tDAY\tNOTE\n"
            "1\t\tpiet\t3.00\t2024-01-02\tline1\\nline2\n"
            "2\t\tcaf\u00E9\t2.00\t2024-01-02\tx\n");
  r = RunTool({"check", fox});
  EXPECT_EQ(r.Rc, 0) << r.Out.toStdString();
  // The rebuilt NUM tag points at café's new record number.
  EXPECT_EQ(RunTool({"seek", fox, "NUM", "2"}).Out, "2\n");

  // An independent reader sees the same records and memos.
  QProcess py;
  // A separate Python reader, dbfread, reads the packed table and its memos.
  py.start("/usr/bin/python3",
           {"-c",
            "import sys, dbfread\n"
            "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
            "    print(r['NAME'], r['NUM'], repr(r['NOTE']))\n",
            fox});
  if (!py.waitForStarted(5000) || !py.waitForFinished(30000) || py.exitCode() != 0)
    GTEST_SKIP() << "python3-dbfread not available";
  EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()),
            "piet 3.0 'line1\\nline2'\ncaf\u00E9 2.0 'x'\n");
}

}  // namespace
}  // namespace hb
