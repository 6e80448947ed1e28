#pragma once

#include "platform/objectstore/ObjectStoreError.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {

class ManagedObjectContext;
class ManagedObjectModel;

// Moves the data of the old store into the new one: read from source (over
// the old model), insert into destination (over the new model). Answer false
// (and set *error) to abandon the migration.
using MigrationFunction =
    std::function<bool(ManagedObjectContext &source, ManagedObjectContext &destination, ObjectStoreError *error)>;

// Whether the SQLite store file was written over a model with the tables of
// this one (every entity's and relationship's), so that adding it with this
// model reads its data rather than adding empty tables. Read only: the file
// is never changed. Lets a migration choose which older model a file fits.
bool isStoreCompatibleWithModel(const QString &path, const ManagedObjectModel &model);

// "Projects.coredata" -> "ProjectsV1.coredata": where the old store is kept.
QString migrationBackupPath(const QString &path);

// The first copy name no file uses: migrationBackupPath(path), then
// "<name>V1-2.coredata", "<name>V1-3.coredata", … so that an earlier copy is
// never written over.
QString freeMigrationBackupPath(const QString &path);

// Migrates the SQLite store at path to the new model:
// 1. copies the old store (consistently, through SQLite's backup) to
//    backupPath, or migrationBackupPath(path) when it is empty;
// 2. builds the new store beside it under a private temporary name, lets
//    migrate move the data, writes the metadata and saves;
// 3. only then puts the new store in place of the old file, in one rename.
// On any failure the file at path is left exactly as it was and the error is
// answered. The store must not be open elsewhere while it runs.
bool migrateStore(const QString &path, const std::shared_ptr<const ManagedObjectModel> &sourceModel,
                  const std::shared_ptr<const ManagedObjectModel> &destinationModel, const MigrationFunction &migrate,
                  const QVariantMap &destinationMetadata = {}, ObjectStoreError *error = nullptr,
                  const QString &backupPath = {});

} // namespace platform
