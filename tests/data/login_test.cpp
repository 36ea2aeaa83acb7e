// The login: the name from the command line, the environment or the dialog; identifying the
// employee with adding unknown ones; the password tries.
#include "data/login.h"

#include <gtest/gtest.h>

#include "data/autorisatie.h"
#include "stamdb_fixture.h"
#include "util/paths.h"

namespace {

// Each case gives an argument list to CommandLineUserName and states the name it should find. The
// cases cover the switch in any letter case, a value that holds "=", the switch after other
// characters, quotes removed only as a pair, the first of two switches winning, and switches that
// give an empty name.
TEST(LoginCommandLine, UserSwitchForms) {
  const struct {
    QStringList Arguments;
    const char* Expected;
  } cases[] = {
      {{"/user=\"Jan Smit\""}, "Jan Smit"},
      {{"/debug", "/USER=piet"}, "piet"},
      {{"/User=a=b"}, "a=b"},
      {{"-/user=x"}, "x"},     // the switch may stand anywhere in the argument
      {{"/user=\"x"}, "\"x"},  // a lone quote stays
      {{"/user=\""}, "\""},
      {{"/user=a", "/user=b"}, "a"},  // the first one counts
      {{"/USER="}, ""},
      {{"/USERNAME"}, ""},  // no "="
      {{"/NOMETACHECK"}, ""},
  };
  // All ten cases share one test name, so the joined arguments are printed with a failure to show
  // which case broke.
  for (const auto& c : cases)
    EXPECT_EQ(hb::CommandLineUserName(c.Arguments), c.Expected)
        << c.Arguments.join(' ').toStdString();
}

class LoginTest : public hbtest::StamDbTest {
 protected:
  // The base fixture is set up first, then a scripted login dialog is installed. Each call adds to
  // dialogShown and takes the next queued name and password. When the queue is empty it returns
  // false, the way Cancel does.
  void SetUp() override {
    StamDbTest::SetUp();
    hb::SetLoginDialog([this](QString& name, QString& password) {
      ++dialogShown;
      if (answers.isEmpty()) return false;
      const auto answer = answers.takeFirst();
      name = answer.first;
      password = answer.second;
      return true;
    });
  }
  void TearDown() override {
    // The variable that some tests set is removed before the base teardown, so no later test finds
    // it.
    qunsetenv("HB_TEST_LOGIN");
    StamDbTest::TearDown();
  }

  // The arguments are stored on the shared LoginObject right before Login runs, so each call sees
  // only the list given here. A call without arguments gets an empty list, not the previous one.
  bool Login(const QStringList& arguments, bool force = false) {
    hb::LoginObject().SetArguments(arguments);
    return hb::LoginObject().Login(force);
  }

  // Answers of the login dialog: name and password, OK; none left: Cancel.
  QList<QPair<QString, QString>> answers;
  // Counts every call of the scripted dialog, including a call that had no answer left and
  // cancelled.
  int dialogShown = 0;
};

TEST_F(LoginTest, NameFromTheCommandLineOrTheEnvironmentSetting) {
  // The quoted name comes back upper-cased without its quotes, and no password is set.
  EXPECT_TRUE(Login({"/user=\"Jan Smit\""}));
  EXPECT_EQ(hb::LoginObject().UserName(), "JAN SMIT");
  EXPECT_EQ(hb::LoginObject().Password(), "");

  // UserEnv "winuser" with an empty /USER= switch makes the name the platform user name in upper
  // case.
  Ini("Environment", "UserEnv", "winuser");
  EXPECT_TRUE(Login({"/USER="}));
  EXPECT_EQ(hb::LoginObject().UserName(), hb::WindowsUserName().toUpper());

  // The value "  kees " of the variable named by UserEnv is expected trimmed and upper-cased as
  // "KEES". None of the three ways so far may show the dialog.
  qputenv("HB_TEST_LOGIN", "  kees ");
  Ini("Environment", "UserEnv", "HB_TEST_LOGIN");
  EXPECT_TRUE(Login({}));
  EXPECT_EQ(hb::LoginObject().UserName(), "KEES");
  EXPECT_EQ(dialogShown, 0);

  // A name of blanks is asked for like a missing one.
  Ini("Environment", "UserEnv", "");
  // The dialog answer " mies " / " Geheim " is trimmed and upper-cased in both fields, giving
  // "MIES" and "GEHEIM". It is the first dialog call in this test.
  answers << qMakePair(QString(" mies "), QString(" Geheim "));
  EXPECT_TRUE(Login({"/user=\"  \""}));
  EXPECT_EQ(hb::LoginObject().UserName(), "MIES");
  EXPECT_EQ(hb::LoginObject().Password(), "GEHEIM");
  EXPECT_EQ(dialogShown, 1);
}

TEST_F(LoginTest, UnsetVariableShowsTheDialogWithTheNameFieldDisabled) {
  // UserEnv names a variable that TearDown removes and this test never sets. The setup then fixes
  // the name field to the upper-cased platform user name and turns the password field off.
  Ini("Environment", "UserEnv", "HB_TEST_LOGIN");
  const hb::TLoginDialogSetup setup = hb::LoginDialogSetup();
  EXPECT_FALSE(setup.NameEnabled);
  EXPECT_EQ(setup.UserName, hb::WindowsUserName().toUpper());
  EXPECT_FALSE(setup.PasswordEnabled);

  // No answer is queued, so the scripted dialog cancels, Login fails and the name stays empty.
  EXPECT_FALSE(Login({}));  // cancelled
  EXPECT_EQ(dialogShown, 1);
  EXPECT_EQ(hb::LoginObject().UserName(), "");

  // Forced, the dialog comes even with a known name; its name wins.
  answers << qMakePair(QString("anna"), QString(""));
  // With force set to true the dialog is shown although /user=jan gives a name, and the dialog's
  // "anna" replaces it as "ANNA".
  EXPECT_TRUE(Login({"/user=jan"}, true));
  EXPECT_EQ(hb::LoginObject().UserName(), "ANNA");
}

TEST_F(LoginTest, WithoutALoginWindowTheNameIsAskedThroughTheDialogService) {
  // An empty function removes the login dialog, so the name is asked through dialogs_. The queued
  // text "piet" becomes "PIET" in one InputText dialog titled "Hourbook login". The Cancel queued
  // afterwards makes the second Login fail.
  hb::SetLoginDialog({});
  dialogs_.QueueText("piet");
  EXPECT_TRUE(Login({}));
  EXPECT_EQ(hb::LoginObject().UserName(), "PIET");
  ASSERT_EQ(dialogs_.Shown().size(), 1);
  EXPECT_EQ(dialogs_.Shown().at(0).kind, hb::TDialogKind::InputText);
  EXPECT_EQ(dialogs_.Shown().at(0).title, "Hourbook login");
  dialogs_.Queue(hb::TDialogAnswer::Cancel);
  EXPECT_FALSE(Login({}));
}

TEST_F(LoginTest, DialogSetupFollowsTheSettings) {
  // The name field is enabled only with an empty UserEnv, and the password field only with
  // Passwords "1". Focus goes to the password only when the name is fixed and passwords are on. It
  // goes to the name only when the name is editable. With "WINUSER" and "0" neither field gets
  // focus.
  const struct {
    const char* UserEnv;
    const char* Passwords;
    bool NameEnabled, PasswordEnabled, FocusPassword, FocusName;
  } cases[] = {
      {"", "0", true, false, false, true},
      {"", "1", true, true, false, true},
      {"WINUSER", "1", false, true, true, false},
      {"WINUSER", "0", false, false, false, false},
  };
  for (const auto& c : cases) {
    Ini("Environment", "UserEnv", c.UserEnv);
    Ini("Environment", "Passwords", c.Passwords);
    const hb::TLoginDialogSetup s = hb::LoginDialogSetup();
    EXPECT_EQ(s.NameEnabled, c.NameEnabled) << c.UserEnv << c.Passwords;
    EXPECT_EQ(s.PasswordEnabled, c.PasswordEnabled) << c.UserEnv << c.Passwords;
    EXPECT_EQ(s.FocusPassword, c.FocusPassword) << c.UserEnv << c.Passwords;
    EXPECT_EQ(s.FocusName, c.FocusName) << c.UserEnv << c.Passwords;
  }
  // With UserEnv empty, a cancelled dialog leaves the setting empty and an accepted one writes
  // "WINUSER" into it.
  Ini("Environment", "UserEnv", "");
  hb::LoginDialogAccepted(false);
  EXPECT_EQ(hb::ProgramIni().ReadString("Environment", "UserEnv"), "");
  hb::LoginDialogAccepted(true);
  EXPECT_EQ(hb::ProgramIni().ReadString("Environment", "UserEnv"), "WINUSER");
}

class IdentifyTest : public LoginTest {
 protected:
  // There are four employees and two customers, with IDs 1 to 6 running across both types.
  // Employees 3 and 4 share the name "J. Smit" and differ only in OPMERKING, and only employee 1
  // has a password. The AddAutor rows link employee 1 to customer 5 (Shop) and employee 4 to
  // customer 6 (Garage). The list is loaded from the table after Open.
  void OpenWithEmployees() {
    AddStam("M", 1, "Jan", {{"PASSWORD", "Geheim"}, {"OPMERKING", "jsmit"}});
    AddStam("M", 2, "Piet");
    AddStam("M", 3, "J. Smit", {{"OPMERKING", "JSMIT2"}});
    AddStam("M", 4, "J. Smit", {{"OPMERKING", "jansmit"}});
    AddStam("K", 5, "Shop");
    AddStam("K", 6, "Garage");
    AddAutor("K", 1, 5);
    AddAutor("K", 4, 6);
    Open();
    hb::StamMedewerkers().LoadFromTable();
  }
  void Identify(const QStringList& arguments) {
    // If Login fails, the ASSERT leaves only this helper and IdentifyUser is skipped. The test is
    // still marked failed.
    ASSERT_TRUE(Login(arguments));
    hb::IdentifyUser();
  }
  int Warnings(const QString& text) {
    // Only dialogs with exactly this text are counted, so repeated warnings can be told apart from
    // other messages.
    int n = 0;
    for (const auto& shown : dialogs_.Shown()) n += shown.text == text;
    return n;
  }
};

TEST_F(IdentifyTest, KnownNameBecomesTheLoggedInAndTheShownEmployee) {
  OpenWithEmployees();
  // "jan" matches employee 1 by name. Both the login and the shown employee become ID 1, with its
  // stored password. The customer list is narrowed to its one authorised customer.
  Identify({"/user=jan"});
  EXPECT_FALSE(hb::ApplicationTerminating());
  EXPECT_EQ(hb::LoginMedewerker().ID, 1);
  EXPECT_EQ(hb::LoginMedewerker().Password, "Geheim");
  EXPECT_EQ(hb::CurrentMedewerker().ID, 1);
  EXPECT_EQ(hb::StamKlanten().Names(), QStringList({"Shop"}));
  EXPECT_TRUE(dialogs_.Shown().isEmpty());
}

TEST_F(IdentifyTest, LoginFieldMatchesTheRemark) {
  OpenWithEmployees();
  // LoginField "1" compares the typed name with the remark, ignoring letter case: "jsmit2" finds
  // "JSMIT2", which belongs to employee 3.
  Ini("Environment", "LoginField", "1");
  Identify({"/user=jsmit2"});
  EXPECT_EQ(hb::LoginMedewerker().Naam, "J. Smit");
  EXPECT_EQ(hb::LoginMedewerker().ID, 3);

  // The second of two employees of the same name is the one whose remark matched.
  Identify({"/user=JanSmit"});
  EXPECT_EQ(hb::LoginMedewerker().ID, 4);
  EXPECT_EQ(hb::CurrentMedewerker().ID, 4);
  EXPECT_EQ(hb::StamKlanten().Names(), QStringList({"Garage"}));

  // Without a matching remark the name counts.
  Identify({"/user=piet"});
  EXPECT_EQ(hb::LoginMedewerker().ID, 2);
  EXPECT_TRUE(dialogs_.Shown().isEmpty());
}

TEST_F(IdentifyTest, ReopeningTheTablesKeepsTheLoggedInAndTheShownEmployee) {
  // Login runs before the tables are opened, so Open identifies the user. A command-line name
  // alone shows no dialog, so the one dialog call comes from the password check during Open.
  // Switching the shown employee to 2 lets the reopen below show that both employees are kept
  // separately.
  AddStam("M", 1, "Jan", {{"PASSWORD", "Geheim"}});
  AddStam("M", 2, "Piet");
  Ini("Environment", "Passwords", "1");
  answers << qMakePair(QString("jan"), QString("geheim"));
  ASSERT_TRUE(Login({"/user=jan"}));
  Open();
  ASSERT_EQ(hb::LoginMedewerker().ID, 1);
  EXPECT_EQ(dialogShown, 1);
  hb::CurrentMedewerker().AssignEmployee(*hb::StamMedewerkers().FindById(2));

  // Closing and reopening must not ask again: the counter stays at 1, both IDs hold, and the list
  // still has two employees.
  Dm().CloseTables();
  Dm().OpenTables();
  EXPECT_EQ(dialogShown, 1);
  EXPECT_EQ(hb::LoginMedewerker().ID, 1);
  EXPECT_EQ(hb::CurrentMedewerker().ID, 2);
  EXPECT_EQ(hb::StamMedewerkers().Count(), 2);
  EXPECT_TRUE(dialogs_.Shown().isEmpty());
}

TEST_F(IdentifyTest, PasswordFromTheCommandLineFailsSilentlyOnce) {
  // The command line gives no password, so the check of the empty password fails without a
  // message. The first answer "fout" then fails with the one warning. " geheim " passes against
  // "Geheim" after trimming and upper-casing, while the "x" typed with it is ignored.
  OpenWithEmployees();
  Ini("Environment", "Passwords", "1");
  answers << qMakePair(QString("jan"), QString("fout"))
          << qMakePair(QString("x"), QString(" geheim "));
  Identify({"/user=jan"});
  EXPECT_EQ(dialogShown, 2);
  EXPECT_EQ(dialogs_.Texts(), QStringList({"Ongeldig wachtwoord voor JAN"}));
  EXPECT_FALSE(hb::ApplicationTerminating());
  // A name typed in a retry does not change the employee.
  EXPECT_EQ(hb::LoginMedewerker().ID, 1);
  EXPECT_EQ(hb::CurrentMedewerker().ID, 1);
}

TEST_F(IdentifyTest, FourWrongPasswordsEndTheProgramAndTheFourthGetsNoMessage) {
  // Login without a name takes the first answer, so its password "a" is the first one checked.
  // "a", "b" and "c" each get a warning, and the fourth failure, "d", ends the program without
  // one: 4 dialog calls, 3 messages.
  OpenWithEmployees();
  Ini("Environment", "Passwords", "1");
  for (const char* pw : {"a", "b", "c", "d"}) answers << qMakePair(QString("jan"), QString(pw));
  ASSERT_TRUE(Login({}));
  hb::IdentifyUser();
  EXPECT_EQ(dialogShown, 4);
  EXPECT_EQ(Warnings("Ongeldig wachtwoord voor JAN"), 3);
  EXPECT_EQ(dialogs_.Shown().size(), 3);
  EXPECT_TRUE(hb::ApplicationTerminating());
}

TEST_F(IdentifyTest, CancelledRetryEndsTheProgram) {
  // The only answer serves Login with "fout". After its warning the retry finds the queue empty
  // and cancels, which ends the program: 2 dialog calls.
  OpenWithEmployees();
  Ini("Environment", "Passwords", "1");
  answers << qMakePair(QString("jan"), QString("fout"));
  ASSERT_TRUE(Login({}));
  hb::IdentifyUser();
  EXPECT_EQ(dialogShown, 2);
  EXPECT_EQ(Warnings("Ongeldig wachtwoord voor JAN"), 1);
  EXPECT_TRUE(hb::ApplicationTerminating());
}

TEST_F(IdentifyTest, EmptyPasswordLogsInWithAnEmptyField) {
  // Piet has no PASSWORD field, so the empty command-line password is accepted with passwords on
  // and no dialog.
  OpenWithEmployees();
  Ini("Environment", "Passwords", "1");
  Identify({"/user=piet"});
  EXPECT_EQ(dialogShown, 0);
  EXPECT_FALSE(hb::ApplicationTerminating());
  EXPECT_EQ(hb::LoginMedewerker().ID, 2);
}

TEST_F(IdentifyTest, UnknownNameIsAddedWithTheDefaultAccess) {
  // Each case gives a DefaultAccess letter and the level a newly added employee is expected to
  // get.
  const struct {
    const char* DefaultAccess;
    quint8 Expected;
  } cases[] = {{"a", hb::tgAfdeling}, {"Z", hb::tgBedrijf}, {"F", hb::tgEigen}};
  OpenWithEmployees();
  int n = 0;
  // Clearing the dialogs each round makes the one add question the only shown text. The new
  // employee gets the upper-cased name as both name and remark. The fixture's highest ID is 6, so
  // nieuw1 gets 7, nieuw2 gets 8 and nieuw3 gets 9. The shown employee follows the login employee.
  for (const auto& c : cases) {
    Ini("System", "DefaultAccess", c.DefaultAccess);
    const QString name = QString("nieuw%1").arg(++n);
    dialogs_.Clear();
    dialogs_.Queue(hb::TDialogAnswer::Yes);
    Identify({"/user=" + name});
    ASSERT_EQ(dialogs_.Shown().size(), 1);
    EXPECT_EQ(dialogs_.Shown().at(0).text,
              "Medewerker " + name.toUpper() + " komt niet voor in de lijst, Toevoegen?");
    EXPECT_TRUE(dialogs_.Shown().at(0).defaultYes);
    EXPECT_FALSE(hb::ApplicationTerminating());
    EXPECT_EQ(hb::LoginMedewerker().Naam, name.toUpper());
    EXPECT_EQ(hb::LoginMedewerker().Opmerking, name.toUpper());
    EXPECT_EQ(hb::LoginMedewerker().Toegang, c.Expected) << c.DefaultAccess;
    EXPECT_EQ(hb::LoginMedewerker().ID, 6 + n);  // the next ID of the MaxID row
    EXPECT_EQ(hb::CurrentMedewerker().ID, hb::LoginMedewerker().ID);
  }
}

TEST_F(IdentifyTest, UnknownNameRefusedOrNotAllowedEndsTheProgram) {
  // Answering No to the add question gives a second message and stops the program with the list
  // still at 4 employees. ResetApplicationTermination clears the stop before the second try. With
  // AddNewEmployee "0" the question is skipped and only the stop message comes.
  OpenWithEmployees();
  dialogs_.Queue(hb::TDialogAnswer::No);
  Identify({"/user=nieuw"});
  EXPECT_EQ(dialogs_.Texts(),
            QStringList({"Medewerker NIEUW komt niet voor in de lijst, Toevoegen?",
                         "Medewerker NIEUW niet bekend, programma gestopt."}));
  EXPECT_TRUE(hb::ApplicationTerminating());
  EXPECT_EQ(hb::StamMedewerkers().Count(), 4);

  hb::ResetApplicationTermination();
  dialogs_.Clear();
  Ini("ProgFunctions", "AddNewEmployee", "0");
  Identify({"/user=nieuw"});
  EXPECT_EQ(dialogs_.Texts(), QStringList({"Medewerker NIEUW niet bekend, programma gestopt."}));
  EXPECT_TRUE(hb::ApplicationTerminating());
}

// With passwords on, a name nobody has is refused: adding it would give an employee with an
// empty password and the company-wide default access.
TEST_F(IdentifyTest, UnknownNameWithPasswordsOnIsRefusedNotAdded) {
  // Reloading the list from the table still gives 4, so nothing was written.
  OpenWithEmployees();
  Ini("Environment", "Passwords", "1");
  Identify({"/user=nieuw"});
  ASSERT_EQ(dialogs_.Texts().size(), 1);
  EXPECT_EQ(dialogs_.Texts().at(0),
            "Medewerker NIEUW niet bekend; met wachtwoorden aan wordt geen nieuwe medewerker "
            "toegevoegd. Programma gestopt.");
  EXPECT_TRUE(hb::ApplicationTerminating());
  hb::StamMedewerkers().LoadFromTable();
  EXPECT_EQ(hb::StamMedewerkers().Count(), 4);
}

TEST_F(IdentifyTest, FirstLoginOnANewDatabaseIsAuthorisedForTheSampleItems) {
  // Opening the empty tables fills the sample data and identifies the login name.
  Ini("System", "DefaultAccess", "a");
  ASSERT_TRUE(Login({"/USER=Nieuwe Gebruiker"}));
  dialogs_.Queue(hb::TDialogAnswer::Yes);
  Open();
  EXPECT_EQ(dialogs_.Texts(),
            QStringList({"Medewerker NIEUWE GEBRUIKER komt niet voor in de lijst, Toevoegen?"}));
  EXPECT_FALSE(hb::ApplicationTerminating());
  EXPECT_EQ(hb::StamMedewerkers().Count(), 4);
  EXPECT_EQ(hb::LoginMedewerker().Naam, "NIEUWE GEBRUIKER");
  EXPECT_EQ(hb::LoginMedewerker().Toegang, hb::tgAfdeling);
  EXPECT_EQ(Dm().LoginEmployeeId(), hb::LoginMedewerker().ID);
  EXPECT_EQ(hb::CurrentMedewerker().ID, hb::LoginMedewerker().ID);
  EXPECT_EQ(hb::StamKlanten().Names(), QStringList({"Klant1", "Klant2", "Klant3"}));
  EXPECT_EQ(hb::StamActiviteiten().Names(),
            QStringList({"Activiteit1", "Activiteit2", "Activiteit3"}));
  EXPECT_EQ(hb::StamProducten().Names(), QStringList({"Product1", "Product2", "Product3"}));
}

}  // namespace
