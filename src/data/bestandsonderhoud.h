// What the file maintenance window decides, without a screen: the texts and initial inputs of
// its five pages and the run of one page's operation.
//
//   TOnderhoudInputs in = DefaultInputs(dm, opOpschonen, QDate::currentDate());
//   in.OnlyWithItem = true; in.TypeEntry = TypeEntries().at(0); in.Item = "Shop";
//   RunOnderhoud(dm, opOpschonen, in);   // logs the row counts before and after
//
// Pages: 0 reindex, 1 optimise, 2 clean up, 3 master data check, 4 merge master data.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

namespace hb {

class TdmDBase;

enum TOnderhoudPage {
  opHerindexeren = 0,
  opOptimaliseren = 1,
  opOpschonen = 2,
  opControleStamgegevens = 3,
  opSamenvoegen = 4,
};
constexpr int kOnderhoudPages = 5;

struct TOnderhoudInputs {
  double From = 0;  // dates (moments at 00:00)
  double To = 0;
  bool OnlyWithItem = false;  // clean up: only records of one item
  QString TypeEntry;          // "K - Klant"; empty: none chosen
  QString Item;               // clean up: the item; merge: the item that goes
  QString NewItem;            // merge: the item that stays
  int Action = 0;             // check: 0 report, 1 relink, 2 delete
};

// The selector entries, in page order.
QStringList OnderhoudPageNames();
// "K - ", "A - ", "P - ", "M - ", "G - " each followed by the caption (without "&") of the
// customer, activity, product, employee or department field.
QStringList OnderhoudTypeEntries();
// The type letter of an entry (its first character); a space when none is chosen.
QChar OnderhoudTypeLetter(const QString& entry);
// The display names of all items of the entry's type, the list reloaded first.
QStringList OnderhoudItemNames(const QString& entry);
// The three lines of the reindex page: each table's row count after a tab.
QString OnderhoudFileInfo(TdmDBase& dm);
// The date of the first hour record in START order; today when there is none.
double FirstHourDate(TdmDBase& dm, const QDate& today);
// The inputs a page starts with when it is shown.
TOnderhoudInputs DefaultInputs(TdmDBase& dm, int page, const QDate& today);
// "&Start" of a page: logs the row counts, runs the page's operation, logs them again.
void RunOnderhoud(TdmDBase& dm, int page, const TOnderhoudInputs& inputs);
// "&Toon Log": the program's log file with its associated program.
bool ShowOnderhoudLog();
// Whether the logged-in employee may run file maintenance: an administrator is an employee
// with access "B" (whole company); while no employee has "B", everyone is.
bool OnderhoudAllowed();

}  // namespace hb
