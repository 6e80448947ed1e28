#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include "WBRKCompactOccurrences.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"

#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <optional>

struct WBRKTodoManager::Private
{
    static QList<WBRKTodo *> todos(const QList<platform::ManagedObject *> &objects);
    // Empty optional on failure (logged).
    std::optional<QList<platform::ManagedObject *>> fetch(const QString &entity, const QString &format,
        const QVariantList &arguments, const QList<platform::PersistentStore *> &stores, const char *method,
        const WBRKElementStore::FetchFailureLine &failureLine = {});
    // A repair's fetch of the primary store; a failure is logged with the
    // request, as the repairs name it.
    std::optional<QList<platform::ManagedObject *>> patchFetch(
        const QString &entity, const QString &format, const QVariantList &arguments, const char *patch);
    std::optional<QList<platform::ManagedObject *>> fetchTemplate(
        const QString &name, const QVariantMap &variables, const QList<platform::PersistentStore *> &stores);
    QList<platform::PersistentStore *> primaryOnly() const;
    WBRKTodo *singleDetached(const QString &format, const QString &uniqueId,
        const QList<platform::PersistentStore *> &stores, const char *method);
    // `method` names the query in the line a failed fetch logs.
    QList<WBRKTodo *> uncompleted(
        const QString &key, const QDateTime &left, const QDateTime &right, const char *method);
    QList<WBRKTodo *> findInfinite(const QDateTime &date);

    // Each answers whether it ran through (its key is written only then).
    QStringList applyPatches();
    bool patchOwnerIsAReply();
    bool patchOrphanDetached();
    bool patchCompletedTasksWithoutCompletedDate();
    bool patchGeneratedOccurrencesInFile();
    void expandAtOpening(const WBRKOccurrenceWindows &windows);
    // The compact store's adapter: the whole task of a generated row, and
    // the stored tasks of a range as occurrences.
    WBRKTodo *makeForRow(WBRKTodo *source, const WBRKOccurrence &row);
    QList<WBRKOccurrence> storedBetween(const QDateTime &left, const QDateTime &right);
    // Whether `context` and `store` are this store's own: only there are
    // occurrences kept in compact form.
    bool ownsExpansion(const platform::ManagedObjectContext *context, const platform::PersistentStore *store) const;

    WBRKTodoManager *owner = nullptr;
    QString archivePath;
    QString openError;
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<WBRKManagedObjectContext> context;
    platform::PersistentStore *primary = nullptr;
    platform::PersistentStore *memory = nullptr;
    WBRKCategoryLookup categoryController;
    bool shouldManageAlarms = true;
    bool shouldCreateMetadata = false;
    QString metadataDirectoryPath;
    QString metadataFileExtension;
    std::unique_ptr<WBRKCompactOccurrences> occurrences;
    std::optional<QSet<WBRKTodo *>> infiniteCache;
    QDateTime latestInfiniteDate; // invalid: nothing cached yet
};
