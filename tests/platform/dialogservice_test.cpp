/*
 * Tests the dialog service that `hb::Dialogs()` returns, and the pure helpers used to size confirm
 * dialogs and convert file filters. While a `TScriptedDialogs` is alive, it answers each dialog
 * from its queue of answers, texts, print ranges and fonts, and records what was shown: kind,
 * title, text and default. The tests check the order in which the queue is consumed, the defaults
 * when it is empty, and how nested services restore the previous one. They also check the log file
 * format, how a script string is parsed, and the answers of the file, folder, picture, print and
 * font dialogs.
 */
#include "platform/dialogservice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "testutil.h"

using hb::TDialogAnswer;
using hb::TDialogKind;
using hb::TScriptedDialogs;

namespace {

// There are four queued items for five dialogs, yet the queue ends empty. So Warning takes no
// answer, and the Question, Confirm, YesNoAlways and InputText calls each take the next item in
// order.
TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryDialog) {
  TScriptedDialogs dlg;
  dlg.Queue(TDialogAnswer::No);
  dlg.Queue(TDialogAnswer::Yes);
  dlg.Queue(TDialogAnswer::Never);
  dlg.QueueText("Jansen");

  hb::Dialogs().Warning("Hourbook", "let op");
  EXPECT_FALSE(hb::Dialogs().Question("T", "q1", true));
  EXPECT_TRUE(hb::Dialogs().Confirm("q2", false));
  EXPECT_EQ(hb::Dialogs().YesNoAlways("Tabel", "q3"), TDialogAnswer::Never);
  QString name = "old";
  EXPECT_TRUE(hb::Dialogs().InputText("Naam", "Wie?", name));
  EXPECT_EQ(name, "Jansen");

  // Every dialog is recorded, including the answer-less Warning. Confirm has no title argument, so
  // it is recorded with "Bevestiging" as its title, and its defaultYes of false is kept.
  ASSERT_EQ(dlg.Shown().size(), 5);
  EXPECT_EQ(dlg.Texts(), QStringList({"let op", "q1", "q2", "q3", "Wie?"}));
  EXPECT_EQ(dlg.Shown()[0].kind, TDialogKind::Warning);
  EXPECT_EQ(dlg.Shown()[0].title, "Hourbook");
  EXPECT_EQ(dlg.Shown()[2].title, "Bevestiging");
  EXPECT_FALSE(dlg.Shown()[2].defaultYes);
  EXPECT_EQ(dlg.PendingAnswers(), 0);
}

// With nothing queued, each dialog falls back to its default. Question follows its defaultYes
// argument, YesNoAlways and QuestionCancel give Cancel, and InputText returns false and leaves the
// value unchanged.
TEST(ScriptedDialogs, EmptyQueueGivesTheDefaultAnswer) {
  TScriptedDialogs dlg;
  EXPECT_TRUE(hb::Dialogs().Question("T", "q", true));
  EXPECT_FALSE(hb::Dialogs().Confirm("q", false));
  EXPECT_EQ(hb::Dialogs().YesNoAlways("T", "q"), TDialogAnswer::Cancel);
  EXPECT_EQ(hb::Dialogs().QuestionCancel("T", "q"), TDialogAnswer::Cancel);
  QString value = "kept";
  EXPECT_FALSE(hb::Dialogs().InputText("T", "p", value));
  EXPECT_EQ(value, "kept");
}

// Constructing a scripted service installs it, and destroying it puts back the one it replaced.
// That is why the outer service records only the dialog shown after the inner one is gone.
TEST(ScriptedDialogs, NestedServicesRestoreThePreviousOne) {
  TScriptedDialogs outer;
  {
    TScriptedDialogs inner;
    hb::Dialogs().Information("T", "inner");
    EXPECT_EQ(inner.LastText(), "inner");
  }
  hb::Dialogs().Error("T", "outer");
  EXPECT_EQ(outer.Texts(), QStringList({"outer"}));
}

// Each log line is kind name, title and text joined by '|'. A line break inside the text is
// written as a backslash and 'n', so every dialog stays on exactly one line.
TEST(ScriptedDialogs, LogFileGetsOneLinePerDialog) {
  QTemporaryDir dir;
  TScriptedDialogs dlg;
  dlg.SetLogFile(dir.filePath("dialogs.log"));
  hb::Dialogs().Warning("Hourbook", "regel 1\nregel 2");
  hb::Dialogs().Question("Vraag", "Doorgaan?", false);
  EXPECT_EQ(hbtest::ReadFile(dir.filePath("dialogs.log")),
            "warning|Hourbook|regel 1\\nregel 2\nquestion|Vraag|Doorgaan?\n");
}

// The script is a comma-separated list whose words are trimmed, so " never" still matches. "text:"
// queues the rest as a text, and an unknown word counts as Cancel. Question turns Cancel into
// false even when defaultYes is true.
TEST(ScriptedDialogs, ScriptTextAsGivenByTheEnvironment) {
  TScriptedDialogs dlg;
  dlg.QueueScript("ja, never,text:Piet Jansen,cancel,bogus");
  EXPECT_TRUE(hb::Dialogs().Question("T", "q", false));
  EXPECT_EQ(hb::Dialogs().YesNoAlways("T", "q"), TDialogAnswer::Never);
  QString value;
  EXPECT_TRUE(hb::Dialogs().InputText("T", "p", value));
  EXPECT_EQ(value, "Piet Jansen");
  EXPECT_EQ(hb::Dialogs().QuestionCancel("T", "q"), TDialogAnswer::Cancel);
  EXPECT_FALSE(hb::Dialogs().Question("T", "q", true));  // an unknown word is Cancel: No
}

// With a 40-wide question, the width is the button row: 77 + 77 + 30 = 184. With a 400-wide
// question it is 416, which is 400 plus twice the first argument 8. The height stays 93 whatever
// the width.
TEST(ConfirmDialog, WidthFollowsTheButtonsOrALongQuestion) {
  EXPECT_EQ(hb::ConfirmClientWidth(8, 40, 77, 77), 77 + 77 + 30);
  EXPECT_EQ(hb::ConfirmClientWidth(8, 400, 77, 77), 416);
  EXPECT_EQ(hb::ConfirmDialogSize("Zeker?"), QSize(77 + 77 + 30, 93));
  const QSize wide =
      hb::ConfirmDialogSize(QString("Wilt u deze regel echt verwijderen? ").repeated(4));
  EXPECT_GT(wide.width(), 77 + 77 + 30);
  EXPECT_EQ(wide.height(), 93);
}

// SetDialogService returns the service it replaces, and that service is put back at the end so
// later tests see the same state.
TEST(ScreenDialogs, WithoutAScreenQuestionsTakeTheirDefault) {
  // The test programs run offscreen: the on-screen service must not wait on a modal loop.
  hb::TDialogService* previous = hb::SetDialogService(nullptr);
  EXPECT_TRUE(hb::Dialogs().Question("T", "q", true));
  EXPECT_FALSE(hb::Dialogs().Confirm("q", false));
  EXPECT_EQ(hb::Dialogs().YesNoAlways("T", "q"), TDialogAnswer::Cancel);
  hb::Dialogs().Warning("T", "no wait");
  hb::SetDialogService(previous);
}

// The queue is consumed in call order: the text goes to SaveFileName, Cancel to OpenFileName, and
// the range and Ok to the two PrintDialog calls. The font goes to FontDialog. The file dialog is
// recorded with the chosen name as typed, before the default extension is added.
TEST(ScriptedDialogs, FilePrintAndFontDialogsTakeTheirQueuedAnswers) {
  TScriptedDialogs dlg;
  dlg.QueueText("/tmp/uit/Report");  // no extension: the default one is added
  dlg.Queue(TDialogAnswer::Cancel);
  dlg.QueuePrintRange(2, 3);
  dlg.Queue(TDialogAnswer::Ok);
  QFont big("Arial");
  big.setPointSize(20);
  dlg.QueueFont(big);

  hb::TFileDialogOptions save;
  save.Title = "Opslaan";
  save.Folder = "/tmp/uit";
  save.FileName = "Report";
  save.Filter = "Tekstbestand|*.txt|Alle bestanden|*.*";
  save.DefaultExt = "txt";
  QString name;
  EXPECT_TRUE(hb::Dialogs().SaveFileName(save, name));
  EXPECT_EQ(name, "/tmp/uit/Report.txt");
  EXPECT_EQ(dlg.LastFileDialog().Filter, save.Filter);
  EXPECT_EQ(dlg.Shown().back().kind, TDialogKind::SaveFile);
  EXPECT_EQ(dlg.Shown().back().text, "/tmp/uit/Report");
  name = "kept";
  EXPECT_FALSE(hb::Dialogs().OpenFileName(save, name));
  EXPECT_EQ(name, "kept");

  // The queued range 2–3 sets PageRange with those pages. A plain Ok means all pages, so PageRange
  // is false and ToPage is set to MaxPage (7).
  QPrinter printer;
  hb::TPrintRange range;
  range.MaxPage = 7;
  EXPECT_TRUE(hb::Dialogs().PrintDialog(printer, range));
  EXPECT_TRUE(range.PageRange);
  EXPECT_EQ(range.FromPage, 2);
  EXPECT_EQ(range.ToPage, 3);
  hb::TPrintRange all;
  all.MaxPage = 7;
  EXPECT_TRUE(hb::Dialogs().PrintDialog(printer, all));
  EXPECT_FALSE(all.PageRange);
  EXPECT_EQ(all.ToPage, 7);

  // The queued 20-point font is held to the dialog's maximum of 14. Once the queue is empty,
  // PrintDialog and FontDialog both return false.
  QFont font("Arial");
  font.setPointSize(8);
  EXPECT_TRUE(hb::Dialogs().FontDialog("Lettertype", font, 6, 14));
  EXPECT_EQ(font.pointSize(), 14);  // sizes kept within the dialog's limits
  EXPECT_EQ(dlg.Shown().back().kind, TDialogKind::Font);
  EXPECT_FALSE(hb::Dialogs().PrintDialog(printer, all));  // empty queue: cancelled
  EXPECT_FALSE(hb::Dialogs().FontDialog("Lettertype", font, 6, 14));
}

// FileDialogFilters pairs "name|patterns" parts and always appends the patterns in parentheses,
// even when the name already shows them. Each ';' becomes a space. WithDefaultExt adds the
// extension only when the last path part has none. A dot in a folder name does not count, a
// leading dot on the extension is not doubled, and an empty extension changes nothing.
TEST(FileDialogs, FiltersAndDefaultExtension) {
  EXPECT_EQ(hb::FileDialogFilters("Preset bestanden (*.urp)|*.urp|Snelrapport|*.qrp;*.QRP"),
            QStringList({"Preset bestanden (*.urp) (*.urp)", "Snelrapport (*.qrp *.QRP)"}));
  EXPECT_EQ(hb::WithDefaultExt("/a/b", "txt"), "/a/b.txt");
  EXPECT_EQ(hb::WithDefaultExt("/a/b.csv", "txt"), "/a/b.csv");
  EXPECT_EQ(hb::WithDefaultExt("/a.d/b", ".pdf"), "/a.d/b.pdf");
  EXPECT_EQ(hb::WithDefaultExt("/a/b", ""), "/a/b");
}

}  // namespace

namespace {

// Each choice is recorded with its starting value as text. A queued text is accepted, Cancel keeps
// the old value, and an empty queue cancels.
TEST(ScriptedDialogs, FolderFileAndPictureChoicesRecordTheStartAndTakeAQueuedText) {
  TScriptedDialogs dlg;
  dlg.QueueText("/srv/data");
  dlg.Queue(TDialogAnswer::Cancel);
  QString folder = "/old";
  EXPECT_TRUE(hb::Dialogs().SelectFolder("Selecteer directory", folder));
  EXPECT_EQ(folder, "/srv/data");
  QString file = "a.log";
  EXPECT_FALSE(hb::Dialogs().SelectFile("Selecteer bestand", "Log|*.log", file));
  EXPECT_EQ(file, "a.log");
  QString picture;  // nothing queued: cancelled
  EXPECT_FALSE(hb::Dialogs().SelectPicture("Logo", "Bitmaps|*.bmp", "urenlogo.bmp", "bmp", picture));
  ASSERT_EQ(dlg.Shown().size(), 3);
  EXPECT_EQ(dlg.Shown()[0].kind, TDialogKind::FolderDialog);
  EXPECT_EQ(dlg.Shown()[0].text, "/old");
  EXPECT_EQ(dlg.Shown()[1].kind, TDialogKind::FileDialog);
  EXPECT_EQ(dlg.Shown()[2].kind, TDialogKind::PictureDialog);
  EXPECT_EQ(hb::DialogKindName(TDialogKind::PictureDialog), "picture");
}

// Unlike FileDialogFilters, NameFiltersOf trims the spaces around each '|' part. A name that
// already ends in parentheses gets no second pattern list; only its ';' becomes a space. An empty
// string gives no filters.
TEST(DialogFilters, WindowsFiltersBecomeQtNameFilters) {
  EXPECT_EQ(hb::NameFiltersOf("logbestanden | *.log | Alle bestanden | *.*"),
            QStringList({"logbestanden (*.log)", "Alle bestanden (*.*)"}));
  EXPECT_EQ(hb::NameFiltersOf("All (*.bmp;*.ico)|*.bmp;*.ico|Icons (*.ico)|*.ico"),
            QStringList({"All (*.bmp *.ico)", "Icons (*.ico)"}));
  EXPECT_TRUE(hb::NameFiltersOf("").isEmpty());
}

}  // namespace

namespace {

// Run under Xvfb with --gtest_also_run_disabled_tests and HB_PICTURE=<a .bmp file> to look at
// the picture dialog with its preview (saved to /tmp/hb_picture_dialog.png).
TEST(ScreenDialogs, DISABLED_PictureDialogShowsAPreview) {
  const QString picture = qEnvironmentVariable("HB_PICTURE");
  // The timer fires inside the modal loop that SelectPicture runs. It saves an image of the active
  // modal dialog and closes it, so the call returns.
  QTimer::singleShot(800, [] {
    if (QWidget* dlg = QApplication::activeModalWidget()) {
      dlg->grab().save("/tmp/hb_picture_dialog.png");
      dlg->close();
    }
  });
  QString value = picture;
  hb::Dialogs().SelectPicture("Selecteer logo", "Bitmaps (*.bmp)|*.bmp|Alle bestanden|*.*",
                              "urenlogo.bmp", "bmp", value);
}

}  // namespace
