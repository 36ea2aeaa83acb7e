/*
 * Reads, writes and applies language files that sit beside the program: a 16-byte record name, a
 * little-endian record length, a settings record, then a Qt translation catalogue.
 * BuildSettingsRecord and ParseSettingsRecord are the two directions of the record format, and
 * TReader guards every read against the record's end. TKLocUtils lists candidate files, checks one
 * through ReadChecked, and installs its catalogue as an application-wide QTranslator whose bytes
 * it keeps in catalogue_. Localizer() returns the instance given to SetLocalizer, or one made on
 * first use.
 */
#include "support/localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <QtEndian>

#include "platform/codepage.h"
#include "platform/folders.h"

namespace hb {

namespace {

// The literal also ends in a NUL; every use passes an explicit length of 16, so that byte never
// enters a file or a comparison.
const char kRecordName[] = "KRH_LIBSETTINGS_";  // 16 bytes
// The settings record starts at this offset; a file shorter than this is refused.
constexpr int kHeaderSize = 16 + 4;

QString Tr(const char* text) {
  return QCoreApplication::translate("TKLocUtils", text);
}

void PutU16(QByteArray& out, quint16 v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}
void PutU32(QByteArray& out, quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

// Reads little-endian values from a record; ok turns false once it runs past the end.
struct TReader {
  const QByteArray& data;
  int pos = 0;
  bool ok = true;
  // Once ok is false it stays false, so every later read fails even if it would fit, giving zeros
  // and empty bytes instead of reading past the end.
  bool Has(int n) {
    if (pos + n > data.size()) ok = false;
    return ok;
  }
  quint16 U16() {
    if (!Has(2)) return 0;
    quint16 v = qFromLittleEndian<quint16>(data.constData() + pos);
    pos += 2;
    return v;
  }
  quint32 U32() {
    if (!Has(4)) return 0;
    quint32 v = qFromLittleEndian<quint32>(data.constData() + pos);
    pos += 4;
    return v;
  }
  QByteArray Bytes(int n) {
    if (!Has(n)) return {};
    QByteArray v = data.mid(pos, n);
    pos += n;
    return v;
  }
};

TKLocUtils* g_localizer = nullptr;

}  // namespace

ELULoadResLibError::ELULoadResLibError(const QString& file)
    : ELocUtilsError(Tr("Error loading resource file ") + '"' + file + '"') {}

ELUInvalidResLibrary::ELUInvalidResLibrary() : ELocUtilsError(Tr("Invalid resource file format")) {}

ELUOutOfVersion::ELUOutOfVersion(const QString& file)
    : ELocUtilsError(
          file.isEmpty()
              ? Tr("The version of the resource file is invalid. Please, update the file and "
                   "try again")
              : Tr("The version of the resource file ") + '"' + file + '"' +
                    Tr(" is invalid. Please, update the file and try again")) {}

QByteArray BuildSettingsRecord(const TLangSettings& s) {
  // The marker is cut or padded with NULs to exactly 4 bytes.
  QByteArray out = s.Marker.left(4).leftJustified(4, '\0');
  PutU32(out, s.Version);
  PutU16(out, s.Locale);
  const std::string name = QStringToAnsi(s.Name);
  // The name length counts encoded bytes and the native name length counts UTF-16 units; "Dutch"
  // and "Nederlands" give a record of 4+4+2+2+5+2+20 = 39 bytes, or 47 with the extra block.
  PutU16(out, quint16(name.size()));
  out.append(name.data(), qsizetype(name.size()));
  PutU16(out, quint16(s.NativeName.size()));
  for (QChar c : s.NativeName) PutU16(out, c.unicode());
  if (s.HasExtra) {
    PutU32(out, 0);
    PutU32(out, s.Extra);
  }
  return out;
}

bool ParseSettingsRecord(const QByteArray& record, TLangSettings& s) {
  TReader r{record};
  s.Marker = r.Bytes(4);
  s.Version = r.U32();
  s.Locale = r.U16();
  const QByteArray name = r.Bytes(r.U16());
  s.Name = AnsiToQString(std::string_view(name.constData(), size_t(name.size())));
  const int m = r.U16();
  s.NativeName.clear();
  for (int i = 0; i < m && r.ok; ++i) s.NativeName += QChar(r.U16());
  // Bytes after the extra value are ignored. With 6 bytes left, the skip succeeds and the u32
  // fails, so the record still counts as valid, without extra.
  s.HasExtra = r.ok && record.size() - r.pos > 4;
  s.Extra = 0;
  if (s.HasExtra) {
    r.U32();
    s.Extra = r.U32();
    if (!r.ok) s.HasExtra = false, r.ok = true;
  }
  return r.ok;
}

QByteArray BuildLanguageFile(const TLangSettings& settings, const QByteArray& catalogue) {
  const QByteArray record = BuildSettingsRecord(settings);
  QByteArray out(kRecordName, 16);
  PutU32(out, quint32(record.size()));
  return out + record + catalogue;
}

TLangSettings ExeSettings() {
  TLangSettings s;
  s.Marker = "KEXE";
  s.Version = kLanguageVersion;
  s.Locale = 0x0413;  // Dutch (Netherlands)
  s.Name = "Dutch";
  s.NativeName = "Nederlands";
  return s;
}

QString LanguageFileFor(const QString& programFile, const QString& code) {
  const QFileInfo info(programFile);
  // completeBaseName drops only the last suffix, so "/opt/x/a.b.exe" with code "EN" gives
  // "/opt/x/a.b.EN".
  return info.absolutePath() + '/' + info.completeBaseName() + '.' + code;
}

TKLocUtils::TKLocUtils(const QString& programFile)
    : programFile_(programFile),
      currentLocale_(ExeSettings().Locale),
      currentVersion_(ExeSettings().Version) {}

TKLocUtils::~TKLocUtils() {
  // Removed from the application before unique_ptr deletes it, so the application never keeps a
  // pointer to a deleted translator.
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
}

QByteArray TKLocUtils::ReadChecked(const QString& file, TLangSettings& settings) const {
  QFile f(FindExistingFile(file));
  if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
    throw ELULoadResLibError(file);
  const QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError) throw ELULoadResLibError(file);
  // The checks run in order: size and name, then the record length against the bytes that follow,
  // then the record and its marker, then the version.
  if (data.size() < kHeaderSize || !data.startsWith(QByteArray(kRecordName, 16)))
    throw ELUInvalidResLibrary();
  const quint32 length = qFromLittleEndian<quint32>(data.constData() + 16);
  if (length > quint32(data.size() - kHeaderSize)) throw ELUInvalidResLibrary();
  if (!ParseSettingsRecord(data.mid(kHeaderSize, length), settings) || settings.Marker != "LDLL")
    throw ELUInvalidResLibrary();
  if (settings.Version != ExeSettings().Version) throw ELUOutOfVersion(file);
  // With a 39-byte record, the catalogue starts at offset 59.
  return data.mid(kHeaderSize + qsizetype(length));
}

TDLLInfoList TKLocUtils::ListLanguages() const {
  TDLLInfoList list;
  const TLangSettings exe = ExeSettings();
  list.append({QString(), exe.Locale, exe.Version, exe.Name, exe.NativeName, exe.Extra});
  const QFileInfo program(programFile_);
  QDir folder(program.absolutePath());
  // A folder that cannot be read fails the whole call, even though the built-in entry is already
  // listed.
  if (!folder.exists() || !folder.isReadable()) throw ELocUtilsError(Tr("Error populating menu"));
  const QString base = program.completeBaseName();
  const QStringList names = folder.entryList(QDir::Files, QDir::Name);
  for (const QString& name : names) {
    const QFileInfo info(name);
    // Names match case-insensitively on everything before the last dot, and a name with no dot is
    // skipped.
    if (info.completeBaseName().compare(base, Qt::CaseInsensitive) != 0 || !name.contains('.'))
      continue;
    const QString ext = '.' + info.suffix().toLower();
    if (ext == ".ntv" || ext == ".exe" || ext == ".~ex" || ext == ".bak") continue;
    // Only files with a valid settings record count; others are not language files.
    QFile f(folder.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray head = f.read(kHeaderSize);
    if (head.size() < kHeaderSize || !head.startsWith(QByteArray(kRecordName, 16))) continue;
    const quint32 length = qFromLittleEndian<quint32>(head.constData() + 16);
    // Only the header and record are read, never the catalogue. Versions are not compared here, so
    // a file of another version is listed and fails only when loaded.
    if (length > 65536) continue;
    TLangSettings s;
    if (!ParseSettingsRecord(f.read(length), s) || s.Marker != "LDLL") continue;
    list.append({folder.filePath(name), s.Locale, s.Version, s.Name, s.NativeName, s.Extra});
  }
  return list;
}

void TKLocUtils::LoadLanguage(const QString& file, bool doSwitch) {
  TLangSettings settings;
  QByteArray catalogue = ReadChecked(file, settings);
  auto translator = std::make_unique<QTranslator>();
  // The translator reads the bytes in place: they live as long as it does.
  if (catalogue.isEmpty() ||
      !translator->load(reinterpret_cast<const uchar*>(catalogue.constData()),
                        int(catalogue.size())))
    throw ELUInvalidResLibrary();
  // Without doSwitch the call only checks the file, and the temporary translator and its bytes are
  // dropped.
  if (!doSwitch) return;
  // If the load below fails, the built-in texts stay in use, because the old translator is already
  // removed.
  UseBuiltIn();
  catalogue_ = std::move(catalogue);
  // Loaded again from the kept bytes, which no longer move.
  translator_ = std::make_unique<QTranslator>();
  if (!translator_->load(reinterpret_cast<const uchar*>(catalogue_.constData()),
                         int(catalogue_.size())))
    throw ELUInvalidResLibrary();
  QCoreApplication::installTranslator(translator_.get());
  currentFile_ = file;
  currentLocale_ = settings.Locale;
  currentVersion_ = settings.Version;
}

void TKLocUtils::UseBuiltIn() {
  // The bytes are cleared only after the translator that reads them is gone.
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
  catalogue_.clear();
  currentFile_.clear();
  currentLocale_ = ExeSettings().Locale;
  currentVersion_ = ExeSettings().Version;
}

void TKLocUtils::CheckLanguageInUse() const {
  if (currentVersion_ != ExeSettings().Version) throw ELUOutOfVersion();
}

QString TKLocUtils::LocaleDefaultFile(const QString& localeName) const {
  // "en_US" asks for ENU first (language and the territory's first letter), then EN.
  const QStringList parts = localeName.split(QRegularExpression("[_-]"));
  const QString language = parts.value(0).left(2).toUpper();
  // A first part shorter than two letters, such as "C", yields no file.
  if (language.size() != 2) return {};
  QStringList codes;
  // "de-AT" tries DEA, then DE; "nl" alone tries only NL.
  if (parts.size() > 1 && !parts[1].isEmpty()) codes << language + parts[1].left(1).toUpper();
  codes << language;
  for (const QString& code : codes) {
    const QString file = FindExistingFile(LanguageFileFor(programFile_, code));
    if (QFileInfo(file).isFile()) return file;
  }
  return {};
}

TKLocUtils& Localizer() {
  // The static instance is built on the first call that finds none set. An instance set later
  // takes precedence until SetLocalizer(nullptr).
  if (!g_localizer) {
    static TKLocUtils instance(ProgramFilePath());
    return instance;
  }
  return *g_localizer;
}

void SetLocalizer(TKLocUtils* localizer) {
  // Ownership is not taken, so the caller keeps the instance alive while it is set.
  g_localizer = localizer;
}

}  // namespace hb
