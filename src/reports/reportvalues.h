// What the hours report shows of one hour record: the group key of a heading field and the
// value of an output column.
//
//   GroupKeyOf(rec, FlexFldKlant())     // the customer's name
//   DetailText(rec, FlexFldDuur())      // "01:30"
//
// Fields are told apart by their key (TFlexField::Key, letter case ignored).
#pragma once

#include <QString>

namespace hb {

class TActieRec;
class TFlexField;

// Group key: the item's name for customer, activity, product and employee; the name of the
// employee's department ("-" when none) for the department; the work description; the week
// text of the start ("2005 / 11") for the week number; empty for any other field.
QString GroupKeyOf(const TActieRec& rec, const TFlexField& field);

// Detail value of a column: names as for the keys; the work description trimmed; the start
// date in the short date format; start and stop as "HH:MM"; the duration as "hh:mm"; the count
// as an integer; the amount with two decimals and no thousands separators; "V" for a
// provisional record; the classification codes for overhead; the remarks of the items and of
// the employee's department, trimmed; "#PRGERR#" for any other field.
QString DetailText(const TActieRec& rec, const TFlexField& field);

// The same, with the field's kind looked up once for a run of records (a report's columns).
// Values that recur (clock times, dates, counts, amounts) are shared texts.
enum class TValueKind {
  Klant, Activiteit, Product, Medewerker, Afdeling, Werkzaamheden, Weeknr, Datum, Start, Stop,
  Duur, Aantal, Tarief, Voorlopig, Overhead, KlantOpm, ActiviteitOpm, ProductOpm,
  MedewerkerOpm, AfdelingOpm, Other
};
TValueKind ValueKindOf(const TFlexField& field);
QString GroupKeyOf(const TActieRec& rec, TValueKind kind);
QString DetailText(const TActieRec& rec, TValueKind kind);

}  // namespace hb
