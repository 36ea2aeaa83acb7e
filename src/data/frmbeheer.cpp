/*
 * Lays out the maintenance dialog: five record pages, each a grid plus data-bound fields on one
 * shared data source, pages whose layout receives the members panel, and an overview page of one
 * employee's authorisations, chosen through a tab strip that wraps into rows. The data decisions
 * go through logic_. Widgets run its methods through RunAction, which reports std::exception texts
 * in an error box and then refreshes the enabled states with UpdateState. ShowMembers and
 * ShowOverview copy logic_'s view structs back into the widgets. They set filling_ while doing so,
 * so the selection signals this raises are not fed back into logic_.
 */
#include "data/frmbeheer.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/frmmedewautor.h"
#include "data/vrtdbfdataset.h"
#include "dbf/dbfdataset.h"
#include "platform/dbcontrols.h"
#include "platform/datasetmodel.h"
#include "util/log.h"
#include "util/messages.h"
#include "util/pathcontext.h"
#include "util/placement.h"

namespace hb {

namespace {

// The colour column of a record page's grid: filled with the row's colour.
class TKleurDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only the colour is painted, inset by one pixel; the cell's text is never drawn.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->fillRect(option.rect.adjusted(1, 1, -1, -1),
                      ColourOfRgb(KleurValue(index.data().toString())));
  }
};

// Maps a record page to the flexible field of its type. Any type other than the four named ones
// falls through to the product field.
TFlexField& FlexOfPage(int page) {
  switch (BeheerPage(page).Type) {
    case stMedewerker:
      return FlexFldMedewerker();
    case stAfdeling:
      return FlexFldAfdeling();
    case stKlant:
      return FlexFldKlant();
    case stActiviteit:
      return FlexFldActiviteit();
    default:
      return FlexFldProduct();
  }
}

// Same mapping as FlexOfPage, for the remark fields whose captions label the memo.
TFlexField& RemarkFlexOfPage(int page) {
  switch (BeheerPage(page).Type) {
    case stMedewerker:
      return FlexFldMedewerkerOpm();
    case stAfdeling:
      return FlexFldAfdelingOpm();
    case stKlant:
      return FlexFldKlantOpm();
    case stActiviteit:
      return FlexFldActiviteitOpm();
    default:
      return FlexFldProductOpm();
  }
}

// Window colour while a control takes input, button face while it does not.
void SetInputLook(QWidget* w, bool on) {
  w->setEnabled(on);
}

// Replaces every entry. The selected text becomes current only when it is given and matches an
// entry exactly. Both callers run it with filling_ set, so the selection changes it causes are
// ignored by the handlers.
void FillList(QListWidget* list, const QStringList& entries, const QString& selected = {}) {
  list->clear();
  list->addItems(entries);
  if (!selected.isEmpty()) {
    const auto found = list->findItems(selected, Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentItem(found.first());
  }
}

QStringList SelectedTexts(QListWidget* list) {
  QStringList names;
  for (const QListWidgetItem* item : list->selectedItems()) names << item->text();
  return names;
}

}  // namespace

// ---- TNotebookTabs

TNotebookTabs::TNotebookTabs(QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)), group_(new QButtonGroup(this)) {
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(1);
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, this, &TNotebookTabs::TabClicked);
}

// Appends to any tabs already present rather than replacing them; each new tab starts visible.
void TNotebookTabs::SetPages(const QStringList& captions) {
  for (int i = 0; i < captions.size(); ++i) {
    auto* tab = new QToolButton(this);
    tab->setObjectName(QString("tab%1").arg(i));
    tab->setText(captions.at(i));
    tab->setCheckable(true);
    tab->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tab->setMinimumHeight(24);
    // The button id is the page index, so idClicked and checkedId both speak in page numbers.
    group_->addButton(tab, i);
    tabs_ << tab;
    visible_ << true;
  }
  Arrange();
}

void TNotebookTabs::SetPageVisible(int page, bool visible) {
  // Out-of-range pages are ignored. A hidden tab is also disabled, so it cannot be checked by a
  // click.
  if (page < 0 || page >= tabs_.size()) return;
  visible_[page] = visible;
  tabs_[page]->setEnabled(visible);
  Arrange();
}

void TNotebookTabs::SetTabsPerRow(int count) {
  // At least 1, so RowOf and Arrange never divide by zero.
  perRow_ = qMax(1, count);
  Arrange();
}

void TNotebookTabs::SetCurrent(int page) {
  // QList::value gives nullptr for an index out of range, and then no tab changes.
  if (QToolButton* tab = tabs_.value(page)) tab->setChecked(true);
}

int TNotebookTabs::Current() const {
  // -1 while no tab is checked.
  return group_->checkedId();
}

// The row counts only visible tabs. Example with 4 per row and page 2 hidden: before page 5 come
// pages 0, 1, 3 and 4, so shown is 4 and the row is 1.
int TNotebookTabs::RowOf(int page) const {
  if (page < 0 || page >= tabs_.size() || !visible_[page]) return -1;
  int shown = 0;
  for (int i = 0; i < page; ++i) shown += visible_[i] ? 1 : 0;
  return shown / perRow_;
}

void TNotebookTabs::Arrange() {
  // Every tab is taken out first and only the visible ones are put back, so hidden tabs leave no
  // gaps. Example with 4 per row: the fifth visible tab lands at row 1, column 0.
  for (QToolButton* tab : tabs_) grid_->removeWidget(tab);
  int shown = 0;
  for (int i = 0; i < tabs_.size(); ++i) {
    tabs_[i]->setVisible(visible_[i]);
    if (!visible_[i]) continue;
    grid_->addWidget(tabs_[i], shown / perRow_, shown % perRow_);
    ++shown;
  }
}

// ---- TfrmBeheer

TfrmBeheer::TfrmBeheer(QWidget* parent) : QDialog(parent) {
  setObjectName("frmBeheer");
  setWindowTitle(tr("Beheer"));
  TdmDBase* dm = DmDBase();
  dsBeheer_ = new TDataSource(this);
  dsBeheer_->setObjectName("dsBeheer");
  dsBeheer_->SetAutoEdit(false);  // editing starts only by the record actions

  CreateActions();
  tabs_ = new TNotebookTabs(this);
  tabs_->setObjectName("nbBeheer");
  tabs_->SetPages(BeheerPageCaptions());
  pages_ = new QStackedWidget(this);
  pages_->setObjectName("pgsBeheer");
  // One stacked widget per page; the stack index equals the page number that PageShown sets.
  for (int page = 0; page < kBeheerPageCount; ++page) {
    auto* w = new QWidget;
    w->setObjectName(QString("tsPage%1").arg(page));
    pages_->addWidget(w);
    pageWidgets_ << w;
  }
  // Pages 0 to 4 are the record pages, indexed in record_.
  for (int page = 0; page < 5; ++page) BuildRecordPage(page);
  pnlMembers_ = BuildMembersPanel();
  // These pages get an empty layout so that PageShown can add pnlMembers_ to whichever of them is
  // shown.
  for (int page = 6; page < kBeheerPageCount; ++page) new QVBoxLayout(pageWidgets_[page]);
  BuildOverviewPage();

  // The customer, activity and product pages only while their field is in use.
  int perRow = 5;
  // Starts from five tabs per row and drops one for each hidden record page. The page whose mode
  // is four higher is hidden and disabled with it. Example: with one record type off, the tabs
  // wrap at 4.
  for (int page = 0; page < 5; ++page) {
    if (BeheerPageVisible(page)) continue;
    --perRow;
    for (int hidden : {page, BeheerPageOfMode(BeheerPage(page).Mode + 4)}) {
      tabs_->SetPageVisible(hidden, false);
      pageWidgets_[hidden]->setEnabled(false);
    }
  }
  tabs_->SetTabsPerRow(perRow);
  // When logic_ refuses the change, GoToPage checks the tab of the page it stays on again.
  connect(tabs_, &TNotebookTabs::TabClicked, this, [this](int page) { GoToPage(page); });

  btnSluiten_ = new QPushButton(tr("&Sluiten"), this);
  btnSluiten_->setObjectName("btnSluiten");
  // Kept from being the default button, so that Enter in a field reaches eventFilter and posts the
  // row instead of closing.
  btnSluiten_->setAutoDefault(false);
  connect(btnSluiten_, &QPushButton::clicked, this, [this] { TryClose(); });
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnSluiten_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(pages_, 1);
  layout->addLayout(bottom);

  // Without the data module, nothing is bound to the data source.
  if (dm) dsBeheer_->SetDataSet(&dm->tblStam);
  connect(dsBeheer_, &TDataSource::stateChanged, this, [this] { UpdateState(); });
  connect(dsBeheer_, &TDataSource::dataSetChanged, this, [this] {
    ShowColour();
    UpdateState();
  });
  // The colour field is repainted whenever the row moves or a field of it changes.
  connect(dsBeheer_, &TDataSource::scrolled, this, [this] { ShowColour(); });
  connect(dsBeheer_, &TDataSource::recordChanged, this, [this](TField*) { ShowColour(); });

  resize(760, 560);
  setMinimumSize(640, 480);
  // Called after the default size, so any saved placement has the last word.
  RestorePlacement(this, "BeheerForm");
  UpdateState();
}

TfrmBeheer::~TfrmBeheer() = default;

void TfrmBeheer::CreateActions() {
  // One row per record action. Each one is wrapped in RunAction, and its QAction is stored in the
  // member named by the pointer.
  const struct {
    QAction** action;
    const char* name;
    const char* hint;
    QKeySequence keys;
    QStyle::StandardPixmap icon;
    std::function<void()> run;
  } defs[] = {
      {&DatasetInsert, "DatasetInsert", QT_TR_NOOP("Nieuw record"), QKeySequence(Qt::Key_Insert),
       QStyle::SP_FileIcon,
       [this] {
         logic_.Insert();
         // The name field gets focus only when the insert actually put logic_ into editing.
         if (logic_.Editing()) record_[logic_.Page()].Naam->setFocus();
       }},
      {&DatasetDelete, "DatasetDelete", QT_TR_NOOP("Wis record"), QKeySequence(Qt::Key_Delete),
       QStyle::SP_TrashIcon, [this] { logic_.Delete(); }},
      {&DatasetPost, "DatasetPost", QT_TR_NOOP("Bewaar record"), QKeySequence("Ctrl+S"),
       QStyle::SP_DialogSaveButton,
       [this] {
         // Text still in the focused editor is written into the row before posting, so the last
         // typed value is part of the post.
         if (QWidget* focus = focusWidget()) {
           if (auto* edit = qobject_cast<TDBEdit*>(focus)) edit->UpdateRecord();
           if (auto* memo = qobject_cast<TDBMemo*>(focus)) memo->UpdateRecord();
         }
         logic_.Post();
       }},
      {&DatasetCancel, "DatasetCancel", QT_TR_NOOP("Annuleren"), QKeySequence(Qt::Key_Escape),
       QStyle::SP_DialogCancelButton, [this] { logic_.Cancel(); }},
      {&DatasetEdit, "DatasetEdit", QT_TR_NOOP("Bewerk record"), QKeySequence("Ctrl+E"),
       QStyle::SP_FileDialogDetailedView,
       [this] {
         logic_.Edit();
         if (logic_.Editing()) record_[logic_.Page()].Naam->setFocus();
       }},
  };
  for (const auto& d : defs) {
    auto* action = new QAction(style()->standardIcon(d.icon), tr(d.hint), this);
    action->setObjectName(d.name);
    action->setToolTip(tr(d.hint));
    action->setShortcut(d.keys);
    // The shortcuts work from any widget of the dialog, whichever page is shown.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    // The function is copied into the connection because defs is a local array that ends with this
    // method.
    auto run = d.run;
    connect(action, &QAction::triggered, this, [this, run] { RunAction(run); });
    *d.action = action;
  }
}

// Every action ends in UpdateState, whether it failed or not. Exceptions not derived from
// std::exception are not caught here.
void TfrmBeheer::RunAction(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    // Messages of the record actions come from the table layer.
    Dialogs().Error(ProgramTitle(), ExceptionText(e));
  }
  UpdateState();
}

void TfrmBeheer::BuildRecordPage(int page) {
  TRecordPage& p = record_[page];
  const TStamType type = BeheerPage(page).Type;
  // The type letter is appended to each object name, so the five pages' widgets get distinct
  // names.
  const QString letter(StamtypeToChar(type));
  p.Page = pageWidgets_[page];
  auto name = [&](const char* base) { return QString(base) + letter; };

  // Left: the record actions, the grid's label and the grid.
  auto* navigator = new QHBoxLayout;
  navigator->setSpacing(1);
  // Each page has its own buttons on the same five actions, so enabling an action enables it on
  // every page.
  for (QAction* action : {DatasetInsert, DatasetDelete, DatasetEdit, DatasetPost, DatasetCancel}) {
    auto* button = new QToolButton(p.Page);
    button->setObjectName(name("btn") + action->objectName());
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    navigator->addWidget(button);
  }
  navigator->addStretch();
  p.LblGrid = new QLabel(p.Page);
  p.LblGrid->setObjectName(name("lblGrid"));
  p.Grid = new QTableView(p.Page);
  p.Grid->setObjectName(name("grd"));
  p.Model = new TDataSetModel(p.Grid);
  p.Model->SetReadOnly(true);
  p.Model->SetColumns({{"KLEUR", tr("Kleur")}, {"OBJECT", tr("Naam")}});
  p.Grid->setModel(p.Model);
  p.Grid->setItemDelegateForColumn(0, new TKleurDelegate(p.Grid));
  p.Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  p.Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  p.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  p.Grid->verticalHeader()->hide();
  // Row height is the font height plus 4 pixels.
  p.Grid->verticalHeader()->setDefaultSectionSize(p.Grid->fontMetrics().height() + 4);
  p.Grid->horizontalHeader()->setStretchLastSection(true);
  p.Grid->setColumnWidth(0, 40);
  p.Grid->setMinimumWidth(240);
  TDataSetModel* model = p.Model;
  QTableView* grid = p.Grid;
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, model](const QModelIndex& current) {
            // Ignored while filling_ is set or when the row is already current, so showCurrent's
            // own selectRow does not loop back into the model.
            if (filling_ || !current.isValid() || current.row() == model->CurrentRow()) return;
            RunAction([model, current] { model->SetCurrentRow(current.row()); });
          });
  // Mirrors the model's current row in the grid's selection, with filling_ set so the selection
  // handler above stays quiet.
  auto showCurrent = [this, model, grid] {
    filling_ = true;
    if (model->CurrentRow() >= 0) grid->selectRow(model->CurrentRow());
    filling_ = false;
  };
  connect(model, &TDataSetModel::currentRowChanged, this, showCurrent);
  connect(model, &QAbstractItemModel::modelReset, this, showCurrent);
  auto* left = new QVBoxLayout;
  left->addLayout(navigator);
  left->addWidget(p.LblGrid);
  left->addWidget(p.Grid, 1);

  // Right: the fields.
  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignLeft);
  // Each edit is bound to the shared data source and filtered for the Enter key. Adding it to
  // Inputs lets UpdateState enable it only while editing.
  auto edit = [&](const char* base, const char* field) {
    auto* e = new TDBEdit(p.Page);
    e->setObjectName(name(base));
    e->SetDataSource(dsBeheer_);
    e->SetDataField(field);
    e->installEventFilter(this);
    p.Inputs << e;
    return e;
  };
  auto label = [&](const QString& text, const char* base) {
    auto* l = new QLabel(text, p.Page);
    l->setObjectName(name(base));
    return l;
  };
  p.Naam = edit("edtNaam", "OBJECT");
  p.Naam->setMinimumWidth(260);
  QLabel* lblNaam = label(tr("&Naam:"), "lblNaam");
  lblNaam->setBuddy(p.Naam);  // Alt+N goes to the name
  form->addRow(lblNaam, p.Naam);
  // When the user leaves the name, logic_ may propose an abbreviation from it.
  connect(p.Naam, &QLineEdit::editingFinished, this, [this] {
    RunAction([this] { logic_.ProposeAbbreviation(); });
  });
  p.Opmerking = new TDBMemo(p.Page);
  p.Opmerking->setObjectName(name("memOpmerking"));
  p.Opmerking->SetDataSource(dsBeheer_);
  p.Opmerking->SetDataField("OPMERKING");
  // Four text lines tall.
  p.Opmerking->setFixedHeight(p.Opmerking->fontMetrics().height() * 4 + 12);
  p.Opmerking->installEventFilter(this);
  p.Inputs << p.Opmerking;
  p.LblOpmerking = label(QString(), "lblOpmerking");
  form->addRow(p.LblOpmerking, p.Opmerking);
  // An abbreviation exists only for customers, activities and products.
  if (type == stKlant || type == stActiviteit || type == stProduct) {
    p.Afkorting = edit("edtAfkorting", "AFKORTING");
    p.Afkorting->setMaximumWidth(80);
    form->addRow(label(tr("Afkorting:"), "lblAfkorting"), p.Afkorting);
  }
  // Every type but departments has a rate factor.
  if (type != stAfdeling) {
    p.Tarief = edit("edtTarief", "TARIEFFACT");
    p.Tarief->setMaximumWidth(80);
    p.LblTarief = label(QString(), "lblTarief");
    form->addRow(p.LblTarief, p.Tarief);
  }
  if (type == stMedewerker) {
    p.ReferUren = edit("edtReferUren", "REFERUREN");
    p.ReferUren->setMaximumWidth(80);
    form->addRow(label(tr("uren/week:"), "lblReferUren"), p.ReferUren);
    p.Toegang = new TDBRadioGroup(p.Page);
    p.Toegang->setObjectName(name("rgToegang"));
    p.Toegang->setTitle(tr("Toegang andere medew."));
    p.Toegang->SetItems({tr("alleen eigen"), tr("alle medew. van afdeling"),
                         tr("alle medew. van bedrijf")},
                        {"F", "A", "B"});
    // An empty TOEGANG is given as an alias of "F", the first choice.
    p.Toegang->SetReadAliases({{"", "F"}});
    p.Toegang->SetDataSource(dsBeheer_);
    p.Toegang->SetDataField("TOEGANG");
    p.Inputs << p.Toegang;
    form->addRow(p.Toegang);
    p.Password = edit("edtPassword", "PASSWORD");
    p.Password->setEchoMode(QLineEdit::Password);  // never shown on screen
    p.Password->setMaximumWidth(120);
    form->addRow(label(tr("Wachtwoord:"), "lblPassword"), p.Password);
  }
  if (type == stKlant || type == stActiviteit || type == stProduct) {
    p.Overhead = new TDBRadioGroup(p.Page);
    p.Overhead->setObjectName(name("rgOverhead"));
    p.Overhead->setTitle(tr("Overhead classificatie:"));
    // Products get two choices, customers three and activities four, adding "A" for absent.
    if (type == stProduct) {
      p.Overhead->SetItems({tr("direct"), tr("overhead")}, {"F", "T"});
    } else {
      QStringList captions = {tr("direct"), tr("overhead: indirect"), tr("overhead: overhead")};
      QStringList values = {"F", "I", "T"};
      if (type == stActiviteit) {
        captions << tr("overhead: afwezig");
        values << "A";
      }
      p.Overhead->SetItems(captions, values);
    }
    // Empty and "O" are given as aliases of "F" and "T".
    p.Overhead->SetReadAliases({{"", "F"}, {"O", "T"}});
    p.Overhead->SetDataSource(dsBeheer_);
    p.Overhead->SetDataField("OVERHEAD");
    p.Inputs << p.Overhead;
    form->addRow(p.Overhead);
    p.Kleur = new TDBEdit(p.Page);
    p.Kleur->setObjectName(name("edtKleur"));
    p.Kleur->SetDataSource(dsBeheer_);
    p.Kleur->SetDataField("KLEUR");
    // The colour is not typed; it is only set through ChooseColour.
    p.Kleur->setReadOnly(true);
    p.Kleur->setMaximumWidth(80);
    p.Kleur->installEventFilter(this);  // a click opens the colour dialog
    p.BtnKleur = new QToolButton(p.Page);
    p.BtnKleur->setObjectName(name("btnKleur"));
    p.BtnKleur->setText("...");
    p.BtnKleur->setToolTip(tr("Kies een kleur"));
    connect(p.BtnKleur, &QToolButton::clicked, this,
            [this] { RunAction([this] { logic_.ChooseColour(); }); });
    auto* row = new QHBoxLayout;
    row->addWidget(p.Kleur);
    row->addWidget(p.BtnKleur);
    row->addStretch();
    form->addRow(label(tr("Kleur:"), "lblKleur"), row);
  }
  p.Id = new TDBEdit(p.Page);
  p.Id->setObjectName(name("edtID"));
  p.Id->SetDataSource(dsBeheer_);
  p.Id->SetDataField("ID");
  p.Id->setEnabled(false);  // shown, never edited
  p.Id->setMaximumWidth(100);
  form->addRow(label(tr("ID:"), "lblID"), p.Id);

  // The rate factor is shown only while the rate field is in use, and the overhead group only
  // while the overhead field is.
  if (p.Tarief) {
    const bool tarief = FlexFldTarief().InUse;
    p.Tarief->setVisible(tarief);
    p.LblTarief->setVisible(tarief);
  }
  if (p.Overhead) p.Overhead->setVisible(FlexFldOverhead().InUse);

  auto* layout = new QHBoxLayout(p.Page);
  layout->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  right->addLayout(form);
  right->addStretch(1);  // the fields stay together at the top
  layout->addLayout(right, 2);
  // PageShown sets these captions again each time the page is shown.
  SetRecordLabels(p);
  (void)page;
}

void TfrmBeheer::SetRecordLabels(TRecordPage& p) {
  // The page index comes from pointer arithmetic, so p must be an element of record_.
  const int page = int(&p - record_);
  p.LblGrid->setText(FlexOfPage(page).CaptionNoAmp());
  p.LblOpmerking->setText(RemarkFlexOfPage(page).Caption);
  p.LblOpmerking->setBuddy(p.Opmerking);
  // The rate label reads as the rate field's caption followed by "Factor".
  if (p.LblTarief) p.LblTarief->setText(FlexFldTarief().CaptionNoAmp() + tr("Factor"));
}

QWidget* TfrmBeheer::BuildMembersPanel() {
  // Built without a parent; PageShown adds it to the layout of the members page being shown, which
  // reparents it.
  auto* panel = new QWidget;
  panel->setObjectName("pnlMembers");
  lblGroep_ = new QLabel(panel);
  lblGroep_->setObjectName("lblGroep");
  lbxGroep_ = new QListWidget(panel);
  lbxGroep_->setObjectName("lbxGroep");
  lblLeden_ = new QLabel(panel);
  lblLeden_->setObjectName("lblLeden");
  lbxLeden_ = new TAutorListBox(panel);
  lbxLeden_->setObjectName("lbxLeden");
  lblOverig_ = new QLabel(panel);
  lblOverig_->setObjectName("lblOverig");
  lbxOverig_ = new TAutorListBox(panel);
  lbxOverig_->setObjectName("lbxOverig");
  // Each list is the other's partner, so that a drop between them raises DroppedOnPartner.
  lbxLeden_->SetPartner(lbxOverig_);
  lbxOverig_->SetPartner(lbxLeden_);
  lbxLeden_->setSortingEnabled(true);
  lbxOverig_->setSortingEnabled(true);

  // "<" adds the selected non-members and ">" removes the selected members. "<<" and ">>" select
  // the whole list first.
  const struct {
    const char* name;
    const char* text;
    const char* hint;
    std::function<void()> run;
  } moves[] = {
      {"btnToevoegen", "<", QT_TR_NOOP("Voeg geselecteerde medewerkers toe"),
       [this] { MoveSelected(lbxOverig_, true); }},
      {"btnVerwijderen", ">", QT_TR_NOOP("Verwijder geselecteerde medewerkers"),
       [this] { MoveSelected(lbxLeden_, false); }},
      {"btnAllesToevoegen", "<<", QT_TR_NOOP("Voeg alle medewerkers toe"),
       [this] {
         lbxOverig_->selectAll();
         MoveSelected(lbxOverig_, true);
       }},
      {"btnAllesVerwijderen", ">>", QT_TR_NOOP("Verwijder alle medewerkers"),
       [this] {
         lbxLeden_->selectAll();
         MoveSelected(lbxLeden_, false);
       }},
  };
  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  for (const auto& m : moves) {
    auto* button = new QToolButton(panel);
    button->setObjectName(m.name);
    button->setText(m.text);
    button->setToolTip(tr(m.hint));
    button->setMinimumWidth(36);
    auto run = m.run;
    connect(button, &QToolButton::clicked, this, [this, run] { RunAction(run); });
    buttons->addWidget(button);
    moveButtons_ << button;
  }
  buttons->addStretch();

  connect(lbxGroep_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    // Group changes made by ShowMembers itself are ignored. After a user's choice, the member
    // lists are refilled for the new group.
    if (filling_) return;
    RunAction([this, text] { logic_.SelectGroup(text); });
    ShowMembers();
  });
  connect(lbxLeden_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // A double click moves one name: out of the members list it is removed, and out of the other
    // list it is added.
    RunAction([this, item] { logic_.MoveMembers({item->text()}, false); });
    ShowMembers();
  });
  connect(lbxOverig_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    RunAction([this, item] { logic_.MoveMembers({item->text()}, true); });
    ShowMembers();
  });
  // Dragging out of the members list removes the selection; dragging out of the others adds it.
  connect(lbxLeden_, &TAutorListBox::DroppedOnPartner, this,
          [this] { MoveSelected(lbxLeden_, false); });
  connect(lbxOverig_, &TAutorListBox::DroppedOnPartner, this,
          [this] { MoveSelected(lbxOverig_, true); });

  // Group list in column 0, members in column 1, move buttons in column 2 and non-members in
  // column 3.
  auto* grid = new QGridLayout(panel);
  grid->addWidget(lblGroep_, 0, 0);
  grid->addWidget(lbxGroep_, 1, 0);
  grid->addWidget(lblLeden_, 0, 1);
  grid->addWidget(lbxLeden_, 1, 1);
  grid->addLayout(buttons, 1, 2);
  grid->addWidget(lblOverig_, 0, 3);
  grid->addWidget(lbxOverig_, 1, 3);
  return panel;
}

void TfrmBeheer::MoveSelected(TAutorListBox* from, bool toMembers) {
  // The names are read before ShowMembers refills both lists.
  const QStringList names = SelectedTexts(from);
  RunAction([this, names, toMembers] { logic_.MoveMembers(names, toMembers); });
  ShowMembers();
}

QWidget* TfrmBeheer::BuildOverviewPage() {
  // The overview always uses page 5.
  QWidget* page = pageWidgets_[5];
  lbxMedewerkers_ = new QListWidget(page);
  lbxMedewerkers_->setObjectName("lbxMedewerkers");
  auto* lblMedewerkers = new QLabel(FlexFldMedewerker().CaptionNoAmp(), page);
  lblMedewerkers->setObjectName("lblMedewerkers");
  connect(lbxMedewerkers_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    if (filling_) return;
    RunAction([this, text] { logic_.SelectOverviewEmployee(text); });
    ShowOverview();
  });

  const struct {
    const char* list;
    const char* button;
    TStamType type;
    TFlexField* field;
    const char* hint;
  } lists[] = {
      {"lbxAutorKlanten", "btnAutorKlanten", stKlant, &FlexFldKlant(),
       QT_TR_NOOP("Autoriseer geselecteerde medewerker voor klanten")},
      {"lbxAutorActiviteiten", "btnAutorActiviteiten", stActiviteit, &FlexFldActiviteit(),
       QT_TR_NOOP("Autoriseer geselecteerde medewerker voor activiteiten")},
      {"lbxAutorProducten", "btnAutorProducten", stProduct, &FlexFldProduct(),
       QT_TR_NOOP("Autoriseer geselecteerde medewerker voor producten")},
      {"lbxAutorAfdelingen", "btnAutorAfdelingen", stAfdeling, &FlexFldAfdeling(),
       QT_TR_NOOP("Plaats medewerker in een afdeling")},
  };
  auto* grid = new QGridLayout;
  // The four lists fill a 2 × 2 grid, each with its heading row above it. Customers are at rows
  // 0–1, column 0; activities at rows 0–1, column 1; products at rows 2–3, column 0; departments
  // at rows 2–3, column 1.
  for (int i = 0; i < 4; ++i) {
    const auto& l = lists[i];
    lblAutor_[i] = new QLabel(l.field->CaptionNoAmp(), page);
    // The label's name is the list's name with "lbx" replaced, e.g. "lblAutorKlanten".
    lblAutor_[i]->setObjectName(QString(l.list).replace("lbx", "lbl"));
    lbxAutor_[i] = new QListWidget(page);
    lbxAutor_[i]->setObjectName(l.list);
    // These lists only display; the "..." button does the authorising.
    lbxAutor_[i]->setSelectionMode(QAbstractItemView::NoSelection);
    btnAutor_[i] = new QToolButton(page);
    btnAutor_[i]->setObjectName(l.button);
    btnAutor_[i]->setText("...");
    btnAutor_[i]->setToolTip(tr(l.hint));
    const TStamType type = l.type;
    connect(btnAutor_[i], &QToolButton::clicked, this, [this, type] {
      RunAction([this, type] { logic_.AuthoriseSelected(type); });
      ShowOverview();
    });
    auto* head = new QHBoxLayout;
    head->addWidget(lblAutor_[i], 1);
    head->addWidget(btnAutor_[i]);
    grid->addLayout(head, (i / 2) * 2, i % 2);
    grid->addWidget(lbxAutor_[i], (i / 2) * 2 + 1, i % 2);
    // The department list is always shown; the other three only while their field is in use.
    const bool shown = l.type == stAfdeling || l.field->InUse;
    for (QWidget* w : {static_cast<QWidget*>(lblAutor_[i]), static_cast<QWidget*>(lbxAutor_[i]),
                       static_cast<QWidget*>(btnAutor_[i])})
      w->setVisible(shown);
  }

  btnProfielKlembord_ = new QPushButton(tr("Profiel->Klembord"), page);
  btnProfielKlembord_->setObjectName("btnProfielKlembord");
  btnProfielKlembord_->setAutoDefault(false);
  btnKlembordProfiel_ = new QPushButton(tr("Klembord->Profiel"), page);
  btnKlembordProfiel_->setObjectName("btnKlembordProfiel");
  btnKlembordProfiel_->setAutoDefault(false);
  connect(btnProfielKlembord_, &QPushButton::clicked, this, [this] {
    RunAction([this] { logic_.ProfileToClipboard(); });
    ShowOverview();
  });
  connect(btnKlembordProfiel_, &QPushButton::clicked, this, [this] {
    RunAction([this] { logic_.ClipboardToProfile(); });
    ShowOverview();
  });

  auto* left = new QVBoxLayout;
  left->addWidget(lblMedewerkers);
  left->addWidget(lbxMedewerkers_, 1);
  left->addWidget(btnProfielKlembord_);
  left->addWidget(btnKlembordProfiel_);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(grid, 3);
  return page;
}

// ---- showing

void TfrmBeheer::PrepareMode(int mode) {
  // Page 0 and then page 1 are visited before the target. The target is entered only when
  // BeheerPageOfMode finds one and it is visible.
  logic_.Activate();
  GoToPage(0);
  GoToPage(1);
  const int page = BeheerPageOfMode(mode);
  if (page >= 0 && BeheerPageVisible(page)) GoToPage(page);
}

void TfrmBeheer::ShowAtMode(int mode) {
  PrepareMode(mode);
  show();
}

void TfrmBeheer::OpenAtMode(int mode) {
  // Not shown before exec: a window that is already visible would not become modal.
  PrepareMode(mode);
  exec();
}

bool TfrmBeheer::GoToPage(int page) {
  // Returns whether logic_ changed page. The tabs are set back to logic_'s page either way, so a
  // refused change leaves the old tab checked.
  bool changed = false;
  RunAction([&] { changed = logic_.ChangePage(page); });
  tabs_->SetCurrent(logic_.Page());
  if (!changed) return false;
  PageShown();
  return true;
}

void TfrmBeheer::PageShown() {
  const int page = logic_.Page();
  TdmDBase* dm = DmDBase();
  // Only the shown record page's grid is attached to tblStam; the others are detached.
  for (int i = 0; i < 5; ++i) record_[i].Model->SetDataSet(i == page && dm ? &dm->tblStam : nullptr);
  if (page < 5) SetRecordLabels(record_[page]);
  if (BeheerPage(page).Kind == TBeheerPageKind::Members) {
    // The single members panel moves into whichever members page is being shown.
    pageWidgets_[page]->layout()->addWidget(pnlMembers_);
    pnlMembers_->show();
    ShowMembers();
  }
  if (BeheerPage(page).Kind == TBeheerPageKind::Overview) ShowOverview();
  pages_->setCurrentIndex(page);
  ShowColour();
  UpdateState();
}

void TfrmBeheer::ShowMembers() {
  const TMembersView& v = logic_.Members();
  filling_ = true;
  lblGroep_->setText(v.GroupLabel);
  lblLeden_->setText(v.MembersLabel);
  lblOverig_->setText(v.NonMembersLabel);
  // The group list is refilled only when its entries differ from the view's in count or text.
  // Otherwise the current row is kept, and it is cleared only when the view selects nothing.
  if (lbxGroep_->count() != v.Groups.size() || [&] {
        for (int i = 0; i < v.Groups.size(); ++i)
          if (lbxGroep_->item(i)->text() != v.Groups.at(i)) return true;
        return false;
      }()) {
    FillList(lbxGroep_, v.Groups, v.Selected);
  } else if (v.Selected.isEmpty()) {
    lbxGroep_->setCurrentRow(-1);
  }
  lbxGroep_->setEnabled(v.GroupEnabled);
  // The member and non-member lists are refilled on every call.
  FillList(lbxLeden_, v.Members);
  FillList(lbxOverig_, v.NonMembers);
  for (QWidget* w : {static_cast<QWidget*>(lbxLeden_), static_cast<QWidget*>(lbxOverig_),
                     static_cast<QWidget*>(lblLeden_), static_cast<QWidget*>(lblOverig_)})
    SetInputLook(w, v.ListsEnabled);
  for (QToolButton* b : moveButtons_) SetInputLook(b, v.ListsEnabled);
  filling_ = false;
}

void TfrmBeheer::ShowOverview() {
  const TOverviewView& v = logic_.Overview();
  filling_ = true;
  // The employee list is refilled only when its count differs from the view's.
  if (lbxMedewerkers_->count() != v.Employees.size()) FillList(lbxMedewerkers_, v.Employees);
  const auto found = lbxMedewerkers_->findItems(v.Selected, Qt::MatchExactly);
  // The current row follows v.Selected and is cleared when that is empty or not in the list.
  if (v.Selected.isEmpty() || found.isEmpty()) {
    lbxMedewerkers_->setCurrentRow(-1);
  } else {
    lbxMedewerkers_->setCurrentItem(found.first());
  }
  const QStringList* lists[4] = {&v.Klanten, &v.Activiteiten, &v.Producten, &v.Afdelingen};
  for (int i = 0; i < 4; ++i) {
    FillList(lbxAutor_[i], *lists[i]);
    SetInputLook(lbxAutor_[i], v.ListsEnabled);
    btnAutor_[i]->setEnabled(v.ListsEnabled);
  }
  btnProfielKlembord_->setEnabled(v.ProfileToClipboard);
  // Clipboard to profile also needs a selected employee.
  btnKlembordProfiel_->setEnabled(v.ClipboardToProfile && !v.Selected.isEmpty());
  filling_ = false;
}

void TfrmBeheer::ShowColour() {
  const int page = logic_.Page();
  // Only record pages with a colour field (customer, activity, product) have anything to paint.
  if (page >= 5 || !record_[page].Kleur) return;
  // Background and text in the colour: the number itself is not meant to be read.
  const QColor colour = logic_.RowColour();
  QPalette pal = record_[page].Kleur->palette();
  pal.setColor(QPalette::Base, colour);
  pal.setColor(QPalette::Text, colour);
  record_[page].Kleur->setPalette(pal);
}

void TfrmBeheer::UpdateState() {
  // Every record action is off outside the record pages. Post and Cancel work only while editing.
  const bool record = logic_.OnRecordPage();
  const bool editing = record && logic_.Editing();
  DatasetInsert->setEnabled(record && logic_.CanInsert());
  DatasetEdit->setEnabled(record && logic_.CanEdit());
  DatasetDelete->setEnabled(record && logic_.CanDelete());
  DatasetPost->setEnabled(editing);
  DatasetCancel->setEnabled(editing);
  // Sluiten and the grids are disabled while editing, so neither closing nor a row change can cut
  // a post short.
  btnSluiten_->setEnabled(!editing);
  const bool passwords = ProgramIni().ReadBool("Environment", "Passwords", false);
  for (TRecordPage& p : record_) {
    for (QWidget* w : p.Inputs) SetInputLook(w, editing);
    // The password is editable only while editing and while Environment/Passwords in the program
    // ini is true; it is read on every call.
    if (p.Password) SetInputLook(p.Password, editing && passwords);
    if (p.BtnKleur) p.BtnKleur->setEnabled(editing);
    p.Grid->setEnabled(!editing);
  }
}

// ---- keys and mouse

bool TfrmBeheer::eventFilter(QObject* watched, QEvent* event) {
  // Only the record page being shown is handled; everything else goes to QDialog.
  const int page = logic_.Page();
  if (page < 5) {
    TRecordPage& p = record_[page];
    // A press on the colour field opens the colour choice and is consumed, whether or not a row is
    // being edited.
    if (watched == p.Kleur && event->type() == QEvent::MouseButtonPress) {
      RunAction([this] { logic_.ChooseColour(); });
      return true;
    }
    if (event->type() == QEvent::KeyPress && logic_.Editing()) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Both the main Return key and the keypad Enter key post. The key is consumed, so it goes no
      // further.
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter: what was typed goes into the row, the name proposes the abbreviation, and
        // the row is posted.
        RunAction([&] {
          if (auto* edit = qobject_cast<TDBEdit*>(watched)) edit->UpdateRecord();
          if (auto* memo = qobject_cast<TDBMemo*>(watched)) memo->UpdateRecord();
          if (watched == p.Naam) logic_.ProposeAbbreviation();
          logic_.Post();
        });
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- closing

bool TfrmBeheer::TryClose() {
  bool ok = false;
  // logic_ may refuse to close, and then the dialog stays open.
  RunAction([&] { ok = logic_.Close(); });
  if (!ok) return false;
  SavePlacement(this, "BeheerForm");
  // The grids are detached before the dialog ends.
  for (TRecordPage& p : record_) p.Model->SetDataSet(nullptr);
  // closing_ stays set while done() runs, so a close event arriving during it is accepted instead
  // of calling TryClose again.
  closing_ = true;
  done(QDialog::Accepted);
  closing_ = false;
  return true;
}

void TfrmBeheer::reject() {
  // A reject goes through TryClose too, so it can be refused just like Sluiten.
  TryClose();
}

void TfrmBeheer::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  // The close box is ignored at first; when TryClose agrees, it closes the dialog itself through
  // done().
  event->ignore();
  TryClose();
}

}  // namespace hb
