// The data module's file maintenance: optimise, clean up, master data check, merging items,
// the time block and overlap checks, unused authorisations and the backup before a pack.
//
// Hour record walks over a period use the START tag: from the first START at or after the
// from date up to the first START at or after the day after the to date. A walk that
// deletes goes on at the row that followed the deleted one (DeleteHourRow).
//
// Deleting hour records is planned first: a walk without writing collects the rows that
// would go, the user is asked once with their number, and only then the same walk runs for
// real. The time block walk goes through the table in record order, because it rewrites
// START and the TIJD order would move the rows under the walk.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "data/autorisatie.h"
#include "data/dmdbase.h"
#include "data/stamlists.h"
#include "data/stamtypes.h"
#include "data/vrtmetadataset.h"
#include "platform/dialogservice.h"
#include "platform/folders.h"
#include "timereg/actierec.h"
#include "timereg/mainobj.h"
#include "timereg/periods.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/formats.h"
#include "util/log.h"
#include "util/messages.h"
#include "util/pathcontext.h"
#include "util/textfuncs.h"

namespace hb {

// Filled by the walks run with apply false and read by the walks run with apply true. Rows are
// kept as record numbers, so the plan only holds while the table is not packed between the two
// runs.
struct TdmDBase::TMaintenancePlan {
  QSet<int> Faulty;        // rows the time block check deletes
  QSet<int> Overlapping;   // rows the overlap check deletes
  // Only the time block planning run counts these, because it alone shows deleted rows. They are
  // part of what Optimize announces, since its final pack removes them for good.
  int AlreadyDeleted = 0;  // rows of URUREN marked deleted before (a pack removes them)
  // The overlap walk skips rows already in Faulty, so when the time block plan is made first the
  // two sets share no row and the sum counts each row once.
  int Count() const { return int(Faulty.size() + Overlapping.size()); }
};

namespace {

// BackupTables keeps this many dated backup folders and removes older ones past this number.
constexpr int kBackupsKept = 5;
// This is a fraction of a day, 1439 of 1440 minutes. Added to a day number it gives 23:59 of that
// day, the latest moment a block may end.
constexpr double kLastMinute = 1439.0 / 1440.0;  // 23:59

QString Tr(const char* text) {
  return QCoreApplication::translate("dmDBase", text);
}

QString Text(const TDataSet& table, const char* field) {
  return table.FieldByName(field)->AsString();
}

void SetText(TDataSet& table, const char* field, const QString& value) {
  table.FieldByName(field)->SetAsString(value);
}

QString DateTimeText(double moment) {
  return DateText(moment) + " " + FormatMoment("hh:nn:ss", moment);
}

// Stored seconds of a START or STOP text; an empty or unreadable text is the epoch.
qint64 StampSeconds(const QString& text) {
  // Spaces are removed first because StampText pads to twelve characters. For example, "
  // 3600" reads as 3600, and text that is not a number falls back to 0.
  bool ok = false;
  const qint64 v = QString(text).remove(' ').toLongLong(&ok);
  return ok ? v : 0;
}

QString StampText(qint64 seconds) {
  // The value is right-justified to twelve characters, so 86400 becomes seven spaces and "86400".
  // Padding keeps text order equal to numeric order for non-negative values, which the index seeks
  // below depend on.
  return QString::number(seconds).rightJustified(12, ' ');
}

bool IsDateText(const QString& stamp) {
  // A stored stamp is digits and spaces, so a '-' or '/' marks a date text written where a
  // timestamp belongs.
  return stamp.contains('-') || stamp.contains('/');
}

// The field of URUREN that holds items of a type letter; empty for others.
const char* UrenField(QChar letter) {
  // The letter is uppercased first, so 'k' finds KLANT as well. Callers test the empty result with
  // *field before using it.
  switch (letter.toUpper().unicode()) {
    case 'M':
      return "MEDEWERKER";
    case 'K':
      return "KLANT";
    case 'A':
      return "ACTIVITEIT";
    case 'P':
      return "PRODUCT";
    default:
      return "";
  }
}

// The full master data list of a type letter (K, A, P, M, G); nullptr for others.
TStamList* ListOfLetter(QChar letter) {
  // 'G' (departments) has a list but no URUREN field, so UrenField gives it no column.
  switch (letter.toUpper().unicode()) {
    case 'M':
      return &StamMedewerkers();
    case 'K':
      return &StamKlanten();
    case 'A':
      return &StamActiviteiten();
    case 'P':
      return &StamProducten();
    case 'G':
      return &StamAfdelingen();
    default:
      return nullptr;
  }
}

// A period of whole days as stored seconds: [From, To).
struct TStampRange {
  qint64 From = 0;
  qint64 To = 0;
};

// The period's bounds; false (after the message) when a date has no 32-bit timestamp.
bool PeriodRange(double from, double to, TStampRange& range) {
  // A day number is floored, made relative to kEpoch and scaled to seconds, with +0.5 for
  // rounding. A day two days after kEpoch gives 172800.
  auto seconds = [](double day) { return std::floor((std::floor(day) - kEpoch) * 86400.0 + 0.5); };
  // hi uses to + 1, so the range ends at the midnight after the to date and stays exclusive. From
  // day D to day D gives [D·86400, D·86400 + 86400) in seconds relative to kEpoch.
  const double lo = seconds(from), hi = seconds(to + 1);
  // These are the 32-bit signed bounds. The negated >= / <= form also rejects NaN, which fails
  // every comparison.
  constexpr double kMin = -2147483648.0, kMax = 2147483647.0;
  if (!(lo >= kMin && lo <= kMax)) {
    Dialogs().Warning(ProgramTitle(), Tr("ongeldige begindatum ingevuld."));
    return false;
  }
  if (!(hi >= kMin && hi <= kMax)) {
    Dialogs().Warning(ProgramTitle(), Tr("ongeldige einddatum ingevuld."));
    return false;
  }
  // The casts come only after both bounds are known to fit.
  range.From = qint64(lo);
  range.To = qint64(hi);
  return true;
}

// Puts the hour table (tag START) on the first record of the period.
void SeekPeriod(TDbfDataSet& uren, const TStampRange& range) {
  // The tag is set before the empty test, so even an empty table is left on START for the walks
  // that follow.
  uren.SetIndexName("START");
  if (uren.IsEmpty()) return;
  // No stored START lies before the epoch: a period that begins earlier starts there.
  uren.Find(StampText(qMax<qint64>(range.From, 0)), false, true);
}

bool InPeriod(TDbfDataSet& uren, const TStampRange& range) {
  // A table at its end, or an empty table, ends the walk.
  if (uren.Eof() || uren.IsEmpty()) return false;
  const QString start = Text(uren, "START").trimmed();
  // A row with an empty START counts as inside, so it does not stop the walk. The walk ends at the
  // first START at or after range.To.
  return start.isEmpty() || StampSeconds(start) < range.To;
}

// Progress of a walk over rows: the display and the message loop get a turn now and then.
class TWalk {
 public:
  // The maximum is at least 1, so an empty table still gives the display a usable range.
  TWalk(TdmDBase& dm, QString caption, int maximum)
      : dm_(dm), caption_(std::move(caption)), maximum_(qMax(1, maximum)) {
    dm_.Progress(0, 0, caption_, maximum_);
  }
  // The empty caption and zero maximum clear the display when the walk's scope ends, also when an
  // exception ends it.
  ~TWalk() { dm_.Progress(0, 0, QString(), 0); }
  int Count() const { return count_; }
  // One row further; a new caption is shown at once, the position every 256 rows.
  void Step(const QString& caption = QString()) {
    // Every call counts, including the extra call made for a caption. The count therefore can run
    // past the row total.
    ++count_;
    const bool newCaption = !caption.isEmpty() && caption != caption_;
    if (newCaption) caption_ = caption;
    // (count_ & 255) == 0 holds at 256, 512 and so on. Between those, rows go by without repaint
    // or event processing, which keeps long walks fast.
    if (newCaption || (count_ & 255) == 0) {
      // qMin keeps the position within the maximum. For example, CleanUp's delete walk has the
      // number of rows to delete as its maximum but steps over every row of the period.
      dm_.Progress(0, qMin(count_, maximum_), caption_, maximum_);
      QCoreApplication::processEvents();
    }
  }

 private:
  TdmDBase& dm_;
  QString caption_;
  int maximum_;
  int count_ = 0;
};

// A table's after-delete reopen is left out while a walk deletes many rows; the walk
// itself moves on to the row that followed (DeleteHourRow).
class TQuietDeletes {
 public:
  // The handler is saved and cleared here and put back by the destructor. The handler therefore
  // returns on every way out of the scope, including an exception.
  explicit TQuietDeletes(TDataSet& table) : table_(table), saved_(table.AfterDelete) {
    table_.AfterDelete = nullptr;
  }
  ~TQuietDeletes() { table_.AfterDelete = saved_; }

 private:
  TDataSet& table_;
  TDataSet::TDataSetNotifyEvent saved_;
};

// Runs the tables' restore whatever way an operation ends.
template <typename F>
class TFinally {
 public:
  explicit TFinally(F f) : f_(std::move(f)) {}
  // f_ runs on early returns and during unwinding alike. Its function must not throw, because an
  // exception that escapes a destructor while another one unwinds ends the program.
  ~TFinally() { f_(); }

 private:
  F f_;
};

// The item named in a list of the type; 0 (after a message) when the name is unknown.
qint64 KnownItemId(QChar letter, const QString& name) {
  TStamList* list = ListOfLetter(letter);
  // A letter without a list gives 0 as well. The name is trimmed, just as in the message.
  const qint64 id = list ? list->IdOfName(name.trimmed()) : 0;
  // Callers treat any id of 0 or less as "stop", since the user has already been told.
  if (id <= 0)
    Dialogs().Warning(ProgramTitle(),
                      FormatText(Tr("Stamgegeven \"%s\" niet gevonden."), {name.trimmed()}));
  return id;
}

}  // namespace

// ---- progress and tables

void TdmDBase::RemoveProgressHandler(const void* owner) {
  // Only the owner that set the handler can take it away. A call from any other owner changes
  // nothing.
  if (vrt_.ProgressOwner() != owner) return;
  vrt_.RemoveProgressHandler(owner);
  progress_ = nullptr;
}

void TdmDBase::RestoreTablesAfterMaintenance() {
  // This clears whatever a walk may have left in the progress display.
  Progress(0, 0, QString(), 0);
  try {
    // The older copy is closed apart from the main tables. Its failure is only logged, so the
    // three tables are still reopened.
    tblDummy.Close();
  } catch (const std::exception& e) {
    Log(ExceptionText(e));
  }
  try {
    CloseTables();
    // Deleted rows are hidden again before the open, because the time block planning run and
    // CheckStamData turn their visibility on.
    tblStam.SetUseDeleted(false);
    tblAutor.SetUseDeleted(false);
    tblUren.SetUseDeleted(false);
    // The filter is reset before the open, so OpenTables finds no stam filter.
    filter_.Reset();
    OpenTables();
    filter_.Reset();  // the employee list loaded by the open left its type behind
  } catch (const std::exception& e) {
    // This is shown, not raised, because it runs from TFinally's destructor, possibly while an
    // exception is already unwinding.
    LogAndShow(Tr("Tabellen konden niet opnieuw worden geopend: ") + ExceptionText(e));
  }
}

// ---- RoundToResolution

double TdmDBase::RoundToResolution(double moment) const {
  const double date = std::floor(moment);
  // The time of day is rounded to whole seconds, then split into hour, minute and second.
  qint64 seconds = std::llround((moment - date) * 86400.0);
  int hour = int(seconds / 3600), minute = int(seconds / 60 % 60);
  const int second = int(seconds % 60);
  // 23:59 is returned unchanged, as the latest end of a day.
  if (hour == 23 && minute == 59) return moment;
  // Half a minute or more counts as the next minute. So 10:07:40 becomes minute 8.
  if (second >= 30) ++minute;
  const int r = MainObj().Resolution();
  // An off-grid minute goes to the nearest slot. With r = 15, minute 8 gives 15 * (int(7.5 + 8) /
  // 15) = 15, which is 10:15, while minute 7 gives int(14.5) / 15 = 0, which is 10:00.
  if (minute % r != 0) minute = r * (int(r * 0.5 + minute) / r);
  // A minute rounded up to 60 carries into the hour. So 10:53 with r = 15 becomes 11:00.
  while (minute >= 60) {
    minute -= 60;
    ++hour;
  }
  // At the end of a day, for example 23:53 with r = 15 rounds to 24:00, this throws. Callers
  // either fall back to 23:59 or keep the old time.
  if (hour >= 24)
    throw EConvertError(
        FormatText(Tr("Ongeldige tijd %d:%s"), {hour, QString::number(minute).rightJustified(2, '0')}));
  return date + (hour * 60 + minute) / 1440.0;
}

// ---- unused authorisations

void TdmDBase::DeleteUnusedAuthorisations() {
  ReloadAll();
  filter_.Reset();
  const QString caption = Tr("Wis ongebruikte autorisatierecords");
  // The walk's maximum is the row count of URAUTOR, since the whole table is walked.
  TWalk walk(*this, caption, tblAutor.RecordCount());
  TQuietDeletes quiet(tblAutor);
  tblAutor.First();
  while (!tblAutor.Eof()) {
    walk.Step();
    const QString type = Text(tblAutor, "TYPE").trimmed();
    const qint64 employee = IdValue(Text(tblAutor, "MEDEWERKER"), 0);
    const qint64 value = IdValue(Text(tblAutor, "VALUE"), 0);
    // The type is its first character, uppercased. A blank TYPE becomes ' '.
    const QChar letter = type.isEmpty() ? QChar(' ') : type.at(0).toUpper();
    bool unused = true;
    // For a letter switched on in [Autorisaties] (on when the key is absent), a row is kept only
    // while its employee is in the employee list.
    if (letter != ' ' && ProgramIni().ReadBool("Autorisaties", QString(letter), true))
      unused = !StamMedewerkers().FindById(employee);
    // For item letters the VALUE must also be an item of that letter's list. 'G' checks the
    // department list.
    if (letter == 'K' || letter == 'A' || letter == 'P' || letter == 'G')
      unused = unused || !ListOfLetter(letter)->FindById(value);
    if (!unused) {
      tblAutor.Next();
      continue;
    }
    // The caption changes, so the display shows the running number at once.
    walk.Step(Tr("Wis ongebruikte autorisatierecord ") + QString::number(walk.Count()));
    Log(FormatText("Ongebruikt autor.rec.: Type= %s  Medew= %d Value= %d ",
                   {type, employee, value}));
    // DeleteHourRow leaves the walk on the row that followed, which is why there is no Next here.
    DeleteHourRow(tblAutor);
  }
  // Rows deleted quietly are written out once, after the walk.
  tblAutor.FlushTable();
}

// ---- overlaps

void TdmDBase::OverlapWalk(bool apply, TMaintenancePlan& plan) {
  // The tag and position are saved so the caller finds the table as it was. An empty table stores
  // -1, so no position is restored.
  const QString tag = tblUren.IndexName();
  const int recNo = tblUren.IsEmpty() ? -1 : tblUren.RecNo();
  if (!apply) ReloadAll();
  {
    TWalk walk(*this, Tr("Controle overlappende perioden"), tblUren.RecordCount());
    TQuietDeletes quiet(tblUren);
    // TIJD orders by employee and then by START (see the MEDEWERKER + START seek in ReplaceStam).
    // Each row therefore only needs comparing with the last kept row of the same employee.
    tblUren.SetIndexName("TIJD");
    bool havePrevious = false;
    QString previousEmployee;
    double previousStart = 0, previousStop = 0;
    // There is no Next in the loop header, because deletion moves on by itself.
    for (tblUren.First(); !tblUren.Eof();) {
      walk.Step();
      const int row = tblUren.RecNo();
      if (plan.Faulty.contains(row)) {  // goes anyway; it decides nothing about others
        tblUren.Next();
        continue;
      }
      const QString employee = Text(tblUren, "MEDEWERKER");
      const double start = StampToDateTime(Text(tblUren, "START"));
      const double stop = StampToDateTime(Text(tblUren, "STOP"));
      // The previous row is the last one kept. After 9:00–12:00 and an overlapping 10:00–11:00
      // that goes, a third row at 11:30–13:00 is judged against 9:00–12:00.
      if (havePrevious && employee == previousEmployee &&
          Overlaps(start, stop, previousStart, previousStop)) {
        // The planning run only records the row and never writes. The applying run finds the rows
        // again itself; of the plan it uses only Faulty.
        if (!apply) {
          plan.Overlapping.insert(row);
          tblUren.Next();
          continue;
        }
        auto item = [this](TStamList& list, const char* field) {
          // IdValue turns an unreadable field into -1 before the lookup for the log line.
          return list.FindOrPlaceholder(IdValue(Text(tblUren, field), -1));
        };
        const TStamObjPtr k = item(StamKlanten(), "KLANT");
        const TStamObjPtr a = item(StamActiviteiten(), "ACTIVITEIT");
        const TStamObjPtr p = item(StamProducten(), "PRODUCT");
        const TStamObjPtr m = item(StamMedewerkers(), "MEDEWERKER");
        Log("Conflict: overlappende perioden, gewist: " +
            FormatText("%d %s/%d %s/%d %s/%d %s: %s %s-%s",
                       {k->ID, k->Afkorting, a->ID, a->Afkorting, p->ID, p->Afkorting, m->ID,
                        m->Naam, DateText(start), FormatMoment("hh:nn", start),
                        FormatMoment("hh:nn", stop)}));
        // The walk continues at the row that followed, and the deleted row does not become the
        // previous one.
        DeleteHourRow(tblUren);
        continue;
      }
      havePrevious = true;
      previousEmployee = employee;
      previousStart = start;
      previousStop = stop;
      tblUren.Next();
    }
    // Only the applying run has anything to write.
    if (apply) tblUren.FlushTable();
  }
  // Restoring the tag and position is best effort. The walk's work is already done, so a failure
  // here is ignored.
  try {
    tblUren.SetIndexName(tag);
    if (recNo > 0) tblUren.SetRecNo(recNo);
  } catch (const std::exception&) {
  }
}

void TdmDBase::CheckOverlaps() {
  // The time block plan comes first, so rows that check deletes anyway are kept out of the overlap
  // judgement. Those faulty rows are not deleted here.
  TMaintenancePlan plan;
  TimeBlockWalk(false, plan);
  OverlapWalk(false, plan);
  const int count = int(plan.Overlapping.size());
  if (count == 0) return;
  // The question defaults to No. Nothing is asked and nothing changes when no overlap was found.
  if (!AskYesNo(FormatText(Tr("%d overlappende urenrecords wissen?"), {count}), false)) return;
  OverlapWalk(true, plan);
}

// ---- time blocks

bool TdmDBase::TimeBlockWalk(bool apply, TMaintenancePlan& plan) {
  // The walk also runs with URUREN closed (CheckTimeBlocks, Optimize). It then opens the table
  // exclusively itself, and finish closes it again.
  const bool wasOpen = tblUren.Active();
  const QString tag = wasOpen ? tblUren.IndexName() : QString();
  if (!wasOpen) {
    tblUren.SetExclusive(true);
    tblUren.SetDatabaseName(Paths().DataFolder);
    tblUren.Open();
  }
  // OKUREN.DBF is optional. When it exists, it is only used to recover stop times written as
  // dates.
  const QString okuren = FindExistingFile(Paths().DataFolder + "OKUREN.DBF");
  const bool haveOkuren = QFileInfo::exists(okuren);
  bool okurenOpen = false;
  bool deleted = false;
  int rounded = 0;
  // The slot length is a fraction of a day. With 15 minutes it is 15/1440.
  const double resolution = MainObj().Resolution() / 1440.0;

  // finish runs on both paths: after the walk, and from the catch before rethrowing. Its own
  // errors are only logged, so they never hide the original exception.
  auto finish = [&] {
    try {
      tblDummy.Close();
      tblUren.SetUseDeleted(false);
      if (wasOpen)
        tblUren.SetIndexName(tag);
      else
        tblUren.Close();
    } catch (const std::exception& e) {
      Log(ExceptionText(e));
    }
  };
  try {
    TWalk walk(*this, Tr("Check databasefouten"), tblUren.RecordCount());
    TQuietDeletes quiet(tblUren);
    tblUren.SetIndexName(QString());  // record order
    // Deleted rows become visible only for counting AlreadyDeleted. They are skipped before any
    // check.
    if (!apply) tblUren.SetUseDeleted(true);
    for (tblUren.First(); !tblUren.Eof();) {
      walk.Step();
      if (!apply && tblUren.RecordIsDeleted()) {
        ++plan.AlreadyDeleted;
        tblUren.Next();
        continue;
      }
      const int row = tblUren.RecNo();
      // In both branches the table ends on the next row: deletion moves on by itself, and planning
      // calls Next. That is why each use is followed by continue.
      auto drop = [&](const QString& message) {
        if (apply) {
          LogAndShow(message);
          DeleteHourRow(tblUren);
          deleted = true;
        } else {
          plan.Faulty.insert(row);
          tblUren.Next();
        }
      };
      const QString startText = Text(tblUren, "START");
      QString stopText = Text(tblUren, "STOP");
      // A blank START or STOP cannot be repaired, so the row goes.
      if (startText.trimmed().isEmpty()) {
        drop(FormatText(Tr("Ongeldige starttijd in: %s, Record: %d, record gewist!"),
                        {tblUren.TableName(), row}));
        continue;
      }
      if (stopText.trimmed().isEmpty()) {
        drop(FormatText(Tr("Ongeldige stoptijd in: %s, Record: %d, record gewist!"),
                        {tblUren.TableName(), row}));
        continue;
      }
      auto description = [this] {
        return "M" + Text(tblUren, "MEDEWERKER") + "/" + "K" + Text(tblUren, "KLANT") + "/" +
               "A" + Text(tblUren, "ACTIVITEIT") + "/" + "P" + Text(tblUren, "PRODUCT") + ": ";
      };
      const double start = StampToDateTime(startText);
      double stop = StampToDateTime(stopText);

      if (IsDateText(stopText)) {
        // A date text instead of a timestamp: the older copy of the table may know the stop.
        if (haveOkuren) {
          // In the planning run nothing is shown or written, but stopText is still replaced. The
          // checks below then judge what the applying run would store.
          if (apply) LogAndShow(Tr("Fout tijdblok: verkeerd stoptijd formaat "));
          try {
            // OKUREN is opened once per walk, read-only and shared. Its index is attached only
            // when OKUREN.CDX exists, and TIJD is selected then.
            if (!okurenOpen) {
              tblDummy.Close();
              tblDummy.SetIndexFiles({});
              tblDummy.SetExclusive(false);
              tblDummy.SetReadOnly(true);
              tblDummy.SetDatabaseName(Paths().DataFolder);
              tblDummy.SetTableName(QFileInfo(okuren).fileName());
              tblDummy.Open();
              okurenOpen = true;
              const QString cdx = FindExistingFile(Paths().DataFolder + "OKUREN.CDX");
              if (QFileInfo::exists(cdx)) {
                tblDummy.AddIndexFile(cdx);
                tblDummy.SetIndexName("TIJD");
              }
              if (apply) LogAndShow(Tr("originele correctietabel OKUREN.DBF aanwezig, geopend"));
            }
            // A match needs the same employee and the exact START text.
            if (tblDummy.Locate("MEDEWERKER;START",
                                QVariantList{Text(tblUren, "MEDEWERKER"), startText})) {
              stopText = Text(tblDummy, "STOP");
              if (apply) {
                LogAndShow(Tr("originele stoptijd ingevuld vanuit OKUREN"));
                tblUren.Edit();
                SetText(tblUren, "STOP", stopText);
                tblUren.Post();
              }
            } else if (apply) {
              LogAndShow(Tr("geen originele stoptijd gevonden in OKUREN"));
            }
          } catch (const std::exception& e) {
            if (apply) LogAndShow(Tr("Poging tot gebruik OKUREN.DBF mislukt: ") + ExceptionText(e));
          }
          // The stop is re-read from whichever text now stands.
          stop = StampToDateTime(stopText);
        }
        // The text is still a date when there was no OKUREN, no match, or OKUREN held a date too.
        if (IsDateText(stopText)) {
          // Two slots from the start, on the same day: a provisional block to look at.
          double minimal;
          try {
            // With 15-minute slots a start at 10:00 gets 10:30 as its provisional stop.
            minimal = RoundToResolution(start + 2 * resolution);
          } catch (const EConvertError&) {
            minimal = std::floor(start) + kLastMinute;
          }
          // The stop never passes the start's day. A start at 23:40 gives 00:10 of the next day,
          // which rounds to 00:15, so the stop is held at 23:59.
          minimal = qMin(minimal, std::floor(start) + kLastMinute);
          if (apply) {
            LogAndShow(
                Tr("Fout tijdblok gecorrigeerd naar minimum tijdblok (!? nakijken): verkeerd "
                   "stoptijd formaat ") +
                description() + DateTimeText(start) + "  -  " + stopText);
            tblUren.Edit();
            // The block is marked for review with "!? " in front of WERKZ and STATUS "V".
            SetText(tblUren, "STOP", DateTimeToStamp(minimal));
            SetText(tblUren, "WERKZ", "!? " + Text(tblUren, "WERKZ"));
            SetText(tblUren, "STATUS", "V");
            tblUren.Post();
          }
          stopText = DateTimeToStamp(minimal);
          stop = StampToDateTime(stopText);
        }
      }

      // An equal start and stop also counts, since a block must have a length.
      if (start >= stop) {
        drop(Tr("Foutief tijdblok gewist: start na stop ") + description() + DateTimeText(start) +
             "  -  " + DateTimeText(stop));
        continue;
      }
      // A block whose ends fall on different days is deleted, not split.
      if (std::floor(start) != std::floor(stop)) {
        drop(Tr("Foutief tijdblok gewist: over datumgrens ") + description() +
             DateTimeText(start) + "  -  " + DateTimeText(stop));
        continue;
      }

      // Rounding is done only in the applying run. The planning run needs only the rows that would
      // go.
      if (apply) {
        // Both ends on the grid, as long as the block keeps a length.
        double newStart = start, newStop = stop;
        try {
          newStart = RoundToResolution(start);
        } catch (const std::exception& e) {
          LogAndShow(ExceptionText(e) + ": " + startText);
        }
        try {
          newStop = RoundToResolution(stop);
        } catch (const EConvertError&) {
          newStop = std::floor(stop) + kLastMinute;  // never past midnight
        }
        const QString startStamp = DateTimeToStamp(newStart), stopStamp = DateTimeToStamp(newStop);
        // The comparison is done in seconds, not text, so a difference in padding alone is not
        // counted as a move.
        const bool startMoves = StampSeconds(startStamp) != StampSeconds(startText);
        const bool stopMoves = StampSeconds(stopStamp) != StampSeconds(stopText);
        // When rounding would leave no length, both ends stay as they are and this is only logged.
        // With 15-minute slots, 10:05–10:06 would round to 10:00–10:00.
        if ((startMoves || stopMoves) && StampSeconds(startStamp) >= StampSeconds(stopStamp)) {
          Log(Tr("Afronding overgeslagen, tijdblok zou geen lengte houden: ") + description() +
              DateTimeText(start) + "  -  " + DateTimeText(stop));
        } else if (startMoves || stopMoves) {
          tblUren.Edit();
          if (startMoves) {
            Log(FormatText("Afrondingsfout begintijd: %s (%s), gecorrigeerd naar: %s (%s)",
                           {DateTimeText(start), startText, DateTimeText(newStart), startStamp}));
            SetText(tblUren, "START", startStamp);
            // rounded counts ends, not rows, so one row can add two.
            ++rounded;
          }
          if (stopMoves) {
            Log(FormatText("Afrondingsfout eindtijd  : %s (%s), gecorrigeerd naar: %s (%s)",
                           {DateTimeText(stop), stopText, DateTimeText(newStop), stopStamp}));
            SetText(tblUren, "STOP", stopStamp);
            ++rounded;
          }
          tblUren.Post();
        }
      }
      tblUren.Next();
    }
    if (apply) tblUren.FlushTable();
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (apply && rounded > 0)
    LogAndShow(FormatText(Tr("%d afrondingsfouten in tijdblokken gecorrigeerd"), {rounded}));
  // Only the applying run deletes, so the planning run always returns false.
  return deleted;
}

bool TdmDBase::CheckTimeBlocks() {
  TMaintenancePlan plan;
  TimeBlockWalk(false, plan);
  // The question is asked only when something would go, and defaults to No. Without faulty rows
  // the applying walk still runs to round blocks and fill in date-text stops.
  const int count = int(plan.Faulty.size());
  if (count > 0 &&
      !AskYesNo(FormatText(Tr("%d foutieve urenrecords wissen?"), {count}), false))
    return false;
  return TimeBlockWalk(true, plan);
}

// ---- backup

bool TdmDBase::BackupTables() {
  // The tables are closed: their files are complete on disk.
  const QString root = Paths().DataFolder + "backup";
  // The folder name is the moment of this run, seconds included.
  QString name = MomentToDateTime(Now()).toString("yyyyMMdd-HHmmss");
  QDir dir(root);
  if (!dir.mkpath(".")) {
    LogAndShow(FormatText(Tr("Reservekopie mislukt: map %s niet aan te maken. Er is niets gewist."),
                          {root}));
    return false;
  }
  // A name already taken gets "-2", "-3", and so on, until it is free.
  for (int n = 2; dir.exists(name); ++n)
    name = MomentToDateTime(Now()).toString("yyyyMMdd-HHmmss") + "-" + QString::number(n);
  const QString folder = dir.filePath(name);
  // When the folder cannot be made, ok is false: every copy is skipped and the failure path below
  // runs.
  bool ok = dir.mkdir(name);
  QString failed = folder;
  for (const char* table : {"URSTAM", "URAUTOR", "URUREN"}) {
    for (const char* ext : {".DBF", ".CDX", ".FPT"}) {
      if (!ok) break;
      const QString source = FindExistingFile(Paths().DataFolder + table + ext);
      // A file that does not exist (such as a table without memo file) is skipped, not counted as
      // a failure.
      if (!QFileInfo::exists(source)) continue;
      const QString target = folder + "/" + table + ext;
      // A copy counts only when its size equals the source's size.
      if (!QFile::copy(source, target) || QFileInfo(target).size() != QFileInfo(source).size()) {
        ok = false;
        failed = source;
      }
    }
  }
  if (!ok) {
    // A partial folder is removed. The message can say nothing was deleted, because the callers
    // return before they delete anything.
    QDir(folder).removeRecursively();
    LogAndShow(FormatText(Tr("Reservekopie van %s mislukt. Er is niets gewist."), {failed}));
    return false;
  }
  // lastBackup_ changes only after a complete copy.
  lastBackup_ = folder;
  Log(FormatText("Reservekopie gemaakt in %s", {folder}));
  // Only the last few backups stay.
  static const QRegularExpression kName("^\\d{8}-\\d{6}(-\\d+)?$");
  QStringList backups;
  for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    if (kName.match(entry).hasMatch()) backups << entry;
  // Sorting is by the 15-character stamp, then by the numeric suffix, so "-10" comes after "-9". A
  // name without suffix reads as 0 and comes first.
  std::sort(backups.begin(), backups.end(), [](const QString& a, const QString& b) {
    const QString ka = a.left(15), kb = b.left(15);
    if (ka != kb) return ka < kb;
    return a.mid(16).toInt() < b.mid(16).toInt();
  });
  // The oldest entries go first until five remain. A folder that cannot be removed is still
  // dropped from the list, so the loop ends.
  while (backups.size() > kBackupsKept) {
    const QString old = backups.takeFirst();
    if (QDir(dir.filePath(old)).removeRecursively())
      Log(FormatText("Oude reservekopie verwijderd: %s", {dir.filePath(old)}));
  }
  return true;
}

// ---- Optimize

void TdmDBase::Optimize() {
  // This is created first, so every return below, and any exception, leaves the tables reopened.
  TFinally restore([this] { RestoreTablesAfterMaintenance(); });
  try {
    // Without exclusive use nothing else may happen.
    if (!Reindex(false)) return;

    TMaintenancePlan plan;
    TimeBlockWalk(false, plan);
    OverlapWalk(false, plan);
    // Earlier deletions are included, because the final pack removes them too. For example, 3
    // faulty + 2 overlapping + 4 already deleted gives 9 in the question.
    const int going = plan.Count() + plan.AlreadyDeleted;
    if (going > 0 &&
        !AskYesNo(FormatText(Tr("Optimaliseren verwijdert %d urenrecords definitief (%d foutief "
                                "of overlappend, %d eerder gewist). Er wordt eerst een "
                                "reservekopie gemaakt. Doorgaan?"),
                             {going, plan.Count(), plan.AlreadyDeleted}),
                  false)) {
      Log("Optimaliseren afgebroken, er is niets gewist");
      return;
    }
    // The backup copies the files with the tables closed. If it fails, the operation ends before
    // anything is changed.
    CloseTables();
    if (!BackupTables()) return;
    OpenTables();

    CheckMultipleMaxID();
    AllocateId();
    RecalcMaxId();
    if (RenumberDoubleIds()) LogAndShow(Tr("Dubbele id's ontdekt!"));

    // Departments are only reported here. The warning lists them and optimising goes on.
    const QString departments = CheckMultipleDepartments(false);
    if (!departments.isEmpty())
      Dialogs().Warning(ProgramTitle(),
                        Tr("Medewerker met meerdere afdelingslidmaatschappen gevonden.") + "\n" +
                            Tr("zie log en corrigeer zonodig!") + "\n" + departments);

    DeleteUnusedAuthorisations();
    // The overlap deletions come before the time block deletions. plan.Faulty keeps the rows that
    // the later walk removes out of the overlap judgement.
    OverlapWalk(true, plan);
    // TimeBlockWalk finds URUREN closed, so it opens the table exclusively in record order and
    // closes it again afterwards.
    CloseTables();
    TimeBlockWalk(true, plan);

    CloseTables();
    // The pack runs with every table closed. Status is copied before LogStatus, which reads it as
    // well.
    const bool packed = meta_->PackAll();
    const QStringList status = meta_->Status;
    LogStatus();
    // A warning is shown only when the pack failed and said why.
    if (!packed && !status.isEmpty()) ShowWarning(status.join("\n"));
    ProgramIni().WriteString("System", "LastOptimize", DateTimeToStamp(Now()).trimmed());
  } catch (const std::exception& e) {
    LogAndShow(ExceptionText(e));
  }
}

// ---- CleanUp

void TdmDBase::CleanUp(bool onlyWithItem, QChar typeLetter, const QString& itemName,
                       double from, double to) {
  TStampRange range;
  // Dates are checked before TFinally exists, so a rejected period leaves the tables as they were.
  if (!PeriodRange(from, to, range)) return;
  // ' ' is the "no type chosen" value of the caller.
  if (onlyWithItem && typeLetter == ' ') {
    Dialogs().Warning(ProgramTitle(), Tr("geen stamtype geselecteerd."));
    return;
  }
  if (onlyWithItem && itemName.trimmed().isEmpty()) {
    Dialogs().Warning(ProgramTitle(), Tr("geen stamgegeven geselecteerd."));
    return;
  }
  TFinally restore([this] { RestoreTablesAfterMaintenance(); });
  try {
    tblUren.Close();
    // TryExclusive leaves the table open shared when exclusive use fails. The restore reopens
    // everything in either case.
    if (!TryExclusive(tblUren)) {
      LogAndShow(FormatText(Tr("Voor opschonen %s moet bestand exclusief geopend zijn."),
                            {tblUren.TableName()}));
      return;
    }
    ReloadAll();
    qint64 itemId = 0;
    if (onlyWithItem) {
      // An unknown name must not select the rows whose field is empty.
      itemId = KnownItemId(typeLetter, itemName);
      if (itemId <= 0) return;
    }
    // Without an item, every row of the period qualifies.
    auto qualifies = [&] { return !onlyWithItem || ItemMatches(typeLetter, int(itemId)); };

    // The counting pass writes nothing. It asks for the number of rows the deleting pass will
    // remove.
    int count = 0;
    {
      TWalk walk(*this, Tr("Wis records"), tblUren.RecordCount());
      for (SeekPeriod(tblUren, range); InPeriod(tblUren, range); tblUren.Next()) {
        walk.Step();
        if (qualifies()) ++count;
      }
    }
    // The question is asked even when the count is 0, and defaults to No.
    if (!AskYesNo(FormatText(Tr("%s records definitief wissen?"), {QString::number(count)}), false)) return;

    // The tables are closed for the copy and reopened on their default tags before the deleting
    // pass.
    CloseTables();
    if (!BackupTables()) return;
    OpenTables();
    int deleted = 0;
    {
      TWalk walk(*this, Tr("Wis records"), count);
      TQuietDeletes quiet(tblUren);
      // There is no Next in the header: deleting moves on by itself, and only kept rows advance.
      for (SeekPeriod(tblUren, range); InPeriod(tblUren, range);) {
        walk.Step();
        if (qualifies()) {
          DeleteHourRow(tblUren);
          ++deleted;
        } else {
          tblUren.Next();
        }
      }
      tblUren.FlushTable();
    }
    Log(FormatText("%d  records opgeschoond in periode %s tot %s",
                   {deleted, DateText(from), DateText(to)}));
    CloseTables();
    // The pack removes the deleted rows for good, which is why the backup came first.
    if (!meta_->PackAll() && !meta_->Status.isEmpty()) ShowWarning(meta_->Status.join("\n"));
    LogStatus();
  } catch (const std::exception& e) {
    LogAndShow(ExceptionText(e));
  }
}

// ---- ReplaceStam

void TdmDBase::ReplaceStam(QChar typeLetter, const QString& oldName, const QString& newName,
                           double from, double to) {
  TStampRange range;
  // Every argument is checked before the tables are touched.
  if (!PeriodRange(from, to, range)) return;
  if (typeLetter == ' ') {
    Dialogs().Warning(ProgramTitle(), Tr("geen stamtype geselecteerd."));
    return;
  }
  if (oldName.trimmed().isEmpty()) {
    Dialogs().Warning(ProgramTitle(), Tr("geen bron - stamgegeven geselecteerd."));
    return;
  }
  if (newName.trimmed().isEmpty()) {
    Dialogs().Warning(ProgramTitle(), Tr("geen vervang - stamgegeven geselecteerd."));
    return;
  }
  TFinally restore([this] { RestoreTablesAfterMaintenance(); });
  try {
    tblUren.Close();
    if (!TryExclusive(tblUren)) {
      LogAndShow(FormatText(Tr("Voor samenvoegen %s moet bestand exclusief geopend zijn."),
                            {tblUren.TableName()}));
      return;
    }
    // The index file is attached again after the exclusive reopen, so the START and TIJD tags
    // below can be selected.
    tblUren.SetIndexFiles({FindExistingFile(Paths().DataFolder + "URUREN.CDX")});
    ReloadAll();
    const qint64 oldId = KnownItemId(typeLetter, oldName);
    if (oldId <= 0) return;
    const qint64 newId = KnownItemId(typeLetter, newName);
    if (newId <= 0) return;
    // The same item on both sides would change nothing, so it is refused.
    if (oldId == newId) {
      Dialogs().Warning(ProgramTitle(), Tr("bron- en vervang - stamgegeven zijn hetzelfde."));
      return;
    }
    const char* field = UrenField(typeLetter);
    // A letter without an URUREN field (such as 'G') never matches, so nothing would move.
    auto holdsOld = [&] { return *field && ItemMatches(typeLetter, int(oldId)); };

    // Rows are kept by record number, so the rewrite below reaches them directly, whatever the
    // tag's order.
    QList<TPeriod> moved;
    {
      TWalk walk(*this, Tr("Vervang stamdata"), tblUren.RecordCount());
      for (SeekPeriod(tblUren, range); InPeriod(tblUren, range); tblUren.Next()) {
        walk.Step();
        if (holdsOld())
          moved << TPeriod{tblUren.RecNo(), StampToDateTime(Text(tblUren, "START")),
                           StampToDateTime(Text(tblUren, "STOP"))};
      }
    }
    // The overlap question is only asked when employees are merged, because only their hours are
    // checked for overlaps.
    if (typeLetter.toUpper() == 'M' && !moved.isEmpty()) {
      // The moved hours join the target employee's: blocks may not end up on top of his.
      QMultiHash<qint64, TPeriod> target;
      tblUren.SetIndexName("TIJD");
      const QString key = IdText(newId);
      if (!tblUren.IsEmpty()) {
        // The TIJD key is employee ID text plus START stamp. The seek starts one day before the
        // period, and the walk stops at one day after it or at the next employee.
        tblUren.Find(key + StampText(qMax<qint64>(range.From - 86400, 0)), false, true);
        for (; !tblUren.Eof() && Text(tblUren, "MEDEWERKER") == key; tblUren.Next()) {
          const double start = StampToDateTime(Text(tblUren, "START"));
          if (StampSeconds(Text(tblUren, "START")) >= range.To + 86400) break;
          // Target blocks are grouped by day number, so each moved block is only compared with
          // target blocks of its own start day.
          target.insert(qint64(std::floor(start)),
                        TPeriod{tblUren.RecNo(), start, StampToDateTime(Text(tblUren, "STOP"))});
        }
      }
      int conflicts = 0;
      for (const TPeriod& p : moved) {
        // A moved row counts once, however many target blocks it overlaps.
        for (const TPeriod& t : target.values(qint64(std::floor(p.Start)))) {
          if (Overlaps(p, t)) {
            ++conflicts;
            break;
          }
        }
      }
      // Refusing the question, which is the default, leaves every row unchanged.
      if (conflicts > 0 &&
          !AskYesNo(FormatText(Tr("%d van de %d te verplaatsen urenrecords overlappen met uren "
                                  "van %s. Toch samenvoegen?"),
                               {conflicts, int(moved.size()), newName.trimmed()}),
                    false))
        return;
      tblUren.SetIndexName("START");
    }
    // Default No here as well. The question is asked even when no row matches.
    if (!AskYesNo(FormatText(Tr("%s records wijzigen?"), {QString::number(moved.size())}), false)) return;
    {
      TWalk walk(*this, Tr("Vervang stamdata"), int(moved.size()));
      for (const TPeriod& p : moved) {
        walk.Step();
        tblUren.SetRecNo(p.RecNo);
        // A row that cannot be reached, or that no longer holds the old item, is skipped without a
        // message.
        if (tblUren.RecNo() != p.RecNo || !holdsOld()) continue;
        tblUren.Edit();
        SetText(tblUren, field, IdText(newId));
        tblUren.Post();
      }
      tblUren.FlushTable();
    }
    Log(FormatText("Samengevoegd: %d records van %s naar %s",
                   {int(moved.size()), oldName.trimmed(), newName.trimmed()}));
  } catch (const std::exception& e) {
    LogAndShow(ExceptionText(e));
  }
}

// ---- CheckStamData

void TdmDBase::CheckStamData(int action, double from, double to) {
  TFinally restore([this] { RestoreTablesAfterMaintenance(); });
  try {
    // Reindex reports itself when it fails. Then nothing else is done.
    if (!Reindex(false)) return;
    CheckMultipleMaxID();
    AllocateId();
    RecalcMaxId();
    // A failed renumbering is shown, but the check goes on.
    try {
      if (RenumberDoubleIds()) LogAndShow(Tr("Dubbele id's ontdekt!"));
    } catch (const std::exception& e) {
      LogAndShow(ExceptionText(e));
    }

    TStampRange range;
    if (!PeriodRange(from, to, range)) return;
    tblUren.Close();
    if (!TryExclusive(tblUren)) {
      LogAndShow(FormatText(Tr("Voor controle stamgegevens %s moet bestand exclusief geopend zijn."),
                            {tblUren.TableName()}));
      return;
    }
    ReloadAll();
    filter_.Reset();
    tblStam.SetIndexName("TYPEID");
    // Deleted master rows are made visible, so a lost ID can be found and recalled instead of
    // being added again.
    tblStam.SetUseDeleted(true);

    struct TCheck {
      const char* field;
      QChar letter;
      TStamList* list;
    };
    // The fields are checked in this order. With action 2 the first missing field decides the
    // deletion.
    const TCheck checks[] = {{"KLANT", 'K', &StamKlanten()},
                             {"ACTIVITEIT", 'A', &StamActiviteiten()},
                             {"PRODUCT", 'P', &StamProducten()},
                             {"MEDEWERKER", 'M', &StamMedewerkers()}};
    auto missing = [this](const TCheck& c, qint64& id) {
      // An empty or unreadable field reads as -1 and is never counted as missing. Only a positive
      // ID absent from its list is.
      id = IdValue(Text(tblUren, c.field), -1);
      return id > 0 && !c.list->FindById(id);
    };

    // Deletion is counted and confirmed first. Refusing, which is the default, turns the run into
    // a report.
    if (action == 2) {
      // The hour records that would go, counted before any is deleted.
      int going = 0;
      {
        TWalk walk(*this, Tr("Check stamdata: "), tblUren.RecordCount());
        for (SeekPeriod(tblUren, range); InPeriod(tblUren, range); tblUren.Next()) {
          walk.Step();
          qint64 id;
          for (const TCheck& c : checks)
            if (missing(c, id)) {
              ++going;
              break;
            }
        }
      }
      if (going > 0 &&
          !AskYesNo(FormatText(Tr("%d urenrecords met ontbrekende stamgegevens wissen?"), {going}),
                    false))
        action = 0;  // only reported
    }

    int errors = 0;
    {
      TWalk walk(*this, FormatText(Tr("Check stamdata: %d errors"), {0}), tblUren.RecordCount());
      TQuietDeletes quiet(tblUren);
      for (SeekPeriod(tblUren, range); InPeriod(tblUren, range);) {
        walk.Step(FormatText(Tr("Check stamdata: %d errors"), {errors}));
        bool deleted = false;
        for (const TCheck& c : checks) {
          qint64 id;
          if (!missing(c, id)) continue;
          const QString text = Text(tblUren, c.field);
          const double start = StampToDateTime(Text(tblUren, "START"));
          Log(QString(c.field) + ": " + text + " not found on " + DateTimeText(start) +
              ", medew: " + StamMedewerkers().NameOf(IdValue(Text(tblUren, "MEDEWERKER"), -1)));
          ++errors;
          if (action == 1) {
            const QString idText = IdText(id);
            // For lost K42 the name becomes "@K0000000042".
            const QString name = "@" + QString(c.letter) + idText;
            // An item made earlier in this run for the same lost ID is reused. All hour rows with
            // that ID therefore end up on one item.
            TStamObjPtr item = c.list->FindByName(name);
            if (!item) {
              // The TYPEID key is the letter plus the ID text. A row found deleted is recalled; a
              // row found alive is used as it is.
              if (tblStam.Find(QString(c.letter) + idText, true, false)) {
                if (tblStam.RecordIsDeleted()) {
                  tblStam.RecallRecord();
                  Log(FormatText("Stem item %s found as deleted, is recovered as %s",
                                 {QString(c.letter) + idText, Text(tblStam, "OBJECT")}));
                }
              } else {
                // A new row gets a new ID, not the lost one. The hour rows are therefore pointed
                // at that new ID below.
                tblStam.Append();
                SetText(tblStam, "TYPE", QString(c.letter));
                SetText(tblStam, "OBJECT", name);
                SetText(tblStam, "AFKORTING", "@" + QString(c.letter) + "?");
                tblStam.Post();
              }
              // The item is built from the current URSTAM row, whether found or appended, and
              // joins the list so later rows find it by name.
              item = std::make_shared<TStamObj>(c.list, CharToStamtype(QString(c.letter)));
              item->SetIdAndName(Text(tblStam, "ID"), Text(tblStam, "OBJECT").trimmed());
              c.list->Add(item);
            }
            tblUren.Edit();
            SetText(tblUren, c.field, item->IdText());
            tblUren.Post();
          } else if (action == 2) {
            // The row is gone and the table is already on the next row. break stops checking its
            // other fields, and deleted prevents a second advance.
            DeleteHourRow(tblUren);
            deleted = true;
            break;
          }
        }
        if (!deleted) tblUren.Next();
      }
      tblUren.FlushTable();
      tblStam.FlushTable();
    }
    Progress(0, 0, QString(), 0);
    // errors counts missing fields, not rows. A row missing both customer and product adds 2.
    if (errors == 0)
      Dialogs().Information(ProgramTitle(), Tr("Geen foutieve records gevonden."));
    else
      Dialogs().Information(ProgramTitle(),
                            FormatText(Tr("%s records gevonden, zie log voor details."), {QString::number(errors)}));
    // The moment of this check is stored as a trimmed stamp under [System].
    ProgramIni().WriteString("System", "LastCheckStemData", DateTimeToStamp(Now()).trimmed());
  } catch (const std::exception& e) {
    LogAndShow(ExceptionText(e));
  }
}

}  // namespace hb
