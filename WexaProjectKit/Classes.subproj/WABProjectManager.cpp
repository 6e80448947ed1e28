#include "WABProjectManager.h"

#include "WABProject.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectModel.h"
#include "WABProjectStep.h"
#include "WABProjectStoreErrors_p.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/StoreProblems.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreRecovery.h"

using namespace platform;

void WABProjectPresentFetchError(const ObjectStoreError &error)
{
    if (!(error.code == ObjectStoreError::InvalidFetch && platform::storeProblemsAreTold()))
        WFKManagedObjectContextAdditions::presentError(error);
}

struct WABProjectManager::Private
{
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    std::unique_ptr<WABProjectManagedObjectContext> context;
    PersistentStore *inMemoryStore = nullptr;
    PersistentStore *primaryStore = nullptr;
    QString archivePath;
};

namespace {

void logError(const QString &className, const char *method, const QString &what, const ObjectStoreError &error)
{
    log(QStringLiteral("%1,%2 %3:%4\n%5")
            .arg(className, QLatin1String(method), what, error.message,
                error.description()));
}

// A failed fetch is logged under the manager's class and shown to the user.
void reportFetchFailure(const QString &className, const char *method, const ObjectStoreError &error)
{
    log(QStringLiteral("%1,%2 error during fetch:%3").arg(className, QLatin1String(method), error.message));
    WABProjectPresentFetchError(error);
}

template <class T>
T *lastWithUniqueId(WABProjectManagedObjectContext *context, PersistentStore *store, const QString &entity,
    const QString &uniqueId, const QString &className, const char *method)
{
    if (!context || !store)
        return nullptr;
    FetchRequest request(
        entity, Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), { uniqueId }));
    request.affectedStores = { store };
    ObjectStoreError error;
    const QList<ManagedObject *> found = context->executeFetchRequest(request, &error);
    if (error.isError()) {
        reportFetchFailure(className, method, error);
        return nullptr;
    }
    return found.isEmpty() ? nullptr : qobject_cast<T *>(found.last());
}

} // namespace

WABProjectManager::WABProjectManager()
    : d(std::make_unique<Private>())
{ }

WABProjectManager::~WABProjectManager()
{
    // The records go with their context, before the stores they came from.
    d->context.reset();
    d->archivePath.clear();
}

std::shared_ptr<const ManagedObjectModel> WABProjectManager::managedObjectModel() const
{
    return WABProjectModel::model();
}

bool WABProjectManager::initWithArchiveFile(const QString &path, ObjectStoreError *error)
{
    return setupManagerObjectContextWithFile(path, error);
}

bool WABProjectManager::setupManagerObjectContextWithFile(const QString &path, ObjectStoreError *error)
{
    if (!path.isEmpty())
        setArchivePath(path);
    d->coordinator = std::make_shared<PersistentStoreCoordinator>(managedObjectModel());
    d->context = std::make_unique<WABProjectManagedObjectContext>(d->coordinator);
    ObjectStoreError failure;
    d->primaryStore = path.isEmpty()
        ? d->coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &failure)
        : platform::addPersistentStoreReplacingDamaged(*d->coordinator, path, &failure);
    if (d->primaryStore)
        d->inMemoryStore = d->coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &failure);
    if (!d->primaryStore || !d->inMemoryStore) {
        logError(logClassName(), "_setupManagerObjectContextWithFile:",
            QStringLiteral("error when adding a persistent store"), failure);
        if (error)
            *error = failure;
        return false;
    }
    d->context->processPendingChanges();
    if (!d->context->save(&failure)) {
        logError(logClassName(), "_setupManagerObjectContextWithFile:", QStringLiteral("error during save of MOC"), failure);
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

WABProjectManagedObjectContext *WABProjectManager::managedObjectContext() const
{
    return d->context.get();
}

std::shared_ptr<PersistentStoreCoordinator> WABProjectManager::persistentStoreCoordinator() const
{
    return d->coordinator;
}

PersistentStore *WABProjectManager::inMemoryStore() const
{
    return d->inMemoryStore;
}

PersistentStore *WABProjectManager::primaryStore() const
{
    return d->primaryStore;
}

QString WABProjectManager::archivePath() const
{
    return d->archivePath;
}

void WABProjectManager::setArchivePath(const QString &path)
{
    if (d->archivePath != path)
        d->archivePath = path;
}

bool WABProjectManager::saveToArchive(ObjectStoreError *error)
{
    ObjectStoreError failure;
    if (d->context && d->context->save(&failure))
        return true;
    logError(logClassName(), "saveToArchive", QStringLiteral("error during MOC save"), failure);
    // A caller that takes the error tells the user in its own words.
    if (error)
        *error = failure;
    else
        WFKManagedObjectContextAdditions::presentSaveError(failure);
    return false;
}

std::optional<QList<WABProject *>> WABProjectManager::findAllProjects() const
{
    FetchRequest request(QStringLiteral("Project"));
    request.affectedStores = { d->primaryStore };
    ObjectStoreError error;
    const QList<ManagedObject *> found = d->context->executeFetchRequest(request, &error);
    if (error.isError()) {
        reportFetchFailure(logClassName(), "findAllProjects", error);
        return std::nullopt;
    }
    QList<WABProject *> projects;
    for (ManagedObject *object : found) {
        if (auto *project = qobject_cast<WABProject *>(object))
            projects.append(project);
    }
    return projects;
}

WABProject *WABProjectManager::findProjectWithUniqueId(const QString &uniqueId) const
{
    return lastWithUniqueId<WABProject>(d->context.get(), d->primaryStore, QStringLiteral("Project"),
        uniqueId, logClassName(), "findProjectWithUniqueId:");
}

WABProjectStep *WABProjectManager::findStepWithUniqueId(const QString &uniqueId) const
{
    return lastWithUniqueId<WABProjectStep>(d->context.get(), d->primaryStore, QStringLiteral("Step"),
        uniqueId, logClassName(), "findStepWithUniqueId:");
}

bool WABProjectManager::createLackingMetadataFiles()
{
    return true;
}

void WABProjectManager::resetMetadataDirectory() { }
