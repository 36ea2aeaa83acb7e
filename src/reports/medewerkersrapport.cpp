/*
 * Works out the balance report's periods in whole weeks from today's date, checks a chosen period
 * with the user, and runs the employee balance report. Every preset ends at EndOfLastWeek and
 * starts on the Monday of a week. ConfirmWholeWeeks is meant to pass before RunBalanceReport is
 * called. RunBalanceReport fills the print work table, writes the shared Report() settings through
 * SetupBalanceReport, orders the table on the two headings and hands the rows to the generator.
 */
#include "reports/medewerkersrapport.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

#include "data/flexfields.h"
#include "data/stamlists.h"
#include "platform/dialogservice.h"
#include "reports/generatereport.h"
#include "reports/printtable.h"
#include "util/calendarfuncs.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/pathcontext.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmAfdrukkenMedewerkersRapport", text);
}

QString ShortDate(const QDate& date) {
  return DateText(DateToMoment(date));
}

// The logo of the report header: [Paths] ProgramLogo, a relative name taken from the folder
// the setting belongs to.
QString LogoFile() {
  const QString value = ProgramIni().ReadString("Paths", "ProgramLogo", "HBOOK.BMP");
  // An empty setting means the report has no logo.
  if (value.isEmpty()) return QString();
  // Backslashes become slashes so that a Windows-style path in the setting still resolves here.
  const QString name = QDir::fromNativeSeparators(QString(value).replace('\\', '/'));
  if (QDir::isAbsolutePath(name)) return name;
  return QDir(PathBaseFor("Paths", "ProgramLogo")).filePath(name);
}

// The report's own employee: the shown one, as the master data list holds him.
TStamObjPtr CurrentEmployee() {
  const TMedewerker& current = CurrentMedewerker();
  // When the shown employee is missing from the master list, a copy with the same ID stands in for
  // him.
  if (TStamObjPtr listed = StamMedewerkers().FindById(current.ID)) return listed;
  auto copy = std::make_shared<TStamObj>(nullptr, stMedewerker);
  copy->Assign(current);
  copy->ID = current.ID;
  return copy;
}

}  // namespace

QDate EndOfLastWeek(const QDate& today) {
  // For a Wednesday, seven days back is last week's Wednesday, whose week end is the Sunday before
  // this week.
  return WeekEnd(today.addDays(-7));
}

QDate YearWeek1Start(const QDate& date) {
  const QDate start = Week1Start(date.year());
  // Early in January the date can lie before its own year's week 1, and the year before is then
  // used.
  return start <= date ? start : Week1Start(date.year() - 1);
}

TBalancePeriod DefaultBalancePeriod(const QDate& today) {
  return PresetBalancePeriod(TBalancePreset::ThisYear, today);
}

TBalancePeriod PresetBalancePeriod(TBalancePreset preset, const QDate& today) {
  const QDate lastWeek = today.addDays(-7);
  const QDate twoWeeks = today.addDays(-14);
  QDate from;
  switch (preset) {
    case TBalancePreset::LastWeek:
      from = lastWeek;
      break;
    case TBalancePreset::LastQuarter:
      // Worked example: for May, (5 - 1) / 3 * 3 + 1 gives 4, so the period starts on 1 April.
      from = QDate(twoWeeks.year(), (twoWeeks.month() - 1) / 3 * 3 + 1, 1);
      break;
    case TBalancePreset::LastHalfYear:
      from = QDate(twoWeeks.year(), twoWeeks.month() <= 6 ? 1 : 7, 1);
      break;
    case TBalancePreset::ThisYear:
      from = YearWeek1Start(lastWeek);
      break;
  }
  // Each preset's start is moved back to its week's Monday.
  return {WeekStart(from), EndOfLastWeek(today)};
}

TBalancePeriod SnapToWeeks(const TBalancePeriod& period) {
  return {period.From.isValid() ? WeekStart(period.From) : period.From,
          period.To.isValid() ? WeekEnd(period.To) : period.To};
}

bool ConfirmWholeWeeks(TBalancePeriod& period, const QDate& today) {
  const QDate end = EndOfLastWeek(today);
  // ISO weekday 1 is Monday and 7 is Sunday.
  const bool whole = IsoDayOfWeek(period.From) == 1 && IsoDayOfWeek(period.To) == 7;
  if (!whole || period.To > end) {
    const TBalancePeriod proposal{WeekStart(period.From), std::min(WeekEnd(period.To), end)};
    const QString text =
        Tr("Periode bestaat niet uit volledige weken %1 Corrigeren naar %2 t/m %3 ?")
            .arg(QString("\n"), ShortDate(proposal.From), ShortDate(proposal.To));
    switch (Dialogs().QuestionCancel(ProgramTitle(), text)) {
      case TDialogAnswer::Yes:
        period = proposal;
        break;
      case TDialogAnswer::No:
        break;
      // Cancel, or any other answer, stops the run and leaves the period unchanged.
      default:
        return false;
    }
  }
  // The proposal ends at last week: a period that starts this week would run backwards.
  if (period.From > period.To) {
    Dialogs().Warning(ProgramTitle(), Tr("Ongeldig datumbereik ingevuld"));
    return false;
  }
  return true;
}

void SetupBalanceReport(TReport& r, const TBalanceSettings& s) {
  r.FromDate = DateToMoment(s.Period.From);
  r.ToDate = DateToMoment(s.Period.To);
  r.Title = Tr("Medewerker Rapport");
  r.SelectionField = nullptr;
  r.SelectionText.clear();
  const bool perEmployee = s.Type == TBalanceType::PerEmployee;
  r.MainHeading = perEmployee ? &FlexFldMedewerker() : &FlexFldWeeknr();
  r.SubHeading = perEmployee ? &FlexFldWeeknr() : &FlexFldMedewerker();
  r.Employee = CurrentEmployee();
  r.Details = false;
  r.IncludeProvisional = false;
  r.IncludeNonDirect = true;
  r.UserRange = s.UserRange;
  r.NewPagePerMainGroup = false;
  r.Landscape = false;
  r.LogoFile = LogoFile();
  r.FontName = s.FontName;
  r.FontSize = s.FontSize;
  r.SubTotals = r.MainTotals = r.PrintGrandTotal = true;
  r.PageSubTotals = false;
  r.ScreenOrFile = s.Preview;
  r.OutputFile.clear();
  r.Columns = {r.SubHeading, &FlexFldDuur(), &FlexFldReferUren(), &FlexFldSaldo()};
}

bool RunBalanceReport(const TBalanceSettings& s, TdmPrintTable& work,
                      const std::function<void(int position, int count)>& step) {
  TReport& r = Report();
  // Clearing the filter makes the work table accept every row, since Accepts passes all rows when
  // FilterField is empty.
  r.Columns.clear();
  work.FilterField.clear();
  work.FilterText.clear();
  try {
    // Fill returns false when it is cancelled. It has already deleted its own table then, and the
    // deleter below does not exist yet.
    if (!work.Fill(DateToMoment(s.Period.From), DateToMoment(s.Period.To))) return false;
    struct TDelete {
      TdmPrintTable& work;
      // Deletes the work table on every exit after a successful fill, including exceptions.
      ~TDelete() { work.CloseAndDelete(); }
    } deleteAfterwards{work};
    const int count = work.tblTmpPrint.RecordCount();
    if (step) step(0, count);
    SetupBalanceReport(r, s);
    int position = 0;
    // The lambda holds position by reference, so it is cleared on each way out before position
    // goes out of scope.
    r.Progress = [&](TReport&) {
      if (step) step(++position, count);
    };
    // This must follow SetupBalanceReport, because that call sets the headings that the order
    // uses.
    work.SetOrder(r.MainHeading, r.SubHeading);
    TDbfReportRows rows(work.tblTmpPrint);
    const bool done = DmGenerateReport().Run(r, rows);
    r.Progress = nullptr;
    return done;
  } catch (const std::exception& e) {
    r.Progress = nullptr;
    // A failure in Fill, SetOrder or the run ends up here as an error box, and the run reports
    // false.
    Dialogs().Error(ProgramTitle(), QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace hb
