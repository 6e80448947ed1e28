#include "WABPeriodFetch.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

using platform::Predicate;

namespace {

// Invitations get type 3, so their occurrences are invitations too.
int expansionType(const WBRKCalendarElement *source)
{
    return source->isInvitation() ? 3 : 1;
}

QList<std::pair<QDateTime, QDateTime>> windows(const WABDateBounds &period, const QDateTime &now)
{
    return { { period.first, period.second }, { now, now.addDays(7) } };
}

template<typename Record>
QList<WBRKCalendarElement *> elements(const QList<Record *> &records)
{
    return { records.begin(), records.end() };
}

} // namespace

WABPeriodFetch WABPeriodFetchCore::prepareFetch(const WABDateBounds &local, const QDateTime &now)
{
    const WABDateBounds gmt = WABGmtDateBounds(local);
    for (WBRKCalendarElement *source : recurringSources(local, gmt))
        expand(source, local, gmt, now);
    return { periodPredicate(local, gmt), stores() };
}

WABPeriodFetch WABPeriodFetchCore::prepareAllFetch()
{
    return { Predicate::predicateWithFormat(QStringLiteral("isRecurrence == 0 AND isReply == 0")), stores() };
}

// --- tasks -------------------------------------------------------------------

QList<WBRKCalendarElement *> WABTaskPeriodFetch::recurringSources(const WABDateBounds &, const WABDateBounds &gmt)
{
    return elements(m_store->findInfiniteTasksFromDate(gmt.second))
        + elements(m_store->findDeterminatedRecurTasks());
}

void WABTaskPeriodFetch::expand(WBRKCalendarElement *source, const WABDateBounds &, const WABDateBounds &gmt,
                                const QDateTime &now)
{
    auto *task = static_cast<WBRKTodo *>(source);
    task->setRecurrenceRefDate(gmt.second);
    QList<WBRKDateWindow> ranges;
    for (const auto &range : windows(gmt, now))
        ranges << WBRKDateWindow(range.first, range.second);
    m_store->resetRecurrenceForTask(task,
        { .type = expansionType(task),
            .updateNotNewOccurences = false,
            .windows = WBRKDayWindows::between(ranges) });
    // The period's fetch reads whole tasks: those of this expansion in the
    // period are made now.
    m_store->makeOccurrencesOf(task, gmt.first, gmt.second);
}

Predicate WABTaskPeriodFetch::periodPredicate(const WABDateBounds &, const WABDateBounds &gmt) const
{
    return Predicate::predicateWithFormat(
        QStringLiteral("((dtstart >= %@ AND dtstart <= %@) OR (due >= %@ AND due <= %@))"
                       " AND (isRecurrence == 1 OR hasRecurrenceRule == 0) AND isReply == 0"),
        { gmt.first, gmt.second, gmt.first, gmt.second });
}

QList<platform::PersistentStore *> WABTaskPeriodFetch::stores() const
{
    return { m_store->primaryStore(), m_store->inMemoryStore() };
}

// --- events ------------------------------------------------------------------

QList<WBRKCalendarElement *> WABEventPeriodFetch::recurringSources(const WABDateBounds &local,
                                                                   const WABDateBounds &)
{
    return elements(m_store->findInfiniteEventsFromDate(local.second))
        + elements(m_store->findDeterminatedRecurEvents());
}

void WABEventPeriodFetch::expand(WBRKCalendarElement *source, const WABDateBounds &local,
                                 const WABDateBounds &gmt, const QDateTime &now)
{
    auto *event = static_cast<WBRKEvent *>(source);
    // Timed events live on local days, all-day and floating ones on GMT days.
    const WABDateBounds &period = (!event->allDay() && !event->isFloating()) ? local : gmt;
    event->setRecurrenceRefDate(period.second);
    m_store->resetRecurrenceForEvent(event,
        { .type = expansionType(event),
            .updateNotNewOccurences = false,
            .windows = WBRKDayWindows::between(windows(period, now)) });
    // The period's fetch reads whole events: a store keeping occurrences in
    // compact form makes those of this expansion now.
    m_store->makeOccurrencesOf(event);
}

Predicate WABEventPeriodFetch::periodPredicate(const WABDateBounds &local, const WABDateBounds &gmt) const
{
    // An event belongs to [L, R] when it overlaps it: it starts at or before
    // R (the last second of the last day) and ends after L, or has no length
    // and starts at L or later. An event ending at L, say at midnight of the
    // first day, belongs to the day before. All-day dates are noon GMT of
    // their first and last day, so against the GMT days they count by day.
    // The same test against the outer bounds of the local and GMT days comes
    // first: it reads two dates and turns away most of a store's events (those
    // of other months) before the kind of day is looked at. The exact test
    // implies it, so the answer stays the same.
    const QDateTime first = std::min(local.first, gmt.first);
    const QDateTime last = std::max(local.second, gmt.second);
    const QString overlaps = QStringLiteral("dtstart <= %@ AND (dtend > %@ OR dtstart >= %@)");
    return Predicate::predicateWithFormat(
        overlaps + QStringLiteral(" AND ((allDay == 0 AND dtstartTimezone != nil AND ") + overlaps
            + QStringLiteral(") OR ((allDay == 1 OR dtstartTimezone == nil) AND ") + overlaps
            + QStringLiteral(")) AND (isRecurrence == 1 OR hasRecurrenceRule == 0) AND isReply == 0"),
        { last, first, first, local.second, local.first, local.first, gmt.second, gmt.first, gmt.first });
}

QList<platform::PersistentStore *> WABEventPeriodFetch::stores() const
{
    return { m_store->primaryStore(), m_store->inMemoryStore() };
}
