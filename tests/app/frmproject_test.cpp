// The entry dialog on a real data folder: typed times, the minimal time unit, mandatory
// fields, editing a block and new periods over several days, checked in URUREN.DBF.
#include "app/frmproject.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "controls/planbox.h"
#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "platform/dialogservice.h"
#include "platform/inifile.h"
#include "support/persinstellingen.h"
#include "timereg/actierec.h"
#include "timereg/mainobj.h"
#include "app/mainlogic.h"
#include "util/calendarfuncs.h"
#include <QToolButton>

namespace {

using hb::TDialogAnswer;
using hb::TXAction;
using hb::TXRect;

// Column 1 of the planner is this Monday and column 2 is Tuesday. Rows are 15-minute slots, so row
// 32 starts at 08:00.
const QDate kMonday(2005, 3, 14);  // week 11 of 2005

class FrmProjectTest : public ::testing::Test {
 protected:
  // The order matters: termination state and ini first, then the main object and flex fields, and
  // FirstStart must return empty text before the date and planner are set up on the data.
  void SetUp() override {
    hb::ResetApplicationTermination();
    hb::UsePersonalIni();
    hb::MainObj().Init();
    hb::LoadFlexFields();
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    hb::MainObj().SetDisplayedDate(kMonday);
    pb = std::make_unique<hb::TXPlanbox>();
    pb->SetColCount(7);
    pb->SetRowCount(hb::MainObj().RowsPerDay());
    pb->resize(800, 600);
    pb->show();
    // Each block carries its TActieRec in ActionObj. Adding a block writes that record to the
    // hours table.
    pb->OnAddAction = [this](TXAction* block, const TXRect&) {
      static_cast<hb::TActieRec*>(block->ActionObj)->PutActieRec(dm->tblUren);
    };
    // The end moment is the cell below the block's last row (Bottom + 1), and the start is its top
    // row. For rows 32 to 35 that is 09:00 and 08:00.
    pb->OnEditAction = [this](TXAction* block, const TXRect& r) {
      hb::TMainObj& m = hb::MainObj();
      static_cast<hb::TActieRec*>(block->ActionObj)
          ->PutActieRecPeriod(dm->tblUren, m.CellToDateTime(r.Bottom + 1, r.Right),
                              m.CellToDateTime(r.Top, r.Left));
    };
    pb->OnDeleteAction = [this](TXAction* block) {
      auto* rec = static_cast<hb::TActieRec*>(block->ActionObj);
      // Only records already stored (RecNr not 0) are deleted from the table.
      if (rec && rec->RecNr != 0) rec->DelActieRec(dm->tblUren);
    };
    frm = std::make_unique<hb::TfrmProject>();
    // The test owns each new record and hands the dialog a raw pointer to it. The pointer stays
    // valid until the fixture is destroyed.
    frm->OnNewRecord = [this](std::unique_ptr<hb::TActieRec> rec) {
      records.push_back(std::move(rec));
      return records.back().get();
    };
  }
  // The clock is reset first. The dialog and planner go before the data module their callbacks
  // write to, and termination is cleared for the next test.
  void TearDown() override {
    hb::SetNowClock(nullptr);
    frm.reset();
    pb.reset();
    dm.reset();
    hb::ResetApplicationTermination();
  }

  // Runs `steps` once the modal dialog is up and active.
  void WhenShown(std::function<void()> steps) {
    // singleShot(0) fires once the blocking call's modal loop processes events. With frm as
    // context it is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, frm.get(), [this, steps] {
      frm->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
      steps();
      // Rejecting a dialog left open makes NewFromSelection or EditBlock return, so a failed step
      // cannot hang the test.
      if (frm->isVisible()) frm->reject();  // never leave the test waiting
    });
  }
  // Types into a time field as the user does: enter it, replace its text.
  static void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  void ClickOK() { QTest::mouseClick(frm->btnOK(), Qt::LeftButton); }

  // WhenShown is queued before the call because NewFromSelection blocks. split and created are
  // reset since the call reports into them.
  bool NewPeriod(const TXRect& rect, bool insert, std::function<void()> steps) {
    WhenShown(std::move(steps));
    split = false;
    created.clear();
    return frm->NewFromSelection(rect, pb.get(), split, created, insert);
  }

  // "date start-stop werkz" of the live rows of URUREN.DBF, read by an independent reader.
  QStringList Stored() { return hbtest::StoredPeriods(folder.Data("URUREN.DBF"), true); }

  hbtest::TWinDir windir;
  // The program folder's ini puts the data files in its data subfolder.
  hbtest::TProgramFolder folder{"[Paths]\r\nData=data\\\r\n"};
  hb::TVrtDbfDataSet vrt;
  hb::TScriptedDialogs dialogs;
  std::unique_ptr<hb::TdmDBase> dm;
  std::unique_ptr<hb::TXPlanbox> pb;
  std::unique_ptr<hb::TfrmProject> frm;
  std::vector<std::unique_ptr<hb::TActieRec>> records;
  bool split = false;
  hb::TXActionList created;
};

TEST_F(FrmProjectTest, TypedTimesAreNormalisedAndStored) {
  // Rect {1, 32, 1, 35} is Monday, rows 32 to 35, which is 08:00 to 09:00.
  const bool ok = NewPeriod({1, 32, 1, 35}, false, [this] {
    EXPECT_EQ(frm->windowTitle(), "Project");
    EXPECT_EQ(frm->Label("lblWeekNr")->text(), "11");
    EXPECT_EQ(frm->Label("lblWeekYr")->text(), "2005");
    EXPECT_EQ(frm->DayBox(1)->text(), "14-03-2005 maandag");
    EXPECT_TRUE(frm->DayBox(1)->isChecked());
    EXPECT_FALSE(frm->DayBox(2)->isChecked());
    EXPECT_EQ(frm->edtStarttijd()->text(), "08:00");
    EXPECT_EQ(frm->edtDuur()->text(), "01:00");
    EXPECT_EQ(frm->edtEindtijd()->text(), "09:00");
    // "830" becomes 08:30 when focus leaves the field, so the check comes after the next Type
    // moves focus.
    Type(frm->edtStarttijd(), "830");
    Type(frm->edtDuur(), "30");
    EXPECT_EQ(frm->edtStarttijd()->text(), "08:30");
    Type(frm->edtWerkzaamheden(), "Overleg");
    // With start 08:30 and a duration of 30 minutes, the end stays 09:00.
    EXPECT_EQ(frm->edtDuur()->text(), "00:30");
    EXPECT_EQ(frm->edtEindtijd()->text(), "09:00");
    ClickOK();
  });
  EXPECT_TRUE(ok);
  EXPECT_FALSE(split);
  ASSERT_EQ(created.size(), 1);
  // Rows 34 and 35 are 08:30 to 09:00.
  EXPECT_EQ(created[0]->ActionRect, (TXRect{1, 34, 1, 35}));
  EXPECT_EQ(Stored(), QStringList{"2005-03-14 08:30-09:00 Overleg"});
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('\n').toStdString();
}

// The hour table stores code page 850: typographic characters are stored plain, others
// are refused with a message that names them, and the dialog stays open.
TEST_F(FrmProjectTest, CharactersTheHourTableCannotHoldArePlainOrRefused) {
  const bool ok = NewPeriod({1, 32, 1, 35}, false, [this] {
    // Typed or pasted: QTest types ASCII keys only, so the text is put in as a paste does.
    frm->edtWerkzaamheden()->setFocus();
    // The bullet cannot be stored in code page 850, so OK is refused and the dialog stays open.
    frm->edtWerkzaamheden()->setText(QString::fromUtf8("Offerte \u2022 klant"));
    ClickOK();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8("Het teken \"\u2022\" (U+2022) in "
                                                    "'Werkzaamheden' kan niet worden opgeslagen."));
    EXPECT_EQ(frm->focusWidget(), frm->edtWerkzaamheden());
    frm->edtWerkzaamheden()->setText(
        QString::fromUtf8("Offerte \u2013 \u201Eklant\u201D \u2026 \u20AC5"));
    ClickOK();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Stored(), QStringList{"2005-03-14 08:00-09:00 Offerte - \"klant\" ... EUR5"});
  // Only the single refusal message was shown, and the second OK passed without one.
  EXPECT_EQ(dialogs.Shown().size(), 1);
}

// Every caption and every list item fits: the dialog takes the size its texts need.
TEST_F(FrmProjectTest, TextsAndListItemsAreNotClipped) {
  // Master data and the logged-in employee's authorisations are loaded, so the lists have items to
  // measure.
  hb::ReloadAll();
  hb::CurrentMedewerker().AssignEmployee(*hb::StamMedewerkers().FindById(dm->LoginEmployeeId()));
  hb::CurrentMedewerker().LoadAuthorisations();
  NewPeriod({1, 32, 1, 35}, false, [this] {
    EXPECT_GE(frm->width(), 501);
    for (QLabel* label : frm->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      EXPECT_GE(label->width(), label->minimumSizeHint().width())
          << label->objectName().toStdString() << " " << label->text().toStdString();
    }
    // A list is as wide as it needs for its longest item and the arrow.
    for (QComboBox* box : frm->findChildren<QComboBox*>()) {
      EXPECT_GT(box->count(), 1) << box->objectName().toStdString();
      // A combo box that adjusts to its contents reports, as its size hint, the width of its
      // longest item plus the arrow.
      QComboBox probe;
      probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
      for (int i = 0; i < box->count(); ++i) probe.addItem(box->itemText(i));
      probe.setFont(box->font());
      EXPECT_GE(box->width(), probe.sizeHint().width()) << box->objectName().toStdString();
    }
  });
}

TEST_F(FrmProjectTest, InvalidTimesAndTheMinimalUnitKeepTheDialogOpen) {
  const bool ok = NewPeriod({1, 32, 1, 35}, false, [this] {
    // An invalid start is refused and the field gets back its text.
    Type(frm->edtStarttijd(), "8");
    frm->edtEindtijd()->setFocus();
    EXPECT_EQ(dialogs.LastText(), "8 is geen geldige tijd");
    EXPECT_EQ(frm->edtStarttijd()->text(), "08:00");
    // The short wait lets the deferred focus return to edtStarttijd.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), frm->edtStarttijd());
    // 08:05 rounds to 08:00: shorter than one slot. OK on the warning goes back to the field.
    dialogs.Queue(TDialogAnswer::Yes);
    Type(frm->edtEindtijd(), "805");
    const int shown = dialogs.Texts().size();
    ClickOK();
    // End 08:05 rounds to 08:00, so start equals end, which is less than one 15-minute slot.
    EXPECT_EQ(dialogs.LastText(), "Tussen 08:00 en 08:00 ligt niet de minimale tijdseenheid 0:15");
    EXPECT_EQ(dialogs.Texts().size(), shown + 1);  // asked once
    EXPECT_TRUE(frm->isVisible());
    // 08:10 rounds to 08:15.
    Type(frm->edtEindtijd(), "810");
    QTest::keyClick(frm->edtEindtijd(), Qt::Key_Return);
  });
  EXPECT_TRUE(ok);
  // No activity text was typed, so the stored row has only its date and times.
  EXPECT_EQ(Stored(), QStringList{"2005-03-14 08:00-08:15"});
}

TEST_F(FrmProjectTest, CancelOnTheMinimalUnitWarningRestoresTheTimes) {
  const bool ok = NewPeriod({1, 32, 1, 35}, false, [this] {
    // Answering No to the warning restores the duration and end.
    dialogs.Queue(TDialogAnswer::No);
    // A five-minute duration is below the 15-minute unit.
    Type(frm->edtDuur(), "5");
    frm->edtWerkzaamheden()->setFocus();
    EXPECT_EQ(dialogs.LastText(), "Tussen 08:00 en 09:00 ligt niet de minimale tijdseenheid 0:15");
    EXPECT_EQ(frm->edtDuur()->text(), "01:00");
    EXPECT_EQ(frm->edtEindtijd()->text(), "09:00");
    ClickOK();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Stored(), QStringList{"2005-03-14 08:00-09:00"});
}

TEST_F(FrmProjectTest, MissingMandatoryFieldKeepsTheDialogOpen) {
  // Mandatory is a shared setting, so it is cleared again after the dialog to keep other tests
  // unaffected.
  hb::FlexFldKlant().Mandatory = true;
  const bool ok = NewPeriod({1, 32, 1, 35}, false, [this] {
    ClickOK();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(dialogs.LastText(), "Veld 'Klant' invullen s.v.p.");
    QTest::mouseClick(frm->btnCancel(), Qt::LeftButton);
  });
  hb::FlexFldKlant().Mandatory = false;
  // Cancel returns false, and nothing is created or stored.
  EXPECT_FALSE(ok);
  EXPECT_TRUE(created.isEmpty());
  EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(FrmProjectTest, FlexibleFieldsGiveCaptionsAndVisibility) {
  // FormCreate applies the flex field settings at that moment. Restoring them afterwards shows the
  // form keeps what it applied.
  hb::FlexFldAantal().InUse = false;
  hb::FlexFldWerkzaamheden().Caption = "&Omschrijving";
  frm->FormCreate();
  hb::FlexFldAantal().InUse = true;
  hb::LoadFlexFields();
  EXPECT_TRUE(frm->edtAantal()->isHidden());
  EXPECT_TRUE(frm->Label("lblAantal")->isHidden());
  EXPECT_FALSE(frm->edtWerkzaamheden()->isHidden());
  EXPECT_EQ(frm->Label("lblWerkzaamheden")->text(), "&Omschrijving");
  EXPECT_EQ(frm->chkVoorlopig()->text(), hb::FlexFldVoorlopig().Caption);
}

TEST_F(FrmProjectTest, EditingMovesTheBlockToTheOneCheckedDay) {
  ASSERT_TRUE(NewPeriod({1, 32, 1, 35}, false, [this] { ClickOK(); }));
  ASSERT_EQ(created.size(), 1);
  TXAction* block = created[0];
  WhenShown([this] {
    // One day only: checking Tuesday unchecks Monday, unchecking it again is refused.
    QTest::mouseClick(frm->DayBox(2), Qt::LeftButton);
    EXPECT_FALSE(frm->DayBox(1)->isChecked());
    QTest::mouseClick(frm->DayBox(2), Qt::LeftButton);
    EXPECT_TRUE(frm->DayBox(2)->isChecked());
    // Shift+Up: the start one slot later.
    frm->edtWerkzaamheden()->setFocus();
    QTest::keyClick(frm->edtWerkzaamheden(), Qt::Key_Up, Qt::ShiftModifier);
    // Start becomes 8:15 and duration 45 minutes, and the end stays at 09:00.
    EXPECT_EQ(frm->edtStarttijd()->text(), "8:15");
    EXPECT_EQ(frm->edtDuur()->text(), "00:45");
    Type(frm->edtWerkzaamheden(), "Verplaatst");
    ClickOK();
  });
  ASSERT_TRUE(frm->EditBlock(block, pb.get()));
  // The block moves to Tuesday, rows 33 to 35, which is 08:15 to 09:00.
  EXPECT_EQ(block->ActionRect, (TXRect{2, 33, 2, 35}));
  // EditBlock only changes the block. FillRecord copies the dialog into the record, and EditAction
  // runs OnEditAction, which stores it.
  frm->FillRecord(*static_cast<hb::TActieRec*>(block->ActionObj), block->ActionRect);
  pb->EditAction(block);
  EXPECT_EQ(Stored(), QStringList{"2005-03-15 08:15-09:00 Verplaatst"});
}

TEST_F(FrmProjectTest, SeveralDaysAroundAnOccupiedSlot) {
  // Tuesday 09:30-09:45 is taken; Monday to Wednesday 09:00-10:00 is asked for.
  ASSERT_TRUE(NewPeriod({2, 38, 2, 38}, false, [this] { ClickOK(); }));
  ASSERT_TRUE(NewPeriod({1, 36, 3, 39}, false, [this] { ClickOK(); }));
  EXPECT_TRUE(split);
  // Four blocks: Monday, Tuesday before and after the taken slot, and Wednesday. With the existing
  // row that makes five stored rows.
  EXPECT_EQ(created.size(), 4);
  EXPECT_EQ(Stored(), (QStringList{"2005-03-14 09:00-10:00", "2005-03-15 09:00-09:30",
                                   "2005-03-15 09:30-09:45", "2005-03-15 09:45-10:00",
                                   "2005-03-16 09:00-10:00"}));
}

TEST_F(FrmProjectTest, InsertModeCarvesTheOccupiedSlot) {
  ASSERT_TRUE(NewPeriod({2, 38, 2, 38}, false, [this] { ClickOK(); }));
  ASSERT_TRUE(NewPeriod({1, 36, 3, 39}, true, [this] { ClickOK(); }));
  EXPECT_FALSE(split);
  // In insert mode the Tuesday slot is replaced, so three blocks and three rows remain.
  EXPECT_EQ(created.size(), 3);
  EXPECT_EQ(Stored(), (QStringList{"2005-03-14 09:00-10:00", "2005-03-15 09:00-10:00",
                                   "2005-03-16 09:00-10:00"}));
}

// A moment in days from kMonday. For example, At(1, 0, 20) is Tuesday 00:20, and (0 * 60 + 20) /
// 1440.0 is the fraction of the day.
double At(int day, int h, int n) {
  return hb::DateToMoment(kMonday) + day + (h * 60 + n) / 1440.0;
}

TEST_F(FrmProjectTest, StopwatchAcrossMidnightIsBookedWhenClosed) {
  double now = At(0, 23, 40);
  // The clock captures now by reference, so changing now later moves the time the dialog reads.
  hb::SetNowClock([&] { return now; });
  int drawn = 0;
  frm->OnStopwatchBlock = [&](TXAction*) { ++drawn; };
  WhenShown([&] {
    EXPECT_EQ(frm->windowTitle(), "Real-time boeken");
    EXPECT_EQ(frm->btnCancel()->text(), "Sluiten");
    EXPECT_FALSE(frm->btnOK()->isVisible());
    EXPECT_FALSE(frm->edtStarttijd()->isEnabled());
    EXPECT_EQ(frm->pnlTime()->text(), "--:--:--");
    Type(frm->edtWerkzaamheden(), "Nachtwerk");
    QTest::mouseClick(frm->StopwatchButton(0), Qt::LeftButton);
    ASSERT_TRUE(frm->StopwatchRunning());
    EXPECT_FALSE(frm->edtWerkzaamheden()->isEnabled());
    EXPECT_FALSE(frm->StopwatchButton(0)->isEnabled());
    EXPECT_EQ(frm->edtStarttijd()->text(), "23:45");
    // The rate of the period counted so far, as for any block: nothing yet, never below 0.
    auto rate = [&] { return frm->lblTarief()->text().section(':', 1).trimmed().toDouble(); };
    EXPECT_TRUE(frm->lblTarief()->text().startsWith("Tarief: "));
    EXPECT_EQ(rate(), 0.0) << frm->lblTarief()->text().toStdString();
    // Without a notification area the tray button stays off and says why.
    EXPECT_FALSE(frm->StopwatchButton(3)->isEnabled());
    EXPECT_EQ(frm->StopwatchButton(3)->toolTip(), "Geen systeem tray beschikbaar");
    // Forty minutes later, at 00:20 the next day, the elapsed time shows 00:40:00 and the end
    // rounds to 00:15.
    now = At(1, 0, 20);
    frm->StopwatchTick();
    EXPECT_EQ(frm->pnlTime()->text(), "00:40:00");
    EXPECT_EQ(frm->edtEindtijd()->text(), "00:15");
    hb::TActieRec halfHour;
    frm->FillRecord(halfHour, {1, 32, 1, 33});  // 08:00-08:30: the same items, half an hour
    EXPECT_EQ(rate(), halfHour.RateText().trimmed().toDouble())
        << frm->lblTarief()->text().toStdString();
    // Closing while it runs books the running period first.
    QTest::mouseClick(frm->btnCancel(), Qt::LeftButton);
  });
  // The stopwatch was closed rather than confirmed, so RunStopwatch returns false and the title is
  // reset.
  EXPECT_FALSE(frm->RunStopwatch(pb.get()));
  EXPECT_FALSE(frm->StopwatchRunning());
  EXPECT_EQ(frm->windowTitle(), "Project");
  // One block is drawn for each part of the period split at midnight.
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(Stored(), (QStringList{"2005-03-14 23:45-23:59 Nachtwerk",
                                   "2005-03-15 00:00-00:15 Nachtwerk"}));
}

TEST_F(FrmProjectTest, StopwatchChecksMandatoryFieldsAndShiftsPastOtherBlocks) {
  // Monday rows 36 and 37 are 09:00 to 09:30.
  ASSERT_TRUE(NewPeriod({1, 36, 1, 37}, false, [this] { ClickOK(); }));  // 09:00-09:30
  // 08:50 rounds to a start of 08:45.
  double now = At(0, 8, 50);
  hb::SetNowClock([&] { return now; });
  WhenShown([&] {
    // Mandatory is set only around the first click, which is refused with the list of missing
    // fields.
    hb::FlexFldKlant().Mandatory = true;
    QTest::mouseClick(frm->StopwatchButton(0), Qt::LeftButton);
    hb::FlexFldKlant().Mandatory = false;
    EXPECT_EQ(dialogs.LastText(), "De volgende velden zijn verplicht:\n\nKlant");
    EXPECT_FALSE(frm->StopwatchRunning());
    // 08:45-09:45 starts after the block it would overlap: 09:30-09:45.
    QTest::mouseClick(frm->StopwatchButton(0), Qt::LeftButton);
    // The stop at 09:40 rounds to 09:45. The period 08:45 to 09:45 overlaps the stored block and
    // is stored as 09:30 to 09:45.
    now = At(0, 9, 40);
    QTest::mouseClick(frm->StopwatchButton(1), Qt::LeftButton);
    EXPECT_FALSE(frm->StopwatchRunning());
    EXPECT_TRUE(frm->StopwatchButton(0)->isEnabled());
    // Wholly covered: reported, nothing stored.
    now = At(0, 9, 0);
    QTest::mouseClick(frm->StopwatchButton(0), Qt::LeftButton);
    now = At(0, 9, 20);
    QTest::mouseClick(frm->StopwatchButton(2), Qt::LeftButton);
    EXPECT_TRUE(dialogs.LastText().startsWith("Conflict: overlappende perioden\n"));
    EXPECT_TRUE(dialogs.LastText().endsWith(": 14-03-2005 9:00-9:15"));
    EXPECT_TRUE(frm->StopwatchList().isEmpty());
    QTest::mouseClick(frm->btnCancel(), Qt::LeftButton);
  });
  frm->RunStopwatch(pb.get());
  EXPECT_EQ(Stored(), (QStringList{"2005-03-14 09:00-09:30", "2005-03-14 09:30-09:45"}));
}

TEST_F(FrmProjectTest, ChosenItemsAreStoredAndRemembered) {
  hb::ReloadAll();
  const qint64 me = dm->LoginEmployeeId();
  hb::CurrentMedewerker().AssignEmployee(*hb::StamMedewerkers().FindById(me));
  hb::CurrentMedewerker().LoadAuthorisations();
  ASSERT_GT(hb::AutorKlanten().Count(), 0);
  const QString klant = hb::AutorKlanten().Names().first();
  ASSERT_TRUE(NewPeriod({1, 32, 1, 35}, false, [&] {
    QComboBox* box = frm->cbxKlant();
    // The bookable customers and the extra item " " for none, which is proposed.
    EXPECT_EQ(box->count(), hb::AutorKlanten().Count() + 1);
    EXPECT_EQ(box->itemText(box->count() - 1), " ");
    EXPECT_EQ(box->currentText(), " ");
    EXPECT_EQ(frm->Label("lblMedewerkerNaam")->text(), hb::CurrentMedewerker().Naam);
    box->setFocus();
    // Home selects the first item, the first authorised customer's name.
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(box->currentText(), klant);
    EXPECT_TRUE(frm->lblTarief()->text().startsWith("Tarief: "))
        << frm->lblTarief()->text().toStdString();
    Type(frm->edtAantal(), "3");
    ClickOK();
  }));
  auto* rec = static_cast<hb::TActieRec*>(created.value(0)->ActionObj);
  ASSERT_TRUE(rec);
  EXPECT_EQ(hb::TActieRec::ItemId(rec->Klant), hb::AutorKlanten().IdOfName(klant));
  EXPECT_EQ(rec->Aantal, 3);
  EXPECT_EQ(hb::TActieRec::ItemId(rec->Medewerker), me);
  QProcess py;
  // An independent reader checks that the KLANT field in URUREN.DBF holds the chosen customer's
  // id.
  py.start("/usr/bin/python3", {"-c",
                                "import sys, dbfread\n"
                                "for r in dbfread.DBF(sys.argv[1], ignore_missing_memofile=True):\n"
                                "  print(int(r['KLANT']))\n",
                                folder.Data("URUREN.DBF")});
  py.waitForFinished();
  EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
            QString::number(hb::AutorKlanten().IdOfName(klant)));
  // The next period proposes the remembered customer; quantity starts empty.
  ASSERT_FALSE(NewPeriod({2, 32, 2, 35}, false, [&] {
    EXPECT_EQ(frm->cbxKlant()->currentText(), klant);
    EXPECT_EQ(frm->edtAantal()->text(), "");
    QTest::keyClick(frm.get(), Qt::Key_Escape);
  }));
}

TEST_F(FrmProjectTest, SpinWhileEditingStopsAtTheNeighbour) {
  ASSERT_TRUE(NewPeriod({1, 32, 1, 35}, false, [this] { ClickOK(); }));  // 08:00-09:00
  TXAction* block = created.value(0);
  ASSERT_TRUE(NewPeriod({1, 36, 1, 39}, false, [this] { ClickOK(); }));  // 09:00-10:00
  int pages = 0;
  // Each call adds the page number as a digit, so one click on edit button 3 leaves 3.
  frm->OnEditStam = [&](int page) { pages = pages * 10 + page; };
  WhenShown([&] {
    frm->edtWerkzaamheden()->setFocus();
    // The end cannot grow into the next block; the start can move earlier.
    QTest::keyClick(frm->edtWerkzaamheden(), Qt::Key_Up,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(frm->edtEindtijd()->text(), "09:00");
    QTest::keyClick(frm->edtWerkzaamheden(), Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down moves the start one slot earlier, to 7:45.
    EXPECT_EQ(frm->edtStarttijd()->text(), "7:45");
    // The edit button beside the products opens page 3 and marks the master data changed.
    ASSERT_TRUE(frm->EditButton(3)->isVisible());
    QTest::mouseClick(frm->EditButton(3), Qt::LeftButton);
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(frm->MasterDataChanged());
    ClickOK();
  });
  ASSERT_TRUE(frm->EditBlock(block, pb.get()));
  // Rows 31 to 35 are 07:45 to 09:00 on Monday.
  EXPECT_EQ(block->ActionRect, (TXRect{1, 31, 1, 35}));
}

TEST_F(FrmProjectTest, StopwatchPastTheWeekKeepsTheRealDate) {
  // Saturday 23:40 to Sunday 00:20: the Sunday belongs to the next week, which the planner
  // does not show; that part is stored with its own date all the same.
  double now = At(5, 23, 40);
  hb::SetNowClock([&] { return now; });
  WhenShown([&] {
    QTest::mouseClick(frm->StopwatchButton(0), Qt::LeftButton);
    now = At(6, 0, 20);
    QTest::mouseClick(frm->StopwatchButton(2), Qt::LeftButton);
    QTest::mouseClick(frm->btnCancel(), Qt::LeftButton);
  });
  frm->RunStopwatch(pb.get());
  // Only the Saturday part is a planner block, in column 6. The Sunday part is stored but not
  // drawn.
  ASSERT_EQ(pb->Actions().size(), 1);
  EXPECT_EQ(pb->Actions().first()->ActionRect.Left, 6);
  EXPECT_EQ(Stored(), (QStringList{"2005-03-19 23:45-23:59", "2005-03-20 00:00-00:15"}));
}

}  // namespace
