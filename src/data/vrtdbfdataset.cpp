/*
 * Gives a DBF table component whole-table operations that report failure as texts in Messages
 * rather than raising. Most operations call SetTable, which closes the instance and points it at a
 * folder and table, then open, work and close again, so each call leaves the instance closed.
 * TryExclusive is the shared gate for PackTable and ReindexTable: it reopens with exclusive
 * sharing and keeps the reason of a failed reopen in lastOpenError_ for the caller's message.
 * CopyTable and CopyRows move rows between two tables of different structure, pairing fields by
 * name. Progress sends counts to a handler or to a display made on first use by one process-wide
 * factory.
 */
#include "data/vrtdbfdataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "dbf/createdbfdataset.h"
#include "dbf/dbfhandler.h"
#include "platform/codepage.h"
#include "platform/field.h"
#include "platform/folders.h"
#include "platform/osfile.h"
#include "util/paths.h"
#include "util/textfuncs.h"

namespace hb {

namespace {

// The translation context is the class name, so every text of this file shares one context in the
// translation catalog.
QString Tr(const char* text) {
  return QCoreApplication::translate("TVrtDbfDataSet", text);
}

// A function-local static gives one factory for the whole process; SetProgressDisplayFactory sets
// it, each instance's Progress reads it, and it starts empty.
std::function<std::unique_ptr<TProgressDisplay>()>& DisplayFactory() {
  static std::function<std::unique_ptr<TProgressDisplay>()> factory;
  return factory;
}

// The file of a table with another extension, as it exists (any letter case) or as named.
QString Companion(const QString& dbf, const QString& ext) {
  // completeBaseName keeps every dot but the last, so for /d/A.B.DBF and ".FPT" the candidate is
  // /d/A.B.FPT, which FindExistingFile then looks up.
  const QFileInfo info(dbf);
  return FindExistingFile(info.path() + "/" + info.completeBaseName() + ext);
}

QString WithDbfExtension(const QString& file) {
  // Only a name with no suffix at all gets ".DBF": "URUREN" becomes "URUREN.DBF" while "X.TMP"
  // stays as it is.
  return QFileInfo(file).suffix().isEmpty() ? file + ".DBF" : file;
}

bool FileExists(const QString& path) {
  // The path is resolved through FindExistingFile first, so a file in other letter case still
  // counts; a directory of that name does not.
  return QFileInfo(FindExistingFile(path)).isFile();
}

// Whether a file can be opened with exclusive sharing (nobody else has it open).
bool CanOpenExclusive(const QString& path) {
  // The file is opened and closed at once, so the answer holds only at the moment of the test; a
  // missing file also yields false.
  TOsFile file;
  if (!file.Open(path.toStdString(), TShareMode::Exclusive, true)) return false;
  file.Close();
  return true;
}

// The stored bytes of a text, without trailing blanks, cut or padded to width.
QByteArray FitText(QByteArray bytes, int width) {
  while (!bytes.isEmpty() && (bytes.endsWith(' ') || bytes.endsWith('\0'))) bytes.chop(1);
  // Trailing blanks and NULs are gone by now, so "AB   " fitted to width 2 gives "AB", "ABCDEF" to
  // width 4 gives "ABCD" and "A" to width 3 gives "A  ".
  if (bytes.size() > width) bytes.truncate(width);
  return bytes.leftJustified(width, ' ');
}

// Strips like FitText but keeps any length; an all-blank value becomes empty, which the memo cases
// of CopyRows use to skip the write.
QByteArray TrimRight(QByteArray bytes) {
  while (!bytes.isEmpty() && (bytes.endsWith(' ') || bytes.endsWith('\0'))) bytes.chop(1);
  return bytes;
}

}  // namespace

// Checked from most to least specific: the two types that carry a QString give it unchanged,
// engine errors have their what() bytes converted with AnsiToQString, and anything else is read as
// UTF-8.
QString ExceptionText(const std::exception& e) {
  if (const auto* db = dynamic_cast<const EDatabaseError*>(&e)) return db->Message();
  if (const auto* ft = dynamic_cast<const EFieldTypeInvalid*>(&e)) return ft->Message();
  if (dynamic_cast<const EDbfError*>(&e)) return AnsiToQString(e.what());
  return QString::fromUtf8(e.what());
}

// Replaces the factory for every instance; a display an instance has already made stays with that
// instance.
void SetProgressDisplayFactory(std::function<std::unique_ptr<TProgressDisplay>()> factory) {
  DisplayFactory() = std::move(factory);
}

// owner_ starts as the instance itself, which is what ProgressOwner reports until a handler is
// set.
TVrtDbfDataSet::TVrtDbfDataSet() {
  Name = "VrtDbfDataSet";
  owner_ = this;
}

TVrtDbfDataSet::~TVrtDbfDataSet() {
  // Runs before members such as display_ and handler_ are destroyed, since member destruction
  // follows the destructor body.
  CloseForDestroy();
}

// A set handler takes precedence, and the default display is then never made; otherwise the
// display is created on the first call that finds a factory and reused afterwards.
void TVrtDbfDataSet::Progress(int minimum, int position, const QString& caption, int maximum) {
  if (handler_) {
    handler_(minimum, position, caption, maximum);
    return;
  }
  if (!display_ && DisplayFactory()) display_ = DisplayFactory()();
  if (display_) display_->Progress(minimum, position, caption, maximum);
}

void TVrtDbfDataSet::SetProgressHandler(TProgressHandler handler, const void* owner) {
  // An empty handler is ignored completely, so the owner stays as it was as well.
  if (!handler) return;
  handler_ = std::move(handler);
  owner_ = owner;
}

void TVrtDbfDataSet::RemoveProgressHandler(const void* owner) {
  // Only the owner recorded by SetProgressHandler can remove the handler; a handler set without an
  // owner is removed by passing nullptr.
  if (owner_ != owner) return;
  handler_ = nullptr;
  owner_ = nullptr;
}

void TVrtDbfDataSet::SetTable(const QString& folder, const QString& table) {
  // Closing first means the new names apply to the next Open; index files and index name are
  // cleared so settings of the previous table do not carry over. Only the table name is trimmed,
  // not the folder.
  Close();
  SetIndexFiles({});
  SetIndexName({});
  SetDatabaseName(folder);
  SetTableName(table.trimmed());
}

bool TVrtDbfDataSet::TryExclusive() {
  // A table this instance holds exclusively already is as exclusive as it gets; a table it
  // holds shared is closed for the test, which its own handle would refuse otherwise.
  if (Active() && Exclusive()) return true;
  // The state is captured before Close so that restore can put both the exclusive flag and the
  // open state back.
  const bool wasActive = Active();
  const bool wasExclusive = Exclusive();
  Close();
  // restore swallows a failed reopen: the caller gets false either way, and the instance may then
  // stay closed.
  auto restore = [&] {
    SetExclusive(wasExclusive);
    if (!wasActive) return;
    try {
      Open();
    } catch (const std::exception&) {
    }
  };
  // The test runs while this instance is closed, so only a handle held elsewhere, or a missing
  // file, makes it fail.
  if (!CanOpenExclusive(TablePath())) {
    restore();
    return false;
  }
  SetExclusive(true);
  try {
    Open();
  } catch (const std::exception& e) {
    // Kept for PackTable and ReindexTable, which clear it before calling and add it to Messages
    // after a refusal.
    lastOpenError_ = ExceptionText(e);
    restore();
    return false;
  }
  return true;
}

bool TVrtDbfDataSet::RenameTable(const QString& oldFile, const QString& newFile) {
  // The old table is found in any letter case; the new name is used exactly as given.
  const QString oldDbf = FindExistingFile(oldFile);
  if (!QFileInfo(oldDbf).isFile()) {
    Messages << FormatText(Tr("Hernoemen: %s bestaat niet"), {oldFile});
    return false;
  }
  const QString newDbf = newFile;
  const QString oldFpt = Companion(oldDbf, ".FPT");
  const QString oldCdx = Companion(oldDbf, ".CDX");
  const bool hasFpt = QFileInfo(oldFpt).isFile();
  const bool hasCdx = QFileInfo(oldCdx).isFile();
  const QFileInfo target(newDbf);
  // newBase drops only the last suffix of the new name; with old files A.DBF and A.fpt, a new name
  // /d/B.DBF gives the companion /d/B.fpt.
  const QString newBase = target.path() + "/" + target.completeBaseName();
  // The companions keep the spelling of their extension.
  const QString newFpt = newBase + "." + QFileInfo(oldFpt).suffix();
  const QString newCdx = newBase + "." + QFileInfo(oldCdx).suffix();

  // The message names both files as the caller passed them, not the resolved paths.
  auto failed = [&] {
    Messages << FormatText(Tr("Hernoemen \"%s\"->\"%s\" mislukt"), {oldFile, newFile});
    return false;
  };
  // A table in use elsewhere is not moved from under its user, and no existing file is
  // replaced.
  if (!CanOpenExclusive(oldDbf)) return failed();
  if (FileExists(newDbf) || (hasFpt && FileExists(newFpt)) || (hasCdx && FileExists(newCdx)))
    return failed();

  // The DBF moves first; each later failure moves back, in reverse order, what has already moved.
  if (!QFile::rename(oldDbf, newDbf)) return failed();
  if (hasFpt && !QFile::rename(oldFpt, newFpt)) {
    // A file that has reappeared under the old name is removed first because QFile::rename does
    // not overwrite an existing target.
    if (QFileInfo::exists(oldDbf)) QFile::remove(oldDbf);
    QFile::rename(newDbf, oldDbf);
    return failed();
  }
  // A failed index rename undoes both the memo move and the table move.
  if (hasCdx && !QFile::rename(oldCdx, newCdx)) {
    if (hasFpt) {
      if (QFileInfo::exists(oldFpt)) QFile::remove(oldFpt);
      QFile::rename(newFpt, oldFpt);
    }
    if (QFileInfo::exists(oldDbf)) QFile::remove(oldDbf);
    QFile::rename(newDbf, oldDbf);
    return failed();
  }
  return true;
}

bool TVrtDbfDataSet::CopyTable(const QString& sourceFile, const QString& targetFile) {
  // Stored bytes are copied as they are: both tables without code page translation.
  TDbfDataSet source;
  source.Name = "CopySource";
  // Source and target both get ".DBF" when they have no suffix.
  const QFileInfo src(WithDbfExtension(sourceFile));
  source.SetDatabaseName(src.path());
  source.SetTableName(src.fileName());
  // Deleted source rows stay visible, so CopyRows sees them and marks their copies deleted.
  source.SetUseDeleted(true);
  source.SetTranslateASCII(false);
  const QFileInfo dst(WithDbfExtension(targetFile));
  // The target is this instance itself; SetTable closes whatever it had open.
  SetTable(dst.path(), dst.fileName());
  // Only the caller's translation setting is saved; restore resets exclusive and use-deleted to
  // false rather than to their earlier values.
  const bool wasTranslating = TranslateASCII();
  SetTranslateASCII(false);
  SetExclusive(true);
  SetUseDeleted(true);

  // restore is the single exit path: it flushes what was written, closes both tables and resets
  // the flags. A flush error here is ignored because the main path has already flushed and
  // reported.
  auto restore = [&] {
    try {
      if (Active()) FlushTable();
    } catch (const std::exception&) {
    }
    Close();
    SetExclusive(false);
    SetUseDeleted(false);
    SetTranslateASCII(wasTranslating);
    source.Close();
  };

  // opening names the file whose Open failed: the source until its Open succeeds, then the target.
  QString opening = sourceFile;
  try {
    source.Open();
    opening = targetFile;
    Open();
  } catch (const std::exception& e) {
    Messages << FormatText(Tr("CopyTable fout tijdens openen van %s: %s"),
                           {opening, ExceptionText(e)});
    restore();
    return false;
  }

  bool ok = true;
  // Controls are disabled on both tables so views do not follow every row move during the copy;
  // they are enabled again before restore, in reverse order.
  source.DisableControls();
  DisableControls();
  try {
    CopyRows(source);
  } catch (const std::exception& e) {
    Messages << FormatText(Tr("CopyTable fout tijdens kopiëren van %s->%s: %s"),
                           {sourceFile, targetFile, ExceptionText(e)});
    ok = false;
    try {
      // A row left in insert or edit after the failure is cancelled so that the flush below does
      // not post a half-filled row.
      if (State() == TDataSetState::dsInsert || State() == TDataSetState::dsEdit) Cancel();
    } catch (const std::exception&) {
    }
  }
  try {
    if (Active()) FlushTable();
  } catch (const std::exception& e) {
    // A flush error is reported only when no copy error was, so one failed copy adds one text.
    if (ok) {
      Messages << FormatText(Tr("CopyTable fout tijdens kopiëren van %s->%s: %s"),
                             {sourceFile, targetFile, ExceptionText(e)});
    }
    ok = false;
  }
  // (0, 0, "", 0) ends the progress display that the row loop started.
  Progress(0, 0, QString(), 0);
  EnableControls();
  source.EnableControls();
  restore();
  return ok;
}

void TVrtDbfDataSet::CopyRows(TDbfDataSet& source) {
  // The target fields that the source has too, with how each is copied.
  enum class TKind { Text, Value, MemoToText, MemoToValue, TextToMemo, ValueToMemo, Memo };
  // Fields are paired once, before the row loop; a target field with no source field of the same
  // name is skipped and keeps whatever Append gives it.
  struct TPair {
    TField* target;
    TField* source;
    TKind kind;
  };
  QList<TPair> pairs;
  for (int i = 0; i < FieldCount(); ++i) {
    TField* t = Fields(i);
    TField* s = source.FindField(t->FieldName());
    if (!s) continue;
    const bool tMemo = t->IsBlob(), sMemo = s->IsBlob();
    const bool tText = t->DataType() == TFieldType::ftString;
    const bool sText = s->DataType() == TFieldType::ftString;
    TKind kind;
    // Chosen by memo and character type of each side: memo to memo copies bytes, memo to a
    // character field is cut to width, anything into a memo writes only non-empty text, and other
    // pairs go through AsString unless both are character fields.
    if (tMemo && sMemo)
      kind = TKind::Memo;
    else if (tMemo)
      kind = sText ? TKind::TextToMemo : TKind::ValueToMemo;
    else if (sMemo)
      kind = tText ? TKind::MemoToText : TKind::MemoToValue;
    else
      kind = tText && sText ? TKind::Text : TKind::Value;
    pairs.append({t, s, kind});
  }

  // total only serves as the progress maximum; counter is 1 for the first row.
  const int total = source.RecordCount();
  int counter = 0;
  source.First();
  while (!source.Eof()) {
    Progress(0, ++counter, Tr("bijwerken tabelstructuur"), total);
    Append();
    for (const TPair& p : pairs) {
      const QString name = p.target->FieldName();
      switch (p.kind) {
        case TKind::Text:
          // Character to character copies stored bytes, so no conversion takes place; a 10-byte
          // source into a 6-byte target keeps the first 6 bytes once trailing blanks are gone.
          SetFieldText(name, FitText(source.GetFieldText(p.source->FieldName()), p.target->Size()));
          break;
        case TKind::Value:
          p.target->SetAsString(p.source->AsString());
          break;
        case TKind::MemoToText:
          SetFieldText(name, FitText(source.ReadMemo(p.source->FieldName()), p.target->Size()));
          break;
        case TKind::MemoToValue:
          // Memo bytes are trimmed and converted with AnsiToQString before SetAsString parses them
          // into the value field.
          p.target->SetAsString(
              AnsiToQString(TrimRight(source.ReadMemo(p.source->FieldName())).toStdString()));
          break;
        case TKind::TextToMemo: {
          const QByteArray text = TrimRight(source.GetFieldText(p.source->FieldName()));
          if (!text.isEmpty()) WriteMemo(name, text);
          break;
        }
        case TKind::ValueToMemo: {
          const QString text = p.source->AsString();
          // The value's text is converted back to stored bytes with QStringToAnsi before it goes
          // into the memo.
          if (!text.isEmpty()) WriteMemo(name, QByteArray::fromStdString(QStringToAnsi(text)));
          break;
        }
        case TKind::Memo: {
          const QByteArray bytes = source.ReadMemo(p.source->FieldName());
          if (!bytes.isEmpty()) WriteMemo(name, bytes);
          break;
        }
      }
    }
    // Post comes before Delete so the row exists to be marked; the deleted state is copied, and
    // the row is kept.
    Post();
    if (source.RecordIsDeleted()) Delete();
    // Processing events keeps the program responsive during a long copy; it is skipped when no
    // application object exists.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    source.Next();
  }
}

int TVrtDbfDataSet::GetFieldList(const QString& folder, const QString& table, QStringList& list) {
  // Lines are appended to list, which is never cleared, and the count covers only lines this call
  // added. Each line is upper-cased NAME=T;W;D, so a field "name" of type C, width 30, no decimals
  // gives "NAME=C;30;0".
  int count = 0;
  try {
    SetTable(folder, table);
    Open();
    for (const TDbfFieldDef& f : Handler()->Fields()) {
      list << QString("%1=%2;%3;%4")
                  .arg(AnsiToQString(f.Name), QChar(f.Type))
                  .arg(f.Width)
                  .arg(f.Decimals)
                  .toUpper();
      ++count;
    }
    Close();
  } catch (const std::exception& e) {
    // Without its fields a table cannot be compared; the reason goes with the messages.
    Messages << ExceptionText(e);
    Close();
  }
  return count;
}

int TVrtDbfDataSet::GetTagList(const QString& folder, const QString& table, QStringList& list) {
  QStringList tags;
  try {
    SetTable(folder, table);
    // The index file is named after the table's base name in the given folder, in native form with
    // a trailing separator.
    const QString base = QFileInfo(WithDbfExtension(table.trimmed())).completeBaseName();
    SetIndexFiles({AddBackslash(NativePath(folder)) + base + ".CDX"});
    Open();
    // Tags are numbered from 1 through TagCount.
    for (int i = 1; i <= TagCount(); ++i) tags << (TagName(i) + "=" + TagExpression(i)).toUpper();
    Close();
    SetIndexFiles({});
  } catch (const std::exception& e) {
    Messages << FormatText(Tr("Fout tijdens opvragen indexen: %s"), {ExceptionText(e)});
    Close();
    SetIndexFiles({});
    return 0;
  }
  // Tags are gathered locally and added only on success, so a failure leaves list untouched and
  // returns 0.
  list << tags;
  return int(tags.size());
}

bool TVrtDbfDataSet::CreateTable(const QString& folder, const QString& table,
                                 const QStringList& lines) {
  QStringList fields;
  for (const QString& line : lines) {
    // Splitting on both "=" and ";" makes "NAME=C;10;0" and "NAME;C;10;0" both give the type as
    // the second part; a line with neither has no type and is refused.
    const QStringList parts = line.split(QRegularExpression("[=;]"));
    const QString type = parts.size() > 1 ? parts[1] : QString();
    // Every line is checked before anything is created, and this raise sits outside the try below,
    // so it reaches the caller.
    if (!IsValidFieldType(type)) {
      throw EFieldTypeInvalid(FormatText(
          Tr("Fout bij creëren van het veld %s in tabel %s: \"%s\" is een ongeldig veldtype"),
          {line, table, type}));
    }
    QString field = line;
    const qsizetype eq = field.indexOf('=');
    // Only the first "=" becomes ";", turning NAME=C;10;0 into NAME;C;10;0, the form the meta
    // table's own creation also uses.
    if (eq >= 0) field[eq] = ';';
    fields << field;
  }
  try {
    const QString absolute = QDir(NativePath(folder)).absolutePath();
    QDir().mkpath(absolute);
    SetTable(absolute, table);
    TCreateDbfDataSet creator;
    // The creator builds the table through this instance, which SetTable has already pointed at
    // the absolute folder and the table.
    creator.SetDBFTable(this);
    creator.SetCreateFields(fields);
    creator.SetDBFType(TDbfTypes::FoxPro2);
    const bool ok = creator.CreateTable();
    Close();
    return ok;
  } catch (const std::exception& e) {
    Messages << ExceptionText(e);
    Close();
    return false;
  }
}

bool TVrtDbfDataSet::PackTable(const QString& folder, const QString& table) {
  SetTable(folder, table);
  // The pack renumbers the rows: an existing index file is opened so that it is rebuilt.
  const QString cdx = Companion(TablePath(), ".CDX");
  if (QFileInfo(cdx).isFile()) SetIndexFiles({cdx});
  bool ok = false;
  // Cleared so that only a reopen error of this call is reported.
  lastOpenError_.clear();
  if (!TryExclusive()) {
    Messages << FormatText(Tr("Voor comprimeren moet tabel %s exclusief geopend zijn"), {table});
    if (!lastOpenError_.isEmpty()) Messages << lastOpenError_;
  } else {
    try {
      Pack();
      ok = true;
    } catch (const std::exception& e) {
      Messages << FormatText(Tr("Fout bij comprimeren van tabel %s: %s"),
                             {table, ExceptionText(e)});
    }
  }
  // Close, exclusive off and an empty index list run on every path, so the instance ends closed
  // and shared.
  Close();
  SetExclusive(false);
  SetIndexFiles({});
  return ok;
}

bool TVrtDbfDataSet::ReindexTable(const QString& folder, const QString& table,
                                  const QStringList& tags) {
  SetTable(folder, table);
  bool ok = false;
  lastOpenError_.clear();
  if (!TryExclusive()) {
    Messages << FormatText(Tr("Voor herindexeren moet tabel %s exclusief geopend zijn"), {table});
    if (!lastOpenError_.isEmpty()) Messages << lastOpenError_;
  } else {
    // The old index is found in any letter case, but the new one is always named with upper-case
    // ".CDX" beside the table.
    const QString old = Companion(TablePath(), ".CDX");
    const QFileInfo dbf(TablePath());
    const QString cdx = dbf.path() + "/" + dbf.completeBaseName() + ".CDX";
    // Removing the old file first makes the tags below build a new index from nothing; when it
    // cannot be removed, no tag is made.
    if (QFileInfo(old).isFile() && !QFile::remove(old)) {
      Messages << FormatText(Tr("Oud index bestand %s kon niet worden verwijderd"), {old});
    } else {
      ok = true;
      for (const QString& line : tags) {
        const qsizetype eq = line.indexOf('=');
        // A line without "=" becomes a tag with an empty expression. The first failing tag stops
        // the loop, and the tags made before it stay in the file.
        const QString tag = line.left(eq).trimmed();
        const QString expr = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        try {
          CreateIndexTag(cdx, tag, 0, true, QString(), expr);
        } catch (const std::exception& e) {
          Messages << FormatText(Tr("Fout tijdens aanmaken van index met Tag=%s, Expressie=%s: %s"),
                                 {tag, expr, ExceptionText(e)});
          ok = false;
          break;
        }
      }
    }
  }
  Close();
  SetExclusive(false);
  return ok;
}

bool TVrtDbfDataSet::IsValidFieldType(const QString& type) {
  const QString t = type.trimmed().toUpper();
  // Only the first character of the trimmed, upper-cased text counts: "n;10;2" and "NUMBER" are
  // valid, an empty or blank text is not.
  return !t.isEmpty() && QString("CDFLMN").contains(t.at(0));
}

bool TVrtDbfDataSet::TypeHasLength(const QString& type) {
  const QString t = type.trimmed().toUpper();
  return !t.isEmpty() && QString("CFN").contains(t.at(0));
}

bool TVrtDbfDataSet::TypeHasDecimals(const QString& type) {
  const QString t = type.trimmed().toUpper();
  return !t.isEmpty() && QString("FN").contains(t.at(0));
}

const TDbfFieldDef* TVrtDbfDataSet::Def(const QString& fieldName) const {
  if (!Active() || !Handler()) return nullptr;
  // The asked name is trimmed, converted with QStringToAnsi and upper-cased, then compared exactly
  // with each stored name, so the caller's letter case does not matter.
  const std::string want = AnsiUpperCase(QStringToAnsi(fieldName.trimmed()));
  for (const TDbfFieldDef& f : Handler()->Fields())
    if (f.Name == want) return &f;
  return nullptr;
}

QChar TVrtDbfDataSet::FieldType(const QString& fieldName) const {
  const TDbfFieldDef* f = Def(fieldName);
  // ' ' stands for no open table or no such field.
  return f ? QChar(f->Type) : QChar(' ');
}

int TVrtDbfDataSet::FieldLength(const QString& fieldName) const {
  const TDbfFieldDef* f = Def(fieldName);
  return f ? f->Width : 0;
}

int TVrtDbfDataSet::FieldDecimals(const QString& fieldName) const {
  const TDbfFieldDef* f = Def(fieldName);
  return f ? f->Decimals : 0;
}

}  // namespace hb
