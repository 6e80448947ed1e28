#include "WABTaskListFetch.h"

#include "WABTaskLocalController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/Predicate.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/RelationshipPrefetch.h"

#include <QSet>

#include <algorithm>

WABTaskListFetch::WABTaskListFetch(WABTaskLocalController &pane)
    : m_pane(pane)
{
}

// The attributes of a task the list reads: all but those it neither shows
// in its usual columns, sorts, counts nor filters by (stamps, invitation
// flags, where an imported task came from, extra dates, the rule's text and
// the texts only an added column or a search shows). Thousands of tasks are
// fetched at each refresh and these were a third of the reading; a task
// opened, changed, searched or written out, or a column added that shows
// one, reads them then, for all the tasks of the fetch at once.
QStringList WABTaskListFetch::listedTaskAttributes(WBRKTodoManager *store)
{
    static const QSet<QString> unlisted{
        QStringLiteral("dtstamp"),          QStringLiteral("sendUpdate"),      QStringLiteral("sendInvitation"),
        QStringLiteral("sendStatus"),       QStringLiteral("sequence"),        QStringLiteral("source"),
        QStringLiteral("sourceName"),       QStringLiteral("rdates"),          QStringLiteral("recurrenceRefDate"),
        QStringLiteral("isPrivate"),        QStringLiteral("note"),            QStringLiteral("location"),
        QStringLiteral("url"),              QStringLiteral("recurrence"),      QStringLiteral("recurrenceId"),
        QStringLiteral("isSpotlighted"),    QStringLiteral("isNewInvitation"), QStringLiteral("isAnswered"),
        QStringLiteral("isInfiniteRecurrenceRule")};
    const auto coordinator = store && store->managedObjectContext()
                                 ? store->managedObjectContext()->persistentStoreCoordinator()
                                 : nullptr;
    const platform::EntityDescription *task
        = coordinator ? coordinator->managedObjectModel()->entity(QStringLiteral("Todo")) : nullptr;
    QStringList names;
    if (!task)
        return names;
    for (const platform::AttributeDescription &attribute : task->attributes()) {
        if (!unlisted.contains(attribute.name))
            names << attribute.name;
    }
    return names;
}

QList<WBRKTodo *> WABTaskListFetch::matchingTasks() const
{
    // In the order fetched: the tasks are then visited in the order they lie
    // in memory, which the passes over every task (source rows, relationship
    // prefetches) read far faster than in a set's order.
    const QList<QObject *> records = m_pane.orderedRecordsMatchingFetchPredicate();
    QList<WBRKTodo *> tasks;
    tasks.reserve(records.size());
    for (QObject *object : records)
        if (auto *task = qobject_cast<WBRKTodo *>(object))
            tasks << task;
    return tasks;
}

QList<WBRKTodo *> WABTaskListFetch::fetchedTasks() const
{
    // Each id is read once: reading it is a lookup by name, and a sort
    // compares every task many times.
    const QList<WBRKTodo *> matching = matchingTasks();
    QList<std::pair<QString, WBRKTodo *>> keyed;
    keyed.reserve(matching.size());
    for (WBRKTodo *task : matching)
        keyed.append({task->uniqueId(), task});
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<WBRKTodo *> tasks;
    tasks.reserve(keyed.size());
    for (const auto &[id, task] : std::as_const(keyed))
        tasks << task;
    return tasks;
}

void WABTaskListFetch::readAheadForFilter(const platform::Predicate &predicate)
{
    // The rows of categories and contacts, and smart filters over them, test
    // the categories or attendees of every task (an occurrence's are its
    // source's): they are read for all the tasks in one go, not with a query
    // per task as the filter reaches each.
    const QString format = predicate.predicateFormat();
    const auto names = [&format](const QString &key, const QString &shown) {
        return format.contains(key) || format.contains(shown);
    };
    const bool categories = names(kWBRKCategoryProperty, QStringLiteral("showCategories"));
    const bool attendees = names(kWBRKAttendeesProperty, QStringLiteral("showAttendees"));
    WBRKManagedObjectContext *context = m_pane.todoManager() ? m_pane.todoManager()->managedObjectContext() : nullptr;
    if (!context || (!categories && !attendees))
        return;
    QList<platform::ManagedObject *> owners;
    for (WBRKTodo *task : matchingTasks()) {
        WBRKTodo *owner = task->isRecurrence() ? task->todo() : task;
        owners << (owner ? owner : task);
    }
    if (categories)
        platform::prefetchToManyRelationship(context, owners, kWBRKCategoryProperty);
    if (attendees)
        platform::prefetchToManyRelationship(context, owners, kWBRKAttendeesProperty);
}
