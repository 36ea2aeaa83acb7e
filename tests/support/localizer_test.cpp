// Language files: the settings record, the list of languages, loading and its errors, the
// language start-up, the first-start window and the language menu.
#include "support/localizer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>

#include "platform/dialogservice.h"
#include "platform/inifile.h"
#include "support/frminitializelanguage.h"
#include "support/langstartup.h"
#include "testutil.h"

namespace {

using hb::TLangSettings;

// The compiled English catalogue, taken from the language file the build wrote.
QByteArray BuiltCatalogue() {
  // The English file that the build writes next to the test binary.
  const QByteArray file = hbtest::ReadFile(hbtest::BinaryPath("hblite.EN"));
  // A file shorter than 20 bytes gives an empty catalogue, which SetUp reports as the target not
  // being built.
  if (file.size() < 20) return {};
  // A 32-bit little-endian length stored at offset 16 gives the size of the block after the first
  // 20 bytes; the catalogue is what follows it, so a length of 40 would start it at byte 60.
  const quint32 length = qFromLittleEndian<quint32>(file.constData() + 16);
  return file.mid(20 + length);
}

// Version, Marker and Extra keep their TLangSettings defaults; cases that need an outdated version
// or another marker change them afterwards.
TLangSettings Settings(quint16 locale, const QString& name, const QString& native) {
  TLangSettings s;
  s.Locale = locale;
  s.Name = name;
  s.NativeName = native;
  return s;
}

// A program folder with a program file "prog" and language files beside it.
class LocalizerTest : public ::testing::Test {
 protected:
  // Every language file the tests write reuses the built catalogue. The file "prog" is the program
  // the language files are found beside, and pers.ini is only named, not created, so each test
  // starts with no stored language.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    catalogue_ = BuiltCatalogue();
    ASSERT_FALSE(catalogue_.isEmpty()) << "build the hblanguage target first";
    ASSERT_TRUE(hbtest::WriteFile(Path("prog"), "program"));
    ini_ = Path("pers.ini");
  }
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  // Writes prog.<ext>, a settings record built from s followed by the built catalogue.
  void WriteLanguage(const QString& ext, const TLangSettings& s) {
    ASSERT_TRUE(hbtest::WriteFile(Path("prog." + ext), hb::BuildLanguageFile(s, catalogue_)));
  }
  void WriteEnglish() { WriteLanguage("EN", Settings(0x0409, "English", "English")); }

  QTemporaryDir dir_;
  QByteArray catalogue_;
  QString ini_;
};

// The expected record is compared as hex, so a mismatch shows which bytes differ.
TEST(LanguageFile, SettingsRecordBytesAndRoundTrip) {
  TLangSettings s = Settings(0x0407, "Deutsch", QString::fromUtf8("Deutsch\u00e4"));
  s.Version = 0x01020304;
  const QByteArray expected = QByteArray("LDLL") +
                              QByteArray::fromHex(
                                  "04030201"
                                  "0704"
                                  "0700") +
                              "Deutsch" + QByteArray::fromHex("0800") +
                              QByteArray::fromHex("4400650075007400730063006800e400");
  EXPECT_EQ(hb::BuildSettingsRecord(s).toHex(), expected.toHex());

  // Parsing the same bytes must give back the marker, version, locale and both names, with no
  // extra value.
  TLangSettings back;
  ASSERT_TRUE(hb::ParseSettingsRecord(expected, back));
  EXPECT_EQ(back.Marker, "LDLL");
  EXPECT_EQ(back.Version, 0x01020304u);
  EXPECT_EQ(back.Locale, 0x0407);
  EXPECT_EQ(back.Name, "Deutsch");
  EXPECT_EQ(back.NativeName, s.NativeName);
  EXPECT_FALSE(back.HasExtra);

  // More than four bytes after the names: four are skipped, the next four kept.
  s.HasExtra = true;
  s.Extra = 77;
  ASSERT_TRUE(hb::ParseSettingsRecord(hb::BuildSettingsRecord(s), back));
  EXPECT_TRUE(back.HasExtra);
  EXPECT_EQ(back.Extra, 77u);
  // Exactly four bytes more are not an extra value.
  ASSERT_TRUE(hb::ParseSettingsRecord(expected + "abcd", back));
  EXPECT_FALSE(back.HasExtra);
  // A record cut in its names is refused.
  EXPECT_FALSE(hb::ParseSettingsRecord(expected.left(expected.size() - 3), back));
}

// The English file the build wrote beside the program: listed, loaded, and carrying every
// finished translation of translations/hourbook_en.ts (so it is not older than that file).
TEST(LanguageFile, BuiltEnglishFileLoadsWithEveryTranslationOfTheSources) {
  // Works on the real build output beside the test binary, not on a written copy.
  const QString program = hbtest::BinaryPath("hblite");
  hb::TKLocUtils loc(program);
  const hb::TDLLInfoList list = loc.ListLanguages();
  const auto english = std::find_if(list.begin(), list.end(), [](const hb::TDLLInfoItem& item) {
    return item.File.endsWith("/hblite.EN");
  });
  ASSERT_NE(english, list.end()) << "build the hblanguage target first";
  EXPECT_EQ(english->Name, "English");
  EXPECT_EQ(english->Locale, 0x0409);
  EXPECT_EQ(english->Version, hb::kLanguageVersion);
  // true installs the texts, so the translation checks below go through the loaded file.
  ASSERT_NO_THROW(loc.LoadLanguage(english->File, true));

  QFile ts(QStringLiteral(HB_SOURCE_DIR) + "/translations/hourbook_en.ts");
  ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&ts);
  QString context, source;
  int checked = 0;
  QStringList wrong;
  // Each translation is compared with the context and source read before it. An element with a
  // type attribute is not finished and is skipped, after its text has been read so the reader
  // moves past it.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"source") {
      source = xml.readElementText();
    } else if (xml.name() == u"translation") {
      const bool finished = xml.attributes().value("type").isEmpty();
      const QString expected = xml.readElementText();
      if (!finished) continue;
      ++checked;
      // The lookup goes through the installed translator, so a source missing from the built
      // catalogue returns the source text and ends up in the list.
      const QString got =
          QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData());
      if (got != expected) wrong << "[" + context + "] " + source + " -> " + got;
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_GT(checked, 0);
  // Only the first ten mismatches are printed, so a large gap stays readable.
  EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 10).join("\n").toStdString();
  // The built-in texts come back, so later tests see the Dutch sources.
  loc.UseBuiltIn();
}

// Loading switches the locale to 0x0409 and the texts to English; UseBuiltIn goes back to locale
// 0x0413 and the source texts.
TEST_F(LocalizerTest, LoadedFileTranslatesUntilTheBuiltInLanguageIsBack) {
  WriteEnglish();
  hb::TKLocUtils loc(Path("prog"));
  loc.LoadLanguage(Path("prog.EN"), true);
  EXPECT_EQ(loc.CurrentLocale(), 0x0409);
  EXPECT_EQ(QCoreApplication::translate("TfrmMain", "&Bestand"), "&File");
  loc.UseBuiltIn();
  EXPECT_EQ(QCoreApplication::translate("TfrmMain", "&Bestand"), "&Bestand");
  EXPECT_EQ(loc.CurrentLocale(), 0x0413);
  // Checked only: the texts stay.
  loc.LoadLanguage(Path("prog.EN"), false);
  EXPECT_EQ(QCoreApplication::translate("TfrmMain", "&Bestand"), "&Bestand");
}

// Only the built-in entry and prog.DE and prog.EN are listed. The .bak, .EXE, .ini and .DBF files,
// a language file with another base name and one with the KEXE marker are all left out.
TEST_F(LocalizerTest, ListHoldsTheBuiltInLanguageAndTheValidFilesOnly) {
  WriteEnglish();
  WriteLanguage("DE", Settings(0x0407, "German", "Deutsch"));
  WriteLanguage("bak", Settings(0x0409, "Backup", "Backup"));  // never a language
  WriteLanguage("EXE", Settings(0x0409, "Exe", "Exe"));
  ASSERT_TRUE(hbtest::WriteFile(Path("prog.ini"), "[Options]\nLanguage=EN\n"));
  ASSERT_TRUE(hbtest::WriteFile(Path("prog.DBF"), QByteArray(600, '\x03')));
  ASSERT_TRUE(hbtest::WriteFile(
      Path("other.FR"), hb::BuildLanguageFile(Settings(0x040c, "French", "F"), catalogue_)));
  TLangSettings exe = Settings(0x0409, "Marked", "Marked");
  exe.Marker = "KEXE";
  WriteLanguage("XX", exe);

  const hb::TDLLInfoList list = hb::TKLocUtils(Path("prog")).ListLanguages();
  ASSERT_EQ(list.size(), 3);
  // The built-in language comes first and has no file; the files follow, prog.DE before prog.EN.
  EXPECT_TRUE(list[0].File.isEmpty());
  EXPECT_EQ(list[0].NativeName, "Nederlands");
  EXPECT_EQ(list[1].File, Path("prog.DE"));
  EXPECT_EQ(list[1].Name, "German");
  EXPECT_EQ(list[1].Locale, 0x0407);
  EXPECT_EQ(list[2].File, Path("prog.EN"));
  EXPECT_EQ(list[2].Version, hb::kLanguageVersion);

  // A program path in a folder that does not exist throws instead of giving an empty list.
  EXPECT_THROW(hb::TKLocUtils(Path("nofolder/prog")).ListLanguages(), hb::ELocUtilsError);
}

// Every damage makes loading throw with the runtime's text, %1 replaced by the file's path, and
// leaves no file in use and the built-in texts installed.
TEST_F(LocalizerTest, DamagedFilesGiveTheErrorsOfTheRuntime) {
  const QByteArray good = hb::BuildLanguageFile(Settings(0x0409, "English", "English"), catalogue_);
  TLangSettings old = Settings(0x0409, "English", "English");
  old.Version = hb::kLanguageVersion + 1;
  TLangSettings wrongMarker = Settings(0x0409, "English", "English");
  wrongMarker.Marker = "KEXE";
  const QString invalid = "Invalid resource file format";
  const struct {
    const char* name;
    QByteArray content;  // empty: no file
    QString error;       // "%1": the file's path
  } cases[] = {
      {"missing", {}, "Error loading resource file \"%1\""},
      {"other version", hb::BuildLanguageFile(old, catalogue_),
       "The version of the resource file \"%1\" is invalid. Please, update the file and try "
       "again"},
      {"wrong marker", hb::BuildLanguageFile(wrongMarker, catalogue_), invalid},
      {"no record", catalogue_, invalid},
      {"record cut short", good.left(30), invalid},
      {"damaged catalogue", good.left(good.size() - catalogue_.size()) + QByteArray(64, 'x'),
       invalid},
      {"no catalogue", good.left(good.size() - catalogue_.size()), invalid},
  };
  for (const auto& c : cases) {
    const QString file = Path("prog.EN");
    // The file is removed each round so the "missing" case and the rewrites do not see the
    // previous round's content.
    QFile::remove(file);
    if (!c.content.isEmpty()) ASSERT_TRUE(hbtest::WriteFile(file, c.content));
    hb::TKLocUtils loc(Path("prog"));
    try {
      loc.LoadLanguage(file, true);
      // Reached only when loading did not throw.
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const hb::ELocUtilsError& e) {
      EXPECT_EQ(e.Text(), QString(c.error).arg(file)) << c.name;
    }
    EXPECT_TRUE(loc.CurrentFile().isEmpty()) << c.name;
    EXPECT_EQ(QCoreApplication::translate("TfrmMain", "&Bestand"), "&Bestand") << c.name;
  }
}

// A stored code is applied without asking. "exe" and " nl " mean the built-in language and stay
// stored as they are. A DE without a usable file falls back to English and stores EN. With no
// English file either, the load error is shown, the built-in language is used, and EN is still
// stored.
TEST_F(LocalizerTest, StartAppliesTheStoredCodeWithItsFallbacks) {
  TLangSettings old = Settings(0x0407, "German", "Deutsch");
  old.Version = 99;
  const struct {
    const char* stored;
    bool english;         // a valid English file exists
    bool germanOutdated;  // prog.DE exists with another version
    QString code;         // in use afterwards
    QString storedAfter;
    QString message;
  } cases[] = {
      {"exe", true, false, "NL", "NL", {}},
      {" nl ", true, false, "NL", " nl ", {}},
      {"EN", true, false, "EN", "EN", {}},
      {"DE", true, false, "EN", "EN", {}},  // no such file
      {"DE", true, true, "EN", "EN", {}},   // outdated file
      {"DE", false, false, "NL", "EN",
       "Langswitch error: Error loading resource file \"" + QString("%1") + "\""},
  };
  for (const auto& c : cases) {
    // Both files are removed each round so a case only sees the files it writes.
    for (const char* ext : {"EN", "DE"}) QFile::remove(Path(QString("prog.") + ext));
    if (c.english) WriteEnglish();
    if (c.germanOutdated) WriteLanguage("DE", old);
    ASSERT_TRUE(hbtest::WriteFile(ini_, QByteArray("[Options]\nLanguage=") + c.stored + "\n"));
    hb::TIniFile ini(ini_);
    hb::TKLocUtils loc(Path("prog"));
    hb::TScriptedDialogs dialogs;
    bool asked = false;
    // This chooser must never run, because every case has a stored code.
    const hb::TLanguageStart r = hb::StartLanguage(loc, ini, [&](const hb::TDLLInfoList&) {
      asked = true;
      return QString("EN");
    });
    EXPECT_FALSE(asked) << c.stored;
    EXPECT_FALSE(r.EndProgram) << c.stored;
    EXPECT_EQ(r.Code, c.code) << c.stored;
    // The expected value is trimmed, so " nl " counts as left unchanged.
    EXPECT_EQ(hb::TIniFile(ini_).ReadString("Options", "Language"), c.storedAfter.trimmed())
        << c.stored;
    EXPECT_EQ(loc.CurrentFile().isEmpty(), c.code == "NL") << c.stored;
    // All messages shown, joined with '|', with the prog.EN path in place of %1.
    EXPECT_EQ(dialogs.Texts().join('|'), c.message.arg(Path("prog.EN"))) << c.stored;
    loc.UseBuiltIn();
  }
}

// Without a stored language the chooser gets the built-in entry and English. The choice is stored
// and the program is told to end, with nothing loaded. When the ini cannot be written, the choice
// is applied in this run and the program goes on.
TEST_F(LocalizerTest, FirstStartAsksStoresAndEndsOrGoesOnWhenTheIniIsReadOnly) {
  WriteEnglish();
  hb::TKLocUtils loc(Path("prog"));
  hb::TDLLInfoList offered;
  auto choose = [&](const hb::TDLLInfoList& list) {
    offered = list;
    return QString("EN");
  };
  {
    hb::TIniFile ini(ini_);
    const hb::TLanguageStart r = hb::StartLanguage(loc, ini, choose);
    EXPECT_TRUE(r.EndProgram);
    EXPECT_EQ(hb::TIniFile(ini_).ReadString("Options", "Language"), "EN");
    EXPECT_EQ(offered.size(), 2);
    EXPECT_TRUE(loc.CurrentFile().isEmpty());  // applies from the next start
  }
  // The ini cannot be written (its name is taken by a folder): this run uses the choice.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.ini"));
  hb::TIniFile ini(Path("folder.ini"));
  const hb::TLanguageStart r = hb::StartLanguage(loc, ini, choose);
  EXPECT_FALSE(r.EndProgram);
  EXPECT_EQ(r.Code, "EN");
  EXPECT_EQ(loc.CurrentFile(), Path("prog.EN"));
}

// The window has one radio button per language, the built-in one first, shown as native name and
// then name. None is checked, so OK stays disabled until a click. Without a click Result gives
// "EN", and prog.DEU gives the two-letter code DE.
TEST_F(LocalizerTest, FirstStartWindowOffersTheLanguagesAndGivesTheCode) {
  WriteEnglish();
  WriteLanguage("DEU", Settings(0x0407, "German", "Deutsch"));
  const hb::TDLLInfoList list = hb::TKLocUtils(Path("prog")).ListLanguages();
  const struct {
    int click;  // -1: none
    QString code;
  } cases[] = {{-1, "EN"}, {0, "NL"}, {1, "DE"}, {2, "EN"}};
  for (const auto& c : cases) {
    hb::TfrmInitializeLanguage frm(list);
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    EXPECT_EQ(frm.windowTitle(), "Hourbook language");
    const QList<QRadioButton*> radios = frm.findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    EXPECT_EQ(radios[0]->text(), "Nederlands (Dutch)");
    EXPECT_EQ(radios[1]->text(), "Deutsch (German)");
    EXPECT_FALSE(frm.OkButton()->isEnabled());
    if (c.click >= 0) {
      // The click lands 5 pixels in, halfway down, on the radio indicator.
      QTest::mouseClick(radios[c.click], Qt::LeftButton, {},
                        QPoint(5, radios[c.click]->height() / 2));  // on the indicator
      EXPECT_TRUE(frm.OkButton()->isEnabled());
      QTest::mouseClick(frm.OkButton(), Qt::LeftButton);
      EXPECT_EQ(frm.result(), QDialog::Accepted);
    }
    EXPECT_EQ(frm.Result(), c.code) << c.click;
  }
}

// The menu's check mark follows the stored code, NL here. The language already in use does not
// call the callback. An outdated file shows the version message and changes neither the ini nor
// the check mark. English stores "EN" but loads nothing until the restart.
TEST_F(LocalizerTest, MenuSwitchStoresTheCodeAndAsksForTheRestart) {
  WriteEnglish();
  TLangSettings old = Settings(0x0407, "German", "Deutsch");
  old.Version = 99;
  WriteLanguage("DEU", old);
  hb::TKLocUtils loc(Path("prog"));
  hb::TIniFile ini(ini_);
  ini.WriteString("Options", "Language", "NL");
  QMenu menu;
  QStringList chosen;
  hb::FillLanguageMenu(&menu, loc, [&](const hb::TDLLInfoItem& item) {
    chosen << item.Name;
    return hb::SwitchLanguage(loc, ini, item);
  });
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), "Dutch");
  EXPECT_TRUE(actions[0]->isChecked());
  EXPECT_FALSE(actions[2]->isChecked());

  hb::TScriptedDialogs dialogs;
  actions[0]->trigger();  // the language in use: nothing happens
  EXPECT_TRUE(chosen.isEmpty());
  // An outdated file: the runtime's message, nothing stored, the check mark stays.
  actions[1]->trigger();
  EXPECT_EQ(dialogs.LastText(), "The version of the resource file \"" + Path("prog.DEU") +
                                    "\" is invalid. Please, update the file and try again");
  EXPECT_EQ(hb::TIniFile(ini_).ReadString("Options", "Language"), "NL");
  EXPECT_TRUE(actions[0]->isChecked());
  EXPECT_FALSE(actions[1]->isChecked());
  // English: "EN" stored (two letters), the texts stay until the restart.
  actions[2]->trigger();
  EXPECT_EQ(chosen, QStringList({"German", "English"}));
  EXPECT_EQ(hb::TIniFile(ini_).ReadString("Options", "Language"), "EN");
  EXPECT_TRUE(loc.CurrentFile().isEmpty());

  // The pending restart keeps this start's arguments and appends "/RESTART"; clearing it leaves
  // nothing pending.
  hb::RequestLanguageRestart("/opt/hourbook/hblite", {"/USER=piet", "/debug"});
  EXPECT_TRUE(hb::LanguageRestartRequested());
  EXPECT_EQ(hb::PendingRestartArguments(), QStringList({"/USER=piet", "/debug", "/RESTART"}));
  hb::ClearLanguageRestart();
  EXPECT_FALSE(hb::LanguageRestartRequested());
}

// For en_US a three-letter file, prog.ENU, is taken before the two-letter prog.EN, and with
// neither there is no file. nl_NL and "C" give no file.
TEST_F(LocalizerTest, LocaleFileIsTakenByThreeThenTwoLetters) {
  hb::TKLocUtils loc(Path("prog"));
  EXPECT_EQ(loc.LocaleDefaultFile("en_US"), "");
  WriteEnglish();
  EXPECT_EQ(loc.LocaleDefaultFile("en_US"), Path("prog.EN"));
  WriteLanguage("ENU", Settings(0x0409, "English", "English"));
  EXPECT_EQ(loc.LocaleDefaultFile("en_US"), Path("prog.ENU"));
  EXPECT_EQ(loc.LocaleDefaultFile("nl_NL"), "");
  EXPECT_EQ(loc.LocaleDefaultFile("C"), "");

  // A file of another version: the built-in texts and the runtime's box.
  TLangSettings old = Settings(0x0409, "English", "English");
  old.Version = 99;
  // prog.ENU is still the file chosen even though it is outdated, and prog.EN is not tried: one
  // "Localizer error" box is shown and the built-in language stays.
  WriteLanguage("ENU", old);
  hb::TScriptedDialogs dialogs;
  hb::ApplyLocaleLanguage(loc, "en_US");
  EXPECT_TRUE(loc.CurrentFile().isEmpty());
  ASSERT_EQ(dialogs.Shown().size(), 1);
  EXPECT_EQ(dialogs.Shown()[0].title, "Localizer error");
}

}  // namespace

namespace {

// The built English file copied as prog.DEU: the stored two-letter DE finds the three-letter file,
// keeps DE stored and shows nothing. The empty chooser is never called, because a code is stored.
TEST(LanguageStart, TwoLetterCodeFindsAThreeLetterFile) {
  QTemporaryDir dir;
  const QByteArray file = hbtest::ReadFile(hbtest::BinaryPath("hblite.EN"));
  ASSERT_FALSE(file.isEmpty());
  ASSERT_TRUE(hbtest::WriteFile(dir.filePath("prog.DEU"), file));
  ASSERT_TRUE(hbtest::WriteFile(dir.filePath("pers.ini"), "[Options]\nLanguage=DE\n"));
  hb::TKLocUtils loc(dir.filePath("prog"));
  hb::TIniFile ini(dir.filePath("pers.ini"));
  hb::TScriptedDialogs dialogs;
  const hb::TLanguageStart r = hb::StartLanguage(loc, ini, {});
  EXPECT_EQ(r.Code, "DE");
  EXPECT_EQ(loc.CurrentFile(), dir.filePath("prog.DEU"));
  EXPECT_EQ(hb::TIniFile(dir.filePath("pers.ini")).ReadString("Options", "Language"), "DE");
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  loc.UseBuiltIn();
}

}  // namespace

namespace {

// The pending restart starts the program once, with the arguments of this start and
// "/RESTART"; afterwards nothing is pending.
TEST(LanguageRestart, PendingRestartStartsTheProgramOnceWithRestart) {
  QTemporaryDir dir;
  const QString out = dir.filePath("started");
  // sh -c script arg0 arg1...: the script writes its arguments to the file.
  hb::RequestLanguageRestart("/bin/sh",
                             {"-c", "printf '%s|' \"$0\" \"$@\" > '" + out + "'", "/USER=jan"});
  // Starting clears the request; the started process runs on its own, so the file is polled for up
  // to two seconds.
  EXPECT_TRUE(hb::StartPendingRestart());
  EXPECT_FALSE(hb::LanguageRestartRequested());
  for (int i = 0; i < 200 && hbtest::ReadFile(out).isEmpty(); ++i) QTest::qWait(10);
  EXPECT_EQ(hbtest::ReadFile(out), "/USER=jan|/RESTART|");
  // Nothing pending: nothing is started.
  QFile::remove(out);
  // With nothing pending the call still returns true, and after 100 ms no file has been written.
  EXPECT_TRUE(hb::StartPendingRestart());
  QTest::qWait(100);
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
