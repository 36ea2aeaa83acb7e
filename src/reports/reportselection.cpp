/*
 * Turns the report window's choices into plain values and runs the hours report without a screen.
 * Field keys lead to TFlexField entries through the flex-field registry. Heading positions index
 * the in-use heading fields, and presets store headings that way. Choices start in
 * DefaultPrintChoices or LoadPresetFile, pass through ApplyOutputRules and OutputEnabled, and go
 * into FillReportSettings, which fills the shared TReport. RunHoursReport fills, orders and
 * filters the work table, then builds into a preview area, prints, or runs to screen or file.
 * SavePresetFile writes into a side copy and renames it over the target.
 */
#include "reports/reportselection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/medewerker.h"
#include "data/stamlists.h"
#include "data/vrtdbfdataset.h"
#include "platform/codepage.h"
#include "platform/dialogservice.h"
#include "platform/inifile.h"
#include "platform/printersetup.h"
#include "platform/reportcanvas.h"
#include "platform/reportoutput.h"
#include "reports/generatereport.h"
#include "reports/printtable.h"
#include "reports/userrange.h"
#include "util/calendarfuncs.h"
#include "util/formats.h"
#include "util/log.h"
#include "util/pathcontext.h"

namespace hb {

namespace {

// Translates in the print window's context, so these texts share that window's translations.
QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmPrint", text);
}

// Preset section and key names: written as they are here, read in this wording or in the
// wording of the current language.
QString PresetName(const char* name) {
  // QCoreApplication::translate returns the source text when the current language has none, so
  // Find's second lookup then repeats its first.
  return QCoreApplication::translate("PresetFile", name);
}

// The preset names, listed once so that lupdate sees them in their context.
[[maybe_unused]] const char* const kPresetNames[] = {
    QT_TRANSLATE_NOOP("PresetFile", "Omvang"),        QT_TRANSLATE_NOOP("PresetFile", "Medewerkers"),
    QT_TRANSLATE_NOOP("PresetFile", "Details"),       QT_TRANSLATE_NOOP("PresetFile", "Voorlopig"),
    QT_TRANSLATE_NOOP("PresetFile", "Overhead"),      QT_TRANSLATE_NOOP("PresetFile", "Rubricering"),
    QT_TRANSLATE_NOOP("PresetFile", "Hoofdrubriek"),  QT_TRANSLATE_NOOP("PresetFile", "Subrubriek"),
    QT_TRANSLATE_NOOP("PresetFile", "Periode"),       QT_TRANSLATE_NOOP("PresetFile", "VanafDatum"),
    QT_TRANSLATE_NOOP("PresetFile", "TotDatum"),      QT_TRANSLATE_NOOP("PresetFile", "Opties"),
    QT_TRANSLATE_NOOP("PresetFile", "NwPagPerRubriek"), QT_TRANSLATE_NOOP("PresetFile", "PagSubTotalen"),
    QT_TRANSLATE_NOOP("PresetFile", "Landscape"),     QT_TRANSLATE_NOOP("PresetFile", "PrintFontName"),
    QT_TRANSLATE_NOOP("PresetFile", "PrintFontSize"), QT_TRANSLATE_NOOP("PresetFile", "Titel"),
    QT_TRANSLATE_NOOP("PresetFile", "Filter"),        QT_TRANSLATE_NOOP("PresetFile", "Veld"),
    QT_TRANSLATE_NOOP("PresetFile", "Tekst"),         QT_TRANSLATE_NOOP("PresetFile", "Totalisaties"),
    QT_TRANSLATE_NOOP("PresetFile", "Subtotalen"),    QT_TRANSLATE_NOOP("PresetFile", "Totalen"),
    QT_TRANSLATE_NOOP("PresetFile", "Eindtotaal"),    QT_TRANSLATE_NOOP("PresetFile", "Uitvoer"),
    QT_TRANSLATE_NOOP("PresetFile", "Klant"),         QT_TRANSLATE_NOOP("PresetFile", "Activiteit"),
    QT_TRANSLATE_NOOP("PresetFile", "Product"),       QT_TRANSLATE_NOOP("PresetFile", "Weeknr"),
    QT_TRANSLATE_NOOP("PresetFile", "Datum"),         QT_TRANSLATE_NOOP("PresetFile", "Starttijd"),
    QT_TRANSLATE_NOOP("PresetFile", "Stoptijd"),      QT_TRANSLATE_NOOP("PresetFile", "Duur"),
    QT_TRANSLATE_NOOP("PresetFile", "Tarief"),        QT_TRANSLATE_NOOP("PresetFile", "Medewerker"),
    QT_TRANSLATE_NOOP("PresetFile", "Aantal"),        QT_TRANSLATE_NOOP("PresetFile", "Afdeling"),
    QT_TRANSLATE_NOOP("PresetFile", "Werkzaamheden"), QT_TRANSLATE_NOOP("PresetFile", "KlantOpm"),
    QT_TRANSLATE_NOOP("PresetFile", "ActiviteitOpm"), QT_TRANSLATE_NOOP("PresetFile", "ProductOpm"),
    QT_TRANSLATE_NOOP("PresetFile", "MedewerkerOpm"), QT_TRANSLATE_NOOP("PresetFile", "AfdelingOpm"),
};

// Reads a preset in the built-in wording, else in the current language's.
class TPresetReader {
 public:
  explicit TPresetReader(const QString& fileName) : ini_(fileName) {}

  // Returns def when the key exists in neither wording; otherwise reads it under the wording Find
  // settled on.
  QString Text(const char* section, const char* key, const QString& def) const {
    QString s, k;
    return Find(section, key, s, k) ? ini_.ReadString(s, k, def) : def;
  }
  int Integer(const char* section, const char* key, int def) const {
    QString s, k;
    return Find(section, key, s, k) ? ini_.ReadInteger(s, k, def) : def;
  }
  bool Bool(const char* section, const char* key, bool def) const {
    QString s, k;
    return Find(section, key, s, k) ? ini_.ReadBool(s, k, def) : def;
  }

 private:
  // Tries the built-in wording first, so a preset written by SavePresetFile, which uses that
  // wording, is found before a translated one. When neither wording exists, s and k are left at
  // the translated one.
  bool Find(const char* section, const char* key, QString& s, QString& k) const {
    s = QLatin1String(section);
    k = QLatin1String(key);
    if (ini_.ValueExists(s, k)) return true;
    s = PresetName(section);
    k = PresetName(key);
    return ini_.ValueExists(s, k);
  }
  TIniFile ini_;
};

// The order of this list is the order of HeadingFields, and so it fixes what the heading positions
// stored in presets mean.
const QStringList kHeadingKeys = {"Klant",      "Activiteit",    "Product", "Afdeling",
                                  "Medewerker", "Werkzaamheden", "Weeknr"};

// Output columns that print the group key of their field: unchecked while their field is a
// heading.
const QStringList kKeyColumns = {"Klant",      "Activiteit",   "Product",
                                 "Afdeling",   "Medewerker",   "Werkzaamheden"};
// These columns are enabled in OutputEnabled whether or not details are on.
const QStringList kSummable = {"Aantal", "Duur", "Tarief"};

// The heading field an output column belongs to (remarks to their item); empty for none.
QString OwnerOf(const QString& key) {
  // Example: "KlantOpm" gives "Klant", "Klant" gives itself, and "Weeknr" gives an empty key.
  if (kKeyColumns.contains(key)) return key;
  if (key.endsWith("Opm")) return key.left(key.size() - 3);
  return QString();
}

TFlexField* FieldOfKey(const QString& key) {
  // An empty key gives null without asking the registry.
  return key.isEmpty() ? nullptr : FlexFields().FindByKey(key);
}

bool InUse(const QString& key) {
  const TFlexField* field = FieldOfKey(key);
  // A key without a registered field counts as not in use.
  return field && field->InUse;
}

QString HeadingKeyAt(int position) {
  const QList<TFlexField*> fields = HeadingFields();
  // A position outside the in-use heading list gives an empty key, which callers treat as no
  // heading.
  return position >= 0 && position < fields.size() ? fields[position]->Key : QString();
}

// Compares without case. Gives -1 when the key is not among the heading fields in use, for example
// a field switched off since.
int HeadingPosition(const QString& key) {
  const QList<TFlexField*> fields = HeadingFields();
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i]->Key.compare(key, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Only the fields backed by a master list have one. Werkzaamheden and Weeknr give null, which
// sends SelectionFilter to its text branches.
TStamList* ListOfKey(const QString& key) {
  if (key == "Klant") return &StamKlanten();
  if (key == "Activiteit") return &StamActiviteiten();
  if (key == "Product") return &StamProducten();
  if (key == "Afdeling") return &StamAfdelingen();
  if (key == "Medewerker") return &StamMedewerkers();
  return nullptr;
}

QString AnsiUpper(const QString& text) {
  // Goes through the ANSI code page, so letters are upper-cased by its rules rather than by Qt's
  // Unicode rules.
  return AnsiToQString(AnsiUpperCase(QStringToAnsi(text)));
}

}  // namespace

QList<TFlexField*> HeadingFields() {
  QList<TFlexField*> fields;
  for (const QString& key : kHeadingKeys)
    if (TFlexField* field = FieldOfKey(key); field && field->InUse) fields.append(field);
  return fields;
}

const QList<TOutputColumn>& OutputColumns() {
  // PresetDefault is true for Klant, Activiteit and Duur only.
  static const QList<TOutputColumn> columns = {
      {"Klant", "Klant", true},
      {"Activiteit", "Activiteit", true},
      {"Product", "Product", false},
      {"Weeknr", "Weeknr", false},
      {"Datum", "Datum", false},
      {"Start", "Starttijd", false},
      {"Stop", "Stoptijd", false},
      {"Duur", "Duur", true},
      {"Tarief", "Tarief", false},
      {"Medewerker", "Medewerker", false},
      {"Aantal", "Aantal", false},
      {"Afdeling", "Afdeling", false},
      {"Voorlopig", "Voorlopig", false},
      {"Werkzaamheden", "Werkzaamheden", false},
      {"KlantOpm", "KlantOpm", false},
      {"ActiviteitOpm", "ActiviteitOpm", false},
      {"ProductOpm", "ProductOpm", false},
      {"MedewerkerOpm", "MedewerkerOpm", false},
      {"AfdelingOpm", "AfdelingOpm", false},
      {"Overhead", "Overhead", false},
  };
  return columns;
}

const QStringList& OutputPrintOrder() {
  static const QStringList order = {
      "Klant",         "KlantOpm", "Activiteit", "ActiviteitOpm", "Product",
      "ProductOpm",    "Afdeling", "AfdelingOpm", "Medewerker",   "MedewerkerOpm",
      "Weeknr",        "Datum",    "Start",      "Stop",          "Duur",
      "Tarief",        "Aantal",   "Voorlopig",  "Overhead",      "Werkzaamheden"};
  return order;
}

bool OutputColumnVisible(const QString& fieldKey) {
  static const QStringList whileInUse = {"Klant",         "Activiteit",   "Product",
                                         "KlantOpm",      "ActiviteitOpm", "ProductOpm",
                                         "Aantal",        "Werkzaamheden", "Afdeling",
                                         "AfdelingOpm",   "Tarief"};
  // Overhead is always hidden. A listed column depends on its own key's field being in use; for
  // example, KlantOpm depends on the KlantOpm field, not on Klant.
  if (fieldKey == "Overhead") return false;
  return !whileInUse.contains(fieldKey) || InUse(fieldKey);
}

void DefaultPeriod(const QDate& today, QDate& from, QDate& to) {
  // Early in a month the report is usually the one of the month before.
  const QDate day = today.day() < 5 ? today.addMonths(-1) : today;
  // Example: today 3 March gives 1 February to its last day; today 5 March gives 1 to 31 March.
  from = QDate(day.year(), day.month(), 1);
  // Finds the last day by stepping to the first of the next month and back one day, which covers
  // month lengths and leap years.
  to = from.addMonths(1).addDays(-1);
}

TPrintChoices DefaultPrintChoices(const QDate& today) {
  TPrintChoices c;
  QDate from, to;
  DefaultPeriod(today, from, to);
  c.VanafDatum = DateText(DateToMoment(from));
  c.TotDatum = DateText(DateToMoment(to));
  c.MainKey = HeadingKeyAt(0);
  c.SubKey = HeadingKeyAt(1);
  c.FontName = SecondIni().ReadString("Print", "FontName", "Courier New");
  c.FontSize = SecondIni().ReadInteger("Print", "FontSize", 8);
  // An oversized font is capped at kMaxFontSize, while zero or a negative size falls back to 8.
  if (c.FontSize > kMaxFontSize) c.FontSize = kMaxFontSize;
  if (c.FontSize < 1) c.FontSize = 8;
  c.Titel = Tr("Urenverantwoording");
  for (const TOutputColumn& column : OutputColumns())
    c.Uitvoer[column.FieldKey] = column.PresetDefault;
  return c;
}

QMap<QString, bool> OutputEnabled(const TPrintChoices& c) {
  // An empty key is never a heading. Without this, an empty MainKey or SubKey would match the
  // empty owner of a column such as Weeknr.
  auto isHeading = [&c](const QString& key) {
    return !key.isEmpty() && (key.compare(c.MainKey, Qt::CaseInsensitive) == 0 ||
                              key.compare(c.SubKey, Qt::CaseInsensitive) == 0);
  };
  QMap<QString, bool> enabled;
  for (const TOutputColumn& column : OutputColumns()) {
    const QString key = column.FieldKey;
    bool on;
    // Three cases, in order. A key column whose field is a heading is off. With details, or for a
    // summable column, it is on. Otherwise it is on only when it belongs to a heading, for example
    // KlantOpm while Klant is the main or sub heading.
    if (kKeyColumns.contains(key) && isHeading(key))
      on = false;  // the heading is printed as the group key
    else if (c.Details || kSummable.contains(key))
      on = true;
    else
      on = isHeading(OwnerOf(key));
    enabled[key] = on;
  }
  return enabled;
}

void ApplyOutputRules(TPrintChoices& c) {
  // Compares without case, like OutputEnabled, so a key cased differently still unchecks its
  // column.
  for (const QString& key : kKeyColumns)
    if (key.compare(c.MainKey, Qt::CaseInsensitive) == 0 ||
        key.compare(c.SubKey, Qt::CaseInsensitive) == 0)
      c.Uitvoer[key] = false;
  // Page subtotals depend on main totals; FillReportSettings applies the same condition again.
  if (!c.Totalen) c.PagSubTotalen = false;
}

QStringList SelectionTextChoices(const QString& fieldKey, bool& keep) {
  // keep is set before the lookup, so it is defined on every return, also for keys without a list.
  keep = fieldKey == "Weeknr";
  if (TStamList* list = ListOfKey(fieldKey)) return list->Names();
  return {};
}

void SelectionFilter(const QString& fieldKey, const QString& text, QString& filterField,
                     QString& filterText) {
  filterField.clear();
  filterText.clear();
  const TFlexField* field = FieldOfKey(fieldKey);
  if (!field) return;
  if (TStamList* list = ListOfKey(fieldKey)) {
    // The item of that name by its ID; a name that no item has matches no record.
    filterField = field->FieldName;
    // Example: an item with ID 42 gives "0000000042", ten digits padded with zeros on the left.
    // The name is trimmed before the lookup.
    filterText = QString::number(list->IdOfName(text.trimmed())).rightJustified(10, '0');
  } else if (fieldKey == "Weeknr") {
    // The week text of the start ("2005 / 09") without its blanks, so that "2005/09",
    // "2005 / 09" and "/09" all find the week.
    filterField = "WEEKNRSTR(START)";
    // Spaces are removed anywhere in the text, not only at its ends.
    filterText = AnsiUpper(text).remove(' ');
  } else {
    filterField = field->FieldName;
    // Free text is trimmed and upper-cased by the ANSI rules.
    filterText = AnsiUpper(text.trimmed());
  }
}

// ---- presets

QString PresetFolder(const QString& extension) {
  // Asks FileLocation for a file named "preset." plus the extension; absolutePath drops the file
  // name and keeps its folder.
  return QFileInfo(FileLocation("preset." + extension)).absolutePath() + "/";
}

void LoadPresetFile(const QString& fileName, TPrintChoices& c) {
  const TPresetReader p(fileName);
  // The stored position passes through ClampUserRange, with the number of user range choices,
  // before it is used.
  c.UserRange =
      ClampUserRange(p.Integer("Omvang", "Medewerkers", 0), int(UserRangeChoices().size()));
  c.Details = p.Bool("Omvang", "Details", false);
  c.Voorlopig = p.Bool("Omvang", "Voorlopig", false);
  c.Overhead = p.Bool("Omvang", "Overhead", false);
  // A position beyond the fields in use takes the default position.
  const QString main = HeadingKeyAt(p.Integer("Rubricering", "Hoofdrubriek", 0));
  // The sub heading defaults to position 1, the second heading field in use.
  const QString sub = HeadingKeyAt(p.Integer("Rubricering", "Subrubriek", 1));
  c.MainKey = main.isEmpty() ? HeadingKeyAt(0) : main;
  c.SubKey = sub.isEmpty() ? HeadingKeyAt(1) : sub;
  c.VanafDatum = p.Text("Periode", "VanafDatum", QString());
  c.TotDatum = p.Text("Periode", "TotDatum", QString());
  c.NwPagPerRubriek = p.Bool("Opties", "NwPagPerRubriek", false);
  c.PagSubTotalen = p.Bool("Opties", "PagSubTotalen", false);
  c.Landscape = p.Bool("Opties", "Landscape", false);
  c.FontName = p.Text("Opties", "PrintFontName", "Arial");
  // Capped like DefaultPrintChoices, but with 10 as the default and fallback, and Arial as the
  // default font.
  c.FontSize = p.Integer("Opties", "PrintFontSize", 10);
  if (c.FontSize > kMaxFontSize) c.FontSize = kMaxFontSize;
  if (c.FontSize < 1) c.FontSize = 10;
  c.Titel = p.Text("Opties", "Titel", Tr("Urenverantwoording"));
  // The selection list starts with its blank entry.
  const int veld = p.Integer("Filter", "Veld", -1);
  // Example: Veld 1 selects heading position 0, while Veld 0 or a missing key gives no selection.
  // SavePresetFile writes position + 1 to match.
  c.SelectionKey = veld >= 1 ? HeadingKeyAt(veld - 1) : QString();
  c.SelectionText = p.Text("Filter", "Tekst", QString());
  c.SubTotalen = p.Bool("Totalisaties", "Subtotalen", true);
  c.Totalen = p.Bool("Totalisaties", "Totalen", true);
  c.Eindtotaal = p.Bool("Totalisaties", "Eindtotaal", true);
  ApplyOutputRules(c);
  for (const TOutputColumn& column : OutputColumns())
    c.Uitvoer[column.FieldKey] = p.Bool("Uitvoer", column.PresetKey, column.PresetDefault);
}

bool SavePresetFile(const QString& fileName, const TPrintChoices& c, QString& error) {
  // Written into a copy beside the file, which replaces the file only when every key is
  // written: a failed save leaves the old preset as it was.
  const QString part = fileName + ".~part";
  // A part file left by an earlier failed save goes first, because QFile::copy does not overwrite
  // an existing file.
  QFile::remove(part);
  bool started;
  if (QFile::exists(fileName)) {
    started = QFile::copy(fileName, part);
  } else {
    // A new preset starts with its first section, so that it gets the CR LF line ends of
    // the presets of other installations.
    QFile seed(part);
    // Success needs all 10 bytes of "[Omvang]\r\n" to be written.
    started = seed.open(QIODevice::WriteOnly) && seed.write("[Omvang]\r\n") == 10;
  }
  if (!started) {
    QFile::remove(part);
    error = Tr("Voorkeuze %1 kan niet worden opgeslagen.").arg(fileName);
    return false;
  }
  bool ok = true;
  {
    TIniFile ini(part);
    // ok stays false after the first failed write, and the && skips every later write.
    auto b = [&](const char* s, const char* k, bool v) { ok = ok && ini.WriteBool(s, k, v); };
    auto i = [&](const char* s, const char* k, int v) { ok = ok && ini.WriteInteger(s, k, v); };
    auto t = [&](const char* s, const char* k, const QString& v) {
      ok = ok && ini.WriteString(s, k, v);
    };
    i("Omvang", "Medewerkers", c.UserRange);
    b("Omvang", "Details", c.Details);
    b("Omvang", "Voorlopig", c.Voorlopig);
    b("Omvang", "Overhead", c.Overhead);
    i("Rubricering", "Hoofdrubriek", HeadingPosition(c.MainKey));
    i("Rubricering", "Subrubriek", HeadingPosition(c.SubKey));
    t("Periode", "VanafDatum", c.VanafDatum);
    t("Periode", "TotDatum", c.TotDatum);
    b("Opties", "NwPagPerRubriek", c.NwPagPerRubriek);
    b("Opties", "PagSubTotalen", c.PagSubTotalen);
    b("Opties", "Landscape", c.Landscape);
    t("Opties", "PrintFontName", c.FontName);
    i("Opties", "PrintFontSize", c.FontSize);
    t("Opties", "Titel", c.Titel);
    // Stored one above the heading position, because 0 in the preset is the blank entry;
    // LoadPresetFile subtracts one.
    i("Filter", "Veld", c.SelectionKey.isEmpty() ? 0 : HeadingPosition(c.SelectionKey) + 1);
    t("Filter", "Tekst", c.SelectionText);
    b("Totalisaties", "Subtotalen", c.SubTotalen);
    b("Totalisaties", "Totalen", c.Totalen);
    b("Totalisaties", "Eindtotaal", c.Eindtotaal);
    for (const TOutputColumn& column : OutputColumns())
      b("Uitvoer", column.PresetKey, c.Uitvoer.value(column.FieldKey, column.PresetDefault));
  }
  // encodeName gives the local 8-bit file names that std::rename takes. On any failure the part
  // file is removed and the target keeps its old content.
  if (!ok || std::rename(QFile::encodeName(part).constData(),
                         QFile::encodeName(fileName).constData()) != 0) {
    QFile::remove(part);
    error = Tr("Voorkeuze %1 kan niet worden opgeslagen.").arg(fileName);
    return false;
  }
  return true;
}

// ---- the run

void FillReportSettings(const TPrintChoices& c, double from, double to, TReport& r) {
  r.SelectionField = FieldOfKey(c.SelectionKey);
  // The selection text is dropped when its key has no field, so a leftover text cannot filter.
  r.SelectionText = r.SelectionField ? c.SelectionText : QString();
  r.MainHeading = FieldOfKey(c.MainKey);
  r.SubHeading = FieldOfKey(c.SubKey);
  // Uses the logged-in employee from the employee master list when it is there. Otherwise it makes
  // a fresh TMedewerker copy, so the report still has an employee object.
  if (TStamObjPtr shown = StamMedewerkers().FindById(CurrentMedewerker().ID)) {
    r.Employee = shown;
  } else {
    auto copy = std::make_shared<TMedewerker>();
    copy->AssignEmployee(CurrentMedewerker());
    r.Employee = copy;
  }
  r.Details = c.Details;
  r.IncludeProvisional = c.Voorlopig;
  r.IncludeNonDirect = c.Overhead;
  r.SubTotals = c.SubTotalen;
  r.MainTotals = c.Totalen;
  r.PrintGrandTotal = c.Eindtotaal;
  // Never wider than the logged-in employee may report on.
  r.UserRange = ClampUserRange(c.UserRange, int(UserRangeChoices().size()));
  r.NewPagePerMainGroup = c.NwPagPerRubriek;
  r.PageSubTotals = c.Totalen && c.PagSubTotalen;
  r.Landscape = c.Landscape;
  // The configured ProgramLogo path comes first; otherwise HBOOK.BMP in the program folder.
  QString logo = Paths().PathValue("ProgramLogo");
  if (logo.isEmpty()) logo = Paths().ProgramFolder + "HBOOK.BMP";
  r.LogoFile = logo;
  r.FontName = c.FontName;
  r.FontSize = c.FontSize;
  r.Title = c.Titel;
  r.FromDate = from;
  r.ToDate = to;

  r.Columns.clear();
  // The sub heading comes first as a column of its own, before the output columns.
  if (r.SubHeading) r.Columns.append(r.SubHeading);
  const QMap<QString, bool> enabled = OutputEnabled(c);
  for (const QString& key : OutputPrintOrder()) {
    const TFlexField* field = FieldOfKey(key);
    // Columns follow OutputPrintOrder, not screen order. Each needs a registered field in use,
    // must be enabled by OutputEnabled, and must be checked in Uitvoer; a key missing from either
    // map counts as false.
    if (field && field->InUse && enabled.value(key) && c.Uitvoer.value(key))
      r.Columns.append(field);
  }
}

bool RunHoursReport(const TPrintChoices& c, const TReportTarget& target,
                    const TReportRunHooks& hooks) {
  TReport& r = Report();
  TdmPrintTable* work = DmPrintTable();
  TdmDBase* dm = DmDBase();
  // owner is used only for its address, which marks this run's progress handler for
  // SetProgressHandler and RemoveProgressHandler.
  const int owner = 0;

  // Whatever happens below: the work table goes, the window is itself again.
  struct TEnd {
    const TReportRunHooks& hooks;
    TReport& r;
    TdmPrintTable* work;
    TdmDBase* dm;
    const void* owner;
    // Runs on every return and on any exception that leaves the function. It clears the report's
    // progress callback, which refers to hooks, deletes the work table, removes the handler and
    // ends the busy state.
    ~TEnd() {
      r.Progress = nullptr;
      if (work) work->CloseAndDelete();
      if (dm) dm->RemoveProgressHandler(owner);
      if (hooks.Busy) hooks.Busy(false);
    }
  } end{hooks, r, work, dm, &owner};
  // Called only after end is built, so the Busy(false) in its destructor pairs with it on every
  // path.
  if (hooks.Busy) hooks.Busy(true);
  // Clearing the columns first means an early return leaves no columns from a previous run in the
  // shared report.
  r.Columns.clear();

  double from = 0, to = 0;
  // Both trimmed dates must parse. Equal dates pass, and a reversed range is refused with a
  // warning.
  if (!ParseDate(c.VanafDatum.trimmed(), from) || !ParseDate(c.TotDatum.trimmed(), to) ||
      to < from) {
    Dialogs().Warning(Tr("Hourbook"), Tr("Ongeldig datumbereik ingevuld"));
    return false;
  }
  // Returns without a warning when a data module is missing; end still resets the busy state.
  if (!work || !dm) return false;

  try {
    if (hooks.Progress) dm->SetProgressHandler(hooks.Progress, &owner);
    work->FilterField.clear();
    // A failed fill ends the run with false.
    if (!work->Fill(from, to)) return false;
    if (hooks.Progress)
      hooks.Progress(0, 0, Tr("Rapport opbouwen"), work->tblTmpPrint.RecordCount());

    FillReportSettings(c, from, to, r);
    // Forwards each finished row to hooks.Step. hooks is captured by reference, which is why end
    // clears this callback before the run returns.
    r.Progress = [&hooks](TReport&) {
      if (hooks.Step) hooks.Step();
    };
    work->SetOrder(r.MainHeading, r.SubHeading);
    // An empty selection key leaves FilterField empty, which means no selection.
    SelectionFilter(c.SelectionKey, c.SelectionText, work->FilterField, work->FilterText);
    work->tblTmpPrint.First();

    TdmGenerateReport& gen = DmGenerateReport();
    TDbfReportRows rows(work->tblTmpPrint);
    // A preview area target takes precedence over Printer and OutputFile.
    if (target.Area) return gen.BuildInto(r, rows, *target.Area);
    if (target.Printer) {
      // For printing, ScreenOrFile is off and no output file is set. The document is built in
      // preview mode and then printed for the page range.
      r.ScreenOrFile = false;
      r.OutputFile.clear();
      QPrinter& printer = ProgramPrinter();
      auto doc = gen.Build(r, TPageLayout::FromPrinter(printer), rows, TBuildMode::Preview);
      if (!doc) return false;
      QString error;
      if (!PrintDocument(*doc, printer, target.FirstPage, target.LastPage, error)) {
        Dialogs().Warning(Tr("Hourbook"), error);
        return false;
      }
      return true;
    }
    r.ScreenOrFile = true;
    // OutputFile is set only for gen.Run and cleared afterwards, so it does not carry into a later
    // run of the shared report.
    r.OutputFile = target.OutputFile;
    const bool made = gen.Run(r, rows);
    r.OutputFile.clear();
    return made;
  } catch (const std::exception& e) {
    // Exceptions are logged and shown here, so callers see only false.
    LogAndShow(ExceptionText(e));
    return false;
  }
}

void CancelHoursReport() {
  // Cancels the work table fill first. Any exception from the generator's Cancel is swallowed, so
  // cancelling never throws.
  if (TdmPrintTable* work = DmPrintTable()) work->Cancel();
  try {
    DmGenerateReport().Cancel();
  } catch (...) {
  }
}

}  // namespace hb
