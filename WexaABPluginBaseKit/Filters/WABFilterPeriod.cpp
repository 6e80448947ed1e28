#include "WABFilterPeriod.h"

#include "WFKCalendar.h"
#include "WFKDateFormatter.h"
#include "WTKCalendarMatrix.h"
#include "WTKEnhancedCalendarView.h"

#include <QDebug>
#include <QTimeZone>

WABDateBounds WABLocalDayBounds(const QDate &first, const QDate &last)
{
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    return { QDateTime(first, QTime(0, 0, 0), zone), QDateTime(last, QTime(23, 59, 59), zone) };
}

WABDateBounds WABGmtDateBounds(const WABDateBounds &local)
{
    return { QDateTime(local.first.date(), QTime(0, 0, 0), QTimeZone::utc()),
             QDateTime(local.second.date(), QTime(23, 59, 59), QTimeZone::utc()) };
}

WABFilterPeriodState WABCalendarPeriodState(WTKEnhancedCalendarView &calendar)
{
    WABFilterPeriodState state;
    state.mode = calendar.activateMode();
    state.calendarDate = calendar.calendarDate().date();
    for (const QDateTime &date : calendar.periodeCalendarDate())
        state.periodDates << date.date();
    const WTKRange range = calendar.calendarMatrix()->monthRange();
    state.monthLocation = int(range.location);
    state.monthLength = int(range.length);
    state.rows = WTKCalendarMatrix::numberOfRows();
    state.columns = WTKCalendarMatrix::numberOfColumns();
    return state;
}

static WABDateBounds monthBounds(const WABFilterPeriodState &state)
{
    const int location = state.monthLocation;
    const int length = state.monthLength;
    const QDate firstOfMonth = state.periodDates.isEmpty() ? QDate(state.calendarDate.year(),
                                                                   state.calendarDate.month(), 1)
                                                           : state.periodDates.first();
    const QDate lastOfMonth = state.periodDates.isEmpty() ? firstOfMonth.addDays(length - 1)
                                                          : state.periodDates.last();
    const int columns = qMax(1, state.columns);
    const int lastRow = (location + length - 1) / columns;
    int cells = state.rows * columns;
    if (lastRow == 3)
        cells -= 14;
    else if (lastRow == 4)
        cells -= 7;
    return WABLocalDayBounds(firstOfMonth.addDays(-location), lastOfMonth.addDays(cells - (location + length)));
}

std::optional<WABDateBounds> WABFilteredDatesBounds(const WABFilterPeriodState &state, const QDate &today)
{
    if (state.mode == QLatin1String("All"))
        return std::nullopt;
    if (state.mode == QLatin1String("Day"))
        return WABLocalDayBounds(state.calendarDate, state.calendarDate);
    if (state.mode == QLatin1String("Week") && !state.periodDates.isEmpty())
        return WABLocalDayBounds(state.periodDates.first(), state.periodDates.last());
    if (state.mode == QLatin1String("Month"))
        return monthBounds(state);
    qWarning().noquote() << QStringLiteral("WABFilterPeriod,WABFilteredDatesBounds unknown calendar view mode:%1"
                                           " calendarView:%2\nreturning today!")
                                .arg(state.mode, state.calendarDate.toString(Qt::ISODate));
    return WABLocalDayBounds(today, today);
}

QString WABPeriodTitle(const QString &name, const QString &mode, const std::optional<WABDateBounds> &bounds)
{
    if (!bounds)
        return name;
    const WFKDateFormatter *days = WFKDateFormatter::noTimeAndShortDateFormatter();
    if (mode == QLatin1String("Day"))
        return QStringLiteral("%1 (%2)").arg(name, days->stringFromDate(bounds->first));
    return QStringLiteral("%1 (%2 - %3)").arg(name, days->stringFromDate(bounds->first), days->stringFromDate(bounds->second));
}
