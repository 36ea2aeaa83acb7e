// Group keys and detail values of one hour record, per output field.
#include "reports/reportvalues.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/flexfields.h"
#include "data/stamobj.h"
#include "data/stamtypes.h"
#include "timereg/actierec.h"
#include "util/calendarfuncs.h"

namespace {

// Builds a stand-alone master item of the given type; only its ID, name and remark are set, so
// every other field keeps the value the constructor gives it.
hb::TStamObjPtr Item(hb::TStamType type, qint64 id, const QString& name, const QString& remark) {
  auto item = std::make_shared<hb::TStamObj>(nullptr, type);
  item->ID = id;
  item->Naam = name;
  item->Opmerking = remark;
  return item;
}

TEST(ReportValues, KeysAndDetailValuesOfEveryField) {
  // Loaded before the cases table below, whose entries hold references to the field definitions
  // the FlexFld accessors return.
  hb::LoadFlexFields();
  hb::TActieRec rec;
  rec.Medewerker = Item(hb::stMedewerker, 1, "Piet", " vast ");
  rec.Klant = Item(hb::stKlant, 4, "Klant1", "  grote klant ");
  rec.Klant->Overhead = hb::ohOverhead;
  rec.Activiteit = Item(hb::stActiviteit, 7, "Overleg", "");
  rec.Product = Item(hb::stProduct, 10, "Product1", "p");
  rec.Werkz = "  Overleg met de klant ";
  rec.Aantal = 3;
  rec.Voorlopig = true;
  // Start and Stop are the day's moment plus a fraction of a day: 08:05 is 485 minutes, 485/1440 ≈
  // 0.3368, and 09:35 is 575/1440, so the duration is 90 minutes and is shown as 01:30.
  const double day = hb::DateToMoment(QDate(2005, 3, 14));
  rec.Start = day + (8 * 60 + 5) / 1440.0;
  rec.Stop = day + (9 * 60 + 35) / 1440.0;

  // An empty key is expected for the fields that give no group key; detail texts are trimmed, so
  // the activity description keeps its spaces only in the key and the remarks " vast " and "
  // grote klant " lose theirs. 14 March 2005 is a Monday in ISO week 11, hence "2005 / 11".
  const struct {
    hb::TFlexField& field;
    const char* key;
    const char* detail;
  } cases[] = {
      {hb::FlexFldKlant(), "Klant1", "Klant1"},
      {hb::FlexFldActiviteit(), "Overleg", "Overleg"},
      {hb::FlexFldProduct(), "Product1", "Product1"},
      {hb::FlexFldMedewerker(), "Piet", "Piet"},
      {hb::FlexFldAfdeling(), "-", "-"},  // no department
      {hb::FlexFldWerkzaamheden(), "  Overleg met de klant ", "Overleg met de klant"},
      {hb::FlexFldWeeknr(), "2005 / 11", "2005 / 11"},
      {hb::FlexFldDatum(), "", "14-03-2005"},
      {hb::FlexFldStart(), "", "08:05"},
      {hb::FlexFldStop(), "", "09:35"},
      {hb::FlexFldDuur(), "", "01:30"},
      {hb::FlexFldAantal(), "", "3"},
      {hb::FlexFldVoorlopig(), "", "V"},
      {hb::FlexFldOverhead(), "", "Ok"},
      {hb::FlexFldKlantOpm(), "", "grote klant"},
      {hb::FlexFldActiviteitOpm(), "", ""},
      {hb::FlexFldMedewerkerOpm(), "", "vast"},
      {hb::FlexFldAfdelingOpm(), "", ""},
      {hb::FlexFldSaldo(), "", "#PRGERR#"},
  };
  for (const auto& c : cases) {
    // The field's Key goes with every failure, so a mismatch names the field that produced it.
    EXPECT_EQ(hb::GroupKeyOf(rec, c.field), c.key) << qPrintable(c.field.Key);
    EXPECT_EQ(hb::DetailText(rec, c.field), c.detail) << qPrintable(c.field.Key);
  }
  // With the flag cleared the provisional column is empty, the other half of the "V" case above.
  rec.Voorlopig = false;
  EXPECT_EQ(hb::DetailText(rec, hb::FlexFldVoorlopig()), "");
}

}  // namespace
