/*
 * A dialog that browses and edits a TvrtMetaDataset: a read-only grid, a form of five fields for
 * the current row, a navigator row, and buttons for database-wide operations. Prepare closes the
 * meta table, binds the data source and grid model to it, and reopens it; hideEvent closes and
 * unbinds again, so each Execute starts from a fresh open. The form is refilled from the current
 * row on data set and state changes. It is written back only on the source's updateData signal,
 * and only for an edit begun in this window (ownEdit_). The operations go through Run, which moves
 * failure lines from meta_.Status into the status list.
 */
#include "data/frmmetabrowse.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/vrtmetadataset.h"
#include "platform/datasetmodel.h"
#include "platform/datasource.h"
#include "platform/dialogservice.h"
#include "util/messages.h"
#include "util/textfuncs.h"

namespace hb {

TfrmMetaBrowse::TfrmMetaBrowse(TvrtMetaDataset& meta, QWidget* parent)
    : QDialog(parent), meta_(meta) {
  setObjectName("frmMetaBrowse");
  setWindowTitle(tr("Metatabel Browser"));
  source_ = new TDataSource(this);
  model_ = new TDataSetModel(this);
  // The grid is read-only. Rows are changed only through the form below it.
  model_->SetReadOnly(true);

  auto* layout = new QVBoxLayout(this);
  auto* nav = new QHBoxLayout;
  nav->addWidget(NavButton("navFirst", "|<", tr("Eerste record")));
  nav->addWidget(NavButton("navPrior", "<", tr("Vorige record")));
  nav->addWidget(NavButton("navNext", ">", tr("Volgende record")));
  nav->addWidget(NavButton("navLast", ">|", tr("Laatste record")));
  nav->addWidget(NavButton("navInsert", "+", tr("Record invoegen")));
  nav->addWidget(NavButton("navEdit", "^", tr("Record wijzigen")));
  nav->addWidget(NavButton("navDelete", "-", tr("Record wissen")));
  nav->addWidget(NavButton("navPost", "v", tr("Wijzigingen opslaan")));
  nav->addWidget(NavButton("navCancel", "x", tr("Wijzigingen annuleren")));
  nav->addWidget(NavButton("navRefresh", "R", tr("Gegevens verversen")));
  nav->addStretch();
  layout->addLayout(nav);

  grid_ = new QTableView(this);
  grid_->setObjectName("grdMeta");
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->setModel(model_);
  layout->addWidget(grid_, 1);

  auto* form = new QFormLayout;
  edtTable_ = new QLineEdit(this);
  edtTable_->setObjectName("edtTable");
  edtTable_->setMaxLength(8);
  cbxType_ = new QComboBox(this);
  cbxType_->setObjectName("cbxType");
  // The empty last entry is where ShowRow puts a TYPE value that is not in the list.
  cbxType_->addItems({"FLD", "TAG", "TAB", "CAP", "CAT", ""});
  edtName_ = new QLineEdit(this);
  edtName_->setObjectName("edtName");
  edtName_->setMaxLength(10);
  memParam_ = new QPlainTextEdit(this);
  memParam_->setObjectName("memParam");
  memParam_->setMaximumHeight(60);
  memComment_ = new QPlainTextEdit(this);
  memComment_->setObjectName("memComment");
  memComment_->setMaximumHeight(60);
  form->addRow(tr("Table:"), edtTable_);
  form->addRow(tr("Type:"), cbxType_);
  form->addRow(tr("Name:"), edtName_);
  form->addRow(tr("Parameter:"), memParam_);
  form->addRow(tr("Comment:"), memComment_);
  layout->addLayout(form);

  auto* buttons = new QHBoxLayout;
  // The lambda captures the local layout by reference, so it can be used only inside this
  // constructor. autoDefault is off, so Enter triggers only OK, the default button.
  auto button = [&](const QString& name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  btnMeta_ = button("btnMeta", tr("&Meta sluiten"));
  btnEditNext_ = button("btnEditVolgende", tr("&Edit volgende"));
  QPushButton* btnUpdate = button("btnUpdate", tr("Update Database"));
  QPushButton* btnPack = button("btnPack", tr("Pack Database"));
  QPushButton* btnReindex = button("btnReindex", tr("Reindex Database"));
  QPushButton* btnImport = button("btnImport", tr("Tabel info importeren"));
  QPushButton* btnOK = button("btnOK", tr("&OK"));
  btnOK->setDefault(true);
  layout->addLayout(buttons);

  lbxStatus_ = new QListWidget(this);
  lbxStatus_->setObjectName("lbxStatus");
  lbxStatus_->setMaximumHeight(90);
  layout->addWidget(lbxStatus_);

  connect(btnMeta_, &QPushButton::clicked, this, &TfrmMetaBrowse::ToggleMeta);
  connect(btnEditNext_, &QPushButton::clicked, this, &TfrmMetaBrowse::EditNext);
  connect(btnUpdate, &QPushButton::clicked, this, [this] {
    Run([this] { return meta_.UpdateDatabase(false); }, tr("Alle tabellen zijn bijgewerkt."));
  });
  connect(btnPack, &QPushButton::clicked, this,
          [this] { Run([this] { return meta_.PackAll(); }, tr("Alle tabellen zijn gepacked.")); });
  connect(btnReindex, &QPushButton::clicked, this, [this] {
    Run([this] { return meta_.ReindexAll(); }, tr("Alle tabellen zijn ge-herindexeerd."));
  });
  connect(btnImport, &QPushButton::clicked, this, &TfrmMetaBrowse::ImportTable);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

  connect(source_, &TDataSource::dataSetChanged, this, [this] {
    ShowRow();
    UpdateControls();
  });
  connect(source_, &TDataSource::scrolled, this, &TfrmMetaBrowse::ShowRow);
  // Leaving edit or insert clears ownEdit_. Otherwise a later edit started by an operation or by
  // auto-edit would have the form written into it. The form is refilled on browse, and on insert
  // so that it shows the new row.
  connect(source_, &TDataSource::stateChanged, this, [this] {
    if (source_->State() != TDataSetState::dsEdit && source_->State() != TDataSetState::dsInsert)
      ownEdit_ = false;
    UpdateControls();
    if (source_->State() == TDataSetState::dsBrowse || source_->State() == TDataSetState::dsInsert)
      ShowRow();
  });
  connect(source_, &TDataSource::updateData, this, &TfrmMetaBrowse::StoreEdits);
  // Keeps the grid's selection on the data set's current row when the cursor moves.
  connect(model_, &TDataSetModel::currentRowChanged, this, [this](int row) {
    if (row >= 0) grid_->selectRow(row);
  });
  // A click moves the cursor to the clicked row. This runs through Navigate, so an exception
  // becomes an error box.
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    Navigate([this, index] { model_->SetCurrentRow(index.row()); });
  });

  // PickTable is a replaceable function. ImportTable does nothing when it is unset or returns an
  // empty path.
  PickTable = [this](const QString& folder) {
    return QFileDialog::getOpenFileName(this, tr("Pick a Table"), folder,
                                        tr("Tabellen (*.dbf *.DBF)"));
  };
  resize(640, 520);
  UpdateControls();
}

// Unbinding leaves the model and the source without a pointer to meta_ once the window is gone.
TfrmMetaBrowse::~TfrmMetaBrowse() {
  Unbind();
}

QToolButton* TfrmMetaBrowse::NavButton(const QString& name, const QString& text,
                                       const QString& hint) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  navigator_ << b;
  // The button's object name picks the action. Nothing happens when no data set is bound or it is
  // inactive.
  connect(b, &QToolButton::clicked, this, [this, name] {
    TDataSet* ds = source_->DataSet();
    if (!ds || !ds->Active()) return;
    Navigate([this, ds, name] {
      if (name == "navFirst")
        ds->First();
      else if (name == "navPrior")
        ds->Prior();
      else if (name == "navNext")
        ds->Next();
      else if (name == "navLast")
        ds->Last();
      else if (name == "navInsert") {
        // ownEdit_ is set before Insert and Edit, because the stateChanged handler runs during
        // those calls, and UpdateControls needs the flag to enable the form.
        ownEdit_ = true;
        ds->Insert();
      } else if (name == "navEdit") {
        ownEdit_ = true;
        ds->Edit();
      } else if (name == "navDelete") {
        // Asks before deleting, and only when there is a row to delete.
        if (!ds->IsEmpty() && Dialogs().Question(windowTitle(), tr("Delete record?"), false))
          ds->Delete();
      } else if (name == "navPost")
        ds->Post();
      else if (name == "navCancel")
        ds->Cancel();
      else if (name == "navRefresh")
        ds->Refresh();
    });
  });
  return b;
}

// Closing first makes OpenMeta start from a closed table. If the open fails, ReportResult(false)
// copies the status lines into the list. The button label is set for the open state either way.
void TfrmMetaBrowse::Prepare() {
  meta_.Close();
  Bind();
  if (!meta_.OpenMeta()) ReportResult(false, QString());
  btnMeta_->setText(tr("&Meta sluiten"));
  UpdateControls();
}

int TfrmMetaBrowse::Execute() {
  Prepare();
  return exec();
}

void TfrmMetaBrowse::Browse(TvrtMetaDataset& meta) {
  // The window lives on the stack and is destroyed when Execute returns.
  TfrmMetaBrowse window(meta);
  window.Execute();
}

void TfrmMetaBrowse::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Exceptions from Close are swallowed, so hiding always reaches Unbind.
  try {
    meta_.Close();
  } catch (const std::exception&) {
  }
  Unbind();
}

void TfrmMetaBrowse::Bind() {
  // Auto-edit is on for this source. Even so, StoreEdits writes the form only into edits begun in
  // this window.
  source_->SetAutoEdit(true);
  source_->SetDataSet(&meta_);
  model_->SetDataSet(&meta_);
  model_->SetColumns({{"TABLE", tr("Table")}, {"TYPE", tr("Type")}, {"NAME", tr("Name")}});
  UpdateControls();
}

void TfrmMetaBrowse::Unbind() {
  model_->SetDataSet(nullptr);
  source_->SetDataSet(nullptr);
  UpdateControls();
}

void TfrmMetaBrowse::ShowRow() {
  TDataSet* ds = source_->DataSet();
  // With no active, non-empty data set, every field of the form is cleared.
  const bool has = ds && ds->Active() && !ds->IsEmpty();
  edtTable_->setText(has ? ds->FieldByName("TABLE")->AsString() : QString());
  cbxType_->setCurrentText(has ? ds->FieldByName("TYPE")->AsString() : QString());
  // A TYPE not in the list gives -1, and the last entry, the empty one, is chosen instead. For
  // example, "XYZ" gives -1 and then index 5.
  const int type = cbxType_->findText(has ? ds->FieldByName("TYPE")->AsString() : QString());
  cbxType_->setCurrentIndex(type < 0 ? cbxType_->count() - 1 : type);
  edtName_->setText(has ? ds->FieldByName("NAME")->AsString() : QString());
  // PARAM and COMMENT are read through the meta data set's row accessors, not through FieldByName.
  memParam_->setPlainText(has ? meta_.RowParam() : QString());
  memComment_->setPlainText(has ? meta_.RowComment() : QString());
  if (has && model_->CurrentRow() >= 0) grid_->selectRow(model_->CurrentRow());
}

void TfrmMetaBrowse::StoreEdits() {
  // Only an edit begun in this window takes the edits; the operations of the buttons
  // write rows of their own.
  TDataSet* ds = source_->DataSet();
  if (!ownEdit_ || !ds ||
      (ds->State() != TDataSetState::dsEdit && ds->State() != TDataSetState::dsInsert))
    return;
  // The table name is trimmed and uppercased, so " uren " is stored as "UREN".
  ds->FieldByName("TABLE")->SetAsString(edtTable_->text().trimmed().toUpper());
  ds->FieldByName("TYPE")->SetAsString(cbxType_->currentText());
  ds->FieldByName("NAME")->SetAsString(edtName_->text().trimmed());
  // Each memo is written only when its text differs from the row's current value.
  if (memParam_->toPlainText() != meta_.RowParam())
    meta_.SetRowMemo("PARAM", memParam_->toPlainText());
  if (memComment_->toPlainText() != meta_.RowComment())
    meta_.SetRowMemo("COMMENT", memComment_->toPlainText());
}

void TfrmMetaBrowse::UpdateControls() {
  const TDataSetState state = source_->State();
  // The form is enabled only during an edit begun here. The grid is disabled during that edit so
  // the cursor cannot move away from it. The navigator and Edit Next are enabled whenever the
  // source is not inactive.
  const bool editing =
      ownEdit_ && (state == TDataSetState::dsEdit || state == TDataSetState::dsInsert);
  for (QWidget* w :
       std::initializer_list<QWidget*>{edtTable_, cbxType_, edtName_, memParam_, memComment_})
    w->setEnabled(editing);
  const bool active = state != TDataSetState::dsInactive;
  for (QToolButton* b : navigator_) b->setEnabled(active);
  btnEditNext_->setEnabled(active);
  grid_->setEnabled(!editing);
}

// Any std::exception thrown by the step is shown as an error box under the window title, and is
// not passed on.
void TfrmMetaBrowse::Navigate(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    Dialogs().Error(windowTitle(), ExceptionText(e));
  }
}

// Closes an open meta table or opens a closed one. The button label names the next action, and a
// failure only warns.
void TfrmMetaBrowse::ToggleMeta() {
  if (meta_.Active()) {
    try {
      meta_.Close();
      btnMeta_->setText(tr("&Meta openen"));
    } catch (const std::exception&) {
      ShowWarning(tr("Fout tijdens sluiten van metatabel!"));
    }
  } else if (meta_.OpenMeta()) {
    btnMeta_->setText(tr("&Meta sluiten"));
  } else {
    ShowWarning(tr("Fout tijdens openen van metatabel!"));
  }
  UpdateControls();
}

// Posts the current row, moves to the next one and puts it in edit. At the last row of a non-empty
// table, Next leaves the cursor on that row with Eof set, and IsEmpty is false, so the last row is
// edited again. On an empty table no edit starts.
void TfrmMetaBrowse::EditNext() {
  Navigate([this] {
    if (!meta_.Active()) return;
    meta_.Post();
    meta_.Next();
    if (!meta_.Eof() || !meta_.IsEmpty()) {
      ownEdit_ = true;
      meta_.Edit();
    }
  });
}

// On success, an information box appears only when a message is given. On failure, the collected
// status lines go into the list and are cleared from meta_.Status.
void TfrmMetaBrowse::ReportResult(bool ok, const QString& success) {
  if (ok) {
    if (!success.isEmpty()) Dialogs().Information(ProgramTitle(), success);
    return;
  }
  for (const QString& text : meta_.Status) lbxStatus_->addItem(text);
  meta_.Status.clear();
}

// Status is cleared first so that only this operation's lines are shown. An exception is added as
// one more status line and counts as a failure. The form and controls are refreshed afterwards,
// because the operation may move the cursor or change the table.
void TfrmMetaBrowse::Run(const std::function<bool()>& operation, const QString& success) {
  bool ok = false;
  meta_.Status.clear();
  try {
    ok = operation();
  } catch (const std::exception& e) {
    meta_.Status << ExceptionText(e);
  }
  ReportResult(ok, success);
  ShowRow();
  UpdateControls();
}

void TfrmMetaBrowse::ImportTable() {
  const QString file = PickTable ? PickTable(meta_.TablePath()) : QString();
  if (file.isEmpty()) return;
  Run(
      [this, file] {
        // The table name passed is the file name without its directory and last suffix:
        // "/data/uren.dbf" gives "uren".
        return meta_.ImportTableToMeta(file, QFileInfo(file).completeBaseName(), QString());
      },
      FormatText(tr("\"%s\" is ingelezen."), {file}));
}

}  // namespace hb
