#include "platform/objectstore/StoreMigration.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace platform {

namespace {

bool fail(ObjectStoreError *error, const QString &text)
{
    return setError(error, ObjectStoreError::Migration, text);
}

void removeStoreFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// A consistent copy of a live SQLite file, WAL content included.
bool copyStore(const QString &from, const QString &to, QString *problem)
{
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &source, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_open_v2(QFile::encodeName(to).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr) == SQLITE_OK) {
        if (sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main")) {
            const int rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            ok = rc == SQLITE_DONE && sqlite3_errcode(target) == SQLITE_OK;
        }
    }
    if (!ok)
        *problem = QString::fromUtf8(sqlite3_errmsg(target ? target : source));
    sqlite3_close_v2(target);
    // Closing the last connection checkpoints the old store's WAL into it.
    sqlite3_close_v2(source);
    return ok;
}

} // namespace

bool isStoreCompatibleWithModel(const QString &path, const ManagedObjectModel &model)
{
    return StoreBackend::holdsSchemaAt(path, model);
}

QString migrationBackupPath(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString renamed = dot > 0 ? name.left(dot) + QStringLiteral("V1") + name.mid(dot) : name + QStringLiteral("V1");
    return info.dir().filePath(renamed);
}

QString freeMigrationBackupPath(const QString &path)
{
    const QString first = migrationBackupPath(path);
    const auto used = [](const QString &candidate) {
        return QFileInfo::exists(candidate) || QFileInfo::exists(candidate + QStringLiteral("-wal"));
    };
    if (!used(first))
        return first;
    const QFileInfo info(first);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = info.dir().filePath(base + QLatin1Char('-') + QString::number(n) + suffix);
        if (!used(candidate))
            return candidate;
    }
}

bool migrateStore(const QString &path, const std::shared_ptr<const ManagedObjectModel> &sourceModel,
                  const std::shared_ptr<const ManagedObjectModel> &destinationModel, const MigrationFunction &migrate,
                  const QVariantMap &destinationMetadata, ObjectStoreError *error, const QString &backupPath)
{
    if (!QFileInfo(path).isFile())
        return fail(error, QStringLiteral("no store to migrate at %1").arg(path));
    if (!sourceModel || !destinationModel || !migrate)
        return fail(error, QStringLiteral("migration of %1 lacks a model or a function").arg(path));

    // 1. The copy of the old store.
    const QString backup = backupPath.isEmpty() ? migrationBackupPath(path) : backupPath;
    removeStoreFiles(backup);
    QString problem;
    if (!copyStore(path, backup, &problem)) {
        removeStoreFiles(backup);
        return fail(error, QStringLiteral("cannot copy %1 to %2: %3").arg(path, backup, problem));
    }
    if (QFile::exists(path + QStringLiteral("-wal")) && QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return fail(error, QStringLiteral("the store %1 is still open elsewhere").arg(path));

    // 2. The new store, beside the old one so that the final rename stays on
    // one file system.
    QTemporaryDir work(QFileInfo(path).dir().filePath(QStringLiteral(".migration-XXXXXX")));
    if (!work.isValid())
        return fail(error, QStringLiteral("cannot make a folder for the migration of %1").arg(path));
    const QString fresh = work.filePath(QFileInfo(path).fileName());
    {
        auto sourceCoordinator = std::make_shared<PersistentStoreCoordinator>(sourceModel);
        auto destinationCoordinator = std::make_shared<PersistentStoreCoordinator>(destinationModel);
        ObjectStoreError failure;
        if (!sourceCoordinator->addPersistentStore(PersistentStore::Type::SQLite, backup, &failure)) {
            if (error)
                *error = failure;
            return false;
        }
        PersistentStore *target = destinationCoordinator->addPersistentStore(PersistentStore::Type::SQLite, fresh, &failure);
        if (!target) {
            if (error)
                *error = failure;
            return false;
        }
        ManagedObjectContext source(sourceCoordinator);
        ManagedObjectContext destination(destinationCoordinator);
        if (!migrate(source, destination, &failure)) {
            if (error)
                *error = failure.isError() ? failure : ObjectStoreError{ObjectStoreError::Migration, QStringLiteral("NSCocoaErrorDomain"), QStringLiteral("the migration of %1 failed").arg(path), {}, {}, {}, 0};
            return false;
        }
        QVariantMap metadata = destinationCoordinator->metadataForPersistentStore(target);
        for (auto it = destinationMetadata.cbegin(); it != destinationMetadata.cend(); ++it)
            metadata.insert(it.key(), it.value());
        destinationCoordinator->setMetadata(metadata, target);
        if (!destination.save(&failure)) {
            if (error)
                *error = failure;
            return false;
        }
    } // every connection to the new store is closed here, its WAL folded in
    if (QFile::exists(fresh + QStringLiteral("-wal")))
        return fail(error, QStringLiteral("the new store of %1 was not closed cleanly").arg(path));

    // 3. The switch, in one step: the old file stays whole until it happens.
    QFile::remove(path + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(error, QStringLiteral("cannot put the migrated store in place of %1").arg(path));
    return true;
}

} // namespace platform
