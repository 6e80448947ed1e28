#include "WABSHShareRules.h"

#include "WFKDateAdditions.h"

#include <QTimeZone>

std::pair<QDateTime, QDateTime> WABSHShareRules::dayBounds(const QDateTime &now, int days)
{
    const QDate day = now.date().addDays(days);
    return {QDateTime(day, QTime(0, 0), now.timeZone()), QDateTime(day, QTime(23, 59, 59, 999), now.timeZone())};
}

bool WABSHShareRules::passesPeriod(const QDateTime &start, const QDateTime &end) const
{
    if (!period)
        return true;
    const auto within = [this](const QDateTime &t) { return t.isValid() && t >= period->first && t <= period->second; };
    return within(start) || within(end);
}

bool WABSHShareRules::passesPeriodByDay(const QDateTime &startDay, const QDateTime &endDay) const
{
    if (!period)
        return true;
    const QDate shared = period->first.date();
    const auto on = [&shared](const QDateTime &day) {
        return day.isValid() && WFKDateAdditions::dayOfGmtNoonDate(day) == shared;
    };
    return on(startDay) || on(endDay);
}

bool WABSHShareRules::sharesCategories(const QSet<QString> &ids) const
{
    Q_ASSERT(categoryIds);
    return ids.isEmpty() ? categoryIds->contains(noneCategoryId) : ids.intersects(*categoryIds);
}
