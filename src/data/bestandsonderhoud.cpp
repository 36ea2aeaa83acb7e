/*
 * Supplies the file maintenance window with its texts, starting inputs and operations by calling
 * into the data module. The page and type entries come from translations and the flexible fields'
 * captions. Item names come from a master data list that is reloaded first. Start dates are read
 * from the hour table, whose order and row are then put back as they were. RunOnderhoud logs the
 * three tables' row counts, runs the one data module operation the page number selects, and logs
 * the counts again.
 */
#include "data/bestandsonderhoud.h"

#include <QCoreApplication>
#include <cmath>

#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "platform/shellopen.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/formats.h"
#include "util/log.h"
#include "util/pathcontext.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmBestandsonderhoud", text);
}

// A closed table counts as 0 rows. A count that throws becomes "?", so neither the log lines nor
// the reindex page's text can fail on a damaged table.
QString RowCount(TDbfDataSet& table) {
  try {
    return QString::number(table.Active() ? table.RecordCount() : 0);
  } catch (const std::exception&) {
    return "?";
  }
}

void LogCounts(TdmDBase& dm) {
  Log("tblUren: " + RowCount(dm.tblUren) + " rec. " + " tblStam: " + RowCount(dm.tblStam) +
      " rec. " + " tblAutor: " + RowCount(dm.tblAutor) + " rec. ");
}

}  // namespace

QStringList OnderhoudPageNames() {
  return {Tr("Herindexeren"), Tr("Optimaliseren"), Tr("Opschonen"), Tr("Controle stamgegevens"),
          Tr("Samenvoegen stamgegevens")};
}

QStringList OnderhoudTypeEntries() {
  return {"K - " + FlexFldKlant().CaptionNoAmp(), "A - " + FlexFldActiviteit().CaptionNoAmp(),
          "P - " + FlexFldProduct().CaptionNoAmp(), "M - " + FlexFldMedewerker().CaptionNoAmp(),
          "G - " + FlexFldAfdeling().CaptionNoAmp()};
}

// Only the first character is used, so "K - Klant" gives 'K'. The space of an empty entry matches
// none of the letters the callers switch on.
QChar OnderhoudTypeLetter(const QString& entry) {
  return entry.isEmpty() ? QChar(' ') : entry.at(0);
}

QStringList OnderhoudItemNames(const QString& entry) {
  // Each letter selects the reload flag of its list. Any other letter, including the space of no
  // choice, returns an empty list and reloads nothing.
  int flag = 0;
  switch (OnderhoudTypeLetter(entry).unicode()) {
    case 'K':
      flag = rlKlanten;
      break;
    case 'A':
      flag = rlActiviteiten;
      break;
    case 'P':
      flag = rlProducten;
      break;
    case 'M':
      flag = rlMedewerkers;
      break;
    case 'G':
      flag = rlAfdelingen;
      break;
    default:
      return {};
  }
  ReloadSome(flag);
  // The master data filter is reset after the reload, before the list of the entry's type is
  // looked up by its letter.
  if (TdmDBase* dm = DmDBase()) dm->StamFilter().Reset();
  TStamList* list = StamListOfType(CharToStamtype(QString(OnderhoudTypeLetter(entry))));
  return list ? list->Names() : QStringList();
}

QString OnderhoudFileInfo(TdmDBase& dm) {
  return Tr("Aantal urenrecords:       ") + "\t" + RowCount(dm.tblUren) + "\n" +
         Tr("Aantal stamrecords:       ") + "\t" + RowCount(dm.tblStam) + "\n" +
         Tr("Aantal autorisatierecords:") + "\t" + RowCount(dm.tblAutor);
}

// The first row in START order gives the date, floored to a whole day: a start at 14:30 on some
// day gives that day at 00:00. A failure while switching the index or reading the row keeps today.
// The second try puts back the old tag and row even when the first failed. An empty table keeps
// recNo at -1, so no row is sought.
double FirstHourDate(TdmDBase& dm, const QDate& today) {
  TDbfDataSet& uren = dm.tblUren;
  double date = DateToMoment(today);
  if (!uren.Active()) return date;
  const QString tag = uren.IndexName();
  const int recNo = uren.IsEmpty() ? -1 : uren.RecNo();
  try {
    uren.SetIndexName("START");
    uren.First();
    if (!uren.Eof()) date = std::floor(StampToDateTime(uren.FieldByName("START")->AsString()));
  } catch (const std::exception&) {
  }
  try {
    uren.SetIndexName(tag);
    if (recNo > 0) uren.SetRecNo(recNo);
  } catch (const std::exception&) {
  }
  return date;
}

TOnderhoudInputs DefaultInputs(TdmDBase& dm, int page, const QDate& today) {
  TOnderhoudInputs in;
  switch (page) {
    case opOpschonen: {
      in.From = FirstHourDate(dm, today);
      // Up to 1 January of last year, unless the first record is later.
      in.To = qMax(DateToMoment(QDate(today.year() - 1, 1, 1)), in.From);
      break;
    }
    case opControleStamgegevens:
    case opSamenvoegen:
      in.From = FirstHourDate(dm, today);
      in.To = DateToMoment(today);
      break;
    default:
      break;
  }
  return in;
}

void RunOnderhoud(TdmDBase& dm, int page, const TOnderhoudInputs& in) {
  LogCounts(dm);
  // The period text is built for every page, but only the clean-up, check and merge pages log it.
  const QString period = DateText(in.From) + "-" + DateText(in.To);
  switch (page) {
    case opHerindexeren:
      Log("DBOnderhoud: Reindex");
      try {
        dm.Reindex(false);
      } catch (const std::exception& e) {
        // The tables could not be opened again: one more try once the user has read why.
        LogAndShow(ExceptionText(e));
        try {
          dm.OpenTables();
        } catch (const std::exception& again) {
          LogAndShow(ExceptionText(again));
        }
      }
      break;
    case opOptimaliseren:
      Log("DBOnderhoud: Optimize");
      dm.Optimize();
      break;
    case opOpschonen:
      Log("DBOnderhoud: Opschonen " + period + " " + in.Item);
      dm.CleanUp(in.OnlyWithItem, OnderhoudTypeLetter(in.TypeEntry), in.Item, in.From, in.To);
      break;
    case opControleStamgegevens: {
      static const char* const kActions[] = {"melden in logbestand",
                                             "koppelen aan nieuw stamgegeven",
                                             "urengegevens verwijderen"};
      // The clamp keeps the log text index in range, and the clamped value is also what
      // CheckStamData gets: 5 becomes 2, and -1 becomes 0.
      const int action = qBound(0, in.Action, 2);
      Log("DBOnderhoud: Controle stamgegevens " + period + ": " + kActions[action]);
      dm.CheckStamData(action, in.From, in.To);
      break;
    }
    case opSamenvoegen:
      Log("DBOnderhoud: Samenvoegen stamgegevens " + period + ": " + in.Item + "->" + in.NewItem);
      dm.ReplaceStam(OnderhoudTypeLetter(in.TypeEntry), in.Item, in.NewItem, in.From, in.To);
      break;
    default:
      break;
  }
  LogCounts(dm);
}

bool ShowOnderhoudLog() {
  // The log the program really writes (Paths().LogFile), wherever [Paths] LogFile put it.
  return ShellOpen(Paths().LogFile);
}

// The loop stops at the first employee with company-wide access. An empty employee list therefore
// allows everyone.
bool OnderhoudAllowed() {
  if (LoginMedewerker().Toegang == tgBedrijf) return true;
  const TStamList& employees = StamMedewerkers();
  for (int i = 0; i < employees.Count(); ++i)
    if (employees.Items(i)->Toegang == tgBedrijf) return false;
  return true;
}

}  // namespace hb
