#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class ManagedObject;
class ManagedObjectContext;
}

// The repairs the event and the task store both run when opening, for the
// kind of element `owner` names ("event" or "todo"): each deletes what a
// defect of older files left behind, logged under `manager`'s name. `fetch`
// runs a predicate over the primary store and answers nothing when the
// fetch failed. Each answers whether its fetches ran.
namespace WBRKStoreRepairs {

using Fetch = std::function<std::optional<QList<platform::ManagedObject *>>(
    const QString &entity, const QString &format)>;

// The alarms, attendees and exception dates of replies.
bool deleteRowsOfReplies(platform::ManagedObjectContext *context, const QString &owner,
    const QString &manager, const Fetch &fetch);
// Detached or generated occurrences of `entity` that lost their source.
bool deleteOrphanOccurrences(platform::ManagedObjectContext *context, const QString &entity,
    const QString &owner, const QString &manager, const Fetch &fetch);

} // namespace WBRKStoreRepairs
