#pragma once

#include "WFKCalendar.h"

#include <QTimeZone>

// The process's default time zone (the one the calendars show) for the life
// of the scope; a default that followed the system's follows it again.
class DefaultZoneScope
{
public:
    explicit DefaultZoneScope(const QTimeZone &zone)
        : m_previous(WFKCalendar::defaultTimeZone())
    {
        WFKCalendar::setDefaultTimeZone(zone);
    }
    ~DefaultZoneScope()
    {
        WFKCalendar::setDefaultTimeZone(m_previous == QTimeZone::systemTimeZone() ? QTimeZone() : m_previous);
    }
    DefaultZoneScope(const DefaultZoneScope &) = delete;
    DefaultZoneScope &operator=(const DefaultZoneScope &) = delete;

private:
    QTimeZone m_previous;
};
