#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

class WBRKEvent;

// The days an event is shown on. An event belongs to a run of days when it
// overlaps them: it starts at or before their last second and ends after
// their first one. An event ending at midnight thus belongs to the day before
// only; one without length, or without end, belongs to the day of its start.
class WBRKEventDays
{
public:
    // [start, end] against [left, right], right being the last second of the
    // last day. Without an end the start stands for it, and the other way.
    static bool overlaps(const QDateTime &start, const QDateTime &end, const QDateTime &left,
                         const QDateTime &right);
    // The same against the days first..last in `zone`.
    static bool overlapsDays(const QDateTime &start, const QDateTime &end, const QDate &first, const QDate &last,
                             const QTimeZone &zone);
    // The event against the days first..last: a timed event by its moments in
    // `localZone`; an all-day one (noon GMT of its first and last day) and a
    // floating one (its wall clock kept as GMT) against the same days in GMT.
    static bool overlapsDays(const WBRKEvent *event, const QDate &first, const QDate &last,
                             const QTimeZone &localZone);
};
