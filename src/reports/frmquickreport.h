// TfrmQuickReport, "SnelRapport": a ready-made hours report on screen, chosen by name and
// period. The report window (frmprint.h) loads the preset, makes the report into this
// window's preview area and serves as the properties dialog.
//
//   TfrmQuickReport* w = QuickReportWindow(mainWindow);   // created once, kept
//   w->setWindowState(Qt::WindowMaximized);
//   w->exec();                                            // runs the first preset
//
// The window sees keys before its controls (Esc, Page Up/Down, Home/End, arrows with Ctrl);
// see quickreport.h.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace hb {

class TReportPreview;

class TfrmQuickReport : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmQuickReport(QWidget* parent = nullptr);

  // Reads the language, fills the preset list, selects its first entry and runs it.
  void Activate();
  // The report of the chosen preset: loaded into the report window first when loadPreset.
  void RunReport(bool loadPreset);
  void Properties();
  // Prints the pages of the two page edits, without a print dialog.
  void PrintPages();
  void SavePdf();

  TReportPreview* Preview() const { return scrlboxPreview_; }
  // The folder of the delivered presets (the program folder; tests point it elsewhere).
  void SetProgramFolder(const QString& folder) { programFolder_ = folder; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void FillPresetList();
  bool HandleKey(QObject* receiver, int key, Qt::KeyboardModifiers modifiers);
  void DateEdited();
  void UpdatePageLabel(int page, int count);

  QComboBox* cbxPreset_;
  QLineEdit* edtVanafDatum_;
  QLineEdit* edtTotDatum_;
  QToolButton* btnProperties_;
  QToolButton* btnVorigePagina_;
  QToolButton* btnVolgendePagina_;
  QPushButton* btnAfdrukken_;
  QPushButton* btnPdf_;
  QPushButton* btnClose_;
  QLabel* lblPages_;
  QLineEdit* edtFromPage_;
  QLineEdit* edtToPage_;
  TReportPreview* scrlboxPreview_;

  QString programFolder_;
  QString language_ = "EN";
  QString lastFrom_, lastTo_;
  bool busy_ = false;
  bool creating_ = true;
  bool filling_ = false;
};

// The quick report window of the program: created on first use, kept until its parent goes.
TfrmQuickReport* QuickReportWindow(QWidget* parent = nullptr);

}  // namespace hb
