/*
 * A week planner's dialog for booking hours: it creates bookings from a selected range of cells,
 * edits one existing booking, or times work live with a stopwatch. The three entry points set the
 * mode flags (editing_, stopwatchMode_), fill days and times, and run the dialog modally.
 * showEvent resets per-show state and calls FormActivate to fill the pick lists from the
 * remembered IDs. accept runs the checks in a fixed order: the time field being edited, then
 * mandatory fields, then storability, blocked days and, when editing, overlaps. Time fields are
 * judged on focus loss through the event filter, against a snapshot taken on entry that a refusal
 * or a cancel restores. Stopwatch entries are kept in stopwatch_ and, on pause or close, booked by
 * BookEntry and BookPeriod, either on the planner or straight into the hour table.
 */
#include "app/frmproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <cmath>

#include "app/mainlogic.h"
#include "controls/planbox.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "platform/codepage.h"
#include "platform/dialogservice.h"
#include "platform/inifile.h"
#include "util/pathcontext.h"
#include "timereg/actierec.h"
#include "timereg/mainobj.h"
#include "timereg/periods.h"
#include "util/formats.h"

namespace hb {

namespace {

// Caption of every warning and question box shown by this dialog.
const char* const kTitle = "Hourbook";
// The list item meaning "none".
const QString kNone = " ";

// Translates in the "TfrmProject" context, the same context named by the QT_TRANSLATE_NOOP markers
// below, so those marked texts are found when Tr is applied to them later.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmProject", text); }

// One entry of a pick list: the display text and the item's ID (0: none).
struct TListEntry {
  QString text;
  // 0 means "none". FillCombo stores this as item data and finds selections by it, never by text.
  qint64 id = 0;
};

// The entries of a bookable list, an empty display text shown as " ", plus " " meaning
// none. Entries carry the item's ID: two items of one name are told apart by it, never by
// their texts.
QList<TListEntry> ListEntries(const TStamList& list) {
  QList<TListEntry> entries;
  for (const QString& name : list.Names()) {
    // A name the list cannot resolve gets ID 0, the same ID as the "none" entry.
    const TStamObjPtr item = list.FindByName(name);
    entries.append({name.isEmpty() ? kNone : name, item ? qint64(item->ID) : 0});
  }
  // The "none" entry is always last, and FillCombo falls back to the last index for that reason.
  entries.append({kNone, 0});
  return entries;
}

// Entries and lookups both go through this, so every stored and every searched ID is a qint64
// variant.
QVariant IdData(qint64 id) { return QVariant::fromValue<qint64>(id); }

// Fills a pick list and selects the entry of selectedId ("none" when it is not there). An
// item the list does not offer (no longer bookable) is kept as an extra entry with
// keptText, so that accepting the dialog leaves it as it was.
void FillCombo(QComboBox* box, const QList<TListEntry>& entries, qint64 selectedId,
               const QString& keptText = QString()) {
  // Signals are blocked so that clearing and refilling does not call CalcRate (connected to
  // currentIndexChanged) once for each step.
  box->blockSignals(true);
  box->clear();
  for (const TListEntry& e : entries) box->addItem(e.text, IdData(e.id));
  // An ID of 0 is never searched: it would match an unresolved entry as readily as "none". It
  // falls through to the last entry instead.
  int at = selectedId != 0 ? box->findData(IdData(selectedId)) : -1;
  if (at < 0 && selectedId != 0 && !keptText.isEmpty()) {
    // The kept entry goes just before the trailing "none". For example, with three items plus
    // "none" the count is 4, the item is inserted at 3, and "none" moves to index 4.
    at = box->count() - 1;
    box->insertItem(at, keptText, IdData(selectedId));
  }
  // With no match and no kept text, "none" (the last entry) is selected.
  box->setCurrentIndex(at >= 0 ? at : box->count() - 1);
  box->blockSignals(false);
}

// The same, selecting an entry by its text.
void FillComboText(QComboBox* box, const QList<TListEntry>& entries, const QString& text) {
  // Fills with "none" selected, then selects the first entry whose text matches exactly. An
  // unknown text leaves "none" selected.
  FillCombo(box, entries, 0);
  const int at = box->findText(text);
  if (at >= 0) box->setCurrentIndex(at);
}

// An empty combo has an invalid current data, which converts to 0 and so reads as "none".
qint64 SelectedId(const QComboBox* box) { return box->currentData().toLongLong(); }

// The item whose entry is selected, as the full list shares it; none for " ".
TStamObjPtr SelectedItem(const QComboBox* box, const TStamList& bookable, const TStamList& all) {
  // The ID from the selected entry is looked up first in the full list, and only then in the
  // bookable list, so that an item shared by the full list is preferred.
  const qint64 id = SelectedId(box);
  if (id == 0) return nullptr;
  if (TStamObjPtr shared = all.FindById(id)) return shared;
  return bookable.FindById(id);
}

// The entry text of a record's item that its employee may no longer book on; empty when
// the list offers it (or the record has none).
QString KeptText(const TStamObjPtr& item, const TStamList& bookable, const TStamList& all) {
  // An empty result means FillCombo adds no extra entry: this happens with no item, with ID 0, or
  // when the item is still bookable.
  if (!item || item->ID == 0 || bookable.FindById(item->ID)) return QString();
  const TStamObjPtr shared = all.FindById(item->ID);
  // The full list's current name is preferred over the name stored on the record.
  const QString name = shared ? shared->Naam : item->Naam;
  return QCoreApplication::translate("TfrmProject", "%1 (niet meer te boeken)").arg(name.trimmed());
}

// A negative result from FieldTime is clamped to 0, so rows are computed from the start of the day
// rather than from a negative time.
double TimeOfText(const QString& text) { return std::max(0.0, FieldTime(text)); }

// The hour table stores code page 850: typographic characters of a typed text become their
// plain forms; a character it cannot hold at all is refused with a message naming it.
bool MakeStorable(QLineEdit* edit, const TFlexField& field) {
  QString refused;
  const QString plain = StorableText(edit->text(), TCodePage::Oem, refused);
  if (!refused.isEmpty()) {
    // The first refused code point in upper-case hex, padded to at least four digits. For example,
    // 0xE9 gives "00E9" and 0x2603 gives "2603".
    const QString code =
        QString::number(refused.toUcs4().value(0), 16).toUpper().rightJustified(4, '0');
    Dialogs().Warning(kTitle, Tr("Het teken \"%1\" (U+%2) in '%3' kan niet worden opgeslagen.")
                                  .arg(refused, code, field.CaptionStr()));
    // Focus goes back to the edit so that the refused text can be corrected there. The caller then
    // stops, because false is returned.
    edit->setFocus();
    return false;
  }
  // The edit is rewritten only when the conversion changed something, so an unchanged text keeps
  // its cursor position.
  if (plain != edit->text()) edit->setText(plain);
  return true;
}

}  // namespace

// BuildControls must come first, because FormCreate sets captions and visibility on the widgets it
// creates.
TfrmProject::TfrmProject(QWidget* parent) : QDialog(parent) {
  setObjectName("frmProject");
  BuildControls();
  FormCreate();
}

TfrmProject::~TfrmProject() = default;

// Every widget gets an object name. Label() finds labels by name, and the tray code finds the icon
// by name.
void TfrmProject::BuildControls() {
  auto* top = new QVBoxLayout(this);
  // Not resizable, and as large as its texts and lists need: at least the designed width.
  top->setSizeConstraint(QLayout::SetFixedSize);
  top->addStrut(501);

  auto* header = new QHBoxLayout;
  auto* lblWeek = new QLabel(Tr("Week:"), this);
  lblWeek->setObjectName("lblWeek");
  lblWeekYr_ = new QLabel(this);
  lblWeekYr_->setObjectName("lblWeekYr");
  auto* lblSepar = new QLabel("/", this);
  lblSepar->setObjectName("lblSepar");
  lblWeekNr_ = new QLabel(this);
  lblWeekNr_->setObjectName("lblWeekNr");
  auto* lblMedewerker = new QLabel(Tr("Medewerker:"), this);
  lblMedewerker->setObjectName("lblMedewerker");
  lblMedewerkerNaam_ = new QLabel(this);
  lblMedewerkerNaam_->setObjectName("lblMedewerkerNaam");
  // Week year and number sit on the left, and the employee's name is pushed right by the stretch.
  for (QWidget* w : {static_cast<QWidget*>(lblWeek), static_cast<QWidget*>(lblWeekYr_),
                     static_cast<QWidget*>(lblSepar), static_cast<QWidget*>(lblWeekNr_)})
    header->addWidget(w);
  header->addStretch();
  header->addWidget(lblMedewerker);
  header->addWidget(lblMedewerkerNaam_);
  top->addLayout(header);

  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  grpDagen_ = new QGroupBox(Tr("Dag(en):"), this);
  grpDagen_->setObjectName("grpDagen");
  auto* days = new QVBoxLayout(grpDagen_);
  days->setSpacing(0);
  // Index 0 is Sunday. SetDaysAndTimes relies on this order by labelling box i with the date
  // WeekStart()-1+i and DayName(i+1).
  static const char* const kDayBoxes[7] = {"cbxZondag",    "cbxMaandag", "cbxDinsdag",
                                           "cbxWoensdag",  "cbxDonderdag", "cbxVrijdag",
                                           "cbxZaterdag"};
  for (int i = 0; i < 7; ++i) {
    cbxDagen_[i] = new QCheckBox(grpDagen_);
    cbxDagen_[i]->setObjectName(kDayBoxes[i]);
    days->addWidget(cbxDagen_[i]);
    // Each box passes its own index, so that DayToggled can enforce the single-day rule while a
    // block is being edited.
    connect(cbxDagen_[i], &QCheckBox::toggled, this, [this, i](bool on) { DayToggled(i, on); });
  }
  left->addWidget(grpDagen_);
  grpboxStopwatch_ = new QGroupBox(Tr("Stopwatch:"), this);
  grpboxStopwatch_->setObjectName("grpboxStopwatch");
  auto* sw = new QVBoxLayout(grpboxStopwatch_);
  // This text is also shown by StopwatchTick whenever no stopwatch entry exists.
  pnlTime_ = new QLabel("--:--:--", grpboxStopwatch_);
  pnlTime_->setObjectName("pnlTime");
  pnlTime_->setAlignment(Qt::AlignCenter);
  pnlTime_->setFrameShape(QFrame::Panel);
  sw->addWidget(pnlTime_);
  auto* swRow = new QHBoxLayout;
  // The table order fixes swButtons_ indices 0 to 3 (start, pause, stop, tray), on which
  // SetStopwatchButtons depends.
  struct Button {
    const char* name;
    const char* glyph;
    const char* hint;
    void (TfrmProject::*slot)();
  };
  const Button buttons[4] = {
      {"btnStartTimer", "\u25B6", QT_TRANSLATE_NOOP("TfrmProject", "Start de stopwatch"),
       &TfrmProject::StartTimer},
      {"btnPauseTimer", "\u2016",
       QT_TRANSLATE_NOOP("TfrmProject", "Onderbreek de stopwatch tijdelijk"),
       &TfrmProject::PauseTimer},
      {"btnStopTimer", "\u25A0", QT_TRANSLATE_NOOP("TfrmProject", "Stop de stopwatch"),
       &TfrmProject::StopTimer},
      {"btnInTray", "\u25BF",
       QT_TRANSLATE_NOOP("TfrmProject", "Minimaliseer Hourbook naar de systeem tray"),
       &TfrmProject::InTray},
  };
  for (int i = 0; i < 4; ++i) {
    swButtons_[i] = new QToolButton(grpboxStopwatch_);
    swButtons_[i]->setObjectName(buttons[i].name);
    swButtons_[i]->setText(QString::fromUtf8(buttons[i].glyph));
    // The hints were only marked for translation in the table; they are translated here.
    swButtons_[i]->setToolTip(Tr(buttons[i].hint));
    connect(swButtons_[i], &QToolButton::clicked, this, buttons[i].slot);
    swRow->addWidget(swButtons_[i]);
  }
  sw->addLayout(swRow);
  // The stopwatch group stays hidden until RunStopwatch shows it, and CloseStopwatch hides it
  // again.
  grpboxStopwatch_->hide();
  left->addWidget(grpboxStopwatch_);
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer");
  // A one-second tick drives StopwatchTick. StartTimer starts the timer and PauseTimer stops it.
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, &TfrmProject::StopwatchTick);
  middle->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* grpTijden = new QGroupBox(Tr("Tijden:"), this);
  grpTijden_ = grpTijden;
  grpTijden->setObjectName("grpTijden");
  auto* times = new QGridLayout(grpTijden);
  // Each caption goes in row 0 and its edit in row 1 of the given column. The time edits use
  // columns 0, 2 and 4, leaving 1 and 5 for the spin arrows.
  auto timeEdit = [&](const char* name, const char* caption, int column) {
    auto* label = new QLabel(Tr(caption), grpTijden);
    auto* edit = new QLineEdit("00:00", grpTijden);
    edit->setObjectName(name);
    // Five characters hold an "hh:mm" text.
    edit->setMaxLength(5);
    label->setBuddy(edit);
    times->addWidget(label, 0, column);
    times->addWidget(edit, 1, column);
    // Focus in and out of the three time edits reaches EnterTimeField and LeaveTimeField through
    // eventFilter.
    edit->installEventFilter(this);
    // Typing clears a failure left by an earlier focus loss, so that accept judges the field
    // afresh instead of only refocusing it.
    connect(edit, &QLineEdit::textEdited, this, [this] { failedField_ = nullptr; });
    return edit;
  };
  edtStarttijd_ = timeEdit("edtStarttijd", QT_TRANSLATE_NOOP("TfrmProject", "va&n:"), 0);
  edtDuur_ = timeEdit("edtDuur", QT_TRANSLATE_NOOP("TfrmProject", "&duur:"), 2);
  edtEindtijd_ = timeEdit("edtEindtijd", QT_TRANSLATE_NOOP("TfrmProject", "t&ot:"), 4);
  auto spinPair = [&](const char* name, int column, QToolButton*& up, QToolButton*& down) {
    auto* box = new QWidget(grpTijden);
    box->setObjectName(name);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    up = new QToolButton(box);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(box);
    down->setArrowType(Qt::DownArrow);
    // Without focus, a click on an arrow does not take focus from a time field, so it triggers no
    // focus-out judgement of that field.
    up->setFocusPolicy(Qt::NoFocus);
    down->setFocusPolicy(Qt::NoFocus);
    l->addWidget(up);
    l->addWidget(down);
    times->addWidget(box, 1, column);
  };
  spinPair("spinStarttijd", 1, spinStartUp_, spinStartDown_);
  spinPair("spinEindTijd", 5, spinEindUp_, spinEindDown_);
  connect(spinStartUp_, &QToolButton::clicked, this, [this] { Spin(TSpin::StartLater); });
  connect(spinStartDown_, &QToolButton::clicked, this, [this] { Spin(TSpin::StartEarlier); });
  connect(spinEindUp_, &QToolButton::clicked, this, [this] { Spin(TSpin::EndLater); });
  connect(spinEindDown_, &QToolButton::clicked, this, [this] { Spin(TSpin::EndEarlier); });
  // Only start and end update the rate as they change. editingTimeField_ holds this back while a
  // field is being typed in, and while SetFields or SetDaysAndTimes writes all three texts.
  for (QLineEdit* e : {edtStarttijd_, edtEindtijd_}) {
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (!editingTimeField_) CalcRate();
    });
  }
  right->addWidget(grpTijden);

  auto* grpGegevens = new QGroupBox(Tr("Specificatie:"), this);
  grpGegevens->setObjectName("grpboxGegevens");
  auto* data = new QGridLayout(grpGegevens);
  auto label = [&](const char* name) {
    auto* l = new QLabel(grpGegevens);
    l->setObjectName(name);
    return l;
  };
  auto combo = [&](const char* name) {
    auto* c = new QComboBox(grpGegevens);
    c->setObjectName(name);
    c->setEditable(false);
    // As wide as the longest item, within reason.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->setMaximumWidth(420);
    // Any change of selection recomputes the rate shown at the bottom.
    connect(c, &QComboBox::currentIndexChanged, this, [this] { CalcRate(); });
    return c;
  };
  lblKlant_ = label("lblKlant");
  cbxKlant_ = combo("cbxKlant");
  lblActiviteit_ = label("lblActiviteit");
  cbxActiviteit_ = combo("cbxActiviteit");
  lblProduct_ = label("lblProduct");
  cbxProduct_ = combo("cbxProduct");
  lblAantal_ = label("lblAantal");
  edtAantal_ = new QLineEdit(grpGegevens);
  edtAantal_->setObjectName("edtAantal");
  connect(edtAantal_, &QLineEdit::textChanged, this, [this] { CalcRate(); });
  chkVoorlopig_ = new QCheckBox(grpGegevens);
  chkVoorlopig_->setObjectName("chkVoorlopig");
  connect(chkVoorlopig_, &QCheckBox::clicked, this, [this] { CalcRate(); });
  lblWerkzaamheden_ = label("lblWerkzaamheden");
  edtWerkzaamheden_ = new QLineEdit(grpGegevens);
  edtWerkzaamheden_->setObjectName("edtWerkzaamheden");
  // This is a general cap; CheckStorable may refuse shorter texts when the hour table's column is
  // narrower.
  edtWerkzaamheden_->setMaxLength(120);
  lblKlant_->setBuddy(cbxKlant_);
  lblActiviteit_->setBuddy(cbxActiviteit_);
  lblProduct_->setBuddy(cbxProduct_);
  lblAantal_->setBuddy(edtAantal_);
  lblWerkzaamheden_->setBuddy(edtWerkzaamheden_);
  static const char* const kEditButtons[3] = {"btnEditKlant", "btnEditActiviteit",
                                              "btnEditProduct"};
  for (int i = 0; i < 3; ++i) {
    editButtons_[i] = new QToolButton(grpGegevens);
    editButtons_[i]->setObjectName(kEditButtons[i]);
    editButtons_[i]->setText("...");
    data->addWidget(editButtons_[i], i, 2);
    // The three buttons pass 1, 2 and 3 in the order of the combos above them.
    connect(editButtons_[i], &QToolButton::clicked, this, [this, i] { EditStam(i + 1); });
  }
  data->addWidget(lblKlant_, 0, 0);
  data->addWidget(cbxKlant_, 0, 1);
  data->addWidget(lblActiviteit_, 1, 0);
  data->addWidget(cbxActiviteit_, 1, 1);
  data->addWidget(lblProduct_, 2, 0);
  data->addWidget(cbxProduct_, 2, 1);
  data->addWidget(lblAantal_, 3, 0);
  data->addWidget(edtAantal_, 3, 1);
  data->addWidget(chkVoorlopig_, 3, 2);
  data->addWidget(lblWerkzaamheden_, 4, 0);
  // The description spans columns 1 and 2, under both the combos and their edit buttons.
  data->addWidget(edtWerkzaamheden_, 4, 1, 1, 2);
  right->addWidget(grpGegevens);
  // Stretch factor 1 gives the right-hand column any extra width.
  middle->addLayout(right, 1);
  top->addLayout(middle);

  auto* bottom = new QHBoxLayout;
  lblTarief_ = new QLabel(this);
  lblTarief_->setObjectName("lblTarief");
  bottom->addWidget(lblTarief_, 1);
  btnOK_ = new QPushButton(Tr("&OK"), this);
  btnOK_->setObjectName("btnOK");
  // As default button, it is pressed by Enter, which reaches accept while a time field may still
  // have focus. accept handles that case first.
  btnOK_->setDefault(true);
  btnCancel_ = new QPushButton(Tr("Annuleren"), this);
  btnCancel_->setObjectName("btnCancel");
  // Both buttons go to the overridden accept and reject, which add the checks and the stopwatch
  // handling.
  connect(btnOK_, &QPushButton::clicked, this, &TfrmProject::accept);
  connect(btnCancel_, &QPushButton::clicked, this, &TfrmProject::reject);
  bottom->addWidget(btnOK_);
  bottom->addWidget(btnCancel_);
  top->addLayout(bottom);
}

void TfrmProject::FormCreate() {
  setWindowTitle(Tr("Project"));
  // Cleared IDs make the first show select "none" in every list. RememberValues fills them after
  // each accepted dialog.
  klantId_ = activiteitId_ = productId_ = 0;
  for (QString& t : keptTexts_) t.clear();
  werkz_.clear();
  aantal_.clear();
  voorlopig_ = false;
  struct Part {
    QWidget* caption;
    QWidget* input;
    TFlexField& field;
  };
  // Each flex field sets its caption's text and the visibility of both caption and input.
  // chkVoorlopig_ and lblTarief_ are their own inputs.
  const Part parts[] = {
      {lblKlant_, cbxKlant_, FlexFldKlant()},
      {lblActiviteit_, cbxActiviteit_, FlexFldActiviteit()},
      {lblProduct_, cbxProduct_, FlexFldProduct()},
      {lblAantal_, edtAantal_, FlexFldAantal()},
      {lblWerkzaamheden_, edtWerkzaamheden_, FlexFldWerkzaamheden()},
      {chkVoorlopig_, nullptr, FlexFldVoorlopig()},
      {lblTarief_, nullptr, FlexFldTarief()},
  };
  for (const Part& p : parts) {
    if (auto* l = qobject_cast<QLabel*>(p.caption)) l->setText(p.field.Caption);
    // A check box has no separate label: its own text is the caption.
    if (auto* c = qobject_cast<QCheckBox*>(p.caption)) c->setText(p.field.Caption);
    p.caption->setVisible(p.field.InUse);
    if (p.input) p.input->setVisible(p.field.InUse);
  }
  for (QWidget* w : {static_cast<QWidget*>(cbxKlant_), static_cast<QWidget*>(cbxActiviteit_),
                     static_cast<QWidget*>(cbxProduct_), static_cast<QWidget*>(edtAantal_),
                     static_cast<QWidget*>(chkVoorlopig_),
                     static_cast<QWidget*>(edtWerkzaamheden_)})
    w->setEnabled(true);
  stopwatch_.clear();
  // No stopwatch is running at creation, so only the start button is enabled.
  SetStopwatchButtons(false);
}

// Maps the start/end and up/down choice to one of the four arrow buttons.
QToolButton* TfrmProject::SpinButton(bool start, bool up) const {
  if (start) return up ? spinStartUp_ : spinStartDown_;
  return up ? spinEindUp_ : spinEindDown_;
}

// Finds any child label by its object name; the result is null when no label has that name.
QLabel* TfrmProject::Label(const QString& name) const { return findChild<QLabel*>(name); }

// --- Showing -----------------------------------------------------------------------------

void TfrmProject::showEvent(QShowEvent* event) {
  // The state of a single showing is reset. A cancel, a failed time field or a snapshot from an
  // earlier showing must not carry over.
  cancelling_ = false;
  failedField_ = nullptr;
  timesRemembered_ = false;
  enteredField_ = nullptr;
  // After a return from the tray, this flag keeps any master-data change made before hiding.
  if (!returningFromTray_) masterDataChanged_ = false;
  struct Key {
    QKeySequence seq;
    TSpin spin;
  };
  // Shift with Up or Down moves the start time, and Ctrl+Shift with Up or Down moves the end time,
  // through the same Spin as the arrow buttons.
  const Key keys[] = {
      {QKeySequence(Qt::SHIFT | Qt::Key_Up), TSpin::StartLater},
      {QKeySequence(Qt::SHIFT | Qt::Key_Down), TSpin::StartEarlier},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), TSpin::EndLater},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), TSpin::EndEarlier},
  };
  for (const Key& k : keys) {
    // Shortcuts are created on every show and deleted in hideEvent, so they exist only while the
    // dialog is visible and are never duplicated.
    auto* s = new QShortcut(k.seq, this);
    const TSpin spin = k.spin;
    connect(s, &QShortcut::activated, this, [this, spin] { Spin(spin); });
    shortcuts_ << s;
  }
  // Back from the tray the dialog keeps what it showed.
  if (!returningFromTray_) FormActivate();
  returningFromTray_ = false;
  QDialog::showEvent(event);
}

void TfrmProject::hideEvent(QHideEvent* event) {
  // After a cancel, the time fields go back to their values when a time field was last entered, so
  // text that was never judged is not kept. Hiding to the tray does not set cancelling_.
  if (cancelling_ && timesRemembered_) SetFields(enteredFields_);
  qDeleteAll(shortcuts_);
  shortcuts_.clear();
  QDialog::hideEvent(event);
}

void TfrmProject::FormActivate() {
  TFlexField* const editFields[3] = {&FlexFldKlant(), &FlexFldActiviteit(), &FlexFldProduct()};
  // An edit button is shown only when an OnEditStam handler exists and its field is in use.
  for (int i = 0; i < 3; ++i) editButtons_[i]->setVisible(OnEditStam && editFields[i]->InUse);
  TMainObj& m = MainObj();
  lblWeekYr_->setText(QString::number(m.DisplayedYear()));
  lblWeekNr_->setText(QString::number(m.DisplayedWeek()));
  lblMedewerkerNaam_->setText(CurrentMedewerker().Naam);
  // Lists are refilled on each show, with the remembered IDs selected and, while editing, with the
  // kept texts added for items that are no longer bookable.
  FillLists();
  chkVoorlopig_->setChecked(voorlopig_);
  // With CopyWerkz set, the remembered description is put back in place of the cleared text.
  if (CopyWerkz) edtWerkzaamheden_->setText(werkz_);
  QWidget* focus = nullptr;
  // In list view mode the start time gets focus. Otherwise focus goes to the first specification
  // input that FormCreate left visible.
  if (listViewMode_) {
    focus = edtStarttijd_;
  } else {
    for (QWidget* w : {static_cast<QWidget*>(cbxKlant_), static_cast<QWidget*>(cbxActiviteit_),
                       static_cast<QWidget*>(cbxProduct_), static_cast<QWidget*>(edtAantal_),
                       static_cast<QWidget*>(edtWerkzaamheden_),
                       static_cast<QWidget*>(chkVoorlopig_)}) {
      if (!w->isHidden()) {
        focus = w;
        break;
      }
    }
  }
  if (focus) focus->setFocus();
  // The rate label is refreshed for the values just filled in.
  CalcRate();
}

void TfrmProject::FillLists() {
  // keptTexts_ is non-empty only while EditBlock runs the dialog, so new bookings get no extra
  // entries.
  FillCombo(cbxKlant_, ListEntries(AutorKlanten()), klantId_, keptTexts_[0]);
  FillCombo(cbxActiviteit_, ListEntries(AutorActiviteiten()), activiteitId_, keptTexts_[1]);
  FillCombo(cbxProduct_, ListEntries(AutorProducten()), productId_, keptTexts_[2]);
}

void TfrmProject::SetDaysAndTimes(const TXRect& rect) {
  TMainObj& m = MainObj();
  // fillingDays_ makes DayToggled ignore the programmatic check changes that follow.
  fillingDays_ = true;
  for (int i = 0; i < 7; ++i) {
    // Column 0 is the day before WeekStart(). For example, a rect with Left 1 and Right 3 checks
    // the second to fourth boxes.
    const double day = m.WeekStart() - 1 + i;
    cbxDagen_[i]->setText(DateText(day) + " " + DayName(i + 1, false));
    cbxDagen_[i]->setChecked(rect.Left <= i && i <= rect.Right);
  }
  fillingDays_ = false;
  editingTimeField_ = true;  // no rate update for each of the three texts
  edtStarttijd_->setText(m.RowToTimeStr(rect.Top));
  // Bottom is the last included row, so the end time is that of the next row. For example, Top 4
  // and Bottom 7 give end row 8 and a duration of 4 rows.
  edtEindtijd_->setText(m.RowToTimeStr(rect.Bottom + 1));
  // The row count is passed as if it were a row, which turns it into the duration's time text.
  edtDuur_->setText(m.RowToTimeStr(rect.Bottom - rect.Top + 1));
  editingTimeField_ = false;
}

void TfrmProject::DayToggled(int i, bool checked) {
  // The rule applies only while editing one block, where exactly one day stays checked. New
  // selections may combine days freely.
  if (!editing_ || fillingDays_) return;
  fillingDays_ = true;
  if (checked) {
    // Checking a day unchecks all the others.
    for (int j = 0; j < 7; ++j)
      if (j != i) cbxDagen_[j]->setChecked(false);
  } else {
    bool any = false;
    for (QCheckBox* box : cbxDagen_) any = any || box->isChecked();
    // Unchecking the only checked day checks it again, so a day is always chosen.
    if (!any) cbxDagen_[i]->setChecked(true);
  }
  fillingDays_ = false;
}

// --- Records -----------------------------------------------------------------------------

void TfrmProject::FillRecord(TActieRec& rec, const TXRect& rect) const {
  // The shown employee by ID: a name may belong to two employees.
  if (TStamObjPtr employee = StamMedewerkers().FindById(CurrentMedewerker().ID))
    rec.Medewerker = employee;
  // A selected item replaces the record's item. "None" replaces a real item with a fresh empty
  // item of the same type, and leaves an absent or ID-0 item unchanged.
  auto item = [](TStamObjPtr& target, const QComboBox* box, const TStamList& bookable,
                 const TStamList& all) {
    if (TStamObjPtr selected = SelectedItem(box, bookable, all)) {
      target = selected;
    } else if (target && target->ID != 0) {
      // None chosen: the record gets an empty item of its own.
      target = std::make_shared<TStamObj>(nullptr, static_cast<TStamType>(target->Type));
    }
  };
  item(rec.Klant, cbxKlant_, AutorKlanten(), StamKlanten());
  item(rec.Activiteit, cbxActiviteit_, AutorActiviteiten(), StamActiviteiten());
  item(rec.Product, cbxProduct_, AutorProducten(), StamProducten());
  rec.Werkz = edtWerkzaamheden_->text();
  bool ok = false;
  // The quantity must be a whole number after trimming. For example, " 12 " gives 12, while an
  // empty text or "1.5" gives 0.
  const int aantal = edtAantal_->text().trimmed().toInt(&ok);
  rec.Aantal = ok ? aantal : 0;
  TMainObj& m = MainObj();
  // Start is the top row on the first column, and stop is the row after the bottom row on the last
  // column. A rect over several days therefore runs from the first day's start to the last day's
  // end.
  rec.Start = m.CellToDateTime(rect.Top, rect.Left);
  rec.Stop = m.CellToDateTime(rect.Bottom + 1, rect.Right);
  rec.Voorlopig = chkVoorlopig_->isChecked();
}

void TfrmProject::RememberValues() {
  // These values preselect the same choices the next time FormActivate and FillLists run.
  klantId_ = SelectedId(cbxKlant_);
  activiteitId_ = SelectedId(cbxActiviteit_);
  productId_ = SelectedId(cbxProduct_);
  voorlopig_ = chkVoorlopig_->isChecked();
  werkz_ = edtWerkzaamheden_->text();
  aantal_ = edtAantal_->text();
}

void TfrmProject::CalcRate() {
  // Signals can reach this method before BuildControls has created the rate label.
  if (!lblTarief_) return;
  try {
    TMainObj& m = MainObj();
    const int top = m.TimeToRow(false, TimeOfText(edtStarttijd_->text()));
    const int bottom = m.TimeToRow(true, TimeOfText(edtEindtijd_->text()));
    TActieRec rec;
    // A throwaway record, built in column 1 from the time fields and the current selections, only
    // yields the rate and calculation texts.
    FillRecord(rec, {1, top, 1, bottom});
    if (running_ && !stopwatch_.isEmpty()) {
      // The running stopwatch's period so far, also when it passed midnight.
      rec.Start = m.RoundToTimeblock(0, stopwatch_.last().Start);
      rec.Stop = m.RoundToTimeblock(0, NowMoment());
    }
    lblTarief_->setText(FlexFldTarief().CaptionNoAmp() + ": " + rec.RateText());
    lblTarief_->setToolTip(Tr("Berekening: %1").arg(rec.CalcText()));
  } catch (...) {
    lblTarief_->clear();
    lblTarief_->setToolTip(QString());
  }
}

bool TfrmProject::NewFromSelection(const TXRect& rect, TXPlanbox* planner, bool& split,
                                   TXActionList& blocks, bool insert) {
  split = false;
  planner_ = planner;
  // editing_ false turns off the single-day rule, the spin restriction and the overlap check of an
  // edited block.
  editing_ = false;
  editBlock_ = nullptr;
  SetDaysAndTimes(rect);
  edtWerkzaamheden_->clear();
  edtAantal_->clear();
  lblTarief_->setText(FlexFldTarief().Caption);
  // On cancel, nothing is remembered and no block is made.
  if (exec() != QDialog::Accepted) return false;
  RememberValues();
  TMainObj& m = MainObj();
  const int top = m.TimeToRow(false, TimeOfText(edtStarttijd_->text()));
  const int bottom = m.TimeToRow(true, TimeOfText(edtEindtijd_->text()));
  // The selection's columns are kept together with the rows taken from the time fields as
  // accepted.
  chosenRect_ = {rect.Left, top, rect.Right, bottom};
  TXActionList made;
  for (int i = 0; i < 7; ++i) {
    // Each checked day is handled on its own, in the accepted rows.
    if (!cbxDagen_[i]->isChecked()) continue;
    const qsizetype before = made.size();
    const TXRect day{i, top, i, bottom};
    if (insert) {
      planner->CarveCells(day, made);
    } else {
      planner->FillFreeCells(day, made);
    }
    // split is set when any day yields a number of blocks other than one, for example none or two.
    if (made.size() - before != 1) split = true;
  }
  for (TXAction* block : made) {
    auto rec = std::make_unique<TActieRec>();
    FillRecord(*rec, block->ActionRect);
    // When OnNewRecord is set, it takes the record and returns what the block points at. Otherwise
    // the dialog keeps ownership in ownRecords_.
    if (OnNewRecord) {
      block->ActionObj = OnNewRecord(std::move(rec));
    } else {
      block->ActionObj = rec.get();
      ownRecords_.push_back(std::move(rec));
    }
    planner->AddAction(block);
    block->show();
    blocks << block;
  }
  // true means accepted, even when no block could be made; blocks then has nothing new.
  return true;
}

bool TfrmProject::EditBlock(TXAction* block, TXPlanbox* planner) {
  // The block's object is taken to be a TActieRec. A missing block or record returns false without
  // showing the dialog.
  auto* rec = block ? static_cast<TActieRec*>(block->ActionObj) : nullptr;
  if (!rec) return false;
  planner_ = planner;
  editBlock_ = block;
  // Only the date part is kept. SpinAllowed adds a time of day to it to find the row to test.
  editDate_ = std::floor(rec->Start);
  // The IDs and kept texts are set before exec, so that FormActivate's FillLists selects the
  // record's items.
  klantId_ = TActieRec::ItemId(rec->Klant);
  activiteitId_ = TActieRec::ItemId(rec->Activiteit);
  productId_ = TActieRec::ItemId(rec->Product);
  // Items the employee may no longer book on stay on the record unless another is chosen.
  keptTexts_[0] = KeptText(rec->Klant, AutorKlanten(), StamKlanten());
  keptTexts_[1] = KeptText(rec->Activiteit, AutorActiviteiten(), StamActiviteiten());
  keptTexts_[2] = KeptText(rec->Product, AutorProducten(), StamProducten());
  voorlopig_ = rec->Voorlopig;
  werkz_ = rec->Werkz;
  // From here until exec returns, DayToggled, SpinAllowed and CheckEditedPeriod apply their
  // editing rules.
  editing_ = true;
  edtWerkzaamheden_->setText(rec->Werkz);
  edtAantal_->setText(QString::number(rec->Aantal));
  SetDaysAndTimes(block->ActionRect);
  const bool ok = exec() == QDialog::Accepted;
  editing_ = false;
  // Kept texts are cleared so that later dialogs offer no item that is no longer bookable.
  for (QString& t : keptTexts_) t.clear();
  if (!ok) return false;
  RememberValues();
  TMainObj& m = MainObj();
  int day = -1;
  // The first checked day is taken; while editing, DayToggled keeps exactly one checked.
  for (int i = 0; i < 7 && day < 0; ++i)
    if (cbxDagen_[i]->isChecked()) day = i;
  // The rows come from the time fields as accepted, so that changed times are kept.
  TXRect r = block->ActionRect;
  if (day >= 0) {
    r.Left = r.Right = day;
  } else {
    r.Left = TMainObj::DayColumn(rec->Start);
    r.Right = TMainObj::DayColumn(rec->Stop);
  }
  r.Top = m.TimeToRow(false, TimeOfText(edtStarttijd_->text()));
  r.Bottom = m.TimeToRow(true, TimeOfText(edtEindtijd_->text()));
  // Only the block's rectangle is updated here; this method does not touch the record's fields.
  block->ActionRect = r;
  return true;
}

// --- Buttons -----------------------------------------------------------------------------

bool TfrmProject::CheckMandatory() {
  // The checks run in the order of this table, and the first empty mandatory field is the one
  // reported and focused.
  struct Field {
    TFlexField& field;
    QWidget* input;
    QString text;
  };
  const Field fields[] = {
      {FlexFldKlant(), cbxKlant_, cbxKlant_->currentText().trimmed()},
      {FlexFldActiviteit(), cbxActiviteit_, cbxActiviteit_->currentText().trimmed()},
      {FlexFldProduct(), cbxProduct_, cbxProduct_->currentText().trimmed()},
      {FlexFldAantal(), edtAantal_, edtAantal_->text()},
      {FlexFldWerkzaamheden(), edtWerkzaamheden_, edtWerkzaamheden_->text()},
  };
  for (const Field& f : fields) {
    // Mandatory is checked whether or not the field is in use.
    if (f.field.Mandatory && f.text.isEmpty()) {
      Dialogs().Warning(kTitle, Tr("Veld '%1' invullen s.v.p.").arg(f.field.CaptionStr()));
      f.input->setFocus();
      return false;
    }
  }
  return true;
}

void TfrmProject::accept() {
  // A time field left by Enter (or still in error) is handled before anything is taken.
  QWidget* focused = focusWidget();
  // failedField_ is set by eventFilter when a focus-out judgement failed, and that failure has
  // already shown its message.
  if (failedField_) {
    // The click that brought us here has just judged the field it left: answered already.
    QLineEdit* failed = failedField_;
    failedField_ = nullptr;
    failed->setFocus();
    return;
  }
  for (QLineEdit* e : {edtStarttijd_, edtDuur_, edtEindtijd_}) {
    // A time field still being edited, whether focused or last entered, is judged now, because
    // Enter does not move focus away from it.
    if ((focused == e && editingTimeField_) || (enteredField_ == e && editingTimeField_)) {
      if (!LeaveTimeField(e)) {
        e->setFocus();
        return;
      }
    }
  }
  if (!CheckMandatory()) return;
  // The text is made storable first (the euro sign becomes "EUR"), then its length checked.
  if (!MakeStorable(edtWerkzaamheden_, FlexFldWerkzaamheden())) return;
  // Stopwatch mode skips these checks. The storage, blocked-day and overlap checks of an edited
  // block apply only to the other modes, and the overlap check only while editing.
  if (!stopwatchMode_ &&
      (!CheckStorable() || !CheckDaysOpen() || (editing_ && !CheckEditedPeriod())))
    return;
  QDialog::accept();
}

bool TfrmProject::CheckStorable() {
  TdmDBase* dm = DmDBase();
  // Without a database, width 0 goes to QuantityFits and the description length check is skipped.
  const int aantalWidth = dm ? HourFieldWidth(dm->tblUren, "AANTAL") : 0;
  if (FlexFldAantal().InUse && !QuantityFits(edtAantal_->text(), aantalWidth)) {
    Dialogs().Warning(kTitle, Tr("Veld '%1': %2 is te groot om op te slaan.")
                                  .arg(FlexFldAantal().CaptionStr(), edtAantal_->text().trimmed()));
    edtAantal_->setFocus();
    return false;
  }
  const int werkzWidth = dm ? HourFieldWidth(dm->tblUren, "WERKZ") : 0;
  // The length is checked after MakeStorable, so it counts the stored form of the text.
  if (werkzWidth > 0 && edtWerkzaamheden_->text().size() > werkzWidth) {
    Dialogs().Warning(kTitle, Tr("Veld '%1' is te lang om op te slaan (hoogstens %2 tekens).")
                                  .arg(FlexFldWerkzaamheden().CaptionStr())
                                  .arg(werkzWidth));
    edtWerkzaamheden_->setFocus();
    return false;
  }
  return true;
}

bool TfrmProject::CheckDaysOpen() {
  // Every day is checked before anything is written: a day of a blocked week (the Sunday
  // that begins the planner's week belongs to the week before) cannot be booked.
  TMainObj& m = MainObj();
  for (int i = 0; i < 7; ++i) {
    if (!cbxDagen_[i]->isChecked()) continue;
    const double day = m.WeekStart() - 1 + i;
    // The first checked day that is blocked stops the check and gets focus.
    if (!IsDayBlocked(ProgramIni(), day)) continue;
    Dialogs().Warning(kTitle, Tr("%1 ligt in een geblokkeerde week en kan niet worden geboekt.")
                                  .arg(DateText(day)));
    cbxDagen_[i]->setFocus();
    return false;
  }
  return true;
}

bool TfrmProject::CheckEditedPeriod() {
  // Without a planner or an edited block there is nothing to compare against.
  if (!planner_ || !editBlock_) return true;
  TMainObj& m = MainObj();
  int day = -1;
  for (int i = 0; i < 7 && day < 0; ++i)
    if (cbxDagen_[i]->isChecked()) day = i;
  if (day < 0) return true;
  const int top = m.TimeToRow(false, TimeOfText(edtStarttijd_->text()));
  const int bottom = m.TimeToRow(true, TimeOfText(edtEindtijd_->text()));
  // The same conversion as FillRecord: the stop is the moment of the row after the bottom row.
  const double start = m.CellToDateTime(top, day);
  const double stop = m.CellToDateTime(bottom + 1, day);
  // Every other block on the planner is compared. The first overlapping one is named by its
  // abbreviations and block text, and blocks without a record are skipped.
  for (TXAction* other : planner_->Actions()) {
    if (other == editBlock_) continue;
    const auto* rec = static_cast<const TActieRec*>(other->ActionObj);
    if (!rec || !Overlaps(start, stop, rec->Start, rec->Stop)) continue;
    auto abbrev = [](const TStamObjPtr& item) { return item ? item->Afkorting : QString(); };
    Dialogs().Warning(kTitle, Tr("Conflict: overlappende perioden") + "\n" +
                                  abbrev(rec->Klant) + "/" + abbrev(rec->Activiteit) + "/" +
                                  abbrev(rec->Product) + ": " + rec->BlockText());
    edtStarttijd_->setFocus();
    return false;
  }
  return true;
}

void TfrmProject::reject() {
  // Closing while the stopwatch runs books the running period first, as Pause does.
  if (stopwatchMode_ && running_) PauseTimer();
  // hideEvent reads this to restore the time fields, and eventFilter reads it to skip judging a
  // field as the dialog closes.
  cancelling_ = true;
  QDialog::reject();
}

// --- Time fields ---------------------------------------------------------------------------

TTimeFields TfrmProject::Fields() const {
  return {edtStarttijd_->text(), edtDuur_->text(), edtEindtijd_->text()};
}

void TfrmProject::SetFields(const TTimeFields& f) {
  // The earlier flag is restored afterwards, so a call made during editing does not end it.
  // Meanwhile, textChanged does not start CalcRate for each of the three texts.
  const bool was = editingTimeField_;
  editingTimeField_ = true;
  edtStarttijd_->setText(f.Start);
  edtDuur_->setText(f.Duration);
  edtEindtijd_->setText(f.End);
  editingTimeField_ = was;
}

bool TfrmProject::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (field && (field == edtStarttijd_ || field == edtDuur_ || field == edtEindtijd_)) {
    if (event->type() == QEvent::FocusIn) {
      // Each entry into a time field takes a new snapshot, which a refused value or a cancel can
      // restore.
      EnterTimeField(field);
    } else if (event->type() == QEvent::FocusOut && editingTimeField_ && !cancelling_ &&
               enteredField_ == field) {
      // Clicking Cancel leaves the field without judging it.
      if (btnCancel_->underMouse() || btnCancel_->isDown()) return false;
      if (!LeaveTimeField(field)) {
        failedField_ = field;
        // Focus is given back on the next turn of the event loop, after the current focus change
        // has finished.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
      }
    }
  }
  // Events are never consumed here; they always pass on to the base class.
  return QDialog::eventFilter(watched, event);
}

void TfrmProject::EnterTimeField(QLineEdit* field) {
  // All three fields are saved, because judging one field may change the other two.
  enteredFields_ = Fields();
  enteredText_ = field->text();
  enteredField_ = field;
  timesRemembered_ = true;
  editingTimeField_ = true;
}

bool TfrmProject::LeaveTimeField(QLineEdit* field) {
  // The flag is cleared before judging, and stay() sets it again when the field must be edited
  // further.
  editingTimeField_ = false;
  TMainObj& m = MainObj();
  TTimeFields f = Fields();
  const QString typed = field->text();
  auto restore = [this] { SetFields(enteredFields_); };
  // stay() returns false: the field may not be left, and it is judged again when left again.
  auto stay = [this, field] {
    editingTimeField_ = true;  // still being edited: judged again when left
    enteredField_ = field;
    return false;
  };
  auto belowText = [&](const TTimeFields& g) {
    return Tr("Tussen %1 en %2 ligt niet de minimale tijdseenheid %3")
        .arg(g.Start, g.End, m.ResolutionText());
  };
  if (field == edtDuur_) {
    // For the duration, an invalid text is put back to its text on entry. Answering yes keeps the
    // user editing, and no restores all three fields.
    switch (hb::LeaveDurationField(m, f)) {
      case TTimeCheck::Invalid:
        field->setText(enteredText_);
        if (Dialogs().Question(kTitle, Tr("%1 is geen geldige tijdsduur").arg(typed), true))
          return stay();
        restore();
        return true;
      case TTimeCheck::BelowResolution:
        // Below the minimum unit, yes puts the duration text back and keeps the user editing, and
        // no restores all three fields.
        if (Dialogs().Question(kTitle, belowText(f), true)) {
          field->setText(enteredText_);
          return stay();
        }
        restore();
        return true;
      case TTimeCheck::Ok:
        // The checked result may have adjusted the other fields, so all three are written.
        SetFields(f);
        break;
    }
  } else {
    // A start or end that is not a valid time is refused with a warning, put back to its text on
    // entry, and kept in edit.
    switch (hb::LeaveTimeField(m, f, field == edtEindtijd_)) {
      case TTimeCheck::Invalid:
        Dialogs().Warning(kTitle, Tr("%1 is geen geldige tijd").arg(typed));
        field->setText(enteredText_);
        return stay();
      case TTimeCheck::BelowResolution:
        // The adjusted times are shown before the question. Yes keeps editing, and no restores the
        // snapshot.
        SetFields(f);
        if (Dialogs().Question(kTitle, belowText(f), true)) return stay();
        restore();
        return true;
      case TTimeCheck::Ok:
        SetFields(f);
        break;
    }
  }
  CalcRate();
  // After success the accepted values become the snapshot, so a later cancel or refusal goes back
  // to them.
  enteredFields_ = Fields();
  return true;
}

bool TfrmProject::SpinAllowed(double time) const {
  // New bookings, and dialogs without a planner, may spin anywhere.
  if (!editing_ || !planner_) return true;
  TMainObj& m = MainObj();
  const double moment = editDate_ + time;
  const int column = TMainObj::DayColumn(moment);
  // The time on the edited date must fall on a row that is empty or belongs to the edited block.
  // For example, 0.375 of a day is 9:00.
  const int row = m.TimeToRow(false, moment);
  TXAction* there = planner_->ActionAt(column, row);
  return !there || there == editBlock_;
}

void TfrmProject::Spin(TSpin which) {
  // In stopwatch mode the time group is disabled, which makes this edit report itself disabled, so
  // spinning is off.
  if (!edtStarttijd_->isEnabled()) return;
  TTimeFields f = Fields();
  // SpinStep adjusts f through the allowed test. When it refuses, the fields stay as they were.
  if (!SpinStep(MainObj(), f, which, [this](double t) { return SpinAllowed(t); })) return;
  SetFields(f);
  // The snapshot follows the spin, so that a later refusal or cancel goes back to the spun values
  // and not to older ones.
  if (timesRemembered_) enteredFields_ = f;
  CalcRate();
}

void TfrmProject::EditStam(int page) {
  if (!OnEditStam) return;
  // ReloadAll runs before the handler, and the authorisations are reloaded after it.
  ReloadAll();
  OnEditStam(page);
  // The shown employee's bookable lists again; the selected texts stay selected.
  CurrentMedewerker().LoadAuthorisations();
  // Each selection is kept by ID. An item that is no longer offered stays as an extra entry under
  // its current text.
  FillCombo(cbxKlant_, ListEntries(AutorKlanten()), SelectedId(cbxKlant_),
            cbxKlant_->currentText());
  FillCombo(cbxActiviteit_, ListEntries(AutorActiviteiten()), SelectedId(cbxActiviteit_),
            cbxActiviteit_->currentText());
  FillCombo(cbxProduct_, ListEntries(AutorProducten()), SelectedId(cbxProduct_),
            cbxProduct_->currentText());
  // Unlike the other per-show flags, this one is reset on a normal show and kept on a return from
  // the tray.
  masterDataChanged_ = true;
  CalcRate();
}

// --- Stopwatch -----------------------------------------------------------------------------

namespace {

// "hh:mm:ss" of a duration; hours are not limited to 24.
QString ElapsedText(double days) {
  // Days become whole seconds, and a negative duration counts as 0. For example, 1.5 days is
  // 129600 seconds, which gives "36:00:00".
  const qint64 seconds = std::max<qint64>(0, std::llround(days * 86400.0));
  auto two = [](qint64 v) { return QString::number(v).rightJustified(2, '0'); };
  return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

QString HourMinute(double moment) {
  const TDayTime t = SplitMoment(moment);
  // Hours are not padded and minutes are, as in "9:05".
  return QString::number(t.Hour) + ":" + QString::number(t.Minute).rightJustified(2, '0');
}

// A moment within 1e-9 of a day below midnight counts as the next day's midnight, which gives a
// time near 0 instead of near 1.
double TimeOfDay(double moment) { return moment - std::floor(moment + 1e-9); }

}  // namespace

QList<QWidget*> TfrmProject::Inputs() const {
  // These are the specification inputs. They are disabled while the stopwatch runs, so the running
  // entry keeps the texts it was started with.
  return {cbxKlant_, cbxActiviteit_, cbxProduct_, edtAantal_, chkVoorlopig_, edtWerkzaamheden_};
}

void TfrmProject::SetInputsEnabled(bool on) {
  for (QWidget* w : Inputs()) w->setEnabled(on);
}

void TfrmProject::SetStopwatchButtons(bool running) {
  // Start is enabled only when not running, and pause and stop only when running.
  swButtons_[0]->setEnabled(!running);
  swButtons_[1]->setEnabled(running);
  swButtons_[2]->setEnabled(running);
  const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
  // The tray button needs both a running stopwatch and an available system tray. Its tooltip says
  // which one is missing.
  swButtons_[3]->setEnabled(running && tray);
  swButtons_[3]->setToolTip(tray ? Tr("Minimaliseer Hourbook naar de systeem tray")
                                 : Tr("Geen systeem tray beschikbaar"));
}

bool TfrmProject::RunStopwatch(TXPlanbox* planner) {
  planner_ = planner;
  editing_ = false;
  stopwatchMode_ = true;
  setWindowTitle(Tr("Real-time boeken"));
  grpDagen_->hide();
  grpboxStopwatch_->show();
  btnOK_->hide();
  btnCancel_->setText(Tr("Sluiten"));
  SetInputsEnabled(true);
  grpTijden_->setEnabled(false);
  edtWerkzaamheden_->clear();
  edtAantal_->clear();
  // The buttons reflect running_ as it stands when the dialog opens.
  SetStopwatchButtons(running_);
  for (;;) {
    // exec returns both when the dialog closes and when InTray hides it; inTray_ tells the two
    // apart.
    exec();
    if (!inTray_) break;
    // Hidden to the tray (which ends the modal loop): wait for the tray icon to be clicked,
    // then show the dialog again as it was.
    QEventLoop wait;
    // The icon's own handler, connected earlier in InTray, clears inTray_ and shows the main
    // window. The loop then shows the dialog again, and showEvent skips FormActivate.
    connect(trayIcon_, &QSystemTrayIcon::activated, &wait, &QEventLoop::quit);
    wait.exec();
    returningFromTray_ = true;
  }
  CloseStopwatch();
  // The stopwatch books its own periods, so the caller is always told that nothing is left to
  // book.
  return false;
}

void TfrmProject::CloseStopwatch() {
  // The dialog is put back into the layout of the other modes, undoing what RunStopwatch changed.
  setWindowTitle(Tr("Project"));
  grpTijden_->setEnabled(true);
  btnOK_->show();
  btnCancel_->setText(Tr("Annuleren"));
  stopwatchMode_ = false;
  grpboxStopwatch_->hide();
  grpDagen_->show();
  SetInputsEnabled(true);
}

void TfrmProject::StartTimer() {
  if (!stopwatchMode_ || running_) return;
  const double now = NowMoment();
  TTimeInfo* last = stopwatch_.isEmpty() ? nullptr : &stopwatch_.last();
  // When all texts and the check box match the last entry, that entry restarts from now and is
  // reused; no new entry is added. This happens, for example, after a pause with unchanged inputs.
  if (last && last->KlantText == cbxKlant_->currentText() &&
      last->ActiviteitText == cbxActiviteit_->currentText() &&
      last->ProductText == cbxProduct_->currentText() &&
      last->AantalText == edtAantal_->text() && last->Voorlopig == chkVoorlopig_->isChecked() &&
      last->Werkz == edtWerkzaamheden_->text()) {
    last->Start = last->Stop = now;
  } else {
    // A new entry must pass the storable check first. Then all missing mandatory fields are listed
    // in one warning, unlike CheckMandatory, which stops at the first one.
    if (!MakeStorable(edtWerkzaamheden_, FlexFldWerkzaamheden())) return;
    struct Required {
      TFlexField& field;
      QString text;
    };
    const Required required[] = {
        {FlexFldKlant(), cbxKlant_->currentText().trimmed()},
        {FlexFldActiviteit(), cbxActiviteit_->currentText().trimmed()},
        {FlexFldProduct(), cbxProduct_->currentText().trimmed()},
        {FlexFldWerkzaamheden(), edtWerkzaamheden_->text()},
        {FlexFldAantal(), edtAantal_->text()},
    };
    QStringList missing;
    for (const Required& r : required)
      if (r.field.Mandatory && r.text.isEmpty()) missing << r.field.CaptionStr();
    if (!missing.isEmpty()) {
      Dialogs().Warning(kTitle, Tr("De volgende velden zijn verplicht:") + "\n\n" +
                                    missing.join('\n'));
      return;
    }
    TTimeInfo entry;
    entry.Start = entry.Stop = now;
    entry.KlantText = cbxKlant_->currentText();
    entry.ActiviteitText = cbxActiviteit_->currentText();
    entry.ProductText = cbxProduct_->currentText();
    entry.AantalText = edtAantal_->text();
    entry.Voorlopig = chkVoorlopig_->isChecked();
    entry.Werkz = edtWerkzaamheden_->text();
    QStringList abbreviations;
    // Only fields in use add an abbreviation, and an empty one when "none" is selected.
    auto abbreviation = [&](TFlexField& field, const QComboBox* box, const TStamList& bookable,
                            const TStamList& all) {
      if (!field.InUse) return;
      const TStamObjPtr item = SelectedItem(box, bookable, all);
      abbreviations << (item ? item->Afkorting.trimmed() : QString());
    };
    abbreviation(FlexFldKlant(), cbxKlant_, AutorKlanten(), StamKlanten());
    abbreviation(FlexFldActiviteit(), cbxActiviteit_, AutorActiviteiten(), StamActiviteiten());
    abbreviation(FlexFldProduct(), cbxProduct_, AutorProducten(), StamProducten());
    entry.ShortDescr = ShortDescription(abbreviations);
    stopwatch_.append(entry);
  }
  // The fields show the period counted so far, with its rate, as at every tick.
  running_ = true;
  StopwatchTick();
  SetInputsEnabled(false);
  SetStopwatchButtons(true);
  trayTicks_ = 0;
  timer_->start();
  // Start goes to the tray at once when a tray is available.
  if (QSystemTrayIcon::isSystemTrayAvailable()) InTray();
}

void TfrmProject::StopwatchTick() {
  if (stopwatch_.isEmpty()) {
    pnlTime_->setText("--:--:--");
    return;
  }
  const TTimeInfo& entry = stopwatch_.last();
  TMainObj& m = MainObj();
  const double now = NowMoment();
  const double start = m.RoundToTimeblock(0, entry.Start);
  const double end = m.RoundToTimeblock(0, now);
  // The fields show the start and end rounded to time blocks, while the panel shows the unrounded
  // elapsed time.
  SetFields({TimeFieldText(TimeOfDay(start)), TimeFieldText(end - start),
             TimeFieldText(TimeOfDay(end))});
  CalcRate();
  const QString elapsed = ElapsedText(now - entry.Start);
  pnlTime_->setText(elapsed);
  if (trayIcon_) {
    trayIcon_->setToolTip(entry.ShortDescr + " " + elapsed);
    // With the one-second timer, the icon is refreshed about every ten seconds while the dialog is
    // in the tray.
    if (inTray_ && ++trayTicks_ % 10 == 0) {
      // Some notification areas drop an icon that is not refreshed now and then.
      trayIcon_->hide();
      trayIcon_->show();
    }
  }
}

void TfrmProject::PauseTimer() {
  if (!running_) return;
  timer_->stop();
  running_ = false;
  // The last entry is booked up to now but stays in the list, so a following Start with the same
  // inputs reuses it.
  if (!stopwatch_.isEmpty()) BookEntry(stopwatch_.last());
  SetInputsEnabled(true);
  SetStopwatchButtons(false);
}

void TfrmProject::StopTimer() {
  PauseTimer();
  if (stopwatch_.isEmpty()) return;
  // After booking, the current entry is dropped.
  stopwatch_.removeLast();
  if (stopwatch_.isEmpty()) return;
  // An earlier entry is also taken off, and its texts go back into the inputs. Combos are matched
  // by text, and a text that is no longer listed selects "none".
  const TTimeInfo earlier = stopwatch_.takeLast();
  FillComboText(cbxKlant_, ListEntries(AutorKlanten()), earlier.KlantText);
  FillComboText(cbxActiviteit_, ListEntries(AutorActiviteiten()), earlier.ActiviteitText);
  FillComboText(cbxProduct_, ListEntries(AutorProducten()), earlier.ProductText);
  edtAantal_->setText(earlier.AantalText);
  chkVoorlopig_->setChecked(earlier.Voorlopig);
  edtWerkzaamheden_->setText(earlier.Werkz);
  CalcRate();
}

void TfrmProject::InTray() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  // The icon is created once. Clicking it hides the icon, clears inTray_ and shows the main window
  // again.
  if (!trayIcon_) {
    trayIcon_ = new QSystemTrayIcon(windowIcon(), this);
    trayIcon_->setObjectName("TrayIcon");
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this] {
      trayIcon_->hide();
      inTray_ = false;
      if (MainWindow) MainWindow->show();
    });
  }
  inTray_ = true;
  trayTicks_ = 0;
  if (MainWindow) MainWindow->hide();
  // Hiding the dialog ends the modal exec in RunStopwatch, which then waits for the icon to be
  // clicked.
  hide();
  trayIcon_->show();
}

void TfrmProject::BookEntry(TTimeInfo& entry) {
  // The entry's stop is set to now. Each period that StopwatchPeriods returns for the interval is
  // booked on its own.
  entry.Stop = NowMoment();
  const QList<TBookPeriod> periods = StopwatchPeriods(MainObj(), entry.Start, entry.Stop);
  TMainObj& m = MainObj();
  // Start and end are shown as row times, the end as the row after the last one, while the
  // duration is the exact measured time.
  SetFields({m.RowToTimeStr(m.TimeToRow(false, entry.Start)),
             TimeFieldText(entry.Stop - entry.Start),
             m.RowToTimeStr(m.TimeToRow(true, entry.Stop) + 1)});
  for (const TBookPeriod& p : periods) BookPeriod(p);
}

void TfrmProject::BookPeriod(const TBookPeriod& period) {
  TMainObj& m = MainObj();
  auto rec = std::make_unique<TActieRec>();
  // The columns come from each moment's own day, and the rows from its time of day.
  TXRect rect{TMainObj::DayColumn(period.Start), m.TimeToRow(false, period.Start),
              TMainObj::DayColumn(period.Stop), m.TimeToRow(true, period.Stop)};
  FillRecord(*rec, rect);
  // The moments themselves: a period outside the displayed week keeps its own date.
  rec->Start = period.Start;
  rec->Stop = period.Stop;
  const QString conflict =
      Tr("Conflict: overlappende perioden") + "\n" + (rec->Klant ? rec->Klant->Naam : "") +
      "/" + (rec->Activiteit ? rec->Activiteit->Naam : "") + "/" +
      (rec->Product ? rec->Product->Naam : "") + ": " + DateText(period.Start) + " " +
      HourMinute(period.Start) + "-" + HourMinute(period.Stop);
  // Only a period starting in [PeriodStart, PeriodEnd) goes onto the planner.
  const bool inWeek = period.Start >= m.PeriodStart() && period.Start < m.PeriodEnd();
  // A period that cannot be stored is shown with its times, so that nothing timed is lost
  // unnoticed; "Conflict" is said only for an overlap.
  const QString timed = (rec->Klant ? rec->Klant->Naam : "") + "/" +
                        (rec->Activiteit ? rec->Activiteit->Naam : "") + "/" +
                        (rec->Product ? rec->Product->Naam : "") + ": " + DateText(period.Start) +
                        " " + HourMinute(period.Start) + "-" + HourMinute(period.Stop);
  auto notStored = [&](const QString& why) {
    Dialogs().Warning(kTitle, Tr("De gemeten tijd is niet geboekt:") + "\n" + timed + "\n\n" + why);
  };
  // A blocked week refuses the period before any other check.
  if (IsDayBlocked(ProgramIni(), period.Start)) {
    notStored(Tr("Die week is geblokkeerd."));
    return;
  }
  if (!planner_ || !inWeek) {
    // Not on the planner: stored directly, after the same overlap check as on the planner.
    TdmDBase* dm = DmDBase();
    if (!dm) {
      notStored(Tr("Er is geen urentabel geopend."));
    } else if (rec->StoredOverlap(dm->tblUren) != 0) {
      Dialogs().Warning(kTitle, conflict);
    } else if (rec->PutActieRec(dm->tblUren, false)) {
      // A record written directly is kept in ownRecords_, because no block refers to it.
      ownRecords_.push_back(std::move(rec));
    } else {
      notStored(rec->LastWriteText);
    }
    return;
  }
  auto* block = new TXAction;
  block->ActionRect = rect;
  // While the block overlaps another one, its start moves down one time block at a time. For
  // example, an overlap with another block's last two rows starts the block two rows later.
  while (planner_->OverlapsOther(block) && rec->Start <= rec->Stop &&
         block->ActionRect.Top <= block->ActionRect.Bottom) {
    ++block->ActionRect.Top;
    rec->Start = m.AddTimeblocks(1, rec->Start);
  }
  // The period is refused when it still overlaps or when nothing of it is left.
  if (planner_->OverlapsOther(block) || rec->Start >= rec->Stop ||
      block->ActionRect.Top > block->ActionRect.Bottom) {
    delete block;
    Dialogs().Warning(kTitle, conflict);
    return;
  }
  // The raw pointer is kept because ownership of the record may move to OnNewRecord.
  TActieRec* booked = rec.get();
  if (OnNewRecord) {
    block->ActionObj = OnNewRecord(std::move(rec));
  } else {
    block->ActionObj = rec.get();
    ownRecords_.push_back(std::move(rec));
  }
  planner_->AddAction(block);
  block->show();
  // A record number still at 0 together with a write text counts as not stored, and the block is
  // taken off the planner again.
  if (booked->RecNr == 0 && !booked->LastWriteText.isEmpty()) {
    notStored(booked->LastWriteText);
    planner_->DeleteAction(block);
    return;
  }
  // Only a block that was stored is reported to OnStopwatchBlock.
  if (OnStopwatchBlock) OnStopwatchBlock(block);
}

}  // namespace hb
