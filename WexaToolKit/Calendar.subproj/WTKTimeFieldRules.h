#pragma once

#include <QString>

// How the time fields read typed digits, step values and show hours.
namespace WTKTimeFieldRules {

// The value a field takes when digit text `typed` arrives after `oldValue`:
// the two read together (old × 10 + typed) when that lies in min...max, else
// the typed value alone when it does, else the old value.
qint64 accumulate(qint64 oldValue, qint64 typed, qint64 min, qint64 max);

// One step up or down, wrapping from max to min and from min to max.
qint64 step(qint64 value, qint64 min, qint64 max, bool up);

// The AM/PM text after an edit or a toggle: "PM" for "AM", "p" or "P";
// "AM" for anything else.
QString toggledAMPM(const QString &text);

// The hour a field shows for a 24-hour value (1...12 with AM/PM).
qint64 shownHour(qint64 hour, bool ampm);

// The 24-hour value of the hour field's number under an AM/PM status
// (−1 none, 0 AM, 1 PM).
qint64 hourOfStatus(qint64 shown, int status);

// The hour field's range under an AM/PM status.
inline qint64 hourMinimum(int status) { return status < 0 ? 0 : 1; }
inline qint64 hourMaximum(int status) { return status < 0 ? 23 : 12; }

} // namespace WTKTimeFieldRules
