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

}  // namespace hb
