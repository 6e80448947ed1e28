#include "WABEventCalendarGestures.h"

#include "WTKEnhancedCalendarView.h"

namespace WABEventCalendarGestures {

bool answersAction(const QString &action)
{
    for (const char *name : {"cut", "copy", "paste", "delete", "duplicate", "selectAll", "deselectAll", "mailEvent"})
        if (action == QLatin1String(name))
            return true;
    return false;
}

bool actionEnabled(const QString &action, const Situation &situation)
{
    if (!answersAction(action))
        return false;
    if (action == QLatin1String("paste"))
        return situation.canPaste;
    if (action == QLatin1String("selectAll"))
        return situation.listed > 0;
    return situation.selected > 0;
}

Opening doubleClickOpening(bool quickEditPreferred, bool detailsShown, bool fullEditPreferred)
{
    if (quickEditPreferred && detailsShown)
        return Opening::QuickEdit;
    return fullEditPreferred ? Opening::FullEdit : Opening::InPlace;
}

QDate newEventDay(const QString &mode, bool eventsModuleShown, const NavigationDates &dates, const QDate &today)
{
    if (!eventsModuleShown)
        return today;
    QDateTime date;
    if (mode == kWTKEnhancedCalendarDayMode)
        date = dates.day;
    else if (mode == kWTKEnhancedCalendarWeekMode)
        date = dates.week;
    else if (mode == kWTKEnhancedCalendarMonthMode)
        date = dates.month;
    return date.isValid() ? date.date() : today;
}

} // namespace WABEventCalendarGestures
