#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

// What the sharing settings let go to peers, read once for a pass over a
// store rather than for every record: the one day of the shared period and
// the shared categories, each absent when it lets everything through.
struct WABSHShareRules
{
    // The first and last moment of the shared day.
    std::optional<std::pair<QDateTime, QDateTime>> period;
    std::optional<QSet<QString>> categoryIds;
    // The category a record without categories counts as.
    QString noneCategoryId;

    // The first and last moment of the day `days` days after the day of
    // `now`, in the zone of `now`: the shared day of the period filter.
    static std::pair<QDateTime, QDateTime> dayBounds(const QDateTime &now, int days);

    // A record starting or ending (or due) within the shared day.
    bool passesPeriod(const QDateTime &start, const QDateTime &end) const;
    // The same for a record whose dates are days in their stored form
    // (12:00 GMT, see WFKDateAdditions::dayOfGmtNoonDate), compared as days:
    // east of +12 that instant lies in the next local day, outside the
    // shared day's moments.
    bool passesPeriodByDay(const QDateTime &startDay, const QDateTime &endDay) const;
    // A record in one of the shared categories. Takes the record's ids only
    // when they are asked for, as reading them costs.
    template <class Ids> bool passesCategories(Ids &&categoryIdsOfRecord) const
    {
        return !categoryIds || sharesCategories(categoryIdsOfRecord());
    }

private:
    bool sharesCategories(const QSet<QString> &ids) const;
};
