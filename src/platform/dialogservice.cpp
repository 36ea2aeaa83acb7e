/*
 * Provides the program's dialog service in two forms: one shows Qt widgets on screen, and one
 * answers from a queue for tests. A global switch chooses between them. Dialogs() returns the
 * service installed through SetDialogService; otherwise it returns a default built on first use.
 * That default shows dialogs on screen unless HOURBOOK_DIALOG_ANSWERS or HOURBOOK_DIALOG_LOG is
 * set, in which case a scripted service takes its queue and log file from those variables. Each
 * on-screen method checks Headless() first; with no usable screen it prints the dialog to stderr
 * and returns the default answer instead of entering a modal loop. In the scripted service, each
 * call is recorded before it takes the next queued answer, so questions use up answers strictly in
 * call order, while message boxes take none.
 */
#include "platform/dialogservice.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace hb {

namespace {

// The service set through SetDialogService. It is not owned; while it is null, Dialogs() falls
// back to DefaultService().
TDialogService* g_installed = nullptr;

// Uses the same "TDialogService" context as the QT_TRANSLATE_NOOP captions below, so every string
// of this file is looked up under one context.
QString Tr(const char* text) {
  return QCoreApplication::translate("TDialogService", text);
}

// No screen to show a dialog on: nobody can answer, so the default answer is taken.
bool Headless() {
  // qobject_cast gives null for a plain QCoreApplication or QGuiApplication, and also when no
  // application exists at all. Widgets need a QApplication, so in those cases nothing can be
  // shown.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  const QString platform = QGuiApplication::platformName();
  // Only these two platform names count as headless; any other platform is taken to have a screen.
  return platform == "offscreen" || platform == "minimal";
}

// Message boxes that close themselves are shown even without a screen (see TGuardedBox).
bool ShowsBoxesHeadless() {
  // The variable must parse to a positive number. When it is unset or not a number,
  // qEnvironmentVariableIntValue gives 0 and boxes stay hidden. Confirm and the input, file,
  // print, colour and font dialogs do not consult this; they stay hidden whenever Headless() is
  // true.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
         qEnvironmentVariableIntValue("HOURBOOK_DIALOG_AUTOCLOSE") > 0;
}

void ReportHeadless(TDialogKind kind, const QString& title, const QString& text) {
  // Writes one line per dialog in the form "[kind] title: text", for example "[warning] Hourbook:
  // Bestand ontbreekt". qPrintable converts each string to the local 8-bit encoding.
  std::fprintf(stderr, "[%s] %s: %s\n", qPrintable(DialogKindName(kind)), qPrintable(title),
               qPrintable(text));
}

// Reads frameGeometry, so the widget must already have its final size; Ask therefore calls Layout
// before this. Without a primary screen the widget keeps its current position.
void CenterOnScreen(QWidget* w) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  QSize size = w->frameGeometry().size();
  w->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

// The program's confirmation dialog: a question above "&Ja" and "&Nee", sized to the text.
class TfrmJaNee : public QDialog {
 public:
  // CustomizeWindowHint with only a title hint asks for no close button or system menu. The dialog
  // therefore ends only through its two buttons or Esc.
  TfrmJaNee() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(Tr("Bevestiging"));
    QFont f("Arial");
    f.setPointSize(8);
    f.setBold(true);
    setFont(f);
    label_ = new QLabel(this);
    // The label's left offset of 8 is also used as the right margin when ConfirmClientWidth sizes
    // the dialog.
    label_->move(8, 16);
    btnJa_ = new QPushButton(Tr("&Ja"), this);
    btnNee_ = new QPushButton(Tr("&Nee"), this);
    btnJa_->resize(77, 27);
    btnNee_->resize(77, 27);
    connect(btnJa_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNee_, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects too
  }

  // Shows the dialog modally and is true only when "&Ja" accepted it; "&Nee" and Esc both reject.
  // The arrow override cursor keeps a busy cursor set by the caller from covering the dialog, and
  // it is removed again after exec returns.
  bool Ask(const QString& question, bool defaultYes) {
    Layout(question, defaultYes);
    CenterOnScreen(this);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    int result = exec();
    QApplication::restoreOverrideCursor();
    return result == QDialog::Accepted;
  }

  // Sizes the dialog to the question and places the buttons at the right.
  void Layout(const QString& question, bool defaultYes) {
    label_->setText(question);
    label_->adjustSize();
    // For example, a 200-pixel label at x 8 gives max(8*2+200, 77+77+30) = max(216, 184) = 216.
    // "&Nee" then goes to 216-10-77 = 129 and "&Ja" to 129-10-77 = 42.
    int width = ConfirmClientWidth(label_->x(), label_->width(), btnJa_->width(), btnNee_->width());
    // The height is fixed at 93 so the 27-pixel buttons placed at y 63 end 3 pixels above the
    // bottom edge.
    setFixedSize(width, 93);
    btnNee_->move(width - 10 - btnNee_->width(), 63);
    btnJa_->move(btnNee_->x() - 10 - btnJa_->width(), 63);
    QPushButton* def = defaultYes ? btnJa_ : btnNee_;
    // Both flags are set on every call because one dialog is reused for later questions. Otherwise
    // the button that was default in an earlier call would keep that role.
    btnJa_->setDefault(defaultYes);
    btnNee_->setDefault(!defaultYes);
    def->setFocus();
  }

 private:
  // The label and both buttons are children of the dialog and are deleted with it.
  QLabel* label_;
  QPushButton* btnJa_;
  QPushButton* btnNee_;
};

// The four-answer question: Ja, Nee, Altijd Ja, Altijd Nee; closing the window cancels.
class TdlgVrtYesNoPlus : public QDialog {
 public:
  // Parented to the active window, the dialog can be destroyed together with that window while it
  // is shown; YesNoAlways watches for this through a QPointer.
  TdlgVrtYesNoPlus(const QString& title, const QString& prompt)
      : QDialog(QApplication::activeWindow(), Qt::Dialog | Qt::WindowSystemMenuHint |
                                                  Qt::WindowMinimizeButtonHint |
                                                  Qt::WindowCloseButtonHint) {
    setWindowTitle(title);
    setFixedSize(345, 182);
    auto* label = new QLabel(prompt, this);
    QFont f("MS Sans Serif");
    f.setPixelSize(13);
    label->setFont(f);
    label->setGeometry(8, 8, 329, 129);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 136, 329, 2);
    // Each row gives a caption, the answer a click stores, and the button's left edge. The
    // 75-pixel buttons are spaced 80 pixels apart on one row at y 152.
    const struct {
      const char* caption;
      TDialogAnswer answer;
      int left;
    } buttons[] = {{QT_TRANSLATE_NOOP("TDialogService", "&Ja"), TDialogAnswer::Yes, 16},
                   {QT_TRANSLATE_NOOP("TDialogService", "&Nee"), TDialogAnswer::No, 96},
                   {QT_TRANSLATE_NOOP("TDialogService", "&Altijd Ja"), TDialogAnswer::Always, 176},
                   {QT_TRANSLATE_NOOP("TDialogService", "Altijd N&ee"), TDialogAnswer::Never, 256}};
    for (const auto& b : buttons) {
      auto* button = new QPushButton(Tr(b.caption), this);
      button->setGeometry(b.left, 152, 75, 25);
      // With no default or auto-default button, Enter does not press whichever button has focus,
      // so an answer is only given by an explicit click or shortcut.
      button->setAutoDefault(false);
      // Copied per button so that each lambda stores its own answer.
      TDialogAnswer answer = b.answer;
      connect(button, &QPushButton::clicked, this, [this, answer] {
        answer_ = answer;
        accept();
      });
    }
  }
  // Only a button click changes this value. Closing the window or pressing Esc rejects the dialog
  // and leaves Cancel in place.
  TDialogAnswer answer_ = TDialogAnswer::Cancel;
};

// Whole-program tests (HOURBOOK_DIALOG_AUTOCLOSE): a dialog that is really shown answers
// itself after a while: a message box with its default button, other dialogs as if closed.
void AnswerItselfInTests(QDialog* dialog) {
  // The value is a delay in milliseconds. When the variable is unset or not a number it reads as
  // 0, and no timer is started.
  const int autoClose = qEnvironmentVariableIntValue("HOURBOOK_DIALOG_AUTOCLOSE");
  if (autoClose <= 0) return;
  // The dialog is the timer's context object, so the timer is dropped if the dialog is destroyed
  // before the delay runs out.
  QTimer::singleShot(autoClose, dialog, [dialog] {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    // The box's default button is preferred and its escape button is the fallback. A box with
    // neither, and any dialog that is not a QMessageBox, is rejected instead; for the four-answer
    // dialog that yields Cancel.
    QAbstractButton* button = box ? box->defaultButton() : nullptr;
    if (box && !button) button = box->escapeButton();
    if (button) {
      button->click();
    } else {
      dialog->reject();
    }
  });
}

// A message box over the active window. Made on the heap and watched: when its parent
// window goes away while the box is shown (a splash screen that ends itself), the box goes
// with it and must not be freed a second time. Its text can be selected and copied.
class TGuardedBox {
 public:
  // The buttons default to none, because Question and QuestionCancel add their own buttons after
  // construction.
  TGuardedBox(QMessageBox::Icon icon, const QString& title, const QString& text,
              QMessageBox::StandardButtons buttons = QMessageBox::NoButton)
      : box_(new QMessageBox(icon, title, text, buttons, QApplication::activeWindow())) {
    box_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  // After the box has gone with its parent, the QPointer holds null and deleting null does
  // nothing, so the box is never freed twice.
  ~TGuardedBox() { delete box_.data(); }
  TGuardedBox(const TGuardedBox&) = delete;
  TGuardedBox& operator=(const TGuardedBox&) = delete;

  // Gives access to the box. After Exec has returned false the pointer is null, so callers check
  // Exec's result before using it again.
  QMessageBox* operator->() const { return box_.data(); }
  // Shows the box modally; false when it was destroyed meanwhile.
  bool Exec() {
    // The automatic answer is scheduled before exec, so its timer fires inside the modal loop that
    // exec starts.
    AnswerItselfInTests(box_.data());
    box_->exec();
    return !box_.isNull();
  }

 private:
  QPointer<QMessageBox> box_;
};

class TScreenDialogs : public TDialogService {
 public:
  void Warning(const QString& title, const QString& text) override {
    Box(TDialogKind::Warning, QMessageBox::Warning, title, text);
  }
  void Information(const QString& title, const QString& text) override {
    Box(TDialogKind::Information, QMessageBox::Information, title, text);
  }
  void Error(const QString& title, const QString& text) override {
    Box(TDialogKind::Error, QMessageBox::Critical, title, text);
  }

  // Esc and closing the window press the escape button "&Nee", so they yield false. A box that
  // vanished with its parent yields defaultYes, which is also the headless answer.
  bool Question(const QString& title, const QString& text, bool defaultYes) override {
    if (Headless() && !ShowsBoxesHeadless()) {
      ReportHeadless(TDialogKind::Question, title, text);
      return defaultYes;
    }
    TGuardedBox box(QMessageBox::Question, title, text);
    QPushButton* yes = box->addButton(Tr("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box->addButton(Tr("&Nee"), QMessageBox::NoRole);
    box->setDefaultButton(defaultYes ? yes : no);
    box->setEscapeButton(no);
    if (!box.Exec()) return defaultYes;
    return box->clickedButton() == yes;
  }

  // The default button is Yes, but the headless answer and the answer for a vanished box are
  // Cancel. Esc and closing the window press the escape button "Annuleren", which is also Cancel.
  TDialogAnswer QuestionCancel(const QString& title, const QString& text) override {
    if (Headless() && !ShowsBoxesHeadless()) {
      ReportHeadless(TDialogKind::QuestionCancel, title, text);
      return TDialogAnswer::Cancel;
    }
    TGuardedBox box(QMessageBox::Question, title, text);
    QPushButton* yes = box->addButton(Tr("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box->addButton(Tr("&Nee"), QMessageBox::NoRole);
    QPushButton* cancel = box->addButton(Tr("Annuleren"), QMessageBox::RejectRole);
    box->setDefaultButton(yes);
    box->setEscapeButton(cancel);
    if (!box.Exec()) return TDialogAnswer::Cancel;
    if (box->clickedButton() == yes) return TDialogAnswer::Yes;
    if (box->clickedButton() == no) return TDialogAnswer::No;
    return TDialogAnswer::Cancel;
  }

  bool Confirm(const QString& text, bool defaultYes) override {
    // Only Headless() is checked here, so when automatic closing is switched on for tests, the
    // confirmation dialog is still reported rather than shown.
    if (Headless()) {
      ReportHeadless(TDialogKind::Confirm, Tr("Bevestiging"), text);
      return defaultYes;
    }
    // Made at the first question and kept for the run.
    if (!janee_) janee_ = new TfrmJaNee();
    return janee_->Ask(text, defaultYes);
  }

  TDialogAnswer YesNoAlways(const QString& title, const QString& text) override {
    if (Headless() && !ShowsBoxesHeadless()) {
      ReportHeadless(TDialogKind::YesNoAlways, title, text);
      return TDialogAnswer::Cancel;
    }
    // A QPointer, because the parent window can destroy the dialog during exec; after that the
    // check below sees null.
    QPointer<TdlgVrtYesNoPlus> dlg = new TdlgVrtYesNoPlus(title, text);
    CenterOnScreen(dlg);
    AnswerItselfInTests(dlg);
    dlg->exec();
    if (!dlg) return TDialogAnswer::Cancel;  // went with its parent window
    const TDialogAnswer answer = dlg->answer_;
    // The dialog is deleted explicitly. Its parent is the active window, so otherwise each call
    // would leave a hidden dialog behind until that window closed.
    delete dlg.data();
    return answer;
  }

  bool InputText(const QString& title, const QString& prompt, QString& value) override {
    if (Headless()) {
      ReportHeadless(TDialogKind::InputText, title, prompt);
      return false;
    }
    bool ok = false;
    // The field starts with the current value; on Cancel ok stays false and value is left
    // untouched.
    QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                         QLineEdit::Normal, value, &ok);
    if (ok) value = text;
    return ok;
  }

  bool SelectFolder(const QString& title, QString& value) override {
    if (Headless()) {
      ReportHeadless(TDialogKind::FolderDialog, title, value);
      return false;
    }
    const QString chosen =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, value);
    // An empty string means the dialog was cancelled, and value is left untouched.
    if (chosen.isEmpty()) return false;
    // The caller receives the path with the platform's native separators, not the forward slashes
    // that Qt returns.
    value = QDir::toNativeSeparators(chosen);
    return true;
  }

  bool SelectFile(const QString& title, const QString& filter, QString& value) override {
    if (Headless()) {
      ReportHeadless(TDialogKind::FileDialog, title, value);
      return false;
    }
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                                        value, NameFiltersOf(filter).join(";;"));
    if (chosen.isEmpty()) return false;
    value = QDir::toNativeSeparators(chosen);
    return true;
  }

  bool SelectPicture(const QString& title, const QString& filter, const QString& defaultName,
                     const QString& defaultExt, QString& value) override {
    if (Headless()) {
      ReportHeadless(TDialogKind::PictureDialog, title, value);
      return false;
    }
    // Qt's own file dialog, so that a preview can stand beside the file list.
    QFileDialog dlg(QApplication::activeWindow(), title);
    // A native dialog has no Qt layout to place the preview in, so Qt's own dialog is forced.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(NameFiltersOf(filter));
    // Qt appends this suffix when a name is typed without an extension.
    dlg.setDefaultSuffix(defaultExt);
    if (value.isEmpty()) {
      dlg.selectFile(defaultName);
    } else {
      // An existing value selects both its folder and the file itself; an empty value proposes
      // defaultName in Qt's default folder.
      dlg.setDirectory(QFileInfo(value).absolutePath());
      dlg.selectFile(value);
    }
    auto* preview = new QLabel(&dlg);
    preview->setObjectName("lblPreview");
    preview->setFixedSize(160, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // If the layout is not a grid, the preview stays an unplaced child of the dialog and the file
    // dialog works without it.
    if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
      // The preview goes into row 1 of a new column on the right, with its top aligned to the file
      // list.
      grid->addWidget(preview, 1, grid->columnCount(), 1, 1, Qt::AlignTop);
    }
    auto showPreview = [preview](const QString& path) {
      // An empty path, a folder or a file that is not an image gives a null pixmap, and the
      // placeholder text is shown instead.
      const QPixmap picture(path);
      if (picture.isNull()) {
        preview->setText(Tr("(geen voorbeeld)"));
      } else {
        // The 160-pixel square shrinks by 4 pixels to 156 to leave room for the frame; the aspect
        // ratio is kept, so a 400x200 picture becomes 156x78.
        preview->setPixmap(picture.scaled(preview->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
      }
    };
    // The preselected file is shown at once; the dialog reports only later moves.
    showPreview(value);
    // Connected with the preview as context, so the slot stops running when the label is destroyed
    // with the dialog.
    QObject::connect(&dlg, &QFileDialog::currentChanged, preview, showPreview);
    // Both a cancel and an empty selection return false and leave value untouched.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    value = QDir::toNativeSeparators(dlg.selectedFiles().first());
    return true;
  }

  bool OpenFileName(const TFileDialogOptions& options, QString& fileName) override {
    // Open dialogs accept only an existing file; save dialogs accept any name.
    return FileDialog(TDialogKind::OpenFile, QFileDialog::AcceptOpen, options, fileName);
  }

  bool SaveFileName(const TFileDialogOptions& options, QString& fileName) override {
    return FileDialog(TDialogKind::SaveFile, QFileDialog::AcceptSave, options, fileName);
  }

  bool PrintDialog(QPrinter& printer, TPrintRange& range) override {
    if (Headless()) {
      ReportHeadless(TDialogKind::Print, Tr("Afdrukken"), {});
      return false;
    }
    // The dialog writes its choices straight into printer, which is read back below.
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The page fields are limited to MinPage..MaxPage and preset to the whole range.
    dialog.setMinMax(range.MinPage, range.MaxPage);
    dialog.setFromTo(range.MinPage, range.MaxPage);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Only an explicit page range counts as one. For example, with pages 1..12, choosing 3-5 gives
    // PageRange true and 3..5, while choosing all pages gives false and 1..12.
    range.PageRange = printer.printRange() == QPrinter::PageRange;
    range.FromPage = range.PageRange ? printer.fromPage() : range.MinPage;
    range.ToPage = range.PageRange ? printer.toPage() : range.MaxPage;
    return true;
  }

  bool ChooseColor(const QString& title, QColor& colour) override {
    if (Headless()) {
      ReportHeadless(TDialogKind::Color, title, colour.name());
      return false;
    }
    // Qt returns an invalid colour when the dialog is cancelled, and colour is then left
    // untouched.
    const QColor chosen = QColorDialog::getColor(colour, QApplication::activeWindow(), title);
    if (!chosen.isValid()) return false;
    colour = chosen;
    return true;
  }

  bool FontDialog(const QString& title, QFont& font, int minSize, int maxSize) override {
    if (Headless()) {
      ReportHeadless(TDialogKind::Font, title, font.family());
      return false;
    }
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow(), title);
    if (!ok) return false;
    // minSize is always enforced, but maxSize only when it is positive, so 0 means no upper limit.
    // For example, with min 8 and max 0, a chosen 6 becomes 8 and a chosen 72 stays 72.
    if (chosen.pointSize() < minSize) chosen.setPointSize(minSize);
    if (maxSize > 0 && chosen.pointSize() > maxSize) chosen.setPointSize(maxSize);
    font = chosen;
    return true;
  }

 private:
  bool FileDialog(TDialogKind kind, QFileDialog::AcceptMode mode,
                  const TFileDialogOptions& options, QString& fileName) {
    if (Headless()) {
      ReportHeadless(kind, options.Title, options.FileName);
      return false;
    }
    // An empty Folder leaves the choice of start folder to Qt.
    QFileDialog dialog(QApplication::activeWindow(), options.Title, options.Folder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // Unlike NameFiltersOf, this conversion keeps descriptions as written, with no trimming or
    // stripping of parentheses.
    const QStringList filters = FileDialogFilters(options.Filter);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      // FilterIndex counts from 1. With two filters, a value of 2 selects the second one, while 0
      // or 3 leaves Qt's first filter selected.
      const int index = options.FilterIndex - 1;
      if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters.at(index));
    }
    if (!options.DefaultExt.isEmpty()) dialog.setDefaultSuffix(options.DefaultExt);
    // OverwritePrompt defaults to false, so a save replaces an existing file without asking unless
    // a caller asks for the prompt.
    if (!options.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!options.FileName.isEmpty()) dialog.selectFile(options.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    // The extension is applied here as well, covering names for which the dialog itself added no
    // suffix.
    fileName = WithDefaultExt(dialog.selectedFiles().first(), options.DefaultExt);
    return true;
  }

  void Box(TDialogKind kind, QMessageBox::Icon icon, const QString& title, const QString& text) {
    if (Headless() && !ShowsBoxesHeadless()) {
      ReportHeadless(kind, title, text);
      return;
    }
    // A plain message box has only OK, so there is no answer to return.
    TGuardedBox box(icon, title, text, QMessageBox::Ok);
    box.Exec();
  }

  // The confirmation dialog, created on the first Confirm and reused by later calls.
  QPointer<TfrmJaNee> janee_;
};

// The service the program uses when none is installed.
TDialogService& DefaultService() {
  // A function-local static, so it is built once on the first call. The environment variables are
  // read only at that moment; changing them later has no effect.
  static std::unique_ptr<TDialogService> service = [] {
    const QString answers = qEnvironmentVariable("HOURBOOK_DIALOG_ANSWERS");
    const QString log = qEnvironmentVariable("HOURBOOK_DIALOG_LOG");
    if (answers.isEmpty() && log.isEmpty()) {
      return std::unique_ptr<TDialogService>(new TScreenDialogs());
    }
    // Built with install false, so it is not placed in g_installed; Dialogs() reaches it only
    // through this default, and a service installed by a test still takes precedence over it.
    auto scripted = std::make_unique<TScriptedDialogs>(false);
    // An empty path switches logging off, since Record then writes no file.
    scripted->SetLogFile(log);
    scripted->QueueScript(answers);
    return std::unique_ptr<TDialogService>(std::move(scripted));
  }();
  return *service;
}

}  // namespace

// Names a kind in lower case for the stderr report and the dialog log; a value outside the listed
// kinds gives "dialog".
QString DialogKindName(TDialogKind kind) {
  switch (kind) {
    case TDialogKind::Warning:
      return "warning";
    case TDialogKind::Information:
      return "information";
    case TDialogKind::Error:
      return "error";
    case TDialogKind::Question:
      return "question";
    case TDialogKind::QuestionCancel:
      return "questioncancel";
    case TDialogKind::Confirm:
      return "confirm";
    case TDialogKind::YesNoAlways:
      return "yesnoalways";
    case TDialogKind::InputText:
      return "input";
    case TDialogKind::Color:
      return "color";
    case TDialogKind::FolderDialog:
      return "folder";
    case TDialogKind::FileDialog:
      return "file";
    case TDialogKind::PictureDialog:
      return "picture";
    case TDialogKind::OpenFile:
      return "openfile";
    case TDialogKind::SaveFile:
      return "savefile";
    case TDialogKind::Print:
      return "print";
    case TDialogKind::Font:
      return "font";
  }
  return "dialog";
}

TDialogService& Dialogs() {
  // An installed service always wins over the default one.
  return g_installed ? *g_installed : DefaultService();
}

// The previous service is returned so the caller can restore it later. Nothing is owned, and
// passing nullptr returns Dialogs() to the default.
TDialogService* SetDialogService(TDialogService* service) {
  TDialogService* previous = g_installed;
  g_installed = service;
  return previous;
}

// Builds a throwaway confirmation dialog and lays it out with Yes as default. Because it creates
// widgets, it needs a QApplication. The size is the fixed size that Layout sets.
QSize ConfirmDialogSize(const QString& question) {
  TfrmJaNee dlg;
  dlg.Layout(question, true);
  return dlg.size();
}

// Converts "description|patterns" pairs into Qt filters, so "Alle (*.bmp;*.ico)|*.bmp;*.ico"
// becomes "Alle (*.bmp *.ico)".
QStringList NameFiltersOf(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split('|');
  // Only complete pairs are converted; in "A|*.a|B" the trailing "B" has no patterns and is
  // dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // A description that names its patterns already ("All (*.bmp;*.ico)") loses them here:
    // they are added again below in the form Qt reads.
    if (description.endsWith(')') && description.contains('(')) {
      // Only the last parenthesised group is removed, so "Foto (oud) (*.jpg)" keeps "Foto (oud)".
      description = description.left(description.lastIndexOf('(')).trimmed();
    }
    QStringList patterns;
    // Empty items between semicolons are skipped, and blanks around each pattern are trimmed, so "
    // *.a ;; *.b" gives "*.a *.b".
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      patterns << p.trimmed();
    }
    result << description + " (" + patterns.join(' ') + ")";
  }
  return result;
}

// The label's left offset serves as the margin on both sides of the label; the 30 pixels cover the
// gaps beside the two buttons. For example, (8, 100, 77, 77) gives max(116, 184) = 184.
int ConfirmClientWidth(int labelLeft, int labelWidth, int yesWidth, int noWidth) {
  int width = yesWidth + noWidth + 30;
  int byLabel = 2 * labelLeft + labelWidth;
  return byLabel > width ? byLabel : width;
}

// Returns the name unchanged when either input is empty or the name already has a suffix, so
// "a.csv" stays "a.csv".
QString WithDefaultExt(const QString& fileName, const QString& defaultExt) {
  if (fileName.isEmpty() || defaultExt.isEmpty()) return fileName;
  if (!QFileInfo(fileName).suffix().isEmpty()) return fileName;
  QString ext = defaultExt;
  if (ext.startsWith('.')) ext.remove(0, 1);
  // "rapport" with ".txt" becomes "rapport.txt", and "rapport." with "txt" also becomes
  // "rapport.txt", without a doubled dot.
  return fileName.endsWith('.') ? fileName + ext : fileName + '.' + ext;
}

// Descriptions are used as written, and each ";" becomes a blank, so "Tekst|*.txt;*.log" gives
// "Tekst (*.txt *.log)"; incomplete trailing pairs are dropped.
QStringList FileDialogFilters(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts.at(i + 1);
    patterns.replace(';', ' ');
    result.append(parts.at(i) + " (" + patterns + ")");
  }
  return result;
}

// ---- TScriptedDialogs ----

TScriptedDialogs::TScriptedDialogs(bool install) : installed_(install) {
  // The previous service is saved only when this object installs itself, so it can be put back on
  // destruction.
  if (installed_) previous_ = SetDialogService(this);
}

TScriptedDialogs::~TScriptedDialogs() {
  // The previous service is restored only while this object is still the current service, so a
  // service installed after it is not overwritten. Nested services therefore must be destroyed in
  // reverse order.
  if (installed_ && g_installed == this) SetDialogService(previous_);
}

// A bare answer has no text, so dialogs that need a text or a file name treat it as giving none.
void TScriptedDialogs::Queue(TDialogAnswer answer) {
  TQueued q;
  q.answer = answer;
  answers_.append(q);
}

// Besides InputText, the folder, file, picture, open and save dialogs also take this text as their
// choice.
void TScriptedDialogs::QueueText(const QString& text) {
  TQueued q;
  q.answer = TDialogAnswer::Ok;
  q.text = text;
  q.hasText = true;
  answers_.append(q);
}

// Print ranges are queued as given, without checking them against the dialog's MinPage..MaxPage.
void TScriptedDialogs::QueuePrintRange(int fromPage, int toPage) {
  TQueued q;
  q.answer = TDialogAnswer::Ok;
  q.hasRange = true;
  q.fromPage = fromPage;
  q.toPage = toPage;
  answers_.append(q);
}

void TScriptedDialogs::QueueFont(const QFont& font) {
  TQueued q;
  q.answer = TDialogAnswer::Ok;
  q.hasFont = true;
  q.font = font;
  answers_.append(q);
}

// Sets no text, range or font, so only ChooseColor can make use of this answer.
void TScriptedDialogs::QueueColor(const QColor& colour) {
  TQueued q;
  q.answer = TDialogAnswer::Ok;
  q.colour = colour;
  answers_.append(q);
}

void TScriptedDialogs::QueueScript(const QString& answers) {
  // Empty items are skipped, so "yes,,no" queues two answers; a text value cannot contain a comma
  // because the list is split first.
  for (const QString& raw : answers.split(',', Qt::SkipEmptyParts)) {
    const QString item = raw.trimmed();
    const QString word = item.toLower();
    if (word.startsWith("text:")) {
      // The rest of the trimmed item after "text:" is kept as written, with its case and any blank
      // after the colon.
      QueueText(item.mid(5));
    } else if (word == "yes" || word == "ja") {
      Queue(TDialogAnswer::Yes);
    } else if (word == "no" || word == "nee") {
      Queue(TDialogAnswer::No);
    } else if (word == "always") {
      Queue(TDialogAnswer::Always);
    } else if (word == "never") {
      Queue(TDialogAnswer::Never);
    } else if (word == "ok") {
      Queue(TDialogAnswer::Ok);
    } else {
      // Any unknown word, and "cancel" itself, queues Cancel.
      Queue(TDialogAnswer::Cancel);
    }
  }
}

// Returns the texts in the order the dialogs were shown.
QStringList TScriptedDialogs::Texts() const {
  QStringList texts;
  for (const TShown& s : shown_) texts.append(s.text);
  return texts;
}

// Clears both the record and the pending answers; the log file setting and the last file and print
// options are kept.
void TScriptedDialogs::Clear() {
  shown_.clear();
  answers_.clear();
}

// The dialog is recorded before any answer is taken, so it appears in Shown() and the log even
// when the queue is empty.
void TScriptedDialogs::Record(TDialogKind kind, const QString& title, const QString& text,
                              bool defaultYes) {
  shown_.append({kind, title, text, defaultYes});
  if (logFile_.isEmpty()) return;
  QFile file(logFile_);
  // The file is opened and closed for every line. When it cannot be opened, the line is skipped,
  // but the entry in shown_ stays.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  QString line = DialogKindName(kind) + "|" + title + "|" + text;
  // "\r\n" is replaced first, so a Windows line break becomes a single "\n" marker rather than
  // two; "a\r\nb" is logged as "a\nb".
  line.replace("\r\n", "\\n").replace('\n', "\\n").replace('\r', "\\n");
  file.write((line + "\n").toUtf8());
}

// Answers are taken first in, first out; on an empty queue the argument is left untouched and the
// result is false.
bool TScriptedDialogs::Take(TQueued& answer) {
  if (answers_.isEmpty()) return false;
  answer = answers_.takeFirst();
  return true;
}

void TScriptedDialogs::Warning(const QString& title, const QString& text) {
  Record(TDialogKind::Warning, title, text, false);
}

void TScriptedDialogs::Information(const QString& title, const QString& text) {
  Record(TDialogKind::Information, title, text, false);
}

void TScriptedDialogs::Error(const QString& title, const QString& text) {
  Record(TDialogKind::Error, title, text, false);
}

// Yes, Always and Ok count as true, while No, Never and Cancel count as false; an empty queue
// gives defaultYes.
bool TScriptedDialogs::Question(const QString& title, const QString& text, bool defaultYes) {
  Record(TDialogKind::Question, title, text, defaultYes);
  TQueued a;
  if (!Take(a)) return defaultYes;
  return a.answer == TDialogAnswer::Yes || a.answer == TDialogAnswer::Always ||
         a.answer == TDialogAnswer::Ok;
}

TDialogAnswer TScriptedDialogs::QuestionCancel(const QString& title, const QString& text) {
  // Recorded with defaultYes true, matching the Yes default button of the on-screen box.
  Record(TDialogKind::QuestionCancel, title, text, true);
  TQueued a;
  if (!Take(a)) return TDialogAnswer::Cancel;
  switch (a.answer) {
    case TDialogAnswer::Yes:
    case TDialogAnswer::Always:
    case TDialogAnswer::Ok:
      return TDialogAnswer::Yes;
    case TDialogAnswer::No:
    case TDialogAnswer::Never:
      return TDialogAnswer::No;
    default:
      return TDialogAnswer::Cancel;
  }
}

bool TScriptedDialogs::Confirm(const QString& text, bool defaultYes) {
  // The recorded title is the translated title that the on-screen dialog shows.
  Record(TDialogKind::Confirm, QCoreApplication::translate("TDialogService", "Bevestiging"), text,
         defaultYes);
  TQueued a;
  if (!Take(a)) return defaultYes;
  return a.answer == TDialogAnswer::Yes || a.answer == TDialogAnswer::Always ||
         a.answer == TDialogAnswer::Ok;
}

TDialogAnswer TScriptedDialogs::YesNoAlways(const QString& title, const QString& text) {
  Record(TDialogKind::YesNoAlways, title, text, false);
  TQueued a;
  if (!Take(a)) return TDialogAnswer::Cancel;
  // Ok maps to Yes, and every other queued answer, Cancel included, passes through unchanged.
  return a.answer == TDialogAnswer::Ok ? TDialogAnswer::Yes : a.answer;
}

bool TScriptedDialogs::InputText(const QString& title, const QString& prompt, QString& value) {
  Record(TDialogKind::InputText, title, prompt, false);
  TQueued a;
  if (!Take(a)) return false;
  // An answer of Ok or Yes with no text keeps the start value and still returns true.
  if (a.answer != TDialogAnswer::Ok && a.answer != TDialogAnswer::Yes) return false;
  if (a.hasText) value = a.text;
  return true;
}

bool TScriptedDialogs::TakeChoice(TDialogKind kind, const QString& title, QString& value) {
  // The start value is recorded as the dialog's text, so tests can see where the dialog would have
  // opened.
  Record(kind, title, value, false);
  TQueued a;
  if (!Take(a)) return false;
  if (a.answer != TDialogAnswer::Ok && a.answer != TDialogAnswer::Yes) return false;
  if (a.hasText) value = a.text;
  return true;
}

bool TScriptedDialogs::SelectFolder(const QString& title, QString& value) {
  return TakeChoice(TDialogKind::FolderDialog, title, value);
}

bool TScriptedDialogs::SelectFile(const QString& title, const QString&, QString& value) {
  return TakeChoice(TDialogKind::FileDialog, title, value);
}

bool TScriptedDialogs::SelectPicture(const QString& title, const QString&, const QString&,
                                     const QString&, QString& value) {
  return TakeChoice(TDialogKind::PictureDialog, title, value);
}

bool TScriptedDialogs::FileAnswer(TDialogKind kind, const TFileDialogOptions& options,
                                  QString& fileName) {
  // Stored before any answer is taken, so LastFileDialog also reflects calls that return false.
  lastFile_ = options;
  QString start = options.FileName;
  // A relative name is joined to the folder for the record only; for example, "C:/data" with
  // "out.csv" is recorded as "C:/data/out.csv".
  if (!options.Folder.isEmpty() && !start.isEmpty() && QFileInfo(start).isRelative())
    start = QDir(options.Folder).filePath(start);
  Record(kind, options.Title, start.isEmpty() ? options.Folder : start, false);
  TQueued a;
  // Only a queued text with content chooses a file. A plain Ok or Cancel is still used up and
  // gives false.
  if (!Take(a) || !a.hasText || a.text.isEmpty()) return false;
  // The queued text gets the default extension, so "rapport" with DefaultExt "txt" returns
  // "rapport.txt"; separators are kept as queued.
  fileName = WithDefaultExt(a.text, options.DefaultExt);
  return true;
}

bool TScriptedDialogs::OpenFileName(const TFileDialogOptions& options, QString& fileName) {
  return FileAnswer(TDialogKind::OpenFile, options, fileName);
}

bool TScriptedDialogs::SaveFileName(const TFileDialogOptions& options, QString& fileName) {
  return FileAnswer(TDialogKind::SaveFile, options, fileName);
}

bool TScriptedDialogs::PrintDialog(QPrinter&, TPrintRange& range) {
  // Stores the range as offered, before the queued answer changes it.
  lastRange_ = range;
  Record(TDialogKind::Print, QCoreApplication::translate("TDialogService", "Afdrukken"),
         QString("%1-%2").arg(range.MinPage).arg(range.MaxPage), false);
  TQueued a;
  if (!Take(a)) return false;
  // A queued range always counts as OK and sets PageRange, even when it lies outside
  // MinPage..MaxPage.
  if (a.hasRange) {
    range.PageRange = true;
    range.FromPage = a.fromPage;
    range.ToPage = a.toPage;
    return true;
  }
  // A plain Ok or Yes selects the whole range that was offered.
  if (a.answer != TDialogAnswer::Ok && a.answer != TDialogAnswer::Yes) return false;
  range.PageRange = false;
  range.FromPage = range.MinPage;
  range.ToPage = range.MaxPage;
  return true;
}

bool TScriptedDialogs::FontDialog(const QString& title, QFont& font, int minSize, int maxSize) {
  Record(TDialogKind::Font, title, QString("%1 %2").arg(font.family()).arg(font.pointSize()),
         false);
  TQueued a;
  // Only an answer queued with QueueFont chooses a font; any other answer is used up and gives
  // false.
  if (!Take(a) || !a.hasFont) return false;
  font = a.font;
  // Clamped like the on-screen dialog: minSize always, maxSize only when it is positive.
  if (font.pointSize() < minSize) font.setPointSize(minSize);
  if (maxSize > 0 && font.pointSize() > maxSize) font.setPointSize(maxSize);
  return true;
}

bool TScriptedDialogs::ChooseColor(const QString& title, QColor& colour) {
  Record(TDialogKind::Color, title, colour.name(), false);
  TQueued a;
  if (!Take(a)) return false;
  // Only an answer queued with QueueColor carries a valid colour; a plain Ok has a
  // default-constructed, invalid QColor and gives false.
  if (a.answer != TDialogAnswer::Ok || !a.colour.isValid()) return false;
  colour = a.colour;
  return true;
}

}  // namespace hb
