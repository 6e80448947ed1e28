#include "WABLinkStoreMigration.h"

#include "WABLinkModel.h"
#include "WABLinkedObject.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/StoreProblems.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreMigration.h"
#include "platform/ui/Alert.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

namespace WABLinkStoreMigration {

namespace {

// Above this many entries the user is told before the upgrade runs.
constexpr int quietEntryCount = 250;

QString uuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

struct OpenedStore
{
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<platform::ManagedObjectContext> context;
    QList<platform::ManagedObject *> entries;
};

// Reads every entry of the store with the model; false when the file does not
// hold that model's tables or cannot be read. *undamaged is set when SQLite
// could not open the file for a reason that is no damage of its content (a
// full disk, no rights): it is to be left as it is.
bool openWithModel(const QString &path, const std::shared_ptr<const platform::ManagedObjectModel> &model,
                   const char *modelName, OpenedStore &opened, bool *undamaged)
{
    if (!platform::isStoreCompatibleWithModel(path, *model)) {
        platform::log(QStringLiteral("WABLinkStoreMigration error during fetch. The object model for store at:%1 is "
                                     "probably not %2.")
                          .arg(path, QLatin1String(modelName)));
        return false;
    }
    opened.coordinator = std::make_shared<platform::PersistentStoreCoordinator>(model);
    platform::ObjectStoreError error;
    if (!opened.coordinator->addPersistentStore(platform::PersistentStore::Type::SQLite, path, &error)) {
        if (error.storeResult != 0 && !platform::storeIsDamaged(path, error.storeResult))
            *undamaged = true;
        return false;
    }
    opened.context = std::make_unique<platform::ManagedObjectContext>(opened.coordinator);
    opened.entries = opened.context->executeFetchRequest(platform::FetchRequest(WABLinkModel::kEntityName), &error);
    if (error.isError()) {
        platform::log(QStringLiteral("WABLinkStoreMigration error during fetch. The object model for store at:%1 is "
                                     "probably not %2.")
                          .arg(path, QLatin1String(modelName)));
        return false;
    }
    return true;
}

void close(OpenedStore &opened)
{
    opened.entries.clear();
    opened.context.reset();
    opened.coordinator.reset();
}

void warnAboutLargeUpgrade()
{
    // No style of its own: the warning look every unstyled alert has.
    platform::AlertRequest request;
    request.messageText = platform::localizedString(QStringLiteral("Upgrade your links!"), QStringLiteral("NV4Strings"));
    request.informativeText = platform::localizedString(
        QStringLiteral("Pelmora detected an anomaly in your links and will now fix it.\nThis process should not take "
                       "long and ensure your links are valid."),
        QStringLiteral("NV4Strings"));
    platform::Alert::run(request);
}

// Copies every entry into the new store, making each link symmetric.
bool copyEntries(const QList<platform::ManagedObject *> &oldEntries, platform::ManagedObjectContext &destination)
{
    bool ok = true;
    QHash<platform::ManagedObject *, WABLinkedObject *> migrated;
    for (platform::ManagedObject *old : oldEntries)
        migrated.insert(old, destination.insertNewObject<WABLinkedObject>(WABLinkModel::kEntityName));
    for (platform::ManagedObject *old : oldEntries) {
        WABLinkedObject *entry = migrated.value(old);
        if (!entry) {
            platform::log(QStringLiteral("migrateToV3 error during migration of Links, can't get migrated object from "
                                         "old object:%1").arg(old->objectID().URIRepresentation().toString()));
            ok = false;
            continue;
        }
        entry->setType(old->valueForKey(QStringLiteral("type")));
        entry->setUniqueId(old->valueForKey(QStringLiteral("uniqueId")).toString());
        entry->setUri(old->valueForKey(QStringLiteral("uri")).toString());
        for (platform::ManagedObject *oldLinked : old->objectsForKey(QStringLiteral("linkedObjects"))) {
            WABLinkedObject *linked = migrated.value(oldLinked);
            if (!linked) {
                platform::log(QStringLiteral("migrateToV3 error during migration of Links, can't get migrated object "
                                             "from old linked object:%1")
                                  .arg(oldLinked->objectID().URIRepresentation().toString()));
                ok = false;
                continue;
            }
            entry->addObject(linked, QStringLiteral("linkedObjects"));
            linked->addObject(entry, QStringLiteral("linkedObjects"));
        }
    }
    return ok;
}

} // namespace

bool moveStoreFiles(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
        return false;
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(from + suffix)) {
            QFile::remove(to + suffix);
            QFile::rename(from + suffix, to + suffix);
        }
    }
    return true;
}

Result migrateToV3(const QString &storePath)
{
    Result result;
    OpenedStore old;
    bool undamaged = false;
    bool opened = openWithModel(storePath, WABLinkModel::firstModel(), "V1", old, &undamaged);
    if (!opened) {
        close(old);
        opened = openWithModel(storePath, WABLinkModel::currentModel(), "V2", old, &undamaged);
    }
    if (!opened && undamaged) {
        // Not damaged, only out of reach now (a full disk, no rights): left
        // as it is for a later start to upgrade; the manager's own opening
        // tells the user it could not be opened.
        close(old);
        platform::log(QStringLiteral("migrateToV3 cannot open store:%1 now; left as it is").arg(storePath));
        return result;
    }
    if (!opened) {
        close(old);
        // Kept for the user (or a later release) to recover from; the
        // manager makes a fresh store in its place, and the user is told.
        QString problem;
        const QString aside = platform::moveDamagedStoreAside(storePath, &problem);
        platform::log(QStringLiteral("migrateToV3 failed to migrate store:%1 to V3 model. %2")
                          .arg(storePath, !aside.isEmpty() ? QStringLiteral("Moved it to %1 to start from scratch!").arg(aside)
                                                           : QStringLiteral("It could not be moved aside: %1").arg(problem)));
        if (!aside.isEmpty()) {
            result.previousStorePath = aside;
            platform::reportStoreProblem({platform::StoreProblem::Kind::Replaced, storePath, aside,
                                          QStringLiteral("it holds no links Pelmora can read"), {}});
        }
        return result;
    }

    QString folderProblem;
    const QString folder = platform::paths::privateTemporaryFolder(&folderProblem);
    const QString temporaryPath = folder.isEmpty()
        ? QString()
        : folder + QStringLiteral("/Pelmora_Links_migration_to_v3-%1.coredata").arg(uuidString());
    auto coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WABLinkModel::currentModel());
    platform::ObjectStoreError error;
    platform::PersistentStore *store = temporaryPath.isEmpty()
        ? nullptr
        : coordinator->addPersistentStore(platform::PersistentStore::Type::SQLite, temporaryPath, &error);
    if (!store) {
        if (temporaryPath.isEmpty()) {
            error.code = platform::ObjectStoreError::PersistentStoreOpen;
            error.message = QStringLiteral("The links cannot be upgraded now: %1").arg(folderProblem);
        }
        // The old store stays as it is, to be upgraded at a later start; the
        // user hears why the links were not upgraded now.
        platform::log(QStringLiteral("WABLinkManager,migrateToV3 can not add SQL persistent store at:%1 error:%2\n%3")
                          .arg(temporaryPath, error.message, error.description()));
        WFKManagedObjectContextAdditions::presentError(error);
        return result;
    }
    auto context = std::make_unique<platform::ManagedObjectContext>(coordinator);

    if (old.entries.size() > quietEntryCount)
        warnAboutLargeUpgrade();
    platform::log(QStringLiteral("Migration of Links started..."));
    bool ok = copyEntries(old.entries, *context);
    QVariantMap metadata = coordinator->metadataForPersistentStore(store);
    metadata.insert(WABLinkModel::kVersionKey, WABLinkModel::kCurrentVersion);
    coordinator->setMetadata(metadata, store);
    if (ok && !context->save(&error)) {
        platform::log(QStringLiteral("migrateToV3 error during migration save:%1\n%2").arg(error.message, error.description()));
        WFKManagedObjectContextAdditions::presentSaveError(error);
        ok = false;
    }
    context.reset();
    coordinator.reset();
    close(old);

    if (ok) {
        // The new store is copied next to the old one first, so that putting
        // it in place is one rename in the same folder.
        const QString previous = storePath + uuidString();
        const QString staged = storePath + QStringLiteral(".migrated");
        QFile::remove(staged);
        ok = QFile::copy(temporaryPath, staged);
        if (ok && moveStoreFiles(storePath, previous)) {
            result.previousStorePath = previous;
            ok = QFile::rename(staged, storePath);
            if (!ok) // put the old store back rather than leave none
                moveStoreFiles(previous, storePath);
        } else {
            ok = false;
        }
        QFile::remove(staged);
    }
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(temporaryPath + suffix);
    platform::log(QStringLiteral("Migration of Links ended %1!")
                      .arg(ok ? QStringLiteral("successfully") : QStringLiteral("AND FAILED :(")));
    result.migrated = ok;
    if (!ok)
        result.previousStorePath.clear();
    return result;
}

} // namespace WABLinkStoreMigration
