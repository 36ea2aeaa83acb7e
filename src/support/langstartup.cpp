#include "support/langstartup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "platform/dialogservice.h"
#include "platform/folders.h"
#include "platform/inifile.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("Localizer", text);
}

struct TRestart {
  bool requested = false;
  QString program;
  QStringList arguments;
};
TRestart& Restart() {
  static TRestart restart;
  return restart;
}

// The file of a stored code: the program path with the code as extension, else a listed
// language file whose extension begins with the code ("DE" finds "hblite.DEU").
QString FileForCode(const TKLocUtils& loc, const QString& code) {
  const QString exact = LanguageFileFor(loc.ProgramFile(), code);
  if (QFileInfo(FindExistingFile(exact)).isFile()) return exact;
  try {
    for (const TDLLInfoItem& item : loc.ListLanguages())
      if (!item.File.isEmpty() && LanguageCodeOf(item) == code) return item.File;
  } catch (const ELocUtilsError&) {
  }
  return exact;
}

}  // namespace

void ApplyLocaleLanguage(TKLocUtils& loc, const QString& localeName) {
  try {
    const QString file = loc.LocaleDefaultFile(localeName);
    if (!file.isEmpty()) loc.LoadLanguage(file, true);
    loc.CheckLanguageInUse();
  } catch (const ELocUtilsError& e) {
    loc.UseBuiltIn();
    Dialogs().Error(Tr("Localizer error"), e.Text());
  }
}

QString LanguageCodeOf(const TDLLInfoItem& item) {
  if (item.File.isEmpty()) return "NL";
  const QString ext = QFileInfo(item.File).suffix();
  return ext.left(2).toUpper();
}

TLanguageStart StartLanguage(TKLocUtils& loc, TIniFile& ini, const TChooseLanguage& choose) {
  TLanguageStart result;
  try {
    QString code = ini.ReadString("Options", "Language").trimmed().toUpper();
    if (code == "EXE") {
      code = "NL";
      ini.WriteString("Options", "Language", code);  // errors ignored
    } else if (code.isEmpty()) {
      code = choose(loc.ListLanguages());
      if (code.isEmpty()) code = "EN";
      // Stored, the choice applies from the next start; when it cannot be stored this run
      // goes on with it, so the question does not come back at every start.
      if (ini.WriteString("Options", "Language", code)) {
        result.EndProgram = true;
        result.Code = code;
        return result;
      }
    }
    result.Code = code;
    if (code == "NL") {
      loc.UseBuiltIn();
      return result;
    }
    try {
      try {
        loc.LoadLanguage(FileForCode(loc, code), true);
      } catch (const ELocUtilsError& e) {
        if (code == "EN") throw;
        // A file that exists but could not be read may be there next time: the stored code
        // stays. A missing, invalid or outdated file gives way to English for good.
        const bool unreadable =
            dynamic_cast<const ELULoadResLibError*>(&e) &&
            QFileInfo(FindExistingFile(FileForCode(loc, code))).isFile();
        if (!unreadable) ini.WriteString("Options", "Language", "EN");  // errors ignored
        result.Code = "EN";
        loc.LoadLanguage(LanguageFileFor(loc.ProgramFile(), "EN"), true);
      }
    } catch (const ELocUtilsError& e) {
      loc.UseBuiltIn();
      result.Code = "NL";
      Dialogs().Error(Tr("Localizer error"), Tr("Langswitch error: ") + e.Text());
    }
  } catch (const std::exception& e) {
    loc.UseBuiltIn();
    result.Code = "NL";
    Dialogs().Error(
        Tr("Localizer error"),
        Tr("Error switching language: %s").replace("%s", QString::fromLocal8Bit(e.what())));
  }
  return result;
}

bool SwitchLanguage(TKLocUtils& loc, TIniFile& ini, const TDLLInfoItem& item) {
  if (!item.File.isEmpty()) {
    try {
      loc.LoadLanguage(item.File, false);
    } catch (const ELocUtilsError& e) {
      Dialogs().Error(Tr("Localizer error"), e.Text());
      return false;
    }
  }
  ini.WriteString("Options", "Language", LanguageCodeOf(item));  // errors ignored
  return true;
}

void RequestLanguageRestart(const QString& program, const QStringList& arguments) {
  TRestart& r = Restart();
  r.requested = true;
  r.program = program;
  r.arguments = arguments;
  r.arguments << "/RESTART";
}

bool LanguageRestartRequested() {
  return Restart().requested;
}

QString PendingRestartProgram() {
  return Restart().program;
}
QStringList PendingRestartArguments() {
  return Restart().arguments;
}

void ClearLanguageRestart() {
  Restart() = TRestart{};
}

bool StartPendingRestart() {
  if (!Restart().requested) return true;
  const TRestart r = Restart();
  ClearLanguageRestart();
  return QProcess::startDetached(r.program, r.arguments);
}

}  // namespace hb
