/*
 * Builds the file maintenance dialog: an icon list on the left picks one of five stacked pages,
 * each holding the inputs of one maintenance operation, beside Start, Close and Show Log buttons
 * and a progress panel. Selecting a page refills its controls from the data module's defaults.
 * Start reads them back through Inputs(), runs RunOnderhoud synchronously with the buttons and
 * selector disabled, and then refreshes the page. Execute keeps one window in instance_ and
 * Discard drops it. ShowProgress is registered as the data module's progress handler by Attach on
 * show or activation, and removed by Detach on hide, on deactivation while idle, or on
 * destruction.
 */
#include "data/frmbestandsonderhoud.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "data/dmdbase.h"
#include "util/calendarfuncs.h"
#include "util/log.h"
#include "util/messages.h"

namespace hb {

// The one window that Execute reuses. The destructor clears it when it points at the window being
// destroyed, so Instance never hands out a deleted window.
TfrmBestandsonderhoud* TfrmBestandsonderhoud::instance_ = nullptr;

namespace {

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// The date edits work in QDate and the operation inputs work in moments (double). These two
// helpers convert between them through calendarfuncs.
QDate DateOf(double moment) {
  return MomentToDate(moment);
}

double MomentOf(const QDateEdit* edit) {
  return DateToMoment(edit->date());
}

}  // namespace

TfrmBestandsonderhoud::TfrmBestandsonderhoud(QWidget* parent) : QDialog(parent) {
  setObjectName("frmBestandsonderhoud");
  setWindowTitle(tr("Bestandsonderhoud"));

  lbxSelector = new QListWidget(this);
  lbxSelector->setObjectName("lbxSelector");
  lbxSelector->setViewMode(QListView::IconMode);
  lbxSelector->setFlow(QListView::TopToBottom);
  lbxSelector->setWrapping(false);
  lbxSelector->setMovement(QListView::Static);
  lbxSelector->setWordWrap(true);
  lbxSelector->setIconSize(QSize(32, 32));
  // Each item gets a 112×76 cell. The fixed width of 124 leaves room for the frame, and the
  // minimum height fits every cell so that the scroll bars can stay off: for five pages that is 5
  // × 76 + 8 = 388 pixels.
  lbxSelector->setGridSize(QSize(112, 76));
  lbxSelector->setFixedWidth(124);
  lbxSelector->setMinimumHeight(kOnderhoudPages * 76 + 8);
  lbxSelector->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbxSelector->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The icons are listed in page order, and the loop indexes this array by page number, so it
  // needs at least kOnderhoudPages entries.
  const QStyle::StandardPixmap icons[] = {QStyle::SP_BrowserReload, QStyle::SP_DialogApplyButton,
                                          QStyle::SP_TrashIcon, QStyle::SP_FileDialogInfoView,
                                          QStyle::SP_FileDialogDetailedView};
  const QStringList names = OnderhoudPageNames();
  for (int i = 0; i < kOnderhoudPages; ++i) {
    auto* item = new QListWidgetItem(style()->standardIcon(icons[i]), names[i], lbxSelector);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }

  // The order of addWidget gives each page its index. That index must match the selector rows,
  // OnderhoudPageNames and the op… cases that SetPageInputs and Inputs switch on.
  nbPages = new QStackedWidget(this);
  nbPages->setObjectName("nbPages");
  nbPages->addWidget(MakeReindexPage());
  nbPages->addWidget(MakeOptimizePage());
  nbPages->addWidget(MakeCleanUpPage());
  nbPages->addWidget(MakeCheckPage());
  nbPages->addWidget(MakeMergePage());

  // A standing notice that the file must be opened exclusively. showEvent and each activation
  // clear it.
  lblProgress = new QLabel(
      tr("Voor alle bestandsonderhoud- functies moet bestand exclusief geopend zijn"), this);
  lblProgress->setObjectName("lblProgress");
  lblProgress->setWordWrap(true);

  pnlProgress = new QWidget(this);
  pnlProgress->setObjectName("pnlProgress");
  lblVoortgang = new QLabel(pnlProgress);
  lblVoortgang->setObjectName("lblVoortgang");
  pbVoortgang = new QProgressBar(pnlProgress);
  pbVoortgang->setObjectName("pbVoortgang");
  auto* progressLayout = new QHBoxLayout(pnlProgress);
  progressLayout->setContentsMargins(0, 0, 0, 0);
  progressLayout->addWidget(lblVoortgang, 1);
  progressLayout->addWidget(pbVoortgang, 2);
  // The panel keeps its place while hidden, so that showing it moves nothing.
  QSizePolicy keep = pnlProgress->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  pnlProgress->setSizePolicy(keep);
  pnlProgress->hide();

  btnStart = new QPushButton(tr("&Start"), this);
  btnStart->setObjectName("btnStart");
  btnStart->setDefault(true);
  btnSluiten = new QPushButton(tr("S&luiten"), this);
  btnSluiten->setObjectName("btnSluiten");
  btnToonLog = new QPushButton(tr("&Toon Log"), this);
  btnToonLog->setObjectName("btnToonLog");

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnStart);
  buttons->addWidget(btnSluiten);
  buttons->addStretch(1);
  buttons->addWidget(btnToonLog);

  auto* top = new QHBoxLayout;
  top->addWidget(lbxSelector);
  top->addWidget(nbPages, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(lblProgress);
  layout->addWidget(pnlProgress);
  resize(660, 480);

  // SelectPage sets this row itself. It sets the stack first, so the signal that follows finds the
  // index already equal and does nothing; without that check the inputs would be reset twice. Row
  // -1, which a cleared selection reports, is ignored.
  connect(lbxSelector, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != nbPages->currentIndex()) SelectPage(row);
  });
  connect(btnStart, &QPushButton::clicked, this, &TfrmBestandsonderhoud::Start);
  // Close accepts the dialog. While an operation runs, this button is disabled, and closeEvent and
  // reject refuse as well.
  connect(btnSluiten, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnToonLog, &QPushButton::clicked, this, [] { ShowOnderhoudLog(); });
}

// Detaches first, so the data module never keeps a handler that points at this window.
TfrmBestandsonderhoud::~TfrmBestandsonderhoud() {
  Detach();
  if (instance_ == this) instance_ = nullptr;
}

// The window is created once, with the parent of the first call; parents passed later are ignored.
// The start page is set before exec so that showEvent opens on it.
void TfrmBestandsonderhoud::Execute(int page, QWidget* parent) {
  if (!instance_) instance_ = new TfrmBestandsonderhoud(parent);
  instance_->SetStartPage(page);
  instance_->exec();
}

// The destructor also clears instance_. The explicit reset covers the case where no window exists.
void TfrmBestandsonderhoud::Discard() {
  delete instance_;
  instance_ = nullptr;
}

// ---- pages

QDateEdit* TfrmBestandsonderhoud::MakeDateEdit(const QString& name) {
  auto* edit = new QDateEdit(this);
  edit->setObjectName(name);
  edit->setDisplayFormat("dd-MM-yyyy");
  edit->setCalendarPopup(true);
  return edit;
}

QListWidget* TfrmBestandsonderhoud::MakeItemList(const QString& name) {
  auto* list = new QListWidget(this);
  list->setObjectName(name);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

QWidget* TfrmBestandsonderhoud::MakeReindexPage() {
  auto* page = new QWidget;
  page->setObjectName("tsHerindexeren");
  auto* v = new QVBoxLayout(page);
  v->addWidget(WrappedLabel(tr("Hierbij worden alle indexbestanden opnieuw aangemaakt."), page));
  v->addWidget(new QLabel(tr("Bestandsinformatie:"), page));
  memBestandsinfo = new QPlainTextEdit(page);
  memBestandsinfo->setObjectName("memBestandsinfo");
  memBestandsinfo->setReadOnly(true);
  // Sets tab stops every 28 digit-widths of the dialog font, so text that uses tabs in the file
  // info lines up in columns.
  memBestandsinfo->setTabStopDistance(fontMetrics().horizontalAdvance('0') * 28);
  v->addWidget(memBestandsinfo, 1);
  return page;
}

QWidget* TfrmBestandsonderhoud::MakeOptimizePage() {
  auto* page = new QWidget;
  page->setObjectName("tsOptimaliseren");
  auto* v = new QVBoxLayout(page);
  v->addWidget(WrappedLabel(tr("Hierbij worden foutieve records gewist, alle gewiste records "
                               "opgeruimd en alle indexbestanden opnieuw aangemaakt."),
                            page));
  v->addStretch(1);
  return page;
}

QWidget* TfrmBestandsonderhoud::MakeCleanUpPage() {
  auto* page = new QWidget;
  page->setObjectName("tsOpschonen");
  auto* v = new QVBoxLayout(page);
  v->addWidget(WrappedLabel(tr("Opruimen van oude gegevens houdt het gegevensbestand kleiner en "
                               "dus de verwerking sneller."),
                            page));
  auto* period = new QGroupBox(tr("Periode:"), page);
  auto* pg = new QHBoxLayout(period);
  dtpOpschonenVan = MakeDateEdit("dtpOpschonenVan");
  dtpOpschonenTot = MakeDateEdit("dtpOpschonenTot");
  pg->addWidget(new QLabel(tr("van:"), period));
  pg->addWidget(dtpOpschonenVan);
  pg->addWidget(new QLabel(tr("tot:"), period));
  pg->addWidget(dtpOpschonenTot);
  pg->addStretch(1);
  v->addWidget(period);

  auto* items = new QGroupBox(tr("Specifieke stamgegevens:"), page);
  auto* ig = new QGridLayout(items);
  chkSpecifiek = new QCheckBox(tr("Alleen records met specifiek stamgegeven"), items);
  chkSpecifiek->setObjectName("chkSpecifiek");
  chkSpecifiek->setToolTip(tr("Alleen die records verwijderen, die opgegeven stamdata bevatten"));
  cbxOpschonenType = new QComboBox(items);
  cbxOpschonenType->setObjectName("cbxOpschonenType");
  lbxOpschonenItem = MakeItemList("lbxOpschonenItem");
  ig->addWidget(chkSpecifiek, 0, 0, 1, 2);
  ig->addWidget(new QLabel(tr("Selecteer stamtype:"), items), 1, 0);
  ig->addWidget(cbxOpschonenType, 1, 1);
  ig->addWidget(new QLabel(tr("Wis stamgegeven:"), items), 2, 0, Qt::AlignTop);
  ig->addWidget(lbxOpschonenItem, 2, 1);
  v->addWidget(items, 1);

  // activated fires only when the user picks an entry, not when the index is set in code. This is
  // why SetPageInputs calls TypeChosen itself after it resets the combo box.
  connect(cbxOpschonenType, &QComboBox::activated, this,
          [this] { TypeChosen(cbxOpschonenType, {lbxOpschonenItem}); });
  // Unchecking clears the chosen type and so empties and greys the item list. Checking leaves the
  // current choice as it is.
  connect(chkSpecifiek, &QCheckBox::toggled, this, [this](bool on) {
    if (on) return;
    cbxOpschonenType->setCurrentIndex(-1);
    TypeChosen(cbxOpschonenType, {lbxOpschonenItem});
  });
  return page;
}

QWidget* TfrmBestandsonderhoud::MakeCheckPage() {
  auto* page = new QWidget;
  page->setObjectName("tsControleStamgegevens");
  auto* v = new QVBoxLayout(page);
  v->addWidget(WrappedLabel(
      tr("Hierbij wordt gecontroleerd of alle benodigde stamgegevens nog aanwezig zijn."), page));
  auto* period = new QGroupBox(tr("Periode:"), page);
  auto* pg = new QHBoxLayout(period);
  dtpControleVan = MakeDateEdit("dtpControleVan");
  dtpControleTot = MakeDateEdit("dtpControleTot");
  pg->addWidget(new QLabel(tr("van:"), period));
  pg->addWidget(dtpControleVan);
  pg->addWidget(new QLabel(tr("tot:"), period));
  pg->addWidget(dtpControleTot);
  pg->addStretch(1);
  v->addWidget(period);

  auto* actions = new QGroupBox(tr("Actie bij ontbrekende stamgegevens:"), page);
  auto* ag = new QVBoxLayout(actions);
  rbMelden = new QRadioButton(tr("Melden in logbestand"), actions);
  rbMelden->setObjectName("rbMelden");
  rbMelden->setToolTip(tr("Fouten worden alleen gelogd"));
  rbKoppelen = new QRadioButton(tr("Koppelen aan nieuw stamgegeven"), actions);
  rbKoppelen->setObjectName("rbKoppelen");
  rbKoppelen->setToolTip(tr("Ontbrekende stamgegevens worden aangemaakt"));
  rbVerwijderen = new QRadioButton(tr("Urengegevens verwijderen"), actions);
  rbVerwijderen->setObjectName("rbVerwijderen");
  rbVerwijderen->setToolTip(tr("Bij ontbrekende stamgegevens wordt tijdsblok gewist"));
  for (QRadioButton* rb : {rbMelden, rbKoppelen, rbVerwijderen}) ag->addWidget(rb);
  v->addWidget(actions);
  v->addStretch(1);
  return page;
}

QWidget* TfrmBestandsonderhoud::MakeMergePage() {
  auto* page = new QWidget;
  page->setObjectName("tsSamenvoegen");
  auto* v = new QVBoxLayout(page);
  v->addWidget(WrappedLabel(tr("Biedt de mogelijkheid om 2 stamgegevens met nagenoeg dezelfde "
                               "betekenis samen te voegen, waarbij reeds geboekte uren worden "
                               "aangepast."),
                            page));
  auto* period = new QGroupBox(tr("Periode:"), page);
  auto* pg = new QHBoxLayout(period);
  dtpSamenVan = MakeDateEdit("dtpSamenVan");
  dtpSamenTot = MakeDateEdit("dtpSamenTot");
  pg->addWidget(new QLabel(tr("van:"), period));
  pg->addWidget(dtpSamenVan);
  pg->addWidget(new QLabel(tr("tot:"), period));
  pg->addWidget(dtpSamenTot);
  pg->addStretch(1);
  v->addWidget(period);

  auto* items = new QGroupBox(tr("Stamgegeven:"), page);
  auto* ig = new QGridLayout(items);
  cbxSamenType = new QComboBox(items);
  cbxSamenType->setObjectName("cbxSamenType");
  lbxOud = MakeItemList("lbxOud");
  lbxNieuw = MakeItemList("lbxNieuw");
  ig->addWidget(new QLabel(tr("stamtype:"), items), 0, 0);
  ig->addWidget(cbxSamenType, 0, 1, 1, 2);
  ig->addWidget(new QLabel(tr("is nu:"), items), 1, 1);
  ig->addWidget(new QLabel(tr("moet worden:"), items), 1, 2);
  ig->addWidget(lbxOud, 2, 1);
  ig->addWidget(lbxNieuw, 2, 2);
  v->addWidget(items, 1);

  connect(cbxSamenType, &QComboBox::activated, this,
          [this] { TypeChosen(cbxSamenType, {lbxOud, lbxNieuw}); });
  return page;
}

// ---- behaviour

void TfrmBestandsonderhoud::SetStartPage(int page) {
  // Clamps the page into range: 7 becomes 4 and -1 becomes 0 when there are five pages.
  startPage_ = qBound(0, page, kOnderhoudPages - 1);
}

int TfrmBestandsonderhoud::CurrentPage() const {
  return nbPages->currentIndex();
}

// The stack is switched before the selector row. This keeps the currentRowChanged handler from
// calling back into SelectPage; the inputs are then reset once.
void TfrmBestandsonderhoud::SelectPage(int page) {
  nbPages->setCurrentIndex(page);
  if (lbxSelector->currentRow() != page) lbxSelector->setCurrentRow(page);
  SetPageInputs(page);
}

// Resets the page's controls to the defaults for today. Without a data module nothing is filled
// and the page keeps its previous contents. Pages without a case here, such as the optimise page,
// have nothing to fill.
void TfrmBestandsonderhoud::SetPageInputs(int page) {
  TdmDBase* dm = DmDBase();
  if (!dm) return;
  const QDate today = QDate::currentDate();
  const TOnderhoudInputs in = DefaultInputs(*dm, page, today);
  switch (page) {
    case opHerindexeren:
      memBestandsinfo->setPlainText(OnderhoudFileInfo(*dm));
      break;
    case opOpschonen:
      dtpOpschonenVan->setDate(DateOf(in.From));
      dtpOpschonenTot->setDate(DateOf(in.To));
      chkSpecifiek->setChecked(false);
      // Refills the type list, leaves no type chosen, and then calls TypeChosen directly, because
      // setting the index in code emits no activated signal. The item list ends up empty and
      // greyed.
      cbxOpschonenType->clear();
      cbxOpschonenType->addItems(OnderhoudTypeEntries());
      cbxOpschonenType->setCurrentIndex(-1);
      TypeChosen(cbxOpschonenType, {lbxOpschonenItem});
      break;
    case opControleStamgegevens:
      dtpControleVan->setDate(DateOf(in.From));
      dtpControleTot->setDate(DateOf(in.To));
      rbMelden->setChecked(true);
      break;
    case opSamenvoegen:
      dtpSamenVan->setDate(DateOf(in.From));
      dtpSamenTot->setDate(DateOf(in.To));
      cbxSamenType->clear();
      cbxSamenType->addItems(OnderhoudTypeEntries());
      cbxSamenType->setCurrentIndex(-1);
      TypeChosen(cbxSamenType, {lbxOud, lbxNieuw});
      break;
    default:
      break;
  }
}

// With no type chosen (index -1), each list is emptied and its background is set to the dialog's
// Button colour, so it looks disabled. With a type chosen, each list gets the item names of that
// type on the normal Base colour. All the lists passed in receive the same names.
void TfrmBestandsonderhoud::TypeChosen(QComboBox* type, const QList<QListWidget*>& lists) {
  const bool chosen = type->currentIndex() >= 0;
  const QStringList names = chosen ? OnderhoudItemNames(type->currentText()) : QStringList();
  for (QListWidget* list : lists) {
    list->clear();
    list->addItems(names);
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, palette().color(chosen ? QPalette::Base : QPalette::Button));
    list->setPalette(pal);
  }
}

TOnderhoudInputs TfrmBestandsonderhoud::Inputs() const {
  TOnderhoudInputs in;
  // An item counts only when it is both current and selected. A current item that the user has
  // deselected yields an empty string.
  auto selected = [](const QListWidget* list) {
    return list->currentItem() && list->currentItem()->isSelected() ? list->currentItem()->text()
                                                                   : QString();
  };
  switch (CurrentPage()) {
    case opOpschonen:
      in.From = MomentOf(dtpOpschonenVan);
      in.To = MomentOf(dtpOpschonenTot);
      in.OnlyWithItem = chkSpecifiek->isChecked();
      // An empty TypeEntry means that no type is chosen.
      in.TypeEntry = cbxOpschonenType->currentIndex() >= 0 ? cbxOpschonenType->currentText() : "";
      in.Item = selected(lbxOpschonenItem);
      break;
    case opControleStamgegevens:
      in.From = MomentOf(dtpControleVan);
      in.To = MomentOf(dtpControleTot);
      // Maps the radio buttons to 0 (report only), 1 (link to a new record) or 2 (delete hours).
      // With none checked the value is also 0.
      in.Action = rbKoppelen->isChecked() ? 1 : rbVerwijderen->isChecked() ? 2 : 0;
      break;
    case opSamenvoegen:
      in.From = MomentOf(dtpSamenVan);
      in.To = MomentOf(dtpSamenTot);
      in.TypeEntry = cbxSamenType->currentIndex() >= 0 ? cbxSamenType->currentText() : "";
      in.Item = selected(lbxOud);
      in.NewItem = selected(lbxNieuw);
      break;
    default:
      break;
  }
  return in;
}

// The inputs are read before anything is disabled. Setting running_ also makes closeEvent and
// reject refuse, and it keeps changeEvent from detaching while the operation's own message boxes
// take the focus.
void TfrmBestandsonderhoud::Start() {
  TdmDBase* dm = DmDBase();
  if (!dm || running_) return;
  const int page = CurrentPage();
  const TOnderhoudInputs in = Inputs();
  running_ = true;
  for (QWidget* w : {static_cast<QWidget*>(btnStart), static_cast<QWidget*>(btnSluiten),
                     static_cast<QWidget*>(btnToonLog), static_cast<QWidget*>(lbxSelector)})
    w->setEnabled(false);
  btnToonLog->hide();
  try {
    RunOnderhoud(*dm, page, in);
  } catch (const std::exception& e) {
    LogAndShow(ExceptionText(e));
  }
  running_ = false;
  for (QWidget* w : {static_cast<QWidget*>(btnStart), static_cast<QWidget*>(btnSluiten),
                     static_cast<QWidget*>(btnToonLog), static_cast<QWidget*>(lbxSelector)})
    w->setEnabled(true);
  btnToonLog->show();
  // Equal minimum and maximum hide the progress panel and clear its caption.
  ShowProgress(0, 0, QString(), 0);
  // While running, a deactivation left the handler in place. If the window is still not active
  // once the run ends, that deferred Detach is done here.
  if (!isActiveWindow()) Detach();
  // What the page shows may have changed (row counts, first record, items).
  SetPageInputs(page);
}

void TfrmBestandsonderhoud::ShowProgress(int minimum, int position, const QString& caption,
                                         int maximum) {
  // An empty range means that there is no progress to show. For example, (0, 0, "", 0) after a run
  // hides the panel; (0, 40, "Index", 100) shows it at 40 of 100.
  if (minimum == maximum) {
    lblVoortgang->clear();
    pnlProgress->hide();
    return;
  }
  pnlProgress->show();
  // The caption is written only when it differs, so repeated reports with the same caption leave
  // the label alone.
  if (lblVoortgang->text() != caption) lblVoortgang->setText(caption);
  pbVoortgang->setRange(minimum, maximum);
  pbVoortgang->setValue(position);
}

void TfrmBestandsonderhoud::Attach() {
  TdmDBase* dm = DmDBase();
  if (!dm) return;
  // The handler checks through the QPointer that the window still exists. The registration is
  // keyed on this window, which is what RemoveProgressHandler(this) in Detach uses.
  QPointer<TfrmBestandsonderhoud> self(this);
  dm->SetProgressHandler(
      [self](int minimum, int position, const QString& caption, int maximum) {
        if (self) self->ShowProgress(minimum, position, caption, maximum);
      },
      this);
  attached_ = true;
}

void TfrmBestandsonderhoud::Detach() {
  // attached_ makes Detach a no-op when nothing is registered, so hideEvent, changeEvent and the
  // destructor can all call it.
  if (!attached_) return;
  attached_ = false;
  if (TdmDBase* dm = DmDBase()) dm->RemoveProgressHandler(this);
}

// On each show, the notice is cleared, the progress panel is hidden, and the start page is
// selected, which refills its inputs. The window then becomes the progress handler.
void TfrmBestandsonderhoud::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  lblProgress->clear();
  pnlProgress->hide();
  SelectPage(startPage_);
  Attach();
}

void TfrmBestandsonderhoud::hideEvent(QHideEvent* event) {
  Detach();
  QDialog::hideEvent(event);
}

// Gaining activation clears the notice and attaches the handler if the window is visible. Losing
// activation detaches it only when no operation is running.
void TfrmBestandsonderhoud::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    lblProgress->clear();
    if (isVisible()) Attach();
  } else if (!running_) {
    Detach();
  }
}

void TfrmBestandsonderhoud::closeEvent(QCloseEvent* event) {
  // While an operation runs, the close request is ignored, so the window stays open until the run
  // ends.
  if (running_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Escape is refused while an operation runs, just as closing is.
void TfrmBestandsonderhoud::reject() {
  if (!running_) QDialog::reject();
}

}  // namespace hb
