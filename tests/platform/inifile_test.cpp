/*
 * Tests TIniFile reading and writing against real files in a temporary folder. Reads match names
 * without case, trim values, and use the first occurrence of a key or section. Writes rewrite or
 * insert only the affected lines, keep every other byte and the file's own line-end style, and
 * reach the disk at once, so a second instance sees them. The tests also cover refused names and
 * values, and missing, unreadable or non-UTF-8 files. Finally, they check that a bare file name is
 * looked up in the folder given by HOURBOOK_WINDIR.
 */
#include "platform/inifile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testutil.h"

using hb::TIniFile;

namespace {

// Each test gets its own fresh temporary folder; Path() defaults to "test.ini" inside it.
class IniFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name = "test.ini") const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(IniFileTest, ReadsWithoutRegardToCaseTrimmedAndUnquoted) {
  // The ';' line is a comment, so its '=' does not make a key. "Half" has only an opening quote.
  // The second "Data" and the second "[paths]" section must both be ignored.
  ASSERT_TRUE(hbtest::WriteFile(Path(),
                                "; comment=not a key\r\n"
                                " [Paths] \r\n"
                                "  Data =  data\\sub  \r\n"
                                "Quoted=\"  spaced  \"\r\n"
                                "Half=\"open\r\n"
                                "Empty=\r\n"
                                "Data=second wins not\r\n"
                                "[Grid]\r\n"
                                "Resolutie=30\r\n"
                                "Hex=$1F\r\n"
                                "Bad=12abc\r\n"
                                "Float=1,5\r\n"
                                "[paths]\r\n"
                                "Other=later section of the same name is not read\r\n"));
  TIniFile ini(Path());
  // The section and key match without regard to case. The value is trimmed at both ends, and its
  // inner backslash is kept.
  EXPECT_EQ(ini.ReadString("PATHS", "data", "x"), "data\\sub");
  EXPECT_EQ(ini.ReadString("Paths", "Quoted"), "  spaced  ");
  // Quotes are removed only when both ends have one; a lone opening quote stays part of the value.
  EXPECT_EQ(ini.ReadString("Paths", "Half"), "\"open");
  // A key with an empty value exists, so the empty string is returned rather than the default.
  EXPECT_EQ(ini.ReadString("Paths", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadString("Paths", "Other", "def"), "def");
  EXPECT_EQ(ini.ReadString("Paths", "comment", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("grid", "RESOLUTIE", 15), 30);
  // "$1F" reads as hexadecimal, giving 31. "12abc" is not a whole number, so the default is
  // returned. A comma works as the decimal separator, so "1,5" gives 1.5.
  EXPECT_EQ(ini.ReadInteger("Grid", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("Grid", "Bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Grid", "Missing", 7), 7);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Grid", "Float", 0), 1.5);
  EXPECT_TRUE(ini.ReadBool("Grid", "Resolutie", false));
  EXPECT_TRUE(ini.ValueExists("PATHS", "EMPTY"));
  EXPECT_FALSE(ini.ValueExists("Paths", "Nope"));
  // Keys come from the first "Paths" section only, in file order. The repeated "Data" is listed
  // once.
  EXPECT_EQ(ini.ReadSection("Paths"), QStringList({"Data", "Quoted", "Half", "Empty"}));
  EXPECT_EQ(ini.ReadSections(), QStringList({"Paths", "Grid"}));
}

// The matched line is rewritten as "key=value" without spaces, but it keeps the file's spelling
// "DATA". The missing final line end is left as it was.
TEST_F(IniFileTest, WritesKeepOtherContentByteForByte) {
  const QByteArray before =
      "; kept comment\r\n"
      "[Paths]\r\n"
      "DATA = old \r\n"
      "junk line without equals\r\n"
      "\r\n"
      "[Grid]\r\n"
      "Resolutie=15";  // no line end at the end of the file
  ASSERT_TRUE(hbtest::WriteFile(Path(), before));
  TIniFile ini(Path());
  ASSERT_TRUE(ini.WriteString("paths", "data", "new"));
  EXPECT_EQ(hbtest::ReadFile(Path()), QByteArray(before).replace("DATA = old ", "DATA=new"));

  // A new key goes after the section's last non-blank line, even a junk line, and before the blank
  // line. Appending to a file that ended without a line end first adds one. A new section goes at
  // the end. True is written as 1.
  ASSERT_TRUE(ini.WriteString("Paths", "Temp", "tmp"));
  ASSERT_TRUE(ini.WriteInteger("Grid", "Start", 8));
  ASSERT_TRUE(ini.WriteBool("Options", "Listview", true));
  EXPECT_EQ(hbtest::ReadFile(Path()),
            "; kept comment\r\n"
            "[Paths]\r\n"
            "DATA=new\r\n"
            "junk line without equals\r\n"
            "Temp=tmp\r\n"
            "\r\n"
            "[Grid]\r\n"
            "Resolutie=15\r\n"
            "Start=8\r\n"
            "[Options]\r\n"
            "Listview=1\r\n");

  // EraseSection removes the header and every line up to the next section, including the junk and
  // blank lines.
  ASSERT_TRUE(ini.DeleteKey("GRID", "resolutie"));
  ASSERT_TRUE(ini.EraseSection("paths"));
  EXPECT_EQ(hbtest::ReadFile(Path()),
            "; kept comment\r\n"
            "[Grid]\r\n"
            "Start=8\r\n"
            "[Options]\r\n"
            "Listview=1\r\n");
}

// The missing folders are created on the first write, and a new file uses "\n" line ends. The loop
// alternates equal-size writes between two instances, to check that a change is seen even when the
// file size stays the same.
TEST_F(IniFileTest, EveryWriteIsOnDiskAndChangesOnDiskAreSeen) {
  TIniFile writer(Path("sub/dir/new.ini"));  // missing folders are made
  ASSERT_TRUE(writer.WriteString("S", "K", "één"));
  TIniFile reader(Path("sub/dir/new.ini"));
  EXPECT_EQ(reader.ReadString("s", "k"), "één");
  ASSERT_TRUE(writer.WriteString("S", "K", "two"));
  EXPECT_EQ(reader.ReadString("S", "K"), "two");
  for (int i = 0; i < 20; ++i) {  // writes of the same size in quick succession
    ASSERT_TRUE(writer.WriteString("S", "K", QString("v%1").arg(i % 10)));
    ASSERT_EQ(reader.ReadString("S", "K"), QString("v%1").arg(i % 10));
    ASSERT_TRUE(reader.WriteString("S", "K", QString("w%1").arg(i % 10)));
    ASSERT_EQ(writer.ReadString("S", "K"), QString("w%1").arg(i % 10));
  }
  ASSERT_TRUE(writer.WriteString("S", "K", "two"));
  EXPECT_EQ(hbtest::ReadFile(Path("sub/dir/new.ini")), "[S]\nK=two\n");
}

// Line breaks in a value become single spaces, with "\r\n" counting as one, so the value cannot
// start a new section. The names in the loop are refused and nothing is written for them: '=', a
// line break, ']', an empty section, a blank key, and a leading '[' or ';'.
TEST_F(IniFileTest, NamesAndValuesCannotBreakTheFile) {
  TIniFile ini(Path());
  ASSERT_TRUE(ini.WriteString("A", "Text", "line 1\r\nline 2\n[B]\nX=1"));
  EXPECT_EQ(ini.ReadString("A", "Text"), "line 1 line 2 [B] X=1");
  EXPECT_FALSE(ini.SectionExists("B"));
  for (auto [section, key] : {std::pair<const char*, const char*>{"A", "k=v"},
                              {"A", "k\nx"},
                              {"A]", "k"},
                              {"", "k"},
                              {"A", " "},
                              {"A", "[B]"},
                              {"A", ";c"}}) {
    EXPECT_FALSE(ini.WriteString(section, key, "v")) << section << "/" << key;
  }
  EXPECT_EQ(ini.ReadSections(), QStringList({"A"}));
  EXPECT_EQ(ini.ReadSection("A"), QStringList({"Text"}));
}

// A missing file or a folder reads as empty and returns defaults. Writing to a folder fails.
TEST_F(IniFileTest, MissingOrUnreadableFilesReadAsEmpty) {
  TIniFile missing(Path("none.ini"));
  EXPECT_EQ(missing.ReadString("A", "B", "def"), "def");
  EXPECT_TRUE(missing.ReadSections().isEmpty());

  TIniFile folder(dir_.path());  // a folder, not a file
  EXPECT_EQ(folder.ReadInteger("A", "B", 5), 5);
  EXPECT_FALSE(folder.WriteString("A", "B", "c"));

  ASSERT_TRUE(hbtest::WriteFile(Path("locked.ini"), "[A]\nB=secret\n"));
  QFile::setPermissions(Path("locked.ini"), QFileDevice::Permissions());
  TIniFile locked(Path("locked.ini"));
  // This runs only when the file really cannot be opened; a root user can read it anyway. The
  // write is refused because rewriting would drop content that could not be read.
  if (!QFile(Path("locked.ini")).open(QIODevice::ReadOnly)) {  // root reads anything
    EXPECT_EQ(locked.ReadString("A", "B", "def"), "def");
    EXPECT_FALSE(locked.WriteString("A", "C", "d"));  // would lose the unseen content
  }
  QFile::setPermissions(Path("locked.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  // The explicit length of 20 keeps the NUL bytes. The garbage before "[A]" must not hide that
  // section. Bytes that are not valid UTF-8 are read as Windows-1252.
  ASSERT_TRUE(
      hbtest::WriteFile(Path("binary.ini"), QByteArray("\0\xff[\0=\n[A]\nB=\xe9t\xe9 \x80\n", 20)));
  TIniFile binary(Path("binary.ini"));
  EXPECT_EQ(binary.ReadString("A", "B"), QString::fromUtf8("été €"));  // Windows-1252 bytes

  // A leading UTF-8 byte order mark is skipped, so the first section name still matches.
  ASSERT_TRUE(hbtest::WriteFile(Path("bom.ini"), "\xEF\xBB\xBF[Options]\nLanguage=NL\n"));
  TIniFile bom(Path("bom.ini"));
  EXPECT_EQ(bom.ReadString("Options", "Language"), "NL");
}

// A bare name resolves to the HOURBOOK_WINDIR folder when the instance is built, since the
// variable is unset before any read. The file on disk is matched without case, and FileName
// reports the spelling found on disk.
TEST_F(IniFileTest, BareNameLiesInWindowsFolderAndNamesMatchWithoutCase) {
  QTemporaryDir windir;
  qputenv("HOURBOOK_WINDIR", windir.path().toUtf8());
  ASSERT_TRUE(hbtest::WriteFile(windir.filePath("HBLITE.INI"), "[a]\nb=c\n"));
  TIniFile ini("hblite.ini");
  qunsetenv("HOURBOOK_WINDIR");
  EXPECT_EQ(ini.FileName(), windir.filePath("HBLITE.INI"));
  EXPECT_EQ(ini.ReadString("A", "B"), "c");
}

}  // namespace

namespace {

// Lines ending in a lone CR are read. Writes keep CR as the line end, both for the appended key
// and for the line end added at the end of the file.
TEST_F(IniFileTest, CrOnlyLineEndsAreReadAndKept) {
  ASSERT_TRUE(hbtest::WriteFile(Path(), "[Paths]\rData=data\\\rLog=x.log\r[Grid]\rResolutie=30"));
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("Paths", "Data"), "data\\");
  EXPECT_EQ(ini.ReadString("Paths", "Log"), "x.log");
  EXPECT_EQ(ini.ReadInteger("Grid", "Resolutie", 15), 30);
  ASSERT_TRUE(ini.WriteString("Paths", "Data", "d2\\"));
  ASSERT_TRUE(ini.WriteString("Grid", "New", "1"));
  EXPECT_EQ(hbtest::ReadFile(Path()),
            "[Paths]\rData=d2\\\rLog=x.log\r[Grid]\rResolutie=30\rNew=1\r");
}

// WritePath refuses every form of line break and a NUL. WriteString refuses a NUL, even though it
// flattens line breaks. A refused write leaves the file's bytes exactly as they were.
TEST_F(IniFileTest, PathsWithLineBreaksAndValuesWithNulAreRefused) {
  TIniFile ini(Path());
  ASSERT_TRUE(ini.WritePath("Paths", "Data", "/srv/uren data/"));
  const QByteArray before = hbtest::ReadFile(Path());
  const QString bad[] = {"a\nb", "a\rb", "a\r\nb", QString("a") + QChar(0) + "b"};
  for (const QString& path : bad) EXPECT_FALSE(ini.WritePath("Paths", "Data", path));
  EXPECT_FALSE(ini.WriteString("Paths", "Other", QString("x") + QChar(0) + "y"));
  EXPECT_EQ(hbtest::ReadFile(Path()), before);
  EXPECT_EQ(ini.ReadString("Paths", "Data"), "/srv/uren data/");
}

}  // namespace
