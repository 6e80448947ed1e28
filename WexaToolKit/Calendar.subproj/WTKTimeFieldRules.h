#pragma once

#include <QString>

// How the time fields read typed digits, step values and show hours.
namespace WTKTimeFieldRules {

// The digits typed into one field since it took the keyboard, read as a
// date-time editor reads them: the value shown before takes no part. A first
// digit that no longer value in min...max could start completes the field
// ("4" for a day); otherwise digits add up until the value has as many digits
// as max; a digit that cannot follow those before it starts the value again.
class SectionTyping
{
public:
    struct Result
    {
        qint64 value = 0;
        bool complete = false; // no further digit could follow
        bool inRange = false;  // value lies in min...max
    };

    Result type(int digit, qint64 min, qint64 max);
    // The field took (or left) the keyboard: the next digit starts afresh.
    void reset() { m_count = 0; }
    bool isTyping() const { return m_count > 0; }

private:
    qint64 m_value = 0;
    int m_count = 0;
};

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
