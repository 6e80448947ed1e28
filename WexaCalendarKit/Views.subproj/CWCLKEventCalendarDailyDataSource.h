#pragma once

#include <QString>

// What the day and week view asks of its host when it reloads: the days,
// their titles and the working hours. Titles come in six lengths, 0 the
// longest; the view takes the longest that fits its columns.
class CWCLKEventCalendarDailyDataSource
{
public:
    virtual ~CWCLKEventCalendarDailyDataSource() = default;
    virtual int numberOfDays() const = 0;
    virtual QString title() const = 0;
    // A null string ends the reload after the title.
    virtual QString yearOfDays() const = 0;
    virtual QString dayTitle(int column, int length) const = 0;
    virtual int dayAsInt(int column) const = 0; // yyyyMMdd
    virtual int indexOfToday() const = 0;
    virtual int indexOfRelatedDay() const = 0;
    virtual int startHour() const = 0;
    virtual int endHour() const = 0;
    virtual int minutesOffset() const = 0;
};
