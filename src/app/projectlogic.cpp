/*
 * Turns what is typed into the entry dialog's start, duration and end fields into normalised
 * "hh:nn" texts, using the program's time separator. Those texts are rounded to the planner's
 * slots through the main object and kept consistent with each other. SpinStep moves one field by
 * one resolution step, and StopwatchPeriods splits a stopwatch span into one period per day.
 * m.Resolution() is in minutes, and durations are compared as five-character padded texts. The
 * file also checks the width of a quantity text and joins abbreviations into a short description.
 */
#include "app/projectlogic.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "timereg/mainobj.h"
#include "util/conversions.h"
#include "util/formats.h"

namespace hb {

namespace {

// 86399 seconds, which is 23:59:59; it is the cap for every time of day built here.
constexpr qint64 kEndOfDaySeconds = 24 * 3600 - 1;

QString Pad2(qint64 value) { return QString::number(value).rightJustified(2, '0'); }

// A fraction of a day to whole seconds, rounded to the nearest; 0.5 gives 43200.
qint64 ToSeconds(double time) { return std::llround(time * 86400.0); }

// "H:MM" of a time of day in seconds; seconds are dropped.
QString SpinText(qint64 seconds) {
  // Hours are not padded and the separator is always ":", so 30600 s gives 510 min, which is
  // "8:30".
  const qint64 minutes = seconds / 60;
  return QString::number(minutes / 60) + ":" + Pad2(minutes % 60);
}

// Only a trimmed run of digits is accepted, so a sign, an inner space or empty text gives false;
// toInt overflow also fails.
bool ReadCount(const QString& text, int& value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  for (const QChar c : t)
    if (!c.isDigit()) return false;
  bool ok = false;
  value = t.toInt(&ok);
  return ok && value >= 0;
}

}  // namespace

bool NormalizeTimeText(const QString& text, QString& result) {
  QString t = text.trimmed();
  bool pm = false;
  bool am = false;
  if (t.length() > 1 && t.contains("PM", Qt::CaseInsensitive)) {
    t.remove("PM", Qt::CaseInsensitive);
    pm = true;
  } else if (t.length() > 1 && t.contains("AM", Qt::CaseInsensitive)) {
    t.remove("AM", Qt::CaseInsensitive);
    am = true;
  }
  t = t.trimmed();
  if (t.isEmpty()) {
    if (pm || am) return false;  // "pm" alone says nothing about the time
    result = "00" + QString(FormatSettings().TimeSeparator) + "00";
    return true;
  }
  const QChar sep = FormatSettings().TimeSeparator;
  QString hourText;
  QString minuteText;
  // Without a separator only the digits count. The last two are minutes when there are at least
  // three, otherwise the last one is. At most two digits before them are hours. "830" gives 8 and
  // 30, "83" gives 8 and 3, "12345" gives 23 and 45 (the leading 1 is dropped).
  if (!t.contains(sep)) {
    QString digits;
    for (const QChar c : t)
      if (c.isDigit()) digits += c;
    // At least one digit for the hours and one for the minutes.
    if (digits.size() < 2) return false;
    const int minuteDigits = digits.size() >= 3 ? 2 : 1;
    minuteText = digits.right(minuteDigits);
    const int hourDigits = std::min<int>(2, digits.size() - minuteDigits);
    hourText = digits.mid(digits.size() - minuteDigits - hourDigits, hourDigits);
  } else {
    // Everything after the first separator is minutes, so "8:3:0" fails in ReadCount on the second
    // separator.
    const qsizetype at = t.indexOf(sep);
    hourText = t.left(at);
    minuteText = t.mid(at + 1);
  }
  int hours = 0;
  int minutes = 0;
  if (!ReadCount(hourText, hours) || !ReadCount(minuteText, minutes)) return false;
  // 12 pm is noon and 12 am midnight; other pm hours move to the afternoon.
  if (pm && hours < 12) hours += 12;
  if (am && hours == 12) hours = 0;
  // Checked after the pm shift, so "13 pm" becomes 25 and is refused.
  if (hours > 23 || minutes > 59) return false;
  const QString normal = Pad2(hours) + sep + Pad2(minutes);
  try {
    // ParseTime gets the final say; a text it cannot convert, or one reaching a whole day, is
    // refused.
    if (ParseTime(normal) >= 1.0) return false;
  } catch (const EConvertError&) {
    return false;
  }
  result = normal;
  return true;
}

double FieldTime(const QString& text) { return TMainObj::TimeStrToTime(text); }

// Clamped into one day: 1.0 gives 86400 s, capped to 86399, which is 1439 minutes, "23:59".
// Seconds are dropped, not rounded.
QString TimeFieldText(double time) {
  qint64 seconds = ToSeconds(time);
  if (seconds < 0) seconds = 0;
  if (seconds > kEndOfDaySeconds) seconds = kEndOfDaySeconds;
  const qint64 minutes = seconds / 60;
  return Pad2(minutes / 60) + FormatSettings().TimeSeparator + Pad2(minutes % 60);
}

// The padding makes short durations the same length as the resolution text, so the text
// comparisons below order them like numbers.
QString DurationFieldText(double days) { return DurationText(days).rightJustified(5, '0'); }

QString PaddedResolutionText(const TMainObj& m) {
  // Resolution is in minutes: 15 / 1440 days gives "00:15".
  return DurationFieldText(m.Resolution() / 1440.0);
}

namespace {

// A normalised text rounded to the nearest slot, as a time of day (at most the end of the
// day).
double RoundedTime(const TMainObj& m, const QString& normal) {
  // Rounded by the main object's slot rounding and capped at 23:59:59, so a time that rounds up
  // past midnight stays on its day.
  const double rounded = m.RoundToTimeblock(0, ParseTime(normal));
  return std::min(rounded, kEndOfDaySeconds / 86400.0);
}

// FieldTime gives -1 for unreadable text; here that counts as 00:00.
double FieldTimeOrZero(const QString& text) { return std::max(0.0, FieldTime(text)); }

}  // namespace

// The left field is rewritten before the duration check, so on BelowResolution it already holds
// its rounded text. Example: start 08:00, end "08:05", 15-minute resolution. The end rounds to
// 08:00, the duration "00:00" sorts before "00:15", and the duration is left as it was.
TTimeCheck LeaveTimeField(const TMainObj& m, TTimeFields& fields, bool isEnd) {
  QString& field = isEnd ? fields.End : fields.Start;
  QString normal;
  if (!NormalizeTimeText(field, normal)) return TTimeCheck::Invalid;
  field = TimeFieldText(RoundedTime(m, normal));
  const double start = FieldTimeOrZero(fields.Start);
  const double end = FieldTimeOrZero(fields.End);
  const QString duration = DurationFieldText(end - start);
  if (duration < PaddedResolutionText(m)) return TTimeCheck::BelowResolution;
  fields.Duration = duration;
  return TTimeCheck::Ok;
}

TTimeCheck LeaveDurationField(const TMainObj& m, TTimeFields& fields) {
  QString text = fields.Duration.trimmed();
  // Short input is minutes: "30" becomes "0030", read as 00:30; "5" becomes "005", read as 00:05.
  if (text.length() <= 2) text = "00" + text;
  QString normal;
  if (!NormalizeTimeText(text, normal)) return TTimeCheck::Invalid;
  // The duration is parsed and rounded as if it were a time of day, so it is at most 23:59:59.
  const double duration = RoundedTime(m, normal);
  if (DurationFieldText(duration) < PaddedResolutionText(m)) return TTimeCheck::BelowResolution;
  const double start = FieldTimeOrZero(fields.Start);
  // A period stays within its day: the end stops at 23:59.
  const double end = std::min(start + duration, (kEndOfDaySeconds - 59) / 86400.0);
  fields.End = TimeFieldText(end);
  // Taken from the end text actually stored, so a capped end shortens the duration: start 23:00
  // plus 2:00 gives end 23:59 and duration 00:59.
  fields.Duration = DurationFieldText(FieldTimeOrZero(fields.End) - start);
  return TTimeCheck::Ok;
}

bool SpinStep(const TMainObj& m, TTimeFields& fields, TSpin which,
              const std::function<bool(double time)>& allowed) {
  const double startTime = FieldTime(fields.Start);
  const double endTime = FieldTime(fields.End);
  // Either field unreadable (FieldTime -1) means no step is taken.
  if (startTime < 0 || endTime < 0) return false;
  const qint64 start = ToSeconds(startTime);
  const qint64 end = ToSeconds(endTime);
  const qint64 step = m.Resolution() * 60;
  qint64 next = 0;
  qint64 check = 0;
  switch (which) {
    case TSpin::StartEarlier:
      next = std::max<qint64>(start - step, 0);
      if (next >= start) return false;
      check = next + 60;
      break;
    case TSpin::StartLater:
      // Start never comes closer than one step to the end. With a step of 15, start 8:00 and end
      // 8:15, next is 8:00, no move, so false.
      next = std::min(start + step, end - step);
      if (next <= start) return false;
      check = next;
      break;
    case TSpin::EndEarlier:
      next = std::max(end - step, start + step);
      if (next >= end) return false;
      check = next;
      break;
    case TSpin::EndLater:
      // The end may reach 23:59:59; check is the minute before the new end, whose cell the period
      // then covers.
      next = std::min(end + step, kEndOfDaySeconds);
      if (next <= end) return false;
      check = next - 60;
      break;
  }
  const bool isStart = which == TSpin::StartEarlier || which == TSpin::StartLater;
  const QString text = SpinText(next);
  // Compared as shown minutes, so a move that changes only seconds is refused. An end at 23:59:xx
  // capped to 86399 still reads "23:59".
  if (text == SpinText(isStart ? start : end)) return false;
  if (allowed && !allowed(check / 86400.0)) return false;
  (isStart ? fields.Start : fields.End) = text;
  // The duration between the texts as shown (whole minutes).
  const qint64 newStart = (isStart ? next : start) / 60;
  const qint64 newEnd = (isStart ? end : next) / 60;
  fields.Duration = DurationFieldText((newEnd - newStart) / 1440.0);
  return true;
}

QList<TBookPeriod> StopwatchPeriods(const TMainObj& m, double& start, double& stop) {
  const double step = m.Resolution() / 1440.0;
  const double minute = 1 / 1440.0;
  const double s = m.RoundToTimeblock(0, start);
  double e = m.RoundToTimeblock(0, stop);
  // The tolerance minute/120 is half a second, so a span short of one step by less than that keeps
  // its end. A shorter span gets one more block added to its end.
  if (e - s < step - minute / 120) e = m.AddTimeblocks(1, e);
  start = s;
  stop = e;
  const TDayTime first = SplitMoment(s);
  const TDayTime last = SplitMoment(e);
  const auto at = [](qint64 day, int minuteOfDay) {
    return static_cast<double>(day) + minuteOfDay / 1440.0;
  };
  // On one day the whole span is a single period.
  if (first.Day == last.Day) return {{s, e}};
  QList<TBookPeriod> periods{{s, at(first.Day, 23 * 60 + 59)}};
  // The last day is added right after the first, before the whole days between them. Day 10 22:00
  // to day 12 01:00 gives 10 22:00–23:59, 12 00:00–01:00, then 11 00:00–23:59. An end exactly at
  // midnight adds no last-day period.
  if (last.MinuteOfDay() != 0 || last.Second != 0)
    periods.append({at(last.Day, 0), e});
  for (qint64 day = first.Day + 1; day < last.Day; ++day)
    periods.append({at(day, 0), at(day, 23 * 60 + 59)});
  return periods;
}

bool QuantityFits(const QString& text, int width) {
  static const QRegularExpression number("^[+-]?[0-9]+$");
  const QString t = text.trimmed();
  // Text that is not an optionally signed whole number is accepted as fitting.
  if (!number.match(t).hasMatch()) return true;
  bool ok = false;
  const int value = t.toInt(&ok);
  if (!ok) return false;
  // The width counts the digits of the parsed value: "+007" is 7, one character; "-5" is two.
  return width <= 0 || QString::number(value).size() <= width;
}

QString ShortDescription(const QStringList& abbreviations) {
  QString text;
  // An empty list gives an empty text.
  for (const QString& a : abbreviations) text += a + "/";
  if (text.endsWith('/')) text.chop(1);
  return text;
}

}  // namespace hb
