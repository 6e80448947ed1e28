#include "WABEventListFilters.h"
#include "WABEventsString.h"

#include "WABListSearch.h"

#include "WBRKCalendarConstants.h"

#include <QRegularExpression>

namespace WABEventListFilters {

QString normalizedSearchText(const QString &text)
{
    // Every run collapses, however long: two passes of fixed widths would
    // leave two spaces of a run of five.
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    return text.trimmed().replace(spaces, QStringLiteral(" "));
}

platform::Predicate searchPredicate(const QString &text, int syntax, bool caseSensitive)
{
    return WABListSearch::searchPredicate(
        WABListSearch::searchWords(normalizedSearchText(text)),
        {QStringLiteral("summary"), QStringLiteral("location"), QStringLiteral("url"), QStringLiteral("note")},
        syntax, caseSensitive);
}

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
