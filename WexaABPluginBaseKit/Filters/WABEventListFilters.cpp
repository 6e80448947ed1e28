#include "WABEventListFilters.h"
#include "WABEventsString.h"

#include "WBRKCalendarConstants.h"

namespace WABEventListFilters {

int statusForSegment(int segment)
{
    switch (segment) {
    case 1:
        return WBRKStatusCancelled;
    case 2:
        return WBRKStatusTentative;
    case 3:
        return WBRKStatusConfirmed;
    default:
        return WBRKStatusNone;
    }
}

platform::Predicate statusPredicate(int segment)
{
    if (segment < 1 || segment > 3)
        return {};
    return platform::Predicate::predicateWithFormat(QStringLiteral("status == %d"), {statusForSegment(segment)});
}

QString countLine(int selected, int arranged, bool searchActive)
{
    const QString found = searchActive ? WABEventsString(" found") : QString();
    if (selected > 0)
        return WABEventsString("%1 event%2 of %3%4")
            .arg(selected)
            .arg(selected != 1 ? WABEventsString("s") : QString())
            .arg(arranged)
            .arg(found);
    if (arranged > 0)
        return WABEventsString("%1 event%2%3").arg(arranged).arg(arranged != 1 ? WABEventsString("s") : QString()).arg(found);
    return WABEventsString("No event");
}

} // namespace WABEventListFilters
