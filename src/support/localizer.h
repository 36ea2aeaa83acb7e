// The Localizer runtime: language files beside the program, their settings record and the
// translation catalogue that follows it.
//
// A language file is the program's path with its extension replaced by "." + code
// ("/opt/hourbook/hblite.EN"). Its layout:
//   16 bytes  "KRH_LIBSETTINGS_"            the name of the settings record
//    4 bytes  record length n (little-endian)
//    n bytes  settings record:
//               "LDLL" | version u32 | locale u16 | name length u16 | name (Windows-1252)
//               | native name length u16 (characters) | native name (UTF-16LE)
//               [| 4 bytes skipped | extra u32]   (present when more than 4 bytes remain)
//    rest     the Qt translation catalogue (.qm) compiled from translations/*.ts
// Dutch is built in; the program's own record ("KEXE", kLanguageVersion) names it.
//
//   TKLocUtils& loc = Localizer();            // one instance per run
//   TDLLInfoList list = loc.ListLanguages();  // built-in Dutch first, then the valid files
//   loc.LoadLanguage(file, true);             // installs the catalogue; throws ELocUtilsError
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>

class QTranslator;

namespace hb {

// The version a language file must carry to be used by this program.
constexpr quint32 kLanguageVersion = 1;

// One settings record ("KEXE" for the program's own, "LDLL" for a language file).
struct TLangSettings {
  QByteArray Marker = "LDLL";
  quint32 Version = kLanguageVersion;
  quint16 Locale = 0;
  QString Name;
  QString NativeName;
  bool HasExtra = false;
  quint32 Extra = 0;
};

QByteArray BuildSettingsRecord(const TLangSettings& settings);
// False when the record is cut short.
bool ParseSettingsRecord(const QByteArray& record, TLangSettings& settings);

// A whole language file: header, record, catalogue.
QByteArray BuildLanguageFile(const TLangSettings& settings, const QByteArray& catalogue);

// The program's own record: built-in Dutch.
TLangSettings ExeSettings();

// A language list entry; File is empty for the built-in language.
struct TDLLInfoItem {
  QString File;
  quint16 Locale = 0;
  quint32 Version = 0;
  QString Name;
  QString NativeName;
  quint32 Extra = 0;
};
using TDLLInfoList = QList<TDLLInfoItem>;

// Errors of the runtime.
class ELocUtilsError : public std::runtime_error {
 public:
  explicit ELocUtilsError(const QString& text)
      : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& Text() const { return text_; }

 private:
  QString text_;
};
// The file cannot be opened or read.
class ELULoadResLibError : public ELocUtilsError {
 public:
  explicit ELULoadResLibError(const QString& file);
};
// The settings record is missing, has the wrong marker, or the catalogue is damaged.
class ELUInvalidResLibrary : public ELocUtilsError {
 public:
  ELUInvalidResLibrary();
};
// The file's version differs from the program's.
class ELUOutOfVersion : public ELocUtilsError {
 public:
  explicit ELUOutOfVersion(const QString& file = {});
};

// The language file of a code: the program path with the code as extension.
QString LanguageFileFor(const QString& programFile, const QString& code);

class TKLocUtils {
 public:
  explicit TKLocUtils(const QString& programFile);
  ~TKLocUtils();

  const QString& ProgramFile() const { return programFile_; }

  // Built-in Dutch first, then every file named like the program with another extension
  // (not .ntv, .exe, .~ex, .bak) that holds a valid settings record. Files that cannot be
  // read are skipped. Throws "Error populating menu" when the folder cannot be listed.
  TDLLInfoList ListLanguages() const;

  // Reads and checks a language file; with doSwitch its catalogue becomes the program's
  // texts from now on. Throws ELULoadResLibError, ELUInvalidResLibrary, ELUOutOfVersion.
  void LoadLanguage(const QString& file, bool doSwitch);
  // The built-in texts again.
  void UseBuiltIn();
  // Compares the version of the texts in use with the program's; ELUOutOfVersion.
  void CheckLanguageInUse() const;
  // The file of the language the platform locale asks for (three letters, then two), or
  // empty. Dutch finds none.
  QString LocaleDefaultFile(const QString& localeName) const;

  // The language in use: its file (empty: built-in) and locale identifier.
  const QString& CurrentFile() const { return currentFile_; }
  quint16 CurrentLocale() const { return currentLocale_; }

 private:
  // Reads the file and checks record and version; the catalogue bytes are returned.
  QByteArray ReadChecked(const QString& file, TLangSettings& settings) const;

  QString programFile_;
  QString currentFile_;
  quint16 currentLocale_;
  quint32 currentVersion_;
  QByteArray catalogue_;  // the translator reads from these bytes
  std::unique_ptr<QTranslator> translator_;
};

// The instance of this run (created on first use for the running executable).
TKLocUtils& Localizer();
// Replaces the instance (tests, and the start of a run); nullptr: back to the default.
void SetLocalizer(TKLocUtils* localizer);

}  // namespace hb
