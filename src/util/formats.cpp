/*
 * Formats and parses moments counted in days from 30-12-1899, whose fraction is the time of day,
 * using format letters and one process-wide TFormatSettings. The settings start with the
 * untranslated Dutch names. InitFormats rebuilds them through QCoreApplication::translate, so it
 * must run after the translators are loaded. Only then do translated date formats and a translated
 * separator replace the defaults. FormatMoment walks the format letter by letter, and ParseDate
 * turns typed day-month[-year] text back into a whole-day moment.
 */
#include "util/formats.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace hb {

namespace {

// The Dutch names; a language file may replace them.
const char* const kShortMonths[] = {
    QT_TRANSLATE_NOOP("Formats", "jan"), QT_TRANSLATE_NOOP("Formats", "feb"),
    QT_TRANSLATE_NOOP("Formats", "mrt"), QT_TRANSLATE_NOOP("Formats", "apr"),
    QT_TRANSLATE_NOOP("Formats", "mei"), QT_TRANSLATE_NOOP("Formats", "jun"),
    QT_TRANSLATE_NOOP("Formats", "jul"), QT_TRANSLATE_NOOP("Formats", "aug"),
    QT_TRANSLATE_NOOP("Formats", "sep"), QT_TRANSLATE_NOOP("Formats", "okt"),
    QT_TRANSLATE_NOOP("Formats", "nov"), QT_TRANSLATE_NOOP("Formats", "dec")};
const char* const kLongMonths[] = {
    QT_TRANSLATE_NOOP("Formats", "januari"),   QT_TRANSLATE_NOOP("Formats", "februari"),
    QT_TRANSLATE_NOOP("Formats", "maart"),     QT_TRANSLATE_NOOP("Formats", "april"),
    QT_TRANSLATE_NOOP("Formats", "mei"),       QT_TRANSLATE_NOOP("Formats", "juni"),
    QT_TRANSLATE_NOOP("Formats", "juli"),      QT_TRANSLATE_NOOP("Formats", "augustus"),
    QT_TRANSLATE_NOOP("Formats", "september"), QT_TRANSLATE_NOOP("Formats", "oktober"),
    QT_TRANSLATE_NOOP("Formats", "november"),  QT_TRANSLATE_NOOP("Formats", "december")};
// Both day tables start with Sunday, so DayName's day 1 is Sunday.
const char* const kShortDays[] = {
    QT_TRANSLATE_NOOP("Formats", "zo"), QT_TRANSLATE_NOOP("Formats", "ma"),
    QT_TRANSLATE_NOOP("Formats", "di"), QT_TRANSLATE_NOOP("Formats", "wo"),
    QT_TRANSLATE_NOOP("Formats", "do"), QT_TRANSLATE_NOOP("Formats", "vr"),
    QT_TRANSLATE_NOOP("Formats", "za")};
const char* const kLongDays[] = {
    QT_TRANSLATE_NOOP("Formats", "zondag"),    QT_TRANSLATE_NOOP("Formats", "maandag"),
    QT_TRANSLATE_NOOP("Formats", "dinsdag"),   QT_TRANSLATE_NOOP("Formats", "woensdag"),
    QT_TRANSLATE_NOOP("Formats", "donderdag"), QT_TRANSLATE_NOOP("Formats", "vrijdag"),
    QT_TRANSLATE_NOOP("Formats", "zaterdag")};

// Without translation only the four name lists are filled, and the date formats and separators
// keep TFormatSettings' own values. An empty translated separator also keeps the old one, and only
// its first character is used.
TFormatSettings MakeSettings(bool translate) {
  auto text = [translate](const char* source) {
    return translate ? QCoreApplication::translate("Formats", source) : QString::fromUtf8(source);
  };
  TFormatSettings s;
  for (const char* m : kShortMonths) s.ShortMonthNames << text(m);
  for (const char* m : kLongMonths) s.LongMonthNames << text(m);
  for (const char* d : kShortDays) s.ShortDayNames << text(d);
  for (const char* d : kLongDays) s.LongDayNames << text(d);
  if (translate) {
    s.LongDateFormat = text(QT_TRANSLATE_NOOP("Formats", "dd-mmm-yyyy"));
    s.ShortDateFormat = text(QT_TRANSLATE_NOOP("Formats", "dd-mm-yyyy"));
    const QString sep = text(QT_TRANSLATE_NOOP("Formats", "-"));
    if (!sep.isEmpty()) s.DateSeparator = sep[0];
  }
  return s;
}

TFormatSettings& Settings() {
  // Built untranslated on first use, so formatting works before InitFormats. InitFormats
  // overwrites this object in place, so a reference returned by FormatSettings stays valid.
  static TFormatSettings settings = MakeSettings(false);
  return settings;
}

// Day 0 of the moment scale: moment 1.5 is 31-12-1899 12:00.
const QDate kDayZero(1899, 12, 30);

// Splits a moment into its date and its time of day in milliseconds.
void SplitMoment(double moment, QDate& date, int& msecs) {
  double days = std::floor(moment);
  double fraction = moment - days;
  qint64 ms = static_cast<qint64>(std::llround(fraction * 86400000.0));
  // A fraction that rounds up to a whole day carries into the next date. Moment 2.9999999999
  // rounds to 86400000 ms and becomes 01-01-1900 00:00, since QTime cannot hold 24:00.
  if (ms >= 86400000) {
    ms -= 86400000;
    days += 1;
  }
  date = kDayZero.addDays(static_cast<qint64>(days));
  msecs = static_cast<int>(ms);
}

}  // namespace

const TFormatSettings& FormatSettings() {
  return Settings();
}

void InitFormats() {
  Settings() = MakeSettings(true);
}

QString DayName(int day, bool shortName) {
  // Outside 1..7 the result is empty text, and value() also gives empty text for a missing list
  // entry.
  if (day < 1 || day > 7) return {};
  const TFormatSettings& s = Settings();
  return (shortName ? s.ShortDayNames : s.LongDayNames).value(day - 1);
}

QString MonthName(int month, bool shortName) {
  if (month < 1 || month > 12) return {};
  const TFormatSettings& s = Settings();
  return (shortName ? s.ShortMonthNames : s.LongMonthNames).value(month - 1);
}

QString FormatMoment(const QString& format, double moment) {
  QDate date;
  int msecs = 0;
  SplitMoment(moment, date, msecs);
  const QTime time = QTime::fromMSecsSinceStartOfDay(msecs);
  const TFormatSettings& s = Settings();
  // When the format has an am/pm marker, hours are written 1..12.
  const bool twelveHour =
      format.contains("am/pm", Qt::CaseInsensitive) || format.contains("a/p", Qt::CaseInsensitive);
  QString out;
  bool lastWasHour = false;
  qsizetype i = 0;
  const qsizetype n = format.size();
  // Counts the letters from position i that equal c, ignoring case. Each case below then consumes
  // len characters, sometimes fewer, and leaves the rest of the run for the next round.
  auto run = [&](QChar c) {
    qsizetype k = i;
    while (k < n && format[k].toLower() == c) ++k;
    return int(k - i);
  };
  while (i < n) {
    const QChar c = format[i];
    const QChar lc = c.toLower();
    if (c == '\'' || c == '"') {
      qsizetype end = format.indexOf(c, i + 1);
      // A quote with no closing partner copies the rest of the format.
      if (end < 0) end = n;
      out += format.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (format.mid(i, 5).compare("am/pm", Qt::CaseInsensitive) == 0) {
      out += time.hour() < 12 ? "am" : "pm";
      i += 5;
      continue;
    }
    if (format.mid(i, 3).compare("a/p", Qt::CaseInsensitive) == 0) {
      out += time.hour() < 12 ? "a" : "p";
      i += 3;
      continue;
    }
    int len = run(lc);
    switch (lc.unicode()) {
      case 'd':
        // Six or more d's give the long date format, formatted recursively on the date alone, and
        // len is cut to 6 so that extra d's start a new run. ddddd gives the short date format,
        // dddd and ddd the day names, and d or dd the padded day.
        if (len >= 6) {
          out += FormatMoment(s.LongDateFormat, std::floor(moment));
          len = 6;
        } else if (len == 5) {
          out += FormatMoment(s.ShortDateFormat, std::floor(moment));
        } else if (len == 4) {
          // Qt counts Monday 1 to Sunday 7, so % 7 + 1 turns Sunday into 1 and Monday into 2,
          // matching the tables.
          out += DayName(date.dayOfWeek() % 7 + 1, false);
        } else if (len == 3) {
          out += DayName(date.dayOfWeek() % 7 + 1, true);
        } else {
          out += QString::number(date.day()).rightJustified(len, '0');
        }
        lastWasHour = false;
        break;
      case 'm':
        // An m right after an hour, with only separators, quotes or z in between, means minutes.
        // So hh:mm writes 08:05, while mm alone is the month.
        if (lastWasHour && len <= 2) {
          out += QString::number(time.minute()).rightJustified(len, '0');
        } else if (len >= 4) {
          out += MonthName(date.month(), false);
          len = 4;
        } else if (len == 3) {
          out += MonthName(date.month(), true);
        } else {
          out += QString::number(date.month()).rightJustified(len, '0');
        }
        lastWasHour = false;
        break;
      case 'y':
        // y and yy give two digits, and three or more y's give four: 2005 becomes 05 or 2005.
        if (len <= 2) {
          out += QString::number(date.year() % 100).rightJustified(2, '0');
        } else {
          out += QString::number(date.year()).rightJustified(4, '0');
        }
        lastWasHour = false;
        break;
      case 'h': {
        len = qMin(len, 2);
        int h = time.hour();
        // With a marker anywhere in the format, hours 0 and 12 show as 12, so 13:05 through h:nn
        // am/pm becomes 1:05 pm.
        if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
        out += QString::number(h).rightJustified(len, '0');
        lastWasHour = true;
        break;
      }
      case 'n':
        len = qMin(len, 2);
        out += QString::number(time.minute()).rightJustified(len, '0');
        lastWasHour = false;
        break;
      case 's':
        len = qMin(len, 2);
        out += QString::number(time.second()).rightJustified(len, '0');
        lastWasHour = false;
        break;
      case 'z':
        len = len >= 3 ? 3 : 1;
        out += QString::number(time.msec()).rightJustified(len, '0');
        break;
      // The settings' separators are written, whatever character the format holds.
      case '/':
      case '-':
        out += s.DateSeparator;
        len = 1;
        break;
      case ':':
        out += s.TimeSeparator;
        len = 1;
        break;
      default:
        out += c;
        len = 1;
        break;
    }
    i += len;
  }
  return out;
}

QString DateText(double moment) {
  return FormatMoment(Settings().ShortDateFormat, moment);
}

bool ParseDate(const QString& text, double& moment) {
  QString t = text.trimmed();
  // The /, ., blank and the settings' separator all become '-', and empty parts are skipped. So
  // 14/3, 14.3 and 14 3 2005 all read as day, month and an optional year.
  for (QChar sep : {QChar('/'), QChar('.'), QChar(' '), Settings().DateSeparator}) {
    t.replace(sep, '-');
  }
  const QStringList parts = t.split('-', Qt::SkipEmptyParts);
  if (parts.size() < 2 || parts.size() > 3) return false;
  int values[3] = {0, 0, 0};
  for (int i = 0; i < parts.size(); ++i) {
    bool ok = false;
    values[i] = parts[i].toInt(&ok);
    // toInt accepts a sign, so a leading + or - is rejected here.
    if (!ok || parts[i].startsWith('-') || parts[i].startsWith('+')) return false;
  }
  const QDate today = QDate::currentDate();
  int year = today.year();
  if (parts.size() == 3) {
    year = values[2];
    if (parts[2].size() <= 2) {
      // Two digits: the year within fifty years of today.
      int candidate = today.year() / 100 * 100 + year;
      // If today's year were 2030, 85 would give 2085, more than 49 ahead, so 1985.
      if (candidate > today.year() + 49) candidate -= 100;
      if (candidate < today.year() - 50) candidate += 100;
      year = candidate;
    }
  }
  // Day comes first; an impossible day such as 31-02 gives an invalid date and false.
  const QDate date(year, values[1], values[0]);
  if (!date.isValid() || year < 1 || year > 9999) return false;
  moment = static_cast<double>(kDayZero.daysTo(date));
  return true;
}

}  // namespace hb
