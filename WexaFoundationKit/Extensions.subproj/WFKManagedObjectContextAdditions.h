#pragma once

#include "platform/foundation/Predicate.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

namespace platform {
class ManagedObject;
class ManagedObjectContext;
class PersistentStore;
} // namespace platform

// Helpers every feature store uses to fetch, resolve object IDs, delete and
// merge through its context. A null context answers nothing.
class WFKManagedObjectContextAdditions
{
public:
    using Objects = QList<platform::ManagedObject *>;

    // Whether the ID's store belongs to the context's coordinator.
    static bool canContainObjectWithID(platform::ManagedObjectContext *context, const platform::ManagedObjectID &objectID);
    // The object, read from its store; nothing (and a log line) when it is
    // gone or unreachable.
    static platform::ManagedObject *existingObjectWithID(platform::ManagedObjectContext *context,
                                                         const platform::ManagedObjectID &objectID);
    // The objects existingObjectWithID finds, the missing ones left out.
    static QSet<platform::ManagedObject *> existingObjectsWithIDs(platform::ManagedObjectContext *context,
                                                                  const QList<platform::ManagedObjectID> &objectIDs);
    // The objects for the IDs in order, not read yet.
    static Objects objectsWithIDs(platform::ManagedObjectContext *context, const QList<platform::ManagedObjectID> &objectIDs);
    static QSet<platform::ManagedObject *> objectsWithIDSet(platform::ManagedObjectContext *context,
                                                            const QList<platform::ManagedObjectID> &objectIDs);

    // Fetches objects of the named entity; the predicate, sort descriptors
    // and stores apply only when given (no stores: every store). Nothing on
    // failure, with *error set when asked for.
    static std::optional<Objects> executeFetchRequestWithEntityName(
        platform::ManagedObjectContext *context, const QString &entityName, const platform::Predicate &predicate,
        const QList<platform::SortDescriptor> &sortDescriptors = {},
        const QList<platform::PersistentStore *> &affectedStores = {}, platform::ObjectStoreError *error = nullptr);
    // One store, or every store for a null one.
    static std::optional<Objects> executeFetchRequestWithEntityName(platform::ManagedObjectContext *context,
                                                                    const QString &entityName,
                                                                    const platform::Predicate &predicate,
                                                                    platform::PersistentStore *affectedStore);
    // Every store; a failure is shown to the user in an error alert and
    // logged as
    // "<method> error during fetch request(Entity:<name> predicate:<format>) - error:<error>".
    static std::optional<Objects> executeFetchRequestWithEntityNameLoggingErrors(
        platform::ManagedObjectContext *context, const QString &entityName, const platform::Predicate &predicate,
        const QList<platform::SortDescriptor> &sortDescriptors = {});

    // The error alert of a failed fetch or save (from any thread: shown on
    // the application's).
    static void presentError(const platform::ObjectStoreError &error);
    // The error alert of a failed save, unless the user hears of it already:
    // a store that did not take the changes is told by the store-problem
    // handler (with the retry), and a nested save refused leaves the changes
    // to the save around it. Answers whether an alert was asked for.
    static bool presentSaveError(const platform::ObjectStoreError &error);

    static void deleteObjects(platform::ManagedObjectContext *context, const Objects &objects);
    static void refreshObjects(platform::ManagedObjectContext *context, const Objects &objects, bool mergeChanges);
    // Merges another context's save, then sets each listed key of each listed
    // object to its current value again, so this context's values win at its
    // next save.
    static void mergeChangesFromContextDidSaveNotification(platform::ManagedObjectContext *context,
                                                           const platform::ContextNotification &notification,
                                                           const QHash<platform::ManagedObjectID, QStringList> &reapplyChanges);

    // The object's ID, made permanent first when it is still temporary; a
    // null ID (and a log line) when that fails.
    static platform::ManagedObjectID permanentObjectID(platform::ManagedObject *object);
};
