#include "PHSunslateCalendarElementModel.h"

#include "WBRKAlarmManager.h"

PHSunslateCalendarElementModel::PHSunslateCalendarElementModel(QObject *parent)
    : QObject(parent)
{
    WBRKAlarmManager::sharedInstance()->checkTomorrow(true);
}

void PHSunslateCalendarElementModel::setLastSearch(const QString &text)
{
    if (!text.isNull())
        m_lastSearch = text;
}

void PHSunslateCalendarElementModel::setLastCalendarDate(const QDateTime &date)
{
    if (date.isValid())
        m_lastCalendarDate = date;
}

void PHSunslateCalendarElementModel::setLastMonthCalendarDate(const QDateTime &date)
{
    if (date.isValid())
        m_lastMonthCalendarDate = date;
}

void PHSunslateCalendarElementModel::setLastWeekCalendarDate(const QDateTime &date)
{
    if (date.isValid())
        m_lastWeekCalendarDate = date;
}

void PHSunslateCalendarElementModel::fillUnsetDates(const QDateTime &now)
{
    if (!m_lastCalendarDate.isValid())
        m_lastCalendarDate = now;
    if (!m_lastMonthCalendarDate.isValid())
        m_lastMonthCalendarDate = now;
    if (!m_lastWeekCalendarDate.isValid())
        m_lastWeekCalendarDate = now;
}
