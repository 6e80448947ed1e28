#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The parts of a recurrence rule the recurrence row edits, and the rule text
// they make. The text is written and read by libical; parts the row does
// not edit are dropped when it writes.
struct WCLKRecurrenceRule
{
    enum class Frequency { None, Daily, Weekly, Monthly, Yearly };

    Frequency frequency = Frequency::None;
    int interval = 1;
    // Weekly: ISO weekdays (1 Monday ... 7 Sunday); none means the start's day.
    QList<int> weekdays;
    // Monthly: the day of the month (1...31); 0 means the start's day.
    int monthDay = 0;
    // The end: a number of occurrences, or a last day, or neither.
    int count = 0;
    QDate until;

    // The rule text ("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;COUNT=10"); empty for
    // no recurrence.
    QString toString() const;
    // Reads a rule text; a text without a known frequency gives None.
    static WCLKRecurrenceRule fromString(const QString &text);

    // A weekly rule that names no weekday repeats on its start's day: the
    // days to show checked for it, and the rule to write for the days
    // checked (the start's day alone is left implied).
    QList<int> shownWeekdays(const QDate &start) const;
    WCLKRecurrenceRule withImpliedWeekday(const QDate &start) const;

    bool operator==(const WCLKRecurrenceRule &other) const = default;
};
