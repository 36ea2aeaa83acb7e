/*
 * Implements a cursor-style dataset that keeps one current record in active_, a search key in
 * key_, and an optional temporary buffer that overrides both for field reads. Storage is reached
 * through the Internal* hooks and GetRecord, and cursorDisplaced_ records when the storage cursor
 * has left active_'s record; UpdateCursorPos moves it back before any operation that acts on the
 * current row. A state value (inactive, browse, edit, insert, set-key, filter) decides which
 * buffer fields read and write. Navigation first calls CheckBrowseMode, which posts or cancels a
 * pending edit. Handlers run through DoEvent, and attached data sources are signalled through
 * DataEvent, which can be suspended with DisableControls.
 */
#include "platform/dataset.h"

#include <QPointer>
#include <QVarLengthArray>

#include "platform/datasource.h"

namespace hb {

namespace {

// Makes the fields read another buffer for the lifetime of the guard.
class TTempBuffer {
 public:
  // Saves whatever the slot held, so nested guards restore in reverse order. ReadBuffer checks
  // tempBuffer_ before state, so fields read the given buffer whatever the state.
  TTempBuffer(const TRecordBuffer*& slot, const TRecordBuffer* buffer) : slot_(slot), saved_(slot) {
    slot_ = buffer;
  }
  ~TTempBuffer() { slot_ = saved_; }

 private:
  const TRecordBuffer*& slot_;
  const TRecordBuffer* saved_;
};

}  // namespace

TDataSet::TDataSet() = default;

// Works on a copy and clears the member first, so a source that detaches itself inside
// DataSetDestroyed cannot change the list being walked.
TDataSet::~TDataSet() {
  const QList<TDataSource*> sources = dataSources_;
  dataSources_.clear();
  for (TDataSource* s : sources) s->DataSetDestroyed();
}

// Every error raised here is EDatabaseError, which BookmarkValid, Cancel, Refresh and ReadRecordAt
// catch by that exact type.
void TDataSet::DatabaseError(const QString& message) {
  throw EDatabaseError(message);
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckCanModify() const {
  if (!GetCanModify()) DatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::DoEvent(const TDataSetNotifyEvent& event) {
  if (event) {
    // A handler may replace itself (a copy keeps the running one alive).
    TDataSetNotifyEvent run = event;
    run(*this);
  }
}

// Any real state change clears modified_, so leaving edit never carries the flag into browse.
// Setting the same state raises no event.
void TDataSet::SetState(TDataSetState state) {
  if (state_ == state) return;
  state_ = state;
  modified_ = false;
  DataEvent(TDataEvent::StateChange);
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
  // While disabled, only a state change is remembered. Other events are dropped, since
  // EnableControls ends with a full DataSetChange.
  if (disableCount_ > 0) {
    if (event == TDataEvent::StateChange) stateChangedWhileDisabled_ = true;
    return;
  }
  // Guarded copies: a receiver may detach or delete a source. Held on the stack, since
  // every step of a cursor raises an event.
  QVarLengthArray<QPointer<TDataSource>, 8> sources;
  for (TDataSource* s : dataSources_) sources.append(s);
  for (const QPointer<TDataSource>& s : sources) {
    // Rechecked per source because a receiver earlier in the loop may disable, delete or repoint a
    // later source.
    if (!s || !s->Enabled() || s->DataSet() != this) continue;
    switch (event) {
      case TDataEvent::DataSetChange:
        emit s->dataSetChanged();
        break;
      case TDataEvent::Scroll:
        emit s->scrolled();
        break;
      case TDataEvent::RecordChange:
        // A null field tells receivers the whole record changed. FieldChange passes the field that
        // did.
        emit s->recordChanged(nullptr);
        break;
      case TDataEvent::FieldChange:
        emit s->recordChanged(field);
        break;
      case TDataEvent::StateChange:
        emit s->stateChanged();
        break;
      case TDataEvent::UpdateData:
        emit s->updateData();
        break;
    }
  }
}

void TDataSet::DisableControls() {
  // Nesting counter: only the outermost call resets the pending state-change flag.
  if (disableCount_++ == 0) stateChangedWhileDisabled_ = false;
}

void TDataSet::EnableControls() {
  // An unbalanced call at zero is ignored. Only the call that brings the count back to zero
  // notifies, with StateChange before DataSetChange.
  if (disableCount_ == 0 || --disableCount_ > 0) return;
  if (stateChangedWhileDisabled_) DataEvent(TDataEvent::StateChange);
  stateChangedWhileDisabled_ = false;
  DataEvent(TDataEvent::DataSetChange);
}

// ---------------------------------------------------------------- opening

void TDataSet::BuildFields() {
  // Skips rebuilding when the definitions are unchanged, since clearing fields_ destroys the
  // TField objects and leaves earlier FieldByName results dangling.
  if (fieldsBuiltFrom_ == fieldDefs_ && FieldCount() == fieldDefs_.Count()) return;
  fields_.clear();
  for (int i = 0; i < fieldDefs_.Count(); ++i)
    fields_.push_back(std::make_unique<TField>(this, fieldDefs_.Items(i), i));
  fieldsBuiltFrom_ = fieldDefs_;
}

void TDataSet::ReadFirst() {
  // InternalFirst places the cursor before the first record, so one gmNext read loads it. bof_ is
  // set even for an empty dataset, where eof_ is set too.
  InternalFirst();
  TRecordBuffer buffer;
  hasRecord_ = GetRecord(buffer, TGetMode::gmNext) == TGetResult::grOK;
  active_ = hasRecord_ ? std::move(buffer) : TRecordBuffer();
  bof_ = true;
  eof_ = !hasRecord_;
  cursorDisplaced_ = !hasRecord_;
}

void TDataSet::Open() {
  if (Active()) return;
  DoEvent(BeforeOpen);
  // A BeforeOpen handler may itself open the dataset.
  if (Active()) return;
  try {
    InternalOpen();
    BuildFields();
    state_ = TDataSetState::dsBrowse;  // announced below, once the first record is read
    modified_ = false;
    ReadFirst();
  } catch (...) {
    state_ = TDataSetState::dsInactive;
    hasRecord_ = false;
    active_ = TRecordBuffer();
    try {
      InternalClose();
    } catch (...) {
    }
    throw;
  }
  // Order is StateChange, DataSetChange, AfterOpen, and then AfterScroll only when there is a
  // record to show.
  DataEvent(TDataEvent::StateChange);
  DataEvent(TDataEvent::DataSetChange);
  DoEvent(AfterOpen);
  if (Active() && !IsEmpty()) DoAfterScroll();
}

void TDataSet::Close() {
  if (!Active()) return;
  // While destroying, BeforeClose and every later notification are skipped.
  if (!destroying_) {
    DoEvent(BeforeClose);
    if (!Active()) return;
  }
  // State is cleared before InternalClose, so the dataset counts as closed even if that call
  // throws.
  state_ = TDataSetState::dsInactive;
  modified_ = false;
  hasRecord_ = false;
  bof_ = eof_ = false;
  active_ = TRecordBuffer();
  key_ = TRecordBuffer();
  cursorDisplaced_ = false;
  try {
    InternalClose();
  } catch (...) {
    // Receivers still learn of the close before the error is rethrown.
    if (!destroying_) {
      DataEvent(TDataEvent::StateChange);
      DataEvent(TDataEvent::DataSetChange);
    }
    throw;
  }
  if (destroying_) return;
  DataEvent(TDataEvent::StateChange);
  DataEvent(TDataEvent::DataSetChange);
  DoEvent(AfterClose);
}

// Any error from Close is swallowed, and destroying_ stays set afterwards.
void TDataSet::CloseForDestroy() {
  destroying_ = true;
  try {
    Close();
  } catch (...) {
  }
}

// ---------------------------------------------------------------- fields

TField* TDataSet::FindField(const QString& name) const {
  const QString n = name.trimmed();
  // Case folding keeps the length, so only names of the same length can match.
  for (const auto& f : fields_)
    if (f->FieldName().size() == n.size() && f->FieldName().compare(n, Qt::CaseInsensitive) == 0)
      return f.get();
  // FieldByName turns this null into an error.
  return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const {
  TField* f = FindField(name);
  if (!f) DatabaseError(QString("Field '%1' not found").arg(name));
  return f;
}

// Names are split on ';' and blank pieces skipped, so "Name; ;City" gives two fields. An unknown
// name raises, and a repeated name yields the same field twice.
QList<TField*> TDataSet::GetFieldList(const QString& names) const {
  QList<TField*> list;
  for (const QString& n : names.split(';')) {
    if (n.trimmed().isEmpty()) continue;
    list.append(FieldByName(n.trimmed()));
  }
  return list;
}

// Order of precedence: the temporary buffer, then key_ in set-key state, then active_ while
// editing or inserting, or in browse when a record exists.
const TRecordBuffer* TDataSet::ReadBuffer() const {
  if (tempBuffer_) return tempBuffer_;
  switch (state_) {
    case TDataSetState::dsSetKey:
      return &key_;
    case TDataSetState::dsEdit:
    case TDataSetState::dsInsert:
      return &active_;
    case TDataSetState::dsBrowse:
      // With no record in browse the result is null, so fields read as empty rather than stale
      // data.
      return hasRecord_ ? &active_ : nullptr;
    default:
      return nullptr;
  }
}

// Returns false when there is no buffer, when GetFieldData fails, or when the stored value is null
// (an invalid QVariant).
bool TDataSet::FieldValue(const TField& field, QVariant& value) const {
  const TRecordBuffer* buffer = ReadBuffer();
  if (!buffer) return false;
  if (!GetFieldData(field, *buffer, value)) return false;
  return value.isValid();
}

bool TDataSet::FieldText(const TField& field, QString& text) const {
  const TRecordBuffer* buffer = ReadBuffer();
  // No buffer reads as empty text with success, so an empty or closed dataset shows blanks.
  if (!buffer) {
    text = QString();
    return true;
  }
  return GetFieldString(field, *buffer, text);
}

void TDataSet::StoreFieldValue(TField& field, const QVariant& canonical) {
  // A temporary buffer is a read-only view, so writes are refused whatever the state.
  if (tempBuffer_) DatabaseError("Dataset not in edit or insert mode");
  switch (state_) {
    case TDataSetState::dsEdit:
    case TDataSetState::dsInsert:
      if (field.ReadOnly())
        DatabaseError(QString("Field '%1' cannot be modified").arg(field.FieldName()));
      SetFieldData(field, active_, canonical);
      modified_ = true;
      break;
    // Key values go into key_ and only for index fields. They do not set modified_, since a key is
    // never posted.
    case TDataSetState::dsSetKey:
      if (!IndexFields().contains(&field))
        DatabaseError(
            QString("Field '%1' is not indexed and cannot be modified").arg(field.FieldName()));
      SetFieldData(field, key_, canonical);
      break;
    default:
      DatabaseError("Dataset not in edit or insert mode");
  }
  // Runs a copy of OnChange after the value is stored, for the same reason as DoEvent, then
  // notifies sources with FieldChange.
  if (field.OnChange) {
    TField::TFieldNotifyEvent run = field.OnChange;
    run(field);
  }
  DataEvent(TDataEvent::FieldChange, &field);
}

// The first required, writable, null field in field order raises. Read-only fields are exempt.
void TDataSet::CheckRequiredFields() {
  for (const auto& f : fields_)
    if (f->Required() && !f->ReadOnly() && f->IsNull())
      DatabaseError(QString("Field '%1' must have a value").arg(f->FieldName()));
}

// ---------------------------------------------------------------- navigation

void TDataSet::UpdateCursorPos() {
  // Only moves when the cursor has drifted and there is a record to return to. The move goes to
  // active_'s bookmark.
  if (cursorDisplaced_ && hasRecord_) {
    InternalSetToRecord(active_);
    cursorDisplaced_ = false;
  }
}

void TDataSet::InternalSetToRecord(const TRecordBuffer& buffer) {
  InternalGotoBookmark(buffer.bookmark);
}

// Tries the current record, then the next, then the prior. For example, after deleting the last
// record, the first two reads fail and the prior read shows the new last record.
void TDataSet::Resync() {
  TRecordBuffer buffer;
  hasRecord_ = GetRecord(buffer, TGetMode::gmCurrent) == TGetResult::grOK ||
               GetRecord(buffer, TGetMode::gmNext) == TGetResult::grOK ||
               GetRecord(buffer, TGetMode::gmPrior) == TGetResult::grOK;
  active_ = hasRecord_ ? std::move(buffer) : TRecordBuffer();
  bof_ = eof_ = !hasRecord_;
  cursorDisplaced_ = !hasRecord_;
}

void TDataSet::ShowCursorRecord() {
  Resync();
  DataEvent(TDataEvent::Scroll);
  DoAfterScroll();
}

// InternalLast places the cursor past the end, so gmPrior reads the last record. eof_ is set even
// though a record is shown.
void TDataSet::ShowLastAtEnd() {
  InternalLast();
  TRecordBuffer buffer;
  hasRecord_ = GetRecord(buffer, TGetMode::gmPrior) == TGetResult::grOK;
  active_ = hasRecord_ ? std::move(buffer) : TRecordBuffer();
  eof_ = true;
  bof_ = !hasRecord_;
  cursorDisplaced_ = !hasRecord_;
  DataEvent(TDataEvent::Scroll);
  DoAfterScroll();
}

// Marks the record modified only while editing or inserting, then notifies with FieldChange for a
// field or RecordChange for the whole record.
void TDataSet::RecordBufferChanged(TField* field) {
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) modified_ = true;
  DataEvent(field ? TDataEvent::FieldChange : TDataEvent::RecordChange, field);
}

void TDataSet::First() {
  CheckBrowseMode();
  DoEvent(BeforeScroll);
  ReadFirst();
  DataEvent(TDataEvent::Scroll);
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoEvent(BeforeScroll);
  ShowLastAtEnd();
}

void TDataSet::Next() {
  MoveBy(1);
}

void TDataSet::Prior() {
  MoveBy(-1);
}

// Returns the signed count actually moved. For example, MoveBy(5) with three records after the
// current one returns 3 and sets eof_. Moving toward an end already reached returns 0 without
// BeforeScroll.
int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
  DoEvent(BeforeScroll);
  bof_ = eof_ = false;
  int moved = 0;
  if (hasRecord_) {
    // Lookups and view reads may have moved the storage cursor, so it is put back on active_
    // before stepping.
    UpdateCursorPos();
    const TGetMode mode = distance > 0 ? TGetMode::gmNext : TGetMode::gmPrior;
    while (moved != distance) {
      TRecordBuffer buffer;
      if (GetRecord(buffer, mode) != TGetResult::grOK) {
        (distance > 0 ? eof_ : bof_) = true;
        cursorDisplaced_ = true;
        break;
      }
      active_ = std::move(buffer);
      moved += distance > 0 ? 1 : -1;
    }
  } else {
    // No record to move from: both ends are reported, but Scroll and AfterScroll still run.
    bof_ = eof_ = true;
  }
  DataEvent(TDataEvent::Scroll);
  DoAfterScroll();
  return moved;
}

int TDataSet::RecordCount() {
  CheckActive();
  return GetRecordCount();
}

int TDataSet::RecNo() {
  CheckActive();
  return GetRecNo();
}

// If positioning throws, active_ still holds the old record while the cursor moved, so it is
// marked displaced for UpdateCursorPos.
void TDataSet::SetRecNo(int recNo) {
  CheckBrowseMode();
  DoEvent(BeforeScroll);
  try {
    InternalSetRecNo(recNo);
  } catch (...) {
    cursorDisplaced_ = true;
    throw;
  }
  Resync();
  DataEvent(TDataEvent::Scroll);
  DoAfterScroll();
}

// recNo is 1-based: after InternalFirst, recNo gmNext reads leave the cursor on that record, so 3
// means three reads. Zero or negative raises through the check after the loop, and a number past
// the end raises inside it.
void TDataSet::InternalSetRecNo(int recNo) {
  InternalFirst();
  TRecordBuffer buffer;
  for (int i = 0; i < recNo; ++i)
    if (recNo < 1 || GetRecord(buffer, TGetMode::gmNext) != TGetResult::grOK)
      DatabaseError("Record not found");
  if (recNo < 1) DatabaseError("Record not found");
}

// ---------------------------------------------------------------- bookmarks

TBookmark TDataSet::GetBookmark() const {
  // Empty when inactive, when there is no record, or while inserting, since the new record has no
  // bookmark yet.
  if (!Active() || !hasRecord_ || state_ == TDataSetState::dsInsert) return TBookmark();
  return active_.bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckBrowseMode();
  if (bookmark.isEmpty()) DatabaseError("Record not found");
  DoEvent(BeforeScroll);
  TRecordBuffer buffer;
  // Set before moving, so if positioning or reading throws, the unchanged active_ is restored by
  // UpdateCursorPos later.
  cursorDisplaced_ = true;
  InternalGotoBookmark(bookmark);
  if (GetRecord(buffer, TGetMode::gmCurrent) != TGetResult::grOK) DatabaseError("Record not found");
  active_ = std::move(buffer);
  hasRecord_ = true;
  bof_ = eof_ = false;
  cursorDisplaced_ = false;
  DataEvent(TDataEvent::Scroll);
  DoAfterScroll();
}

// Moves the storage cursor without touching active_ or raising events. Only EDatabaseError counts
// as invalid; other exceptions propagate.
bool TDataSet::BookmarkValid(const TBookmark& bookmark) {
  if (!Active() || bookmark.isEmpty()) return false;
  cursorDisplaced_ = true;
  try {
    InternalGotoBookmark(bookmark);
    TRecordBuffer buffer;
    return GetRecord(buffer, TGetMode::gmCurrent) == TGetResult::grOK;
  } catch (const EDatabaseError&) {
    return false;
  }
}

// Normalizes the compare result to -1, 0 or 1.
int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---------------------------------------------------------------- editing

void TDataSet::CheckBrowseMode() {
  // UpdateData lets controls push pending input first. A modified record is posted, which may
  // throw and leave the dataset editing; an unmodified one is cancelled.
  CheckActive();
  switch (state_) {
    case TDataSetState::dsEdit:
    case TDataSetState::dsInsert:
      DataEvent(TDataEvent::UpdateData);
      if (modified_)
        Post();
      else
        Cancel();
      break;
    case TDataSetState::dsSetKey:
      SetState(TDataSetState::dsBrowse);
      break;
    default:
      break;
  }
}

void TDataSet::Edit() {
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  CheckActive();
  if (state_ == TDataSetState::dsSetKey) SetState(TDataSetState::dsBrowse);
  // Editing an empty dataset starts an insert instead.
  if (!hasRecord_) {
    Insert();
    return;
  }
  CheckCanModify();
  DoEvent(BeforeEdit);
  // A BeforeEdit handler may have changed state or emptied the dataset; then nothing happens.
  if (state_ != TDataSetState::dsBrowse || !hasRecord_) return;
  UpdateCursorPos();
  // InternalEdit works on a copy, so active_ is replaced only if it returns normally.
  TRecordBuffer buffer = active_;
  InternalEdit(buffer);
  active_ = std::move(buffer);
  SetState(TDataSetState::dsEdit);
  DataEvent(TDataEvent::RecordChange);
  DoEvent(AfterEdit);
}

void TDataSet::BeginInsertAppend() {
  CheckBrowseMode();
  CheckCanModify();
  DoEvent(BeforeInsert);
  DoEvent(BeforeScroll);
  // Checked a second time because BeforeInsert or BeforeScroll handlers may have started an edit.
  CheckBrowseMode();  // a handler may have left the dataset editing
}

void TDataSet::EndInsertAppend() {
  SetState(TDataSetState::dsInsert);
  try {
    // If OnNewRecord throws, the insert is cancelled, which returns to insertOrigin_, before the
    // error is rethrown.
    DoEvent(OnNewRecord);
  } catch (...) {
    Cancel();
    throw;
  }
  modified_ = false;  // defaults alone do not make a record worth posting
  DataEvent(TDataEvent::DataSetChange);
  DoEvent(AfterInsert);
  DoAfterScroll();
}

void TDataSet::Insert() {
  BeginInsertAppend();
  UpdateCursorPos();
  // insertOrigin_ is where Cancel returns. For an empty dataset both bookmarks stay empty and
  // Cancel goes to the first record.
  insertOrigin_ = hasRecord_ ? active_.bookmark : TBookmark();
  insertBefore_ = insertOrigin_;
  InternalInsert(false);
  TRecordBuffer buffer;
  InternalInitRecord(buffer);
  buffer.flag = TBookmarkFlag::bfInserted;
  active_ = std::move(buffer);
  bof_ = eof_ = false;
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  insertOrigin_ = hasRecord_ ? active_.bookmark : TBookmark();
  // An empty insertBefore_ marks an append at the end.
  insertBefore_ = TBookmark();
  InternalLast();
  cursorDisplaced_ = true;
  InternalInsert(true);
  TRecordBuffer buffer;
  InternalInitRecord(buffer);
  buffer.flag = TBookmarkFlag::bfInserted;
  active_ = std::move(buffer);
  bof_ = false;
  eof_ = true;
  EndInsertAppend();
}

void TDataSet::Post() {
  CheckActive();
  // In set-key state, Post only leaves that state; nothing is stored.
  if (state_ == TDataSetState::dsSetKey) {
    SetState(TDataSetState::dsBrowse);
    return;
  }
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  DataEvent(TDataEvent::UpdateData);
  DoEvent(BeforePost);
  // A BeforePost handler may have posted or cancelled already.
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  CheckRequiredFields();
  // An edited record needs the cursor on it, while an inserted one has no position yet.
  if (state_ == TDataSetState::dsEdit) UpdateCursorPos();
  InternalPost(active_);
  SetState(TDataSetState::dsBrowse);
  // After posting, the record is re-read from wherever the storage cursor now sits.
  Resync();
  DataEvent(TDataEvent::DataSetChange);
  DoEvent(AfterPost);
}

void TDataSet::Cancel() {
  // Leaving set-key drops key_ edits from view; RecordChange makes controls show active_ again.
  if (state_ == TDataSetState::dsSetKey) {
    SetState(TDataSetState::dsBrowse);
    DataEvent(TDataEvent::RecordChange);
    return;
  }
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  DoEvent(BeforeCancel);
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  const bool inserting = state_ == TDataSetState::dsInsert;
  // An inserted record was never stored, so the cursor only goes back to its origin. If that
  // bookmark no longer resolves, it goes to the first record.
  if (inserting) {
    SetState(TDataSetState::dsBrowse);
    // Back to the record that was current when the insert began.
    try {
      if (insertOrigin_.isEmpty())
        InternalFirst();
      else
        InternalGotoBookmark(insertOrigin_);
    } catch (const EDatabaseError&) {
      InternalFirst();
    }
  } else {
    UpdateCursorPos();
    InternalCancel();
    SetState(TDataSetState::dsBrowse);
  }
  Resync();  // re-reads the record: the changes in the buffer are dropped
  DataEvent(TDataEvent::DataSetChange);
  DoEvent(AfterCancel);
}

void TDataSet::Delete() {
  CheckActive();
  // In insert or set-key state there is no stored record to remove, so Delete cancels instead.
  if (state_ == TDataSetState::dsInsert || state_ == TDataSetState::dsSetKey) {
    Cancel();
    return;
  }
  if (!hasRecord_) DatabaseError("Cannot perform this operation on an empty dataset");
  CheckCanModify();
  DoEvent(BeforeDelete);
  DoEvent(BeforeScroll);
  // Rechecked because BeforeDelete or BeforeScroll handlers may have closed or emptied the
  // dataset.
  CheckActive();
  if (!hasRecord_) DatabaseError("Cannot perform this operation on an empty dataset");
  UpdateCursorPos();
  InternalDelete();
  SetState(TDataSetState::dsBrowse);
  // Resync shows the record after the deleted one, or the one before it when the last was deleted.
  Resync();
  DataEvent(TDataEvent::DataSetChange);
  DoEvent(AfterDelete);
  DoAfterScroll();
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  UpdateCursorPos();
  InternalRefresh();
  // Keeps the position on the current record if its bookmark still resolves, and falls back to the
  // first record otherwise.
  if (hasRecord_) {
    try {
      InternalSetToRecord(active_);
    } catch (const EDatabaseError&) {
      InternalFirst();
    }
  } else {
    InternalFirst();
  }
  Resync();
  DataEvent(TDataEvent::DataSetChange);
}

void TDataSet::AppendRecord(const QVariantList& values) {
  Append();
  try {
    // Values go by field index: an invalid QVariant leaves that field at its default, and values
    // beyond FieldCount are ignored. For example, {1, QVariant(), "x"} sets fields 0 and 2.
    for (int i = 0; i < values.size() && i < FieldCount(); ++i)
      if (values[i].isValid()) Fields(i)->SetValue(values[i]);
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

// ---------------------------------------------------------------- searching

QVariantList TDataSet::KeyValueList(const QVariant& values, int count) const {
  QVariantList list;
  // A list is taken item by item, and anything else is one value. The count must match, so "A;B"
  // with a single value raises.
  if (values.typeId() == QMetaType::QVariantList || values.typeId() == QMetaType::QStringList)
    list = values.toList();
  else
    list.append(values);
  if (list.size() != count)
    DatabaseError(QString("%1 key values given for %2 key fields").arg(list.size()).arg(count));
  return list;
}

bool TDataSet::MatchesKey(const TRecordBuffer& buffer, const QList<TField*>& keyFields,
                          const QVariantList& keyValues, TLocateOptions options) {
  // Fields read the candidate buffer for the duration of the comparison.
  TTempBuffer temp(tempBuffer_, &buffer);
  for (int i = 0; i < keyFields.size(); ++i) {
    const TField* f = keyFields[i];
    const QVariant want = keyValues.value(i);
    const QVariant have = f->Value();
    if (f->IsText()) {
      // A text field compares as text: null and "" are the same.
      const QString a = have.toString();
      const QString b = want.isNull() ? QString() : want.toString();
      const Qt::CaseSensitivity cs =
          options & loCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
      // With loPartialKey, "Sm" matches "Smith". Case folding applies to either form.
      const bool ok = options & loPartialKey ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
      if (!ok) return false;
      continue;
    }
    const QVariant w = f->ToCanonical(want);
    // A null matches only a null.
    if (!w.isValid() || !have.isValid()) {
      if (w.isValid() != have.isValid()) return false;
      continue;
    }
    switch (f->DataType()) {
      case TFieldType::ftBoolean:
        if (have.toBool() != w.toBool()) return false;
        break;
      case TFieldType::ftSmallint:
      case TFieldType::ftInteger:
      case TFieldType::ftLargeint:
        if (have.toLongLong() != w.toLongLong()) return false;
        break;
      case TFieldType::ftBlob:
        if (have.toByteArray() != w.toByteArray()) return false;
        break;
      default:
        // Other types compare as double.
        if (have.toDouble() != w.toDouble()) return false;
    }
  }
  return true;
}

// Linear scan from the first record, stopping at the first match. The cursor is left on the match
// or past the end.
bool TDataSet::LocateRecord(const QList<TField*>& keyFields, const QVariantList& keyValues,
                            TLocateOptions options, TRecordBuffer& found) {
  InternalFirst();
  TRecordBuffer buffer;
  while (GetRecord(buffer, TGetMode::gmNext) == TGetResult::grOK) {
    if (MatchesKey(buffer, keyFields, keyValues, options)) {
      found = std::move(buffer);
      return true;
    }
  }
  return false;
}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
  CheckBrowseMode();
  const QList<TField*> fields = GetFieldList(keyFields);
  const QVariantList values = KeyValueList(keyValues, fields.size());
  DoEvent(BeforeScroll);
  TRecordBuffer found;
  // The scan moves the cursor, so it is marked displaced before starting. When nothing matches,
  // active_ is unchanged and no Scroll follows, though BeforeScroll has run.
  cursorDisplaced_ = true;
  if (!LocateRecord(fields, values, options, found)) return false;
  active_ = std::move(found);
  hasRecord_ = true;
  bof_ = eof_ = false;
  cursorDisplaced_ = false;
  DataEvent(TDataEvent::Scroll);
  DoAfterScroll();
  return true;
}

// Searches without changing the current record or raising scroll events. No match gives an invalid
// QVariant, one result field gives its value, and several give a list.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues,
                          const QString& resultFields) {
  CheckBrowseMode();
  const QList<TField*> fields = GetFieldList(keyFields);
  const QVariantList values = KeyValueList(keyValues, fields.size());
  const QList<TField*> results = GetFieldList(resultFields);
  TRecordBuffer found;
  cursorDisplaced_ = true;
  if (!LocateRecord(fields, values, 0, found)) return QVariant();
  TTempBuffer temp(tempBuffer_, &found);
  if (results.size() == 1) return results[0]->Value();
  QVariantList list;
  for (TField* f : results) list.append(f->Value());
  return list;
}

// ---------------------------------------------------------------- set-key state

void TDataSet::SetKey() {
  CheckBrowseMode();
  if (IndexFields().isEmpty()) DatabaseError("No index is assigned for this operation");
  key_ = TRecordBuffer();
  InternalInitRecord(key_);
  SetState(TDataSetState::dsSetKey);
}

// Base behaviour: key searches are always refused with EDatabaseError.
bool TDataSet::InternalGotoKey(const TRecordBuffer&, bool) {
  DatabaseError("No index is assigned for this operation");
}

bool TDataSet::GotoKeyImpl(bool nearest) {
  CheckActive();
  if (state_ != TDataSetState::dsSetKey) DatabaseError("Dataset not in edit or insert mode");
  // The key is copied and browse restored before the search, so fields read active_ again. A
  // failed search returns false with active_ unchanged but the cursor displaced.
  const TRecordBuffer key = key_;
  SetState(TDataSetState::dsBrowse);
  DoEvent(BeforeScroll);
  cursorDisplaced_ = true;
  if (!InternalGotoKey(key, nearest)) return false;
  Resync();
  DataEvent(TDataEvent::Scroll);
  DoAfterScroll();
  return true;
}

bool TDataSet::GotoKey() {
  return GotoKeyImpl(false);
}

void TDataSet::GotoNearest() {
  GotoKeyImpl(true);
}

void TDataSet::SetKeyValues(const QVariantList& values) {
  SetKey();
  const QList<TField*> fields = IndexFields();
  try {
    // Fewer values than index fields fill only the leading fields. More values raise, and any
    // error leaves set-key state through Cancel.
    if (values.size() > fields.size())
      DatabaseError(
          QString("%1 key values given for %2 key fields").arg(values.size()).arg(fields.size()));
    for (int i = 0; i < values.size(); ++i) fields[i]->SetValue(values[i]);
  } catch (...) {
    Cancel();
    throw;
  }
}

bool TDataSet::FindKey(const QVariantList& values) {
  SetKeyValues(values);
  return GotoKey();
}

void TDataSet::FindNearest(const QVariantList& values) {
  SetKeyValues(values);
  GotoNearest();
}

// ---------------------------------------------------------------- filtering

void TDataSet::SetFilter(const QString& filter) {
  if (filter == filter_) return;
  filter_ = filter;
  // Only re-reads when the filter is in force on an open dataset.
  if (Active() && filtered_) FilterChanged();
}

void TDataSet::SetFilterOptions(TFilterOptions options) {
  if (options == filterOptions_) return;
  filterOptions_ = options;
  if (Active() && filtered_) FilterChanged();
}

void TDataSet::SetFiltered(bool filtered) {
  if (filtered == filtered_) return;
  // A pending edit is posted or cancelled before the flag flips.
  if (Active()) CheckBrowseMode();
  filtered_ = filtered;
  if (Active()) FilterChanged();
}

// Re-reads from the first record, because the current one may no longer pass the filter.
void TDataSet::FilterChanged() {
  CheckBrowseMode();
  DoEvent(BeforeScroll);
  ReadFirst();
  DataEvent(TDataEvent::DataSetChange);
  DoAfterScroll();
}

bool TDataSet::RecordVisible(const TRecordBuffer& buffer) {
  // Without filtering or a handler, every record is visible.
  if (!filtered_ || !OnFilterRecord) return true;
  TTempBuffer temp(tempBuffer_, &buffer);
  const TDataSetState saved = state_;
  // The handler sees dsFilter state and reads fields from the candidate buffer. The state is
  // restored even if the handler throws, and accept defaults to true.
  state_ = TDataSetState::dsFilter;
  bool accept = true;
  try {
    TFilterRecordEvent run = OnFilterRecord;
    run(*this, accept);
  } catch (...) {
    state_ = saved;
    throw;
  }
  state_ = saved;
  return accept;
}

// ---------------------------------------------------------------- reading for views

QList<TBookmark> TDataSet::VisibleBookmarks() {
  QList<TBookmark> list;
  if (!Active()) return list;
  cursorDisplaced_ = true;
  InternalFirst();
  TRecordBuffer buffer;
  while (GetRecord(buffer, TGetMode::gmNext) == TGetResult::grOK) list.append(buffer.bookmark);
  return list;
}

bool TDataSet::ReadRecordAt(const TBookmark& bookmark, const std::function<void()>& visit) {
  if (!Active() || bookmark.isEmpty()) return false;
  // The current record is shown from active_ without moving the cursor, so unposted edits appear.
  // An inserted record is excluded since it has no stored bookmark.
  if (hasRecord_ && state_ != TDataSetState::dsInsert && bookmark == active_.bookmark) {
    TTempBuffer temp(tempBuffer_, &active_);  // the current record, with edits in progress
    visit();
    return true;
  }
  cursorDisplaced_ = true;
  TRecordBuffer buffer;
  try {
    InternalGotoBookmark(bookmark);
    // A missing record or EDatabaseError returns false without calling visit. Exceptions from
    // visit propagate, and the guard still restores tempBuffer_.
    if (GetRecord(buffer, TGetMode::gmCurrent) != TGetResult::grOK) return false;
  } catch (const EDatabaseError&) {
    return false;
  }
  TTempBuffer temp(tempBuffer_, &buffer);
  visit();
  return true;
}

}  // namespace hb
