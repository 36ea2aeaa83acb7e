/*
 * Turns an hour record (TActieRec) and a report field into the text the report prints. ValueKindOf
 * maps a field's key, without case, to a TValueKind. GroupKeyOf gives the value records are
 * grouped on, and DetailText the value printed in a column, reusing the group key for the
 * master-list kinds and the week. Clock times, dates, counts and amounts repeat often, so their
 * texts are cached per thread.
 */
#include "reports/reportvalues.h"

#include <QHash>
#include <cmath>

#include "data/expfuncs.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "timereg/actierec.h"
#include "util/formats.h"

namespace hb {

namespace {

QString NameOf(const TStamObjPtr& item) {
  // A null item prints as empty text.
  return item ? item->Naam : QString();
}

QString RemarkOf(const TStamObjPtr& item) {
  // Remarks are trimmed, while names from NameOf are not.
  return item ? item->Opmerking.trimmed() : QString();
}

QString DepartmentName(const TActieRec& rec) {
  // A record without an employee, or an employee without a department, gives "-", so this group
  // key is never empty.
  if (!rec.Medewerker) return "-";
  const QString name = AfdMedewerkers().AfdelingsNaamVan(rec.Medewerker->ID);
  return name.isEmpty() ? QString("-") : name;
}

// "hh:mm" of a number of minutes; the times of a day are made once and shared.
QString Clock(qint64 minutes) {
  auto make = [](qint64 m) {
    // Example: 75 minutes gives "01:15".
    return QString("%1:%2").arg(m / 60, 2, 10, QChar('0')).arg(m % 60, 2, 10, QChar('0'));
  };
  // Values outside 0 to 1440 are formatted on each call and never cached, because they would index
  // past the table.
  if (minutes < 0 || minutes > 1440) return make(minutes);
  // thread_local keeps the table per thread, so filling it needs no lock. A null entry means the
  // text is not made yet.
  thread_local QString times[1441];
  QString& text = times[minutes];
  if (text.isNull()) text = make(minutes);
  return text;
}

qint64 MinutesOfDay(double moment) {
  // Rounds the fraction of the day to minutes. % 1440 turns a round-up to midnight into 0; for
  // example, 23:59:45 gives 1439.75, rounded to 1440, which becomes 0.
  return qint64(std::llround((moment - std::floor(moment)) * 1440.0)) % 1440;
}

// Texts a report prints over and over, kept by their value; a cache starts afresh when it
// grows large (values that hardly recur) or the date format changes.
template <class TKey>
struct TTextCache {
  static constexpr int kMax = 4096;
  QHash<TKey, QString> texts;
  QString format;

  template <class TMake>
  QString Get(const TKey& key, TMake&& make, const QString& currentFormat = QString()) {
    // A change of format empties the cache, so texts made in an old format are never returned.
    // Callers that pass no format always pass empty text and never clear this way.
    if (format != currentFormat) {
      texts.clear();
      format = currentFormat;
    }
    auto it = texts.constFind(key);
    if (it != texts.constEnd()) return it.value();
    // At kMax entries the whole cache is dropped, rather than removing single entries.
    if (texts.size() >= kMax) texts.clear();
    const QString text = make();
    texts.insert(key, text);
    return text;
  }
};

// The date of a moment in the short date format; kept per day while the format shows only
// the date.
QString DayText(double moment) {
  const TFormatSettings& settings = FormatSettings();
  // The key covers both the format and the separator, so a change in either redoes the date-only
  // check and empties the cache.
  const QString key = settings.ShortDateFormat + settings.DateSeparator;
  thread_local TTextCache<qint64> cache;
  thread_local QString checked;
  thread_local bool dateOnly = false;
  // Rechecks only when the key changes. Any of these letters, in either case, marks the format as
  // not date-only, and then each moment is formatted anew.
  if (checked != key) {
    checked = key;
    dateOnly = true;
    for (QChar c : settings.ShortDateFormat)
      if (QStringLiteral("hnsztcap").contains(c.toLower())) dateOnly = false;
  }
  if (!dateOnly) return DateText(moment);
  // Cached by day number, the floor of the moment, so all moments of one day share one text.
  return cache.Get(qint64(std::floor(moment)), [moment] { return DateText(moment); }, key);
}

QString CountText(int count) {
  thread_local TTextCache<int> cache;
  return cache.Get(count, [count] { return QString::number(count); });
}

QString AmountText(double amount) {
  thread_local TTextCache<double> cache;
  // Keyed by the exact double, so amounts that differ below the two printed decimals get separate
  // entries.
  return cache.Get(amount, [amount] { return QString::number(amount, 'f', 2); });
}

}  // namespace

TValueKind ValueKindOf(const TFlexField& field) {
  static const struct {
    const char* key;
    TValueKind kind;
  } kKinds[] = {
      {"klant", TValueKind::Klant},
      {"activiteit", TValueKind::Activiteit},
      {"product", TValueKind::Product},
      {"medewerker", TValueKind::Medewerker},
      {"afdeling", TValueKind::Afdeling},
      {"werkzaamheden", TValueKind::Werkzaamheden},
      {"weeknr", TValueKind::Weeknr},
      {"datum", TValueKind::Datum},
      {"start", TValueKind::Start},
      {"stop", TValueKind::Stop},
      {"duur", TValueKind::Duur},
      {"aantal", TValueKind::Aantal},
      {"tarief", TValueKind::Tarief},
      {"voorlopig", TValueKind::Voorlopig},
      {"overhead", TValueKind::Overhead},
      {"klantopm", TValueKind::KlantOpm},
      {"activiteitopm", TValueKind::ActiviteitOpm},
      {"productopm", TValueKind::ProductOpm},
      {"medewerkeropm", TValueKind::MedewerkerOpm},
      {"afdelingopm", TValueKind::AfdelingOpm},
  };
  // Compares the lower-cased key against the table; an unknown key gives Other, which DetailText
  // prints as "#PRGERR#".
  const QString key = field.Key.toLower();
  for (const auto& k : kKinds)
    if (key == QLatin1String(k.key)) return k.kind;
  return TValueKind::Other;
}

QString GroupKeyOf(const TActieRec& rec, const TFlexField& field) {
  return GroupKeyOf(rec, ValueKindOf(field));
}

QString DetailText(const TActieRec& rec, const TFlexField& field) {
  return DetailText(rec, ValueKindOf(field));
}

QString GroupKeyOf(const TActieRec& rec, TValueKind kind) {
  // Only the seven heading kinds have a group key; every other kind gives an empty string.
  switch (kind) {
    case TValueKind::Klant: return NameOf(rec.Klant);
    case TValueKind::Activiteit: return NameOf(rec.Activiteit);
    case TValueKind::Product: return NameOf(rec.Product);
    case TValueKind::Medewerker: return NameOf(rec.Medewerker);
    case TValueKind::Afdeling: return DepartmentName(rec);
    case TValueKind::Werkzaamheden: return rec.Werkz;
    case TValueKind::Weeknr: return WeekText(rec.Start);
    default: return QString();
  }
}

QString DetailText(const TActieRec& rec, TValueKind kind) {
  switch (kind) {
    case TValueKind::Klant:
    case TValueKind::Activiteit:
    case TValueKind::Product:
    case TValueKind::Medewerker:
    case TValueKind::Afdeling:
    case TValueKind::Weeknr:
      return GroupKeyOf(rec, kind);
    // The work description is trimmed when printed, but not when it is the group key.
    case TValueKind::Werkzaamheden: return rec.Werkz.trimmed();
    case TValueKind::Datum: return DayText(rec.Start);
    case TValueKind::Start: return Clock(MinutesOfDay(rec.Start));
    case TValueKind::Stop: return Clock(MinutesOfDay(rec.Stop));
    // Duration is Stop minus Start in whole minutes and is not wrapped at a day. Example: 0.0625
    // day gives 90 minutes, "01:30".
    case TValueKind::Duur: return Clock(std::llround((rec.Stop - rec.Start) * 1440.0));
    case TValueKind::Aantal: return CountText(rec.Aantal);
    case TValueKind::Tarief: return AmountText(rec.WeightedHours());
    case TValueKind::Voorlopig: return rec.Voorlopig ? QString("V") : QString();
    case TValueKind::Overhead: return rec.CodesText();
    case TValueKind::KlantOpm: return RemarkOf(rec.Klant);
    case TValueKind::ActiviteitOpm: return RemarkOf(rec.Activiteit);
    case TValueKind::ProductOpm: return RemarkOf(rec.Product);
    case TValueKind::MedewerkerOpm: return RemarkOf(rec.Medewerker);
    case TValueKind::AfdelingOpm:
      // The department remark is found through the employee's department, so a record without an
      // employee gives empty text.
      if (!rec.Medewerker) return QString();
      return RemarkOf(AfdMedewerkers().AfdelingVan(rec.Medewerker->ID));
    case TValueKind::Other: break;
  }
  // Reached by Other and by any value outside the listed kinds.
  return "#PRGERR#";
}

}  // namespace hb
