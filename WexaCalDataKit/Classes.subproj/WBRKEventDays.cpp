#include "WBRKEventDays.h"

#include "WBRKEvent.h"

bool WBRKEventDays::overlaps(const QDateTime &start, const QDateTime &end, const QDateTime &left,
                             const QDateTime &right)
{
    const QDateTime from = start.isValid() ? start : end;
    const QDateTime to = end.isValid() ? end : start;
    if (!from.isValid())
        return false;
    return from <= right && (to > left || from >= left);
}

bool WBRKEventDays::overlapsDays(const QDateTime &start, const QDateTime &end, const QDate &first,
                                 const QDate &last, const QTimeZone &zone)
{
    return overlaps(start, end, QDateTime(first, QTime(0, 0), zone), QDateTime(last, QTime(23, 59, 59), zone));
}

bool WBRKEventDays::overlapsDays(const WBRKEvent *event, const QDate &first, const QDate &last,
                                 const QTimeZone &localZone)
{
    if (!event)
        return false;
    const bool timed = !event->allDay() && !event->dtstartTimezone().isEmpty();
    return overlapsDays(event->dtstart(), event->dtend(), first, last, timed ? localZone : QTimeZone::utc());
}
