// TfrmBeheer: the master data window "Beheer" — five record pages on URSTAM (employees,
// departments, customers, activities, products), the employee overview and four membership
// pages, in a notebook of tabs in rows.
//
//   TfrmBeheer frm(mainWindow);
//   frm.OpenAtMode(1);            // customers; modal until closed
//
// The decisions are TBeheer's (beheer.h); this window shows them and binds its edit controls
// to the data module's URSTAM through a data source of its own that never starts an edit by
// itself: Ins, Ctrl+E, Ctrl+S, Esc and Del (the record actions) do that. Enter posts an edited
// row, leaving the name field proposes the abbreviation. Closing saves the placement
// "BeheerForm".
#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

#include "data/beheer.h"

class QAction;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace hb {

class TAutorListBox;
class TDBEdit;
class TDBMemo;
class TDBRadioGroup;
class TDataSetModel;
class TDataSource;

// The notebook's tabs: buttons in rows of a given number, one per page; hidden pages take no
// place.
class TNotebookTabs : public QWidget {
  Q_OBJECT

 public:
  explicit TNotebookTabs(QWidget* parent = nullptr);
  void SetPages(const QStringList& captions);
  void SetPageVisible(int page, bool visible);
  void SetTabsPerRow(int count);
  int TabsPerRow() const { return perRow_; }
  void SetCurrent(int page);
  int Current() const;
  QToolButton* Tab(int page) const { return tabs_.value(page); }
  // The row a visible tab is shown in; -1 for a hidden one.
  int RowOf(int page) const;

 signals:
  void TabClicked(int page);

 private:
  void Arrange();

  QGridLayout* grid_;
  QButtonGroup* group_;
  QList<QToolButton*> tabs_;
  QList<bool> visible_;
  int perRow_ = 5;
};

class TfrmBeheer : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmBeheer(QWidget* parent = nullptr);
  ~TfrmBeheer() override;

  // Page 0, then page 1 (so that their set-up runs), then the page of the mode (any other
  // mode keeps the page); then the window is shown modally until it closes.
  void OpenAtMode(int mode);
  // The same without the modal loop (the window is shown).
  void ShowAtMode(int mode);
  // The pages set up as for opening at the mode, nothing shown.
  void PrepareMode(int mode);

  TBeheer& Logic() { return logic_; }
  TNotebookTabs* Tabs() const { return tabs_; }
  // A page change as a click on its tab does it; false when refused.
  bool GoToPage(int page);
  int CurrentPage() const { return logic_.Page(); }

  QAction* DatasetInsert;
  QAction* DatasetDelete;
  QAction* DatasetPost;
  QAction* DatasetCancel;
  QAction* DatasetEdit;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The controls of one record page.
  struct TRecordPage {
    QWidget* Page = nullptr;
    QLabel* LblGrid = nullptr;
    QTableView* Grid = nullptr;
    TDataSetModel* Model = nullptr;
    TDBEdit* Naam = nullptr;
    QLabel* LblOpmerking = nullptr;
    TDBMemo* Opmerking = nullptr;
    QLabel* LblTarief = nullptr;
    TDBEdit* Tarief = nullptr;
    TDBEdit* ReferUren = nullptr;
    TDBEdit* Password = nullptr;
    TDBEdit* Afkorting = nullptr;
    TDBEdit* Kleur = nullptr;
    QToolButton* BtnKleur = nullptr;
    TDBRadioGroup* Toegang = nullptr;
    TDBRadioGroup* Overhead = nullptr;
    TDBEdit* Id = nullptr;
    QList<QWidget*> Inputs;  // enabled while the row is edited
  };

  void BuildRecordPage(int page);
  QWidget* BuildMembersPanel();
  QWidget* BuildOverviewPage();
  void CreateActions();
  void SetRecordLabels(TRecordPage& p);
  void PageShown();
  void UpdateState();
  void ShowColour();
  void ShowMembers();
  void ShowOverview();
  void MoveSelected(TAutorListBox* from, bool toMembers);
  bool TryClose();
  void RunAction(const std::function<void()>& action);

  TBeheer logic_;
  TDataSource* dsBeheer_;
  TNotebookTabs* tabs_;
  QStackedWidget* pages_;
  TRecordPage record_[5];
  QList<QWidget*> pageWidgets_;
  // Membership panel, moved onto the membership page shown.
  QWidget* pnlMembers_ = nullptr;
  QLabel* lblGroep_ = nullptr;
  QLabel* lblLeden_ = nullptr;
  QLabel* lblOverig_ = nullptr;
  QListWidget* lbxGroep_ = nullptr;
  TAutorListBox* lbxLeden_ = nullptr;
  TAutorListBox* lbxOverig_ = nullptr;
  QList<QToolButton*> moveButtons_;
  // Overview.
  QListWidget* lbxMedewerkers_ = nullptr;
  QListWidget* lbxAutor_[4] = {};
  QLabel* lblAutor_[4] = {};
  QToolButton* btnAutor_[4] = {};
  QPushButton* btnProfielKlembord_ = nullptr;
  QPushButton* btnKlembordProfiel_ = nullptr;
  QPushButton* btnSluiten_ = nullptr;
  bool filling_ = false;
  bool closing_ = false;
};

}  // namespace hb
