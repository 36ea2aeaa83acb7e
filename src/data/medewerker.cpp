/*
 * Resolves an employee from the employee master list and keeps that employee's authorisation lists
 * in step with the tables. AssignByRemark falls back to AssignByName. AssignByName looks the name
 * up in StamMedewerkers and checks for a damaged URSTAM before anything is added; it may then
 * append a new "M" row through AddEmployee and reload the list so the new row can be found. An
 * unknown name that is not restored or added ends in Stop. LoadAuthorisations reloads the master
 * lists before filling the four Autor lists, and SaveAuthorisations writes those four lists back.
 */
#include "data/medewerker.h"

#include <QCoreApplication>

#include "data/dmdbase.h"
#include "data/flexfields.h"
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
  return QCoreApplication::translate("Medewerker", text);
}

// Either logs and shows the message or only shows it as a warning, then asks for termination;
// callers return right after, since nothing here stops execution itself.
void Stop(const QString& message, bool log) {
  if (log)
    LogAndShow(message);
  else
    ShowWarning(message);
  RequestApplicationTermination();
}

}  // namespace

void TMedewerker::AssignEmployee(const TStamObj& source) {
  // Copying onto itself is skipped, so Assign and the password copy never read from the object
  // they are writing.
  if (&source == this) return;
  Assign(source);
  // The password is set from the source after Assign, so the employee always ends with the
  // source's password.
  Password = source.Password;
}

void TMedewerker::AssignByName(const QString& name) {
  // Trimmed and upper-cased, so " jan " is sought, shown and added as "JAN".
  const QString wanted = name.trimmed().toUpper();
  // A name of blanks names nobody; asking to add it would add a nameless employee.
  if (wanted.isEmpty()) return;
  TStamObjPtr found = StamMedewerkers().FindByName(wanted);
  // The damage check runs only for an unknown name. After it reports damage the list is reloaded,
  // because rows may have been restored. A name still not found then stops the program without any
  // offer to add it.
  if (!found && MissingFromDamagedStam(wanted)) {
    StamMedewerkers().LoadFromTable();
    found = StamMedewerkers().FindByName(wanted);
    if (!found) {
      Stop(FormatText(Tr("Medewerker %s niet bekend, programma gestopt."), {wanted}), false);
      return;
    }
  }
  if (!found) {
    // With passwords on, a new employee would get an empty password and the default access:
    // anybody could log in under any new name. Such a name is refused.
    if (ProgramIni().ReadBool("Environment", "Passwords", false)) {
      Stop(FormatText(Tr("Medewerker %s niet bekend; met wachtwoorden aan wordt geen nieuwe "
                         "medewerker toegevoegd. Programma gestopt."),
                      {wanted}),
           true);
      return;
    }
    // AddNewEmployee defaults to true: without the setting, an unknown name is offered for adding.
    const bool mayAdd = ProgramIni().ReadBool("ProgFunctions", "AddNewEmployee", true);
    if (!mayAdd ||
        !Dialogs().Question(
            ProgramTitle(),
            FormatText(Tr("Medewerker %s komt niet voor in de lijst, Toevoegen?"), {wanted}),
            true)) {
      Stop(FormatText(Tr("Medewerker %s niet bekend, programma gestopt."), {wanted}), false);
      return;
    }
    // The list is reloaded only after a successful append, so the new row is read back as the
    // table holds it. A failed append, or a row not found after the reload, leads to the logged
    // stop below.
    if (AddEmployee(wanted)) {
      StamMedewerkers().LoadFromTable();
      found = StamMedewerkers().FindByName(wanted);
    }
    if (!found) {
      Stop(FormatText(Tr("Medewerker %s kon niet worden toegevoegd, programma gestopt."), {wanted}),
           true);
      return;
    }
  }
  AssignEmployee(*found);
}

bool TMedewerker::MissingFromDamagedStam(const QString& name) {
  TdmDBase* dm = DmDBase();
  // Without a data module nothing can be checked, and the name is treated as plainly unknown.
  if (!dm) return false;
  QList<qint64> withHours;
  // The same call also fills withHours; only its size and its first entry are used below.
  const QList<qint64> missing = dm->EmployeesMissingFromStam(&withHours);
  if (missing.isEmpty()) return false;
  QStringList ids;
  for (qint64 id : missing) ids << QString::number(id);
  Log(FormatText("Stamgegevens beschadigd: medewerker %s ontbreekt; uren of autorisaties "
                 "zonder medewerker in URSTAM: %s",
                 {name, ids.join(", ")}));
  // With the hours of one missing employee, the login is taken to be that employee; the
  // question says so, so that nobody takes over another's hours unasked.
  // With passwords on nobody may take over a row without its password: the rows come back
  // under their IDs only, for an administrator to name.
  const bool passwords = ProgramIni().ReadBool("Environment", "Passwords", false);
  // Example: missing IDs 7 and 9, hours only under 7, passwords off: namedId is 7 and the question
  // offers ID 7 as the login name. With two IDs in withHours, or with passwords on, namedId is 0
  // and no row is named.
  const qint64 namedId = withHours.size() == 1 && !passwords ? withHours[0] : 0;
  QString text =
      FormatText(Tr("De stamgegevens (URSTAM) zijn beschadigd: medewerker %s komt er niet in "
                    "voor, maar er zijn nog uren of autorisaties van medewerkers die eruit "
                    "verdwenen zijn (ID %s)."),
                 {name, ids.join(", ")}) +
      "\n" +
      FormatText(Tr("Als nieuwe medewerker toegevoegd zou %s geen van die uren bezitten."),
                 {name}) +
      "\n\n";
  if (namedId != 0)
    text += FormatText(Tr("Ontbrekende medewerkers herstellen, ID %s als %s?"),
                       {QString::number(namedId), name});
  else
    text += Tr("Ontbrekende medewerkers herstellen?");
  // True is returned even when the question is declined, so AssignByName reloads, still misses the
  // name and stops instead of adding.
  if (Dialogs().Question(ProgramTitle(), text, true)) dm->RestoreEmployees(missing, namedId, name);
  return true;
}

bool TMedewerker::AddEmployee(const QString& name) {
  QString access = ProgramIni().ReadString("System", "DefaultAccess", "B").toUpper();
  // Only " ", "B", "F" and "A" are kept; any other DefaultAccess value, e.g. "X", becomes "B".
  if (access != " " && access != "B" && access != "F" && access != "A") access = "B";
  try {
    TStamTables t = StamTables();
    t.Stam.Append();
    SetFieldTextValue(t.Stam, "TYPE", "M");
    SetFieldTextValue(t.Stam, "OBJECT", name);
    // The name also fills the remark, so AssignByRemark finds the new employee by remark as well.
    SetFieldTextValue(t.Stam, "OPMERKING", name);
    SetFieldTextValue(t.Stam, "AFKORTING", name);
    SetFieldTextValue(t.Stam, "KLEUR", QString());
    SetFieldTextValue(t.Stam, "TARIEFFACT", QString());
    SetFieldTextValue(t.Stam, "TOEGANG", access);
    SetFieldTextValue(t.Stam, "PASSWORD", QString());
    t.Stam.Post();
    t.Stam.FlushTable();
    return true;
  } catch (const std::exception& e) {
    Log(ExceptionText(e));
    try {
      // On failure, a record left in edit mode is cancelled. Errors from that cleanup are
      // swallowed so that false is still returned.
      if (TdmDBase* dm = DmDBase(); dm && TdmDBase::IsEditing(dm->tblStam)) dm->tblStam.Cancel();
    } catch (const std::exception&) {
    }
    return false;
  }
}

// A blank login would match a blank remark once both are trimmed. The emptiness test sends it to
// AssignByName instead, which ignores blanks.
void TMedewerker::AssignByRemark(const QString& login) {
  // The employee found by the remark is taken as it is: going by its name would pick the
  // first of two employees of the same name.
  if (const TStamObjPtr found = StamMedewerkers().FindByRemark(login);
      found && !login.trimmed().isEmpty())
    AssignEmployee(*found);
  else
    AssignByName(login);
}

void TMedewerker::LoadAuthorisations() {
  THourglass hourglass;
  TStamTables t = StamTables();
  TControlsSuspender suspend(t.Stam);
  // The master lists are reloaded first; the four Autor lists are then filled for this employee's
  // ID.
  StamMedewerkers().LoadFromTable();
  StamAfdelingen().LoadFromTable();
  StamKlanten().LoadFromTable();
  StamActiviteiten().LoadFromTable();
  StamProducten().LoadFromTable();
  AutorKlanten().LoadSelectionFromTable(*this);
  AutorActiviteiten().LoadSelectionFromTable(*this);
  AutorProducten().LoadSelectionFromTable(*this);
  AutorAfdelingen().LoadSelectionFromTable(*this);
}

void TMedewerker::SaveAuthorisations() {
  try {
    AutorKlanten().SaveSelectionToTable(*this);
    AutorActiviteiten().SaveSelectionToTable(*this);
    AutorProducten().SaveSelectionToTable(*this);
    AutorAfdelingen().SaveSelectionToTable(*this);
  } catch (const std::exception& e) {
    // An exception ends the remaining saves. For example, a failure in AutorActiviteiten leaves
    // AutorProducten and AutorAfdelingen unsaved, while AutorKlanten stays saved.
    LogAndShow(Tr("FOUT tijdens wegschrijven stamgegevens:") + ExceptionText(e));
  }
}

bool TMedewerker::PasswordMatches(const QString& text) const {
  // Letter case is ignored: "Geheim" matches "GEHEIM". An empty stored password matches only an
  // empty text.
  return text.toUpper() == Password.toUpper();
}

void TMedewerker::FillScopeChoices(QStringList& strings) const {
  strings.clear();
  const QString current = Tr("Huidige ");
  strings << current + FlexFldMedewerker().CaptionNoAmp();
  // tgAfdeling adds the department scope; tgBedrijf adds it and "Iedereen". Any other access
  // leaves only the employee's own scope.
  if (Toegang == tgAfdeling || Toegang == tgBedrijf)
    strings << current + FlexFldAfdeling().CaptionNoAmp();
  if (Toegang == tgBedrijf) strings << Tr("Iedereen");
}

}  // namespace hb
