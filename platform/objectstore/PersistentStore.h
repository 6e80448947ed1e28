#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform {

class StoreBackend;

// One store of a coordinator: an SQLite file or an in-memory database.
// Made and owned by PersistentStoreCoordinator.
class PersistentStore
{
public:
    enum class Type { SQLite, InMemory };

    ~PersistentStore();
    PersistentStore(const PersistentStore &) = delete;
    PersistentStore &operator=(const PersistentStore &) = delete;

    Type type() const;
    QString path() const; // empty in memory
    // The store's UUID, kept in its metadata: the host part of object URIs.
    QString identifier() const;
    QVariantMap metadata() const;

private:
    friend class PersistentStoreCoordinator;
    friend class ManagedObjectContext;
    friend struct ManagedObjectContextPrivate;
    PersistentStore();
    Type m_type = Type::SQLite;
    QString m_path;
    QVariantMap m_metadata;
    bool m_metadataDirty = false;
    std::unique_ptr<StoreBackend> m_backend;
};

} // namespace platform
