#pragma once

#include "WFKCalendar.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Small date and text rules shared by the calendar widgets, the time fields
// and the value transformers.
namespace WTKDateUnits {

// Gregorian leap years: divisible by 4, and by 400 when divisible by 100.
bool isLeapYear(qint64 year);
// Days of the month; a month outside 1...12 is first clamped into it.
int monthLength(qint64 month, qint64 year);

// The integer a text starts with, the way a field's integer value reads it:
// leading spaces, an optional sign, then digits; anything else is 0.
qint64 integerValue(const QString &text);
// The integer value of a stored number: a fractional one is cut toward zero
// (59.6 seconds are 59), a text is read as above; none is 0.
qint64 integerValue(const QVariant &number);

// "%02d" and "%04d".
QString twoDigits(qint64 value);
QString fourDigits(qint64 value);

// The hour on the 24-hour clock of an hour shown with an AM/PM text: "AM"
// makes 12 into 0, "PM" adds 12 to all but 12; any other text keeps it.
qint64 hourOn24HourClock(qint64 shownHour, const QString &ampm);
// The hour 0...23 on the 12-hour clock, 1...12.
qint64 hourOn12HourClock(qint64 hour);
// "AM" below 12, "PM" from 12.
QString ampmOfHour(qint64 hour);

// The instant of those calendar values in the calendar's zone, rolling over
// values out of their range the way a calendar does: day 0 is the last day of
// the month before, month 13 January of the next year, minute 75 a quarter
// past the next hour. Year 0 is taken as year 1.
QDateTime dateWithRollover(const WFKCalendar &calendar, qint64 year, qint64 month, qint64 day,
                           qint64 hour = 0, qint64 minute = 0, qint64 second = 0);

} // namespace WTKDateUnits
