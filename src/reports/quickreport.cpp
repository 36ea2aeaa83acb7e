/*
 * Finds quick report presets by scanning two folders for files whose names end in a suffix, and
 * merges the delivered presets of one language with the user's own. It resolves a name to a file,
 * looking at the user's presets before the delivered ones. It also maps a key and its modifiers to
 * a window action and keeps a typed page number in range. The functions share no state, and every
 * call scans the folders again.
 */
#include "reports/quickreport.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include "reports/reportselection.h"
#include "util/pathcontext.h"

namespace hb {

namespace {

// The files of a folder whose names end in suffix (letter case ignored): name without the
// suffix -> full file name.
QMap<QString, QString> FilesEndingIn(const QString& folder, const QString& suffix) {
  QMap<QString, QString> files;
  const QDir dir(folder);
  // An empty path is checked first because a QDir made from an empty path refers to the current
  // directory, which would otherwise be scanned.
  if (folder.isEmpty() || !dir.exists()) return files;
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
    const QString name = file.fileName();
    // The name must be longer than the suffix, so a file named just ".qrp" gives no empty key;
    // "Week.EN.qrp" with suffix ".EN.qrp" gives "Week".
    if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive))
      files.insert(name.left(name.size() - suffix.size()), file.absoluteFilePath());
  }
  return files;
}

QMap<QString, QString> Delivered(const QString& programFolder, const QString& language) {
  return FilesEndingIn(programFolder, "." + language + ".qrp");
}

QMap<QString, QString> Own(const QString& userFolder) {
  // A delivered-style "Week.NL.qrp" in the user folder comes back here as the key "Week.NL";
  // QuickReportNames leaves it out.
  return FilesEndingIn(userFolder, ".qrp");
}

}  // namespace

QString QuickReportLanguage() {
  // The value is trimmed and upper-cased, so " nl " becomes "NL"; a value set to blanks ends up
  // empty and falls back to "EN".
  const QString code = SecondIni().ReadString("Options", "Language", "EN").trimmed().toUpper();
  return code.isEmpty() ? QString("EN") : code;
}

QString QuickReportFolder() {
  return PresetFolder("qrp");
}

QStringList QuickReportNames(const QString& programFolder, const QString& userFolder,
                             const QString& language) {
  QStringList names = Delivered(programFolder, language).keys();
  const QMap<QString, QString> own = Own(userFolder);
  for (auto it = own.begin(); it != own.end(); ++it) {
    // A delivered preset of another language ("Week.NL") is no preset of the user's.
    if (it.key().contains('.')) continue;
    bool listed = false;
    // QMap keys are case-sensitive, so the user's "week" is compared by hand with every delivered
    // name, ignoring letter case.
    for (const QString& name : names) listed = listed || name.compare(it.key(), Qt::CaseInsensitive) == 0;
    if (!listed) names.append(it.key());
  }
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return names;
}

QString QuickReportFile(const QString& name, const QString& programFolder,
                        const QString& userFolder, const QString& language) {
  // The user's presets are searched first, so a user "Week" hides a delivered "Week.EN.qrp" for
  // the name "week".
  const QMap<QString, QString> own = Own(userFolder);
  for (auto it = own.begin(); it != own.end(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
  const QMap<QString, QString> delivered = Delivered(programFolder, language);
  for (auto it = delivered.begin(); it != delivered.end(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
  return QString();
}

// For today 2005-03-14 this gives from 2005-03-01 and to 2005-03-14.
void QuickReportPeriod(const QDate& today, QDate& from, QDate& to) {
  from = QDate(today.year(), today.month(), 1);
  to = today;
}

TQuickKey QuickReportKey(int key, Qt::KeyboardModifiers modifiers, bool presetListFocused) {
  // Only Shift, Ctrl and Alt count, so a keypad or Meta modifier does not stop an arrow key from
  // acting as plain.
  const Qt::KeyboardModifiers mods =
      modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const bool plainOrCtrl = mods == Qt::NoModifier || mods == Qt::ControlModifier;
  switch (key) {
    case Qt::Key_Escape: return TQuickKey::Close;
    case Qt::Key_PageUp: return TQuickKey::PriorPage;
    case Qt::Key_PageDown: return TQuickKey::NextPage;
    default: break;
  }
  // The preset list handles these itself.
  if (presetListFocused) return TQuickKey::None;
  switch (key) {
    case Qt::Key_Home: return plainOrCtrl ? TQuickKey::Top : TQuickKey::None;
    case Qt::Key_End: return plainOrCtrl ? TQuickKey::Bottom : TQuickKey::None;
    case Qt::Key_Up: return plainOrCtrl ? TQuickKey::LineUp : TQuickKey::None;
    case Qt::Key_Down: return plainOrCtrl ? TQuickKey::LineDown : TQuickKey::None;
    case Qt::Key_Left:
      if (mods == Qt::ControlModifier) return TQuickKey::LineLeft;
      if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) return TQuickKey::PageLeft;
      return TQuickKey::None;
    case Qt::Key_Right:
      if (mods == Qt::ControlModifier) return TQuickKey::LineRight;
      if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) return TQuickKey::PageRight;
      return TQuickKey::None;
    default: return TQuickKey::None;
  }
}

int QuickReportPage(const QString& text, int current, int pageCount) {
  bool ok = false;
  int page = text.trimmed().toInt(&ok);
  if (!ok) page = current;
  // This is checked before qBound, which would otherwise get a maximum below its minimum. "7" with
  // 5 pages gives 5, and "abc" with current 3 gives 3.
  if (pageCount < 1) return 1;
  return qBound(1, page, pageCount);
}

}  // namespace hb
