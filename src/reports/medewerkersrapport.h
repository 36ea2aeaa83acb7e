// The employee balance report: per employee and week the booked hours against the
// employee's reference hours, with the balance, through the hours report generator.
//
//   TBalancePeriod p = DefaultBalancePeriod(today);        // week 1 of this year .. last week
//   p = PresetBalancePeriod(TBalancePreset::LastQuarter, today);
//   if (!ConfirmWholeWeeks(p, today)) return;              // may propose whole weeks
//   TBalanceSettings s{...};
//   RunBalanceReport(s, work, progress);                   // fill, order, run, delete
//
// Periods consist of whole ISO weeks, Monday to Sunday; "last week" is the week before the
// week of today.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace hb {

class TReport;
class TdmPrintTable;

struct TBalancePeriod {
  QDate From, To;
  bool operator==(const TBalancePeriod&) const = default;
};

// The Sunday that ends last week: the end of the week of the date seven days ago.
QDate EndOfLastWeek(const QDate& today);

// The Monday of ISO week 1 of the calendar year of date; when date lies before it (in the
// last week of the year before), that of the year before, so the period never runs backwards.
QDate YearWeek1Start(const QDate& date);

// The period a window starts with: week 1 of the year of the date seven days ago up to the
// end of last week.
TBalancePeriod DefaultBalancePeriod(const QDate& today);

// The period buttons, all ending at the end of last week.
enum class TBalancePreset {
  LastWeek,      // the Monday of last week
  LastQuarter,   // the week of the first day of the quarter of the date fourteen days ago
  LastHalfYear,  // the week of 1 January or 1 July before the date fourteen days ago
  ThisYear,      // week 1 of the year of the date seven days ago
};
TBalancePeriod PresetBalancePeriod(TBalancePreset preset, const QDate& today);

// Both ends moved out to whole weeks: the Monday of the from date's week, the Sunday of the
// to date's week.
TBalancePeriod SnapToWeeks(const TBalancePeriod& period);

// The check before every run. A period of whole weeks that ends no later than last week
// runs as it is. Otherwise the whole weeks up to the end of last week at the latest are
// proposed ("Periode bestaat niet uit volledige weken ..."): Yes takes them, No keeps the
// period, Cancel (false) does not run. A period whose start then lies after its end is
// refused with "Ongeldig datumbereik ingevuld" (false).
bool ConfirmWholeWeeks(TBalancePeriod& period, const QDate& today);

enum class TBalanceType { PerEmployee, PerWeek };

struct TBalanceSettings {
  TBalancePeriod Period;
  int UserRange = 0;  // position in the user range list: own, the department, everyone
  TBalanceType Type = TBalanceType::PerEmployee;
  QString FontName = "Arial";
  int FontSize = 8;
  bool Preview = true;  // false: the printer
};

// The report settings of a balance report run: title "Medewerker Rapport", headings
// employee / week number (or the reverse), the sub heading with duration, reference hours
// and balance as columns, the current employee, provisional records left out, every
// classification included, the three totals, portrait, no text file.
void SetupBalanceReport(TReport& report, const TBalanceSettings& settings);

// The whole run: the work table filled for the period, ordered on the headings, the report
// run, the work table deleted. step is called before the report with the number of
// records of the work table (0 while the fill runs) and then once per record. False when
// nothing was reported (cancelled, no data, failure: each says so).
bool RunBalanceReport(const TBalanceSettings& settings, TdmPrintTable& work,
                      const std::function<void(int position, int count)>& step);

}  // namespace hb
