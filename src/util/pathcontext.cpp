/*
 * Works out where the program's files live and keeps the result in one shared TPathContext.
 * InitPaths must run first: it fixes the program's name and folders, opens the program ini in the
 * settings folder and the machine ini, then calls LookupPaths. LookupPaths fills the data, log,
 * temp and personal ini locations and PathList from [Paths]. The other functions read those
 * values, and UniqueTempName also advances the shared temp counter. UsePersonalIni swaps the
 * second ini once the personal path is known.
 */
#include "util/pathcontext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "platform/dialogservice.h"
#include "platform/folders.h"
#include "util/messages.h"
#include "util/paths.h"

namespace hb {

namespace {

TPathContext& Context() {
  static TPathContext context;
  return context;
}

// An ini object that reads nothing, for use before the context is built.
TIniFile& NoIni() {
  static TIniFile none(QString{});
  return none;
}

}  // namespace

QString TPathContext::PathValue(const QString& key) const {
  for (const auto& pair : PathList) {
    // The first key matching regardless of case wins.
    if (pair.first.compare(key, Qt::CaseInsensitive) == 0) return pair.second;
  }
  return {};
}

TPathContext& Paths() {
  return Context();
}

TIniFile& ProgramIni() {
  // Before InitPaths both pointers are null and callers get the empty ini, so they need no checks.
  return Context().ProgramIni ? *Context().ProgramIni : NoIni();
}

TIniFile& SecondIni() {
  return Context().SecondIni ? *Context().SecondIni : NoIni();
}

QString SettingsFolderFor(const QString& programFolder) {
  if (FolderWritable(programFolder)) return AddBackslash(programFolder);
  return AddBackslash(UserDataFolder());
}

bool InitPaths(const QString& programFile) {
  TPathContext& c = Context();
  c.ProgramFile =
      QFileInfo(programFile.isEmpty() ? ProgramFilePath() : programFile).absoluteFilePath();
  const QFileInfo exe(c.ProgramFile);
  c.ProgramName = BaseName(exe.fileName());
  c.ProgramFolder = AddBackslash(exe.absolutePath());
  c.SettingsFolder = SettingsFolderFor(c.ProgramFolder);
  c.ProgramIni = std::make_unique<TIniFile>(c.SettingsFolder + c.ProgramName + ".INI");
  // Both folders come from AddBackslash, so an exact comparison tells whether the settings moved
  // away from the program folder.
  if (c.SettingsFolder != c.ProgramFolder) {
    // A system-wide install: this user's settings go to a folder of their own, created now,
    // below what the administrator prepared in the program folder.
    QDir().mkpath(c.SettingsFolder);
    c.ProgramIni->SetPreparedFile(c.ProgramFolder + c.ProgramName + ".INI");
  }
  c.MachineIni = WindowsFolder() + "/" + c.ProgramName + ".INI";
  // UsePersonalIni later replaces this machine ini.
  c.SecondIni = std::make_unique<TIniFile>(c.MachineIni);
  return LookupPaths();
}

QString PathBaseFor(const QString& section, const QString& key) {
  const TPathContext& c = Context();
  // Relative settings resolve against the program folder while no settings folder is known or when
  // ProgramIni reports the key as prepared.
  if (c.SettingsFolder.isEmpty() || ProgramIni().IsPrepared(section, key)) return c.ProgramFolder;
  return c.SettingsFolder;
}

bool LookupPaths() {
  TPathContext& c = Context();
  auto base = [](const QString& key) { return PathBaseFor("Paths", key); };

  // Data folder; a missing key gets the settings folder written back (as an empty value).
  c.DataFolder = AddBackslash(
      AbsolutePath(ReadPathSetting("Paths", "Data", c.SettingsFolder), base("Data")));
  // A refused or failed creation only makes the result false; the remaining paths are still filled
  // in.
  bool keepRunning = true;
  if (!FolderExists(c.DataFolder)) {
    const QString folder = StripBackslash(c.DataFolder);
    if (Dialogs().Question(
            ProgramTitle(),
            QCoreApplication::translate("PathContext", "%1 bestaat niet, aanmaken?").arg(folder),
            true)) {
      if (!QDir().mkpath(folder)) {
        Dialogs().Warning(
            ProgramTitle(),
            QCoreApplication::translate("PathContext", "Kan map %1 niet aanmaken").arg(folder));
        keepRunning = false;
      }
    } else {
      keepRunning = false;
    }
  }

  // The log file is made absolute here so that later changes of the current folder do not
  // move the log.
  c.LogFile = AbsolutePath(
      ReadPathSetting("Paths", "LogFile", c.DataFolder + c.ProgramName + ".LOG"),
      base("LogFile"));

  const QString temp = ProgramIni().ReadString("Paths", "Temp");
  c.TempFolder =
      temp.isEmpty() ? c.DataFolder : AddBackslash(AbsolutePath(temp, base("Temp")));
  if (!FolderExists(c.TempFolder)) c.TempFolder = c.DataFolder;

  // The whole section is rebuilt, each value made absolute against its own key's base.
  c.PathList.clear();
  for (const auto& pair : ProgramIni().ReadSectionValues("Paths")) {
    c.PathList.append({pair.first, AbsolutePath(pair.second, base(pair.first))});
  }

  c.PersonalIni =
      PersonalIniPath(ProgramIni().ReadString("Paths", "PersIni"), base("PersIni"));
  return keepRunning;
}

void UsePersonalIni() {
  TPathContext& c = Context();
  // This needs PersonalIni from LookupPaths. The old ini object is destroyed, so a reference
  // earlier taken from SecondIni must not be used afterwards.
  c.SecondIni = std::make_unique<TIniFile>(c.PersonalIni);
}

QString FileLocation(const QString& fileName) {
  const TPathContext& c = Context();
  const QString ext = ExtensionOf(fileName).toUpper();
  const QString base = BaseName(fileName);
  QString folder;
  // Names starting with ~ go to the temp folder. Others go to the folder under the key formed from
  // the extension's second to fourth characters plus _path, or else to the data folder.
  if (base.startsWith('~')) {
    folder = c.TempFolder;
  } else {
    folder = c.PathValue(ext.mid(1, 3) + "_path");
    if (folder.isEmpty()) folder = c.DataFolder;
  }
  const QString result = AddBackslash(folder) + base + ext;
  if (result.contains('*') || result.contains('?')) return result;
  return FindExistingFile(result);
}

namespace {

// The names that a wildcard "<name>.*" matches in a folder, in lower case: every entry
// without its last extension, without its last two, ..., and the entry itself.
QSet<QString> WildcardStems(const QDir& dir) {
  QSet<QString> stems;
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    const QString lower = entry.toLower();
    stems.insert(lower);
    for (qsizetype dot = lower.indexOf('.'); dot >= 0; dot = lower.indexOf('.', dot + 1)) {
      stems.insert(lower.left(dot));
    }
  }
  return stems;
}

}  // namespace

QString UniqueTempName(const QString& templateName) {
  TPathContext& c = Context();
  const QString path = NativePath(templateName);
  const qsizetype slash = path.lastIndexOf('/');
  const QString folder = slash < 0 ? QString() : path.left(slash + 1);
  const QString base = BaseName(path);
  const QString ext = ExtensionOf(path);
  // The digits pad the name to eight characters, so ~TMP gets four; a longer base gets unpadded
  // numbers.
  const int digitCount = 8 - int(base.size());
  auto digitsOf = [digitCount](quint16 n) {
    return QString::number(n).rightJustified(qMax(digitCount, 0), '0');
  };
  // A candidate is taken when a folder entry has it as its whole name or as its name before some
  // extension, so ~TMP0003 is skipped while ~TMP0003.DBF exists.
  const QSet<QString> taken = WildcardStems(QDir(folder.isEmpty() ? QString(".") : folder));
  const QString first = digitsOf(c.TempCounter);
  QString digits = first;
  QString candidate;
  do {
    candidate = base + digits;
    ++c.TempCounter;  // 16 bits: wraps from 65535 to 0
    digits = digitsOf(c.TempCounter);
    // The counter continues from the previous call; this throws once it comes round to its
    // starting number.
    if (digits == first) throw ETmpFileOverflow();
  } while (taken.contains(candidate.toLower()));
  return folder + candidate + ext;
}

QString PersonalIniPath(const QString& configured, const QString& base) {
  QString value = configured;
  if (value.contains("%WINUSER%", Qt::CaseInsensitive)) {
    value.replace("%WINUSER%", WindowsUserName(), Qt::CaseInsensitive);
  }
  const QString root = base.isEmpty() ? QDir::currentPath() : base;
  const bool relative = !value.isEmpty() && !QDir::isAbsolutePath(NativePath(value));
  const QString absolute = AbsolutePath(value, root);
  // An empty value or an existing folder gets an ini named after the executable, placed in that
  // folder.
  if (value.isEmpty() || FolderExists(absolute)) {
    const QString exe =
        QFileInfo(Context().ProgramFile.isEmpty() ? ProgramFilePath() : Context().ProgramFile)
            .fileName();
    const QString iniName = BaseName(exe) + ".ini";
    // An empty value gives a bare name: the ini class puts it in the Windows folder.
    if (value.isEmpty()) return iniName;
    value = AddBackslash(absolute) + iniName;
  } else {
    // A relative value is held absolute, so that it does not depend on the current folder.
    value = relative ? absolute : NativePath(value);
  }
  const QString folder = QFileInfo(value).path().trimmed();
  // The file's folder is created when the path has one.
  if (!folder.isEmpty() && folder != ".") QDir().mkpath(folder);
  return value;
}

QString ReadPathSetting(const QString& section, const QString& key, const QString& def) {
  const QString value = ProgramIni().ReadString(section, key);
  if (!value.isEmpty()) return value;
  const QString& programFolder =
      Context().SettingsFolder.isEmpty() ? Context().ProgramFolder : Context().SettingsFolder;
  QString stored = def;
  if (!programFolder.isEmpty() && def.startsWith(programFolder, Qt::CaseInsensitive)) {
    stored = def.mid(programFolder.size());
  } else if (!programFolder.isEmpty() &&
             AddBackslash(def).compare(programFolder, Qt::CaseInsensitive) == 0) {
    stored.clear();
  }
  ProgramIni().WritePath(section, key, stored);
  return def;
}

}  // namespace hb
