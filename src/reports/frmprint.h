// TfrmPrint, "Rapportage": the window in which the user composes the hours report and sends
// it to the screen, the printer or a text file. Its rules and the run live in
// reportselection.h; the window shows the choices and hands them over.
//
//   TfrmPrint* w = PrintWindow(mainWindow);   // created once, kept for the run
//   w->exec();
//
// The quick report uses the same window as its properties dialog and for its runs:
//
//   w->LoadPreset("/prog/Week.EN.qrp");        // also when the window was never shown
//   w->Run(&previewArea, "01-03-2005", "31-03-2005");
//   w->SetOutputButtonsVisible(false);
//   w->SetPresetDialogs("/data/", "Week.qrp", 2);   // the ".qrp" filter entry
//   w->ResetPresetDialogs();
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QMap>

#include "reports/reportselection.h"

class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace hb {

class TReportPreview;
class TPresetCombo;

class TfrmPrint : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmPrint(QWidget* parent = nullptr);

  // The controls' values, and setting them (the output check boxes as given; their enabled
  // state from the rules).
  TPrintChoices Choices() const;
  void SetChoices(const TPrintChoices& c);

  // Reads a preset into the window (missing file: every key's default); the user range is
  // clamped to the logged-in employee's choices first.
  void LoadPreset(const QString& fileName);
  // Writes the window's preset; false after showing why it failed.
  bool SavePreset(const QString& fileName);

  // The report run. Without an area the report goes where the window's target says (the
  // output buttons set it); with an area it is built into it. Null texts take the two date
  // edits' texts. True when a report was made.
  bool Run(TReportPreview* area = nullptr, const QString& fromText = QString(),
           const QString& toText = QString());
  bool Running() const { return running_; }

  // The quick report's properties dialog hides the three output buttons.
  void SetOutputButtonsVisible(bool visible);
  // Where the preset dialogs start: folder, proposed file name and filter entry (1: report
  // presets, 2: quick report presets).
  void SetPresetDialogs(const QString& folder, const QString& fileName, int filterIndex);
  // Back to the report preset folder, no name, the first filter entry.
  void ResetPresetDialogs();
  void SetPresetText(const QString& text);

  // The output buttons and the two preset buttons.
  void PreviewClicked();
  void FileClicked();
  void PrinterClicked();
  void LoadPresetClicked();
  void SavePresetClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void CreateControls();
  void RebuildUserRanges();
  void ReevaluateRules();
  void SelectionFieldChanged();
  void FontSizeChanged(bool byUser);
  void FillPresetList();
  void PresetChosen(int index);
  void SetBusy(bool busy);
  void ShowProgress(int minimum, int position, const QString& text, int maximum);
  bool RunTo(const TReportTarget& target, const QString& fromText, const QString& toText);
  void FillHeadingList(QComboBox* box, bool blankFirst);
  static int IndexOfKey(const QComboBox* box, const QString& key);
  static QString KeyAt(const QComboBox* box);

  TPresetCombo* cbxPreset_;
  QToolButton* btnLoadPreset_;
  QToolButton* btnSavePreset_;
  QLineEdit* edtVanafDatum_;
  QLineEdit* edtTotDatum_;
  QComboBox* cbxHoofdrubriek_;
  QComboBox* cbxSubrubriek_;
  QComboBox* cbxSelectieveld_;
  QComboBox* cbxSelectieTekst_;
  QComboBox* cbxUserRange_;
  QCheckBox* chkDetails_;
  QCheckBox* chkVoorlopig_;
  QCheckBox* chkOverhead_;
  QCheckBox* chkSubtotals_;
  QCheckBox* chkTotals_;
  QCheckBox* chkGrandTotal_;
  QLineEdit* edtTitel_;
  QFontComboBox* cbxFontName_;
  QComboBox* cbxFont_;
  QCheckBox* chkNieuwePaginaPerHoofdrubriek_;
  QCheckBox* chkPaginaSubtotalen_;
  QCheckBox* chkLandscape_;
  QMap<QString, QCheckBox*> uitvoer_;  // field key -> check box
  QGroupBox* grpProgress_;
  QProgressBar* gaugeTmpDB_;
  QLabel* lblProgress_;
  QPushButton* btnCancel_;
  QPushButton* btnFile_;
  QPushButton* btnPreview_;
  QPushButton* btnAfdrukken_;
  QPushButton* btnSluiten_;

  QString presetFolder_;
  QString presetFileName_;
  int presetFilterIndex_ = 1;
  bool running_ = false;
  QString fontName_;
  int fontSize_ = 8;
};

// The report window of the program: created on first use with the given parent, kept until
// that parent goes.
TfrmPrint* PrintWindow(QWidget* parent = nullptr);

}  // namespace hb
