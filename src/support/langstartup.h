// The language steps of the program start and the language switch of the main window.
//
//   ApplyLocaleLanguage(loc, QLocale::system().name());   // before the formats are set up
//   TLanguageStart r = StartLanguage(loc, persIni, &TfrmInitializeLanguage::Choose);
//   if (r.EndProgram) return 0;                          // first start: the choice is stored
//
// Errors are shown through the dialog service with the texts of the Localizer runtime.
#pragma once

#include <QString>
#include <functional>

#include "support/localizer.h"

namespace hb {

class TIniFile;

// Takes the language file of the platform locale, when there is one, as the source of the
// texts; an error is shown in a "Localizer error" box and the built-in texts stay.
void ApplyLocaleLanguage(TKLocUtils& loc, const QString& localeName);

// The first-start question: the chosen code ("NL", "EN", ...). Throws ELocUtilsError when
// the languages cannot be listed.
using TChooseLanguage = std::function<QString(const TDLLInfoList&)>;

struct TLanguageStart {
  bool EndProgram = false;  // the first-start choice was stored: it applies from the next start
  QString Code;             // the code in use ("NL" for the built-in language)
};

// Reads [Options] Language of the personal ini and applies it. Blank: asks with choose and
// stores the answer; when the answer cannot be stored the start goes on with it instead of
// ending. "EXE" is "NL". A code whose file fails falls back to English ("EN" is stored unless
// the file exists but could not be read, which may pass); what fails of English too is shown
// as "Langswitch error: " + text and the built-in texts stay.
TLanguageStart StartLanguage(TKLocUtils& loc, TIniFile& personalIni, const TChooseLanguage& choose);

// The code a language entry stands for: the first two letters of its file's extension,
// upper case; "NL" for the built-in entry.
QString LanguageCodeOf(const TDLLInfoItem& item);

// The language switch of the menu: the file is checked (an error is shown in a "Localizer
// error" box and false returned); the entry's code is stored in [Options] Language (errors
// ignored). True: the program is to restart.
bool SwitchLanguage(TKLocUtils& loc, TIniFile& personalIni, const TDLLInfoItem& item);

// The restart that a language switch asked for: the program starts again with the
// arguments of this start and "/RESTART" once this run has closed its tables.
void RequestLanguageRestart(const QString& program, const QStringList& arguments);
bool LanguageRestartRequested();
// Starts the pending restart, if any (at the very end of the run). False when it could not.
bool StartPendingRestart();
void ClearLanguageRestart();
// Program and arguments of the pending restart.
QString PendingRestartProgram();
QStringList PendingRestartArguments();

}  // namespace hb
