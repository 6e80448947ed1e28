#include "WABCalendarNavigationModel.h"

#include "platform/foundation/UserDefaults.h"

namespace {

const QString storedDayFormat = QStringLiteral("yyyyMMdd");

} // namespace

WABCalendarNavigationModel::WABCalendarNavigationModel(QString dateKey)
    : m_dateKey(std::move(dateKey))
{
}

void WABCalendarNavigationModel::setLastSearch(const QString &text)
{
    if (!text.isNull())
        m_lastSearch = text;
}

bool WABCalendarNavigationModel::remember(QDateTime &slot, const QDateTime &date)
{
    if (!date.isValid())
        return false;
    slot = date;
    platform::defaults().setObject(date.date().toString(storedDayFormat), m_dateKey);
    return true;
}

void WABCalendarNavigationModel::setLastCalendarDate(const QDateTime &date)
{
    remember(m_lastCalendarDate, date);
}

void WABCalendarNavigationModel::setLastMonthCalendarDate(const QDateTime &date)
{
    remember(m_lastMonthCalendarDate, date);
}

void WABCalendarNavigationModel::setLastWeekCalendarDate(const QDateTime &date)
{
    remember(m_lastWeekCalendarDate, date);
}

void WABCalendarNavigationModel::restoreCalendarDates(const QDateTime &now)
{
    const QDate stored = QDate::fromString(platform::defaults().stringForKey(m_dateKey), storedDayFormat);
    const QDateTime start = stored.isValid() ? QDateTime(stored, QTime(0, 0)) : now;
    m_lastCalendarDate = start;
    m_lastMonthCalendarDate = start;
    m_lastWeekCalendarDate = start;
}
