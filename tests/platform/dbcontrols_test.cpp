// The data-aware edit controls, typed into with real key and mouse events.
#include "platform/dbcontrols.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "datasetfixture.h"

using namespace hb;

namespace {

// A click on the indicator of a check box or radio button (a click beside its text misses).
void ClickButton(QAbstractButton* button, int delay = -1) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2), delay);
}

class DBControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hbtest::DefinePeople(t);
    t.Open();
    source.SetDataSet(&t);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(other),
                       static_cast<QWidget*>(memo), static_cast<QWidget*>(check),
                       static_cast<QWidget*>(radio)})
      layout->addWidget(w);
    edit->SetDataSource(&source);
    edit->SetDataField("NAAM");
    other->SetDataSource(&source);
    other->SetDataField("AANTAL");
    memo->SetDataSource(&source);
    memo->SetDataField("NAAM");
    check->SetDataSource(&source);
    check->SetDataField("ACTIEF");
    radio->SetItems({"een", "twee", "drie"}, {"1", "2", "3"});
    radio->SetReadAliases({{"5", "3"}});
    radio->SetDataSource(&source);
    radio->SetDataField("AANTAL");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  TMemDataSet t;
  TDataSource source;
  QWidget window;
  TDBEdit* edit = new TDBEdit;
  TDBEdit* other = new TDBEdit;
  TDBMemo* memo = new TDBMemo;
  TDBCheckBox* check = new TDBCheckBox;
  TDBRadioGroup* radio = new TDBRadioGroup;
};

TEST_F(DBControlsTest, ControlsFollowTheCurrentRecordAndItsState) {
  EXPECT_EQ(edit->text(), "Ann");
  EXPECT_EQ(edit->maxLength(), 10);
  EXPECT_EQ(memo->toPlainText(), "Ann");
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(radio->ItemIndex(), 0);
  t.Next();
  EXPECT_EQ(edit->text(), "Bob");
  EXPECT_EQ(other->text(), "2");
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(radio->ItemIndex(), 1);
  t.Last();  // Eva: 5 reads as "3" through the alias
  EXPECT_EQ(radio->ItemIndex(), 2);
  EXPECT_EQ(radio->Value(), "3");
  t.Prior();  // Dirk: 4 has no button
  EXPECT_EQ(radio->ItemIndex(), -1);

  // A change made elsewhere shows at once.
  t.Edit();
  t.FieldByName("NAAM")->SetAsString("Daan");
  EXPECT_EQ(edit->text(), "Daan");
  t.Cancel();
  EXPECT_EQ(edit->text(), "Dirk");
  t.Close();
  EXPECT_EQ(edit->text(), "");
  EXPECT_TRUE(edit->isReadOnly());
}

TEST_F(DBControlsTest, WithoutAutoEditNothingCanBeTypedUntilTheDatasetEdits) {
  source.SetAutoEdit(false);
  t.Refresh();  // the controls look again
  EXPECT_TRUE(edit->isReadOnly());
  edit->setFocus();
  QTest::keyClicks(edit, "xyz");
  EXPECT_EQ(edit->text(), "Ann");
  ClickButton(check);
  EXPECT_TRUE(check->isChecked());
  ClickButton(radio->Button(1));
  EXPECT_EQ(radio->ItemIndex(), 0);
  EXPECT_EQ(t.State(), TDataSetState::dsBrowse);

  t.Edit();
  EXPECT_FALSE(edit->isReadOnly());
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "Anneke-Marie");  // cut to the field's size
  EXPECT_EQ(edit->text(), "Anneke-Mar");
  EXPECT_EQ(t.FieldByName("NAAM")->AsString(), "Ann");  // not yet: the field is not left
  other->setFocus();                                     // leaving it writes
  EXPECT_EQ(t.FieldByName("NAAM")->AsString(), "Anneke-Mar");
  EXPECT_EQ(memo->toPlainText(), "Anneke-Mar");

  ClickButton(radio->Button(2), QApplication::doubleClickInterval() + 50);
  EXPECT_EQ(t.FieldByName("AANTAL")->AsInteger(), 3);
  EXPECT_EQ(other->text(), "3");
  // (Not so soon after the click above that it would count as a double click.)
  ClickButton(check, QApplication::doubleClickInterval() + 50);
  EXPECT_FALSE(t.FieldByName("ACTIEF")->AsBoolean());

  // What is typed when the row posts goes with it.
  other->setFocus();
  other->selectAll();
  QTest::keyClicks(other, "42");
  t.Post();
  t.First();
  EXPECT_EQ(t.FieldByName("AANTAL")->AsInteger(), 42);
  EXPECT_EQ(t.FieldByName("NAAM")->AsString(), "Anneke-Mar");
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(radio->ItemIndex(), -1);
}

TEST_F(DBControlsTest, WithAutoEditTypingStartsTheEditAndCancelRestores) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "Anja");
  EXPECT_EQ(t.State(), TDataSetState::dsEdit);
  EXPECT_EQ(edit->text(), "Anja");
  QTest::keyClick(edit, Qt::Key_Return);  // Enter writes the field too
  EXPECT_EQ(t.FieldByName("NAAM")->AsString(), "Anja");
  t.Cancel();
  EXPECT_EQ(edit->text(), "Ann");

  memo->setFocus();
  memo->selectAll();
  QTest::keyClicks(memo, "Annabel");
  EXPECT_EQ(t.State(), TDataSetState::dsEdit);
  t.Post();
  EXPECT_EQ(t.FieldByName("NAAM")->AsString(), "Annabel");
  EXPECT_EQ(edit->text(), "Annabel");
}

}  // namespace
