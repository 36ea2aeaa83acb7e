#include "util/messages.h"


namespace hb {

QString ProgramTitle() {
  // The application's title, whatever the executable is called.
  return QStringLiteral("Hourbook");
}

void ShowWarning(const QString& text) {
  Dialogs().Warning(ProgramTitle(), text);
}

bool AskYesNo(const QString& question, bool defaultYes) {
  return Dialogs().Confirm(question, defaultYes);
}

TDialogAnswer AskYesNoAlways(const QString& title, const QString& prompt) {
  return Dialogs().YesNoAlways(title, prompt);
}

}  // namespace hb
