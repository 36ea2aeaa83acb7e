#include "timereg/actielist.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "data/dmdbase.h"
#include "data/stamlists.h"
#include "data/vrtdbfdataset.h"
#include "dbf/dbfcommon.h"
#include "dbf/dbfdataset.h"
#include "timereg/mainobj.h"
#include "util/conversions.h"
#include "util/formats.h"
#include "util/log.h"
#include "util/messages.h"
#include "util/textfuncs.h"

namespace hb {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TActieList", text); }

// Epoch seconds of a moment as START and STOP store them.
qint64 EpochSeconds(double moment) { return DateTimeToStamp(moment).trimmed().toLongLong(); }

// The errors that the week load answers with reopening the table: the table layer's and the
// engine's errors, and range errors.
template <class F>
bool CatchLoadError(F&& work, QString& error) {
  try {
    work();
    return true;
  } catch (const EDatabaseError& e) {
    error = e.Message();
  } catch (const EDbfError& e) {
    error = QString::fromLocal8Bit(e.what());
  } catch (const std::range_error& e) {
    error = QString::fromLocal8Bit(e.what());
  } catch (const std::out_of_range& e) {
    error = QString::fromLocal8Bit(e.what());
  }
  return false;
}

}  // namespace

TActieList::~TActieList() = default;

int TActieList::Add(std::unique_ptr<TActieRec> record) {
  items_.push_back(std::move(record));
  return Count() - 1;
}

int TActieList::IndexOf(const TActieRec* record) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == record) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<TActieRec> TActieList::Extract(const TActieRec* record) {
  const int i = IndexOf(record);
  if (i < 0) return nullptr;
  std::unique_ptr<TActieRec> out = std::move(items_[static_cast<size_t>(i)]);
  items_.erase(items_.begin() + i);
  return out;
}

void TActieList::Delete(int index) { items_.erase(items_.begin() + index); }

void TActieList::Clear() { items_.clear(); }

// ---- loading

void TActieList::GetActieList(double from, double to) {
  TdmDBase* dm = DmDBase();
  if (!dm) {
    Clear();
    return;
  }
  GetActieList(dm->tblUren, CurrentMedewerker(), from, to);
  // A damaged index is rebuilt at once and the week read again from the sound one.
  if (indexDamaged_ && dm->RepairIndex(dm->tblUren))
    GetActieList(dm->tblUren, CurrentMedewerker(), from, to);
}

void TActieList::GetActieList(TDbfDataSet& table, const TStamObj& employee, double from,
                              double to) {
  ReadActieDebugSettings();
  // The list never keeps another week's records, also not for a week before 1995 that
  // cannot hold any.
  Clear();
  indexDamaged_ = false;
  const qint64 fromSec = EpochSeconds(from);
  const qint64 toSec = EpochSeconds(to);
  if (fromSec < 0 || toSec < 0) return;

  const QString idText = TdmDBase::IdText(employee.ID);
  QString error;
  const bool ok = CatchLoadError(
      [&] {
        try {
          if (table.IndexName().compare("TIJD", Qt::CaseInsensitive) != 0)
            table.SetIndexName("TIJD");
          table.Find(idText + DateTimeToStamp(from), false, true);
        } catch (const EDatabaseError&) {
          throw;
        } catch (const EDbfError&) {
          throw;
        } catch (const std::range_error&) {
          throw;
        } catch (const std::out_of_range&) {
          throw;
        } catch (const std::exception&) {
          // Other errors of positioning leave the table where it stands; the stop rules
          // below keep the load to this employee and week.
        }
        // The fields are found once; a deletion or a question may reopen the table, after
        // which they are found again.
        std::optional<TActieFields> fields;
        // Record numbers read so far: an index holding two keys for one record (a table
        // cut short or restored without its index) must not make a block conflict with
        // itself, so a record is read once and the index is reported as damaged. A week
        // holds a few dozen records: a list searched from its end beats a hash set.
        std::vector<int> seen;
        seen.reserve(64);
        // The latest start and stop of the records added. A record starting at or after
        // all of them overlaps one of them exactly when it overlaps a block from the latest
        // start to the latest stop (it then overlaps a block when that block's stop reaches
        // past its start), so in start order the list needs no search.
        double latestStart = 0, latestStop = 0;
        // The start of the row read last; a sound index never goes back in it. (The
        // employee is always the one asked for: the load ends at any other.)
        qint64 lastStart = fromSec;
        const QByteArray idBytes = idText.toLatin1();
        const std::string_view id(idBytes.constData(), size_t(idBytes.size()));
        const qint64 idValue = StoredId(idText);
        while (!table.Eof()) {
          if (!fields) fields.emplace(table);
          // The employee of the row: its stored bytes are the ID text itself on every row
          // of the week; any other text is compared as the field's trimmed text.
          const std::string_view row = table.RecordBytes();
          std::string_view bytes;
          qint64 rowId = idValue;
          if (!fields->MedewerkerAt.Bytes(row, bytes) || bytes != id) {
            const QString rowEmployee = fields->Medewerker->AsString().trimmed();
            if (rowEmployee < idText) {
              // A key that no longer matches its record: the rows that follow in the index
              // cannot be trusted to end the week where they seem to.
              indexDamaged_ = true;
              break;
            }
            if (rowEmployee != idText) break;
            rowId = StoredId(row, fields->MedewerkerAt, *fields->Medewerker);
          }
          const qint64 start = StoredNumber(row, fields->StartAt, *fields->Start);
          if (start < lastStart) {
            indexDamaged_ = true;
            break;
          }
          // A row starting at `to` (the next Sunday 00:00) belongs to the next week.
          if (start < fromSec || start >= toSec) break;
          lastStart = start;
          const int recNo = table.RecNo();
          if (std::find(seen.rbegin(), seen.rend(), recNo) != seen.rend()) {
            indexDamaged_ = true;
            table.Next();
            continue;
          }
          seen.push_back(recNo);
          if (table.RecordIsDeleted()) {
            table.Next();
            continue;
          }
          auto record = std::make_unique<TActieRec>(TActieRec::TNoItems());
          // An invalid row has been deleted; the table stands on the row after it.
          if (!record->GetActieRec(table, *fields, rowId)) {
            fields.reset();
            continue;
          }
          const bool free =
              items_.empty() ||
              (record->Start >= latestStart
                   ? !Overlaps(record->Start, record->Stop, latestStart, latestStop)
                   : HasNoOverlap(*record));
          if (!free) {
            fields.reset();
            if (record->AskDeleteConflict()) {
              DeleteHourRow(table);
              continue;
            }
          }
          if (items_.empty() || record->Start > latestStart) latestStart = record->Start;
          if (items_.empty() || record->Stop > latestStop) latestStop = record->Stop;
          Add(std::move(record));
          table.Next();
        }
      },
      error);
  if (ok) return;

  try {
    table.Close();
    table.Open();
    table.SetKeyRange(QString(), QString());
  } catch (const std::exception& e) {
    Log("GetActieList: " + ExceptionText(e));
  }
  Log(SafeFormat("GetActieList: Exception \"%s\" (Medewerker=%s, Begindatum=%s)",
                 {error, employee.Naam, DateText(from)}));
  ShowWarning(Tr("Er is iets fout gegaan tijdens het ophalen van de uren boekingen.") + "\n" +
              Tr("Dit is op te lossen door ") + "\"" +
              Tr("Beheer; Bestandsonderhoud; Optimaliseren") + "\"" + Tr(" uit te voeren."));
}

// ---- periods

TPeriodList TActieList::Periods() const {
  TPeriodList periods;
  periods.reserve(Count());
  for (const auto& r : items_) periods << r->Period();
  return periods;
}

bool TActieList::HasNoOverlap(const TActieRec& record) const {
  return std::none_of(items_.begin(), items_.end(), [&](const auto& r) {
    return r.get() != &record && record.Overlaps(*r);
  });
}

double TActieList::LatestStop() const { return hb::LatestStop(Periods()); }

QStringList TActieList::SortedKeys() const { return hb::SortedKeys(Periods()); }

bool TActieList::IsPeriodFree(int ignore, double stop, double start) const {
  return hb::IsPeriodFree(Periods(), ignore, stop, start);
}

double TActieList::NextFreeMoment(double moment) const {
  return hb::NextFreeMoment(Periods(), MainObj(), moment);
}

}  // namespace hb
