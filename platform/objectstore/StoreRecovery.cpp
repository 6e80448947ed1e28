#include "platform/objectstore/StoreRecovery.h"

#include "platform/foundation/StoreProblems.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QFileInfo>

namespace platform {

namespace {

// Another program holds the file: it is in use, not damaged.
bool isBusy(const ObjectStoreError &error)
{
    return error.message.contains(QLatin1String("database is locked"))
        || error.message.contains(QLatin1String("database table is locked"));
}

PersistentStore *standInMemory(PersistentStoreCoordinator &coordinator, const QString &path, const QString &reason)
{
    reportStoreProblem({StoreProblem::Kind::NotOpened, path, QString(), reason});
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
    const QFileInfo info(path);
    if (isBusy(failure) || (!info.exists() && !info.isSymLink()))
        return standInMemory(coordinator, path, failure.message);

    QString moveProblem;
    const QString kept = moveDamagedStoreAside(path, &moveProblem);
    if (kept.isEmpty())
        return standInMemory(coordinator, path, failure.message + QStringLiteral("; ") + moveProblem);
    ObjectStoreError freshFailure;
    if (PersistentStore *fresh = coordinator.addPersistentStore(PersistentStore::Type::SQLite, path, &freshFailure)) {
        reportStoreProblem({StoreProblem::Kind::Replaced, path, kept, failure.message});
        return fresh;
    }
    return standInMemory(coordinator, path,
                         failure.message + QStringLiteral("; the damaged file is kept as ") + kept + QStringLiteral("; ")
                             + freshFailure.message);
}

} // namespace platform
