// TBeheer: what the master data window decides — its ten pages, the page changes, the record
// actions on URSTAM, the membership pages and the per-employee overview — without a screen.
//
//   TBeheer b;                       // on the data module's tables
//   b.ChangePage(2);                 // customers: URSTAM filtered on "K", name order
//   b.Insert(); ...; b.Post();       // a new customer with the next ID
//   b.ChangePage(7);                 // customer -> authorised employees
//   b.SelectGroup("Shop"); b.MoveMembers({"Jan"}, true);
//   if (b.Close()) ...               // saves, checks missing authorisations
//
// Pages and modes:
//
//   page 0 employees  mode 0   page 5 employee overview          mode 9
//   page 1 depts      mode 4   page 6 department -> members      mode 8
//   page 2 customers  mode 1   page 7 customer -> authorised     mode 5
//   page 3 activities mode 2   page 8 activity -> authorised     mode 6
//   page 4 products   mode 3   page 9 product -> authorised      mode 7
//
// The record pages edit the rows of URSTAM in place through the data module's table; the
// window binds its controls to that table. A page change and closing are refused while a row
// is being edited or inserted. Membership changes are kept in memory and written for the item
// they were made on when another item, another page or closing comes.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "data/stamlist.h"

namespace hb {

enum class TBeheerPageKind { Record, Overview, Members };

struct TBeheerPageDef {
  int Mode;
  TStamType Type;
  TBeheerPageKind Kind;
  const char* InitialCaption;
};

constexpr int kBeheerPageCount = 10;
const TBeheerPageDef& BeheerPage(int page);
// The page of a mode; -1 for any other value.
int BeheerPageOfMode(int mode);

// The accelerator letter of a caption (the character after a single "&"), upper-cased; a
// null character when there is none.
QChar AcceleratorOf(const QString& caption);
// The caption with "&" before its first character whose upper-case form is not in taken
// (which then gets it); unchanged when every character is taken.
QString WithFreeAccelerator(const QString& caption, QString& taken);
// The ten page captions: the flexible fields' captions for the record pages, "<type> aut."
// with a free accelerator for the others.
QStringList BeheerPageCaptions();
// Whether a page is shown: the customer, activity and product pages only while their
// flexible field is in use.
bool BeheerPageVisible(int page);

// A Windows RGB colour (0x00BBGGRR) as QColor and back; an unreadable KLEUR text is white.
QColor ColourOfRgb(qint64 rgb);
qint64 RgbOfColour(const QColor& colour);
qint64 KleurValue(const QString& text);

// What a membership page shows.
struct TMembersView {
  QString GroupLabel, MembersLabel, NonMembersLabel;
  bool GroupEnabled = false;
  QStringList Groups;
  QString Selected;  // the selected group entry, empty when none
  bool ListsEnabled = false;
  QStringList Members, NonMembers;  // sorted
};

// What the employee overview shows.
struct TOverviewView {
  QStringList Employees;
  QString Selected;  // empty when none
  QStringList Klanten, Activiteiten, Producten, Afdelingen;
  bool ListsEnabled = false;
  bool ProfileToClipboard = false;  // "Profiel->Klembord" enabled
  bool ClipboardToProfile = false;  // "Klembord->Profiel" enabled
  QString CopiedName;
};

class TBeheer {
 public:
  TBeheer();
  ~TBeheer();
  TBeheer(const TBeheer&) = delete;
  TBeheer& operator=(const TBeheer&) = delete;

  int Page() const { return page_; }
  int Mode() const { return mode_; }
  const TBeheerPageDef& Def() const { return BeheerPage(page_); }
  bool OnRecordPage() const { return Def().Kind == TBeheerPageKind::Record; }
  // The URSTAM row is being edited or inserted.
  bool Editing() const;
  bool Changed() const { return changed_; }

  // The window opens: flag and state as after creation (call before the first page change).
  void Activate();
  // A page change: false (nothing done) while the row is being edited. Otherwise pending
  // changes are saved and the new page is set up.
  bool ChangePage(int page);
  // Writes the pending membership changes, or asks what to do with an edited row.
  void SavePending();

  // ---- membership pages
  const TMembersView& Members() const { return members_; }
  // Selects an entry of the group list (empty: none), after saving pending changes.
  void SelectGroup(const QString& displayName);
  qint64 SelectedItemId() const { return itemId_; }
  // Moves the named employees to the members (or back); true when anything moved.
  bool MoveMembers(const QStringList& names, bool toMembers);
  bool MoveAllMembers(bool toMembers);

  // ---- employee overview
  const TOverviewView& Overview() const { return overview_; }
  void SelectOverviewEmployee(const QString& name);
  // The authorisation editor for the selected employee and type (2, 3, 4 or 5).
  void AuthoriseSelected(TStamType type);
  void ProfileToClipboard();
  // Asks, then gives the selected employee the remembered employee's authorisations.
  void ClipboardToProfile();

  // ---- record pages
  bool CanInsert() const;
  bool CanEdit() const;
  bool CanDelete() const;  // browsing a page with rows
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  // Asks, deletes the row and the hours booked on it; false when nothing was deleted.
  bool Delete();
  // While the row is edited and AFKORTING is empty: the first four characters of OBJECT.
  void ProposeAbbreviation();
  // The colour dialog for KLEUR; a row that was not being edited is posted at once.
  bool ChooseColour();
  // The colour of the current row.
  QColor RowColour() const;

  // Closing: false while editing, or when the missing authorisations were not accepted.
  bool Close();

 private:
  void SetupRecordPage();
  void SetupMembersPage();
  void SetupOverviewPage();
  void LoadEmployees();

  int page_ = 0;
  int mode_ = 0;
  bool changed_ = false;
  // Membership pages.
  TMembersView members_;
  TStamList group_{stKlant};
  TStamList employees_{stMedewerker};
  TStamList memberList_{stMedewerker};
  TStamList nonMemberList_{stMedewerker};
  TStamType itemType_ = stGeen;
  qint64 itemId_ = 0;
  // Overview.
  TOverviewView overview_;
  qint64 copiedId_ = 0;
};

}  // namespace hb
