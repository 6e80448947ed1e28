#include "WTKCalendarBuilder.h"

#include "WTKCalendarController.h"

WTKCalendarBuilder::WTKCalendarBuilder(bool hud)
    : m_controller(new WTKCalendarController(hud))
{
    m_controller->setupDisplay();
}

WTKCalendarBuilder::~WTKCalendarBuilder() = default;

CalendarBackgroundView *WTKCalendarBuilder::calendarView() const
{
    return m_controller ? m_controller->calendarView() : nullptr;
}

WTKCalendarController *WTKCalendarBuilder::delegate() const
{
    return m_controller;
}

QDateTime WTKCalendarBuilder::calendarDate() const
{
    return m_controller ? m_controller->calendarDate() : QDateTime();
}

void WTKCalendarBuilder::setCalendarDate(const QDateTime &date)
{
    if (m_controller)
        m_controller->setCalendarDate(date);
}

CalendarBackgroundView *WTKCalendarBuilder::plainCalendarView()
{
    return WTKCalendarBuilder(false).calendarView();
}

CalendarBackgroundView *WTKCalendarBuilder::hudCalendarView()
{
    return WTKCalendarBuilder(true).calendarView();
}
