// TfrmBestandsonderhoud: the file maintenance window — a selector of five operations, a page
// per operation with its inputs, "&Start", "S&luiten", "&Toon Log" and a progress panel.
//
//   TfrmBestandsonderhoud::Execute(opOptimaliseren, mainWindow);   // modal, made once
//   TfrmBestandsonderhoud::Discard();                             // rebuilt on next use
//
// While the window is active it is the data module's progress handler; the handler is taken
// away when it deactivates (not while an operation runs: then its own message boxes take the
// focus) and when it is hidden or destroyed, so no operation reports to a window that is gone.
#pragma once

#include <QDialog>

#include "data/bestandsonderhoud.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace hb {

class TfrmBestandsonderhoud : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmBestandsonderhoud(QWidget* parent = nullptr);
  ~TfrmBestandsonderhoud() override;

  // The window of the run (made on first use), opened modally on a page.
  static void Execute(int page, QWidget* parent);
  static TfrmBestandsonderhoud* Instance() { return instance_; }
  static void Discard();

  // The page shown at the next activation (0..4).
  void SetStartPage(int page);
  int CurrentPage() const;
  // The inputs as the page's controls hold them.
  TOnderhoudInputs Inputs() const;
  bool Running() const { return running_; }

  // The progress handler: minimum equal to maximum hides the panel.
  void ShowProgress(int minimum, int position, const QString& caption, int maximum);

  QListWidget* lbxSelector;
  QStackedWidget* nbPages;
  QPushButton* btnStart;
  QPushButton* btnSluiten;
  QPushButton* btnToonLog;
  QWidget* pnlProgress;
  QLabel* lblVoortgang;
  QProgressBar* pbVoortgang;
  QLabel* lblProgress;
  // Herindexeren
  QPlainTextEdit* memBestandsinfo;
  // Opschonen
  QDateEdit* dtpOpschonenVan;
  QDateEdit* dtpOpschonenTot;
  QCheckBox* chkSpecifiek;
  QComboBox* cbxOpschonenType;
  QListWidget* lbxOpschonenItem;
  // Controle stamgegevens
  QDateEdit* dtpControleVan;
  QDateEdit* dtpControleTot;
  QRadioButton* rbMelden;
  QRadioButton* rbKoppelen;
  QRadioButton* rbVerwijderen;
  // Samenvoegen stamgegevens
  QDateEdit* dtpSamenVan;
  QDateEdit* dtpSamenTot;
  QComboBox* cbxSamenType;
  QListWidget* lbxOud;
  QListWidget* lbxNieuw;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QWidget* MakeReindexPage();
  QWidget* MakeOptimizePage();
  QWidget* MakeCleanUpPage();
  QWidget* MakeCheckPage();
  QWidget* MakeMergePage();
  QDateEdit* MakeDateEdit(const QString& name);
  QListWidget* MakeItemList(const QString& name);
  void SelectPage(int page);
  void SetPageInputs(int page);
  void TypeChosen(QComboBox* type, const QList<QListWidget*>& lists);
  void Start();
  void Attach();
  void Detach();

  static TfrmBestandsonderhoud* instance_;
  int startPage_ = 0;
  bool running_ = false;
  bool attached_ = false;
};

}  // namespace hb
