/*
 * Drives an administration screen of ten pages listed in kPages. Record pages edit tblStam rows of
 * one type. Members pages move employees between the member and non-member lists of a chosen item.
 * The overview page shows one employee's selections and can copy a profile between employees.
 * TBeheer keeps the current page, item and a changed flag. ChangePage and SelectGroup call
 * SavePending first, so edits or moves are written for the item they were made on before the state
 * is replaced. Close refuses while a record is being edited, saves, asks about missing
 * authorisations and then resets the stam filter and index.
 */
#include "data/beheer.h"

#include <QCoreApplication>
#include <algorithm>
#include <set>

#include "data/autorisatie.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/stamtables.h"
#include "dbf/dbfdataset.h"
#include "util/messages.h"
#include "util/textfuncs.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmBeheer", text);
}

// The Mode numbers do not follow page order. BeheerPageOfMode maps a mode back to its page. The
// first five entries are the record pages, whose captions BeheerPageCaptions takes from the flex
// fields.
const TBeheerPageDef kPages[kBeheerPageCount] = {
    {0, stMedewerker, TBeheerPageKind::Record, "&Medewerkers"},
    {4, stAfdeling, TBeheerPageKind::Record, "A&fdelingen"},
    {1, stKlant, TBeheerPageKind::Record, "&Klanten"},
    {2, stActiviteit, TBeheerPageKind::Record, "A&ctiviteiten"},
    {3, stProduct, TBeheerPageKind::Record, "&Producten"},
    {9, stMedewerker, TBeheerPageKind::Overview, "M&edew. autor."},
    {8, stAfdeling, TBeheerPageKind::Members, "Af&d. medew."},
    {5, stKlant, TBeheerPageKind::Members, "K&lant autor."},
    {6, stActiviteit, TBeheerPageKind::Members, "Ac&tivit. autor."},
    {7, stProduct, TBeheerPageKind::Members, "P&roduct autor."},
};

TFlexField& FlexOfType(TStamType type) {
  switch (type) {
    case stMedewerker:
      return FlexFldMedewerker();
    case stAfdeling:
      return FlexFldAfdeling();
    case stKlant:
      return FlexFldKlant();
    case stActiviteit:
      return FlexFldActiviteit();
    // stProduct and any other type fall to the product fields.
    default:
      return FlexFldProduct();
  }
}

void SortNames(QStringList& names) {
  std::stable_sort(names.begin(), names.end(), TTextLess());
}

TdmDBase& Dm() {
  TdmDBase* dm = DmDBase();
  // Throws when no database is open. The read-only helpers below call DmDBase directly, so they
  // give a default instead of throwing.
  if (!dm) throw EStamListError("Geen database geopend");
  return *dm;
}

}  // namespace

const TBeheerPageDef& BeheerPage(int page) {
  // Out-of-range pages are clamped: -3 gives page 0, and 99 gives the last page.
  return kPages[std::clamp(page, 0, kBeheerPageCount - 1)];
}

int BeheerPageOfMode(int mode) {
  for (int page = 0; page < kBeheerPageCount; ++page) {
    if (kPages[page].Mode == mode) return page;
  }
  return -1;
}

QChar AcceleratorOf(const QString& caption) {
  // Stops one character before the end, so a trailing "&" has no accelerator. Example:
  // "A&fdelingen" gives 'F', and "R&&D" gives no letter.
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption.at(i) != '&') continue;
    if (caption.at(i + 1) == '&') {
      ++i;  // "&&" is a plain "&"
      continue;
    }
    return caption.at(i + 1).toUpper();
  }
  return QChar();
}

QString WithFreeAccelerator(const QString& caption, QString& taken) {
  // Marks the first character whose upper case is not yet taken, and adds it to `taken`. Example:
  // "Klant aut." with K taken becomes "K&lant aut.". The caption comes back unchanged when every
  // character is taken.
  for (int i = 0; i < caption.size(); ++i) {
    const QChar upper = caption.at(i).toUpper();
    if (taken.contains(upper)) continue;
    taken += upper;
    QString result = caption;
    result.insert(i, '&');
    return result;
  }
  return caption;
}

bool BeheerPageVisible(int page) {
  const TStamType type = BeheerPage(page).Type;
  // The customer, activity and product pages, both record and members, are shown only while their
  // flex field is in use.
  if (type == stKlant || type == stActiviteit || type == stProduct) return FlexOfType(type).InUse;
  return true;
}

QStringList BeheerPageCaptions() {
  QStringList captions;
  // Starts with "S" and "C" taken, plus the accelerators of the five record captions. The five
  // authorisation captions then get letters that none of these use.
  QString taken = "SC";
  for (int page = 0; page < 5; ++page) {
    captions << FlexOfType(kPages[page].Type).Caption;
    const QChar letter = AcceleratorOf(captions.back());
    if (!letter.isNull()) taken += letter;
  }
  for (TStamType type : {stMedewerker, stAfdeling, stKlant, stActiviteit, stProduct}) {
    captions << WithFreeAccelerator(FlexOfType(type).CaptionNoAmp() + Tr(" aut."), taken);
  }
  return captions;
}

QColor ColourOfRgb(qint64 rgb) {
  // Values outside 0..0xFFFFFF become kWit. The low byte is red, so 0x0000FF is pure red.
  if (rgb < 0 || rgb > 0xFFFFFF) rgb = TStamObj::kWit;
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

qint64 RgbOfColour(const QColor& colour) {
  return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

qint64 KleurValue(const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  // Text that is not a number, or lies outside 0..0xFFFFFF, gives kWit.
  return ok && value >= 0 && value <= 0xFFFFFF ? value : TStamObj::kWit;
}

// ---- TBeheer

TBeheer::TBeheer() = default;

TBeheer::~TBeheer() = default;

bool TBeheer::Editing() const {
  TdmDBase* dm = DmDBase();
  return dm && TdmDBase::IsEditing(dm->tblStam);
}

void TBeheer::Activate() {
  changed_ = false;
}

bool TBeheer::ChangePage(int page) {
  // An invalid page, or a record still being edited, leaves the page as it was.
  if (page < 0 || page >= kBeheerPageCount) return false;
  if (Editing()) return false;
  // Writes the old page's pending work before page_ and itemId_ are replaced.
  SavePending();
  THourglass hourglass;
  TDbfDataSet& stam = Dm().tblStam;
  {
    TControlsSuspender suspend(stam);
    page_ = page;
    mode_ = kPages[page].Mode;
    itemId_ = 0;
    switch (kPages[page].Kind) {
      case TBeheerPageKind::Record:
        SetupRecordPage();
        break;
      case TBeheerPageKind::Members:
        SetupMembersPage();
        break;
      case TBeheerPageKind::Overview:
        SetupOverviewPage();
        break;
    }
    // Cleared after setup, so the page always starts unchanged.
    changed_ = false;
  }
  return true;
}

void TBeheer::SetupRecordPage() {
  TdmDBase& dm = Dm();
  dm.tblStam.SetIndexName("TYPEOBJECT");
  // Shows only rows of this page's type letter, ordered by TYPEOBJECT.
  dm.StamFilter().SetLetter(StamtypeToChar(Def().Type));
  dm.tblStam.Refresh();
  dm.tblStam.First();
}

void TBeheer::LoadEmployees() {
  employees_.Clear();
  // The entries are shared with StamMedewerkers rather than copied.
  for (int i = 0; i < StamMedewerkers().Count(); ++i) employees_.Add(StamMedewerkers().Items(i));
}

void TBeheer::SetupMembersPage() {
  const TStamType type = Def().Type;
  const bool department = type == stAfdeling;
  members_ = TMembersView();
  members_.GroupLabel = FlexOfType(type).CaptionNoAmp();
  members_.MembersLabel = department ? Tr("bevat medewerkers") : Tr("geautoriseerde medew.");
  members_.NonMembersLabel = Tr("overige medewerkers");
  // Department pages always work. Other types work only while their authorisation is on, and
  // otherwise the lists stay empty.
  members_.GroupEnabled = department || AuthorisationOn(type);
  group_.SetType(type);
  memberList_.Clear();
  nonMemberList_.Clear();
  itemType_ = type;
  if (members_.GroupEnabled) {
    if (department) {
      // Department pages reload only employees, departments and memberships. Other types reload
      // everything.
      ReloadSome(rlMedewerkers | rlAfdelingen | rlAfdMedewerkers);
    } else {
      ReloadAll();
    }
    Dm().tblStam.SetIndexName("TYPEID");
    const TStamList* all = StamListOfType(type);
    for (int i = 0; i < all->Count(); ++i) group_.Add(all->Items(i));
    members_.Groups = group_.Names();
    // Starts with no item selected, so the member lists are disabled until a group is chosen.
    SelectGroup(QString());
    LoadEmployees();
  }
}

void TBeheer::SavePending() {
  // Nothing to do without moves or an open edit.
  if (!changed_ && !Editing()) return;
  switch (Def().Kind) {
    case TBeheerPageKind::Record:
      if (Editing()) {
        // On a record page the user decides, with Yes as the default.
        if (AskYesNo(Tr("Huidige record is gewijzigd, opslaan? "), true)) {
          Post();
        } else {
          Cancel();
        }
      }
      break;
    case TBeheerPageKind::Members:
      // Written for the item the changes were made on.
      if (changed_ && itemId_ != 0 && (itemType_ == stAfdeling || AuthorisationOn(itemType_))) {
        memberList_.AddAuthorisationsForItem(itemType_, itemId_);
        nonMemberList_.RemoveAuthorisationsForItem(itemType_, itemId_);
        if (itemType_ == stAfdeling) {
          // The new memberships are checked at once. In TYPMEDEW order, the one deleted can be the
          // membership just added.
          const QString report = CheckMultipleDepartments(true);
          if (!report.isEmpty())
            ShowWarning(Tr("Dubbele afdelingslidmaatschappen, zijn verwijderd (zie Log)") + "\n" +
                        report);
        }
      }
      break;
    case TBeheerPageKind::Overview:
      break;
  }
  // Cleared for every page kind, even when nothing was written.
  changed_ = false;
}

void TBeheer::SelectGroup(const QString& displayName) {
  // The moves of the previously selected item are written before its lists are cleared.
  SavePending();
  memberList_.Clear();
  nonMemberList_.Clear();
  members_.Members.clear();
  members_.NonMembers.clear();
  const TStamObjPtr item = displayName.isEmpty() ? nullptr : group_.FindByName(displayName);
  // An empty or unknown name disables the lists and forgets the item.
  if (!item) {
    members_.Selected.clear();
    members_.ListsEnabled = false;
    itemId_ = 0;
    return;
  }
  THourglass hourglass;
  members_.Selected = group_.DisplayNameOf(item.get());
  itemId_ = item->ID;
  itemType_ = Def().Type;
  memberList_.LoadMedewerkersFromTable(itemType_, itemId_);
  LoadEmployees();
  std::set<qint32> ids;
  for (int i = 0; i < memberList_.Count(); ++i) ids.insert(memberList_.Items(i)->ID);
  // Non-members are all employees whose ID is not among the members.
  for (int i = 0; i < employees_.Count(); ++i) {
    if (!ids.count(employees_.Items(i)->ID)) nonMemberList_.Add(employees_.Items(i));
  }
  members_.Members = memberList_.Names();
  members_.NonMembers = nonMemberList_.Names();
  members_.ListsEnabled = true;
}

bool TBeheer::MoveMembers(const QStringList& names, bool toMembers) {
  if (!members_.ListsEnabled) return false;
  TStamList& from = toMembers ? nonMemberList_ : memberList_;
  TStamList& to = toMembers ? memberList_ : nonMemberList_;
  bool moved = false;
  for (const QString& name : names) {
    // Names that are not in the source list are skipped. The views and changed_ are updated only
    // when something moved.
    const TStamObjPtr item = from.FindByName(name);
    if (!item) continue;
    from.Remove(item.get());
    to.Add(item);
    moved = true;
  }
  if (!moved) return false;
  members_.Members = memberList_.Names();
  members_.NonMembers = nonMemberList_.Names();
  changed_ = true;
  return true;
}

bool TBeheer::MoveAllMembers(bool toMembers) {
  // Names() is a copy, so MoveMembers can remove from the source list while it works through it.
  return MoveMembers(toMembers ? nonMemberList_.Names() : memberList_.Names(), toMembers);
}

// ---- overview

void TBeheer::SetupOverviewPage() {
  ReloadAll();
  Dm().tblStam.SetIndexName("TYPEID");
  LoadEmployees();
  overview_ = TOverviewView();
  overview_.Employees = employees_.Names();
  // A copied profile is forgotten whenever the overview page is set up again.
  copiedId_ = 0;
  // The first employee is selected at once, so the lists are filled on arrival.
  if (!overview_.Employees.isEmpty()) SelectOverviewEmployee(overview_.Employees.first());
}

void TBeheer::SelectOverviewEmployee(const QString& name) {
  overview_.Klanten.clear();
  overview_.Activiteiten.clear();
  overview_.Producten.clear();
  overview_.Afdelingen.clear();
  const TStamObjPtr employee = name.isEmpty() ? nullptr : employees_.FindByName(name);
  // An empty or unknown name also disables copying to the clipboard.
  if (!employee) {
    overview_.Selected.clear();
    overview_.ListsEnabled = false;
    overview_.ProfileToClipboard = false;
    return;
  }
  THourglass hourglass;
  overview_.Selected = employees_.DisplayNameOf(employee.get());
  const struct {
    TStamType type;
    QStringList* names;
  } lists[] = {{stKlant, &overview_.Klanten},
               {stActiviteit, &overview_.Activiteiten},
               {stProduct, &overview_.Producten},
               {stAfdeling, &overview_.Afdelingen}};
  for (const auto& l : lists) {
    // Types whose authorisation is off keep an empty list. Departments are always listed.
    if (l.type != stAfdeling && !AuthorisationOn(l.type)) continue;
    TStamList selection(l.type);
    selection.LoadSelectionFromTable(*employee);
    *l.names = selection.Names();
  }
  overview_.ListsEnabled = true;
  overview_.ProfileToClipboard = true;
}

void TBeheer::AuthoriseSelected(TStamType type) {
  const TStamObjPtr employee = employees_.FindByName(overview_.Selected);
  if (!employee) return;
  // The editor is opened by the employee's name, and the lists are reread afterwards to show its
  // result.
  EditAuthorisations(employee->Naam, type);
  SelectOverviewEmployee(overview_.Selected);
}

void TBeheer::ProfileToClipboard() {
  const TStamObjPtr employee = employees_.FindByName(overview_.Selected);
  if (!employee) return;
  // Remembered by ID, so the source is still found when its display name differs.
  copiedId_ = employee->ID;
  overview_.CopiedName = overview_.Selected;
  overview_.ClipboardToProfile = true;
}

void TBeheer::ClipboardToProfile() {
  const TStamObjPtr target = employees_.FindByName(overview_.Selected);
  const TStamObjPtr source = employees_.FindById(copiedId_);
  // Both employees must still be in the list.
  if (!target || !source) return;
  // The question defaults to No.
  if (!AskYesNo(FormatText(Tr("Autorisatie kopiëren van %s naar %s?"),
                           {overview_.CopiedName, overview_.Selected}),
                false))
    return;
  THourglass hourglass;
  TMedewerker from;
  from.AssignEmployee(*source);
  from.LoadAuthorisations();
  TMedewerker to;
  to.AssignEmployee(*target);
  to.SaveAuthorisations();
  // The lists are reread for the selected employee after the copy.
  SelectOverviewEmployee(overview_.Selected);
}

// ---- record pages

bool TBeheer::CanInsert() const {
  return OnRecordPage() && !Editing();
}

bool TBeheer::CanEdit() const {
  // Editing needs the same conditions as deleting: a record page, an active, non-empty table and
  // no edit already open.
  return CanDelete();
}

bool TBeheer::CanDelete() const {
  TdmDBase* dm = DmDBase();
  return OnRecordPage() && dm && dm->tblStam.Active() && !Editing() && !dm->tblStam.IsEmpty();
}

void TBeheer::Insert() {
  if (!CanInsert()) return;
  Dm().tblStam.Insert();
}

void TBeheer::Edit() {
  if (!CanEdit()) return;
  Dm().tblStam.Edit();
}

void TBeheer::Post() {
  if (!Editing()) return;
  Dm().tblStam.Post();
}

void TBeheer::Cancel() {
  if (!Editing()) return;
  Dm().tblStam.Cancel();
}

bool TBeheer::Delete() {
  if (!CanDelete()) return false;
  TDbfDataSet& stam = Dm().tblStam;
  const TStamType type = Def().Type;
  // Name and ID are read before the row is deleted.
  const QString name = FieldText(stam, "OBJECT").trimmed();
  const QString idText = FieldText(stam, "ID");
  // The logged-in employee can never be deleted.
  if (type == stMedewerker && TdmDBase::IdValue(idText, -1) == LoginMedewerker().ID) {
    ShowWarning(FormatText(
        Tr("\"%s\" is de aangemelde medewerker en kan daarom niet worden gewist."), {name}));
    return false;
  }
  bool yes;
  if (Dm().IsStamUsed(type, idText)) {
    // Yes deletes every employee's hours on the item: No is the safe default.
    yes = AskYesNo(
        FormatText(Tr("Er zijn uren geboekt op \"%s\", doorgaan met verwijderen?"), {name}),
        false);
  } else {
    yes = AskYesNo(FormatText(Tr("\"%s\" wissen?"), {name}), true);
  }
  if (!yes) return false;
  THourglass hourglass;
  stam.Delete();
  // After the row goes, the hours booked on it are deleted as well.
  Dm().DeleteHoursOfStam(type, idText);
  return true;
}

void TBeheer::ProposeAbbreviation() {
  if (!OnRecordPage() || !Editing()) return;
  TDbfDataSet& stam = Dm().tblStam;
  // Proposes an abbreviation only while editing, when the field is still empty and the name is not
  // blank. The abbreviation is the first kMaxAfkorting characters of the name.
  if (!FieldText(stam, "AFKORTING").trimmed().isEmpty()) return;
  const QString name = FieldText(stam, "OBJECT");
  if (name.trimmed().isEmpty()) return;
  SetFieldTextValue(stam, "AFKORTING", name.left(TStamObj::kMaxAfkorting));
}

QColor TBeheer::RowColour() const {
  TdmDBase* dm = DmDBase();
  // White when there is no open table, or when it is empty and no new row is being edited.
  if (!dm || !dm->tblStam.Active() || (dm->tblStam.IsEmpty() && !Editing()))
    return ColourOfRgb(TStamObj::kWit);
  return ColourOfRgb(KleurValue(FieldText(dm->tblStam, "KLEUR")));
}

bool TBeheer::ChooseColour() {
  if (!OnRecordPage()) return false;
  TDbfDataSet& stam = Dm().tblStam;
  if (!Editing() && stam.IsEmpty()) return false;
  QColor colour = RowColour();
  if (!Dialogs().ChooseColor(Tr("Kleur"), colour)) return false;
  const bool wasEditing = Editing();
  // Outside an edit, the change is posted at once. Inside an edit, it is left for the user to post
  // or cancel.
  if (!wasEditing) stam.Edit();
  SetFieldTextValue(stam, "KLEUR", QString::number(RgbOfColour(colour)));
  if (!wasEditing) stam.Post();
  return true;
}

// ---- closing

bool TBeheer::Close() {
  if (Editing()) return false;
  SavePending();
  // False when the user cancels the missing-authorisation question, in which case the screen stays
  // open.
  if (!CheckMissingAuthorisations()) return false;
  TdmDBase& dm = Dm();
  dm.StamFilter().Reset();
  dm.tblStam.SetIndexName("TYPEID");
  return true;
}

}  // namespace hb
