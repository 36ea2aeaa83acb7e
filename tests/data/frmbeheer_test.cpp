// The master data window on a real data folder, driven with mouse and keys; the rows it
// writes are read back by an independent reader (python3-dbfread).
#include "data/frmbeheer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "data/frmmedewautor.h"
#include "data/medewerker.h"
#include "dbf/dbfdataset.h"
#include "platform/dbcontrols.h"
#include "stamdb_fixture.h"

namespace {

using hb::TDialogAnswer;

// "TYPE|ID|OBJECT|AFKORTING|KLEUR|OVERHEAD|TOEGANG" of each live row of a master data
// table (the MaxID row left out), or "MEDEWERKER|KLANT" of an hour table, sorted.
QStringList ReadRows(const QString& dbf, bool hours) {
  // ReadRows runs python3 with dbfread on the file on disk, so the checks cover the written bytes,
  // not what the program's own dataset layer reads back. The argument "uren" selects the hour
  // layout. Otherwise MaxID rows (TYPE I) are skipped, and IDs go through int() to lose leading
  // zeros, e.g. "0000000020" becomes 20.
  QProcess py;
  py.start("/usr/bin/python3",
           {"-c",
            "import sys, dbfread\n"
            "t = dbfread.DBF(sys.argv[1], ignore_missing_memofile=True)\n"
            "rows = []\n"
            "for r in t:\n"
            "  g = lambda f: str(r.get(f) or '').strip()\n"
            "  if sys.argv[2] == 'uren':\n"
            "    rows.append(str(int(g('MEDEWERKER'))) + '|' + str(int(g('KLANT'))))\n"
            "  elif g('TYPE') != 'I':\n"
            "    rows.append('|'.join([g('TYPE'), str(int(g('ID'))), g('OBJECT'), g('AFKORTING'),\n"
            "                          g('KLEUR'), g('OVERHEAD'), g('TOEGANG')]))\n"
            "rows.sort()\n"
            "print('\\n'.join(rows))\n",
            dbf, hours ? "uren" : "stam"});
  // If python3 or dbfread is missing, stdout is empty and the comparisons fail instead of the test
  // crashing. The output lines are sorted, so record order never matters.
  py.waitForFinished();
  return QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Child looks a widget up by object name. When it is missing it records a non-fatal failure naming
// it and returns nullptr.
template <class T>
T* Child(QWidget* parent, const QString& name) {
  T* child = parent->findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name.toStdString();
  return child;
}

// Entries returns the text of every row in display order.
QStringList Entries(const QListWidget* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
  return entries;
}

// ClickItem clicks the centre of the first exact match. Its ASSERT only leaves this helper, and
// the calling test goes on.
void ClickItem(QListWidget* list, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
  const auto items = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(items.isEmpty()) << text.toStdString();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                    list->visualItemRect(items.first()).center());
}

// A single click selects the item first, then the double click is sent at the same point.
void DoubleClickItem(QListWidget* list, const QString& text) {
  const auto items = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(items.isEmpty()) << text.toStdString();
  const QPoint pos = list->visualItemRect(items.first()).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pos);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);
}

// The fixture owns one window at a time through frm.
class BeheerTest : public hbtest::StamDbTest {
 protected:
  // The window is destroyed before the base fixture's TearDown runs.
  void TearDown() override {
    frm.reset();
    StamDbTest::TearDown();
  }

  // Jan (access B, logged in) and Piet; a department, two customers, an activity and a
  // product; Jan may book on Shop, Bouwen and Huis and is in Verkoop; Piet booked on Shop.
  void OpenCompany() {
    // Shop carries the abbreviation SHP, which reappears in later expected rows. Jan has access B
    // and later logs in.
    AddStam("M", 1, "Jan", {{"TOEGANG", "B"}});
    AddStam("M", 2, "Piet");
    AddStam("G", 10, "Verkoop");
    AddStam("K", 20, "Shop", {{"AFKORTING", "SHP"}});
    AddStam("K", 21, "Garage");
    AddStam("A", 30, "Bouwen");
    AddStam("P", 40, "Huis");
    AddAutor("G", 1, 10);
    AddAutor("K", 1, 20);
    AddAutor("A", 1, 30);
    AddAutor("A", 2, 30);
    AddAutor("P", 1, 40);
    AddAutor("P", 2, 40);
    Open();
    hb::LoadFlexFields();
    // Two hour rows for Piet on Shop: START 1000 and 8200, STOP 4600 and 11800, one 7200 apart.
    // IdText gives the stored ID form.
    for (int i = 0; i < 2; ++i) {
      Dm().tblUren.Append();
      Dm().tblUren.FieldByName("MEDEWERKER")->SetAsString(hb::TdmDBase::IdText(2));
      Dm().tblUren.FieldByName("KLANT")->SetAsString(hb::TdmDBase::IdText(20));
      Dm().tblUren.FieldByName("START")->SetAsString(QString::number(1000 + i * 7200));
      Dm().tblUren.FieldByName("STOP")->SetAsString(QString::number(4600 + i * 7200));
      Dm().tblUren.Post();
    }
    // ReloadAll runs after the hours are written. Jan is both login and current employee, which is
    // why the delete test cannot remove him.
    hb::ReloadAll();
    hb::LoginMedewerker().AssignEmployee(*hb::StamMedewerkers().FindById(1));
    hb::CurrentMedewerker().AssignEmployee(*hb::StamMedewerkers().FindById(1));
  }

  // Each Show replaces the previous window. It waits until the window is active so that key clicks
  // reach it.
  void Show(int mode) {
    frm = std::make_unique<hb::TfrmBeheer>();
    frm->ShowAtMode(mode);
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
  }

  // The tables are flushed before the outside reader opens the file, so it sees every posted row.
  QStringList Stam() {
    Dm().FlushTables();
    return ReadRows(data_ + "/URSTAM.DBF", false);
  }
  QStringList Hours() {
    Dm().FlushTables();
    return ReadRows(data_ + "/URUREN.DBF", true);
  }

  void ClickTab(int page) { QTest::mouseClick(frm->Tabs()->Tab(page), Qt::LeftButton); }
  QWidget* Focused() { return QApplication::focusWidget(); }
  template <class T>
  T* W(const QString& name) {
    return Child<T>(frm.get(), name);
  }
  // Grids are named "grd" plus the type letter. GridNames reads column 1 of each row, trimmed.
  QTableView* Grid(QChar letter) { return W<QTableView>(QString("grd") + letter); }
  QStringList GridNames(QChar letter) {
    QStringList names;
    QAbstractItemModel* m = Grid(letter)->model();
    for (int r = 0; r < m->rowCount(); ++r) names << m->index(r, 1).data().toString().trimmed();
    return names;
  }
  // ClickGridRow clicks the centre of the row's column-1 cell and fails when the name is absent.
  void ClickGridRow(QChar letter, const QString& name) {
    QTableView* grid = Grid(letter);
    const int row = GridNames(letter).indexOf(name);
    ASSERT_GE(row, 0) << name.toStdString();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 1)).center());
  }
  // Ctrl+A selects the field's text first, so the typed text replaces it.
  void Type(QWidget* w, const QString& text) {
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
  }
  // Close presses the Sluiten button, so it goes through the same path as the user.
  void Close() { QTest::mouseClick(W<QPushButton>("btnSluiten"), Qt::LeftButton); }

  std::unique_ptr<hb::TfrmBeheer> frm;
};

// "DescrKlant" renames the customer caption to "&Client", and "UseProduct" 0 hides the product
// page (4) and its authorisation page (9). Each caption gets its own accelerator: "Medewerker
// aut." gets E because M is already taken.
TEST_F(BeheerTest, PagesCarryTheFieldCaptionsAndHideUnusedTypes) {
  Ini("Fields", "DescrKlant", "&Client");
  Ini("Fields", "UseProduct", "0");
  OpenCompany();
  EXPECT_EQ(hb::BeheerPageCaptions(),
            QStringList({"&Medewerker", "A&fdeling", "&Client", "&Activiteit", "&Product",
                         "M&edewerker aut.", "Af&deling aut.", "C&lient aut.", "Ac&tiviteit aut.",
                         "P&roduct aut."}));
  Show(0);
  EXPECT_EQ(frm->windowTitle(), "Beheer");
  // Four tabs make a row, so page 5 opens the second row.
  EXPECT_EQ(frm->Tabs()->TabsPerRow(), 4);
  EXPECT_FALSE(frm->Tabs()->Tab(4)->isVisible());
  EXPECT_FALSE(frm->Tabs()->Tab(9)->isVisible());
  EXPECT_EQ(frm->Tabs()->RowOf(5), 1);  // the second row starts with the overview
  EXPECT_EQ(frm->Tabs()->RowOf(8), 1);
  EXPECT_EQ(W<QLabel>("lblGridK")->text(), "Client");
  EXPECT_EQ(W<QLabel>("lblTarief" + QString("M"))->text(), "TariefFactor");
  EXPECT_EQ(W<QLineEdit>("edtPasswordM")->echoMode(), QLineEdit::Password);

  // "Klant" with K and L taken gets A, the first free letter in any case, and A is added to taken.
  // When every letter is taken the text is returned unchanged.
  QString taken = "KL";
  EXPECT_EQ(hb::WithFreeAccelerator("Klant", taken), "Kl&ant");
  EXPECT_EQ(taken, "KLA");
  QString all = "ABC";
  EXPECT_EQ(hb::WithFreeAccelerator("cab", all), "cab");
  // "&&" is an escaped ampersand, so AcceleratorOf skips it and returns the letter after the
  // single "&".
  EXPECT_EQ(hb::AcceleratorOf("R&&D &Kosten"), 'K');
}

TEST_F(BeheerTest, RecordPagesAddChangeAndDeleteAnItemOfEachKind) {
  OpenCompany();
  // Each case gives the mode passed to Show, the page's type letter, a new name, a new name to
  // rename it to, and the abbreviation, which is the name's first four characters.
  const struct {
    int mode;
    QChar letter;
    const char* name;
    const char* renamed;
    const char* abbreviation;  // proposed on leaving the name field
  } cases[] = {
      {0, 'M', "Klaas", "Klaas V", "Klaa"},
      {4, 'G', "Inkoop", "Inkoop NL", "Inko"},
      {1, 'K', "Bakker", "Bakker BV", "Bakk"},
      {2, 'A', "Schilderen", "Verven", "Schi"},
      {3, 'P', "Consultancy", "Advies", "Cons"},
  };
  // The highest ID in OpenCompany is 40, so the five inserts get 41 to 45 in turn. The stored row
  // then reads "letter|id|name|abbreviation||F|F": no colour, with OVERHEAD and TOEGANG F.
  int id = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The lists were loaded last, so the filter letter is another type's.
    hb::ReloadAll();
    Show(c.mode);
    const QString letter(c.letter);
    QTableView* grid = Grid(c.letter);
    grid->setFocus();
    // Insert starts a new row: the grid and Sluiten are disabled and focus moves to the page's
    // name field.
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_TRUE(frm->Logic().Editing());
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(W<QPushButton>("btnSluiten")->isEnabled());
    EXPECT_EQ(Focused(), W<QWidget>("edtNaam" + letter));
    QTest::keyClicks(Focused(), c.name);
    QTest::keyClick(Focused(), Qt::Key_Tab);  // leaving the name field
    if (c.letter != 'M' && c.letter != 'G')  // (shown on the item pages only)
      EXPECT_EQ(W<QLineEdit>("edtAfkorting" + letter)->text(), c.abbreviation);
    // Ctrl+S posts the row and ends editing, and the ID field then shows the new ID.
    QTest::keyClick(Focused(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(frm->Logic().Editing());
    ++id;
    const QString stored =
        letter + "|" + QString::number(id) + "|" + c.name + "|" + c.abbreviation + "||F|F";
    EXPECT_TRUE(Stam().contains(stored)) << Stam().join("\n").toStdString();
    EXPECT_EQ(W<QLineEdit>("edtID" + letter)->text(), hb::TdmDBase::IdText(id));

    // Changed with Ctrl+E and Enter.
    ClickGridRow(c.letter, c.name);
    // Ctrl+E edits the clicked row; Return posts it.
    QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(frm->Logic().Editing());
    Type(Focused(), c.renamed);
    QTest::keyClick(Focused(), Qt::Key_Return);
    ASSERT_FALSE(frm->Logic().Editing());
    EXPECT_TRUE(GridNames(c.letter).contains(c.renamed));
    EXPECT_TRUE(Stam().contains(letter + "|" + QString::number(id) + "|" + c.renamed + "|" +
                                c.abbreviation + "||F|F"));

    // Deleted with Del after the question.
    ClickGridRow(c.letter, c.renamed);
    // The Yes is queued before Delete because the "wissen?" question comes before anything is
    // removed.
    dialogs_.Queue(TDialogAnswer::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(dialogs_.LastText(), QString("\"%1\" wissen?").arg(c.renamed));
    EXPECT_FALSE(GridNames(c.letter).contains(c.renamed));
    for (const QString& row : Stam()) EXPECT_FALSE(row.contains(c.renamed));
    Close();
    EXPECT_FALSE(frm->isVisible());
  }
}

// Show(1) opens page 2, the customers, listed in name order. While a row is being edited, both a
// tab click and close() are refused.
TEST_F(BeheerTest, EditingRefusesPageChangesAndClosingUntilPostedOrCancelled) {
  OpenCompany();
  Show(1);
  EXPECT_EQ(frm->CurrentPage(), 2);
  EXPECT_EQ(GridNames('K'), QStringList({"Garage", "Shop"}));  // name order
  ClickGridRow('K', "Shop");
  QTest::keyClick(Grid('K'), Qt::Key_E, Qt::ControlModifier);
  Type(Focused(), "Shop Centrum");
  ClickTab(3);
  EXPECT_EQ(frm->CurrentPage(), 2);
  EXPECT_TRUE(frm->Tabs()->Tab(2)->isChecked());
  frm->close();
  EXPECT_TRUE(frm->isVisible());
  // Escape cancels the edit and restores "Shop"; after that the page change goes through.
  QTest::keyClick(Focused(), Qt::Key_Escape);  // cancels the edit
  EXPECT_FALSE(frm->Logic().Editing());
  EXPECT_EQ(W<QLineEdit>("edtNaamK")->text(), "Shop");
  EXPECT_TRUE(frm->isVisible());
  ClickTab(3);
  EXPECT_EQ(frm->CurrentPage(), 3);
}

// Clicking the colour field of a row that is not being edited opens the colour dialog and posts
// the row at once. The colour is stored with red in the low byte: 0x30·65536 + 0x20·256 + 0x10 =
// 3153936.
TEST_F(BeheerTest, ColourChosenForARowThatWasNotEditedIsPostedAtOnce) {
  OpenCompany();
  Show(1);
  ClickGridRow('K', "Shop");
  dialogs_.QueueColor(QColor(0x10, 0x20, 0x30));
  QTest::mouseClick(W<QLineEdit>("edtKleurK"), Qt::LeftButton);
  EXPECT_FALSE(frm->Logic().Editing());
  EXPECT_TRUE(Stam().contains("K|20|Shop|SHP|3153936||"));  // 0x302010
  EXPECT_EQ(W<QLineEdit>("edtKleurK")->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));

  // While editing the button sets the colour and the row waits for Ctrl+S; Cancel in the
  // dialog changes nothing.
  QTest::keyClick(Grid('K'), Qt::Key_E, Qt::ControlModifier);
  // The first button press meets the queued Cancel and changes nothing. The second sets pure red,
  // stored as 255, which stays unposted until Ctrl+S.
  dialogs_.Queue(TDialogAnswer::Cancel);
  QTest::mouseClick(W<QToolButton>("btnKleurK"), Qt::LeftButton);
  dialogs_.QueueColor(QColor(255, 0, 0));
  QTest::mouseClick(W<QToolButton>("btnKleurK"), Qt::LeftButton);
  EXPECT_TRUE(frm->Logic().Editing());
  QTest::keyClick(Focused(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Stam().contains("K|20|Shop|SHP|255||"));
}

// Shop has Piet's two hour rows, so Delete asks with No as the default. No keeps both the item and
// its hours.
TEST_F(BeheerTest, DeletingAnItemWithHoursAsksWithNoAsDefault) {
  OpenCompany();
  Show(1);
  ClickGridRow('K', "Shop");
  dialogs_.Queue(TDialogAnswer::No);
  QTest::keyClick(Grid('K'), Qt::Key_Delete);
  ASSERT_EQ(dialogs_.Shown().size(), 1);
  EXPECT_EQ(dialogs_.LastText(), "Er zijn uren geboekt op \"Shop\", doorgaan met verwijderen?");
  EXPECT_FALSE(dialogs_.Shown().back().defaultYes);
  EXPECT_EQ(Hours(), QStringList({"2|20", "2|20"}));
  EXPECT_EQ(GridNames('K'), QStringList({"Garage", "Shop"}));

  // Yes removes Shop together with both of its hour rows.
  dialogs_.Queue(TDialogAnswer::Yes);
  ClickGridRow('K', "Shop");
  QTest::keyClick(Grid('K'), Qt::Key_Delete);
  EXPECT_EQ(GridNames('K'), QStringList({"Garage"}));
  EXPECT_TRUE(Hours().isEmpty());
  EXPECT_FALSE(Stam().join(",").contains("Shop"));

  // The logged-in employee cannot be deleted; an empty page has no Delete.
  ClickTab(0);
  ClickGridRow('M', "Jan");
  dialogs_.Clear();
  QTest::keyClick(Grid('M'), Qt::Key_Delete);
  ASSERT_EQ(dialogs_.Shown().size(), 1);
  EXPECT_EQ(dialogs_.Shown().at(0).kind, hb::TDialogKind::Warning);
  EXPECT_TRUE(Stam().join(",").contains("M|1|Jan|"));
  ClickTab(1);
  ClickGridRow('G', "Verkoop");
  dialogs_.Queue(TDialogAnswer::Yes);
  QTest::keyClick(Grid('G'), Qt::Key_Delete);
  EXPECT_TRUE(GridNames('G').isEmpty());
  EXPECT_FALSE(frm->DatasetDelete->isEnabled());
  EXPECT_FALSE(frm->DatasetEdit->isEnabled());
  EXPECT_TRUE(frm->DatasetInsert->isEnabled());
}

TEST_F(BeheerTest, RenamingTheLoggedInEmployeeKeepsHisId) {
  OpenCompany();
  Show(0);
  ClickGridRow('M', "Jan");
  QTest::keyClick(Grid('M'), Qt::Key_E, Qt::ControlModifier);
  Type(Focused(), "Jan Smit");
  // The second access button stores TOEGANG A. It is clicked six pixels from its left edge so that
  // the click lands on the indicator.
  auto* department = W<QRadioButton>("rgToegangM_1");
  EXPECT_EQ(department->text(), "alle medew. van afdeling");
  QTest::mouseClick(department, Qt::LeftButton, {}, QPoint(6, department->height() / 2));
  QTest::keyClick(Focused(), Qt::Key_S, Qt::ControlModifier);
  // The abbreviation was empty: the name proposes one.
  EXPECT_TRUE(Stam().contains("M|1|Jan Smit|Jan|||A")) << Stam().join("\n").toStdString();
}

TEST_F(BeheerTest, MembershipsMoveByDragButtonsAndDoubleClickAndAreSavedForTheirItem) {
  OpenCompany();
  // Show(5) opens page 7, customer to authorised employees. The member lists stay disabled until
  // an item is chosen.
  Show(5);  // customer -> authorised employees
  EXPECT_EQ(frm->CurrentPage(), 7);
  auto* groups = W<QListWidget>("lbxGroep");
  auto* members = W<hb::TAutorListBox>("lbxLeden");
  auto* others = W<hb::TAutorListBox>("lbxOverig");
  EXPECT_EQ(W<QLabel>("lblGroep")->text(), "Klant");
  EXPECT_EQ(W<QLabel>("lblLeden")->text(), "geautoriseerde medew.");
  EXPECT_EQ(Entries(groups), QStringList({"Garage", "Shop"}));
  EXPECT_FALSE(members->isEnabled());  // no item chosen yet

  ClickItem(groups, "Shop");
  EXPECT_TRUE(members->isEnabled());
  EXPECT_EQ(Entries(members), QStringList({"Jan"}));
  EXPECT_EQ(Entries(others), QStringList({"Piet"}));

  // Piet dragged onto the members.
  ClickItem(others, "Piet");
  const QPoint start = others->visualItemRect(others->item(0)).center();
  QTest::mousePress(others->viewport(), Qt::LeftButton, {}, start);
  QTest::mouseMove(others->viewport(), start + QPoint(3, 0));
  QTest::mouseMove(others->viewport(), start + QPoint(40, 20));
  const QPoint target = others->viewport()->mapFromGlobal(
      members->viewport()->mapToGlobal(members->viewport()->rect().center()));
  QTest::mouseRelease(others->viewport(), Qt::LeftButton, {}, target);
  EXPECT_EQ(Entries(members), QStringList({"Jan", "Piet"}));
  EXPECT_TRUE(frm->Logic().Changed());

  // Choosing Garage stores Shop's members first.
  ClickItem(groups, "Garage");
  EXPECT_EQ(Entries(members), QStringList());
  EXPECT_TRUE(AutorRows().contains("K|2|20"));
  EXPECT_FALSE(AutorRows().contains("K|2|21"));
  // The add-all button fills Garage's members with both employees; the remove button sends the
  // selected Jan back.
  QTest::mouseClick(W<QToolButton>("btnAllesToevoegen"), Qt::LeftButton);
  EXPECT_EQ(Entries(members), QStringList({"Jan", "Piet"}));
  ClickItem(members, "Jan");
  QTest::mouseClick(W<QToolButton>("btnVerwijderen"), Qt::LeftButton);
  EXPECT_EQ(Entries(others), QStringList({"Jan"}));

  // Department members, by a double click; saved on the page change.
  ClickTab(6);
  EXPECT_EQ(AutorRows(),
            QStringList({"A|1|30", "A|2|30", "G|1|10", "K|1|20", "K|2|20", "K|2|21", "P|1|40",
                         "P|2|40"}));
  EXPECT_EQ(W<QLabel>("lblLeden")->text(), "bevat medewerkers");
  ClickItem(groups, "Verkoop");
  DoubleClickItem(others, "Piet");
  EXPECT_EQ(Entries(members), QStringList({"Jan", "Piet"}));
  // Closing the window saves Piet's new Verkoop membership as G|2|10.
  Close();
  EXPECT_FALSE(frm->isVisible());
  EXPECT_TRUE(AutorRows().contains("G|2|10"));
}

TEST_F(BeheerTest, ProfileCopiedFromOneEmployeeToAnother) {
  OpenCompany();
  // Show(9) opens the profile page with Jan selected. Paste stays disabled until a profile has
  // been copied.
  Show(9);
  auto* employees = W<QListWidget>("lbxMedewerkers");
  EXPECT_EQ(Entries(employees), QStringList({"Jan", "Piet"}));
  EXPECT_EQ(employees->currentItem()->text(), "Jan");
  EXPECT_EQ(Entries(W<QListWidget>("lbxAutorKlanten")), QStringList({"Shop"}));
  EXPECT_EQ(Entries(W<QListWidget>("lbxAutorAfdelingen")), QStringList({"Verkoop"}));
  auto* copy = W<QPushButton>("btnProfielKlembord");
  auto* paste = W<QPushButton>("btnKlembordProfiel");
  EXPECT_TRUE(copy->isEnabled());
  EXPECT_FALSE(paste->isEnabled());
  QTest::mouseClick(copy, Qt::LeftButton);
  ClickItem(employees, "Piet");
  EXPECT_EQ(Entries(W<QListWidget>("lbxAutorKlanten")), QStringList());

  // The copy question defaults to No. No leaves Piet's lists empty; Yes gives him Jan's Shop and
  // Verkoop rows.
  dialogs_.Queue(TDialogAnswer::No);
  QTest::mouseClick(paste, Qt::LeftButton);
  EXPECT_EQ(dialogs_.LastText(), "Autorisatie kopiëren van Jan naar Piet?");
  EXPECT_FALSE(dialogs_.Shown().back().defaultYes);
  EXPECT_EQ(Entries(W<QListWidget>("lbxAutorKlanten")), QStringList());
  dialogs_.Queue(TDialogAnswer::Yes);
  QTest::mouseClick(paste, Qt::LeftButton);
  EXPECT_EQ(Entries(W<QListWidget>("lbxAutorKlanten")), QStringList({"Shop"}));
  EXPECT_EQ(AutorRows(), QStringList({"A|1|30", "A|2|30", "G|1|10", "G|2|10", "K|1|20", "K|2|20",
                                      "P|1|40", "P|2|40"}));
}

TEST_F(BeheerTest, CancelInTheMissingAuthorisationsKeepsTheWindowOpen) {
  OpenCompany();
  QStringList shown;
  bool goOn = false;
  // On close the missing-authorisation check runs. Only Garage is listed, because the other items
  // have rows. Answering false keeps the window open.
  hb::SetNotAuthorWindow([&](const QStringList& items) {
    shown = items;
    return goOn;
  });
  Show(2);
  Close();
  EXPECT_EQ(shown, QStringList({"K - Garage"}));
  EXPECT_TRUE(frm->isVisible());
  // A successful close resets the filter to ' ', restores the TYPEID index and stores the width
  // under BeheerForm in the second ini.
  goOn = true;
  Close();
  EXPECT_FALSE(frm->isVisible());
  EXPECT_EQ(Dm().StamFilter().Letter(), ' ');
  EXPECT_EQ(Dm().tblStam.IndexName(), "TYPEID");
  EXPECT_EQ(hb::SecondIni().ReadString("BeheerForm", "Width"), QString::number(frm->width()));
}

// Run under Xvfb (QT_QPA_PLATFORM=xcb) to look at the pages: /tmp/hb_beheer_<page>.png.
TEST_F(BeheerTest, DISABLED_ScreenshotOfEveryPage) {
  OpenCompany();
  Show(0);
  frm->resize(760, 560);
  // Page 7 selects Shop so that the member lists have content. Page 2 is put into editing for its
  // picture and cancelled afterwards, so the next tab click is not refused.
  for (int page = 0; page < hb::kBeheerPageCount; ++page) {
    ClickTab(page);
    if (page == 7) ClickItem(W<QListWidget>("lbxGroep"), "Shop");
    if (page == 2) {
      ClickGridRow('K', "Shop");
      QTest::keyClick(Grid('K'), Qt::Key_E, Qt::ControlModifier);
    }
    QTest::qWait(100);
    frm->grab().save(QString("/tmp/hb_beheer_%1.png").arg(page));
    if (page == 2) QTest::keyClick(Focused(), Qt::Key_Escape);
  }
}

}  // namespace
