#pragma once

#include "platform/objectstore/ManagedObjectID.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/PersistentStore.h"

#include <QList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QRecursiveMutex;

namespace platform {

class ManagedObjectModel;

// The stores behind contexts. Shared (std::shared_ptr) by every context over
// it, on any thread; each call takes the coordinator's lock.
class PersistentStoreCoordinator
{
public:
    explicit PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model);
    ~PersistentStoreCoordinator();
    PersistentStoreCoordinator(const PersistentStoreCoordinator &) = delete;
    PersistentStoreCoordinator &operator=(const PersistentStoreCoordinator &) = delete;

    const std::shared_ptr<const ManagedObjectModel> &managedObjectModel() const;

    // Opens (or creates) a store. A file that cannot be opened as a store is
    // an error: there is no falling back to memory. The path is ignored for
    // in-memory stores.
    PersistentStore *addPersistentStore(PersistentStore::Type type, const QString &path = {},
                                        ObjectStoreError *error = nullptr);
    bool removePersistentStore(PersistentStore *store, ObjectStoreError *error = nullptr);
    QList<PersistentStore *> persistentStores() const;
    PersistentStore *persistentStoreForIdentifier(const QString &identifier) const;
    // The store the host of one of our URIs names: URLs write hosts in lower
    // case, so the host is read as if upper-cased.
    PersistentStore *persistentStoreForURIHost(QStringView host) const;

    QVariantMap metadataForPersistentStore(PersistentStore *store) const;
    // Replaces the store's metadata; written with the next save of a context
    // over this coordinator (in the same transaction as its objects).
    void setMetadata(const QVariantMap &metadata, PersistentStore *store);
    // Reads a store file's metadata without adding it anywhere.
    static QVariantMap metadataForPersistentStoreAtPath(const QString &path, ObjectStoreError *error = nullptr);
    static bool setMetadataForPersistentStoreAtPath(const QVariantMap &metadata, const QString &path,
                                                    ObjectStoreError *error = nullptr);

    // The ID a URI names; null when the URI is not one of ours, names no
    // store of this coordinator or no entity of its model.
    ManagedObjectID managedObjectIDForURIRepresentation(const QUrl &uri) const;

    QRecursiveMutex &mutex() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
