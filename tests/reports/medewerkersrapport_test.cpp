// The employee balance report: its period rules, the whole-week question, and the report of
// two employees over four weeks on a real data folder, read back from a PDF.
#include "reports/medewerkersrapport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/expfuncs.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "platform/dialogservice.h"
#include "platform/frmreportpreview.h"
#include "platform/printersetup.h"
#include "platform/reportoutput.h"
#include "platform/reportpreview.h"
#include "reports/clickindicator.h"
#include "reports/frmafdrukkenmedewerkersrapport.h"
#include "reports/generatereport.h"
#include "reports/printtable.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"

namespace {

using hb::TBalancePeriod;
using hb::TBalancePreset;

QDate D(int y, int m, int d) {
  return QDate(y, m, d);
}

TEST(BalancePeriod, DefaultsAndPresetsCoverWholeWeeksUpToLastWeek) {
  const QDate wednesday = D(2004, 3, 10);
  struct {
    const char* name;
    TBalancePeriod period;
    TBalancePeriod expected;
  } cases[] = {
      {"default", hb::DefaultBalancePeriod(wednesday), {D(2003, 12, 29), D(2004, 3, 7)}},
      {"week",
       hb::PresetBalancePeriod(TBalancePreset::LastWeek, wednesday),
       {D(2004, 3, 1), D(2004, 3, 7)}},
      // 14 days ago is 25 February: its quarter starts on Thursday 1 January.
      {"quarter",
       hb::PresetBalancePeriod(TBalancePreset::LastQuarter, wednesday),
       {D(2003, 12, 29), D(2004, 3, 7)}},
      {"half year",
       hb::PresetBalancePeriod(TBalancePreset::LastHalfYear, D(2004, 7, 20)),
       {D(2004, 6, 28), D(2004, 7, 18)}},
      {"year",
       hb::PresetBalancePeriod(TBalancePreset::ThisYear, D(2005, 6, 15)),
       {D(2005, 1, 3), D(2005, 6, 12)}},
      // Seven days ago lies before week 1 of its own year (2 January 2021, week 1 starts on
      // the 4th): the year before, never a period that runs backwards.
      {"early january", hb::DefaultBalancePeriod(D(2021, 1, 9)), {D(2019, 12, 30), D(2021, 1, 3)}},
      {"snap", hb::SnapToWeeks({D(2004, 3, 10), D(2004, 3, 10)}), {D(2004, 3, 8), D(2004, 3, 14)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.period.From, c.expected.From) << c.name;
    EXPECT_EQ(c.period.To, c.expected.To) << c.name;
  }
}

TEST(BalancePeriod, WholeWeekQuestion) {
  const QDate today = D(2004, 3, 10);  // last week ends on Sunday 7 March
  const QString question =
      "Periode bestaat niet uit volledige weken \n Corrigeren naar 01-03-2004 t/m 07-03-2004 ?";
  struct {
    const char* name;
    TBalancePeriod period;
    const char* answer;  // empty: no question expected
    bool runs;
    TBalancePeriod after;
    const char* message;  // the question, or the refusal
  } cases[] = {
      {"whole weeks", {D(2004, 2, 2), D(2004, 3, 7)}, "", true, {D(2004, 2, 2), D(2004, 3, 7)}, ""},
      {"yes",
       {D(2004, 3, 1), D(2004, 3, 14)},
       "yes",
       true,
       {D(2004, 3, 1), D(2004, 3, 7)},
       nullptr},
      {"no", {D(2004, 3, 1), D(2004, 3, 14)}, "no", true, {D(2004, 3, 1), D(2004, 3, 14)}, nullptr},
      {"cancel",
       {D(2004, 3, 1), D(2004, 3, 14)},
       "cancel",
       false,
       {D(2004, 3, 1), D(2004, 3, 14)},
       nullptr},
      // Only this week: the proposal ends before it starts.
      {"reversed",
       {D(2004, 3, 8), D(2004, 3, 14)},
       "yes",
       false,
       {D(2004, 3, 8), D(2004, 3, 7)},
       "Ongeldig datumbereik ingevuld"},
  };
  for (const auto& c : cases) {
    hb::TScriptedDialogs dialogs;
    dialogs.QueueScript(c.answer);
    TBalancePeriod period = c.period;
    EXPECT_EQ(hb::ConfirmWholeWeeks(period, today), c.runs) << c.name;
    EXPECT_EQ(period.From, c.after.From) << c.name;
    EXPECT_EQ(period.To, c.after.To) << c.name;
    if (QString(c.answer).isEmpty()) {
      EXPECT_TRUE(dialogs.Shown().isEmpty()) << c.name;
      continue;
    }
    ASSERT_GE(dialogs.Shown().size(), 1) << c.name;
    if (c.period.From != D(2004, 3, 8)) {
      EXPECT_EQ(dialogs.Shown()[0].text, question) << c.name;
    }
    EXPECT_EQ(dialogs.Shown()[0].kind, hb::TDialogKind::QuestionCancel) << c.name;
    if (c.message) {
      EXPECT_EQ(dialogs.LastText(), c.message) << c.name;
    }
  }
}

double At(const QDate& day, int h, int m = 0) {
  return hb::DateToMoment(day) + (h * 60 + m) / 1440.0;
}
QString Stamp(double moment) {
  return QString::number(qint64((moment - hb::kEpoch) * 86400 + 0.5)).rightJustified(12);
}

class BalanceReportData : public ::testing::Test {
 protected:
  void SetUp() override {
    hb::ResetApplicationTermination();
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    hb::LoadFlexFields();
    hb::RegisterProgramFunctions();  // WEEKNRSTR of the work table's order
    SetReference("Medewerker1", "40");
    SetReference("Medewerker2", "32");
    hb::ReloadAll();
    hb::CurrentMedewerker().AssignEmployee(hb::LoginMedewerker());
    // Four weeks of March 2005 (weeks 9 to 12): Medewerker1 books 8 hours a day on the
    // weekdays, one hour less on every Friday of the last two weeks; Medewerker2 books 6
    // hours a day, Monday to Thursday, and one provisional hour that does not count.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
      const int dow = day.dayOfWeek();
      if (dow <= 5) AddRow(1, At(day, 8), At(day, (dow == 5 && day > D(2005, 3, 13)) ? 15 : 16));
      if (dow <= 4) AddRow(2, At(day, 9), At(day, 15));
    }
    AddRow(2, At(D(2005, 3, 18), 9), At(D(2005, 3, 18), 10), true);
  }
  void TearDown() override {
    dm.reset();
    hb::ResetApplicationTermination();
  }

  void SetReference(const QString& name, const QString& hours) {
    hb::TDbfDataSet& stam = dm->tblStam;
    for (stam.First(); !stam.Eof(); stam.Next()) {
      if (stam.FieldByName("OBJECT")->AsString().trimmed() != name) continue;
      stam.Edit();
      stam.FieldByName("REFERUREN")->SetAsString(hours);
      stam.Post();
      return;
    }
  }

  void AddRow(qint64 employee, double start, double stop, bool provisional = false) {
    hb::TDbfDataSet& uren = dm->tblUren;
    uren.Append();
    uren.FieldByName("MEDEWERKER")->SetAsString(hb::TdmDBase::IdText(employee));
    uren.FieldByName("KLANT")->SetAsString(hb::TdmDBase::IdText(4));
    uren.FieldByName("ACTIVITEIT")->SetAsString(hb::TdmDBase::IdText(7));
    uren.FieldByName("PRODUCT")->SetAsString(hb::TdmDBase::IdText(10));
    uren.FieldByName("START")->SetAsString(Stamp(start));
    uren.FieldByName("STOP")->SetAsString(Stamp(stop));
    uren.FieldByName("STATUS")->SetAsString(provisional ? "V" : " ");
    uren.Post();
  }

  // The report's pages as pdftotext reads them, one line per text line, blanks collapsed.
  QStringList Lines(hb::TBalanceType type) {
    hb::TBalanceSettings s;
    s.Period = {from, to};
    s.UserRange = 2;
    s.Type = type;
    hb::TReport& r = hb::Report();
    EXPECT_TRUE(work.Fill(hb::DateToMoment(from), hb::DateToMoment(to)));
    hb::SetupBalanceReport(r, s);
    work.SetOrder(r.MainHeading, r.SubHeading);
    hb::TDbfReportRows rows(work.tblTmpPrint);
    auto doc = hb::DmGenerateReport().Build(r, hb::TPageLayout(), rows, hb::TBuildMode::Preview);
    work.CloseAndDelete();
    if (!doc) return {"no report"};
    const QString pdf = out.filePath("saldo.pdf");
    QString error;
    EXPECT_TRUE(hb::SavePdf(*doc, pdf, error)) << error.toStdString();
    if (qEnvironmentVariableIsSet("HB_REPORT_PNG"))
      hb::RenderPageImage(*doc, 0, 96)
          .save(
              QString("%1/saldo-%2.png").arg(qEnvironmentVariable("HB_REPORT_PNG")).arg(int(type)));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
      if (!line.trimmed().isEmpty()) lines << line.simplified();
    return lines;
  }

  const QDate from = D(2005, 2, 28), to = D(2005, 3, 27);
  hbtest::TProgramFolder folder;
  hb::TVrtDbfDataSet vrt;
  std::unique_ptr<hb::TdmDBase> dm;
  hb::TdmPrintTable work;
  QTemporaryDir out;
};

TEST_F(BalanceReportData, PerEmployeeAndPerWeekWithReferenceHoursAndBalances) {
  const QStringList perEmployee = Lines(hb::TBalanceType::PerEmployee);
  const QString joined = perEmployee.join('\n');
  for (const char* line : {
           "Medewerker Rapport",
           "Medewerker1",
           "Weeknr Duur ReferUren Saldo",
           "2005 / 09 40:00 40:00 0:00",
           "2005 / 11 39:00 40:00 -1:00",
           "2005 / 12 39:00 40:00 -1:00",
           "Medewerker1 158:00 160:00 -2:00",
           "Medewerker2",
           "2005 / 10 24:00 32:00 -8:00",
           "Medewerker2 96:00 128:00 -32:00",
           "Totaal generaal 254:00 288:00 -34:00",
       })
    EXPECT_TRUE(perEmployee.contains(line)) << line << "\n" << joined.toStdString();
  EXPECT_TRUE(joined.contains("28-02-2005 t/m 27-03-2005")) << joined.toStdString();

  const QStringList perWeek = Lines(hb::TBalanceType::PerWeek);
  const QString weeks = perWeek.join('\n');
  for (const char* line : {
           "Medewerker Duur ReferUren Saldo",
           "Medewerker1 39:00 40:00 -1:00",
           "Medewerker2 24:00 32:00 -8:00",
           "2005 / 12 63:00 72:00 -9:00",
           "Totaal generaal 254:00 288:00 -34:00",
       })
    EXPECT_TRUE(perWeek.contains(line)) << line << "\n" << weeks.toStdString();
}

// The window: the rules of its controls, and a run from "Scherm" to the preview.
TEST_F(BalanceReportData, WindowKeepsWholeWeeksAndRunsToThePreview) {
  hb::TScriptedDialogs dialogs;
  hb::TdmPrintTable shared;  // the program's work table module
  hb::TfrmAfdrukkenMedewerkersRapport frm;
  frm.SetToday(D(2005, 3, 30));
  QStringList previewed;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* preview = qobject_cast<hb::TfrmReportPreview*>(QApplication::activeModalWidget());
    if (!preview || !preview->isVisible()) return;
    for (const auto& page : preview->Preview()->Document()->Pages) previewed << page.Texts();
    preview->reject();
  });
  watch.start();
  auto* users = frm.findChild<QGroupBox*>("radgrpMedewerkers");
  auto* type = frm.findChild<QGroupBox*>("radgrpType");
  auto* van = frm.findChild<QDateEdit*>("edtVanafDatum");
  auto* tot = frm.findChild<QDateEdit*>("edtTotDatum");
  QTimer::singleShot(0, &frm, [&] {
    // TEST was added with access "B": own hours, the department's, everyone's.
    const auto radios = users->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    EXPECT_TRUE(radios[0]->isVisible());
    EXPECT_EQ(radios[2]->text(), "Iedereen");
    EXPECT_TRUE(radios[0]->isChecked());
    EXPECT_FALSE(type->isEnabled());
    EXPECT_EQ(van->date(), D(2005, 1, 3));
    EXPECT_EQ(tot->date(), D(2005, 3, 27));
    EXPECT_EQ(frm.findChild<QLabel*>("lblVanafWeek")->text(), "2005 / 01");

    hbtest::ClickIndicator(radios[2]);
    EXPECT_TRUE(type->isEnabled());
    if (qEnvironmentVariableIsSet("HB_REPORT_PNG"))
      frm.grab().save(qEnvironmentVariable("HB_REPORT_PNG") + "/frmsaldo.png");
    QTest::mouseClick(frm.findChild<QPushButton*>("btnAfgelopenKwartaal"), Qt::LeftButton);
    EXPECT_EQ(van->date(), D(2004, 12, 27));  // the week of 1 January 2005
    // A typed date moves to its week once the edit is done.
    van->setFocus();
    van->setDate(D(2005, 3, 2));
    EXPECT_EQ(van->date(), D(2005, 3, 2));
    QMetaObject::invokeMethod(van, "editingFinished");
    EXPECT_EQ(van->date(), D(2005, 2, 28));
    EXPECT_EQ(frm.findChild<QLabel*>("lblVanafWeek")->text(), "2005 / 09");

    // The report font from the font dialog, offered from 6 to 14 points.
    dialogs.QueueFont(QFont("Courier New", 10));
    QTest::mouseClick(frm.findChild<QPushButton*>("btnLettertype"), Qt::LeftButton);
    EXPECT_EQ(frm.Settings(true).FontName, "Courier New");
    EXPECT_EQ(frm.Settings(true).FontSize, 10);
    dialogs.Clear();

    QTest::mouseClick(frm.findChild<QPushButton*>("btnPreview"), Qt::LeftButton);
    EXPECT_TRUE(frm.isVisible());  // "Scherm" keeps the window open
    EXPECT_TRUE(frm.findChild<QPushButton*>("btnSluiten")->isEnabled());
    EXPECT_FALSE(frm.findChild<QWidget*>("gaugeTmpDB")->isVisible());
    frm.reject();
  });
  frm.exec();
  EXPECT_TRUE(dialogs.Shown().isEmpty()) << dialogs.Texts().join('\n').toStdString();
  EXPECT_TRUE(previewed.contains("Totaal generaal")) << previewed.join('|').toStdString();
  EXPECT_TRUE(previewed.contains("-34:00")) << previewed.join('|').toStdString();
  EXPECT_TRUE(shared.FileName().isEmpty());  // the work table is gone again

  // "Afdrukken" with a period into this week: Cancel on the question, and the window closes.
  dialogs.Queue(hb::TDialogAnswer::Cancel);
  QTimer::singleShot(0, &frm, [&] {
    tot->setDate(D(2005, 3, 30));
    QMetaObject::invokeMethod(tot, "editingFinished");
    QTest::mouseClick(frm.findChild<QPushButton*>("btnAfdrukken"), Qt::LeftButton);
  });
  EXPECT_EQ(frm.exec(), QDialog::Accepted);
  ASSERT_EQ(dialogs.Shown().size(), 1);
  EXPECT_TRUE(dialogs.LastText().startsWith("Periode bestaat niet uit volledige weken"));
  // Later showings keep the period.
  QTimer::singleShot(0, &frm, [&] { frm.reject(); });
  frm.exec();
  EXPECT_EQ(tot->date(), D(2005, 4, 3));

  // "Afdrukken" with whole weeks: the report goes to the printer (here a PDF file) and the
  // window closes.
  const QString pdf = out.filePath("afgedrukt.pdf");
  hb::ProgramPrinter().setOutputFileName(pdf);
  dialogs.Clear();
  QTimer::singleShot(0, &frm, [&] {
    frm.SetPeriod({D(2005, 2, 28), D(2005, 3, 27)});
    hbtest::ClickIndicator(users->findChildren<QRadioButton*>().value(2));
    QTest::mouseClick(frm.findChild<QPushButton*>("btnAfdrukken"), Qt::LeftButton);
  });
  EXPECT_EQ(frm.exec(), QDialog::Accepted);
  hb::ProgramPrinter().setOutputFileName(QString());
  EXPECT_TRUE(dialogs.Shown().isEmpty()) << dialogs.Texts().join('\n').toStdString();
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(60000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
  EXPECT_TRUE(text.contains("Totaal generaal 254:00 288:00 -34:00")) << text.toStdString();
}

}  // namespace
