#pragma once

#include <QDateTime>
#include <QList>

#include <utility>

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
