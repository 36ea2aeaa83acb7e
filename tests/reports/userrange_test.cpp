// The user range choices follow the logged-in employee, and a stored position is made safe.
#include <gtest/gtest.h>

#include "data/flexfields.h"
#include "data/stamlists.h"
#include "reports/userrange.h"

namespace {

// Both employees' access levels are globals that the cases overwrite, so they are saved here and
// put back after each test.
class UserRange : public ::testing::Test {
 protected:
  void SetUp() override {
    loginAccess_ = hb::LoginMedewerker().Toegang;
    currentAccess_ = hb::CurrentMedewerker().Toegang;
  }
  void TearDown() override {
    hb::LoginMedewerker().Toegang = loginAccess_;
    hb::CurrentMedewerker().Toegang = currentAccess_;
  }
  quint8 loginAccess_ = 0, currentAccess_ = 0;
};

TEST_F(UserRange, ChoicesComeFromTheLoggedInEmployeeNotTheShownOne) {
  // Both labels are built from the field captions without the ampersand, so they follow the field
  // names.
  const QString own = "Huidige " + hb::FlexFldMedewerker().CaptionNoAmp();
  const QString department = "Huidige " + hb::FlexFldAfdeling().CaptionNoAmp();
  const struct {
    quint8 Login, Shown;
    QStringList Expected;
  } cases[] = {
      {hb::tgEigen, hb::tgBedrijf, {own}},
      {hb::tgAfdeling, hb::tgEigen, {own, department}},
      {hb::tgBedrijf, hb::tgEigen, {own, department, "Iedereen"}},
  };
  // Only the logged-in employee's level decides: the shown employee always gets a different level
  // that would give another list. Each wider level adds one choice: own, then department, then
  // "Iedereen".
  for (const auto& c : cases) {
    hb::LoginMedewerker().Toegang = c.Login;
    hb::CurrentMedewerker().Toegang = c.Shown;
    EXPECT_EQ(hb::UserRangeChoices(), c.Expected) << int(c.Login);
  }
}

TEST_F(UserRange, AStoredPositionOutsideTheChoicesFallsBackToTheOwnHours) {
  // A position that fits is kept, 2 with 3; 2 with 1, -1 with 3 and 1 with 0 all give 0, the own
  // hours.
  EXPECT_EQ(hb::ClampUserRange(2, 3), 2);
  EXPECT_EQ(hb::ClampUserRange(2, 1), 0);  // "Iedereen" from a preset, user with own access
  EXPECT_EQ(hb::ClampUserRange(-1, 3), 0);
  EXPECT_EQ(hb::ClampUserRange(1, 0), 0);
}

}  // namespace
