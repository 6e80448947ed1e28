#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What the filter reads of its navigation calendar to bound its period.
struct WABFilterPeriodState
{
    QString mode;             // "Day", "Week", "Month" or "All" (the calendar view's mode texts)
    QDate calendarDate;       // the calendar's date
    QList<QDate> periodDates; // the dates of the calendar's period
    // The month's place in the day grid: the cell of its first day and its
    // number of days; the grid's size.
    int monthLocation = 0;
    int monthLength = 0;
    int rows = 6;
    int columns = 7;
};

using WABDateBounds = std::pair<QDateTime, QDateTime>;

class WTKEnhancedCalendarView;
// The state of that calendar as it stands.
WABFilterPeriodState WABCalendarPeriodState(WTKEnhancedCalendarView &calendar);

// Local start (00:00:00) and end (23:59:59) of the period; nothing in All
// mode. Month mode covers the whole grid rows the month touches; an unknown
// mode gives today's bounds.
std::optional<WABDateBounds> WABFilteredDatesBounds(const WABFilterPeriodState &state, const QDate &today);

// The title of a list of a period: "<name> (<first day> - <last day>)", in
// the Day mode "<name> (<day>)", the name alone without bounds (the short
// date format without time). `mode` is the calendar view's mode text.
QString WABPeriodTitle(const QString &name, const QString &mode, const std::optional<WABDateBounds> &bounds);

// The same calendar days at 00:00:00 and 23:59:59 GMT.
WABDateBounds WABGmtDateBounds(const WABDateBounds &local);

// 00:00:00 of the first and 23:59:59 of the last day in the calendar's zone.
WABDateBounds WABLocalDayBounds(const QDate &first, const QDate &last);
