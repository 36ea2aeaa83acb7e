// An ini file with a prepared file read first: the settings an administrator left beside a
// system-wide program, under the user's own program ini.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/inifile.h"
#include "testutil.h"

namespace {

TEST(IniFilePrepared, PreparedValuesWinAndWritesGoToTheOwnFile) {
  QTemporaryDir dir;
  const QString admin = dir.filePath("admin.ini");
  const QString own = dir.filePath("own.ini");
  const QByteArray adminBytes =
      "[Paths]\r\nData=/srv/uren\r\nTemp=\r\n[Fields]\r\nKlant=Opdrachtgever\r\n";
  ASSERT_TRUE(hbtest::WriteFile(admin, adminBytes));
  ASSERT_TRUE(hbtest::WriteFile(own, "[paths]\r\ndata=data\\\r\ntemp=tmp\r\nLogFile=x.log\r\n"));

  hb::TIniFile ini(own);
  ini.SetPreparedFile(admin);
  EXPECT_EQ(ini.PreparedFileName(), admin);
  // A value of the prepared file wins; an empty one there means "the default": the own one.
  EXPECT_EQ(ini.ReadString("Paths", "Data"), "/srv/uren");
  EXPECT_TRUE(ini.IsPrepared("PATHS", "data"));
  EXPECT_EQ(ini.ReadString("Paths", "Temp"), "tmp");
  EXPECT_FALSE(ini.IsPrepared("Paths", "Temp"));
  EXPECT_EQ(ini.ReadString("Paths", "LogFile"), "x.log");
  EXPECT_EQ(ini.ReadString("Fields", "Klant"), "Opdrachtgever");
  EXPECT_TRUE(ini.SectionExists("Fields"));
  EXPECT_TRUE(ini.ValueExists("Fields", "Klant"));
  EXPECT_EQ(ini.ReadSections(), QStringList({"Paths", "Fields"}));
  // Both files' keys, the prepared file's first and its values winning.
  const QList<QPair<QString, QString>> paths = ini.ReadSectionValues("Paths");
  ASSERT_EQ(paths.size(), 3);
  EXPECT_EQ(paths[0], qMakePair(QString("Data"), QString("/srv/uren")));
  EXPECT_EQ(paths[1], qMakePair(QString("Temp"), QString()));
  EXPECT_EQ(paths[2], qMakePair(QString("LogFile"), QString("x.log")));

  // Writes and deletions touch only the own file; the prepared value still wins.
  EXPECT_TRUE(ini.WriteString("Paths", "Data", "elders\\"));
  EXPECT_TRUE(ini.WriteString("Grid", "Resolutie", "30"));
  EXPECT_TRUE(ini.DeleteKey("Fields", "Klant"));
  EXPECT_EQ(ini.ReadString("Paths", "Data"), "/srv/uren");
  EXPECT_EQ(ini.ReadInteger("Grid", "Resolutie", 15), 30);
  EXPECT_EQ(ini.ReadString("Fields", "Klant"), "Opdrachtgever");
  EXPECT_EQ(hbtest::ReadFile(admin), adminBytes);
  EXPECT_EQ(hb::TIniFile(own).ReadString("Paths", "Data"), "elders\\");

  // A missing prepared file changes nothing.
  hb::TIniFile alone(own);
  alone.SetPreparedFile(dir.filePath("missing.ini"));
  EXPECT_EQ(alone.ReadString("Paths", "Data"), "elders\\");
  EXPECT_FALSE(alone.IsPrepared("Paths", "Data"));
}

}  // namespace
