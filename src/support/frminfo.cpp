/*
 * Shows the program's information window in two roles: a start-up splash and the modal about box.
 * ShowSplash creates a parentless instance, sets the wait cursor and shows it without blocking;
 * when the window loses the activation to a window that is not its child, EndSplash hides it and
 * schedules its deletion. ShowInfo shows the close button and runs the window modally. Alt+V lays
 * the history text over the whole window or hides it again. holdsCursor_ makes sure the wait
 * cursor this window set is removed once, whichever of EndSplash, done, deactivation or the
 * destructor comes first.
 */
#include "support/frminfo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include "support/info.h"
#include "util/version.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmInfo", text);
}

}  // namespace

// Frameless and of fixed size, 320 by 170 pixels; the raised panel gives it its border.
TfrmInfo::TfrmInfo(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("frmInfo");
  setFixedSize(320, 170);

  auto* pnlInfo = new QFrame(this);
  pnlInfo->setObjectName("pnlInfo");
  pnlInfo->setFrameShape(QFrame::Panel);
  pnlInfo->setFrameShadow(QFrame::Raised);
  pnlInfo->setLineWidth(2);
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(pnlInfo);

  auto* grid = new QGridLayout(pnlInfo);
  grid->setContentsMargins(16, 16, 16, 12);
  auto* imgIcon = new QLabel(pnlInfo);
  imgIcon->setObjectName("imgIcon");
  // The application's window icon, else the themed icon, else a standard computer icon.
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull())
    icon = QIcon::fromTheme("hourbook", style()->standardIcon(QStyle::SP_ComputerIcon));
  imgIcon->setPixmap(icon.pixmap(48, 48));
  grid->addWidget(imgIcon, 0, 0, 3, 1, Qt::AlignTop);

  auto* lblTitel = new QLabel("Hourbook", pnlInfo);
  lblTitel->setObjectName("lblTitel");
  QFont titleFont = lblTitel->font();
  titleFont.setPointSize(titleFont.pointSize() + 6);
  titleFont.setBold(true);
  lblTitel->setFont(titleFont);
  grid->addWidget(lblTitel, 0, 1);

  lblVersie_ = new QLabel(VersionCaption(), pnlInfo);
  lblVersie_->setObjectName("lblVersie");
  grid->addWidget(lblVersie_, 1, 1);
  lblVersieDatum_ = new QLabel(FileDateText(), pnlInfo);
  lblVersieDatum_->setObjectName("lblVersieDatum");
  grid->addWidget(lblVersieDatum_, 2, 1);
  // The stretching empty row keeps the close button at the bottom.
  grid->setRowStretch(3, 1);

  btnSluiten_ = new QPushButton(Tr("&Sluiten"), pnlInfo);
  btnSluiten_->setObjectName("btnSluiten");
  btnSluiten_->setDefault(true);
  // Hidden while the window is a splash; ShowInfo shows it.
  btnSluiten_->hide();
  connect(btnSluiten_, &QPushButton::clicked, this, &QDialog::accept);
  grid->addWidget(btnSluiten_, 4, 1, Qt::AlignRight);

  // The history lies over the whole window when shown (see resizeEvent).
  memHistory_ = new QPlainTextEdit(this);
  memHistory_->setObjectName("memHistory");
  memHistory_->setReadOnly(true);
  memHistory_->setPlainText(HistoryText());
  memHistory_->hide();

  // A window shortcut sees the key before the focused control does.
  auto* altV = new QShortcut(QKeySequence("Alt+V"), this);
  connect(altV, &QShortcut::activated, this, &TfrmInfo::ToggleHistory);

  // Centred once here; ShowInfo centres again after the button appears.
  CenterOnScreen();
}

// A splash deleted without EndSplash still gives back the wait cursor.
TfrmInfo::~TfrmInfo() {
  ReleaseCursor();
}

// The instance has no parent and frees itself through EndSplash; repaint draws it at once, without
// waiting for an event loop pass.
TfrmInfo* TfrmInfo::ShowSplash() {
  auto* splash = new TfrmInfo();
  splash->setObjectName("splashfrmInfo");
  splash->splash_ = true;
  splash->setWindowTitle(QString());
  // Override cursors stack; holdsCursor_ records that this window pushed one, so ReleaseCursor
  // pops exactly that one.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  splash->holdsCursor_ = true;
  splash->show();
  splash->repaint();
  return splash;
}

// Does nothing after the first call or for an info window. deleteLater defers the deletion, since
// this may run inside the window's own event().
void TfrmInfo::EndSplash() {
  if (!splash_) return;
  splash_ = false;
  setObjectName(QString());
  ReleaseCursor();
  hide();
  deleteLater();
}

int TfrmInfo::ShowInfo() {
  btnSluiten_->show();
  CenterOnScreen();
  return exec();
}

// Hiding gives the focus back to the close button when it is shown; showing sizes the history to
// the window and raises it above the panel.
void TfrmInfo::ToggleHistory() {
  if (memHistory_->isVisible()) {
    memHistory_->hide();
    if (btnSluiten_->isVisible()) btnSluiten_->setFocus();
    return;
  }
  memHistory_->setGeometry(rect());
  memHistory_->show();
  memHistory_->raise();
  memHistory_->setFocus();
}

bool TfrmInfo::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    setWindowTitle(QString());
    SaveHistoryForDeveloper();  // only in a developer's folder
  } else if (event->type() == QEvent::WindowDeactivate && splash_) {
    // Only the splash reacts to losing the activation.
    const QWidget* active = QApplication::activeWindow();
    bool overSplash = false;
    // Walks up from the new active window's parent, so a message whose parent is the splash counts
    // as over it. With no active window the loop does not run and the splash ends.
    for (QWidget* w = active ? active->parentWidget() : nullptr; w; w = w->parentWidget())
      overSplash = overSplash || w == this;
    if (overSplash) {
      // A message shown over the splash during the start: the splash stays beneath it (the
      // message is its child and would go with it), only the hourglass makes way.
      ReleaseCursor();
    } else {
      // The main window took the focus: the splash has done its work.
      EndSplash();
    }
  }
  return QDialog::event(event);
}

void TfrmInfo::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Keeps the history covering the window after any resize.
  memHistory_->setGeometry(rect());
}

// Closing by any path gives back the wait cursor first.
void TfrmInfo::done(int result) {
  ReleaseCursor();
  QDialog::done(result);
}

void TfrmInfo::CenterOnScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the window stays where it is.
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void TfrmInfo::ReleaseCursor() {
  // Repeat calls do nothing, so every closing path may call it.
  if (!holdsCursor_) return;
  holdsCursor_ = false;
  QApplication::restoreOverrideCursor();
}

}  // namespace hb
