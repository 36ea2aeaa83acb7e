/*
 * Pure calculations behind the main window that need no screen. They cover zoom steps and their
 * captions, cell sizes, week blocking from the program ini, week tabs and headings, the text shown
 * while a selection is dragged, and the colours and caption markup of a block. They also cover the
 * texts for failed stores and unbookable pastes, the week totals, the period Insert proposes, and
 * the update-check address. Moments are doubles counted in days, with the time of day as the
 * fraction. NowMoment reads a clock that SetNowClock can replace; while none is set it reads the
 * system time.
 */
#include "app/mainlogic.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUrl>
#include <cmath>

#include "data/flexfields.h"
#include "data/medewerker.h"
#include "data/stamlists.h"
#include "data/stamtypes.h"
#include "platform/inifile.h"
#include "timereg/actielist.h"
#include "timereg/actierec.h"
#include "timereg/mainobj.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/formats.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmMain", text);
}

int Round(double v) {
  // This rounds half up, so ZoomedOut(100) gives Round(66.67) = 67.
  return static_cast<int>(std::floor(v + 0.5));
}

double DateOf(double moment) {
  // The small tolerance lets a moment a hair below midnight, caused by floating-point error, count
  // as the next day.
  return std::floor(moment + 1e-9);
}

std::function<double()>& Clock() {
  // This starts empty, so NowMoment falls back to the system time until SetNowClock sets a clock.
  static std::function<double()> clock;
  return clock;
}

}  // namespace

// --- zoom -------------------------------------------------------------------------------

int ZoomedIn(int zoom) {
  return qMin(Round(zoom * 1.5), kZoomMax);
}

int ZoomedOut(int zoom) {
  return qMax(Round(zoom / 1.5), kZoomMin);
}

QString ZoomInCaption(int zoom) {
  return Tr("In&zoomen") + " " + QString::number(ZoomedIn(zoom)) + "%";
}

QString ZoomOutCaption(int zoom) {
  return Tr("Uitz&oomen") + " " + QString::number(ZoomedOut(zoom)) + "%";
}

int FitCellSize(int available, int count, int zoom, int current) {
  if (count <= 0) return current;
  // The available space is divided by count in integers before zoom is applied. For example, 700
  // px over 7 columns at zoom 150 gives 100 * 1.5 = 150.
  const int size = Round((available / count) * zoom / 100.0);
  return size >= 1 ? size : current;
}

// --- weeks ------------------------------------------------------------------------------

bool IsWeekBlocked(const TIniFile& ini, double weekStart, bool administrator) {
  if (!ini.ReadBool("Block", "Enabled", false)) return false;
  // Administrators are exempt only when NoBlockAdmin is on.
  if (administrator && ini.ReadBool("Block", "NoBlockAdmin", false)) return false;
  const double blockDate = StampToDateTime(ini.ReadString("Block", "Date", "0"));
  return weekStart < blockDate;
}

bool IsDayBlocked(const TIniFile& ini, double moment, bool administrator) {
  const QDate day = MomentToDate(moment);
  // Because dayOfWeek runs from 1 (Monday) to 7 (Sunday), 1 - dayOfWeek steps back to that ISO
  // week's Monday; a Sunday steps back 6 days.
  return IsWeekBlocked(ini, DateToMoment(day.addDays(1 - day.dayOfWeek())), administrator);
}

QDate WeekStartOfTab(int index, const QDate& calendarDate) {
  // The planner's week starts on Sunday, so a Sunday is treated as the Monday after it and falls
  // in the following ISO week.
  const QDate d = calendarDate.dayOfWeek() == 7 ? calendarDate.addDays(1) : calendarDate;
  const int year = IsoYear(d);
  // Tab 0 shows the last week of the previous ISO year and tab 54 shows week 1 of the next year.
  // Any other index is taken as a week number and clamped to the weeks in the year.
  if (index <= 0) return IsoWeekStart(year - 1, IsoWeeksInYear(year - 1));
  if (index >= 54) return IsoWeekStart(year + 1, 1);
  return IsoWeekStart(year, qMin(index, IsoWeeksInYear(year)));
}

int FirstVisibleTab(int index) {
  if (index <= 3) return 0;
  // Three tabs are kept to the left of the selected one, with 48 as the highest first tab: index
  // 10 gives 7, and 53 gives 48.
  if (index - 3 <= 48) return index - 3;
  return 48;
}

QString WeekLabelText(int week, const QDate& monday) {
  return Tr("week %1:  %2  -  %3")
      .arg(week)
      .arg(DateText(DateToMoment(monday)), DateText(DateToMoment(monday.addDays(6))));
}

QStringList ColumnHeadings(const QDate& monday) {
  QStringList headings;
  for (int i = 0; i < 7; ++i) {
    // Column i shows the date monday + i - 1, so column 0 is the Sunday before monday.
    headings << DayName(i + 1, false) + " - " + QString::number(monday.addDays(i - 1).day());
  }
  return headings;
}

QString DragSelectionText(const TMainObj& m, const TXRect& r) {
  const QString days = Tr("ZoMaDiWoDoVrZa");
  // The translated string holds two letters per day, starting with Sunday. The column is clamped
  // to 0..6 so it never reads past the string.
  auto abbrev = [&days](int column) { return days.mid(qBound(0, column, 6) * 2, 2); };
  QString text = abbrev(r.Left);
  if (r.Left != r.Right) text += "-" + abbrev(r.Right);
  // Bottom + 1 is used so the end time is the end of the last selected row, not its start.
  return text + "  " + m.RowToTimeStr(r.Top) + "-" + m.RowToTimeStr(r.Bottom + 1);
}

// --- blocks -----------------------------------------------------------------------------

TBlockLook ComposeLook(const TActieRec& rec, bool selected, const TBlockColors& colors) {
  TBlockLook look;
  // Selection overrides the provisional colour, which in turn overrides the normal action colour.
  look.Color = selected ? kSelectedColor : rec.Voorlopig ? colors.Temp : colors.Action;
  auto colourOf = [](const TStamObjPtr& item) -> TColor {
    // Only the low 24 bits of the item's colour are kept; a missing item gives 0.
    return item ? static_cast<TColor>(item->Kleur) & 0xFFFFFF : 0;
  };
  const bool klant = FlexFldKlant().InUse, activ = FlexFldActiviteit().InUse,
             prod = FlexFldProduct().InUse;
  if (klant) look.Bar1 = colourOf(rec.Klant);
  if (activ) look.Bar2 = colourOf(rec.Activiteit);
  if (prod) look.Bar3 = colourOf(rec.Product);

  // Names and the description are the user's text: shown as typed, never as markup.
  auto abbrev = [](const TStamObjPtr& item) {
    return item ? EscapeCaptionText(item->Afkorting) : QString();
  };
  auto name = [](const TStamObjPtr& item) {
    return item ? EscapeCaptionText(item->Naam) : QString();
  };
  const QString crlf = "\r\n";
  QString c;
  if (klant) c += "#B+#" "#C128#" + abbrev(rec.Klant);
  if (activ) {
    c += "#C#";
    // An empty activity or product abbreviation adds its colour tag but no " | " separator.
    if (!abbrev(rec.Activiteit).isEmpty()) c += " | " + abbrev(rec.Activiteit);
  }
  if (prod) {
    c += "#C15728640#";
    if (!abbrev(rec.Product).isEmpty()) c += " | " + abbrev(rec.Product);
  }
  c += "#C8421504#" "#HR#" "#C#" "#B-#";
  c += FormatMoment("hh:nn", rec.Start) + "-" + FormatMoment("hh:nn", rec.Stop) + crlf;
  if (colors.LongNames) {
    const struct {
      bool inUse;
      const char* tag;
      QString name;
    } names[] = {{klant, "#C128#", name(rec.Klant)},
                 {activ, "#C#", name(rec.Activiteit)},
                 {prod, "#C15728640#", name(rec.Product)}};
    for (const auto& n : names) {
      if (!n.inUse) continue;
      c += n.tag + n.name;
      // A blank name adds no line break, so a missing item leaves no empty line in the caption.
      if (!n.name.trimmed().isEmpty()) c += crlf;
    }
  }
  if (FlexFldWerkzaamheden().InUse) {
    c += "#C" + QString::number(colors.Font) + "#" + "#I+#" + EscapeCaptionText(rec.Werkz);
    if (!rec.Werkz.isEmpty()) c += crlf;
    c += "#I-##B+#";
    // The quantity is shown only when the quantity field is in use and the value is not zero.
    if (FlexFldAantal().InUse && rec.Aantal != 0) c += QString::number(rec.Aantal);
  }
  look.Caption = c;
  return look;
}

// --- storing -------------------------------------------------------------------------

QString FailedStoresText(const QStringList& stored, const QStringList& notStored,
                         const QStringList& reasons) {
  // When the only block was not stored, only the reasons are shown, without the stored and
  // not-stored lists.
  if (stored.isEmpty() && notStored.size() == 1) return reasons.join("\n");
  QString text;
  if (!stored.isEmpty()) text += Tr("Opgeslagen: %1").arg(stored.join(", ")) + "\n";
  text += Tr("Niet opgeslagen: %1").arg(notStored.join(", "));
  if (!reasons.isEmpty()) text += "\n\n" + reasons.join("\n");
  return text;
}

QString NotBookableText(const TActieRec& rec) {
  const struct {
    TFlexField& field;
    const TStamObjPtr& item;
    const TStamList& bookable;
  } parts[] = {{FlexFldKlant(), rec.Klant, AutorKlanten()},
               {FlexFldActiviteit(), rec.Activiteit, AutorActiviteiten()},
               {FlexFldProduct(), rec.Product, AutorProducten()}};
  for (const auto& p : parts) {
    // A field is skipped if it is not in use, the record has no item, the item's ID is 0, or the
    // item is in the employee's bookable list. The first field left is the one named.
    if (!p.field.InUse || !p.item || p.item->ID == 0 || p.bookable.FindById(p.item->ID)) continue;
    return Tr("%1 '%2' mag door %3 niet worden geboekt; er is niets geplakt.")
        .arg(p.field.CaptionStr(), p.item->Naam.trimmed(), CurrentMedewerker().Naam.trimmed());
  }
  return QString();
}

// --- totals -----------------------------------------------------------------------------

TTotals ComputeTotals(const QList<TTotalsBlock>& blocks, int slotsPerHour, bool exclVoorlopig,
                      bool exclOverhead, double normDays) {
  TTotals t;
  if (slotsPerHour <= 0) {
    t.TotalText = t.NormText = t.Hint = "???";
    return t;
  }
  auto indirect = [](const TStamObjPtr& item) { return item && item->Overhead != ohDirect; };
  for (const TTotalsBlock& b : blocks) {
    // Blocks with no record, or with a column outside Sunday to Saturday, are not counted.
    if (!b.Record || b.Column < 0 || b.Column > 6) continue;
    if (exclVoorlopig && b.Record->Voorlopig) continue;
    if (exclOverhead && (indirect(b.Record->Klant) || indirect(b.Record->Activiteit) ||
                         indirect(b.Record->Product)))
      continue;
    // Rows are converted to days. For example, rows 32..39 at 4 slots per hour are 8 rows, which
    // is 2 hours, or 8 / 4 / 24 = 0.0833 days.
    const double days = double(b.Bottom - b.Top + 1) / slotsPerHour / 24.0;
    t.Day[b.Column] += days;
    t.Week += days;
  }
  t.TotalText = DurationText(t.Week, true);
  t.NormText = DurationText(normDays, true);
  t.NormVisible = normDays > 0;
  const double minute = 1.0 / 1440;
  t.TotalColor = 0;
  if (t.NormVisible) {
    // A week within one minute of the norm on either side counts as exactly at the norm.
    if (t.Week < normDays - minute) {
      t.TotalColor = 0x000080;  // maroon
    } else if (t.Week <= normDays + minute) {
      t.TotalColor = 0;
    } else {
      t.TotalColor = 0x800080;  // purple
    }
  }
  QStringList lines;
  for (int d = 0; d < 7; ++d) {
    lines << DurationText(t.Day[d], true) + " " + DayName(d + 1, true);
    // A blank line follows Sunday and Friday, which sets the weekend days apart from the working
    // days in the hint.
    if (d == 0 || d == 5) lines << QString();
  }
  t.Hint = lines.join("\n");
  return t;
}

// --- Insert ------------------------------------------------------------------------------

TInsertSettings ReadInsertSettings(const TIniFile& ini) {
  TInsertSettings s;
  const double w = TMainObj::TimeStrToTime(ini.ReadString("Grid", "WerktijdBegin", "07:45"));
  // A start time that does not read as a time of day in [0, 1) falls back to 07:45.
  s.WorkStart = w >= 0 && w < 1 ? w : 7.75 / 24;
  s.WorkweekBegin = ini.ReadInteger("Grid", "WerkweekBegin", 1);
  // At least one slot is always proposed, whatever the ini holds.
  s.BookPeriods = qMax(1, ini.ReadInteger("ProgFunctions", "BookPeriods", 4));
  return s;
}

bool ProposeInsert(const TActieList& week, const TMainObj& m, bool firstInsert,
                   double rememberedMoment, double now, const TInsertSettings& s, TXRect& rect) {
  const double w = s.WorkStart;
  double q = week.LatestStop();
  if (firstInsert) {
    const double earliest = rememberedMoment != 0 ? rememberedMoment : DateOf(now) + w;
    q = qMax(q, earliest);
  } else if (q == 0) {
    const double monday = DateToMoment(WeekStart(MomentToDate(now)));
    // With WorkweekBegin 1 this is the `monday` date at work start, and 2 is the day after. The
    // result is rounded to a time block.
    q = m.RoundToTimeblock(0, monday - 1 + s.WorkweekBegin + w);
  }
  const int n = s.BookPeriods;
  q = week.NextFreeMoment(q);
  double e = m.AddTimeblocks(n, q);
  // A year of days is enough to find room; a full year means there is none.
  for (int tries = 0;; ++tries) {
    if (tries > 366) return false;
    // The end steps back one block at a time until the period is free. For example, with four
    // 15-minute blocks from 9:00 and a record starting at 9:30, e goes 10:00, 9:45, 9:30.
    while (e > q && DateOf(e) == DateOf(q) && !week.IsPeriodFree(-1, e, q)) {
      e = m.AddTimeblocks(-1, e);
    }
    // A period running past midnight is cut to one second before the end of q's day.
    if (DateOf(e) > DateOf(q)) e = DateOf(q) + (86399.0 / 86400);
    // A period that shrank to nothing is no proposal: look on the next day.
    if (e > q && week.IsPeriodFree(-1, e, q)) break;
    // The next try starts at the first free moment from work start on the following day, again
    // with the full BookPeriods slots.
    q = week.NextFreeMoment(DateOf(q) + 1 + w);
    e = m.AddTimeblocks(n, q);
  }
  // The proposal is on one day only, so Left and Right are both q's column.
  rect.Top = m.TimeToRow(false, q);
  rect.Bottom = m.TimeToRow(true, e);
  rect.Left = rect.Right = TMainObj::DayColumn(q);
  return true;
}

// --- the maker's web pages -------------------------------------------------------------

const char* const kWebsiteUrl = "https://www.hourbook.app/";
const char* const kUpdateCheckUrl = "https://www.hourbook.app/updatecheck";

QString UpdateCheckLanguage(const QLocale& locale) {
  switch (locale.language()) {
    case QLocale::Dutch:
      return "NLD";
    case QLocale::English:
    // The C locale is treated as English.
    case QLocale::C:  // the untranslated program texts are English
      return "ENU";
    default:
      break;
  }
  const QString code = QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T).toUpper();
  // A language with no three-letter code falls back to "ENU".
  return code.size() == 3 ? code : QString("ENU");
}

QString UpdateCheckAddress(const QLocale& locale, const QString& version) {
  // The version is percent-encoded so that characters such as spaces or '&' cannot break the query
  // string.
  return QString(kUpdateCheckUrl) + "?lang=" + UpdateCheckLanguage(locale) +
         "&prog=hblite&ver=" + QString::fromLatin1(QUrl::toPercentEncoding(version));
}

// --- clock ------------------------------------------------------------------------------

double NowMoment() {
  if (Clock()) return Clock()();
  return DateTimeToMoment(QDateTime::currentDateTime());
}

void SetNowClock(std::function<double()> clock) {
  Clock() = std::move(clock);
}

}  // namespace hb
