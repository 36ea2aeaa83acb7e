/*
 * Tests the user-facing helpers built on the dialog service and the ini file: yes/no questions
 * answered from a script, the crash handler that logs an exception and shows it as an error, and
 * saving and restoring window bounds and state in an ini section. TScriptedDialogs records every
 * dialog shown and hands out the queued answers in order, so each test reads back the titles,
 * kinds and texts. Paths().LogFile points to a temporary file while the crash handler writes
 * there.
 */
#include "util/messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/inifile.h"
#include "testutil.h"
#include "util/crashhandler.h"
#include "util/pathcontext.h"
#include "util/placement.h"

namespace {

TEST(Messages, QuestionsGoThroughTheDialogService) {
  hb::TScriptedDialogs dlg;
  dlg.Queue(hb::TDialogAnswer::Yes);
  dlg.Queue(hb::TDialogAnswer::Always);
  EXPECT_TRUE(hb::AskYesNo("Record verwijderen?", false));
  EXPECT_EQ(hb::AskYesNoAlways("Tabel", "Herstructureren?"), hb::TDialogAnswer::Always);
  EXPECT_FALSE(hb::AskYesNo("Nog een?", false));  // no answer queued: the default button
  ASSERT_EQ(dlg.Shown().size(), 3);
  // AskYesNo gives its dialog the title "Bevestiging" and the Confirm kind. AskYesNoAlways takes
  // its title from its first argument.
  EXPECT_EQ(dlg.Shown()[0].title, "Bevestiging");
  EXPECT_EQ(dlg.Shown()[0].kind, hb::TDialogKind::Confirm);
  EXPECT_EQ(dlg.Shown()[1].title, "Tabel");
}

TEST(CrashHandler, ExceptionIsLoggedAndShownWithTheSubject) {
  QTemporaryDir dir;
  hb::Paths().LogFile = dir.filePath("x.log");
  // The "/DEBUG" argument turns on CrashDebugMode. The subject is "Fout in " followed by the
  // running program's path.
  hb::InitCrashHandler({"hblite", "/DEBUG"});
  hb::TScriptedDialogs dlg;
  try {
    throw std::runtime_error("Record is locked");
  } catch (...) {
    hb::ReportException(std::current_exception());
  }
  const QString subject = "Fout in " + QCoreApplication::applicationFilePath();
  EXPECT_EQ(hb::CrashSubject(), subject);
  EXPECT_TRUE(hb::CrashDebugMode());
  ASSERT_EQ(dlg.Shown().size(), 1);
  EXPECT_EQ(dlg.Shown()[0].kind, hb::TDialogKind::Error);
  EXPECT_EQ(dlg.Shown()[0].title, subject);
  EXPECT_TRUE(dlg.Shown()[0].text.startsWith("Record is locked"));
  // The log line is the subject, a colon and the exception's message.
  EXPECT_TRUE(hbtest::ReadFile(dir.filePath("x.log"))
                  .endsWith((subject + ": Record is locked\r\n").toUtf8()));
  hb::Paths().LogFile.clear();
}

TEST(Placement, SavedBoundsComeBackAndMissingLeftChangesNothing) {
  QTemporaryDir dir;
  hb::TIniFile ini(dir.filePath("pers.ini"));
  QWidget w;
  w.setGeometry(10, 20, 300, 200);
  w.move(40, 50);
  // The position saved is the one after move, not the one from setGeometry: Left 40, Top 50, size
  // 300 by 200, and WindowState 0 for a normal window.
  hb::SavePlacement(&w, "SearchForm", ini);
  EXPECT_EQ(ini.ReadInteger("SearchForm", "Left", -1), 40);
  EXPECT_EQ(ini.ReadInteger("SearchForm", "Top", -1), 50);
  EXPECT_EQ(ini.ReadInteger("SearchForm", "Width", -1), 300);
  EXPECT_EQ(ini.ReadInteger("SearchForm", "Height", -1), 200);
  EXPECT_EQ(ini.ReadInteger("SearchForm", "WindowState", -1), 0);

  QWidget other;
  other.setGeometry(0, 0, 100, 100);
  hb::RestorePlacement(&other, "SearchForm", ini);
  EXPECT_EQ(other.pos(), QPoint(40, 50));
  EXPECT_EQ(other.size(), QSize(300, 200));

  ini.WriteString("TopOnly", "Top", "99");
  // A section without Left leaves the position untouched, even though it has Top.
  hb::RestorePlacement(&other, "TopOnly", ini);
  EXPECT_EQ(other.pos(), QPoint(40, 50));

  ini.WriteString("Partial", "Left", "5");  // other keys keep the current values
  hb::RestorePlacement(&other, "Partial", ini);
  EXPECT_EQ(other.pos(), QPoint(5, 50));
  EXPECT_EQ(other.size(), QSize(300, 200));

  ini.WriteString("Lost", "Left", "-30000");  // off every screen: not applied
  hb::RestorePlacement(&other, "Lost", ini);
  EXPECT_EQ(other.pos(), QPoint(5, 50));
}

TEST(Placement, MaximisedWindowComesBackMaximisedWithItsNormalBounds) {
  QTemporaryDir dir;
  hb::TIniFile ini(dir.filePath("pers.ini"));
  QWidget w;
  w.setGeometry(60, 70, 320, 240);
  w.showMaximized();
  // A maximised window saves WindowState 2 along with its normal width of 320, not the maximised
  // size.
  hb::SavePlacement(&w, "MainForm", ini);
  EXPECT_EQ(ini.ReadInteger("MainForm", "WindowState", -1), 2);
  EXPECT_EQ(ini.ReadInteger("MainForm", "Width", -1), 320);

  // Restored while being built: maximised once shown, the normal bounds kept for later.
  QWidget again;
  // On a widget not yet shown, this sets the maximised flag and keeps the saved normal bounds for
  // a later showNormal.
  hb::RestorePlacement(&again, "MainForm", ini);
  EXPECT_TRUE(again.windowState().testFlag(Qt::WindowMaximized));
  again.show();
  EXPECT_TRUE(again.isMaximized());
  again.showNormal();
  EXPECT_EQ(again.geometry(), QRect(60, 70, 320, 240));

  // A bound changed by hand wins over the saved geometry; the saved state still counts.
  ini.WriteString("MainForm", "Left", "90");
  QWidget edited;
  hb::RestorePlacement(&edited, "MainForm", ini);
  EXPECT_EQ(edited.pos(), QPoint(90, 70));
  EXPECT_TRUE(edited.windowState().testFlag(Qt::WindowMaximized));
}

}  // namespace
