// Authorisation upkeep: choosing another employee, items nobody may book on, the editor of
// one employee's authorisations and surplus department memberships.
#include "data/autorisatie.h"

#include <gtest/gtest.h>

#include "stamdb_fixture.h"

namespace {

// Each test calls OpenCompany before using any hb:: list, because its last step fills the shared
// employee list that FindById and LogIn read from. LogIn points both the login and the current
// employee at the same row.
class AutorisatieTest : public hbtest::StamDbTest {
 protected:
  // Jan (access A) in Verkoop, Piet in Verkoop and Inkoop, Klaas in Inkoop, Anna (access B)
  // in nothing; two customers, an activity and a product, of which Garage and Bouwen have
  // nobody authorised.
  void OpenCompany() {
    // AddStam takes a type letter, an ID, a name and optional extra fields. Piet and Klaas get no
    // TOEGANG field; the administrator test treats Piet as access "F".
    AddStam("M", 1, "Jan", {{"TOEGANG", "A"}});
    AddStam("M", 2, "Piet");
    AddStam("M", 3, "Klaas");
    AddStam("M", 4, "Anna", {{"TOEGANG", "B"}});
    AddStam("G", 10, "Verkoop");
    AddStam("G", 11, "Inkoop");
    AddStam("K", 20, "Shop");
    AddStam("K", 21, "Garage");
    AddStam("A", 30, "Bouwen");
    AddStam("P", 40, "Huis");
    // Each AddAutor row authorises one employee ID for one item ID of the given type. Jan's two G
    // rows are what Save reports as a surplus membership when MultiDepartment is off.
    AddAutor("G", 1, 10);
    AddAutor("G", 1, 11);  // Jan is authorised for both departments
    AddAutor("G", 2, 10);
    AddAutor("G", 3, 11);
    AddAutor("K", 1, 20);
    AddAutor("P", 2, 40);
    // Rows are added first, then the tables are opened, and only after that is the employee list
    // loaded from the table.
    Open();
    hb::StamMedewerkers().LoadFromTable();
  }
  // The FindById result is dereferenced without a check, so only IDs 1 to 4 from OpenCompany may
  // be passed.
  void LogIn(qint64 id) {
    hb::LoginMedewerker().AssignEmployee(*hb::StamMedewerkers().FindById(id));
    hb::CurrentMedewerker().AssignEmployee(*hb::StamMedewerkers().FindById(id));
  }
};

// With MultiDepartment on and Jan logged in, the names come from his two departments. Piet comes
// in through Verkoop and Klaas through Inkoop. Jan is in both departments and is listed twice. The
// names are sorted, and Selected 0 is Jan, the current employee.
TEST_F(AutorisatieTest, OtherEmployeesOfTheOwnDepartmentsOrOfTheWholeCompany) {
  OpenCompany();
  Ini("ProgFunctions", "MultiDepartment", "1");
  LogIn(1);
  hb::TOtherEmployeeChoice choice = hb::PrepareOtherEmployeeChoice();
  EXPECT_EQ(choice.Label, "Afd.  Verkoop  Inkoop ");
  EXPECT_EQ(choice.Names, QStringList({"Jan", "Jan", "Klaas", "Piet"}));
  EXPECT_EQ(choice.Selected, 0);
  // The department list is cut down to Jan's own departments, sorted by name.
  EXPECT_EQ(hb::StamAfdelingen().Names(), QStringList({"Inkoop", "Verkoop"}));
  EXPECT_EQ(hb::StamMedewerkers().Count(), 4);  // the shared list keeps everybody

  // Anna is in no department, so the choice covers all four employees under "Alle afdelingen".
  // Selected 2 is the index of Klaas, the current employee, not of Anna, the login.
  LogIn(4);
  hb::CurrentMedewerker().AssignEmployee(*hb::StamMedewerkers().FindById(3));
  choice = hb::PrepareOtherEmployeeChoice();
  EXPECT_EQ(choice.Label, "Alle afdelingen");
  EXPECT_EQ(choice.Names, QStringList({"Anna", "Jan", "Klaas", "Piet"}));
  EXPECT_EQ(choice.Selected, 2);
  // The department list stays empty for an employee who belongs to no department.
  EXPECT_EQ(hb::StamAfdelingen().Count(), 0);

  // The window's answer is the result; without a window nothing is chosen.
  EXPECT_EQ(hb::ChooseOtherEmployee(), "");
  // The callback receives the prepared choice and writes the chosen name; index 3 of the sorted
  // list is Piet.
  hb::SetOtherEmployeeWindow([](const hb::TOtherEmployeeChoice& c, QString& chosen) {
    chosen = c.Names.at(3);
    return true;
  });
  EXPECT_EQ(hb::ChooseOtherEmployee(), "Piet");
  // Returning false throws away any name the callback wrote, so the result is empty.
  hb::SetOtherEmployeeWindow([](const hb::TOtherEmployeeChoice&, QString&) { return false; });
  EXPECT_EQ(hb::ChooseOtherEmployee(), "");
}

// Only Garage (K 21) and Bouwen (A 30) have no autor row. The entries are formatted "letter -
// name" and ordered by type letter.
TEST_F(AutorisatieTest, MissingAuthorisationsOnlyForTypesWhoseAuthorisationIsOn) {
  OpenCompany();
  EXPECT_EQ(hb::MissingAuthorisations(), QStringList({"A - Bouwen", "K - Garage"}));

  QStringList shown;
  bool answer = false;
  // The callback records the list it is shown. CheckMissingAuthorisations returns the callback's
  // answer, so false keeps the user where they were.
  hb::SetNotAuthorWindow([&](const QStringList& items) {
    shown = items;
    return answer;
  });
  EXPECT_FALSE(hb::CheckMissingAuthorisations());
  EXPECT_EQ(shown, QStringList({"A - Bouwen", "K - Garage"}));
  answer = true;
  EXPECT_TRUE(hb::CheckMissingAuthorisations());

  // The tables are left as they were found.
  EXPECT_EQ(Dm().tblAutor.IndexName(), "TYPMEDEW");
  EXPECT_EQ(Dm().tblStam.IndexName(), "TYPEID");
  EXPECT_EQ(Dm().StamFilter().Letter(), 'M');
  EXPECT_TRUE(Dm().tblStam.Filtered());
  int visible = 0;
  for (Dm().tblStam.First(); !Dm().tblStam.Eof(); Dm().tblStam.Next()) ++visible;
  EXPECT_EQ(visible, 4);

  // Setting Autorisaties/<letter> to "0" drops that type from the check. Only Bouwen is then
  // listed.
  Ini("Autorisaties", "K", "0");
  shown.clear();
  EXPECT_TRUE(hb::CheckMissingAuthorisations());
  EXPECT_EQ(shown, QStringList({"A - Bouwen"}));

  // Once every type that has a missing item is switched off, nothing is listed and the check
  // passes.
  Ini("Autorisaties", "A", "0");
  Ini("Autorisaties", "P", "0");
  shown.clear();
  EXPECT_TRUE(hb::CheckMissingAuthorisations());
  EXPECT_TRUE(shown.isEmpty());
}

// Without a window, one dialog titled "Ontbrekende autorisaties" is shown; answering No makes the
// check fail. Its text ends with the items after a blank line.
TEST_F(AutorisatieTest, MissingAuthorisationsWithoutAWindowAskTheDialogService) {
  OpenCompany();
  dialogs_.Queue(hb::TDialogAnswer::No);
  EXPECT_FALSE(hb::CheckMissingAuthorisations());
  ASSERT_EQ(dialogs_.Shown().size(), 1);
  EXPECT_EQ(dialogs_.Shown().at(0).title, "Ontbrekende autorisaties");
  EXPECT_TRUE(dialogs_.LastText().endsWith("\n\nA - Bouwen\nK - Garage"));

  // A table error is logged and lets the user go on.
  Dm().CloseTables();
  EXPECT_TRUE(hb::CheckMissingAuthorisations());
  EXPECT_TRUE(QString::fromLatin1(hbtest::ReadFile(hb::Paths().LogFile))
                  .contains("Beheer: Controle autorisaties gaf exception "));
}

// Load finds "jan" as Jan and uses the name as given in the caption. It returns false for an
// unknown name.
TEST_F(AutorisatieTest, EditorMovesEntriesAndSavesOnlyWhatChanged) {
  OpenCompany();
  hb::TMedewAutor editor;
  ASSERT_TRUE(editor.Load("jan", hb::stKlant));
  EXPECT_EQ(editor.Caption(), "Autoriseren van jan voor stamtype Klant");
  EXPECT_EQ(editor.AuthorisedLabel(), "Geautoriseerd voor type Klant:");
  EXPECT_EQ(editor.OtherLabel(), "Niet geautoriseerd voor type Klant:");
  EXPECT_EQ(editor.Authorised(), QStringList({"Shop"}));
  EXPECT_EQ(editor.Other(), QStringList({"Garage"}));
  EXPECT_FALSE(editor.Changed());

  // Moving a name that is not in the list returns false and leaves Changed unset.
  EXPECT_FALSE(editor.Move({"Nothing"}, true));
  EXPECT_FALSE(editor.Changed());
  // MoveAll(true) moves every other item to the authorised side; Move(..., false) sends Shop back.
  EXPECT_TRUE(editor.MoveAll(true));
  EXPECT_EQ(editor.Authorised(), QStringList({"Garage", "Shop"}));
  EXPECT_TRUE(editor.Move({"Shop"}, false));
  // Save writes Jan's K rows as K|1|21 in place of K|1|20. With MultiDepartment off it also
  // removes G|1|11, keeping Verkoop (10), the lower ID, and reports the removal in one dialog.
  editor.Save();
  EXPECT_FALSE(editor.Changed());
  EXPECT_EQ(AutorRows(), QStringList({"G|1|10", "G|2|10", "G|3|11", "K|1|21", "P|2|40"}));
  // With MultiDepartment off Jan's second membership went too, and that was reported.
  ASSERT_EQ(dialogs_.Shown().size(), 1);
  EXPECT_EQ(dialogs_.LastText(),
            "Dubbele afdelingslidmaatschappen, zijn verwijderd (zie Log)\n"
            "Medewerker Jan is lid van meerdere afdelingen: Verkoop en Inkoop (verwijderd)\n");

  EXPECT_FALSE(editor.Load("Onbekend", hb::stKlant));
}

// The callback moves Verkoop into Klaas's authorised list. Returning false leaves the rows
// unchanged; true saves G|3|10. With MultiDepartment on, Klaas keeps both departments and no
// dialog appears.
TEST_F(AutorisatieTest, EditAuthorisationsSavesUnlessCancelled) {
  OpenCompany();
  Ini("ProgFunctions", "MultiDepartment", "1");
  bool keep = false;
  hb::SetMedewAutorWindow([&](hb::TMedewAutor& editor) {
    editor.Move({"Verkoop"}, true);
    return keep;
  });
  hb::EditAuthorisations("Klaas", hb::stAfdeling);
  EXPECT_EQ(AutorRows(), QStringList({"G|1|10", "G|1|11", "G|2|10", "G|3|11", "K|1|20", "P|2|40"}));
  keep = true;
  hb::EditAuthorisations("Klaas", hb::stAfdeling);
  EXPECT_EQ(AutorRows(),
            QStringList({"G|1|10", "G|1|11", "G|2|10", "G|3|10", "G|3|11", "K|1|20", "P|2|40"}));
  EXPECT_TRUE(dialogs_.Shown().isEmpty());
}

TEST_F(AutorisatieTest, AuthorisationsOfOneEmployeeCopiedToAnother) {
  OpenCompany();
  hb::CurrentMedewerker().AssignEmployee(*hb::StamMedewerkers().FindById(1));
  // LoadAuthorisations fills the authorised lists of the current employee, Jan. The stam lists
  // keep every item, and AutorProducten is empty because Jan has no P row.
  hb::CurrentMedewerker().LoadAuthorisations();
  EXPECT_EQ(hb::StamKlanten().Count(), 2);
  EXPECT_EQ(hb::StamAfdelingen().Count(), 2);
  EXPECT_EQ(hb::AutorKlanten().Names(), QStringList({"Shop"}));
  EXPECT_EQ(hb::AutorProducten().Count(), 0);
  EXPECT_EQ(hb::AutorAfdelingen().Names(), QStringList({"Inkoop", "Verkoop"}));

  // Jan's profile becomes Piet's: his rows of all four types are replaced.
  hb::TMedewerker piet;
  piet.AssignEmployee(*hb::StamMedewerkers().FindById(2));
  // Saving for Piet writes the loaded profile under ID 2. His P|2|40 row goes and G|2|11 and
  // K|2|20 appear, because Jan has no P row.
  piet.SaveAuthorisations();
  EXPECT_EQ(AutorRows(),
            QStringList({"G|1|10", "G|1|11", "G|2|10", "G|2|11", "G|3|11", "K|1|20", "K|2|20"}));
  EXPECT_TRUE(dialogs_.Shown().isEmpty());

  // With the tables closed, saving shows exactly one error dialog starting with "FOUT tijdens
  // wegschrijven stamgegevens:".
  Dm().CloseTables();
  piet.SaveAuthorisations();
  ASSERT_EQ(dialogs_.Shown().size(), 1);
  EXPECT_TRUE(dialogs_.LastText().startsWith("FOUT tijdens wegschrijven stamgegevens:"));
}

TEST_F(AutorisatieTest, AdministratorsHaveCompanyAccessUnlessNobodyHasIt) {
  OpenCompany();
  LogIn(4);
  // Anna, the only employee with access B, counts as administrator; Jan (A) and Piet do not.
  EXPECT_TRUE(hb::IsAdministrator());
  LogIn(1);  // access "A"
  EXPECT_FALSE(hb::IsAdministrator());
  LogIn(2);  // access "F"
  EXPECT_FALSE(hb::IsAdministrator());

  // The list decides over the copy held for the login: Anna lost her access, so nobody has
  // it and everybody counts.
  hb::StamMedewerkers().FindById(4)->Toegang = hb::tgEigen;
  EXPECT_TRUE(hb::IsAdministrator());
  hb::StamMedewerkers().FindById(2)->Toegang = hb::tgBedrijf;
  EXPECT_TRUE(hb::IsAdministrator());
  LogIn(4);
  EXPECT_FALSE(hb::IsAdministrator());

  // A renamed login is read again by his ID.
  hb::StamMedewerkers().FindById(4)->Naam = "Anna de Wit";
  // RereadLoginEmployee looks the login up by ID and copies the list entry's current name and
  // access.
  EXPECT_TRUE(hb::RereadLoginEmployee());
  EXPECT_EQ(hb::LoginMedewerker().Naam, "Anna de Wit");
  EXPECT_EQ(hb::LoginMedewerker().Toegang, hb::tgEigen);  // as changed above

  // Without any employee listed, nobody can be locked out.
  hb::StamMedewerkers().Clear();
  EXPECT_TRUE(hb::IsAdministrator());
  EXPECT_FALSE(hb::RereadLoginEmployee());
  EXPECT_EQ(hb::LoginMedewerker().Naam, "Anna de Wit");
}

// Jan has three G rows (13, 12, 11) and Piet has the same G row twice. The K row is not a
// department membership and survives every cleanup.
TEST_F(AutorisatieTest, SurplusMembershipsKeepTheLowestDepartment) {
  AddStam("M", 1, "Jan");
  AddStam("M", 2, "Piet");
  AddStam("G", 12, "Verkoop");
  AddStam("G", 11, "Inkoop");
  AddStam("G", 13, "Staf");
  AddAutor("G", 1, 13);
  AddAutor("G", 1, 12);
  AddAutor("G", 1, 11);
  AddAutor("G", 2, 12);
  AddAutor("G", 2, 12);  // the same membership twice
  AddAutor("K", 1, 12);
  Open();

  // Passing false only builds the report. Each line names two memberships of one employee, and the
  // second one would go. Jan keeps Inkoop, his lowest department ID (11).
  const QString report = hb::CheckMultipleDepartments(false);
  EXPECT_EQ(report,
            "Medewerker Jan is lid van meerdere afdelingen: Inkoop en Verkoop (verwijderd)\n"
            "Medewerker Jan is lid van meerdere afdelingen: Verkoop en Staf (verwijderd)\n"
            "Medewerker Piet is lid van meerdere afdelingen: Verkoop en Verkoop (verwijderd)\n");
  EXPECT_EQ(AutorRows().size(), 6);  // only reported

  // Passing true removes the surplus rows and returns the same report. A second run finds nothing,
  // and the removed lines reach the log prefixed with "> ".
  EXPECT_EQ(hb::CheckMultipleDepartments(true), report);
  EXPECT_EQ(AutorRows(), QStringList({"G|1|11", "G|2|12", "K|1|12"}));
  EXPECT_EQ(hb::CheckMultipleDepartments(true), "");
  EXPECT_TRUE(QString::fromLatin1(hbtest::ReadFile(hb::Paths().LogFile))
                  .contains("> Medewerker Jan is lid van meerdere afdelingen: Verkoop en Staf"));

  Ini("ProgFunctions", "MultiDepartment", "1");
  // With MultiDepartment on, saving a selection of only Staf replaces Jan's department row 11 with
  // 13, and the check then removes nothing.
  hb::TStamList jan(hb::stAfdeling);
  hb::StamMedewerkers().LoadFromTable();
  hb::StamAfdelingen().LoadFromTable();
  jan.Add(hb::StamAfdelingen().FindById(13));
  jan.SaveSelectionToTable(*hb::StamMedewerkers().FindById(1));
  EXPECT_EQ(hb::CheckMultipleDepartments(true), "");
  EXPECT_EQ(AutorRows(), QStringList({"G|1|13", "G|2|12", "K|1|12"}));
}

}  // namespace
