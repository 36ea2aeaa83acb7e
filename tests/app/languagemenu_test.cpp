// The language menu of the main window: the languages beside the program, and a switch that
// stores the code and ends the run for a restart.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "app/frmmain.h"
#include "app/startup.h"
#include "platform/dialogservice.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/singleinstance.h"
#include "support/langstartup.h"
#include "support/localizer.h"
#include "support/persinstellingen.h"
#include "testutil.h"
#include "util/pathcontext.h"

namespace {

TEST(LanguageMenu, SwitchStoresTheCodeAndRestartsWithTheArgumentsOfThisStart) {
  QTemporaryDir prog, windir;
  // The personal ini is looked up in this temporary folder, so the Language=NL written below and
  // the EN checked after the switch stay out of any real one.
  qputenv("HOURBOOK_WINDIR", windir.path().toUtf8());
  // The process ID keeps the file names and the single-instance name of parallel test runs apart.
  const QString name = QString("hblang%1").arg(QCoreApplication::applicationPid());
  QDir(prog.path()).mkdir("data");
  ASSERT_TRUE(hbtest::WriteFile(prog.filePath(name + ".INI"), "[Paths]\nData=data\\\n"));
  ASSERT_TRUE(hbtest::WriteFile(windir.filePath(name + ".ini"), "[Options]\nLanguage=NL\n"));
  // With this language file copied beside the program under its name, the menu is expected to
  // offer Dutch and English.
  ASSERT_TRUE(QFile::copy(hbtest::BinaryPath("hblite.EN"), prog.filePath(name + ".EN")));
  ASSERT_TRUE(hb::InitPaths(prog.filePath(name)));
  hb::UsePersonalIni();
  hb::TPersInstellingen prefs;
  prefs.Load();
  hb::TSingleInstance instance(name);
  hb::TKLocUtils loc(prog.filePath(name));
  hb::SetLocalizer(&loc);
  hb::TScriptedDialogs dialogs;
  {
    // The window lives in this block so it is destroyed before the reset below; the two arguments
    // come back as the restart arguments, with /RESTART added.
    hb::TfrmMain frm(instance, prefs, hb::ParseCommandLine({"/USER=jan", "/debug"}), "JAN");
    frm.show();
    QMenu* menu = frm.Menu("mnuTaalkeuze");
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "Dutch");
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_EQ(entries[1]->text(), "English");
    EXPECT_FALSE(dialogs.Texts().contains("VRT: Localizer language file ontbreekt!"));

    entries[1]->trigger();
    EXPECT_EQ(hb::TIniFile(windir.filePath(name + ".ini")).ReadString("Options", "Language"), "EN");
    EXPECT_TRUE(hb::LanguageRestartRequested());
    EXPECT_EQ(hb::PendingRestartProgram(), hb::ProgramFilePath());
    EXPECT_EQ(hb::PendingRestartArguments(), QStringList({"/USER=jan", "/debug", "/RESTART"}));
    // The window closes itself; the restart follows once the run has ended.
    for (int i = 0; i < 100 && frm.isVisible(); ++i) QTest::qWait(10);
    // The wait above allows about a second, 100 steps of 10 ms, for the window to close itself.
    EXPECT_FALSE(frm.isVisible());
  }
  // Clears the pending restart, the localizer and the variable, so later tests start without them.
  hb::ClearLanguageRestart();
  hb::SetLocalizer(nullptr);
  qunsetenv("HOURBOOK_WINDIR");
}

}  // namespace
