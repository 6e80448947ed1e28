#include "WABFilterDateChange.h"

WABFilterDateChange WABTaskFilterDateChange(const QString &mode)
{
    if (mode == QLatin1String("All"))
        return {};
    return { false, true, true, {} };
}

WABFilterDateChange WABEventFilterDateChange(const QString &mode)
{
    if (mode == QLatin1String("All"))
        return { true, false, false, {} };
    if (mode == QLatin1String("Week"))
        return { true, true, true, QStringLiteral("weekCalendarView") };
    if (mode == QLatin1String("Month"))
        return { true, true, true, QStringLiteral("monthCalendarView") };
    if (mode == QLatin1String("Day"))
        return { true, true, true, QStringLiteral("dayCalendarView") };
    return { true, false, true, {} };
}
