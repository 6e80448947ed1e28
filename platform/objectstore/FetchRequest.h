#pragma once

#include "platform/foundation/Predicate.h"
#include "platform/foundation/SortDescriptor.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class PersistentStore;

enum class FetchResultType {
    ManagedObjects,
    ManagedObjectIDs,
    Count,
};

// What to fetch. An invalid predicate fetches every object of the entity.
struct FetchRequest
{
    QString entityName;
    Predicate predicate;
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0; // 0: no limit
    FetchResultType resultType = FetchResultType::ManagedObjects;
    QList<PersistentStore *> affectedStores; // empty: every store
    bool includesSubentities = true;
    bool includesPendingChanges = true;
    QStringList relationshipKeyPathsForPrefetching; // accepted; relationships load on first use
    // The attributes read with the objects, by name; empty: every one. An
    // object fetched so keeps its other attributes unread until one of them
    // is used, changed or saved: then they are read for every object of the
    // fetch still without them, at once. Relationships are not affected.
    QStringList propertiesToFetch;

    FetchRequest() = default;
    explicit FetchRequest(const QString &entity, const Predicate &predicate = {})
        : entityName(entity), predicate(predicate) {}
};

} // namespace platform
