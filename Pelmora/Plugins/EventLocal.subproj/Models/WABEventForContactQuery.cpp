#include "WABEventForContactQuery.h"

#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/foundation/Predicate.h"
#include "platform/objectstore/FetchRequest.h"


#include <QSet>
#include <algorithm>

namespace WABEventForContactQuery {

QList<WBRKEvent *> events(WBRKEventManager *store, const QStringList &contactIds,
                          const std::optional<WABContactRecordsTab::Bounds> &bounds)
{
    QList<WBRKEvent *> found;
    if (!store || contactIds.isEmpty() || contactIds.size() > WABContactRecordsTab::maximumContacts)
        return found;
    const QVariant ids = QVariant(contactIds);
    const QString attends = WABContactRecordsTab::attendsCondition(QStringLiteral("event"));
    platform::Predicate stored;
    if (bounds) {
        // The occurrences of the period are made first.
        QList<WBRKEvent *> sources = store->findInfiniteEventsFromDate(bounds->second);
        sources << store->findDeterminatedRecurEvents();
        for (WBRKEvent *source : std::as_const(sources))
            store->resetRecurrenceForEvent(source,
                { .type = source->isInvitation() ? 3 : 1,
                    .windows = WBRKDayWindows::between({ { bounds->first, bounds->second } }) });
        stored = platform::Predicate::predicateWithFormat(
            QStringLiteral("isReply == 0 AND (isRecurrence == 1 OR hasRecurrenceRule == 0) AND dtstart <= %@ AND "
                           "dtend >= %@ AND ")
                + attends,
            {bounds->second, bounds->first, ids, ids});
    } else {
        stored = platform::Predicate::predicateWithFormat(QStringLiteral("isReply == 0 AND ") + attends, {ids, ids});
    }
    WBRKManagedObjectContext *context = store->managedObjectContext();
    platform::FetchRequest request(QStringLiteral("Event"), stored);
    request.affectedStores = {store->primaryStore()};
    QSet<const WBRKEvent *> seen; // a set, so that many events are not compared pairwise
    for (platform::ManagedObject *object : context->executeFetchRequest(request))
        if (auto *event = qobject_cast<WBRKEvent *>(object); event && !seen.contains(event)) {
            seen.insert(event);
            found << event;
        }
    // Without a period the list holds the series themselves, never their
    // generated occurrences.
    if (!bounds)
        return found;
    // Generated occurrences are kept in memory with their source: the
    // sources the contacts attend give those of the period.
    platform::FetchRequest sources(
        QStringLiteral("Event"),
        platform::Predicate::predicateWithFormat(QStringLiteral("isReply == 0 AND hasRecurrenceRule == 1 AND ") + attends,
                                                 {ids, ids}));
    sources.affectedStores = {store->primaryStore()};
    for (platform::ManagedObject *object : context->executeFetchRequest(sources)) {
        auto *source = qobject_cast<WBRKEvent *>(object);
        if (!source)
            continue;
        for (WBRKEvent *occurrence : source->occurences()) {
            if (occurrence->kind() != WBRKCalendarElement::Kind::Generated || seen.contains(occurrence))
                continue;
            if (occurrence->dtstart() > bounds->second || occurrence->dtend() < bounds->first)
                continue;
            seen.insert(occurrence);
            found << occurrence;
        }
    }
    return found;
}

} // namespace WABEventForContactQuery
