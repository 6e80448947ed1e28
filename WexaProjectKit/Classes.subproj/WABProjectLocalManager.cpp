#include "WABProjectLocalManager.h"

#include "WABProject.h"
#include "WABProjectCustomField.h"
#include "WABProjectLabels.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectModel.h"
#include "WABProjectPersonRole.h"
#include "WABProjectProcess.h"
#include "WABProjectResource.h"
#include "WABProjectSmartGroup.h"
#include "WABProjectSpotlightQueue.h"
#include "WABProjectStep.h"
#include "WABProjectUniqueId.h"

#include "WFKManagedObjectContextAdditions.h"

#include "WCKGlobals.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreMigration.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace platform;

namespace {

void insertDefaultRecords(ManagedObjectContext &context, PersistentStore *store)
{
    for (const QString &label : { kWCKAdministrationRoleLabel, kWCKCompetitorRoleLabel, kWCKCreativeRoleLabel,
             kWCKEngineeringRoleLabel, kWCKExecutiveRoleLabel, kWCKITRoleLabel, kWCKMarketingRoleLabel,
             kWCKParticipantRoleLabel, kWCKProductionRoleLabel, kWCKSalesRoleLabel, kWCKVendorRoleLabel }) {
        if (auto *role = context.insertNewObject<WABProjectPersonRole>(QStringLiteral("ContactRole"))) {
            context.assignObjectToPersistentStore(role, store);
            role->setSummary(localizedString(label, QStringLiteral("WCKStrings")));
        }
    }
    if (auto *field = context.insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"))) {
        context.assignObjectToPersistentStore(field, store);
        field->setLabel(WABProjectLocalizedString(QStringLiteral("Estimated Budget")));
    }
}

QVariant value(ManagedObject *object, const char *key)
{
    return object->valueForKey(QString::fromLatin1(key));
}

// The first release kept the steps on the project, ordered by a number:
// each project now gets a process whose chain follows that order.
bool migrateVersion1(ManagedObjectContext &source, ManagedObjectContext &destination, ObjectStoreError *error)
{
    ObjectStoreError failure;
    const QList<ManagedObject *> projects
        = source.executeFetchRequest(FetchRequest(QStringLiteral("Project")), &failure);
    if (failure.isError()) {
        if (error)
            *error = failure;
        return false;
    }
    PersistentStore *store = destination.persistentStoreCoordinator()->persistentStores().value(0);
    for (ManagedObject *old : projects) {
        auto *project = destination.insertNewObject<WABProject>(QStringLiteral("Project"));
        if (!project)
            return setError(error, ObjectStoreError::Migration, QStringLiteral("cannot make a project"));
        destination.assignObjectToPersistentStore(project, store);
        project->beginTransaction();
        for (const char *key : { "uniqueId", "summary", "objective", "note", "location", "url", "status",
                 "priority", "percentComplete", "dtstart", "dtend", "completedDate" })
            project->setValueForKey(value(old, key), QString::fromLatin1(key));
        QList<ManagedObject *> oldSteps = old->objectsForKey(QStringLiteral("steps"));
        std::sort(oldSteps.begin(), oldSteps.end(), [](ManagedObject *a, ManagedObject *b) {
            const int oa = value(a, "order").toInt();
            const int ob = value(b, "order").toInt();
            return oa != ob ? oa < ob : value(a, "uniqueId").toString() < value(b, "uniqueId").toString();
        });
        WABProjectProcess *process = project->process();
        if (!oldSteps.isEmpty() && process) {
            process->setIsDefaultProcess(false);
            process->setTextualDescription(QString());
        }
        WABProjectStep *previous = nullptr;
        for (ManagedObject *oldStep : std::as_const(oldSteps)) {
            auto *step = destination.insertNewObject<WABProjectStep>(QStringLiteral("Step"));
            if (!step || !process)
                return setError(error, ObjectStoreError::Migration, QStringLiteral("cannot make a step"));
            destination.assignObjectToPersistentStore(step, store);
            for (const char *key : { "uniqueId", "summary", "status", "percent", "dtend", "completedDate" })
                step->setValueForKey(value(oldStep, key), QString::fromLatin1(key));
            process->addStepsObject(step);
            step->setPrevious(previous);
            previous = step;
            for (ManagedObject *contact : oldStep->objectsForKey(QStringLiteral("contacts"))) {
                if (auto *resource
                    = destination.insertNewObject<WABProjectPerson>(QStringLiteral("Contact"))) {
                    destination.assignObjectToPersistentStore(resource, store);
                    resource->setUniqueId(value(contact, "uniqueId").toString());
                    resource->setObjectForKey(step, QStringLiteral("step"));
                }
            }
        }
        project->endTransaction();
        project->setDtstamp(value(old, "dtstamp").toDateTime());
    }
    insertDefaultRecords(destination, store);
    return true;
}

} // namespace

QString WABProjectLocalManager::defaultArchivePath()
{
    return paths::applicationSupportFolder() + QStringLiteral("/Projects.coredata");
}

bool WABProjectLocalManager::migrateStoreIfNeeded(const QString &path, ObjectStoreError *error)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return true;
    ObjectStoreError failure;
    const QVariantMap metadata = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path, &failure);
    if (failure.isError()) {
        // Not a store that can be read: opening it moves it aside for a
        // fresh one and tells the user.
        log(QStringLiteral("Can't read the store to migrate:%1").arg(failure.message));
        return true;
    }
    if (metadata.value(WABProjectModel::versionKey).toUInt() >= uint(WABProjectModel::currentVersion))
        return true;
    log(QStringLiteral("*** Should migrate existing Project data to version %1 ***")
            .arg(WABProjectModel::currentVersion));
    const bool migrated = migrateStore(path, WABProjectModel::modelVersion1(), WABProjectModel::model(),
        migrateVersion1, { { WABProjectModel::versionKey, WABProjectModel::currentVersion } }, &failure);
    if (!migrated) {
        log(QStringLiteral("*** Migration of Project data to version %1 *** FAILED with error:%2!")
                .arg(WABProjectModel::currentVersion)
                .arg(failure.message));
        log(QStringLiteral("Can't migrate store:%1").arg(failure.message));
        if (error)
            *error = failure;
        return false;
    }
    log(QStringLiteral("*** Migration of Project data to version %1 *** succeed!")
            .arg(WABProjectModel::currentVersion));
    return true;
}

bool WABProjectLocalManager::setupManagerObjectContextWithFile(const QString &path, ObjectStoreError *error)
{
    const bool existed = !path.isEmpty() && QFileInfo(path).isFile();
    if (existed && !migrateStoreIfNeeded(path, error))
        return false;
    if (!path.isEmpty())
        QDir().mkpath(QFileInfo(path).absolutePath());
    if (!WABProjectManager::setupManagerObjectContextWithFile(path, error))
        return false;
    WABProjectManagedObjectContext *context = managedObjectContext();
    // The user's changes to projects can be taken back (Edit > Undo); what
    // the opening writes cannot.
    context->setUndoEnabled(true);
    QVariantMap metadata = persistentStoreCoordinator()->metadataForPersistentStore(primaryStore());
    metadata.insert(WABProjectModel::versionKey, WABProjectModel::currentVersion);
    persistentStoreCoordinator()->setMetadata(metadata, primaryStore());
    // Only a new file is seeded: a store kept in memory starts empty.
    if (!path.isEmpty() && !existed)
        insertDefaultRecords(*context, primaryStore());
    context->processPendingChanges();
    const bool saved = saveToArchive(error);
    context->removeAllUndoActions();
    return saved;
}

std::optional<QList<WABProject *>> WABProjectLocalManager::findProjectsInBox(int boxIndex) const
{
    FetchRequest request(QStringLiteral("Project"), Predicate::predicateWithFormat(QStringLiteral("boxIndex == %d"), { boxIndex }));
    request.affectedStores = { primaryStore() };
    ObjectStoreError error;
    const QList<ManagedObject *> found = managedObjectContext()->executeFetchRequest(request, &error);
    if (error.isError()) {
        log(QStringLiteral("%1,%2 error during fetch:%3")
                .arg(QStringLiteral("WABProjectLocalManager"), QStringLiteral("findProjectsInBox:"), error.message));
        return std::nullopt;
    }
    QList<WABProject *> projects;
    for (ManagedObject *object : found)
        if (auto *project = qobject_cast<WABProject *>(object))
            projects.append(project);
    return projects;
}

QList<ManagedObject *> WABProjectLocalManager::findResourcesWithUniqueIds(const QString &entity,
                                                                        const QStringList &uniqueIds) const
{
    return fetchResources(entity, uniqueIds, "findResourcesWithUniqueIds:");
}

QList<ManagedObject *> WABProjectLocalManager::fetchResources(const QString &entity, const QStringList &uniqueIds,
                                                            const char *method) const
{
    if (uniqueIds.isEmpty() || !managedObjectContext())
        return {};
    const Predicate predicate = uniqueIds.size() == 1
        ? Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), { uniqueIds.first() })
        : Predicate::predicateWithFormat(QStringLiteral("uniqueId IN %@"), { QVariant(uniqueIds) });
    FetchRequest request(entity, predicate);
    request.affectedStores = { primaryStore() };
    ObjectStoreError error;
    const QList<ManagedObject *> found = managedObjectContext()->executeFetchRequest(request, &error);
    if (error.isError()) {
        // The user hears of it: a record's projects would otherwise look empty.
        WFKManagedObjectContextAdditions::presentError(error);
        log(QStringLiteral("%1,%2 error during fetch:%3")
                .arg(QStringLiteral("WABProjectLocalManager"), QLatin1String(method), error.message));
        return {};
    }
    return found;
}

QList<ManagedObject *> WABProjectLocalManager::findEventsWithUniqueId(const QString &uniqueId) const
{
    return fetchResources(QStringLiteral("Event"), { uniqueId }, "findEventsWithUniqueId:");
}

QList<ManagedObject *> WABProjectLocalManager::findEventsWithUniqueIds(const QStringList &uniqueIds) const
{
    return fetchResources(QStringLiteral("Event"), uniqueIds, "findEventsWithUniqueIds:");
}

QList<ManagedObject *> WABProjectLocalManager::findTodosWithUniqueId(const QString &uniqueId) const
{
    return fetchResources(QStringLiteral("Task"), { uniqueId }, "findTodosWithUniqueId:");
}

QList<ManagedObject *> WABProjectLocalManager::findTodosWithUniqueIds(const QStringList &uniqueIds) const
{
    return fetchResources(QStringLiteral("Task"), uniqueIds, "findTodosWithUniqueIds:");
}

QList<ManagedObject *> WABProjectLocalManager::findContactsWithUniqueId(const QString &uniqueId) const
{
    return fetchResources(QStringLiteral("Contact"), { uniqueId }, "findContactsWithUniqueId:");
}

QList<ManagedObject *> WABProjectLocalManager::findCommunicationsWithUniqueId(const QString &uniqueId) const
{
    return fetchResources(QStringLiteral("Communication"), { uniqueId }, "findCommunicationsWithUniqueId:");
}

QList<WABProjectSmartGroup *> WABProjectLocalManager::findProjectSmartFilters() const
{
    ObjectStoreError error;
    const QList<ManagedObject *> found
        = managedObjectContext()->executeFetchRequest(FetchRequest(QStringLiteral("ProjectSmartGroup")), &error);
    QList<WABProjectSmartGroup *> groups;
    for (ManagedObject *object : found)
        if (auto *group = qobject_cast<WABProjectSmartGroup *>(object))
            groups.append(group);
    return groups;
}

void WABProjectLocalManager::removeCategoryWithUniqueId(const QString &categoryId)
{
    if (categoryId.isEmpty())
        return;
    ObjectStoreError error;
    const QList<ManagedObject *> found = managedObjectContext()->executeFetchRequest(
        FetchRequest(QStringLiteral("Category"),
                     Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), { categoryId })),
        &error);
    for (ManagedObject *category : found)
        managedObjectContext()->deleteObject(category);
}

bool WABProjectLocalManager::createLackingMetadataFiles()
{
    resetMetadataDirectory();
    QDir().mkpath(WABProject::metadataDirectoryPath());
    const auto projects = findAllSpotlightedProjects();
    if (!projects)
        return false;
    for (WABProject *project : *projects) {
        const QString id = project->uniqueId();
        if (!WABProjectUniqueId::isCanonical(id)) {
            log(QStringLiteral("%1,%2 can't get uniqueId for event:%3\n\n\t\t -> we have to study this strange problem...")
                    .arg(QStringLiteral("WABProjectLocalManager"), QStringLiteral("createLackingMetadataFiles"),
                        QStringLiteral("WABProjectLocalManager")));
            continue;
        }
        const QVariantMap metadata = project->metaDataRepresentation();
        if (metadata.isEmpty())
            log(QStringLiteral("%1,%2 can't get a valid metadata representation of project:%3")
                    .arg(QStringLiteral("WABProjectLocalManager"), QStringLiteral("createLackingMetadataFiles"), id));
        // The queue writes no empty file: a project without a form is left out.
        WABProject::spotlightQueue().enqueueWrite(id, metadata);
    }
    return true;
}

void WABProjectLocalManager::resetMetadataDirectory()
{
    const QString folder = WABProject::metadataDirectoryPath();
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}
