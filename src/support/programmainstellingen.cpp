/*
 * Backs the program settings window by reading and writing the program ini, held by reference, in
 * the sections Paths, Grid, Environment, Fields, Block, Autorisaties and Meta. Getters fall back
 * to defaults for missing keys, and setters go through Write or WriteBool, which skip a value
 * already stored and log a failed write. Some setters act beyond their key: a data path clears
 * [Meta] Updated, a personal ini path switches the ini in use, and a new resolution warns. Free
 * functions give page captions, field key lists and who may open the window.
 */
#include "support/programmainstellingen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "data/expfuncs.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/stamtypes.h"
#include "platform/dialogservice.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "timereg/mainobj.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/log.h"
#include "util/pathcontext.h"
#include "util/paths.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmProgrammaInstellingen", text);
}

// The order must follow TInstellingenPage. Captions are only marked for extraction here and are
// translated when PageCaption runs, so they follow the language in use at that moment.
const char* const kPageCaptions[ipPageCount] = {
    QT_TRANSLATE_NOOP("TfrmProgrammaInstellingen", "Bestandslocaties"),
    QT_TRANSLATE_NOOP("TfrmProgrammaInstellingen", "Weekraster"),
    QT_TRANSLATE_NOOP("TfrmProgrammaInstellingen", "Autolog-in"),
    QT_TRANSLATE_NOOP("TfrmProgrammaInstellingen", "Gebruikte velden"),
    QT_TRANSLATE_NOOP("TfrmProgrammaInstellingen", "Veld- omschrijvingen"),
    QT_TRANSLATE_NOOP("TfrmProgrammaInstellingen", "Periodeblokkering"),
    QT_TRANSLATE_NOOP("TfrmProgrammaInstellingen", "Autorisaties"),
};

// The times of the week grid page and the value shown while a key is missing.
struct TTimeKey {
  const char* key;
  const char* def;
};
const TTimeKey kTimeKeys[] = {
    {"WerktijdBegin", "07:45"}, {"WerktijdEinde", "17:30"}, {"Resolutie", "00:15"}};

// Matched case-insensitively; any other key gets nullptr, and Time then reads with an empty
// default.
const char* TimeDefault(const QString& key) {
  for (const TTimeKey& t : kTimeKeys)
    if (key.compare(QLatin1String(t.key), Qt::CaseInsensitive) == 0) return t.def;
  return nullptr;
}

// "hh:mm" of a time of day; a whole day is "24:00".
QString HhMm(double time) {
  // A time is a fraction of a day, rounded to the nearest minute: 0.3229 × 1440 gives 465, shown
  // as "07:45".
  const int minutes = qRound(time * 1440.0);
  return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

// The value of a path setting made absolute against the program folder.
QString AbsoluteSetting(const QString& value) {
  // A value of only spaces counts as none, so Browse opens without a starting choice.
  if (value.trimmed().isEmpty()) return {};
  return AbsolutePath(value.trimmed(), Paths().ProgramFolder);
}

}  // namespace

QString PageCaption(int page) {
  if (page < 0 || page >= ipPageCount) return {};
  return Tr(kPageCaptions[page]);
}

const QStringList& UseFieldKeys() {
  // Each key is the suffix of the [Fields] keys "Use", "Mandatory" and "Descr", as in "UseKlant".
  static const QStringList keys{"Klant",         "Activiteit", "Product", "Werkzaamheden",
                                "Aantal",        "Tarief",     "Voorlopig", "Overhead"};
  return keys;
}

const QStringList& MandatoryFieldKeys() {
  // Every key here is also in UseFieldKeys; SetUse clears the mandatory flag only for these.
  static const QStringList keys{"Klant", "Activiteit", "Product", "Werkzaamheden", "Aantal"};
  return keys;
}

const QStringList& DescrFieldKeys() {
  static const QStringList keys{"Klant",         "Activiteit",  "Product",       "Werkzaamheden",
                                "Aantal",        "Voorlopig",   "Tarief",        "Overhead",
                                "Medewerker",    "KlantOpm",    "ActiviteitOpm", "ProductOpm",
                                "MedewerkerOpm", "Afdeling",    "AfdelingOpm"};
  return keys;
}

// The letter is the [Autorisaties] key read by AutorOn.
QString AutorKeyOfField(const QString& field) {
  if (field.compare("Klant", Qt::CaseInsensitive) == 0) return "K";
  if (field.compare("Activiteit", Qt::CaseInsensitive) == 0) return "A";
  if (field.compare("Product", Qt::CaseInsensitive) == 0) return "P";
  return {};
}

QString PathIniKey(TPathKey key) {
  switch (key) {
    case TPathKey::Data: return "Data";
    case TPathKey::PersIni: return "PersIni";
    case TPathKey::Temp: return "Temp";
    case TPathKey::LogFile: return "LogFile";
    case TPathKey::ProgramLogo: return "ProgramLogo";
  }
  return {};
}

bool MayEditProgramSettings() {
  // The administrator rule of the master data model; kept here until the model offers it.
  const TStamList& employees = StamMedewerkers();
  // With no employees, or none with company access, the flag stays false and everyone may edit.
  bool anyCompanyAccess = false;
  for (int i = 0; i < employees.Count(); ++i) {
    if (employees.Items(i)->Toegang == tgBedrijf) anyCompanyAccess = true;
  }
  if (!anyCompanyAccess) return true;
  return LoginMedewerker().ID != 0 && LoginMedewerker().Toegang == tgBedrijf;
}

TProgrammaInstellingen::TProgrammaInstellingen(TIniFile& programIni) : ini_(programIni) {}

bool TProgrammaInstellingen::Write(const QString& section, const QString& key,
                                   const QString& value) {
  // A missing key is always written, even empty; an existing one only when its text differs
  // exactly. False means unchanged or failed alike.
  if (ini_.ValueExists(section, key) && ini_.ReadString(section, key) == value) return false;
  if (ini_.WriteString(section, key, value)) return true;
  Log(Tr("Fout bij wegschrijven programinifile: ") +
      Tr("[%1] %2 kon niet worden geschreven in %3").arg(section, key, ini_.FileName()));
  return false;
}

bool TProgrammaInstellingen::WriteBool(const QString& section, const QString& key, bool value,
                                       bool def) {
  // Compares the boolean as read, not the text; a missing key is written even when the value
  // equals the default.
  if (ini_.ValueExists(section, key) && ini_.ReadBool(section, key, def) == value) return false;
  return Write(section, key, value ? "1" : "0");
}

// --- file locations ------------------------------------------------------------------------

QString TProgrammaInstellingen::Path(TPathKey key) const {
  const QString name = PathIniKey(key);
  // A stored value is returned as it is, even empty; only a missing key falls back to a default.
  if (ini_.ValueExists("Paths", name)) return ini_.ReadString("Paths", name);
  switch (key) {
    case TPathKey::Data: return QDir::toNativeSeparators("./DATA");
    case TPathKey::PersIni: return QDir::toNativeSeparators(Paths().PersonalIni);
    case TPathKey::Temp: return QDir::toNativeSeparators("./TEMP");
    case TPathKey::LogFile: return "HBOOK.LOG";
    case TPathKey::ProgramLogo: return "HBOOK.BMP";
  }
  return {};
}

bool TProgrammaInstellingen::SetPath(TPathKey key, const QString& value) {
  const QString name = PathIniKey(key);
  const QString text = value.trimmed();
  // Confirming the default shown for a missing key writes nothing, so the key keeps following the
  // default.
  if (!ini_.ValueExists("Paths", name) && text == Path(key)) return false;
  if (!Write("Paths", name, text)) return false;
  if (key == TPathKey::Data) {
    // The table structures are checked at the next start.
    ini_.WriteString("Meta", "Updated", QString());
  } else if (key == TPathKey::PersIni) {
    // The personal ini of the rest of the run; its folder is made by the rule.
    Paths().PersonalIni = PersonalIniPath(text, Paths().ProgramFolder);
    UsePersonalIni();
  }
  return true;
}

bool TProgrammaInstellingen::Browse(TPathKey key, QString& value) const {
  const QString current = AbsoluteSetting(value);
  QString choice;
  bool ok = false;
  switch (key) {
    case TPathKey::Data:
    case TPathKey::Temp:
    case TPathKey::PersIni:
      // The dialog starts on the current value only when it names an existing folder or file.
      if (!current.isEmpty() && FolderExists(current)) choice = StripBackslash(current);
      ok = Dialogs().SelectFolder(Tr("Selecteer directory"), choice);
      break;
    case TPathKey::LogFile:
      if (!current.isEmpty() && QFileInfo(current).isFile()) choice = current;
      ok = Dialogs().SelectFile(Tr("Selecteer bestand"),
                                Tr("logbestanden | *.log | Alle bestanden | *.*"), choice);
      break;
    case TPathKey::ProgramLogo:
      if (!current.isEmpty() && QFileInfo(current).isFile()) choice = current;
      ok = Dialogs().SelectPicture(
          Tr("Selecteer logo"),
          Tr("All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|"
             "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf"),
          "urenlogo.bmp", "bmp", choice);
      break;
  }
  // Cancel or an empty choice leaves value untouched; a choice comes back absolute with native
  // separators.
  if (!ok || choice.isEmpty()) return false;
  value = QDir::toNativeSeparators(choice);
  return true;
}

void TProgrammaInstellingen::CheckTableStructure() {
  // Written directly rather than through Write, so the key is rewritten even when already empty;
  // the message shows either way.
  if (!ini_.WriteString("Meta", "Updated", QString())) {
    Log(Tr("Fout bij wegschrijven programinifile: ") +
        Tr("[%1] %2 kon niet worden geschreven in %3").arg("Meta", "Updated", ini_.FileName()));
  }
  Dialogs().Information(Tr("Programma-instellingen"),
                        Tr("Start programma opnieuw voor tabelstructuur controle"));
}

// --- week grid -----------------------------------------------------------------------------

int TProgrammaInstellingen::WerkweekBegin() const {
  // Stored values are clamped, so 9 reads as 6; a missing key gives 1 and 5.
  return qBound(0, ini_.ReadInteger("Grid", "WerkweekBegin", 1), 6);
}

int TProgrammaInstellingen::WerkweekEinde() const {
  return qBound(0, ini_.ReadInteger("Grid", "WerkweekEinde", 5), 6);
}

bool TProgrammaInstellingen::SetWerkweekBegin(int day) {
  if (day < 0 || day > 6) return false;
  return Write("Grid", "WerkweekBegin", QString::number(day));
}

bool TProgrammaInstellingen::SetWerkweekEinde(int day) {
  if (day < 0 || day > 6) return false;
  return Write("Grid", "WerkweekEinde", QString::number(day));
}

QString TProgrammaInstellingen::Time(const QString& key) const {
  const char* def = TimeDefault(key);
  const QString stored = ini_.ReadString("Grid", key, def ? def : "");
  const double time = TMainObj::TimeStrToTime(stored);
  // Unparsable text is shown as stored; parsable text is normalised, so "8:00" shows as "08:00".
  return time < 0 ? stored : HhMm(time);
}

TProgrammaInstellingen::TTimeResult TProgrammaInstellingen::SetTime(const QString& key,
                                                                    const QString& text) {
  const QString typed = text.trimmed();
  const double time = TMainObj::TimeStrToTime(typed);
  const bool resolution = key.compare("Resolutie", Qt::CaseInsensitive) == 0;
  // 1.0 is allowed, so "24:00" is a valid time.
  if (time < 0 || time > 1.0) {
    Dialogs().Warning(Tr("Programma-instellingen"), Tr("%1 is geen geldige tijd").arg(typed));
    return TTimeResult::Invalid;
  }
  const int minutes = qRound(time * 1440.0);
  // "00:00" and "01:30" are refused; "01:00" is accepted.
  if (resolution && (minutes < 1 || minutes > 60)) {
    Dialogs().Warning(Tr("Programma-instellingen"),
                      Tr("De minimumtijdseenheid moet tussen 00:01 en 01:00 liggen"));
    return TTimeResult::Invalid;
  }
  const QString value = HhMm(time);
  const QString before = Time(key);
  // before includes the default, so a value equal to it is still written when the key is missing,
  // which makes the default explicit.
  if (value == before && ini_.ValueExists("Grid", key)) return TTimeResult::Unchanged;
  if (!Write("Grid", key, value)) {
    // Write also returns false for an unchanged text, so a read-back separates that from a failed
    // write.
    return ini_.ReadString("Grid", key) == value ? TTimeResult::Unchanged : TTimeResult::Failed;
  }
  // Stored "00:15" and typed "0:30" write "00:30" and name it in the warning.
  if (resolution && value != before) {
    Dialogs().Warning(
        Tr("Programma-instellingen"),
        Tr("Let op: bestaande tijdsblokken volgen nog de oude minimumtijdseenheid. Na opnieuw "
           "opstarten rondt Bestandsonderhoud (Optimaliseren) ze af op het nieuwe raster van %1.")
            .arg(value));
  }
  return TTimeResult::Written;
}

// --- automatic login -----------------------------------------------------------------------

bool TProgrammaInstellingen::Passwords() const {
  return ini_.ReadBool("Environment", "Passwords", false);
}

bool TProgrammaInstellingen::SetPasswords(bool on) {
  // Unlike WriteBool, this writes no missing key when switching to false.
  if (Passwords() == on) return false;
  return Write("Environment", "Passwords", on ? "1" : "0");
}

QString TProgrammaInstellingen::UserEnv() const {
  return ini_.ReadString("Environment", "UserEnv");
}

bool TProgrammaInstellingen::SetUserEnv(const QString& name) {
  return Write("Environment", "UserEnv", name.trimmed());
}

int TProgrammaInstellingen::LoginField() const {
  // Any stored value other than 1 reads as 0.
  return ini_.ReadInteger("Environment", "LoginField", 0) == 1 ? 1 : 0;
}

bool TProgrammaInstellingen::SetLoginField(int field) {
  if (field != 0 && field != 1) return false;
  return Write("Environment", "LoginField", QString::number(field));
}

// --- fields --------------------------------------------------------------------------------

bool TProgrammaInstellingen::Use(const QString& field) const {
  return ini_.ReadBool("Fields", "Use" + field, true);
}

bool TProgrammaInstellingen::Mandatory(const QString& field) const {
  return ini_.ReadBool("Fields", "Mandatory" + field, false);
}

bool TProgrammaInstellingen::SetUse(const QString& field, bool on) {
  // The result reports only the use flag.
  const bool written = WriteBool("Fields", "Use" + field, on, true);
  // A field that is not used cannot be mandatory.
  if (!on && MandatoryFieldKeys().contains(field) && Mandatory(field)) SetMandatory(field, false);
  return written;
}

bool TProgrammaInstellingen::SetMandatory(const QString& field, bool on) {
  return WriteBool("Fields", "Mandatory" + field, on, false);
}

QString TProgrammaInstellingen::DefaultDescription(const QString& field) {
  const TFlexField* flex = FlexFields().FindByKey(field);
  // A key without a flexible field falls back to the key itself.
  return flex ? flex->DefaultCaption : field;
}

QString TProgrammaInstellingen::Description(const QString& field) const {
  const QString stored = ini_.ReadString("Fields", "Descr" + field);
  return stored.isEmpty() ? DefaultDescription(field) : stored;
}

bool TProgrammaInstellingen::SetDescription(const QString& field, const QString& text) {
  const QString value = text == DefaultDescription(field) ? QString() : text;
  // Choosing the default writes nothing when no description is stored; otherwise it replaces a
  // stored text with empty.
  if (value.isEmpty() && ini_.ReadString("Fields", "Descr" + field).isEmpty()) return false;
  return Write("Fields", "Descr" + field, value);
}

// --- period blocking -----------------------------------------------------------------------

bool TProgrammaInstellingen::BlockEnabled() const {
  return ini_.ReadBool("Block", "Enabled", false);
}

bool TProgrammaInstellingen::SetBlockEnabled(bool on) {
  return WriteBool("Block", "Enabled", on, false);
}

bool TProgrammaInstellingen::NoBlockAdmin() const {
  return ini_.ReadBool("Block", "NoBlockAdmin", false);
}

bool TProgrammaInstellingen::SetNoBlockAdmin(bool on) {
  return WriteBool("Block", "NoBlockAdmin", on, false);
}

QDate TProgrammaInstellingen::BlockDate() const {
  return MomentToDate(StampToDateTime(ini_.ReadString("Block", "Date", "0")));
}

QDate TProgrammaInstellingen::SetBlockDate(const QDate& date) {
  // An invalid date writes nothing and returns the date already stored.
  if (!date.isValid()) return BlockDate();
  const QDate monday = WeekStart(date);
  // The Monday is returned whether or not this write changed anything.
  Write("Block", "Date", DateTimeToStamp(DateToMoment(monday)).trimmed());
  return monday;
}

QString TProgrammaInstellingen::BlockWeekText(const QDate& date) {
  return Tr("Vanaf week %1").arg(WeekText(DateToMoment(date)));
}

// --- authorisations ------------------------------------------------------------------------

bool TProgrammaInstellingen::AutorOn(const QString& kind) const {
  return ini_.ReadBool("Autorisaties", kind, true);
}

bool TProgrammaInstellingen::SetAutorOn(const QString& kind, bool on) {
  return WriteBool("Autorisaties", kind, on, true);
}

}  // namespace hb
