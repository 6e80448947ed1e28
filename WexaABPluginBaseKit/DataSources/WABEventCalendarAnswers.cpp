#include "WABEventCalendarAnswers.h"

#include <QDateTime>

WABNavigationState WABEventDailyAnswers::state() const
{
    return WABNavigationState::of(m_calendar);
}

int WABEventDailyAnswers::numberOfDays() const
{
    return WABEventCalendarData::numberOfDays(m_role);
}

QString WABEventDailyAnswers::title() const
{
    return WABEventCalendarData::title(m_role, state(), m_quickDay);
}

QString WABEventDailyAnswers::yearOfDays() const
{
    return WABEventCalendarData::yearOfDays(m_role, state(), m_quickDay);
}

QString WABEventDailyAnswers::dayTitle(int column, int length) const
{
    return WABEventCalendarData::dayTitle(WABEventCalendarData::columnDate(m_role, state(), column, m_quickDay),
                                          WABEventCalendarData::TitleLength(qBound(0, length, 5)));
}

int WABEventDailyAnswers::dayAsInt(int column) const
{
    return int(WABEventCalendarData::dayAsInt(WABEventCalendarData::columnDate(m_role, state(), column, m_quickDay)));
}

int WABEventDailyAnswers::indexOfToday() const
{
    const qint64 index = WABEventCalendarData::indexOfToday(m_role, state(), QDateTime::currentDateTime());
    return index == WABEventCalendarData::kNotFound ? -1 : int(index);
}

int WABEventDailyAnswers::indexOfRelatedDay() const
{
    const qint64 index = WABEventCalendarData::indexOfRelatedDay(m_role, state());
    return index == WABEventCalendarData::kNotFound ? -1 : int(index);
}

int WABEventDailyAnswers::startHour() const
{
    return WABEventCalendarData::startHour();
}

int WABEventDailyAnswers::endHour() const
{
    return WABEventCalendarData::endHour();
}

int WABEventDailyAnswers::minutesOffset() const
{
    return WABEventCalendarData::minutesOffset();
}
