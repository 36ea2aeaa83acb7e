// The user range of a report: whose hours it may show. The choices come from the access of
// the logged-in employee, never from the employee shown in the main window, so that showing
// a colleague with wider access does not widen what one may report on.
//
//   QStringList choices = UserRangeChoices();   // "Huidige Medewerker", "Huidige Afdeling", ...
//   int range = ClampUserRange(preset, choices.size());   // a stored position made safe
//
// A position in the list is the report's user range: 0 the own hours, 1 the own department's,
// 2 everybody's.
#pragma once

#include <QStringList>

namespace hb {

class TStamObj;

// The choices of the logged-in employee (LoginMedewerker).
QStringList UserRangeChoices();
// The choices of an employee with the access of the given item.
QStringList UserRangeChoices(const TStamObj& employee);

// A stored position when the list has it, else the first entry (0).
int ClampUserRange(int position, int choiceCount);

}  // namespace hb
