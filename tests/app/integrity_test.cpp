// No hour is lost, misfiled or half-written: the main window and the entry dialog on a real
// data folder, with employees and items of the same name, items taken out of an employee's
// authorisations, pastes into another employee's week, blocked weeks, quantities too large
// to store and a write that fails halfway through several days.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/frmmain.h"
#include "app/mainwindowfixture.h"
#include "app/frmproject.h"
#include "controls/planbox.h"
#include "data/autorisatie.h"
#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "platform/dialogservice.h"
#include "platform/inifile.h"
#include "platform/osfile.h"
#include "platform/singleinstance.h"
#include "support/persinstellingen.h"
#include "timereg/actierec.h"
#include "timereg/mainobj.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/pathcontext.h"

namespace {

using hb::TXAction;

const QDate kMonday(2005, 3, 14);  // week 11 of 2005
// The sample data: employees 1..3, customers 4..6, activities 7..9, products 10..12; the
// login employee TEST is 13 and may book on all sample items.
constexpr qint64 kTest = 13;

class Integrity : public hbtest::TMainWindowFixture {
 protected:
  void SetUp() override {
    TMainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    frm->SetCalendarDate(kMonday);
  }
  void TearDown() override {
    hb::OsFileFaults().Reset();
    TMainWindowFixture::TearDown();
  }

  hb::TXPlanbox* Pb() { return frm->Planner(); }
  hb::TfrmProject* Dlg() { return frm->ProjectDialog(); }
  QPoint CellPoint(int col, int row) {
    const auto& g = Pb()->Geometry();
    return {col * g.ColWidth + g.ColWidth / 2, row * g.RowHeight + 2};
  }
  // Runs `steps` once the modal entry dialog is up; a dialog still open after them is
  // cancelled (after noting that it was).
  void WhenDialogShown(std::function<void()> steps) {
    QTimer::singleShot(0, Dlg(), [this, steps] {
      Dlg()->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(Dlg()));
      steps();
      stayedOpen = Dlg()->isVisible();
      if (stayedOpen) Dlg()->reject();
    });
  }
  void ClickOK() { QTest::mouseClick(Dlg()->btnOK(), Qt::LeftButton); }
  static void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  static void Choose(QComboBox* box, const QString& text) {
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box->setCurrentIndex(at);
  }
  // Drags over the cells from (left, top) to (right, bottom) and answers the entry dialog.
  void Draw(int left, int top, int right, int bottom, std::function<void()> steps = nullptr) {
    Pb()->verticalScrollBar()->setValue(top * Pb()->Geometry().RowHeight);
    QWidget* grid = Pb()->GridArea();
    QTest::mousePress(grid, Qt::LeftButton, {}, CellPoint(left, top));
    QTest::mouseMove(grid, CellPoint(left, top + 1));
    QTest::mouseMove(grid, CellPoint(right, bottom));
    WhenDialogShown(steps ? steps : [this] { ClickOK(); });
    QTest::mouseRelease(grid, Qt::LeftButton, {}, CellPoint(right, bottom));
  }

  QStringList Stored() { return hbtest::StoredPeriods(folder.Data("URUREN.DBF"), true); }
  // A field of a stored record, read through the hour table.
  QString StoredField(int recNr, const char* field) {
    dm->tblUren.SetRecNo(recNr);
    return dm->tblUren.FieldByName(field)->AsString().trimmed();
  }

  // A master data item added as the master data window does; returns its ID.
  qint64 AddItem(char type, const QString& name) {
    dm->StamFilter().SetLetter(type);
    dm->tblStam.Append();
    dm->tblStam.FieldByName("OBJECT")->SetAsString(name);
    dm->tblStam.Post();
    dm->StamFilter().Reset();
    hb::ReloadAll();
    const hb::TStamList& list = type == 'M' ? hb::StamMedewerkers()
                                : type == 'K' ? hb::StamKlanten()
                                : type == 'G' ? hb::StamAfdelingen()
                                              : hb::StamActiviteiten();
    qint64 id = 0;
    for (int i = 0; i < list.Count(); ++i) id = std::max<qint64>(id, list.Items(i)->ID);
    return id;
  }
  // The employee's bookable customers, activities and products.
  void Authorise(qint64 employee, QList<qint64> klanten, QList<qint64> activiteiten,
                 QList<qint64> producten) {
    hb::ReloadAll();
    const hb::TStamObjPtr emp = hb::StamMedewerkers().FindById(employee);
    ASSERT_TRUE(emp);
    const struct {
      hb::TStamType type;
      const hb::TStamList& all;
      QList<qint64> ids;
    } parts[] = {{hb::stKlant, hb::StamKlanten(), klanten},
                 {hb::stActiviteit, hb::StamActiviteiten(), activiteiten},
                 {hb::stProduct, hb::StamProducten(), producten}};
    for (const auto& p : parts) {
      hb::TStamList selection(p.type);
      for (qint64 id : p.ids) selection.Add(p.all.FindById(id));
      selection.SaveSelectionToTable(*emp);
    }
  }

  bool stayedOpen = false;
};

// A block's customer that its employee may no longer book on stays on the block when the
// block is edited, unless the user picks another.
TEST_F(Integrity, EditingKeepsAnItemNoLongerBookable) {
  Draw(1, 32, 1, 35, [this] {
    Choose(Dlg()->cbxKlant(), "Klant2");
    ClickOK();
  });
  ASSERT_EQ(Pb()->Actions().size(), 1);
  TXAction* block = Pb()->Actions().first();
  const int recNr = frm->RecordOf(block)->RecNr;
  ASSERT_EQ(StoredField(recNr, "KLANT"), "0000000005");

  Authorise(kTest, {4, 6}, {7, 8, 9}, {10, 11, 12});
  frm->SelectEmployeeById(kTest);
  block = Pb()->Actions().first();
  Pb()->SelectAction(block);
  QString shown;
  WhenDialogShown([&] {
    shown = Dlg()->cbxKlant()->currentText();
    Type(Dlg()->edtWerkzaamheden(), "Nazorg");
    ClickOK();
  });
  frm->Action("actWijzigen")->trigger();
  EXPECT_EQ(shown, "Klant2 (niet meer te boeken)");
  EXPECT_EQ(Stored(), QStringList{"2005-03-14 08:00-09:00 Nazorg"});
  EXPECT_EQ(StoredField(recNr, "KLANT"), "0000000005");
}

// Two employees named TEST and two customers named Shop: each booking lands on the one
// chosen, found by ID.
TEST_F(Integrity, SameNamesAreToldApartByTheirIds) {
  const qint64 shop1 = AddItem('K', "Shop");
  const qint64 shop2 = AddItem('K', "Shop");
  const qint64 twin = AddItem('M', "TEST");
  ASSERT_NE(twin, kTest);
  Authorise(twin, {shop1, shop2}, {7}, {10});
  frm->SelectEmployee("TEST");  // the own one: the logged-in employee keeps his ID

  const hb::TOtherEmployeeChoice choice = hb::PrepareOtherEmployeeChoice();
  hb::StamAfdelingen().LoadFromTable();
  EXPECT_EQ(choice.IdOf("TEST"), kTest);
  EXPECT_EQ(choice.IdOf("TEST [1]"), twin);

  frm->SelectEmployeeById(twin);
  EXPECT_EQ(hb::CurrentMedewerker().ID, twin);
  EXPECT_EQ(hb::LoginMedewerker().ID, kTest);
  Draw(2, 36, 2, 39, [this] {
    EXPECT_EQ(Dlg()->cbxKlant()->findText("Shop [1]") >= 0, true);
    Choose(Dlg()->cbxKlant(), "Shop [1]");
    ClickOK();
  });
  ASSERT_EQ(Pb()->Actions().size(), 1);
  const int recNr = frm->RecordOf(Pb()->Actions().first())->RecNr;
  EXPECT_EQ(StoredField(recNr, "MEDEWERKER"), hb::TdmDBase::IdText(twin));
  EXPECT_EQ(StoredField(recNr, "KLANT"), hb::TdmDBase::IdText(shop2));
  // The logged-in TEST's week stays empty.
  frm->Action("actEigenmedewerker")->trigger();
  EXPECT_EQ(hb::CurrentMedewerker().ID, kTest);
  EXPECT_TRUE(Pb()->Actions().isEmpty());
}

// Moving a block in the dialog onto another is refused as creating one there is, and the
// dialog stays open; nothing is stored that the next week load would offer to delete.
TEST_F(Integrity, EditingIntoAnOccupiedPeriodIsRefused) {
  Draw(1, 32, 1, 35);
  Draw(1, 40, 1, 43);
  ASSERT_EQ(Pb()->Actions().size(), 2);
  Pb()->SelectAction(Pb()->Actions().first());
  WhenDialogShown([this] {
    Type(Dlg()->edtStarttijd(), "0930");
    Type(Dlg()->edtEindtijd(), "1030");
    ClickOK();
  });
  frm->Action("actWijzigen")->trigger();
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(dialogs.LastText().startsWith("Conflict: overlappende perioden"))
      << dialogs.LastText().toStdString();
  EXPECT_EQ(Stored(), (QStringList{"2005-03-14 08:00-09:00", "2005-03-14 10:00-11:00"}));
}

// Pasted records belong to the employee whose week is shown; an item that employee may not
// book on refuses the paste, naming it.
TEST_F(Integrity, PasteBelongsToTheWeekShown) {
  Draw(1, 32, 1, 35);  // Klant1, Activiteit1, Product1: Medewerker1 may book on them
  Draw(2, 32, 2, 35, [this] {
    Choose(Dlg()->cbxKlant(), "Klant2");
    ClickOK();
  });
  ASSERT_EQ(Pb()->Actions().size(), 2);
  Pb()->SelectAction(Pb()->Actions().first());
  frm->Copy(false);
  frm->SelectEmployeeById(1);
  frm->Paste();
  ASSERT_EQ(Pb()->Actions().size(), 1);
  const int recNr = frm->RecordOf(Pb()->Actions().first())->RecNr;
  EXPECT_EQ(StoredField(recNr, "MEDEWERKER"), "0000000001");

  frm->SelectEmployeeById(kTest);
  Pb()->SelectAction(Pb()->Actions().last());
  frm->Copy(false);
  ASSERT_EQ(frm->ClipboardList()[0]->Klant->ID, 5);
  frm->SelectEmployeeById(1);
  frm->SetCalendarDate(kMonday.addDays(7));
  dialogs.Clear();
  frm->Paste();
  EXPECT_TRUE(Pb()->Actions().isEmpty());
  EXPECT_EQ(dialogs.LastText(), "Klant 'Klant2' mag door Medewerker1 niet worden geboekt; er "
                                "is niets geplakt.");
  EXPECT_EQ(Stored().size(), 3);
}

// The stopwatch does not start when today's week is blocked: nothing it timed could be
// stored.
TEST_F(Integrity, StopwatchRefusesABlockedToday) {
  hb::SetNowClock([] { return hb::DateToMoment(QDate(2005, 3, 22)) + 9 / 24.0; });
  hb::ProgramIni().WriteString("Block", "Enabled", "1");
  hb::ProgramIni().WriteString("Block", "Date",
                               hb::DateTimeToStamp(hb::DateToMoment(QDate(2005, 3, 28))));
  frm->SetCalendarDate(QDate(2005, 3, 28));  // a week that is not blocked is shown
  bool shown = false;
  QTimer::singleShot(0, Dlg(), [&] {
    shown = Dlg()->isVisible();
    if (shown) Dlg()->reject();  // never leave the test waiting
  });
  frm->Action("actStopwatch")->trigger();
  QTest::qWait(20);
  EXPECT_FALSE(shown);
  EXPECT_EQ(dialogs.LastText(),
            "De huidige week is geblokkeerd: de stopwatch kan niet worden gestart.");
  EXPECT_TRUE(Stored().isEmpty());
}

// The Sunday that begins the planner's week belongs to the ISO week before it: with that
// week blocked, the Sunday cannot be booked while Monday can.
TEST_F(Integrity, TheSundayOfABlockedWeekIsBlocked) {
  hb::ProgramIni().WriteString("Block", "Enabled", "1");
  hb::ProgramIni().WriteString("Block", "Date", hb::DateTimeToStamp(hb::DateToMoment(kMonday)));
  frm->LoadWeek(true);
  ASSERT_TRUE(Pb()->isEnabled());
  Draw(0, 32, 0, 35);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(dialogs.LastText(), "13-03-2005 ligt in een geblokkeerde week en kan niet worden "
                                "geboekt.");
  EXPECT_TRUE(Stored().isEmpty());
  Draw(1, 32, 1, 35);
  EXPECT_EQ(Stored(), QStringList{"2005-03-14 08:00-09:00"});
}

// A quantity that AANTAL cannot hold is refused in the dialog before anything is written.
TEST_F(Integrity, QuantityTooLargeIsRefusedInTheDialog) {
  Draw(1, 32, 1, 35, [this] {
    Type(Dlg()->edtAantal(), "123456789");
    ClickOK();
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(dialogs.LastText(), "Veld 'Aantal': 123456789 is te groot om op te slaan.");
  EXPECT_TRUE(Stored().isEmpty());
  Draw(1, 32, 1, 35, [this] {
    Type(Dlg()->edtAantal(), "12345678");
    ClickOK();
  });
  EXPECT_EQ(Stored().size(), 1);
}

// Several days at once: when the write of one day fails, the user learns which days were
// stored and which not, and the week shows what the table holds.
TEST_F(Integrity, SeveralDaysTellWhichWereStored) {
  const int before = hb::OsFileFaults().WritesSeen;
  Draw(5, 32, 5, 35);
  const int oneStore = hb::OsFileFaults().WritesSeen - before;
  ASSERT_GT(oneStore, 2);
  hb::OsFileFaults().FailWriteAfter = oneStore + 2;  // within the second day's store
  Draw(1, 32, 3, 35);
  hb::OsFileFaults().Reset();
  const QString text = dialogs.LastText();
  EXPECT_TRUE(text.startsWith("Opgeslagen: 14-03-2005 8:00-9:00, 16-03-2005 8:00-9:00\n"
                              "Niet opgeslagen: 15-03-2005 8:00-9:00"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("zie log"));
  EXPECT_EQ(Stored(), (QStringList{"2005-03-14 08:00-09:00", "2005-03-16 08:00-09:00",
                                   "2005-03-18 08:00-09:00"}));
  EXPECT_EQ(Pb()->Actions().size(), 3);
  EXPECT_EQ(frm->WeekList().Count(), 3);
  EXPECT_EQ(frm->TotalLabel()->text(), "3:00");
}

// Cancelling "Andere medewerker" leaves the department list whole.
TEST_F(Integrity, CancellingAnotherEmployeeKeepsTheDepartments) {
  AddItem('G', "Verkoop");
  ASSERT_EQ(hb::StamAfdelingen().Count(), 1);
  QTimer::singleShot(0, [] {
    if (QWidget* dlg = QApplication::activeModalWidget()) qobject_cast<QDialog*>(dlg)->reject();
  });
  frm->Action("actOtherUser")->trigger();
  EXPECT_EQ(hb::StamAfdelingen().Count(), 1);
}

// The preference to copy the last work description is offered only while that field is in
// use.
TEST_F(Integrity, CopyWorkDescriptionPreferenceFollowsTheField) {
  hb::TFlexField& werkz = hb::FlexFldWerkzaamheden();
  const bool inUse = werkz.InUse;
  for (const bool use : {false, true}) {
    werkz.InUse = use;
    bool visible = !use;
    QTimer::singleShot(0, [&] {
      QWidget* dlg = QApplication::activeModalWidget();
      ASSERT_NE(dlg, nullptr);
      if (auto* chk = dlg->findChild<QCheckBox*>("chkCopyWerkz")) visible = !chk->isHidden();
      qobject_cast<QDialog*>(dlg)->reject();
    });
    frm->Action("actInstellingen")->trigger();
    EXPECT_EQ(visible, use);
  }
  werkz.InUse = inUse;
}

// Pictures for looking at (run under xvfb-run with --gtest_also_run_disabled_tests): the
// entry dialog editing a block whose customer is no longer bookable, and the refusal of a
// quantity that does not fit; writes /tmp/hb_integrity_*.png.
TEST_F(Integrity, DISABLED_ScreenshotsOfTheEntryDialog) {
  Draw(1, 32, 1, 35, [this] {
    Choose(Dlg()->cbxKlant(), "Klant2");
    ClickOK();
  });
  Authorise(kTest, {4, 6}, {7, 8, 9}, {10, 11, 12});
  frm->SelectEmployeeById(kTest);
  Pb()->SelectAction(Pb()->Actions().first());
  WhenDialogShown([this] {
    QTest::qWait(100);
    Dlg()->grab().save("/tmp/hb_integrity_kept.png");
    Dlg()->cbxKlant()->showPopup();
    QTest::qWait(100);
    if (QWidget* popup = QApplication::activePopupWidget())
      popup->grab().save("/tmp/hb_integrity_kept_list.png");
    Dlg()->cbxKlant()->hidePopup();
  });
  frm->Action("actWijzigen")->trigger();
}

}  // namespace
