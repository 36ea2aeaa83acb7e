#include "reports/reportvalues.h"

#include <cmath>

#include "data/expfuncs.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "timereg/actierec.h"
#include "util/formats.h"

namespace hb {

namespace {

QString NameOf(const TStamObjPtr& item) {
  return item ? item->Naam : QString();
}

QString RemarkOf(const TStamObjPtr& item) {
  return item ? item->Opmerking.trimmed() : QString();
}

QString DepartmentName(const TActieRec& rec) {
  if (!rec.Medewerker) return "-";
  const QString name = AfdMedewerkers().AfdelingsNaamVan(rec.Medewerker->ID);
  return name.isEmpty() ? QString("-") : name;
}

// "hh:mm" of a number of minutes.
QString Clock(qint64 minutes) {
  return QString("%1:%2")
      .arg(minutes / 60, 2, 10, QChar('0'))
      .arg(minutes % 60, 2, 10, QChar('0'));
}

qint64 MinutesOfDay(double moment) {
  return qint64(std::llround((moment - std::floor(moment)) * 1440.0)) % 1440;
}

}  // namespace

QString GroupKeyOf(const TActieRec& rec, const TFlexField& field) {
  const QString key = field.Key.toLower();
  if (key == "klant") return NameOf(rec.Klant);
  if (key == "activiteit") return NameOf(rec.Activiteit);
  if (key == "product") return NameOf(rec.Product);
  if (key == "medewerker") return NameOf(rec.Medewerker);
  if (key == "afdeling") return DepartmentName(rec);
  if (key == "werkzaamheden") return rec.Werkz;
  if (key == "weeknr") return WeekText(rec.Start);
  return QString();
}

QString DetailText(const TActieRec& rec, const TFlexField& field) {
  const QString key = field.Key.toLower();
  if (key == "klant" || key == "activiteit" || key == "product" || key == "medewerker" ||
      key == "afdeling" || key == "weeknr")
    return GroupKeyOf(rec, field);
  if (key == "werkzaamheden") return rec.Werkz.trimmed();
  if (key == "datum") return DateText(rec.Start);
  if (key == "start") return Clock(MinutesOfDay(rec.Start));
  if (key == "stop") return Clock(MinutesOfDay(rec.Stop));
  if (key == "duur") return Clock(std::llround((rec.Stop - rec.Start) * 1440.0));
  if (key == "aantal") return QString::number(rec.Aantal);
  if (key == "tarief") return QString::number(rec.WeightedHours(), 'f', 2);
  if (key == "voorlopig") return rec.Voorlopig ? QString("V") : QString();
  if (key == "overhead") return rec.CodesText();
  if (key == "klantopm") return RemarkOf(rec.Klant);
  if (key == "activiteitopm") return RemarkOf(rec.Activiteit);
  if (key == "productopm") return RemarkOf(rec.Product);
  if (key == "medewerkeropm") return RemarkOf(rec.Medewerker);
  if (key == "afdelingopm") {
    if (!rec.Medewerker) return QString();
    return RemarkOf(AfdMedewerkers().AfdelingVan(rec.Medewerker->ID));
  }
  return "#PRGERR#";
}

}  // namespace hb
