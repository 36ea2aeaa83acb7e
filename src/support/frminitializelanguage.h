// The first-start language window and the language menu of the main window.
//
//   QString code = TfrmInitializeLanguage::Choose(loc.ListLanguages());  // modal
//   FillLanguageMenu(mnuTaalkeuze, loc, [&](const TDLLInfoItem& item) { ... return true; });
#pragma once

#include <QDialog>
#include <functional>

#include "support/localizer.h"

class QButtonGroup;
class QMenu;
class QPushButton;

namespace hb {

class TfrmInitializeLanguage : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmInitializeLanguage(const TDLLInfoList& languages, QWidget* parent = nullptr);

  // The code of the chosen entry: its file's extension, first two letters, upper case; "NL"
  // for the built-in entry; "EN" when nothing was chosen.
  QString Result() const;
  QPushButton* OkButton() const { return btnOK_; }

  // Shows the window modally; the result as above.
  static QString Choose(const TDLLInfoList& languages);

 private:
  TDLLInfoList languages_;
  QButtonGroup* group_ = nullptr;
  QPushButton* btnOK_ = nullptr;
};

// Called for a click on another language; true asks for the restart.
using TLanguageChosen = std::function<bool(const TDLLInfoItem&)>;

// One radio item per listed language under menu, the one in use checked (by locale). A click
// on an unchecked item calls chosen; when it returns false the check goes back.
// Throws ELocUtilsError ("Error populating menu") when the languages cannot be listed.
void FillLanguageMenu(QMenu* menu, const TKLocUtils& loc, const TLanguageChosen& chosen);

}  // namespace hb
