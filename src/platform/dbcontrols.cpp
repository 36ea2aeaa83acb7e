/*
 * Binds Qt edit widgets to one field of a dataset. Each control owns a TFieldDataLink that listens
 * to the data source's signals and emits Reload, which makes the control show the field again, or
 * UpdateData, which makes it push pending input into the field before a post. User input first
 * goes through BeginChange, which may put a browsing dataset into edit state. The showing_ flag
 * marks updates made by the code itself so that they are not taken as user input, and pending_
 * marks typed text not yet written, which Show keeps while the dataset edits.
 */
#include "platform/dbcontrols.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace hb {

namespace {

// The field's text as shown: text fields without their trailing blanks.
QString ShownText(const TField* field) {
  // Without a field (no source, a closed dataset or an unknown name) the control shows empty text.
  if (!field) return QString();
  QString text = field->AsString();
  if (field->IsText()) {
    int end = text.size();
    while (end > 0 && text.at(end - 1) == ' ') --end;
    text.truncate(end);
  }
  return text;
}

// String fields limit input to their Size; other types, or a size of zero, get 32767, the default
// maximum of QLineEdit.
int MaxLengthOf(const TField* field) {
  return field && field->DataType() == TFieldType::ftString && field->Size() > 0 ? field->Size()
                                                                                 : 32767;
}

}  // namespace

// ---- TFieldDataLink

TFieldDataLink::TFieldDataLink(QObject* parent) : QObject(parent) {}

void TFieldDataLink::SetDataSource(TDataSource* source) {
  // Setting the same source again does nothing, so there is no reconnect and no extra Reload.
  if (source == source_) return;
  source_ = source;
  Connect();
  emit Reload();
}

void TFieldDataLink::SetFieldName(const QString& name) {
  fieldName_ = name;
  emit Reload();
}

void TFieldDataLink::Connect() {
  // Old connections are dropped first, so after a switch of source the link never listens to two
  // sources.
  for (const auto& c : connections_) disconnect(c);
  connections_.clear();
  TDataSource* source = source_.data();
  if (!source) return;
  connections_ << connect(source, &TDataSource::dataSetChanged, this, &TFieldDataLink::Reload)
               << connect(source, &TDataSource::scrolled, this, &TFieldDataLink::Reload)
               << connect(source, &TDataSource::stateChanged, this, &TFieldDataLink::Reload)
               << connect(source, &TDataSource::recordChanged, this,
                          [this](TField* field) {
                            // A null field means the whole record changed; otherwise only a change
                            // to this link's own field reloads the control.
                            if (!field || field == Field()) emit Reload();
                          })
               << connect(source, &TDataSource::updateData, this, &TFieldDataLink::UpdateData)
               << connect(source, &QObject::destroyed, this, [this] {
                    // The destroyed source leaves source_ null, so the Reload shows an empty,
                    // read-only control.
                    connections_.clear();
                    emit Reload();
                  });
}

TField* TFieldDataLink::Field() const {
  if (!source_ || !source_->Enabled() || fieldName_.isEmpty()) return nullptr;
  TDataSet* ds = source_->DataSet();
  if (!ds || !ds->Active()) return nullptr;
  return ds->FindField(fieldName_);
}

bool TFieldDataLink::Editing() const {
  if (!Field()) return false;
  // Field() returned non-null, so source_ and its dataset exist here.
  const TDataSetState state = source_->DataSet()->State();
  return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

bool TFieldDataLink::CanEdit() const {
  TField* field = Field();
  if (!field || field->ReadOnly()) return false;
  if (Editing()) return true;
  TDataSet* ds = source_->DataSet();
  // Input is allowed in browse state only with AutoEdit on a modifiable dataset; the switch to
  // dsEdit waits for BeginChange. Other states, such as dsSetKey, refuse input.
  return source_->AutoEdit() && ds->State() == TDataSetState::dsBrowse && ds->CanModify();
}

bool TFieldDataLink::BeginChange() {
  if (!CanEdit()) return false;
  if (!Editing()) source_->Edit();
  // Checked again, since the source may leave the dataset browsing.
  return Editing();
}

// ---- TDBEdit

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent) {
  connect(&link_, &TFieldDataLink::Reload, this, &TDBEdit::Show);
  connect(&link_, &TFieldDataLink::UpdateData, this, &TDBEdit::UpdateRecord);
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (showing_) return;
    // Pending before the dataset goes into edit state, so that its notice keeps the text.
    pending_ = true;
    // When the dataset refuses, re-showing the field discards the keystroke.
    if (!link_.BeginChange()) {
      pending_ = false;
      Show();  // nothing may be typed now
    }
  });
  Show();
}

void TDBEdit::Show() {
  // A Reload while typed text is pending, such as the state change that BeginChange causes, only
  // updates read-only and keeps the typed text.
  if (pending_ && link_.Editing()) {
    setReadOnly(!link_.CanEdit());
    return;  // keep what is being typed
  }
  pending_ = false;
  showing_ = true;
  TField* field = link_.Field();
  setMaxLength(MaxLengthOf(field));
  setText(ShownText(field));
  // The cursor goes to the start, so a long value shows its beginning.
  setCursorPosition(0);
  setReadOnly(!link_.CanEdit());
  showing_ = false;
}

void TDBEdit::UpdateRecord() {
  // Nothing typed since the last Show means no write, so a post does not touch this field.
  if (!pending_) return;
  pending_ = false;
  TField* field = link_.Field();
  if (!field || !link_.Editing()) return;
  // With a stored "AB  " shown as "AB", leaving the text as "AB" writes nothing, so the trailing
  // blanks survive and the record is not marked modified.
  if (ShownText(field) != text()) field->SetAsString(text());
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
  UpdateRecord();
  QLineEdit::focusOutEvent(event);
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
  // Enter stores the text first, then the base class handles the key.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) UpdateRecord();
  QLineEdit::keyPressEvent(event);
}

// ---- TDBMemo

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  connect(&link_, &TFieldDataLink::Reload, this, &TDBMemo::Show);
  connect(&link_, &TFieldDataLink::UpdateData, this, &TDBMemo::UpdateRecord);
  // textChanged also fires for setPlainText, so showing_ tells the code's own fills apart from
  // typing.
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    pending_ = true;
    if (!link_.BeginChange()) {
      pending_ = false;
      Show();
      return;
    }
    // At most the field's size.
    const int max = MaxLengthOf(link_.Field());
    const QString text = toPlainText();
    // With a field size of 10, pasting 15 characters keeps the first 10; showing_ stops the cut
    // from re-entering this handler.
    if (text.size() > max) {
      showing_ = true;
      setPlainText(text.left(max));
      moveCursor(QTextCursor::End);
      showing_ = false;
    }
  });
  Show();
}

void TDBMemo::Show() {
  if (pending_ && link_.Editing()) {
    setReadOnly(!link_.CanEdit());
    return;
  }
  pending_ = false;
  showing_ = true;
  setPlainText(ShownText(link_.Field()));
  setReadOnly(!link_.CanEdit());
  showing_ = false;
}

void TDBMemo::UpdateRecord() {
  if (!pending_) return;
  pending_ = false;
  TField* field = link_.Field();
  if (!field || !link_.Editing()) return;
  if (ShownText(field) != toPlainText()) field->SetAsString(toPlainText());
}

void TDBMemo::focusOutEvent(QFocusEvent* event) {
  UpdateRecord();
  QPlainTextEdit::focusOutEvent(event);
}

void TDBMemo::keyPressEvent(QKeyEvent* event) {
  // Typing into a dataset that cannot be edited is refused before the text changes.
  if (!event->text().isEmpty() && !link_.CanEdit()) {
    event->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// ---- TDBCheckBox

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent) {
  connect(&link_, &TFieldDataLink::Reload, this, &TDBCheckBox::Show);
  Show();
}

void TDBCheckBox::Show() {
  TField* field = link_.Field();
  bool checked = false;
  // A null or missing field reads as unchecked.
  if (field && !field->IsNull()) {
    if (field->DataType() == TFieldType::ftBoolean) {
      checked = field->AsBoolean();
    } else {
      // With the default "T", a stored "t " reads as checked.
      checked = ShownText(field).trimmed().compare(ValueChecked, Qt::CaseInsensitive) == 0;
    }
  }
  setChecked(checked);
}

void TDBCheckBox::nextCheckState() {
  // Returning without toggling leaves the box as it was; the widget's own state is never flipped.
  if (!link_.BeginChange()) return;  // stays as the field says
  TField* field = link_.Field();
  const bool checked = !isChecked();
  if (field->DataType() == TFieldType::ftBoolean) {
    field->SetAsBoolean(checked);
  } else {
    field->SetAsString(checked ? ValueChecked : ValueUnchecked);
  }
  // Re-reading the field makes the box show what was stored.
  Show();
}

// ---- TDBRadioGroup

TDBRadioGroup::TDBRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
  group_->setExclusive(false);  // "none" must be showable
  connect(&link_, &TFieldDataLink::Reload, this, &TDBRadioGroup::Show);
  connect(group_, &QButtonGroup::idClicked, this, &TDBRadioGroup::Clicked);
  new QVBoxLayout(this);
}

void TDBRadioGroup::SetItems(const QStringList& captions, const QStringList& values) {
  qDeleteAll(buttons_);
  buttons_.clear();
  values_ = values;
  for (int i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(captions.at(i), this);
    button->setObjectName(QString("%1_%2").arg(objectName()).arg(i));
    // With auto-exclusive off as well, Show can uncheck every button.
    button->setAutoExclusive(false);
    layout()->addWidget(button);
    group_->addButton(button, i);
    buttons_ << button;
  }
  Show();
}

QRadioButton* TDBRadioGroup::Button(int i) const {
  return buttons_.value(i);
}

QString TDBRadioGroup::Value() const {
  const QString stored = ShownText(link_.Field()).trimmed();
  // A stored value with no alias reads as itself.
  return aliases_.value(stored, stored);
}

int TDBRadioGroup::ItemIndex() const {
  for (int i = 0; i < buttons_.size(); ++i) {
    if (buttons_.at(i)->isChecked()) return i;
  }
  return -1;
}

void TDBRadioGroup::Show() {
  showing_ = true;
  // With values {"J","N"}, a stored "N " checks the second button; an unknown value gives -1 and
  // checks none.
  const int index = link_.Field() ? values_.indexOf(Value()) : -1;
  for (int i = 0; i < buttons_.size(); ++i) buttons_.at(i)->setChecked(i == index);
  showing_ = false;
}

void TDBRadioGroup::Clicked(int index) {
  if (showing_) return;
  // An index outside the values writes nothing.
  if (link_.BeginChange() && index >= 0 && index < values_.size()) {
    link_.Field()->SetAsString(values_.at(index));
  }
  Show();  // the buttons always say what the field holds
}

}  // namespace hb
