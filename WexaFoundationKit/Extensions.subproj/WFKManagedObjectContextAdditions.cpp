#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QThread>

using namespace platform;

bool WFKManagedObjectContextAdditions::canContainObjectWithID(ManagedObjectContext *context, const ManagedObjectID &objectID)
{
    // A temporary ID names no store yet.
    if (!context || objectID.isNull() || objectID.isTemporaryID() || !context->persistentStoreCoordinator())
        return false;
    return context->persistentStoreCoordinator()->persistentStoreForIdentifier(objectID.storeIdentifier()) != nullptr;
}

ManagedObject *WFKManagedObjectContextAdditions::existingObjectWithID(ManagedObjectContext *context,
                                                                      const ManagedObjectID &objectID)
{
    if (!context || objectID.isNull())
        return nullptr;
    ObjectStoreError error;
    ManagedObject *object = context->existingObjectWithID(objectID, &error);
    if (!object) {
        platform::log(QStringLiteral("%1 a CATCHED exception was raised:%2\n the object (withObjectID:%3) is inacessible, returning nil!")
                          .arg(QStringLiteral("-[NSManagedObjectContext(WFKAdditions) existingObjectWithID:]"), error.message,
                               objectID.URIRepresentation().toString()));
    }
    return object;
}

QSet<ManagedObject *> WFKManagedObjectContextAdditions::existingObjectsWithIDs(ManagedObjectContext *context,
                                                                               const QList<ManagedObjectID> &objectIDs)
{
    QSet<ManagedObject *> objects;
    for (const ManagedObjectID &id : objectIDs) {
        if (ManagedObject *object = existingObjectWithID(context, id))
            objects.insert(object);
    }
    return objects;
}

WFKManagedObjectContextAdditions::Objects WFKManagedObjectContextAdditions::objectsWithIDs(ManagedObjectContext *context,
                                                                                           const QList<ManagedObjectID> &objectIDs)
{
    Objects objects;
    if (!context)
        return objects;
    for (const ManagedObjectID &id : objectIDs) {
        if (ManagedObject *object = context->objectWithID(id))
            objects.append(object);
    }
    return objects;
}

QSet<ManagedObject *> WFKManagedObjectContextAdditions::objectsWithIDSet(ManagedObjectContext *context,
                                                                         const QList<ManagedObjectID> &objectIDs)
{
    const Objects objects = objectsWithIDs(context, objectIDs);
    return QSet<ManagedObject *>(objects.cbegin(), objects.cend());
}

std::optional<WFKManagedObjectContextAdditions::Objects> WFKManagedObjectContextAdditions::executeFetchRequestWithEntityName(
    ManagedObjectContext *context, const QString &entityName, const Predicate &predicate,
    const QList<SortDescriptor> &sortDescriptors, const QList<PersistentStore *> &affectedStores, ObjectStoreError *error)
{
    if (!context)
        return std::nullopt;
    if (entityName.isEmpty()) {
        platform::log(QStringLiteral("%1,%2 entityName must not be nil!")
                          .arg(QStringLiteral("NSManagedObjectContext"), QStringLiteral("executeFetchRequestWithEntityName")));
        setError(error, ObjectStoreError::InvalidFetch, QStringLiteral("entityName must not be nil"));
        return std::nullopt;
    }
    FetchRequest request(entityName, predicate);
    request.sortDescriptors = sortDescriptors;
    request.affectedStores = affectedStores;
    ObjectStoreError failure;
    Objects objects = context->executeFetchRequest(request, &failure);
    if (failure.isError()) {
        if (error)
            *error = failure;
        return std::nullopt;
    }
    return objects;
}

std::optional<WFKManagedObjectContextAdditions::Objects> WFKManagedObjectContextAdditions::executeFetchRequestWithEntityName(
    ManagedObjectContext *context, const QString &entityName, const Predicate &predicate, PersistentStore *affectedStore)
{
    QList<PersistentStore *> stores;
    if (affectedStore)
        stores.append(affectedStore);
    return executeFetchRequestWithEntityName(context, entityName, predicate, {}, stores, nullptr);
}

std::optional<WFKManagedObjectContextAdditions::Objects>
WFKManagedObjectContextAdditions::executeFetchRequestWithEntityNameLoggingErrors(ManagedObjectContext *context,
                                                                                 const QString &entityName,
                                                                                 const Predicate &predicate,
                                                                                 const QList<SortDescriptor> &sortDescriptors)
{
    ObjectStoreError error;
    auto objects = executeFetchRequestWithEntityName(context, entityName, predicate, sortDescriptors, {}, &error);
    if (!objects && context) {
        platform::log(QStringLiteral("%1 error during fetch request(Entity:%2 predicate:%3) - error:%4")
                          .arg(QStringLiteral("-[NSManagedObjectContext(WFKAdditions) executeFetchRequestWithEntityName:predicate:sortDescriptors:]"),
                               entityName,
                               predicate.isValid() ? predicate.predicateFormat() : QStringLiteral("(null)"),
                               error.description()));
        presentError(error);
    }
    return objects;
}

void WFKManagedObjectContextAdditions::presentError(const ObjectStoreError &error)
{
    AlertRequest alert;
    alert.style = AlertRequest::Style::Critical;
    alert.messageText = error.message;
    alert.informativeText = error.description();
    // Alerts live on the application's thread; a context of another thread
    // hands its failure over and goes on.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        Alert::show(alert, nullptr);
    else
        QMetaObject::invokeMethod(app, [alert] { Alert::show(alert, nullptr); }, Qt::QueuedConnection);
}

bool WFKManagedObjectContextAdditions::presentSaveError(const ObjectStoreError &error)
{
    if (!error.isError() || error.code == ObjectStoreError::PersistentStoreSave
        || error.code == ObjectStoreError::ManagedObjectContextLocking)
        return false;
    presentError(error);
    return true;
}

void WFKManagedObjectContextAdditions::deleteObjects(ManagedObjectContext *context, const Objects &objects)
{
    if (!context)
        return;
    for (ManagedObject *object : objects)
        context->deleteObject(object);
}

void WFKManagedObjectContextAdditions::refreshObjects(ManagedObjectContext *context, const Objects &objects, bool mergeChanges)
{
    if (!context)
        return;
    for (ManagedObject *object : objects)
        context->refreshObject(object, mergeChanges);
}

void WFKManagedObjectContextAdditions::mergeChangesFromContextDidSaveNotification(
    ManagedObjectContext *context, const ContextNotification &notification,
    const QHash<ManagedObjectID, QStringList> &reapplyChanges)
{
    if (!context)
        return;
    context->mergeChangesFromContextDidSaveNotification(notification);
    for (auto it = reapplyChanges.cbegin(); it != reapplyChanges.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        ManagedObject *object = existingObjectWithID(context, it.key());
        if (!object)
            continue;
        for (const QString &key : it.value())
            object->setValueForKey(object->valueForKey(key), key);
    }
}

ManagedObjectID WFKManagedObjectContextAdditions::permanentObjectID(ManagedObject *object)
{
    if (!object)
        return {};
    if (!object->objectID().isTemporaryID())
        return object->objectID();
    ObjectStoreError error;
    ManagedObjectContext *context = object->managedObjectContext();
    if (!context || !context->obtainPermanentIDsForObjects({object}, &error)) {
        platform::log(QStringLiteral("Can't get a permanentID for object:%1 because of error:%2")
                          .arg(object->objectID().URIRepresentation().toString(), error.message));
        return {};
    }
    return object->objectID();
}
