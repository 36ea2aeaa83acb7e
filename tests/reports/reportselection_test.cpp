// The report window's rules without a screen: the default period, the output column rules,
// preset files and the selection filter.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include "data/flexfields.h"
#include "data/stamlists.h"
#include "reports/reportselection.h"
#include "reports/userrange.h"
#include "testutil.h"

namespace {

// Before the 5th the period is the previous month; from the 5th it is the current month. It wraps
// across the year and keeps 29 February in a leap year.
TEST(ReportSelection, DefaultPeriodIsThePreviousMonthUntilTheFifth) {
  const struct {
    QDate Today, From, To;
  } cases[] = {
      {{2005, 3, 4}, {2005, 2, 1}, {2005, 2, 28}},
      {{2005, 3, 5}, {2005, 3, 1}, {2005, 3, 31}},
      {{2005, 1, 1}, {2004, 12, 1}, {2004, 12, 31}},
      {{2004, 3, 31}, {2004, 3, 1}, {2004, 3, 31}},
      {{2004, 3, 2}, {2004, 2, 1}, {2004, 2, 29}},
  };
  for (const auto& c : cases) {
    QDate from, to;
    hb::DefaultPeriod(c.Today, from, to);
    EXPECT_EQ(from, c.From) << c.Today.toString().toStdString();
    EXPECT_EQ(to, c.To) << c.Today.toString().toStdString();
  }
}

// OutputEnabled always gives all 20 output columns, each marked enabled or not.
TEST(ReportSelection, OutputColumnRules) {
  const struct {
    bool Details;
    const char* Main;
    const char* Sub;
    QStringList Enabled;
    QStringList Disabled;
  } cases[] = {
      // Without details only the summable columns and those of the headings' items.
      {false, "Klant", "Medewerker",
       {"KlantOpm", "MedewerkerOpm", "Duur", "Aantal", "Tarief"},
       {"Klant", "Medewerker", "ActiviteitOpm", "Activiteit", "Datum", "Weeknr", "Werkzaamheden"}},
      {false, "Werkzaamheden", "Weeknr",
       {"Duur"},
       {"Werkzaamheden", "Weeknr", "Klant", "KlantOpm"}},
      // With details everything but the columns that repeat a heading.
      {true, "Klant", "Activiteit",
       {"KlantOpm", "ActiviteitOpm", "Datum", "Weeknr", "Product", "Werkzaamheden", "Overhead"},
       {"Klant", "Activiteit"}},
      {true, "Weeknr", "Afdeling",
       {"Weeknr", "Klant", "AfdelingOpm"},
       {"Afdeling"}},
  };
  for (const auto& c : cases) {
    hb::TPrintChoices choices;
    choices.Details = c.Details;
    choices.MainKey = c.Main;
    choices.SubKey = c.Sub;
    const QMap<QString, bool> enabled = hb::OutputEnabled(choices);
    EXPECT_EQ(enabled.size(), 20);
    // value() gives false for a missing key, so a key absent from the map would fail the enabled
    // check.
    for (const QString& key : c.Enabled) EXPECT_TRUE(enabled.value(key)) << c.Main << " " << key.toStdString();
    for (const QString& key : c.Disabled) EXPECT_FALSE(enabled.value(key)) << c.Main << " " << key.toStdString();
  }

  hb::TPrintChoices choices;
  choices.MainKey = "Klant";
  choices.SubKey = "Weeknr";
  for (const char* key : {"Klant", "KlantOpm", "Weeknr", "Activiteit"}) choices.Uitvoer[key] = true;
  choices.Totalen = false;
  choices.PagSubTotalen = true;
  // ApplyOutputRules unchecks columns that repeat a heading. With Totalen off it also turns off
  // PagSubTotalen.
  hb::ApplyOutputRules(choices);
  EXPECT_FALSE(choices.Uitvoer["Klant"]);
  // Remarks and the week number are never unchecked by the rule.
  EXPECT_TRUE(choices.Uitvoer["KlantOpm"]);
  EXPECT_TRUE(choices.Uitvoer["Weeknr"]);
  EXPECT_TRUE(choices.Uitvoer["Activiteit"]);
  EXPECT_FALSE(choices.PagSubTotalen);
}

// An empty key gives an empty field and comparison. Text is trimmed and upper-cased. A name that
// matches no item compares against the zero id text.
TEST(ReportSelection, SelectionFilterTexts) {
  const struct {
    const char* Key;
    QString Text;
    QString Field;
    QString Compare;
  } cases[] = {
      {"", "x", "", ""},
      {"Werkzaamheden", "  overleg  ", "WERKZ", "OVERLEG"},
      // The week number compares the week text of the start, without blanks.
      {"Weeknr", " 2005 / 09", "WEEKNRSTR(START)", "2005/09"},
      // A name that no item has selects nothing.
      {"Klant", "Bestaat niet", "KLANT", "0000000000"},
      {"Afdeling", "Bestaat niet", "AFDELING", "0000000000"},
  };
  for (const auto& c : cases) {
    QString field, compare;
    hb::SelectionFilter(c.Key, c.Text, field, compare);
    EXPECT_EQ(field, c.Field) << c.Key;
    EXPECT_EQ(compare, c.Compare) << c.Key;
  }
}

// The preset names of an English user interface.
class TEnglishPresetNames : public QTranslator {
 public:
  // Only the PresetFile context is answered. An empty result leaves other texts untranslated.
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (QByteArray(context) != "PresetFile") return QString();
    static const QMap<QByteArray, QString> names = {
        {"Omvang", "Scope"},         {"Details", "Details"},       {"Rubricering", "Headings"},
        {"Subrubriek", "Subheading"}, {"Opties", "Options"},       {"Titel", "Title"},
        {"Uitvoer", "Output"},        {"Product", "Product"},      {"Duur", "Duration"}};
    return names.value(source);
  }
};

// Login access is raised to tgBedrijf for the test and restored afterwards, so the UserRange read
// from a file is not cut down.
class PresetFile : public ::testing::Test {
 protected:
  void SetUp() override {
    access_ = hb::LoginMedewerker().Toegang;
    hb::LoginMedewerker().Toegang = hb::tgBedrijf;
  }
  void TearDown() override { hb::LoginMedewerker().Toegang = access_; }
  QTemporaryDir dir;
  quint8 access_ = 0;
};

// The file is written in a fixed section order with CRLF line ends. Headings and the filter are
// stored as numbers: Medewerker is 4, and Weeknr and Werkzaamheden are 6.
TEST_F(PresetFile, SavedWithAllKeysAndReadBack) {
  hb::TPrintChoices c = hb::DefaultPrintChoices(QDate(2005, 3, 10));
  c.UserRange = 2;
  c.Details = true;
  c.MainKey = "Medewerker";
  c.SubKey = "Weeknr";
  c.VanafDatum = "01-03-2005";
  c.TotDatum = "31-03-2005";
  c.Landscape = true;
  c.FontName = "Liberation Mono";
  c.FontSize = 9;
  c.Titel = "Maand";
  c.SelectionKey = "Werkzaamheden";
  c.SelectionText = "overleg";
  c.Totalen = false;
  c.Uitvoer["Datum"] = true;
  c.Uitvoer["Klant"] = false;
  const QString file = dir.filePath("Maand.urp");
  QString error;
  ASSERT_TRUE(hb::SavePresetFile(file, c, error)) << error.toStdString();

  EXPECT_EQ(hbtest::ReadFile(file),
            "[Omvang]\r\nMedewerkers=2\r\nDetails=1\r\nVoorlopig=0\r\nOverhead=0\r\n"
            "[Rubricering]\r\nHoofdrubriek=4\r\nSubrubriek=6\r\n"
            "[Periode]\r\nVanafDatum=01-03-2005\r\nTotDatum=31-03-2005\r\n"
            "[Opties]\r\nNwPagPerRubriek=0\r\nPagSubTotalen=0\r\nLandscape=1\r\n"
            "PrintFontName=Liberation Mono\r\nPrintFontSize=9\r\nTitel=Maand\r\n"
            "[Filter]\r\nVeld=6\r\nTekst=overleg\r\n"
            "[Totalisaties]\r\nSubtotalen=1\r\nTotalen=0\r\nEindtotaal=1\r\n"
            "[Uitvoer]\r\nKlant=0\r\nActiviteit=1\r\nProduct=0\r\nWeeknr=0\r\nDatum=1\r\n"
            "Starttijd=0\r\nStoptijd=0\r\nDuur=1\r\nTarief=0\r\nMedewerker=0\r\nAantal=0\r\n"
            "Afdeling=0\r\nVoorlopig=0\r\nWerkzaamheden=0\r\nKlantOpm=0\r\nActiviteitOpm=0\r\n"
            "ProductOpm=0\r\nMedewerkerOpm=0\r\nAfdelingOpm=0\r\nOverhead=0\r\n");

  // Loading into the defaults of another date shows that every value comes from the file.
  hb::TPrintChoices back = hb::DefaultPrintChoices(QDate(2006, 1, 10));
  hb::LoadPresetFile(file, back);
  EXPECT_EQ(back.UserRange, 2);
  EXPECT_TRUE(back.Details);
  EXPECT_EQ(back.MainKey, "Medewerker");
  EXPECT_EQ(back.SubKey, "Weeknr");
  EXPECT_EQ(back.VanafDatum, "01-03-2005");
  EXPECT_EQ(back.FontName, "Liberation Mono");
  EXPECT_EQ(back.FontSize, 9);
  EXPECT_EQ(back.SelectionKey, "Werkzaamheden");
  EXPECT_EQ(back.SelectionText, "overleg");
  EXPECT_FALSE(back.Totalen);
  EXPECT_EQ(back.Uitvoer, c.Uitvoer);
}

// The sections use English names resolved through the translator. With access tgEigen, UserRange
// is cut to 0. Font size 16 is capped at 14. Subheading 0 gives "Klant", and keys that are missing
// take their defaults.
TEST_F(PresetFile, MissingKeysDefaultsTranslatedNamesAndTheUserRangeClamped) {
  // A preset of another language, asking for everybody's hours.
  const QString file = dir.filePath("Week.qrp");
  ASSERT_TRUE(hbtest::WriteFile(file,
                                "[Scope]\r\nMedewerkers=2\r\nDetails=1\r\n"
                                "[Headings]\r\nSubheading=0\r\n[Options]\r\nTitle=Week\r\n"
                                "PrintFontSize=16\r\n[Output]\r\nProduct=1\r\nDuration=0\r\n"));
  TEnglishPresetNames english;
  // The translator is installed only for the duration of the load.
  QCoreApplication::installTranslator(&english);
  hb::LoginMedewerker().Toegang = hb::tgEigen;
  hb::TPrintChoices c = hb::DefaultPrintChoices(QDate(2005, 3, 10));
  c.UserRange = 1;
  hb::LoadPresetFile(file, c);
  QCoreApplication::removeTranslator(&english);

  EXPECT_EQ(c.UserRange, 0);  // only the own hours for access "F"
  EXPECT_TRUE(c.Details);
  EXPECT_EQ(c.MainKey, "Klant");
  EXPECT_EQ(c.SubKey, "Klant");
  EXPECT_EQ(c.Titel, "Week");
  EXPECT_EQ(c.FontSize, 14);
  EXPECT_EQ(c.FontName, "Arial");
  EXPECT_TRUE(c.VanafDatum.isEmpty());
  EXPECT_TRUE(c.SelectionKey.isEmpty());
  EXPECT_TRUE(c.Uitvoer["Product"]);
  EXPECT_FALSE(c.Uitvoer["Duur"]);
  EXPECT_TRUE(c.Uitvoer["Activiteit"]);  // the default of a missing key

  // A file that does not exist gives every default.
  hb::TPrintChoices d = c;
  // A missing file resets every choice to its default rather than keeping the earlier values.
  hb::LoadPresetFile(dir.filePath("Nergens.qrp"), d);
  EXPECT_EQ(d.SubKey, "Activiteit");
  EXPECT_EQ(d.Titel, "Urenverantwoording");
  EXPECT_FALSE(d.Details);
}

// Saving goes through a scratch file named with ".~part". A folder with that name makes the save
// fail, the error names the file, and the old preset stays unchanged.
TEST_F(PresetFile, AFailedSaveLeavesTheOldPreset) {
  const QString file = dir.filePath("Oud.urp");
  ASSERT_TRUE(hbtest::WriteFile(file, "[Opties]\r\nTitel=Oud\r\n"));
  // The scratch copy cannot be made: a folder has its name.
  ASSERT_TRUE(QDir(dir.path()).mkdir("Oud.urp.~part"));
  QString error;
  EXPECT_FALSE(hb::SavePresetFile(file, hb::DefaultPrintChoices(QDate(2005, 3, 10)), error));
  EXPECT_TRUE(error.contains("Oud.urp"));
  EXPECT_EQ(hbtest::ReadFile(file), "[Opties]\r\nTitel=Oud\r\n");
}

}  // namespace
