// The window "Programma-instellingen": a selector list with icons on the left and seven pages
// of program-wide settings. Every change is written to the program ini at once; "&Sluiten"
// closes the window and makes the flexible fields read their [Fields] keys again.
//
//   TfrmProgrammaInstellingen frm(ProgramIni(), mainWindow);   // kept for the run
//   frm.SetStartPage(ipGebruikteVelden);
//   frm.exec();
//
// Pages are loaded from the ini whenever they are selected, with the controls' change signals
// blocked, so that showing a page never writes. Paths and times are applied when their edit
// is left (or the window closes), not on every keystroke.
#pragma once

#include <QDialog>
#include <QHash>
#include <QStyledItemDelegate>

#include "support/programmainstellingen.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace hb {

class TIniFile;

// Draws a selector entry: its icon centred above its caption, the caption wrapped at spaces
// to the list width and centred line by line; navy behind the selected entry, white behind
// the others.
class TSelectorDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The caption broken into lines that fit the width, breaking at spaces only.
  static QStringList WrapCaption(const QString& caption, const QFontMetrics& metrics, int width);
  // The height of an entry of that caption in a list of that width.
  static int EntryHeight(const QString& caption, const QFontMetrics& metrics, int width);
};

class TfrmProgrammaInstellingen : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmProgrammaInstellingen(TIniFile& programIni, QWidget* parent = nullptr);

  // The page the next showing opens with (0 unless set).
  void SetStartPage(int page);
  int StartPage() const { return startPage_; }
  int CurrentPage() const;

  QListWidget* Selector() const { return lstSelector_; }
  QStackedWidget* Pages() const { return nbkPages_; }
  QPushButton* btnClose() const { return btnClose_; }
  TProgrammaInstellingen& Settings() { return settings_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildPathsPage();
  QWidget* BuildGridPage();
  QWidget* BuildLoginPage();
  QWidget* BuildFieldsPage();
  QWidget* BuildDescriptionsPage();
  QWidget* BuildBlockPage();
  QWidget* BuildAutorPage();
  QWidget* NewPage(int page, QWidget*& body);

  void SelectPage(int page);
  void LoadPage(int page);
  void LoadAutorBoxes();
  void ApplyUseRule(const QString& field, bool inUse);
  void ApplyPath(QLineEdit* edit);
  void ApplyTime(QLineEdit* edit);
  void ApplyPendingEdits();
  void ShowBlockDate(const QDate& date);
  void UpdateBlockControls();

  TProgrammaInstellingen settings_;
  int startPage_ = 0;

  QListWidget* lstSelector_ = nullptr;
  QStackedWidget* nbkPages_ = nullptr;
  QPushButton* btnClose_ = nullptr;

  // File locations.
  QHash<QLineEdit*, TPathKey> pathEdits_;
  QPushButton* btnCheckDB_ = nullptr;
  // Week grid.
  QComboBox* cbxWerkweekBegin_ = nullptr;
  QComboBox* cbxWerkweekEinde_ = nullptr;
  QHash<QLineEdit*, QString> timeEdits_;  // edit -> [Grid] key
  // Automatic login.
  QCheckBox* chkGebruikWachtwoorden_ = nullptr;
  QLineEdit* edtUserEnv_ = nullptr;
  QRadioButton* radLoginField_[2] = {};
  // Fields and descriptions, by field key.
  QHash<QString, QCheckBox*> useBoxes_;
  QHash<QString, QCheckBox*> mandatoryBoxes_;
  QHash<QString, QLineEdit*> descrEdits_;
  // Period blocking.
  QCheckBox* chkEnableBlock_ = nullptr;
  QCheckBox* chkNoBlockAdmin_ = nullptr;
  QDateEdit* edtBlockDate_ = nullptr;
  QLabel* lblVanafWeek_ = nullptr;
  // Authorisations, by kind "K", "A", "P".
  QHash<QString, QCheckBox*> autorBoxes_;
};

}  // namespace hb
