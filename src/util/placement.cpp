#include "util/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "platform/inifile.h"
#include "util/pathcontext.h"

namespace hb {

namespace {

int StateOf(const QWidget* w) {
  if (w->isMinimized()) return 1;
  if (w->isMaximized()) return 2;
  return 0;
}

bool OnSomeScreen(const QRect& rect) {
  const auto screens = QGuiApplication::screens();
  if (screens.isEmpty()) return true;
  for (const QScreen* screen : screens) {
    if (screen->geometry().intersects(rect)) return true;
  }
  return false;
}

// The four bounds as written, which the Geometry key repeats so that a hand-edited bound is
// noticed: then the geometry no longer belongs to the section.
QString BoundsText(const TIniFile& ini, const QString& name) {
  QStringList parts;
  for (const char* key : {"Left", "Top", "Height", "Width"}) {
    parts << ini.ReadString(name, key).trimmed();
  }
  return parts.join(',');
}

// The geometry saved with the bounds (Qt's own record: frame position, normal geometry and
// screen); empty when missing or when the bounds were changed since.
QByteArray SavedGeometry(const TIniFile& ini, const QString& name) {
  const QString text = ini.ReadString(name, "Geometry");
  const qsizetype colon = text.indexOf(':');
  if (colon < 0 || text.left(colon) != BoundsText(ini, name)) return {};
  return QByteArray::fromBase64(text.mid(colon + 1).toLatin1());
}

void SetMaximized(QWidget* window, bool maximized) {
  const Qt::WindowStates ws = window->windowState();
  window->setWindowState(maximized ? ws | Qt::WindowMaximized : ws & ~Qt::WindowMaximized);
}

}  // namespace

void RestorePlacement(QWidget* window, const QString& name) {
  RestorePlacement(window, name, SecondIni());
}

void SavePlacement(QWidget* window, const QString& name) {
  SavePlacement(window, name, SecondIni());
}

void RestorePlacement(QWidget* window, const QString& name, const TIniFile& ini) {
  if (!window || ini.ReadString(name, "Left").trimmed().isEmpty()) return;
  const int state = ini.ReadInteger(name, "WindowState", StateOf(window));
  if (!window->isVisible()) {
    // A window being built: its normal bounds through the geometry saved with them, which
    // places the window itself, not its frame, so that the position does not move by the
    // frame at every start; a window closed maximised comes back maximised (a minimised
    // one comes back normal).
    const QByteArray geometry = SavedGeometry(ini, name);
    if (!geometry.isEmpty() && window->restoreGeometry(geometry)) {
      SetMaximized(window, state == 2);
      return;
    }
  }
  if (window->isVisible()) {
    if (state == 2) {
      window->showMaximized();
      return;
    }
    if (state == 1) {
      window->showMinimized();
    } else {
      window->showNormal();
    }
  }
  const QPoint pos = window->pos();
  const QSize size = window->size();
  const int left = ini.ReadInteger(name, "Left", pos.x());
  const int top = ini.ReadInteger(name, "Top", pos.y());
  const int height = ini.ReadInteger(name, "Height", size.height());
  const int width = ini.ReadInteger(name, "Width", size.width());
  if (!OnSomeScreen(QRect(left, top, qMax(width, 1), qMax(height, 1)))) return;
  window->move(left, top);
  window->resize(width, height);
  if (!window->isVisible() && state == 2) SetMaximized(window, true);
}

void SavePlacement(QWidget* window, const QString& name, TIniFile& ini) {
  if (!window) return;
  // A minimised or maximised window is remembered with its normal bounds.
  const bool normal = StateOf(window) == 0 || !window->normalGeometry().isValid();
  const QPoint pos = window->pos();
  const QRect bounds = normal ? QRect(pos, window->size()) : window->normalGeometry();
  ini.WriteInteger(name, "Left", bounds.x());
  ini.WriteInteger(name, "Top", bounds.y());
  ini.WriteInteger(name, "Height", bounds.height());
  ini.WriteInteger(name, "Width", bounds.width());
  ini.WriteInteger(name, "WindowState", StateOf(window));
  ini.WriteString(name, "Geometry",
                  BoundsText(ini, name) + ":" + QString::fromLatin1(window->saveGeometry().toBase64()));
}

}  // namespace hb
