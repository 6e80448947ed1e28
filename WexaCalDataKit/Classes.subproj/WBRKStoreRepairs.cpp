#include "WBRKStoreRepairs.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"

using platform::log;
using platform::ManagedObject;

namespace WBRKStoreRepairs {

bool deleteRowsOfReplies(
    platform::ManagedObjectContext *context, const QString &owner, const QString &manager, const Fetch &fetch)
{
    bool allRan = true;
    for (const auto &[entity, noun] : { std::pair { QStringLiteral("Alarm"), QStringLiteral("alarm(s)") },
             std::pair { QStringLiteral("Attendee"), QStringLiteral("attendee(s)") },
             std::pair { QStringLiteral("ExDate"), QStringLiteral("exdate(s)") } }) {
        const std::optional<QList<ManagedObject *>> found
            = fetch(entity, owner + QStringLiteral(".isReply == YES"));
        if (!found) {
            allRan = false;
            continue;
        }
        if (found->isEmpty())
            continue;
        log(QStringLiteral("-[%1 _patchOwnerIsAReply] %2 %3 have 'isReply==YES' %4(s), they will be deleted!")
                .arg(manager)
                .arg(found->size())
                .arg(noun, owner));
        for (ManagedObject *object : *found)
            context->deleteObject(object);
    }
    return allRan;
}

bool deleteOrphanOccurrences(platform::ManagedObjectContext *context, const QString &entity,
    const QString &owner, const QString &manager, const Fetch &fetch)
{
    const std::optional<QList<ManagedObject *>> found = fetch(
        entity, QStringLiteral("(isIcsDetached == YES OR isRecurrence == YES) AND %1 == nil").arg(owner));
    if (!found)
        return false;
    if (!found->isEmpty()) {
        log(QStringLiteral("-[%1 _patchOrphanDetached] %2 detached %3s are orphan, they will be deleted!")
                .arg(manager)
                .arg(found->size())
                .arg(owner));
        for (ManagedObject *object : *found)
            context->deleteObject(object);
    }
    return true;
}

} // namespace WBRKStoreRepairs
