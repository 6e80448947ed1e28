#include "WABTaskForContactQuery.h"

#include "WABContactRecordsTab.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "WBRKAttendee.h"

#include "WABFetchFailure.h"
#include "WABFilterPeriod.h"

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QSet>

#include <algorithm>

namespace WABTaskForContactQuery {

std::optional<Bounds> periodBounds(int period, const QDate &today)
{
    return WABContactRecordsTab::periodBounds(period, today);
}

namespace {

// The period's days as a task's days are stored (12:00 GMT of each): the
// same days in GMT. East of +12 the stored form of a day lies outside the
// local moments of that day.
std::optional<Bounds> storedDays(const std::optional<Bounds> &bounds)
{
    if (!bounds)
        return std::nullopt;
    const WABDateBounds days = WABGmtDateBounds({bounds->first, bounds->second});
    return Bounds{days.first, days.second};
}

// With throughSource, a detached occurrence also matches through the
// attendees of the source it links to; without, only a task's own
// attendees count (enough when no stored task links to a source).
platform::Predicate predicateOf(const QStringList &contactIds, const std::optional<Bounds> &bounds,
                                bool throughSource)
{
    if (contactIds.isEmpty() || contactIds.size() > WABContactRecordsTab::maximumContacts)
        return {};
    const QVariant ids = QVariant(contactIds);
    const QString attends = throughSource ? WABContactRecordsTab::attendsCondition(QStringLiteral("todo"))
                                          : QStringLiteral("ANY attendees.uniqueId IN %@");
    QVariantList arguments;
    if (const std::optional<Bounds> days = storedDays(bounds))
        arguments = {days->first, days->second, days->first, days->second};
    arguments << ids;
    if (throughSource)
        arguments << ids;
    if (!bounds)
        return platform::Predicate::predicateWithFormat(QStringLiteral("isReply == 0 AND ") + attends, arguments);
    return platform::Predicate::predicateWithFormat(
        QStringLiteral("isReply == 0 AND (isRecurrence == 1 OR hasRecurrenceRule == 0) AND ((dtstart >= %@ AND "
                       "dtstart <= %@) OR (due >= %@ AND due <= %@) OR (dtstart == nil AND due == nil)) AND ")
            + attends,
        arguments);
}

// Whether some stored task (or an unsaved change) links to a source task:
// counted on the link's index, far cheaper than testing every attended
// task's link in the query.
bool anyTaskLinksToASource(WBRKTodoManager *store)
{
    platform::FetchRequest linked(QStringLiteral("Todo"),
                                  platform::Predicate::predicateWithFormat(QStringLiteral("todo != nil")));
    linked.affectedStores = {store->primaryStore()};
    return store->managedObjectContext()->countForFetchRequest(linked) != 0;
}

} // namespace

platform::Predicate predicate(const QStringList &contactIds, const std::optional<Bounds> &bounds)
{
    return predicateOf(contactIds, bounds, true);
}

std::optional<platform::FetchRequest> fetchRequest(WBRKTodoManager *store, const QStringList &contactIds,
                                                   const std::optional<Bounds> &bounds)
{
    const platform::Predicate matching = predicate(contactIds, bounds);
    if (!store || !matching.isValid())
        return std::nullopt;
    if (bounds) {
        QList<WBRKTodo *> sources = store->findInfiniteTasksFromDate(bounds->second);
        sources << store->findDeterminatedRecurTasks();
        for (WBRKTodo *source : std::as_const(sources))
            store->resetRecurrenceForTask(source,
                { .type = source->isInvitation() ? 3 : 1,
                    .updateNotNewOccurences = false,
                    .windows = WBRKDayWindows::between({ *bounds }) });
    }
    platform::FetchRequest request(QStringLiteral("Todo"), matching);
    request.affectedStores = {store->primaryStore()};
    return request;
}

QList<WBRKTodo *> tasks(WBRKTodoManager *store, const QStringList &contactIds, const std::optional<Bounds> &bounds)
{
    QList<WBRKTodo *> found;
    std::optional<platform::FetchRequest> request = fetchRequest(store, contactIds, bounds);
    if (!request)
        return found;
    WBRKManagedObjectContext *context = store->managedObjectContext();
    // Stored tasks (detached occurrences reach their source through the
    // stored link, when there is one).
    request->affectedStores = {store->primaryStore()};
    if (!anyTaskLinksToASource(store))
        request->predicate = predicateOf(contactIds, bounds, false);
    const auto failed = [](const platform::ObjectStoreError &error) {
        if (!error.isError())
            return false;
        WABFetchFailure::report(error, QStringLiteral("WABTaskForContactController"),
                                QStringLiteral("_fetchAndLoadArrayControllerWithFetchRequest:"));
        return true;
    };
    platform::ObjectStoreError error;
    const QList<platform::ManagedObject *> stored = context->executeFetchRequest(*request, &error);
    if (failed(error))
        return {};
    QSet<const WBRKTodo *> seen; // a set, so that many tasks are not compared pairwise
    for (platform::ManagedObject *object : stored)
        if (auto *task = qobject_cast<WBRKTodo *>(object); task && !seen.contains(task)) {
            seen.insert(task);
            found << task;
        }
    // Generated occurrences know their source by unique id only: they are
    // fetched by date and kept when the source has one of the contacts.
    const QSet<QString> ids(contactIds.begin(), contactIds.end());
    const auto attends = [&ids](const WBRKTodo *task) {
        if (!task)
            return false;
        const QList<WBRKAttendee *> attendees = task->attendees();
        return std::any_of(attendees.begin(), attendees.end(),
                           [&ids](const WBRKAttendee *attendee) { return ids.contains(attendee->uniqueId()); });
    };
    // The store keeps them in compact form: those asked for are made first.
    const std::optional<Bounds> days = storedDays(bounds);
    if (days)
        store->makeOccurrencesBetween(days->first, days->second);
    else
        store->makeEveryOccurrence();
    platform::Predicate generated = platform::Predicate::predicateWithFormat(
        QStringLiteral("isReply == 0 AND isRecurrence == 1 AND isIcsDetached == 0"));
    if (days)
        generated = platform::Predicate::andPredicateWithSubpredicates(
            {generated, platform::Predicate::predicateWithFormat(
                            QStringLiteral("(dtstart >= %@ AND dtstart <= %@) OR (due >= %@ AND due <= %@) OR "
                                           "(dtstart == nil AND due == nil)"),
                            {days->first, days->second, days->first, days->second})});
    platform::FetchRequest occurrences(QStringLiteral("Todo"), generated);
    occurrences.affectedStores = {store->inMemoryStore()};
    const QList<platform::ManagedObject *> generatedFound = context->executeFetchRequest(occurrences, &error);
    if (failed(error))
        return {};
    for (platform::ManagedObject *object : generatedFound) {
        auto *task = qobject_cast<WBRKTodo *>(object);
        if (task && !seen.contains(task) && (attends(task) || attends(task->todo()))) {
            seen.insert(task);
            found << task;
        }
    }
    return found;
}

bool saveNeedsRefetch(const platform::ContextNotification &notification)
{
    return WABContactRecordsTab::saveNeedsRefetch(notification);
}

} // namespace WABTaskForContactQuery
