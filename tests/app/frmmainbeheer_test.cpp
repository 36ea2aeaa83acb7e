// The master data window as the main window and the entry dialog open it: who may, what
// happens to the shown employee afterwards, and a customer added from the entry dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/frmmain.h"
#include "app/mainwindowfixture.h"
#include "app/frmproject.h"
#include "controls/planbox.h"
#include "data/autorisatie.h"
#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/frmbeheer.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "platform/dialogservice.h"
#include "platform/singleinstance.h"
#include "support/persinstellingen.h"
#include "timereg/mainobj.h"
#include "util/pathcontext.h"

namespace {

// Runs the steps once the master data window is the active modal window; closes it (or
// gives up) after them, so that no test waits forever.
void WhenBeheerShown(std::function<void(hb::TfrmBeheer*)> steps) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, steps] {
    auto* frm = qobject_cast<hb::TfrmBeheer*>(QApplication::activeModalWidget());
    if (!frm) return;
    timer->stop();
    timer->deleteLater();
    frm->activateWindow();
    QTest::qWaitForWindowActive(frm);
    // Offscreen the modal window does not always become the active one by itself; its keys
    // must not go to the main window.
    QApplication::setActiveWindow(frm);
    steps(frm);
    QPointer<hb::TfrmBeheer> guard(frm);
    if (guard && guard->isVisible()) guard->hide();  // ends its modal loop whatever it says
  });
  timer->start();
}

template <class T>
T* Child(QWidget* parent, const QString& name) {
  T* child = parent->findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name.toStdString();
  return child;
}

void ClickRow(QTableView* grid, const QString& name) {
  QAbstractItemModel* m = grid->model();
  for (int r = 0; r < m->rowCount(); ++r) {
    if (m->index(r, 1).data().toString().trimmed() == name) {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                        grid->visualRect(m->index(r, 1)).center());
      return;
    }
  }
  ADD_FAILURE() << "no row " << name.toStdString();
}

void ClickItem(QListWidget* list, const QString& text, bool twice = false) {
  const auto items = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(items.isEmpty()) << text.toStdString();
  const QPoint pos = list->visualItemRect(items.first()).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pos);
  if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);
}

class MainBeheerTest : public hbtest::TMainWindowFixture {
 protected:
  QStringList ComboTexts(QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
  }

};

TEST_F(MainBeheerTest, OnlyAdministratorsGetMasterDataMaintenanceAndSettings) {
  // TEST was added with access "B".
  const char* const items[] = {"actBeheerStamgegevens", "actOnderhoudReindex",
                               "actInstellingenAutorisaties"};
  for (const char* name : items) EXPECT_TRUE(frm->Action(name)->isEnabled()) << name;
  EXPECT_TRUE(frm->Menu("mnuBestandsonderhoud")->menuAction()->isEnabled());

  // Logged in as a sample employee (access "F") while TEST has "B".
  hb::LoginMedewerker().AssignEmployee(*hb::StamMedewerkers().FindByName("Medewerker1"));
  frm->UpdateAdminActions();
  for (const char* name : items) EXPECT_FALSE(frm->Action(name)->isEnabled()) << name;
  EXPECT_FALSE(frm->Menu("mnuBestandsonderhoud")->menuAction()->isEnabled());
  EXPECT_FALSE(frm->Menu("mnuProgrammaInstellingen")->menuAction()->isEnabled());
  EXPECT_FALSE(static_cast<bool>(frm->ProjectDialog()->OnEditStam));
}

TEST_F(MainBeheerTest, RenamingTheLoggedInEmployeeKeepsHimShown) {
  const qint32 id = hb::LoginMedewerker().ID;
  WhenBeheerShown([](hb::TfrmBeheer* beheer) {
    EXPECT_EQ(beheer->CurrentPage(), 0);
    auto* grid = Child<QTableView>(beheer, "grdM");
    ClickRow(grid, "TEST");
    QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(beheer->Logic().Editing());
    QWidget* name = QApplication::focusWidget();
    EXPECT_EQ(name, Child<QWidget>(beheer, "edtNaamM"));
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, "Tester");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::mouseClick(Child<QPushButton>(beheer, "btnSluiten"), Qt::LeftButton);
  });
  frm->Action("actBeheerStamgegevens")->trigger();
  EXPECT_FALSE(hb::ApplicationTerminating());
  EXPECT_EQ(hb::LoginMedewerker().Naam, "Tester");
  EXPECT_EQ(hb::LoginMedewerker().ID, id);
  EXPECT_EQ(hb::CurrentMedewerker().ID, id);
  EXPECT_EQ(frm->windowTitle(), "Hourbook - Tester");
  EXPECT_EQ(hb::StamMedewerkers().Count(), 4);  // nobody added
  for (const auto& shown : dialogs.Shown()) EXPECT_FALSE(shown.text.contains("komt niet voor"));
  EXPECT_TRUE(frm->Action("actBeheerStamgegevens")->isEnabled());
}

TEST_F(MainBeheerTest, CustomerAddedFromTheEntryDialogIsOfferedAtOnce) {
  hb::TfrmProject* dlg = frm->ProjectDialog();
  QTimer::singleShot(0, dlg, [this, dlg] {
    dlg->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    auto* edit = Child<QToolButton>(dlg, "btnEditKlant");
    EXPECT_TRUE(edit->isVisible());
    WhenBeheerShown([](hb::TfrmBeheer* beheer) {
      EXPECT_EQ(beheer->CurrentPage(), 2);  // customers
      auto* grid = Child<QTableView>(beheer, "grdK");
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_Insert);
      QTest::keyClicks(QApplication::focusWidget(), "Nieuwe klant");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      // The new customer is bookable for TEST once he is authorised for it.
      QTest::mouseClick(beheer->Tabs()->Tab(7), Qt::LeftButton);
      ClickItem(Child<QListWidget>(beheer, "lbxGroep"), "Nieuwe klant");
      ClickItem(Child<QListWidget>(beheer, "lbxOverig"), "TEST", true);
      QTest::mouseClick(Child<QPushButton>(beheer, "btnSluiten"), Qt::LeftButton);
      EXPECT_FALSE(beheer->isVisible());
    });
    QTest::mouseClick(edit, Qt::LeftButton);
    auto* klant = Child<QComboBox>(dlg, "cbxKlant");
    EXPECT_TRUE(ComboTexts(klant).contains("Nieuwe klant")) << ComboTexts(klant).join(",").toStdString();
    dlg->reject();
  });
  frm->Action("actInvoeren")->trigger();
  EXPECT_TRUE(hb::StamKlanten().FindByName("Nieuwe klant") != nullptr);
}

}  // namespace
