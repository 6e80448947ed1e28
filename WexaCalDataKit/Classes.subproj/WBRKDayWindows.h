#pragma once

#include <QDateTime>
#include <QList>

#include <limits>
#include <utility>
#include <vector>

// The day windows of the calendar stores: every occurrence (all), nothing
// while opening (the no-expansion marker), or a list of [start, end] ranges
// whose ends both count.
struct WBRKDayWindows
{
    enum class Kind { All, NoExpansion, Ranges };

    Kind kind = Kind::All;
    QList<std::pair<QDateTime, QDateTime>> ranges;

    static WBRKDayWindows all() { return {}; }
    static WBRKDayWindows noExpansion() { return { Kind::NoExpansion, {} }; }
    static WBRKDayWindows between(const QList<std::pair<QDateTime, QDateTime>> &ranges)
    {
        return { Kind::Ranges, ranges };
    }

    bool contains(const QDateTime &date) const
    {
        for (const auto &range : ranges) {
            if (date >= range.first && date <= range.second)
                return true;
        }
        return false;
    }
    // The ranges as instants (milliseconds since the epoch), for walks that
    // test many dates: comparing a UTC date with a local one converts the
    // local one at every comparison. A range without a valid end holds no
    // valid date; one without a valid start holds every date up to its end,
    // as the comparisons of contains() have it.
    class Instants
    {
    public:
        explicit Instants(const WBRKDayWindows &windows)
        {
            m_ranges.reserve(size_t(windows.ranges.size()));
            for (const auto &range : windows.ranges) {
                if (!range.second.isValid())
                    continue;
                m_ranges.emplace_back(range.first.isValid() ? range.first.toMSecsSinceEpoch()
                                                            : std::numeric_limits<qint64>::min(),
                    range.second.toMSecsSinceEpoch());
            }
        }
        bool contains(qint64 msecs) const
        {
            for (const auto &range : m_ranges) {
                if (msecs >= range.first && msecs <= range.second)
                    return true;
            }
            return false;
        }

    private:
        std::vector<std::pair<qint64, qint64>> m_ranges;
    };

    // The earliest of every start; invalid without ranges.
    QDateTime earliest() const
    {
        QDateTime result;
        for (const auto &range : ranges) {
            if (range.first.isValid() && (!result.isValid() || range.first < result))
                result = range.first;
        }
        return result;
    }
    // The latest of every start and end; invalid without ranges.
    QDateTime latest() const
    {
        QDateTime result;
        for (const auto &range : ranges) {
            for (const QDateTime &date : { range.first, range.second }) {
                if (date.isValid() && (!result.isValid() || date > result))
                    result = date;
            }
        }
        return result;
    }
};
