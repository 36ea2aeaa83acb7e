// The built program started on a temporary program folder, with the Windows folder in
// another temporary folder, scripted dialogs and a main window that closes itself once the
// start-up is complete.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>

#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/osfile.h"
#include "platform/singleinstance.h"
#include "testutil.h"

namespace {

// The answers of a first start on an empty data folder: create the folder, "&Altijd Ja" to
// the table structure questions, add the login name as employee.
const char* const kFirstStart = "yes,always,yes";
// The same once the data folder exists.
const char* const kNewTables = "always,yes";

struct TRun {
  bool finished = false;
  int exitCode = -1;
  QStringList dialogs;  // "kind|title|text"
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(prog_.isValid() && windir_.isValid() && cwd_.isValid() && xdg_.isValid());
    // A name of its own per test, so that runs of other test programs are not taken for
    // a running instance.
    static int counter = 0;
    name_ = QString("hbt%1x%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    const QString built = hbtest::BinaryPath("hblite");
    ASSERT_TRUE(QFile::exists(built)) << "build hblite first";
    ASSERT_TRUE(QFile::copy(built, Prog(name_)));
    QFile::setPermissions(Prog(name_), QFile::permissions(built));
    // The meta table ships beside the program, named after it.
    for (const char* ext : {".DBF", ".FPT", ".CDX"}) {
      ASSERT_TRUE(QFile::copy(hbtest::BinaryPath(QString("hblite") + ext), Prog(name_ + ext)));
      QFile::setPermissions(Prog(name_ + ext), QFile::ReadOwner | QFile::WriteOwner);
    }
    // The English language file ships beside the program too.
    ASSERT_TRUE(QFile::copy(hbtest::BinaryPath("hblite.EN"), Prog(name_ + ".EN")));
    SeedLanguage(PersonalIni());
  }

  // A language is chosen already, so that no run stops at the first-start language window.
  static void SeedLanguage(const QString& personalIni) {
    ASSERT_TRUE(hb::TIniFile(personalIni).WriteString("Options", "Language", "NL"));
  }

  QString Prog(const QString& file) const { return QDir(prog_.path()).filePath(file); }
  QString Data(const QString& file) const { return Prog("data/" + file); }
  QString ProgramIni() const { return Prog(name_ + ".INI"); }
  // The personal ini by default: the program's name with ".ini" in the Windows folder.
  QString PersonalIni() const { return windir_.filePath(name_ + ".ini"); }

  // Starts the program; with quitAfterStart false it keeps running until it is stopped.
  void Start(QProcess& p, const QStringList& args, const QString& answers, const QString& log,
             bool quitAfterStart = true) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOURBOOK_WINDIR", windir_.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", "C.UTF-8");  // no language file is taken for the desktop's locale
    if (quitAfterStart)
      env.insert("HOURBOOK_QUIT_AFTER_START", "1");
    else
      env.remove("HOURBOOK_QUIT_AFTER_START");
    env.insert("HOURBOOK_DIALOG_LOG", log);
    env.insert("HOURBOOK_DIALOG_ANSWERS", answers);
    env.remove("HOURBOOK_SHELL_LOG");
    env.remove("HOURBOOK_DIALOG_AUTOCLOSE");
    env.remove("HOURBOOK_READONLY_FOLDER");
    env.insert("XDG_DATA_HOME", xdg_.path());
    for (const QString& key : extraEnv_.keys()) {
      // An empty value removes the variable.
      const QString value = extraEnv_.value(key);
      value.isEmpty() ? env.remove(key) : env.insert(key, value);
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(cwd_.path());
    p.start(Prog(name_), args);
  }

  TRun Run(const QStringList& args, const QString& answers = {},
           const std::function<void()>& whileRunning = {}) {
    const QString log = windir_.filePath("dialogs.log");
    QFile::remove(log);
    QProcess p;
    Start(p, args, answers, log);
    TRun run;
    // The test's own event loop keeps running, for a single-instance server held here.
    for (int waited = 0; waited < 30000 && !run.finished; waited += 20) {
      if (whileRunning) whileRunning();
      QCoreApplication::processEvents();
      run.finished = p.waitForFinished(20);
    }
    if (!run.finished) {
      p.kill();
      p.waitForFinished();
      return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.dialogs = QString::fromUtf8(hbtest::ReadFile(log)).split('\n', Qt::SkipEmptyParts);
    return run;
  }

  // Starts a program that keeps running with the tables of the data folder open.
  // It has a Windows folder of its own (with a copy of the personal ini), so that what it
  // writes to its personal ini while it runs is never taken for the other program's.
  bool HoldTables(QProcess& first) {
    QFile::remove(holdWindir_.filePath(name_ + ".ini"));
    QFile::copy(PersonalIni(), holdWindir_.filePath(name_ + ".ini"));
    const QProcessEnvironment own = extraEnv_;
    extraEnv_.insert("HOURBOOK_WINDIR", holdWindir_.path());
    Start(first, {"/USER=test"}, {}, windir_.filePath("first.log"), false);
    extraEnv_ = own;
    for (int waited = 0; waited < 30000; waited += 50) {
      QCoreApplication::processEvents();
      QThread::msleep(50);
      hb::TOsFile probe;
      if (!probe.Open(Data("URUREN.DBF").toStdString(), hb::TShareMode::Shared, false))
        return true;
    }
    return false;
  }

  // The main window was shown and closed: it saved its placement.
  bool MainWindowRan() const { return hb::TIniFile(PersonalIni()).SectionExists("MainForm"); }

  QTemporaryDir prog_, windir_, cwd_, xdg_, holdWindir_;
  QString name_;
  QProcessEnvironment extraEnv_;  // added to the environment of the started program
};

TEST_F(ProgramTest, FirstStartCreatesTheDataFolderTablesAndSampleData) {
  TRun run = Run({"/USER=test"}, kFirstStart);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  // The data module asks for the folder, then for the tables, then for the new employee.
  const qsizetype folder = run.dialogs.indexOf(
      QString("question|Hourbook|%1 bestaat niet, aanmaken?").arg(Prog("data")));
  const qsizetype tables =
      run.dialogs.indexOf("yesnoalways|Bijwerken Database|Tabel URAUTOR niet aanwezig, aanmaken?");
  const qsizetype employee = run.dialogs.indexOf(
      "question|Hourbook|Medewerker TEST komt niet voor in de lijst, Toevoegen?");
  EXPECT_TRUE(folder >= 0 && folder < tables && tables < employee)
      << run.dialogs.join('\n').toStdString();
  EXPECT_EQ(run.dialogs.filter("yesnoalways|").size(), 1);  // "&Altijd Ja" answered the rest
  EXPECT_TRUE(QFileInfo(Prog("data")).isDir());

  hb::TIniFile ini(ProgramIni());
  EXPECT_EQ(ini.ReadString("Paths", "Data"), "data\\");
  EXPECT_FALSE(ini.ReadString("Paths", "LogFile").isEmpty());
  EXPECT_FALSE(ini.ReadString("System", "Version").isEmpty());
  EXPECT_TRUE(MainWindowRan());

  // The three tables with their indexes, checked by the table tool, and the sample data.
  for (const char* table : {"URSTAM", "URAUTOR", "URUREN"}) {
    SCOPED_TRACE(table);
    EXPECT_TRUE(QFileInfo::exists(Data(QString(table) + ".CDX")));
    QProcess check;
    check.start(hbtest::BinaryPath("hbdbf"), {"check", Data(QString(table) + ".DBF")});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
  }
  QProcess dump;
  dump.start(hbtest::BinaryPath("hbdbf"), {"dump", Data("URSTAM.DBF"), "--tag", "TYPEID"});
  ASSERT_TRUE(dump.waitForFinished(30000));
  const QStringList rows = QString::fromLatin1(dump.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(rows.size(), 1 + 14);  // heading, MaxID, 12 sample items, the new employee
  // Fields in key order of the meta rows: AFKORTING, ID, ..., TOEGANG, TYPE.
  EXPECT_EQ(rows.filter(QRegularExpression("\\tTEST\\t0000000013\\t.*\\tB\\tM$")).size(), 1)
      << rows.join('\n').toStdString();

  // The second start finds everything in place and asks nothing.
  QFile::remove(PersonalIni());
  SeedLanguage(PersonalIni());
  run = Run({"/USER=test"});
  EXPECT_EQ(run.exitCode, 0);
  for (const QString& line : run.dialogs)
    EXPECT_FALSE(line.startsWith("question") || line.startsWith("yesnoalways"))
        << line.toStdString();
  EXPECT_TRUE(MainWindowRan());
}

TEST_F(ProgramTest, SecondProgramOnTheSameDataFolderStops) {
  ASSERT_EQ(Run({"/USER=test"}, kFirstStart).exitCode, 0);
  // The first program keeps running with the tables open.
  QProcess first;
  ASSERT_TRUE(HoldTables(first)) << "the first program did not open its tables";

  QFile::remove(PersonalIni());
  SeedLanguage(PersonalIni());
  TRun run = Run({"/USER=test", "/RESTART"}, "always,always,always");
  first.kill();
  first.waitForFinished();
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  // One message saying why, and no structure or reindex questions.
  EXPECT_EQ(run.dialogs.filter(QRegularExpression("^(warning|question|yesnoalways)\\|")),
            QStringList{QString("warning|Hourbook|Database niet te openen (zie log)\\nDe "
                                "gegevensbestanden in %1 zijn in gebruik door een ander "
                                "programma.\\nProgramma gestopt.")
                            .arg(Prog("data/"))})
      << run.dialogs.join('\n').toStdString();
  EXPECT_FALSE(MainWindowRan());
  // Nothing of the first program's tables was moved.
  EXPECT_EQ(QDir(Prog("data")).entryList({"*~*"}), QStringList());
}

// The same with message boxes really shown (each answering itself): the splash window
// beneath the message must not take the box with it. The program logs, ends cleanly and
// exits with 0.
TEST_F(ProgramTest, UnopenableDatabaseWithRealMessageBoxesEndsCleanly) {
  ASSERT_EQ(Run({"/USER=test"}, kFirstStart).exitCode, 0);
  QProcess first;
  ASSERT_TRUE(HoldTables(first)) << "the first program did not open its tables";

  extraEnv_.insert("HOURBOOK_DIALOG_AUTOCLOSE", "150");
  extraEnv_.insert("HOURBOOK_DIALOG_ANSWERS", "");
  extraEnv_.insert("HOURBOOK_DIALOG_LOG", "");
  TRun run = Run({"/USER=test", "/RESTART"});
  first.kill();
  first.waitForFinished();
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0) << "-1: the program crashed";
  // The first start put the log beside the program ini ([Paths] LogFile).
  const QByteArray log = hbtest::ReadFile(Prog(name_ + ".LOG"));
  EXPECT_TRUE(log.contains("> Database niet te openen (zie log)")) << log.toStdString();
}

// A program folder the user cannot write (a system-wide install): the user's program ini and
// data live in the per-user folder, made at the first start; a program ini the administrator
// left in the program folder is read first and wins. As root, whom permissions do not stop,
// the program is told which folder counts as not writable.
TEST_F(ProgramTest, ReadOnlyProgramFolderKeepsSettingsAndDataPerUser) {
  const QString user = QDir(xdg_.path()).filePath("hourbook/");
  auto programFolderReadOnly = [&](bool readOnly) {
    const QFile::Permissions rx = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    return QFile::setPermissions(prog_.path(), readOnly ? rx : rx | QFile::WriteOwner);
  };
  ASSERT_TRUE(programFolderReadOnly(true));
  if (geteuid() == 0) extraEnv_.insert("HOURBOOK_READONLY_FOLDER", prog_.path());
  const QStringList before = QDir(prog_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

  TRun run = Run({"/USER=test"}, kFirstStart);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(MainWindowRan());
  EXPECT_TRUE(run.dialogs.contains(
      QString("question|Hourbook|%1 bestaat niet, aanmaken?").arg(user + "data")))
      << run.dialogs.join('\n').toStdString();
  EXPECT_EQ(QDir(prog_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  hb::TIniFile own(user + name_ + ".INI");
  EXPECT_EQ(own.ReadString("Paths", "Data"), "data\\");
  EXPECT_FALSE(own.ReadString("System", "Version").isEmpty());
  for (const char* file : {"URSTAM.DBF", "URAUTOR.CDX", "URUREN.DBF"})
    EXPECT_TRUE(QFileInfo::exists(user + "data/" + file)) << file;
  EXPECT_EQ(own.ReadString("Paths", "LogFile"), name_ + ".LOG");
  EXPECT_TRUE(hbtest::ReadFile(user + name_ + ".LOG").contains("> "));

  // The administrator points every user at one shared data folder.
  QTemporaryDir shared;
  ASSERT_TRUE(programFolderReadOnly(false));
  ASSERT_TRUE(hb::TIniFile(ProgramIni()).WriteString("Paths", "Data", shared.path()));
  ASSERT_TRUE(programFolderReadOnly(true));
  run = Run({"/USER=test"}, kNewTables);
  ASSERT_TRUE(programFolderReadOnly(false));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(QFileInfo::exists(QDir(shared.path()).filePath("URUREN.DBF")));
  EXPECT_EQ(own.ReadString("Paths", "Data"), "data\\");  // the user's own value stays
}

// A data folder on a read-only file system: the program says so and stops, asking nothing.
// A user namespace mounts the data folder read-only; skipped where that is not allowed.
TEST_F(ProgramTest, ReadOnlyDataFolderIsSaid) {
  ASSERT_EQ(Run({"/USER=test"}, kFirstStart).exitCode, 0);
  QFile::remove(PersonalIni());
  SeedLanguage(PersonalIni());
  const QString log = windir_.filePath("dialogs.log");
  QFile::remove(log);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOURBOOK_WINDIR", windir_.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOURBOOK_QUIT_AFTER_START", "1");
  env.insert("HOURBOOK_DIALOG_LOG", log);
  env.insert("HOURBOOK_DIALOG_ANSWERS", "");
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(cwd_.path());
  p.setProgram("unshare");
  const QString data = Prog("data");
  p.setArguments({"-rm", "sh", "-c",
                  "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit 77\n"
                  "shift; exec \"$@\"",
                  "sh", data, Prog(name_), "/USER=test"});
  p.start();
  ASSERT_TRUE(p.waitForFinished(30000));
  if (p.exitCode() == 77) GTEST_SKIP() << "no user namespace for a read-only mount here";
  const QStringList dialogs =
      QString::fromUtf8(hbtest::ReadFile(log)).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(dialogs.filter(QRegularExpression("^(warning|question|yesnoalways)\\|")),
            QStringList{QString("warning|Hourbook|Database niet te openen (zie log)\\nDe gegevensmap "
                                "%1 is alleen-lezen; Hourbook moet er kunnen schrijven."
                                "\\nProgramma gestopt.")
                            .arg(Prog("data/"))})
      << dialogs.join('\n').toStdString();
  EXPECT_FALSE(MainWindowRan());
}

TEST_F(ProgramTest, RefusedDataFolderEndsTheProgram) {
  TRun run = Run({"/USER=test"}, "no");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(QFileInfo::exists(Prog("data")));
  EXPECT_FALSE(MainWindowRan());
}

TEST_F(ProgramTest, SecondInstanceIsRefusedUnlessRestarted) {
  ASSERT_TRUE(QDir(prog_.path()).mkdir("data"));
  // This test program plays the running instance.
  hb::TSingleInstance running(name_);
  ASSERT_FALSE(running.AnotherIsRunning());
  QSignalSpy raised(&running, &hb::TSingleInstance::ActivationRequested);

  TRun run = Run({"/USER=test"});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.dialogs.contains("information|Hourbook|Hourbook is reeds actief"))
      << run.dialogs.join('\n').toStdString();
  for (int i = 0; i < 50 && raised.isEmpty(); ++i) raised.wait(20);
  EXPECT_FALSE(raised.isEmpty());
  EXPECT_FALSE(MainWindowRan());

  run = Run({"/USER=test", "/RESTART"}, kNewTables);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.dialogs.contains("information|Hourbook|Hourbook is reeds actief"));
  EXPECT_TRUE(MainWindowRan());
}

TEST_F(ProgramTest, UninstallSwitchEndsWithoutLoginOrWindow) {
  ASSERT_TRUE(QDir(prog_.path()).mkdir("data"));
  TRun run = Run({"/uninstall"});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.dialogs.contains("input|Hourbook login|Gebruikersnaam:"));
  EXPECT_FALSE(MainWindowRan());
}

TEST_F(ProgramTest, LoginWithoutNameAsksAndCancelEndsBeforeAnyWindow) {
  ASSERT_TRUE(QDir(prog_.path()).mkdir("data"));
  // "/USER=" without a name falls back to the environment setting, which is not set.
  TRun run = Run({"/USER="}, "cancel");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.dialogs.contains("input|Hourbook login|Gebruikersnaam:"))
      << run.dialogs.join('\n').toStdString();
  EXPECT_FALSE(MainWindowRan());

  // [Environment] UserEnv=WINUSER supplies the name without a question.
  // A name of blanks is no name either.
  run = Run({"/USER=  "}, "cancel");
  EXPECT_TRUE(run.dialogs.contains("input|Hourbook login|Gebruikersnaam:"));
  EXPECT_FALSE(MainWindowRan());

  ASSERT_TRUE(hb::TIniFile(ProgramIni()).WriteString("Environment", "UserEnv", "WINUSER"));
  run = Run({"/USER="}, kNewTables);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.dialogs.contains("input|Hourbook login|Gebruikersnaam:"));
  EXPECT_TRUE(MainWindowRan());
}

TEST_F(ProgramTest, BadSettingsFilesAndArgumentsDoNotStopTheStart) {
  struct TCase {
    const char* what;
    std::function<void()> prepare;
    QStringList args;
  } cases[] = {
      {"program ini is a folder",
       [&] { QDir(prog_.path()).mkdir(name_ + ".INI"); },
       {"/USER=test"}},
      {"log file cannot be opened",
       [&] {
         QDir(prog_.path()).mkdir("data");
         hbtest::WriteFile(ProgramIni(), "[Paths]\r\nData=data\\\r\nLogFile=data\\\r\n");
       },
       {"/USER=test"}},
      {"personal ini holds garbage",
       [&] {
         QDir(prog_.path()).mkdir("data");
         hbtest::WriteFile(PersonalIni(),
                           QByteArray("\xff\xfe[Grid\x00\nfontsize=-5\n[Colors]\nwork=x", 38));
       },
       {"/USER=test"}},
      {"lone quote as user name",
       [&] { QDir(prog_.path()).mkdir("data"); },
       {"/USER=\"", "/debug"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case on a clean program folder and Windows folder.
    for (QTemporaryDir* dir : {&prog_, &windir_}) {
      for (const QFileInfo& entry :
           QDir(dir->path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // The program and its meta table stay.
        if (entry.fileName() == name_ ||
            QStringList({".DBF", ".FPT", ".CDX", ".EN"}).contains(entry.fileName().mid(name_.size())))
          continue;
        entry.isDir() ? QDir(entry.filePath()).removeRecursively()
                      : QFile::remove(entry.filePath());
      }
    }
    c.prepare();
    SeedLanguage(PersonalIni());
    TRun run = Run(c.args, kFirstStart);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(MainWindowRan());
  }
}

TEST_F(ProgramTest, PersonalIniInTheUsersOwnFolder) {
  ASSERT_TRUE(QDir(prog_.path()).mkdir("data"));
  QTemporaryDir users;
  ASSERT_TRUE(QDir(users.path()).mkdir(hb::LoginName()));
  ASSERT_TRUE(hbtest::WriteFile(
      ProgramIni(),
      ("[Paths]\r\nData=data\\\r\nPersIni=" + users.path() + "/%WinUser%\r\n").toUtf8()));
  SeedLanguage(QDir(users.filePath(hb::LoginName())).filePath(name_ + ".ini"));
  TRun run = Run({"/USER=test"}, kNewTables);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  const QString personal = QDir(users.filePath(hb::LoginName())).filePath(name_ + ".ini");
  EXPECT_TRUE(hb::TIniFile(personal).SectionExists("MainForm"));
  EXPECT_FALSE(MainWindowRan());  // not in the Windows folder
}

TEST_F(ProgramTest, StoredLanguageIsAppliedWithEnglishAsTheFallback) {
  const struct {
    const char* stored;
    const char* storedAfter;
    const char* question;  // the new employee question of the run
  } cases[] = {
      {"EN", "EN", "Employee TEST is not in the list. Add?"},
      {"de", "EN", "Employee TEST is not in the list. Add?"},  // no German file
      {"exe", "NL", "Medewerker TEST komt niet voor in de lijst, Toevoegen?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    QDir(Prog("data")).removeRecursively();
    ASSERT_TRUE(QDir(prog_.path()).mkdir("data"));
    ASSERT_TRUE(hb::TIniFile(PersonalIni()).WriteString("Options", "Language", c.stored));
    TRun run = Run({"/USER=test"}, kNewTables);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.dialogs.join('\n').contains(c.question)) << run.dialogs.join('\n').toStdString();
    EXPECT_FALSE(run.dialogs.join('\n').contains("Localizer")) << run.dialogs.join('\n').toStdString();
    EXPECT_EQ(hb::TIniFile(PersonalIni()).ReadString("Options", "Language"), c.storedAfter);
  }
}

TEST_F(ProgramTest, OldSettingsFileInTheCurrentFolderIsTakenOver) {
  ASSERT_TRUE(hbtest::WriteFile(cwd_.filePath("rere32.ini"), "[Paths]\r\nData=uren\\\r\n"));
  TRun run = Run({"/USER=test"}, kFirstStart);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(QFileInfo(Prog("uren")).isDir());
  EXPECT_FALSE(QFileInfo::exists(Prog("data")));
}

}  // namespace
