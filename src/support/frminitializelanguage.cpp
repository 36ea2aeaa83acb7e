/*
 * Lets the user choose a language at first start and builds the main window's language menu. The
 * dialog shows one radio button per listed language, enables OK only after a click and maps the
 * checked button back to a language code in Result. FillLanguageMenu adds one checkable action per
 * language in an exclusive group; a click on another language asks chosen whether to restart, and
 * otherwise the check goes back to the language in use.
 */
#include "support/frminitializelanguage.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "support/langstartup.h"

namespace hb {

// A title bar without system buttons: the window is meant to be left through OK.
TfrmInitializeLanguage::TfrmInitializeLanguage(const TDLLInfoList& languages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      languages_(languages) {
  setObjectName("frmInitializeLanguage");
  // The window is shown before any language is in use: its texts are in both languages.
  setWindowTitle(tr("Hourbook language"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(tr("Choose your language / Kies uw taal:"));
  box->setObjectName("rgLanguages");
  auto* boxLayout = new QVBoxLayout(box);
  group_ = new QButtonGroup(this);
  for (int i = 0; i < languages_.size(); ++i) {
    const TDLLInfoItem& item = languages_[i];
    auto* radio = new QRadioButton(item.NativeName + " (" + item.Name + ")");
    radio->setObjectName(QString("rbLanguage%1").arg(i));
    // The button id is the index into languages_, which Result relies on.
    group_->addButton(radio, i);
    boxLayout->addWidget(radio);
  }
  layout->addWidget(box);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK_ = new QPushButton(tr("&OK"));
  btnOK_->setObjectName("btnOK");
  btnOK_->setDefault(true);
  btnOK_->setEnabled(false);
  buttons->addWidget(btnOK_);
  layout->addLayout(buttons);
  // The user cannot uncheck a radio button in an exclusive group, so OK stays enabled once a
  // language was clicked.
  connect(group_, &QButtonGroup::idClicked, this, [this] { btnOK_->setEnabled(true); });
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  setMinimumWidth(300);
}

QString TfrmInitializeLanguage::Result() const {
  const int id = group_->checkedId();
  if (id < 0 || id >= languages_.size()) return "EN";
  return LanguageCodeOf(languages_[id]);
}

// How the window was closed is ignored; a rejected window still reports the checked entry, or EN.
QString TfrmInitializeLanguage::Choose(const TDLLInfoList& languages) {
  TfrmInitializeLanguage frm(languages);
  frm.exec();
  return frm.Result();
}

void FillLanguageMenu(QMenu* menu, const TKLocUtils& loc, const TLanguageChosen& chosen) {
  TDLLInfoList list;
  try {
    list = loc.ListLanguages();
  } catch (const ELocUtilsError&) {
    throw ELocUtilsError(QCoreApplication::translate("TKLocUtils", "Error populating menu"));
  }
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  for (const TDLLInfoItem& item : list) {
    QAction* action = menu->addAction(item.Name);
    action->setCheckable(true);
    action->setChecked(item.Locale == loc.CurrentLocale());
    // The locale kept as an int lets the loop below find the action of the language in use.
    action->setData(int(item.Locale));
    group->addAction(action);
    // loc is captured by reference and must outlive the menu's actions; item and chosen are
    // copied.
    QObject::connect(action, &QAction::triggered, menu, [item, group, chosen, &loc] {
      if (item.Locale == loc.CurrentLocale()) return;  // the language in use
      const bool restart = chosen && chosen(item);
      // Until the restart the check mark stays on the language in use.
      if (!restart) {
        for (QAction* a : group->actions())
          a->setChecked(a->data().toInt() == int(loc.CurrentLocale()));
      }
    });
  }
}

}  // namespace hb
