/*
 * Holds the master data items of one type in a vector plus three indexes (display name, ID text,
 * ID number), which Add and Remove keep in step. It loads and stores the items through the URSTAM
 * and URAUTOR tables. Each load method clears the list and then Adds the rows it reaches by tag
 * seeks or a key range. The authorisation methods read or write URAUTOR rows keyed by type letter,
 * employee ID text and item ID text, and SaveSelectionToTable wraps its row changes in a write
 * journal. TAfdMedewStamList builds department memberships from the "G" rows, one item per
 * employee ID.
 */
#include "data/stamlist.h"

#include <QFile>
#include <QSet>
#include <algorithm>

#include "data/dmdbase.h"
#include "data/stamlists.h"
#include "data/stamtables.h"
#include "dbf/dbfdataset.h"
#include "dbf/writejournal.h"
#include "platform/codepage.h"
#include "util/log.h"
#include "util/messages.h"

namespace hb {

namespace {

// Cap on the numbered suffixes Add tries for a repeated name.
constexpr int kMaxSuffixes = 1000;

QString Letter(TStamType type) {
  return QString(StamtypeToChar(type));
}

QString LowKey(const QString& letter) {
  // Bounds of the TYPEID range for a letter: letter L gives "L0000000000" to "L9999999999", ten
  // digits as in an ID text.
  return letter + QString(10, '0');
}

QString HighKey(const QString& letter) {
  return letter + QString(10, '9');
}

}  // namespace

TStamList::TStamList(TStamType type) : type_(type) {}

TStamList::~TStamList() = default;

void TStamList::SetType(TStamType type) {
  type_ = type;
  names_.clear();
  displayNames_.clear();
  ids_.clear();
  byNumber_.clear();
  items_.clear();
}

void TStamList::Add(TStamObjPtr item) {
  if (!item) return;
  items_.push_back(item);
  QString display = item->Naam;
  // Example: "Shop", "Shop", "shop" become "Shop", "Shop [1]", "shop [2]", because the name index
  // ignores letter case. After 1000 tries the last suffix stands, and the multimap then holds a
  // duplicate name.
  for (int n = 1; names_.count(display) > 0 && n <= kMaxSuffixes; ++n)
    display = item->Naam + " [" + QString::number(n) + "]";
  names_.emplace(display, item);
  displayNames_[item.get()] = display;
  // ids_ and byNumber_ keep their first entry, so a later item with the same ID is listed by name
  // but not found by ID.
  ids_.emplace(item->IdText(), item);  // the first item with an ID keeps it
  byNumber_.emplace(item->ID, item);
}

TStamObjPtr TStamList::Remove(const TStamObj* item) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [item](const TStamObjPtr& p) { return p.get() == item; });
  if (it == items_.end()) return nullptr;
  TStamObjPtr kept = *it;
  items_.erase(it);
  // The name entry is sought by pointer because the display name may carry a suffix.
  for (auto n = names_.begin(); n != names_.end(); ++n) {
    if (n->second.get() == item) {
      names_.erase(n);
      break;
    }
  }
  displayNames_.erase(item);
  auto id = ids_.find(item->IdText());
  // The ID indexes change only when this very item held the ID; a later duplicate being removed
  // leaves them alone.
  if (id != ids_.end() && id->second.get() == item) {
    ids_.erase(id);
    byNumber_.erase(item->ID);
    // Another item of the same ID now stands for it, as it would after a reload.
    for (const TStamObjPtr& other : items_) {
      if (other->ID == item->ID) {
        ids_.emplace(other->IdText(), other);
        byNumber_.emplace(other->ID, other);
        break;
      }
    }
  }
  return kept;
}

TStamObjPtr TStamList::FindById(qint64 id) const {
  auto it = byNumber_.find(id);
  return it == byNumber_.end() ? nullptr : it->second;
}

TStamObjPtr TStamList::FindByName(const QString& displayName) const {
  auto it = names_.find(displayName);
  return it == names_.end() ? nullptr : it->second;
}

TStamObjPtr TStamList::FindByRemark(const QString& text) const {
  const QString wanted = text.trimmed().toUpper();
  for (const TStamObjPtr& item : items_)
    if (item->Opmerking.trimmed().toUpper() == wanted) return item;
  return nullptr;
}

TStamObjPtr TStamList::FindOrPlaceholder(qint64 id) {
  if (TStamObjPtr found = FindById(id)) return found;
  // The placeholder is not added, so it stays out of every index and only the caller holds it.
  auto placeholder = NewItem(type_);
  placeholder->Naam = " ";
  placeholder->ID = 0;
  return placeholder;
}

QString TStamList::NameOf(qint64 id) const {
  const TStamObjPtr item = FindById(id);
  return item ? item->Naam : QString();
}

qint64 TStamList::IdOfName(const QString& displayName) const {
  const TStamObjPtr item = FindByName(displayName);
  // 0 stands for an unknown name, the same ID the placeholder gets.
  return item ? item->ID : 0;
}

QStringList TStamList::Names() const {
  QStringList names;
  names.reserve(static_cast<qsizetype>(names_.size()));
  // The names come out in the case-insensitive TTextLess order of the index, not in the order of
  // items_.
  for (const auto& entry : names_) names << entry.first;
  return names;
}

QString TStamList::DisplayNameOf(const TStamObj* item) const {
  auto it = displayNames_.find(item);
  return it == displayNames_.end() ? QString() : it->second;
}

QStringList TStamList::IdTexts() const {
  QStringList ids;
  // The ID texts come out in std::map order, sorted as strings.
  for (const auto& entry : ids_) ids << entry.first;
  return ids;
}

TStamObjPtr TStamList::NewItem(TStamType type) {
  return std::make_shared<TStamObj>(this, type);
}

// ---- table operations

void TStamList::LoadFromTable() {
  TStamTables t = StamTables();
  const QString letter = Letter(type_);
  // The filter is narrowed to the list's letter. The TYPEID tag is kept and restored when the
  // method returns.
  t.Filter.SetLetter(letter.at(0));
  Clear();
  TTagKeeper keep(t.Stam, "TYPEID");
  // The non-exact seek lands on the first row of the letter. If it fails the list stays empty;
  // otherwise the loop stops at the first row of another type.
  if (!t.Stam.Find(letter, false, false)) return;
  while (!t.Stam.Eof() && FieldText(t.Stam, "TYPE") == letter) {
    auto item = NewItem(type_);
    item->ReadFromTable(t.Stam);
    Add(item);
    t.Stam.Next();
  }
}

void TStamList::LoadAllByRange(TStamType type) {
  TStamTables t = StamTables();
  const QString letter = Letter(type);
  TTagKeeper keep(t.Stam, "TYPEID");
  // The range is cleared whether the loop finishes or throws, so the table is never left limited
  // to one letter.
  t.Stam.SetKeyRange(LowKey(letter), HighKey(letter));
  try {
    for (t.Stam.First(); !t.Stam.Eof(); t.Stam.Next()) {
      auto item = NewItem(type_);
      item->ReadFromTable(t.Stam);
      Add(item);
    }
  } catch (...) {
    t.Stam.SetKeyRange(QString(), QString());
    throw;
  }
  t.Stam.SetKeyRange(QString(), QString());
}

void TStamList::LoadSelectionFromTable(const TStamObj& employee) {
  if (type_ == stMedewerker)
    throw EStamListError("Fout in LoadSelectionFromTable: lijst is mederker");
  TStamTables t = StamTables();
  // Clear comes first. A type with authorisation off gets every item; an employee with no rows
  // gets an empty list.
  Clear();
  t.Filter.Reset();
  if (!AuthorisationOn(type_)) {
    LoadAllByRange(type_);
    return;
  }
  const QString letter = Letter(type_);
  const QString employeeId = employee.IdText();
  TTagKeeper keepAutor(t.Autor, "TYPMEDEW");
  TTagKeeper keepStam(t.Stam, "TYPEID");
  // A non-exact seek on TYPMEDEW to the employee's first row for this letter; rows are read while
  // the type and the employee still match.
  if (!t.Autor.Find(letter + employeeId, false, false)) return;
  while (!t.Autor.Eof() && FieldText(t.Autor, "TYPE") == letter &&
         FieldText(t.Autor, "MEDEWERKER") == employeeId) {
    const QString value = FieldText(t.Autor, "VALUE");
    // An empty VALUE would make the key a bare letter that every item of the type begins
    // with: the seek is exact.
    if (!value.isEmpty() && t.Stam.Find(letter + value, true, false)) {
      auto item = NewItem(type_);
      item->ReadFromTable(t.Stam);
      Add(item);
    }
    t.Autor.Next();
  }
}

void TStamList::SaveSelectionToTable(const TStamObj& employee) {
  if (type_ == stMedewerker)
    throw EStamListError("Fout in SaveSelectionToTable: lijst is mederker");
  TStamTables t = StamTables();
  t.Filter.Reset();
  // With authorisation off, nothing is written and no journal is started.
  if (!AuthorisationOn(type_)) return;
  const QString letter = Letter(type_);
  const QString employeeId = employee.IdText();
  TTagKeeper keep(t.Autor, "TYPMEDEW");
  // The new rows are written before the old ones go, and the whole save is journaled: a
  // failure on the way takes it back, so that the employee keeps the old rights.
  TWriteJournal journal;
  try {
    SaveSelectionRows(t.Autor, letter, employeeId);
    journal.Commit();
  } catch (...) {
    try {
      if (TdmDBase::IsEditing(t.Autor)) t.Autor.Cancel();
    } catch (const std::exception&) {
    }
    try {
      t.Autor.Close();
    } catch (const std::exception&) {
    }
    // The rollback runs once the table is closed; the table is then reopened and the exception
    // passes on to the caller.
    journal.Rollback();
    t.Autor.Open();
    throw;
  }
  // After an empty selection, in which every row was deleted, the table is reopened before the
  // index and position are set.
  if (ids_.empty()) ReopenTable(t.Autor);
  t.Autor.SetIndexName("TYPMEDEW");
  t.Autor.First();
}

void TStamList::SaveSelectionRows(TDbfDataSet& a, const QString& letter,
                                  const QString& employeeId) {
  a.SetIndexName("TYPMEDEW");
  QSet<QString> present;
  // The VALUE of each existing row for this employee and letter is collected, so that appends and
  // deletes can be decided per ID.
  if (a.Find(letter + employeeId, false, false)) {
    while (!a.Eof() && FieldText(a, "TYPE") == letter &&
           FieldText(a, "MEDEWERKER") == employeeId) {
      present.insert(FieldText(a, "VALUE"));
      a.Next();
    }
  }
  // Example: rows 1 and 2 present, list holding 2 and 3: 3 is appended, then 1 is deleted, and 2
  // is left untouched.
  const QStringList wanted = IdTexts();
  for (const QString& id : wanted) {
    if (present.contains(id)) continue;
    a.Append();
    SetFieldTextValue(a, "TYPE", letter);
    SetFieldTextValue(a, "MEDEWERKER", employeeId);
    SetFieldTextValue(a, "VALUE", id);
    a.Post();
  }
  a.FlushTable();
  // Then the rows no longer wanted; each delete reopens the table, so every row is sought
  // afresh.
  for (const QString& id : present) {
    if (wanted.contains(id)) continue;
    // Duplicate rows of one value are deleted one at a time, until the exact seek fails or lands
    // on a row of another key.
    for (;;) {
      a.SetIndexName("TYPMEDEW");
      if (!a.Find(letter + employeeId + id, true, false)) break;
      if (FieldText(a, "TYPE") != letter || FieldText(a, "MEDEWERKER") != employeeId ||
          FieldText(a, "VALUE") != id)
        break;
      a.Delete();
    }
  }
  a.SetIndexName("TYPMEDEW");
  a.FlushTable();
}

void TStamList::LoadMedewerkersFromTable(TStamType type, qint64 id) {
  if (type_ != stMedewerker)
    throw EStamListError("Fout in LoadMedewerkersFromTable: lijst is geen medewerkerslijst");
  TStamTables t = StamTables();
  Clear();
  t.Filter.Reset();
  if (!AuthorisationOn(type)) {
    LoadAllByRange(stMedewerker);
    return;
  }
  const QString letter = Letter(type);
  const QString itemId = TdmDBase::IdText(id);
  // Here URAUTOR is read by TYPVALUE (type letter plus item ID), so one item's rows for all
  // employees lie together.
  TTagKeeper keepAutor(t.Autor, "TYPVALUE");
  TTagKeeper keepStam(t.Stam, "TYPEID");
  if (!t.Autor.Find(letter + itemId, false, false)) return;
  while (!t.Autor.Eof() && FieldText(t.Autor, "TYPE") == letter &&
         FieldText(t.Autor, "VALUE") == itemId) {
    const QString employee = FieldText(t.Autor, "MEDEWERKER");
    // Employees are sought in URSTAM as "M" plus the ID text; a row whose employee is gone is
    // skipped.
    if (!employee.isEmpty() && t.Stam.Find("M" + employee, true, false)) {
      auto item = NewItem(stMedewerker);
      item->ReadFromTable(t.Stam);
      Add(item);
    }
    t.Autor.Next();
  }
}

void TStamList::AddAuthorisationsForItem(TStamType type, qint64 id) {
  if (!AuthorisationOn(type)) return;
  TStamTables t = StamTables();
  const QString letter = Letter(type);
  const QString itemId = TdmDBase::IdText(id);
  TTagKeeper keep(t.Autor, "TYPMEDEW");
  for (const TStamObjPtr& employee : items_) {
    const QString employeeId = employee->IdText();
    // The exact seek finds an existing row, so adding twice writes no duplicate.
    if (t.Autor.Find(letter + employeeId + itemId, true, false)) continue;
    t.Autor.Append();
    SetFieldTextValue(t.Autor, "TYPE", letter);
    SetFieldTextValue(t.Autor, "MEDEWERKER", employeeId);
    SetFieldTextValue(t.Autor, "VALUE", itemId);
    t.Autor.Post();
  }
  t.Autor.FlushTable();
}

void TStamList::RemoveAuthorisationsForItem(TStamType type, qint64 id) {
  if (!AuthorisationOn(type)) return;
  TStamTables t = StamTables();
  const QString letter = Letter(type);
  const QString itemId = TdmDBase::IdText(id);
  TTagKeeper keep(t.Autor, "TYPMEDEW");
  bool deleted = false;
  for (const TStamObjPtr& employee : items_) {
    // A row may be there twice; every copy goes.
    for (;;) {
      t.Autor.SetIndexName("TYPMEDEW");
      if (!t.Autor.Find(letter + employee->IdText() + itemId, true, false)) break;
      t.Autor.Delete();
      deleted = true;
    }
  }
  t.Autor.FlushTable();
  // The table is reopened only when at least one row was deleted.
  if (deleted) ReopenTable(t.Autor);
}

void TStamList::SaveToFile(const QString& fileName) const {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    Log("Fout bij wegschrijven stamlist: " + file.errorString());
    return;
  }
  for (const TStamObjPtr& item : items_) {
    QString line;
    try {
      // For ID 42 and factor 1.5, the fields read "42" and "   1.50000" (five decimals,
      // right-justified to ten characters).
      line = QString(StamtypeToChar(item->Type)) + "," + QString::number(item->ID) + "," +
             item->Naam + "," + item->Afkorting + "," +
             QString::number(item->TariefFactor, 'f', 5).rightJustified(10) + "," +
             item->Opmerking + "\r\n";
    } catch (const std::exception& e) {
      Log("Fout bij wegschrijven stamobj: " + QString::fromStdString(e.what()));
      // A line that cannot be built is logged and skipped; the following items are still written.
      continue;
    }
    const std::string bytes = QStringToAnsi(line);
    // A short write ends the file; the lines already written stay.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
      Log("Fout bij wegschrijven stamobj: " + file.errorString());
      return;
    }
  }
}

// ---- department memberships

void TAfdMedewStamList::LoadMedewerkerAfdeling(const TStamList& employees,
                                               const TStamList& departments) {
  if (Type() != stAfdMedewerker)
    throw EStamListError("Fout in LoadMedewerkerAfdeling: lijst is geen medewerkerafdeling");
  TStamTables t = StamTables();
  Clear();
  t.Filter.Reset();
  TTagKeeper keep(t.Autor, "TYPMEDEW");
  // A non-exact seek to the first "G" row; the loop stops at the first row of another type.
  if (!t.Autor.Find("G", false, false)) return;
  while (!t.Autor.Eof() && FieldText(t.Autor, "TYPE") == "G") {
    const TStamObjPtr employee =
        employees.FindById(TdmDBase::IdValue(FieldText(t.Autor, "MEDEWERKER"), -1));
    const TStamObjPtr department =
        departments.FindById(TdmDBase::IdValue(FieldText(t.Autor, "VALUE"), -1));
    if (employee && department) {
      auto item = NewItem(stAfdMedewerker);
      // The item carries the employee's ID and the department's other fields, so
      // FindById(employee) yields the membership. Because ids_ keeps the first entry, an employee
      // of several departments is found under the first "G" row read in TYPMEDEW order.
      item->ID = employee->ID;
      item->Naam = department->Naam;
      item->Afkorting = department->Afkorting;
      item->Kleur = department->Kleur;
      item->TariefFactor = department->TariefFactor;
      item->Overhead = department->Overhead;
      item->Opmerking = department->Opmerking;
      Add(item);
    }
    t.Autor.Next();
  }
}

QString TAfdMedewStamList::AfdelingsNaamVan(qint64 employeeId) const {
  // A wrong type is reported, but the lookup still runs.
  if (Type() != stAfdMedewerker) LogAndShow("Fout in functie AfdelingsNaamVan: onjuist type");
  const TStamObjPtr membership = FindById(employeeId);
  // "-" stands for an employee without a membership.
  return membership ? membership->Naam : QString("-");
}

TStamObjPtr TAfdMedewStamList::AfdelingVan(qint64 employeeId) const {
  // The department is sought again by name in StamAfdelingen; without a membership, the name "-"
  // is sought.
  return StamAfdelingen().FindByName(AfdelingsNaamVan(employeeId));
}

}  // namespace hb
