#include "WABInvitationFetch.h"

#include "WABFetchFailure.h"
#include "WBRKCalendarElement.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <algorithm>

namespace WABInvitationFetch {

QList<WBRKCalendarElement *> newestFirst(platform::ManagedObjectContext *context, const QString &entity,
                                         const platform::Predicate &predicate,
                                         const QList<platform::PersistentStore *> &stores, const Origin &origin)
{
    QList<WBRKCalendarElement *> found;
    if (!context)
        return found;
    platform::FetchRequest request(entity, predicate);
    for (platform::PersistentStore *store : stores)
        if (store)
            request.affectedStores << store;
    platform::ObjectStoreError error;
    const QList<platform::ManagedObject *> objects = context->executeFetchRequest(request, &error);
    if (error.isError()) {
        if (origin.className.isEmpty()) {
            platform::log(QStringLiteral("WABInvitationFetch: error during fetch execution: %1").arg(error.description()));
        } else {
            WABFetchFailure::report(error, origin.className, origin.operation);
        }
        return found;
    }
    for (platform::ManagedObject *object : objects)
        if (auto *element = qobject_cast<WBRKCalendarElement *>(object); element && !element->isDeleted())
            found << element;
    std::sort(found.begin(), found.end(),
              [](WBRKCalendarElement *a, WBRKCalendarElement *b) { return a->dtstamp() > b->dtstamp(); });
    return found;
}

} // namespace WABInvitationFetch
