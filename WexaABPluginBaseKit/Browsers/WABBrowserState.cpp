#include "WABBrowserState.h"

#include "WTKEnhancedCalendarView.h"

WABBrowserState::WABBrowserState(Kind kind)
    : m_kind(kind)
    , m_mode(kWTKEnhancedCalendarAllMode)
{
}

bool WABBrowserState::isLocked(Page page) const
{
    return page == TablePage ? false : m_locked[page];
}

int WABBrowserState::pageForMode(const QString &mode) const
{
    if (mode == kWTKEnhancedCalendarMonthMode || (m_kind == Kind::Tasks && (mode == kWTKEnhancedCalendarWeekMode
                                                                          || mode == kWTKEnhancedCalendarDayMode)))
        return MonthPage;
    if (mode == kWTKEnhancedCalendarWeekMode)
        return WeekPage;
    if (mode == kWTKEnhancedCalendarDayMode)
        return DayPage;
    return -1;
}

QString WABBrowserState::displayDefaultsKey(Kind kind, Page page)
{
    if (kind == Kind::Tasks)
        return page == TablePage ? QString() : QStringLiteral("3.8_TaskLocalMonthDisplayIndex");
    switch (page) {
    case MonthPage:
        return QStringLiteral("3_EventLocalMonthDisplayIndex");
    case WeekPage:
        return QStringLiteral("3_EventLocalWeekDisplayIndex");
    case DayPage:
        return QStringLiteral("3_EventLocalDayDisplayIndex");
    case TablePage:
        break;
    }
    return {};
}

void WABBrowserState::tableButtonActivated()
{
    m_page = TablePage;
    m_table.on = true;
    m_table.locked = true;
    m_calendar.on = false;
    m_calendar.locked = false;
}

int WABBrowserState::calendarButtonActivated()
{
    m_table.on = false;
    m_calendar.on = true;
    if (m_mode == kWTKEnhancedCalendarDayMode)
        displayActivated(DayPage);
    else if (m_mode == kWTKEnhancedCalendarWeekMode)
        displayActivated(WeekPage);
    else if (m_mode == kWTKEnhancedCalendarMonthMode)
        displayActivated(MonthPage);
    m_table.locked = false;
    m_calendar.locked = true;
    return m_page;
}

void WABBrowserState::displayActivated(Page page)
{
    if (page == TablePage)
        return tableButtonActivated();
    const Page shown = m_kind == Kind::Tasks ? MonthPage : page;
    m_page = shown;
    m_table = {false, false, m_table.enabled};
    m_calendar = {true, true, m_calendar.enabled};
    m_locked[shown] = false;
}

void WABBrowserState::switchShowAsMode()
{
    if (m_page == TablePage)
        calendarButtonActivated();
    else
        tableButtonActivated();
}

void WABBrowserState::modeActivated(const QString &mode)
{
    if (m_kind == Kind::Events) {
        if (mode == kWTKEnhancedCalendarAllMode) {
            setButtonsEnabled(false);
            lockAll();
        } else if (mode == kWTKEnhancedCalendarMonthMode) {
            setButtonsEnabled(true);
            m_locked[MonthPage] = false;
            m_locked[WeekPage] = m_locked[DayPage] = true;
        } else if (mode == kWTKEnhancedCalendarWeekMode) {
            setButtonsEnabled(true);
            m_locked[MonthPage] = m_locked[DayPage] = true;
            m_locked[WeekPage] = false;
        } else if (mode == kWTKEnhancedCalendarDayMode) {
            // The month view keeps its state.
            setButtonsEnabled(true);
            m_locked[WeekPage] = m_locked[DayPage] = false;
        } else {
            return;
        }
    }
    m_mode = mode;
}

void WABBrowserState::lockAll()
{
    m_locked[MonthPage] = m_locked[WeekPage] = m_locked[DayPage] = true;
}

void WABBrowserState::unlockForMode()
{
    const int page = pageForMode(m_mode);
    if (page > 0)
        m_locked[page] = false;
}

void WABBrowserState::setLocked(Page page, bool locked)
{
    if (page != TablePage)
        m_locked[page] = locked;
}

void WABBrowserState::setButtonsEnabled(bool enabled)
{
    m_table.enabled = enabled;
    m_calendar.enabled = enabled;
}
