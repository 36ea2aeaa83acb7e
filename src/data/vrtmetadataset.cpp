/*
 * Keeps definitions of the program's data tables in a meta DBF, one row per table remark, field or
 * tag, keyed by TABLE, TYPE and NAME, and brings the data tables in line with them. Reads go
 * through ForRows, which seeks a key prefix in the NAME index and walks rows while the prefix
 * holds; the PARAM memo holds a field's T;L;D or a tag's expression. CheckDatabase decides whether
 * a check is due, and UpdateDatabase compares each listed table with CompareStructure and
 * CompareTags, then creates, restructures or reindexes it through the shared TVrtDbfDataSet vrt_,
 * whose Messages are copied into Status. Most public operations hold a TStateSaver, so the meta
 * table ends open or closed as it was found.
 */
#include "data/vrtmetadataset.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>

#include "dbf/createdbfdataset.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "util/calendarfuncs.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/pathcontext.h"
#include "util/paths.h"
#include "util/textfuncs.h"

namespace hb {

namespace {

// The expression of the single NAME tag; Key builds the same layout, table padded to 8, type to 3
// and name to 10, so Find can seek any prefix of it.
const char* const kMetaKey = "Upper(TABLE)+Upper(TYPE)+Upper(NAME)";

QString Tr(const char* text) {
  return QCoreApplication::translate("TvrtMetaDataset", text);
}

// One browser for every instance, set by SetBrowser and called by ShowBrowser; while it is empty,
// /METAEDIT shows nothing.
std::function<void(TvrtMetaDataset&)>& Browser() {
  static std::function<void(TvrtMetaDataset&)> browser;
  return browser;
}

QString FirstLine(const QString& text) {
  // Only the first line of a memo counts as the spec: "C;10;0\r\nnote" gives "C;10;0".
  return text.section(QRegularExpression("[\r\n]"), 0, 0).trimmed();
}

// Tag expressions are compared without any spaces, so "UPPER( X )" and "UPPER(X)" match.
QString NoSpaces(QString text) {
  return text.remove(' ');
}

bool Exists(const QString& path) {
  return QFileInfo(FindExistingFile(path)).isFile();
}

// "NAME=VALUE" split at the first "=".
QString LinePart(const QString& line, int part) {
  const qsizetype eq = line.indexOf('=');
  // Without "=" the whole line is the name and the value is empty; "A=B=C" splits into "A" and
  // "B=C".
  if (eq < 0) return part == 0 ? line : QString();
  return part == 0 ? line.left(eq) : line.mid(eq + 1);
}

// The two meta errors carry a QString and are shown unchanged; everything else goes through
// ExceptionText.
QString ErrorText(const std::exception& e) {
  if (const auto* m = dynamic_cast<const EMetaDefNotFound*>(&e)) return m->Message();
  if (const auto* m = dynamic_cast<const EMetaTableIO*>(&e)) return m->Message();
  return ExceptionText(e);
}

}  // namespace

// Leaves the meta table open or closed as an operation found it, and shows the hourglass
// while the operation runs.
class TvrtMetaDataset::TStateSaver {
 public:
  // The wait cursor is set only under a GUI application; a console program has no cursor to
  // change.
  explicit TStateSaver(TvrtMetaDataset& meta) : meta_(meta), wasActive_(meta.Active()) {
    cursor_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  // Closes a table opened during the operation and reopens one closed during it; errors are
  // swallowed because a destructor is noexcept by default. Nested savers each restore their own
  // start state, innermost first.
  ~TStateSaver() {
    try {
      if (!wasActive_ && meta_.Active()) meta_.Close();
      if (wasActive_ && !meta_.Active()) meta_.OpenMeta();
    } catch (const std::exception&) {
    }
    if (cursor_) QGuiApplication::restoreOverrideCursor();
  }

 private:
  TvrtMetaDataset& meta_;
  bool wasActive_;
  bool cursor_ = false;
};

// The meta table is read without code page translation, and its memos are converted explicitly by
// RowParam and SetRowMemo. Clock defaults to the current time and is what Now uses for backup
// names.
TvrtMetaDataset::TvrtMetaDataset(TVrtDbfDataSet& vrt) : vrt_(vrt) {
  Name = "MetaDataset";
  SetTranslateASCII(false);
  // The data tables are looked for in the program folder until SetTablePath is called.
  tablePath_ = Paths().ProgramFolder;
  IniFileName = ProgramIni().FileName();
  Clock = [] { return DateTimeToMoment(QDateTime::currentDateTime()); };
}

TvrtMetaDataset::~TvrtMetaDataset() {
  CloseForDestroy();
}

QString TvrtMetaDataset::MetaTableName(const QString& folder, const QString& programName) {
  const QString full = programName + ".DBF";
  // The full program name wins when its DBF exists in folder; otherwise trailing digits are
  // dropped, so "PROG2" with no PROG2.DBF gives "PROG.DBF", and a name of digits only gives
  // ".DBF".
  if (Exists(AddBackslash(NativePath(folder)) + full)) return full;
  QString stripped = programName;
  while (!stripped.isEmpty() && stripped.back().isDigit()) stripped.chop(1);
  return stripped + ".DBF";
}

void TvrtMetaDataset::SetBrowser(std::function<void(TvrtMetaDataset&)> browser) {
  Browser() = std::move(browser);
}

void TvrtMetaDataset::SetTablePath(const QString& folder) {
  // Kept with a trailing separator because DataFile and the other paths append the table name
  // directly.
  tablePath_ = AddBackslash(NativePath(folder));
}

QString TvrtMetaDataset::MetaFilePath() const {
  // The meta table's own path comes from the base class, while tablePath_ names the folder of the
  // data tables.
  return TDbfDataSet::TablePath();
}

// Nearly every operation returns early without the memo file beside the meta table, so its absence
// switches the meta checks off.
bool TvrtMetaDataset::MemoPresent() const {
  const QFileInfo dbf(MetaFilePath());
  return Exists(dbf.path() + "/" + dbf.completeBaseName() + ".FPT");
}

double TvrtMetaDataset::Now() const {
  // Falls back to the current time when Clock has been cleared.
  return Clock ? Clock() : DateTimeToMoment(QDateTime::currentDateTime());
}

QString TvrtMetaDataset::DataFile(const QString& table, const QString& ext) const {
  return FindExistingFile(tablePath_ + table + ext);
}

void TvrtMetaDataset::CopyMessagesSince(int count) {
  // count is the size of vrt_.Messages before a call, and only texts added since are copied: 3
  // before and 5 after copies entries 3 and 4.
  for (int i = count; i < vrt_.Messages.size(); ++i) Status << vrt_.Messages.at(i);
}

bool TvrtMetaDataset::HasArgument(const QString& sw) const {
  // sw must already be upper case; each argument is trimmed and upper-cased before the exact
  // comparison.
  for (const QString& arg : Arguments)
    if (arg.trimmed().toUpper() == sw) return true;
  return false;
}

// ---- opening

bool TvrtMetaDataset::OpenMeta() {
  // Creates the meta table when its DBF is missing and its index when the CDX is missing, then
  // opens it shared with the NAME tag active, on the first row.
  try {
    Close();
    const QString path = MetaFilePath();
    const QFileInfo info(path);
    const QString base = info.path() + "/" + info.completeBaseName();
    if (!Exists(path)) {
      try {
        TCreateDbfDataSet creator;
        creator.SetDBFTable(this);
        creator.SetCreateFields(
            {"TABLE;C;8;0", "TYPE;C;3;0", "NAME;C;10;0", "PARAM;M;10;0", "COMMENT;M;10;0"});
        creator.SetDBFType(TDbfTypes::FoxPro2);
        creator.SetAutoOverwrite(true);
        // A false result becomes an exception so that the handler below reports it with the path.
        if (!creator.CreateTable()) throw EMetaTableIO(QString());
        Close();
      } catch (const std::exception&) {
        Close();
        throw EMetaTableIO(FormatText(Tr("Fout bij aanmaken van meta tabel \"%s\""), {path}));
      }
    }
    if (!Exists(base + ".CDX")) {
      // ReindexMeta leaves the table open, so it is closed before the shared open below.
      if (!ReindexMeta())
        throw EMetaTableIO(FormatText(Tr("Fout bij aanmaken van meta tabel index \"%s\""), {path}));
      Close();
    }
    SetExclusive(false);
    // A meta table that a system-wide install left to its administrator is only read.
    SetReadOnly(!QFileInfo(path).isWritable() ||
                !QFileInfo(FindExistingFile(base + ".CDX")).isWritable());
    SetIndexFiles({FindExistingFile(base + ".CDX")});
    SetIndexName("NAME");
    Open();
    First();
    return true;
  } catch (const std::exception& e) {
    // Every error ends as a Status text, a closed table and false, so callers need only check the
    // result.
    Status << ErrorText(e);
    try {
      Close();
    } catch (const std::exception&) {
    }
    return false;
  }
}

bool TvrtMetaDataset::EnsureOpen() {
  // Opens only when closed; an open table is used as it is, wherever its cursor stands.
  return Active() || OpenMeta();
}

// ---- rows

QString TvrtMetaDataset::Key(const QString& table, const QString& type, const QString& name) const {
  // Each part is trimmed, upper-cased and padded or cut to its field width; the type is added when
  // type or name is given, the name only when given. Key("uren", "FLD") is "UREN    FLD", a prefix
  // of every field row of that table.
  QString key = table.trimmed().toUpper().leftJustified(8, ' ', true);
  if (!type.isEmpty() || !name.isEmpty())
    key += type.trimmed().toUpper().leftJustified(3, ' ', true);
  if (!name.isEmpty()) key += name.trimmed().toUpper().leftJustified(10, ' ', true);
  return key;
}

QString TvrtMetaDataset::RowKey() {
  // An empty NAME is passed as one blank so that Key still adds the type and a blank-padded name,
  // giving the full 21 characters.
  return Key(
      FieldByName("TABLE")->AsString(), FieldByName("TYPE")->AsString(),
      FieldByName("NAME")->AsString().isEmpty() ? QString(" ") : FieldByName("NAME")->AsString());
}

void TvrtMetaDataset::ForRows(const QString& prefix, const std::function<void()>& visit) {
  if (!EnsureOpen() || IsEmpty()) return;
  // Find seeks the prefix in the active NAME index, and the loop stops at the first row whose key
  // no longer starts with it; visit must leave the cursor where it is, since Next continues from
  // there.
  Find(prefix, false, true);
  for (; !Eof(); Next()) {
    if (!RowKey().startsWith(prefix)) break;
    visit();
  }
}

QString TvrtMetaDataset::RowParam() {
  // Reads the current row's stored bytes and converts them with AnsiToQString, the counterpart of
  // SetRowMemo.
  return AnsiToQString(ReadMemo("PARAM").toStdString());
}

QString TvrtMetaDataset::RowComment() {
  return AnsiToQString(ReadMemo("COMMENT").toStdString());
}

void TvrtMetaDataset::SetRowMemo(const QString& field, const QString& text) {
  WriteMemo(field, QByteArray::fromStdString(QStringToAnsi(text)));
}

// Walks every row rather than a prefix and keeps each distinct non-empty upper-cased TABLE once,
// in index order; an error part way keeps the tables found so far.
int TvrtMetaDataset::ListTables(QStringList& list) {
  TStateSaver state(*this);
  if (!MemoPresent() || !EnsureOpen()) return 0;
  QStringList tables;
  DisableControls();
  try {
    for (First(); !Eof(); Next()) {
      const QString table = FieldByName("TABLE")->AsString().trimmed().toUpper();
      if (!table.isEmpty() && !tables.contains(table)) tables << table;
    }
  } catch (const std::exception& e) {
    Status << ErrorText(e);
  }
  EnableControls();
  list << tables;
  return int(tables.size());
}

int TvrtMetaDataset::FieldDefinitions(const QString& table, QStringList& list) {
  TStateSaver state(*this);
  if (!MemoPresent()) return 0;
  int count = 0;
  ForRows(Key(table, "FLD"), [&] {
    // Each line is NAME=spec, with the spec taken from the first line of PARAM, in index order.
    list << FieldByName("NAME")->AsString().trimmed() + "=" + FirstLine(RowParam());
    ++count;
  });
  return count;
}

int TvrtMetaDataset::TagDefinitions(const QString& table, QStringList& list) {
  TStateSaver state(*this);
  if (!MemoPresent()) return 0;
  int count = 0;
  ForRows(Key(table, "TAG"), [&] {
    list << FieldByName("NAME")->AsString().trimmed() + "=" + FirstLine(RowParam());
    ++count;
  });
  return count;
}

bool TvrtMetaDataset::HasTableDefinition(const QString& table) {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  bool found = false;
  // Any row under the table's 8-character prefix counts, whether a TAB, FLD or TAG row.
  ForRows(Key(table), [&] { found = true; });
  return found;
}

bool TvrtMetaDataset::HasTagDefinition(const QString& table, const QString& tag) {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  bool found = false;
  // An empty tag asks for any tag row of the table; a named tag gives the full padded key, so only
  // that exact name matches.
  const QString prefix = tag.trimmed().isEmpty() ? Key(table, "TAG") : Key(table, "TAG", tag);
  ForRows(prefix, [&] { found = true; });
  return found;
}

void TvrtMetaDataset::AppendRow(const QString& table, const QString& type, const QString& name,
                                const QString& param, const QString& comment) {
  // Empty memo texts are not written, so those memo fields stay as Append left them.
  Append();
  FieldByName("TABLE")->SetAsString(table);
  FieldByName("TYPE")->SetAsString(type);
  FieldByName("NAME")->SetAsString(name);
  if (!param.isEmpty()) SetRowMemo("PARAM", param);
  if (!comment.isEmpty()) SetRowMemo("COMMENT", comment);
  Post();
}

// ---- the check

bool TvrtMetaDataset::CheckDatabase() {
  // True means a check is due. The switches are tested in order: /NOMETACHECK and /METACHECK
  // return true at once, and each /METAEDIT argument opens the browser once.
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  if (!OpenMeta()) {
    Status << Tr("CheckDatabase: Fout tijdens openen van de meta-tabel");
    return false;
  }
  if (HasArgument("/NOMETACHECK")) return true;
  for (const QString& arg : Arguments)
    if (arg.trimmed().toUpper() == "/METAEDIT") ShowBrowser();
  if (HasArgument("/METACHECK")) return true;

  TIniFile ini(IniFileName);
  bool ok = false;
  // The stored moment is read with "," accepted as the decimal mark, and an unreadable value
  // counts as 0.
  double stamp =
      ini.ReadString("Meta", "Updated", "34700").trimmed().replace(',', '.').toDouble(&ok);
  if (!ok) stamp = 0;
  const QFileInfo meta(MetaFilePath());
  const QDateTime modified = meta.exists() ? meta.lastModified() : QDateTime();
  // A missing meta file gets a fixed moment from DateToMoment in place of its modification time.
  const double age =
      modified.isValid() ? DateTimeToMoment(modified) : DateToMoment(QDate(2050, 12, 31));
  // One second (1/86400 of a day) is taken off the file time; when the meta file is newer than the
  // stored moment, the new moment is saved and a check is due.
  const double ageBefore = age - 1.0 / 86400.0;
  if (ageBefore > stamp) {
    // Written so that it reads back as the same number.
    ini.WriteString("Meta", "Updated",
                    QString::number(ageBefore, 'g', QLocale::FloatingPointShortest));
    return true;
  }
  // Otherwise a check is still due when the ini forces it, ForceCheck ran on this instance, or a
  // table named in the meta table has no DBF in tablePath_.
  if (ini.ReadBool("Meta", "ForceMetaCheck", false)) return true;
  if (force_) return true;
  QStringList tables;
  ListTables(tables);
  for (const QString& table : tables)
    if (!Exists(tablePath_ + table + ".DBF")) return true;
  return false;
}

bool TvrtMetaDataset::CheckAndUpdate(bool applyWithoutAsking) {
  // True means nothing failed: no memo file and no check due both count as success; otherwise the
  // result of UpdateDatabase decides.
  if (!MemoPresent()) return true;
  if (!CheckDatabase()) return true;
  return UpdateDatabase(applyWithoutAsking);
}

void TvrtMetaDataset::ForceCheck() {
  force_ = true;
  // force_ makes later CheckDatabase calls on this instance find a check due; the stored moment is
  // emptied as well.
  TIniFile(IniFileName).WriteString("Meta", "Updated", QString());
}

bool TvrtMetaDataset::UpdateDatabase(bool applyWithoutAsking) {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  if (!OpenMeta()) {
    Status << Tr("UpdateDatabase: Fout bij openen van de meta-tabel");
    return false;
  }
  if (HasArgument("/NOMETACHECK")) {
    Status << Tr("UpdateDatabase: /NoMetaCheck parameter");
    return false;
  }
  QStringList tables;
  if (ListTables(tables) == 0) {
    Status << Tr("UpdateDatabase: Er zijn geen tabellen in de meta-tabel gedefiniëerd");
    return false;
  }

  // ask remembers Always and Never for the rest of this call, and applyWithoutAsking starts it as
  // Always; any answer other than Yes or Always declines only this question.
  bool always = applyWithoutAsking;
  bool never = false;
  auto ask = [&](const QString& question) {
    if (always) return true;
    if (never) return false;
    switch (AskYesNoAlways(Tr("Bijwerken Database"), question)) {
      case TDialogAnswer::Always:
        always = true;
        return true;
      case TDialogAnswer::Never:
        never = true;
        return false;
      case TDialogAnswer::Yes:
        return true;
      default:
        return false;
    }
  };
  // The question lists the difference texts the compare just put in vrt_.Messages, which is
  // cleared before each compare so only this table's texts appear.
  auto withDifferences = [this](QString question) {
    question += "\n";
    for (const QString& text : vrt_.Messages) question += text + "\n";
    return question;
  };

  bool result = true;
  for (const QString& table : tables) {
    try {
      // A table still missing after the question has nothing to compare or index and is skipped.
      if (!Exists(tablePath_ + table + ".DBF")) {
        if (ask(FormatText(Tr("Tabel %s niet aanwezig, aanmaken?"), {table}))) {
          Status << FormatText(Tr("Tabel %s niet aanwezig, wordt aangemaakt"), {table});
          if (!CreateTable(table)) result = false;
        }
        // A table that is still missing has nothing to compare or to index.
        if (!Exists(tablePath_ + table + ".DBF")) continue;
      }

      vrt_.Messages.clear();
      if (CompareStructure(table)) {
        if (ask(withDifferences(FormatText(Tr("Tabel %s gewijzigd, aanpassen?"), {table})))) {
          Status << FormatText(Tr("Tabelstructuur %s gewijzigd, wordt aangepast"), {table});
          if (!RestructureTable(table)) result = false;
        }
      }

      vrt_.Messages.clear();
      // A missing index is rebuilt only when tags are defined, an existing one only when
      // CompareTags finds a changed or new tag; extra tags alone never trigger a rebuild.
      const bool cdxMissing = !Exists(tablePath_ + table + ".CDX");
      const bool hasTags = HasTagDefinition(table, QString());
      const bool differs = !cdxMissing && CompareTags(table);
      if ((cdxMissing && hasTags) || differs) {
        if (ask(withDifferences(FormatText(Tr("Index op tabel %s opnieuw aanmaken?"), {table})))) {
          Status << FormatText(Tr("Index op tabel %s wordt opnieuw aangemaakt"), {table});
          if (!ReindexTable(table)) result = false;
        }
      }
    } catch (const std::exception& e) {
      // One table's exception is reported and the loop goes on with the next table.
      Status << ErrorText(e);
      result = false;
    }
  }
  return result;
}

bool TvrtMetaDataset::CompareStructure(const QString& table) {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  QStringList actual;
  // A table that cannot be read cannot be compared (the reason is in the messages).
  if (vrt_.GetFieldList(tablePath_, table, actual) == 0) return false;
  QStringList defined;
  FieldDefinitions(table, defined);

  // actualSpec maps each actual name to its T;L;D; an exact line match such as "NAME=C;30;0" on
  // both sides skips a defined field before any part is compared.
  QMap<QString, QString> actualSpec;  // name -> T;L;D
  for (const QString& line : actual) actualSpec.insert(LinePart(line, 0), LinePart(line, 1));
  QSet<QString> definedNames;
  bool differs = false;
  for (const QString& raw : defined) {
    const QString name = LinePart(raw, 0).trimmed().toUpper();
    const QString spec = LinePart(raw, 1).trimmed().toUpper();
    // Expression fields are never columns: neither missing nor compared.
    if (spec.startsWith('E')) continue;
    definedNames.insert(name);
    if (actual.contains(name + "=" + spec)) continue;
    if (!actualSpec.contains(name)) {
      // A defined field absent from the table is a difference only when its type could be created;
      // other types are passed over without a message.
      if (TVrtDbfDataSet::IsValidFieldType(spec)) {
        vrt_.Messages << FormatText(Tr("Veld ontbreekt in tabel %s: %s"), {table, name});
        differs = true;
      }
      continue;
    }
    const QStringList a = actualSpec.value(name).split(';');
    const QStringList d = spec.split(';');
    const QString aType = a.value(0), dType = d.value(0);
    if (aType != dType) {
      vrt_.Messages << FormatText(Tr("FieldType gewijzigd in tabel %s, %s: %s->%s"),
                                  {table, name, aType, dType});
      differs = true;
    }
    // Length is compared only for C, F and N and decimals only for F and N, judged by the actual
    // type, so "D;8;0" against "D;10;0" is no difference.
    if (TVrtDbfDataSet::TypeHasLength(aType) && a.value(1) != d.value(1)) {
      vrt_.Messages << FormatText(Tr("FieldLen gewijzigd in tabel %s, %s: %s->%s"),
                                  {table, name, a.value(1), d.value(1)});
      differs = true;
    }
    if (TVrtDbfDataSet::TypeHasDecimals(aType) && a.value(2) != d.value(2)) {
      vrt_.Messages << FormatText(Tr("FieldDec gewijzigd in tabel %s, %s: %s->%s"),
                                  {table, name, a.value(2), d.value(2)});
      differs = true;
    }
  }
  // Fields in the table but not defined are counted only for the message and never make the result
  // true.
  int extra = 0;
  for (auto it = actualSpec.cbegin(); it != actualSpec.cend(); ++it)
    if (!definedNames.contains(it.key())) ++extra;
  if (extra == 1) vrt_.Messages << FormatText(Tr("Er staat een extra veld in tabel %s"), {table});
  if (extra > 1)
    vrt_.Messages << FormatText(Tr("Er staan %d extra velden in tabel %s"), {extra, table});
  return differs;
}

bool TvrtMetaDataset::CompareTags(const QString& table) {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  QStringList defined;
  // No defined tags means nothing to compare and false; when GetTagList fails, actual stays empty
  // and every defined tag is reported as new.
  if (TagDefinitions(table, defined) == 0) return false;
  QStringList actual;
  vrt_.GetTagList(tablePath_, table, actual);
  QMap<QString, QString> actualExpr;
  for (const QString& line : actual)
    actualExpr.insert(LinePart(line, 0).trimmed(), NoSpaces(LinePart(line, 1)));
  QSet<QString> definedNames;
  bool differs = false;
  for (const QString& raw : defined) {
    const QString tag = LinePart(raw, 0).trimmed().toUpper();
    const QString expr = NoSpaces(LinePart(raw, 1).trimmed().toUpper());
    definedNames.insert(tag);
    if (actualExpr.contains(tag) && actualExpr.value(tag) == expr) continue;
    if (actualExpr.contains(tag)) {
      vrt_.Messages << FormatText(Tr("IndexExpressie gewijzigd in tabel %s: %s=%s"),
                                  {table, tag, expr});
    } else {
      vrt_.Messages << FormatText(Tr("Nieuwe index tag in tabel %s: %s=%s"), {table, tag, expr});
    }
    differs = true;
  }
  int extra = 0;
  for (auto it = actualExpr.cbegin(); it != actualExpr.cend(); ++it)
    if (!definedNames.contains(it.key())) ++extra;
  if (extra == 1) vrt_.Messages << FormatText(Tr("Er staat een extra tag in tabel %s"), {table});
  if (extra > 1)
    vrt_.Messages << FormatText(Tr("Er staan %d extra tags in tabel %s"), {extra, table});
  return differs;
}

// ---- creating and rebuilding data tables

bool TvrtMetaDataset::CreateTable(const QString& table) {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  // before holds the size of vrt_.Messages so only texts from this call reach Status, on both
  // paths.
  const int before = int(vrt_.Messages.size());
  try {
    QStringList lines;
    bool any = false;
    QString missing;
    ForRows(Key(table, "FLD"), [&] {
      any = true;
      const QString name = FieldByName("NAME")->AsString().trimmed();
      const QString spec = FirstLine(RowParam());
      // The first field row with an empty spec is remembered to abort with its name; expression
      // fields (spec starting with E) are not columns and are left out.
      if (spec.isEmpty() && missing.isEmpty()) missing = name;
      if (!spec.isEmpty() && !spec.toUpper().startsWith('E')) lines << name + ";" + spec;
    });
    // Raising inside the try turns both missing-definition cases into a Status text and false.
    if (!any)
      throw EMetaDefNotFound(
          FormatText(Tr("Tabeldefinitie [%s] niet gevonden in meta-tabel"), {table}));
    if (!missing.isEmpty())
      throw EMetaDefNotFound(FormatText(
          Tr("Fatale fout: Geen parameterspecificaties bij veld: %s.%s"), {table, missing}));
    const bool ok = vrt_.CreateTable(tablePath_, table, lines);
    CopyMessagesSince(before);
    return ok;
  } catch (const std::exception& e) {
    CopyMessagesSince(before);
    Status << ErrorText(e);
    return false;
  }
}

bool TvrtMetaDataset::RestructureTable(const QString& table) {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  // Unlike most operations, this raises EMetaDefNotFound to the caller when the table has no
  // definition.
  if (!HasTableDefinition(table))
    throw EMetaDefNotFound(
        FormatText(Tr("Tabeldefinitie [%s] niet gevonden in meta-tabel"), {table}));

  const QString dbf = DataFile(table, ".DBF");
  // The backup sits beside the table, named TABLE~yyyymmdd_hhnnss from Now().
  const QString stem = tablePath_ + table + "~" + FormatMoment("yyyymmdd_hhnnss", Now());
  QString backup = stem + ".DBF";
  auto taken = [](const QString& dbfName) {
    const QFileInfo i(dbfName);
    const QString base = i.path() + "/" + i.completeBaseName();
    return Exists(base + ".DBF") || Exists(base + ".FPT") || Exists(base + ".CDX");
  };
  // While any of the backup's three files exists, a counter of four upper-case hex digits is added
  // and the name checked again: stem_0001, stem_0002, up to stem_000A and on.
  for (int counter = 1; taken(backup); ++counter)
    backup = stem + "_" + QString::number(counter, 16).toUpper().rightJustified(4, '0') + ".DBF";

  int before = int(vrt_.Messages.size());
  // vrt_ is closed so that its own handle does not fail the exclusive test inside RenameTable.
  vrt_.Close();
  if (!vrt_.RenameTable(dbf, backup)) {
    CopyMessagesSince(before);
    Status << FormatText(Tr("Fout tijdens renamen bestand %s naar %s!"), {dbf, backup});
    return false;
  }

  bool failed = false;
  // CreateTable builds a new empty table from the definitions, and CopyTable then fills it from
  // the backup by field name.
  if (!CreateTable(table)) {
    Status << FormatText(Tr("Fout tijdens aanmaken nieuwe tabel voor %s"), {table});
    failed = true;
  } else {
    before = int(vrt_.Messages.size());
    if (!vrt_.CopyTable(backup, DataFile(table, ".DBF"))) {
      CopyMessagesSince(before);
      Status << FormatText(Tr("Fout tijdens kopieren van gegevens van tabel %s"), {table});
      failed = true;
    }
  }
  if (!failed) return true;

  Status << Tr("Oude tabel wordt teruggezet");
  vrt_.Close();
  // The new table's files go first: the old table comes back under its own name and
  // nothing of the new one is left beside it.
  for (const char* ext : {".DBF", ".FPT", ".CDX"}) {
    const QString file = DataFile(table, ext);
    if (QFileInfo(file).isFile()) QFile::remove(file);
  }
  before = int(vrt_.Messages.size());
  // A failed return is reported, and the result is false either way; the old data then stays under
  // the backup name.
  if (!vrt_.RenameTable(backup, dbf)) {
    CopyMessagesSince(before);
    Status << FormatText(Tr("Fout tijdens terugzetten van tabel \"%s\"->\"%s\""), {backup, dbf});
  }
  return false;
}

bool TvrtMetaDataset::ReindexTable(const QString& table) {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  QStringList tags;
  // Raises when the table has no tag rows; each line is reduced to TAG=EXPR with trimmed parts
  // before vrt_ rebuilds the index.
  TagDefinitions(table, tags);
  if (tags.isEmpty())
    throw EMetaDefNotFound(
        FormatText(Tr("Indexdefinitie [%s] niet gevonden in meta-tabel"), {table}));
  for (QString& line : tags) line = LinePart(line, 0).trimmed() + "=" + LinePart(line, 1).trimmed();
  const int before = int(vrt_.Messages.size());
  // vrt_ is closed so that its handle does not block the exclusive open.
  vrt_.Close();
  const bool ok = vrt_.ReindexTable(tablePath_, table, tags);
  CopyMessagesSince(before);
  return ok;
}

bool TvrtMetaDataset::PackTable(const QString& table) {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  const int before = int(vrt_.Messages.size());
  vrt_.Close();
  const bool ok = vrt_.PackTable(tablePath_, table);
  CopyMessagesSince(before);
  return ok;
}

bool TvrtMetaDataset::ReindexAll() {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  QStringList tables;
  ListTables(tables);
  bool ok = true;
  for (const QString& table : tables) {
    // Tables without tag rows are skipped, and one table's failure or exception does not stop the
    // rest.
    if (!HasTagDefinition(table, QString())) continue;
    try {
      if (!ReindexTable(table)) ok = false;
    } catch (const std::exception& e) {
      Status << ErrorText(e);
      ok = false;
    }
  }
  return ok;
}

bool TvrtMetaDataset::PackAll() {
  TStateSaver state(*this);
  if (!MemoPresent()) return false;
  QStringList tables;
  ListTables(tables);
  bool ok = true;
  for (const QString& table : tables) {
    try {
      if (!PackTable(table)) ok = false;
      // After the pack, a table with tag rows is reindexed from the definitions as well.
      if (HasTagDefinition(table, QString()) && !ReindexTable(table)) ok = false;
    } catch (const std::exception& e) {
      Status << ErrorText(e);
      ok = false;
    }
  }
  return ok;
}

// ---- the meta table itself

bool TvrtMetaDataset::ReindexMeta() {
  const QFileInfo info(MetaFilePath());
  const QString cdx = info.path() + "/" + info.completeBaseName() + ".CDX";
  // No index file is opened, so the old CDX can be deleted and rebuilt under exclusive access.
  Close();
  SetIndexFiles({});
  SetExclusive(true);
  try {
    Open();
  } catch (const std::exception&) {
    Status << FormatText(
        Tr("Fout bij herindexeren metatabel; %s kan niet exclusief worden geopend"),
        {MetaFilePath()});
    // When the exclusive open fails, the table is reopened shared with its existing index, if any,
    // so the caller keeps a usable table.
    SetExclusive(false);
    try {
      if (Exists(cdx)) SetIndexFiles({FindExistingFile(cdx)});
      Open();
    } catch (const std::exception&) {
    }
    return false;
  }
  bool ok = true;
  try {
    const QString old = FindExistingFile(cdx);
    if (QFileInfo(old).isFile() && !QFile::remove(old)) throw EMetaTableIO(old);
    // The single NAME tag uses kMetaKey, the layout that Key and RowKey build.
    CreateIndexTag(cdx, "NAME", 0, true, QString(), kMetaKey);
  } catch (const std::exception& e) {
    Status << ErrorText(e);
    ok = false;
  }
  // The table is reopened shared with the NAME tag, after a failed rebuild too when an index file
  // exists.
  Close();
  SetExclusive(false);
  try {
    if (Exists(cdx)) {
      SetIndexFiles({FindExistingFile(cdx)});
      SetIndexName("NAME");
    }
    Open();
  } catch (const std::exception& e) {
    Status << ErrorText(e);
    ok = false;
  }
  return ok;
}

bool TvrtMetaDataset::PackMetaTable() {
  const QFileInfo info(MetaFilePath());
  const QString cdx = FindExistingFile(info.path() + "/" + info.completeBaseName() + ".CDX");
  // Views stay away while the table is closed and packed.
  DisableControls();
  Close();
  SetExclusive(true);
  // The index is kept open during the pack, so it is rebuilt for the renumbered rows.
  if (QFileInfo(cdx).isFile()) SetIndexFiles({cdx});
  bool ok = true;
  try {
    Open();
  } catch (const std::exception&) {
    Status << Tr("PackMetaTable: Metatabel kan niet exclusief worden geopend");
    ok = false;
  }
  if (ok) {
    try {
      Pack();
    } catch (const std::exception& e) {
      Status << Tr("PackMetaTable: Fout tijdens packen");
      Status << ErrorText(e);
      ok = false;
    }
  }
  Close();
  SetExclusive(false);
  EnableControls();
  // OpenMeta restores the shared open with the NAME index, and its failure makes the result false.
  if (!OpenMeta()) ok = false;
  return ok;
}

bool TvrtMetaDataset::DeleteTableFromMeta(const QString& table) {
  TStateSaver state(*this);
  if (!MemoPresent() || !EnsureOpen()) return false;
  const QString prefix = Key(table);
  try {
    DisableControls();
    for (;;) {
      // The seek runs again after every Delete instead of moving with Next; the loop ends when no
      // row with the prefix is found.
      Find(prefix, false, true);
      if (Eof() || IsEmpty() || !RowKey().startsWith(prefix)) break;
      Delete();
    }
    EnableControls();
  } catch (const std::exception& e) {
    EnableControls();
    Status << ErrorText(e);
    return false;
  }
  // The deleted rows are then packed out and the index rebuilt, and both must succeed.
  const bool packed = PackMetaTable();
  const bool indexed = ReindexMeta();
  return packed && indexed;
}

bool TvrtMetaDataset::ImportTableToMeta(const QString& file, const QString& remark,
                                        const QString& extraTag) {
  TStateSaver state(*this);
  if (!MemoPresent() || !EnsureOpen()) return false;
  QString path = NativePath(file);
  if (QFileInfo(path).suffix().isEmpty()) path += ".DBF";
  const QFileInfo info(path);
  // The table name is the upper-cased base name of the file, after ".DBF" is added to a name with
  // no suffix.
  const QString table = info.completeBaseName().toUpper();

  if (HasTableDefinition(table)) {
    const TDialogAnswer answer =
        AskYesNoAlways(Tr("Tabel bestaat al"),
                       FormatText(Tr("De tabel %s komt al voor in de metatabel"), {table}) +
                           Tr("\n\nWilt u de bestaande informatie overschrijven?"));
    // Only Yes or Always replaces the existing rows, which are first deleted from the meta table.
    if (answer != TDialogAnswer::Yes && answer != TDialogAnswer::Always) return false;
    if (!DeleteTableFromMeta(table)) return false;
  }

  QStringList fields;
  vrt_.GetFieldList(info.path(), info.fileName(), fields);
  if (fields.isEmpty()) {
    Status << FormatText(Tr("ImportTableToMeta: De tabel \"%s\" bevat geen veldinformatie"),
                         {table});
    return false;
  }
  // Checked again before writing, because the delete path closes and reopens the meta table.
  if (!EnsureOpen()) return false;
  try {
    if (!remark.isEmpty()) AppendRow(table, "TAB", QString(), remark, QString());
    if (!extraTag.trimmed().isEmpty())
      AppendRow(table, "TAG", LinePart(extraTag, 0).trimmed(), LinePart(extraTag, 1).trimmed(),
                QString());
    for (const QString& line : fields) {
      const QString name = LinePart(line, 0);
      // Each field becomes an FLD row whose PARAM is T;L;D and whose COMMENT is the field name.
      AppendRow(table, "FLD", name, LinePart(line, 1), name);
    }
  } catch (const std::exception& e) {
    Status << Tr("ImportTableToMeta: Fout tijdens aanmaken van records in meta-tabel");
    Status << ErrorText(e);
    return false;
  }
  QStringList tags;
  const int before = int(vrt_.Messages.size());
  // Tags are read only when the imported table has a CDX beside it, and vrt_'s texts from the read
  // go to Status.
  if (Exists(info.path() + "/" + info.completeBaseName() + ".CDX"))
    vrt_.GetTagList(info.path(), info.fileName(), tags);
  CopyMessagesSince(before);
  try {
    for (const QString& line : tags) {
      const QString tag = LinePart(line, 0);
      AppendRow(table, "TAG", tag, LinePart(line, 1), tag);
    }
  } catch (const std::exception& e) {
    Status << Tr("ImportTableToMeta: Fout tijdens aanmaken van tag-records in meta-tabel");
    Status << ErrorText(e);
    return false;
  }
  return true;
}

void TvrtMetaDataset::ShowBrowser() {
  // Does nothing when no browser has been set.
  if (Browser()) Browser()(*this);
}

}  // namespace hb
