#pragma once

#include "WABCalendarFilterController.h"

#include <QDateTime>
#include <QString>

// What the task and event models remember for their browser: the last
// search typed and the dates last shown in the day, week and month modes.
// Each date set also stores its day, as "yyyyMMdd", in the one user default
// the three share, so that the next start opens on that day.
class WABCalendarNavigationModel : public WABCalendarModel
{
public:
    explicit WABCalendarNavigationModel(QString dateKey);

    QString lastSearch() const { return m_lastSearch; }
    // A null text changes nothing.
    void setLastSearch(const QString &text);
    QDateTime lastCalendarDate() const { return m_lastCalendarDate; }
    QDateTime lastMonthCalendarDate() const { return m_lastMonthCalendarDate; }
    QDateTime lastWeekCalendarDate() const { return m_lastWeekCalendarDate; }
    // An invalid date changes nothing.
    void setLastCalendarDate(const QDateTime &date) override;
    void setLastMonthCalendarDate(const QDateTime &date) override;
    void setLastWeekCalendarDate(const QDateTime &date) override;

protected:
    // The three dates start on the stored day, else at `now`.
    void restoreCalendarDates(const QDateTime &now);

private:
    bool remember(QDateTime &slot, const QDateTime &date);

    QString m_dateKey;
    QString m_lastSearch;
    QDateTime m_lastCalendarDate;
    QDateTime m_lastMonthCalendarDate;
    QDateTime m_lastWeekCalendarDate;
};
