#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the object store's API: it is the inside of
// ManagedObjectContext::save, and may change from one version to the next.

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/StoreBackend.h"

#include <QHash>
#include <QList>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

class CrossStoreCommit;
class ManagedObject;
class PersistentStore;
struct ManagedObjectContextPrivate;
struct ManagedObjectPrivate;

// One save of a context, stage by stage (the stages and what a failure in
// each leaves behind are described at the top of ContextSaver.cpp).
class ContextSaver
{
public:
    ContextSaver(ManagedObjectContextPrivate &context, ObjectStoreError *error);
    ~ContextSaver();
    ContextSaver(const ContextSaver &) = delete;
    ContextSaver &operator=(const ContextSaver &) = delete;

    bool run();

private:
    bool gatherAndTellWillSave();
    void validate();
    void assignStores();
    bool reportProblems();
    bool begin();
    bool reserveKeys();
    // The backend of the object's store; nothing (and the failure set) when
    // that store was removed from the coordinator.
    StoreBackend *backendOf(ManagedObject *object);
    // A new object that still shares its entity's empty relationship slots:
    // it holds no object, so it has no key of another to write nor a join.
    bool holdsNoObjects(const ManagedObjectPrivate *o);
    bool writeRowsAndJoins();
    bool writeJoins(ManagedObject *object, qint64 key, StoreBackend *backend, bool fresh);
    // Under the rollback merge policy: the values the object's row must
    // still hold for its changes to be written.
    static StoreBackend::ExpectedValues expectedValues(const ManagedObjectPrivate *o);
    bool writeMetadata();
    bool commit();
    ContextNotification bringObjectsInStep();
    void notify(ContextNotification notification);
    // The objects whose rows changed meanwhile drop their changes and read
    // the stored state back; announced as changed.
    void takeBackConflicts();
    // Rolls back what is open and answers the failure.
    bool abort();

    ManagedObjectContextPrivate &d;
    ObjectStoreError *m_error;
    QList<PersistentStore *> m_stores;
    QList<ObjectStoreError> m_problems;
    QList<PersistentStore *> m_involved;
    QHash<QString, StoreBackend *> m_backends;
    // The last store found by backendOf.
    QString m_lastStore;
    StoreBackend *m_lastBackend = nullptr;
    std::optional<QMutexLocker<QRecursiveMutex>> m_lock;
    std::unique_ptr<CrossStoreCommit> m_commit;
    QString m_failure;
    // Updated objects left out of the save under the rollback merge policy.
    QList<ManagedObject *> m_conflicts;
};

} // namespace platform
