// The program-wide settings edited by the window "Programma-instellingen": what each page
// shows and what each change writes to the program ini. The window only moves values between
// these calls and its controls.
//
//   TProgrammaInstellingen s(ProgramIni());
//   s.SetPath(TPathKey::Data, "/srv/uren");      // also clears [Meta] Updated
//   s.SetTime("WerktijdBegin", "8:00");           // stored as "08:00"
//   s.SetDescription("Klant", "&Klant");          // equal to the default: stored empty
//   QDate monday = s.SetBlockDate(QDate(2005, 3, 17));   // Thursday -> 14-03-2005
//
// Every setter writes at once and only when the value differs from the stored one. A write
// that fails is logged ("Fout bij wegschrijven programinifile: ...") and reported as false;
// the caller keeps showing the value. Nothing here writes while values are read.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace hb {

class TIniFile;

// The pages, in the order of the selector list.
enum TInstellingenPage {
  ipBestandslocaties = 0,
  ipWeekraster,
  ipAutoLogin,
  ipGebruikteVelden,
  ipVeldOmschrijvingen,
  ipPeriodeBlokkering,
  ipAutorisaties,
  ipPageCount
};

// The selector caption of a page ("Bestandslocaties", ...).
QString PageCaption(int page);

// The hour record fields of the fields page and of the descriptions page, by key.
const QStringList& UseFieldKeys();        // Klant ... Overhead (8)
const QStringList& MandatoryFieldKeys();  // Klant ... Aantal (5)
const QStringList& DescrFieldKeys();      // Klant ... AfdelingOpm (15)
// The authorisation key ("K", "A", "P") that follows the use of a field; empty for others.
QString AutorKeyOfField(const QString& field);

// The [Paths] keys of the file locations page.
enum class TPathKey { Data, PersIni, Temp, LogFile, ProgramLogo };
QString PathIniKey(TPathKey key);  // "Data", "PersIni", ...

// Whether the logged-in employee may open the program settings: an employee with access to
// the whole company ("B"), or anyone while no employee has that access (so that a data
// folder can never be locked out). Without employees loaded everyone may.
bool MayEditProgramSettings();

class TProgrammaInstellingen {
 public:
  explicit TProgrammaInstellingen(TIniFile& programIni);

  TIniFile& Ini() const { return ini_; }

  // --- file locations ---
  // The stored value, or the value shown when the key is missing.
  QString Path(TPathKey key) const;
  // Writes the value. The data folder also clears [Meta] Updated (the table structures are
  // checked at the next start); the personal ini becomes the one in use for the rest of the
  // run. False when nothing was written (unchanged or the write failed).
  bool SetPath(TPathKey key, const QString& value);
  // The browse buttons: a folder dialog for the data, temp and personal ini locations, a file
  // dialog for the log file, a picture dialog for the logo; each starts on the current value
  // when that exists. True with the choice in value.
  bool Browse(TPathKey key, QString& value) const;
  // "Check table structure": clears [Meta] Updated and says that a restart does the check.
  void CheckTableStructure();

  // --- week grid ---
  // List positions, 0 = Sunday ... 6 = Saturday.
  int WerkweekBegin() const;
  int WerkweekEinde() const;
  bool SetWerkweekBegin(int day);
  bool SetWerkweekEinde(int day);
  // "WerktijdBegin", "WerktijdEinde" or "Resolutie" as "hh:mm".
  QString Time(const QString& key) const;
  enum class TTimeResult { Written, Unchanged, Invalid, Failed };
  // Parses the text; a valid time is stored as "hh:mm". The resolution must lie between
  // 00:01 and 01:00; a change of it warns that existing blocks are rounded to the new grid
  // by the next optimisation. An invalid text is refused with a message.
  TTimeResult SetTime(const QString& key, const QString& text);

  // --- automatic login ---
  bool Passwords() const;
  bool SetPasswords(bool on);  // writes only when it differs from the stored value
  QString UserEnv() const;
  bool SetUserEnv(const QString& name);
  int LoginField() const;  // 0 employee name, 1 employee remark
  bool SetLoginField(int field);

  // --- fields in use, descriptions ---
  bool Use(const QString& field) const;
  bool Mandatory(const QString& field) const;
  // Switching a field off also switches its mandatory flag off.
  bool SetUse(const QString& field, bool on);
  bool SetMandatory(const QString& field, bool on);
  // The default description: the field's built-in caption ("&Klant").
  static QString DefaultDescription(const QString& field);
  // The stored description, or the default when none (or an empty one) is stored.
  QString Description(const QString& field) const;
  // A description equal to the default is stored empty, so that the default applies.
  bool SetDescription(const QString& field, const QString& text);

  // --- period blocking ---
  bool BlockEnabled() const;
  bool SetBlockEnabled(bool on);
  bool NoBlockAdmin() const;
  bool SetNoBlockAdmin(bool on);
  QDate BlockDate() const;
  // Stores the Monday of the date's ISO week and returns it.
  QDate SetBlockDate(const QDate& date);
  // "Vanaf week 2005 / 11".
  static QString BlockWeekText(const QDate& date);

  // --- authorisations ---
  bool AutorOn(const QString& kind) const;  // "K", "A", "P"; default on
  bool SetAutorOn(const QString& kind, bool on);

 private:
  bool Write(const QString& section, const QString& key, const QString& value);
  bool WriteBool(const QString& section, const QString& key, bool value, bool def);

  TIniFile& ini_;
};

}  // namespace hb
