/*
 * Locates the configuration folder, the executable, the per-user data folder and the login name on
 * Linux, using XDG variables, the home folder, /proc and the password database. It also resolves a
 * path whose letter case differs from the names on disk.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hb {

// A set HOURBOOK_WINDIR is used as given; otherwise "/hourbook" is appended to the config base.
// Trailing slashes are removed but a lone "/" stays, so "/etc/hb//" becomes "/etc/hb".
QString WindowsFolder() {
  QString dir = qEnvironmentVariable("HOURBOOK_WINDIR");
  if (dir.isEmpty()) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + "/.config";
    dir = config + "/hourbook";
  }
  while (dir.size() > 1 && dir.endsWith('/')) dir.chop(1);
  return dir;
}

// Returns empty text when neither the application object nor the /proc link yields a path.
QString ProgramFilePath() {
  if (QCoreApplication::instance()) {
    QString path = QCoreApplication::applicationFilePath();
    if (!path.isEmpty()) return path;
  }
  // Without an application object the kernel still knows the executable.
  QString link = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return link;
}

QString ProgramFolder() {
  return QFileInfo(ProgramFilePath()).absolutePath();
}

// Trailing slashes are removed before appending, so "/data/" gives "/data/hourbook".
QString UserDataFolder() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is not trusted (it would depend on the current folder): the default is used.
  if (data.isEmpty() || !QDir::isAbsolutePath(data)) data = QDir::homePath() + "/.local/share";
  while (data.size() > 1 && data.endsWith('/')) data.chop(1);
  return data + "/hourbook";
}

bool FolderWritable(const QString& folder) {
  const QString forced = qEnvironmentVariable("HOURBOOK_READONLY_FOLDER");
  if (!forced.isEmpty()) {
    // canonicalFilePath is empty for a path that does not exist. The override therefore applies
    // only when both folders exist and resolve to the same place, symlinks included.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty() && canonical == QFileInfo(forced).canonicalFilePath()) return false;
  }
  // Creating entries in a folder needs both write and search permission on it.
  return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString LoginName() {
  QString name;
  // The password entry of the effective user comes first, with USER and then LOGNAME used when it
  // gives no name.
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) {
    name = QString::fromLocal8Bit(pw->pw_name);
  }
  if (name.isEmpty()) name = qEnvironmentVariable("USER");
  if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
  return name.left(256);
}

// Only the separators change; any other part of the stored text is kept as it is.
QString NativePath(const QString& stored) {
  QString path = stored;
  path.replace('\\', '/');
  return path;
}

QString FindExistingFile(const QString& path) {
  if (path.isEmpty()) return path;
  QFileInfo info(path);
  if (info.exists()) return path;
  QString name = info.fileName();
  QString parent = info.path();
  // Returns the path unchanged when it has no file name or its parent is the path itself, as for
  // "/", which also ends the recursion.
  if (name.isEmpty() || parent == path) return path;
  // The folder itself may be spelled differently on disk too.
  QString realParent = QFileInfo(parent).exists() ? parent : FindExistingFile(parent);
  QDir dir(realParent);
  if (!dir.exists()) return path;
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) {
      // A path with no folder part gets the match back bare, so "notes.TXT" may become "Notes.txt"
      // rather than "./Notes.txt". When several entries match, the first one listed wins.
      return realParent == "." && !path.startsWith("./") ? entry : dir.filePath(entry);
    }
  }
  return path;
}

}  // namespace hb
