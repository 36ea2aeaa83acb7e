/*
 * Makes a report's user-range choices from an employee's access and keeps a stored choice inside
 * that list.
 */
#include "reports/userrange.h"

#include "data/medewerker.h"
#include "data/stamlists.h"

namespace hb {

QStringList UserRangeChoices(const TStamObj& employee) {
  TMedewerker probe;
  probe.Toegang = employee.Toegang;
  QStringList choices;
  probe.FillScopeChoices(choices);
  return choices;
}

QStringList UserRangeChoices() { return UserRangeChoices(LoginMedewerker()); }

// With 3 choices, position 2 stays 2, while 3 or -1 gives 0.
int ClampUserRange(int position, int choiceCount) {
  return position >= 0 && position < choiceCount ? position : 0;
}

}  // namespace hb
