/*
 * Identifies the logged-in employee, builds the list for choosing another employee, lists the
 * items that no authorisation row names, edits one employee's authorisations of one type and
 * cleans up double department memberships. The three windows live in function-local statics that
 * are empty until a setter fills them, and each entry point has its own path when no window is
 * set. The table walks in MissingAuthorisations and CheckMultipleDepartments put back the filter,
 * key range, index or progress they change, on a normal exit and also when an exception passes
 * through.
 */
#include "data/autorisatie.h"

#include <QCoreApplication>
#include <algorithm>
#include <set>

#include "data/dmdbase.h"
#include "data/stamlists.h"
#include "data/stamtables.h"
#include "data/termination.h"
#include "dbf/dbfdataset.h"
#include "platform/dialogservice.h"
#include "util/log.h"
#include "util/messages.h"
#include "util/pathcontext.h"
#include "util/textfuncs.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("Autorisatie", text);
}

// Built on first use and empty until SetOtherEmployeeWindow assigns it, so a test for emptiness is
// a test for "no window installed".
TOtherEmployeeWindow& OtherEmployeeWindow() {
  static TOtherEmployeeWindow window;
  return window;
}

TNotAuthorWindow& NotAuthorWindow() {
  static TNotAuthorWindow window;
  return window;
}

TMedewAutorWindow& MedewAutorWindow() {
  static TMedewAutorWindow window;
  return window;
}

// Stable, so names that TTextLess ranks equal keep the order in which they were added.
void SortNames(QStringList& names) {
  std::stable_sort(names.begin(), names.end(), TTextLess());
}

// Extra rounds of the login dialog after the first password check, so with a wrong password the
// check runs at most four times.
constexpr int kMoreTries = 3;

}  // namespace

// ---- identification

void IdentifyUser() {
  IdentifyUser(LoginObject());
}

void IdentifyUser(TLogin& login) {
  // The lookup may end the program for an unknown name, which is why ApplicationTerminating is
  // tested before the password step.
  TMedewerker& employee = LoginMedewerker();
  if (ProgramIni().ReadInteger("Environment", "LoginField", 0) == 1)
    employee.AssignByRemark(login.UserName());
  else
    employee.AssignByName(login.UserName());
  if (ApplicationTerminating()) return;

  const bool passwords = ProgramIni().ReadBool("Environment", "Passwords", false);
  if (passwords) {
    // Evaluated anew on every call because login.Password() changes after each login dialog. The
    // password is trimmed and upper-cased before the compare.
    auto matches = [&] { return employee.PasswordMatches(login.Password().trimmed().toUpper()); };
    // The tries compare only the password, always with the employee found above.
    for (int tries = 0; tries < kMoreTries && !matches();) {
      // No warning when the password is empty, so a round in which nothing was typed goes straight
      // to the dialog.
      if (!login.Password().isEmpty())
        Dialogs().Warning(ProgramTitle(),
                          FormatText(Tr("Ongeldig wachtwoord voor %s"), {login.UserName()}));
      // A cancelled dialog ends the program at once, whichever try it is.
      if (!login.Login(true)) {
        RequestApplicationTermination();
        return;
      }
      // Counted only after a completed dialog round. After the third round the loop ends and the
      // check below decides.
      ++tries;
    }
    if (!matches()) {
      RequestApplicationTermination();
      return;
    }
  }

  // The shown employee is the logged-in one itself (going by the name would pick the first
  // of two employees of the same name).
  CurrentMedewerker().AssignEmployee(employee);
  // The four selections are loaded for CurrentMedewerker, which at this point is the logged-in
  // employee.
  StamKlanten().LoadSelectionFromTable(CurrentMedewerker());
  StamActiviteiten().LoadSelectionFromTable(CurrentMedewerker());
  StamProducten().LoadSelectionFromTable(CurrentMedewerker());
  StamAfdelingen().LoadSelectionFromTable(CurrentMedewerker());
}

// ---- another employee

qint64 TOtherEmployeeChoice::IdOf(const QString& name) const {
  const qsizetype at = Names.indexOf(name);
  // indexOf gives the first entry with that text. An employee listed twice has the same ID in both
  // entries, so the first is enough. The size check returns 0 if Ids is shorter than Names.
  return at >= 0 && at < Ids.size() ? Ids.at(at) : 0;
}

TOtherEmployeeChoice PrepareOtherEmployeeChoice() {
  TOtherEmployeeChoice choice;
  StamAfdelingen().SetType(stAfdeling);
  const TMedewerker& login = LoginMedewerker();
  // The entries as a list of their own, so that every employee has one display text (the
  // list adds " [n]" to a second of the same name) and the entries keep their IDs.
  TStamList listed(stMedewerker);
  // IDs in department order. Duplicates are kept here and removed only when the entries are copied
  // into `listed`.
  QList<qint64> order;  // an employee of two listed departments is listed twice
  if (login.Toegang == tgBedrijf) {
    StamMedewerkers().LoadFromTable();
    for (int i = 0; i < StamMedewerkers().Count(); ++i) order << StamMedewerkers().Items(i)->ID;
    choice.Label = Tr("Alle afdelingen");
  } else {
    // This replaces the shared department list with the departments the login employee is
    // authorised for. ChooseOtherEmployee loads the full list again afterwards.
    StamAfdelingen().LoadSelectionFromTable(login);
    choice.Label = Tr("Afd. ");
    // The members are read into a list of their own: the shared employee list keeps all.
    TStamList members(stMedewerker);
    for (int i = 0; i < StamAfdelingen().Count(); ++i) {
      const TStamObjPtr& department = StamAfdelingen().Items(i);
      // Example: departments "Inkoop" and "Verkoop" give the label "Afd.  Inkoop  Verkoop ".
      choice.Label += " " + department->Naam + " ";
      members.LoadMedewerkersFromTable(stAfdeling, department->ID);
      for (int m = 0; m < members.Count(); ++m) order << members.Items(m)->ID;
    }
  }
  for (const qint64 id : order) {
    // Only the first occurrence of an ID is copied, and IDs missing from StamMedewerkers are
    // skipped.
    if (listed.FindById(id)) continue;
    const TStamObjPtr employee = StamMedewerkers().FindById(id);
    if (!employee) continue;
    auto copy = std::make_shared<TStamObj>(&listed, stMedewerker);
    copy->Assign(*employee);
    // Set explicitly after Assign, so that the copy carries the source's ID and the entries below
    // pair each name with the right employee.
    copy->ID = employee->ID;
    listed.Add(copy);
  }
  QList<std::pair<QString, qint64>> entries;
  for (const QString& name : listed.Names())
    if (const TStamObjPtr item = listed.FindByName(name)) entries.append({name, item->ID});
  // Twice listed stays twice listed.
  QList<std::pair<QString, qint64>> all;
  // Each occurrence of an ID in `order` appends its entry again, so an employee of two departments
  // yields two equal entries.
  for (const qint64 id : order)
    for (const auto& e : entries)
      if (e.second == id) all.append(e);
  // The stable sort keeps equal texts next to each other in `order` sequence.
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return TTextLess()(a.first, b.first);
  });
  for (const auto& e : all) {
    choice.Names << e.first;
    choice.Ids << e.second;
  }
  // Selected stays -1 when the shown employee is not among the entries.
  for (int i = 0; i < choice.Ids.size(); ++i) {
    if (choice.Ids.at(i) == CurrentMedewerker().ID) {
      choice.Selected = i;
      break;
    }
  }
  return choice;
}

void SetOtherEmployeeWindow(TOtherEmployeeWindow window) {
  OtherEmployeeWindow() = std::move(window);
}

QString ChooseOtherEmployee() {
  const TOtherEmployeeChoice choice = PrepareOtherEmployeeChoice();
  // Without a window the choice is still prepared, but nothing is shown and the result is empty.
  if (!OtherEmployeeWindow()) return QString();
  QString chosen;
  const bool ok = OtherEmployeeWindow()(choice, chosen);
  // The choice narrowed the department list; it is whole again whatever was chosen.
  StamAfdelingen().LoadFromTable();
  return ok ? chosen : QString();
}

// ---- missing authorisations

QStringList MissingAuthorisations() {
  QStringList missing;
  TStamTables t = StamTables();
  TControlsSuspender suspendStam(t.Stam);
  TControlsSuspender suspendAutor(t.Autor);
  // While the walk runs, both tables stay on the tags these keepers were given.
  TTagKeeper keepAutor(t.Autor, "TYPVALUE");
  TTagKeeper keepStam(t.Stam, "TYPEID");
  // The filter comes back as it was: switching it on over the letter " " would hide every
  // row.
  const bool filtered = t.Stam.Filtered();
  // Switched off for the walk and restored from `filtered` in restore.
  t.Stam.SetFiltered(false);
  auto restore = [&] {
    // Errors inside restore are only logged, so a failure there neither hides the exception being
    // rethrown nor breaks the normal return.
    try {
      t.Stam.SetKeyRange(QString(), QString());
      t.Autor.SetIndexName("TYPMEDEW");
      t.Stam.SetFiltered(filtered);
    } catch (const std::exception& e) {
      Log(ExceptionText(e));
    }
  };
  try {
    for (const QChar letter : {QChar('A'), QChar('K'), QChar('P')}) {
      // A letter is skipped when authorisation for its type is off.
      if (!AuthorisationOn(CharToStamtype(letter))) continue;
      // The range covers the keys of this type letter followed by ten digits, for example
      // "K0000000000" to "K9999999999".
      t.Stam.SetKeyRange(letter + QString(10, '0'), letter + QString(10, '9'));
      for (t.Stam.First(); !t.Stam.Eof(); t.Stam.Next()) {
        const QString id = FieldText(t.Stam, "ID");
        // An item counts as missing when no authorisation row is found for its letter and ID.
        // Example line: "K - Jansen BV".
        if (!t.Autor.Find(letter + id, false, false))
          missing << QString(letter) + " - " + FieldText(t.Stam, "OBJECT").trimmed();
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  SortNames(missing);
  return missing;
}

void SetNotAuthorWindow(TNotAuthorWindow window) {
  NotAuthorWindow() = std::move(window);
}

bool CheckMissingAuthorisations() {
  // When none of the three types has authorisation on, there is nothing to check.
  if (!AuthorisationOn(stKlant) && !AuthorisationOn(stProduct) && !AuthorisationOn(stActiviteit))
    return true;
  QStringList missing;
  try {
    missing = MissingAuthorisations();
  } catch (const std::exception& e) {
    Log(FormatText("Beheer: Controle autorisaties gaf exception %s", {ExceptionText(e)}));
    // A table error does not hold the user up: it is logged and counts as "go on".
    return true;
  }
  if (missing.isEmpty()) return true;
  if (NotAuthorWindow()) return NotAuthorWindow()(missing);
  return Dialogs().Question(
      Tr("Ontbrekende autorisaties"),
      Tr("Voor de volgende stamgegevens zijn geen autorisaties aanwezig. Hier kan dus door "
         "niemand op worden geboekt.") +
          "\n\n" + missing.join('\n'),
      true);
}

// ---- the authorisation editor

bool TMedewAutor::Load(const QString& employeeName, TStamType type) {
  // The type, name and labels are set before the employee lookup, so Caption and the labels are
  // filled even when Load returns false.
  const QString typeName = StamtypeName(type);
  type_ = type;
  employeeName_ = employeeName;
  caption_ = FormatText(Tr("Autoriseren van %s voor stamtype %s"), {employeeName, typeName});
  authorisedLabel_ = FormatText(Tr("Geautoriseerd voor type %s:"), {typeName});
  otherLabel_ = FormatText(Tr("Niet geautoriseerd voor type %s:"), {typeName});
  changed_ = false;
  authorised_.clear();
  other_.clear();

  THourglass hourglass;
  employees_.LoadFromTable();
  // The name is trimmed for the lookup, while employeeName_ keeps it as it was passed.
  employee_ = employees_.FindByName(employeeName.trimmed());
  if (!employee_) return false;
  TStamList selection(type);
  selection.LoadSelectionFromTable(*employee_);
  items_.SetType(type);
  items_.LoadFromTable();
  std::set<qint32> ids;
  // IDs of the items the employee is authorised for. The set makes the split below a lookup per
  // item.
  for (int i = 0; i < selection.Count(); ++i) ids.insert(selection.Items(i)->ID);
  // Both sides list the items of the full list, so that every entry has one display name.
  for (int i = 0; i < items_.Count(); ++i) {
    const TStamObjPtr& item = items_.Items(i);
    (ids.count(item->ID) ? authorised_ : other_).push_back(item);
  }
  return true;
}

QStringList TMedewAutor::NamesOf(const std::vector<TStamObjPtr>& items) const {
  QStringList names;
  // Names come from items_, the list that holds these items, so both sides use the same display
  // texts, suffixes included.
  for (const TStamObjPtr& item : items) names << items_.DisplayNameOf(item.get());
  SortNames(names);
  return names;
}

QStringList TMedewAutor::Authorised() const {
  return NamesOf(authorised_);
}

QStringList TMedewAutor::Other() const {
  return NamesOf(other_);
}

bool TMedewAutor::Move(const QStringList& names, bool toAuthorised) {
  std::vector<TStamObjPtr>& from = toAuthorised ? other_ : authorised_;
  std::vector<TStamObjPtr>& to = toAuthorised ? authorised_ : other_;
  bool moved = false;
  for (const QString& name : names) {
    // The first item on the source side whose display name matches. Names that are not there are
    // ignored.
    auto it = std::find_if(from.begin(), from.end(), [&](const TStamObjPtr& item) {
      return items_.DisplayNameOf(item.get()) == name;
    });
    if (it == from.end()) continue;
    to.push_back(*it);
    from.erase(it);
    moved = true;
  }
  if (moved) changed_ = true;
  return moved;
}

bool TMedewAutor::MoveAll(bool toAuthorised) {
  // Passes a sorted copy of the source side's names, so Move can erase from that side while it
  // works through the list.
  return Move(toAuthorised ? Other() : Authorised(), toAuthorised);
}

void TMedewAutor::Save() {
  // Does nothing until a Move has changed something, or when Load found no employee.
  if (!changed_ || !employee_) return;
  TStamTables t = StamTables();
  const QString letter(StamtypeToChar(type_));
  const QString employeeId = employee_->IdText();
  {
    TTagKeeper keep(t.Autor, "TYPMEDEW");
    for (const TStamObjPtr& item : authorised_) {
      // An existing row is left alone, so saving twice appends nothing twice.
      if (t.Autor.Find(letter + employeeId + item->IdText(), true, false)) continue;
      t.Autor.Append();
      SetFieldTextValue(t.Autor, "TYPE", letter);
      SetFieldTextValue(t.Autor, "MEDEWERKER", employeeId);
      SetFieldTextValue(t.Autor, "VALUE", item->IdText());
      t.Autor.Post();
    }
    bool deleted = false;
    for (const TStamObjPtr& item : other_) {
      // Repeats until no row matches, which also removes duplicate rows of the same item. The
      // index is set again before every find, because a delete reopens the table.
      for (;;) {
        t.Autor.SetIndexName("TYPMEDEW");
        if (!t.Autor.Find(letter + employeeId + item->IdText(), true, false)) break;
        t.Autor.Delete();
        deleted = true;
      }
    }
    t.Autor.FlushTable();
    // The table is reopened only when rows were deleted.
    if (deleted) ReopenTable(t.Autor);
  }
  // Runs for every type, and can remove memberships that this save itself did not touch.
  const QString report = CheckMultipleDepartments(true);
  if (!report.isEmpty())
    ShowWarning(Tr("Dubbele afdelingslidmaatschappen, zijn verwijderd (zie Log)") + "\n" + report);
  // Cleared only after every write, so a throw leaves the editor marked as changed.
  changed_ = false;
}

void SetMedewAutorWindow(TMedewAutorWindow window) {
  MedewAutorWindow() = std::move(window);
}

void EditAuthorisations(const QString& employeeName, TStamType type) {
  // Without a window the editor is not even loaded.
  if (!MedewAutorWindow()) return;
  TMedewAutor editor;
  if (!editor.Load(employeeName, type)) return;
  if (MedewAutorWindow()(editor)) editor.Save();
}

// ---- administrators

bool IsAdministrator(const TStamObj& login, const TStamList& employees) {
  bool anyCompanyAccess = false;
  for (int i = 0; i < employees.Count(); ++i) {
    if (employees.Items(i)->Toegang == tgBedrijf) anyCompanyAccess = true;
  }
  // When no employee has company access, every login counts as an administrator.
  if (!anyCompanyAccess) return true;
  // The list's entry for the login ID is preferred. Login's own access is used when the ID is 0 or
  // the list lacks it.
  const TStamObjPtr own = login.ID != 0 ? employees.FindById(login.ID) : nullptr;
  return (own ? own->Toegang : login.Toegang) == tgBedrijf;
}

bool IsAdministrator() {
  return IsAdministrator(LoginMedewerker(), StamMedewerkers());
}

bool RereadLoginEmployee() {
  TMedewerker& login = LoginMedewerker();
  // False when the login has no ID or the list no longer holds it. In that case the login employee
  // is left as it was.
  const TStamObjPtr own = login.ID != 0 ? StamMedewerkers().FindById(login.ID) : nullptr;
  if (!own) return false;
  login.AssignEmployee(*own);
  return true;
}

// ---- memberships

QString CheckMultipleDepartments(bool remove) {
  QString report;
  // With MultiDepartment on, nothing is checked and the report is empty.
  if (ProgramIni().ReadBool("ProgFunctions", "MultiDepartment", false)) return report;
  TStamTables t = StamTables();

  // Names from lists of their own: the shared department list may hold a selection.
  TStamList employees(stMedewerker), departments(stAfdeling);
  // Loading the lists changes the filter letter, so it is put back on both paths.
  const QChar letter = t.Filter.Letter();
  try {
    employees.LoadFromTable();
    departments.LoadFromTable();
  } catch (...) {
    t.Filter.SetLetter(letter);
    throw;
  }
  t.Filter.SetLetter(letter);
  auto nameOf = [](const TStamList& list, const QString& idText) {
    // Falls back to the ID text itself when the list has no item with that ID.
    const TStamObjPtr item = list.FindById(TdmDBase::IdValue(idText, -1));
    return item ? item->Naam : idText;
  };

  struct TSurplus {
    QString Key;
  };
  std::vector<TSurplus> surplus;
  {
    TTagKeeper keep(t.Autor, "TYPMEDEW");
    const QString caption = Tr("Opschonen dubbele afdelingslidmaatschappen");
    const int count = t.Autor.RecordCount();
    int row = 0;
    QString previousEmployee, previousDepartment;
    bool havePrevious = false;
    try {
      for (t.Autor.First(); !t.Autor.Eof(); t.Autor.Next()) {
        t.Dm.Progress(0, ++row, caption, count);
        // Only membership rows ("G") are compared. Rows of other types do not move `previous`.
        if (FieldText(t.Autor, "TYPE") != "G") continue;
        const QString employee = FieldText(t.Autor, "MEDEWERKER");
        const QString department = FieldText(t.Autor, "VALUE");
        // Each row with the same employee as the row before it is surplus. Example: rows G/12/3,
        // G/12/5, G/12/7 give the lines "3 en 5" and "5 en 7", and only department 3 stays.
        if (havePrevious && employee == previousEmployee) {
          const QString line =
              FormatText(Tr("Medewerker %s is lid van meerdere afdelingen: %s en %s (verwijderd)"),
                         {nameOf(employees, employee), nameOf(departments, previousDepartment),
                          nameOf(departments, department)});
          Log(line);
          report += line + "\n";
          // The key has the employee padded to ten characters, followed by the department.
          surplus.push_back({"G" + employee.leftJustified(10) + department});
        }
        previousEmployee = employee;
        previousDepartment = department;
        havePrevious = true;
      }
    } catch (...) {
      // The progress display is cleared on both exits.
      t.Dm.Progress(0, 0, QString(), 0);
      throw;
    }
    t.Dm.Progress(0, 0, QString(), 0);

    // The rows go after the walk: each delete reopens the table.
    if (remove && !surplus.empty()) {
      for (const TSurplus& row : surplus) {
        // The index is set before each find, because a delete reopens the table.
        t.Autor.SetIndexName("TYPMEDEW");
        if (t.Autor.Find(row.Key, true, false)) t.Autor.Delete();
      }
      t.Autor.FlushTable();
    }
  }
  return report;
}

}  // namespace hb
