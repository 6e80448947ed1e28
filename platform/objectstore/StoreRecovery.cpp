#include "platform/objectstore/StoreRecovery.h"

#include "platform/foundation/StoreProblems.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

namespace platform {

namespace {

PersistentStore *standInMemory(PersistentStoreCoordinator &coordinator, const QString &path, const QString &kept,
                               const QString &reason)
{
    reportStoreProblem({StoreProblem::Kind::NotOpened, path, kept, reason, {}});
    return coordinator.addPersistentStore(PersistentStore::Type::InMemory);
}

} // namespace

PersistentStore *addPersistentStoreReplacingDamaged(PersistentStoreCoordinator &coordinator, const QString &path,
                                                    ObjectStoreError *error)
{
    ObjectStoreError failure;
    if (PersistentStore *store = coordinator.addPersistentStore(PersistentStore::Type::SQLite, path, &failure))
        return store;
    if (error)
        *error = failure;
    if (!storeProblemsAreTold())
        return nullptr;
    // A store that could not be read for want of space or rights, or that
    // another program holds, is left as it is: it opens again once that is
    // put right.
    if (!storeIsDamaged(path, failure.storeResult))
        return standInMemory(coordinator, path, QString(), failure.message);

    QString moveProblem;
    const QString kept = moveDamagedStoreAside(path, &moveProblem);
    if (kept.isEmpty())
        return standInMemory(coordinator, path, QString(), failure.message + QStringLiteral("; ") + moveProblem);
    ObjectStoreError freshFailure;
    if (PersistentStore *fresh = coordinator.addPersistentStore(PersistentStore::Type::SQLite, path, &freshFailure)) {
        reportStoreProblem({StoreProblem::Kind::Replaced, path, kept, failure.message, {}});
        return fresh;
    }
    return standInMemory(coordinator, path, kept, failure.message + QStringLiteral("; ") + freshFailure.message);
}

} // namespace platform
