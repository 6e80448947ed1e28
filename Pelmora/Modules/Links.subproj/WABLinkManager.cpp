#include "WABLinkManager.h"

#include "WABLinkModel.h"
#include "WABLinkStoreMigration.h"
#include "WABLinkedObject.h"

#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"
#include "WCMKRecordManager.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreRecovery.h"
#include "platform/ui/Alert.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>

#include <optional>

namespace {

QMutex s_lock;
std::unique_ptr<WABLinkManager> s_manager;

const QString kLinkedObjects = QStringLiteral("linkedObjects");
const QString kUniqueId = QStringLiteral("uniqueId");

void presentError(const QString &text)
{
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.messageText = text;
    platform::Alert::show(request, nullptr);
}

QString uniqueIdOf(const platform::ManagedObject *record)
{
    return record->valueForKey(kUniqueId).toString();
}

// The context of a calendar model's manager (the task or event model of its
// module), found by the model's class name.
template<class Manager>
platform::ManagedObjectContext *calendarContext(const char *modelName, const char *managerOperation)
{
    QObject *model = platform::ClassRegistry::sharedInstance(QLatin1String(modelName));
    QObject *managerObject = nullptr;
    if (!model
        || !QMetaObject::invokeMethod(model, managerOperation, Qt::DirectConnection,
                                      Q_RETURN_ARG(QObject *, managerObject)))
        return nullptr;
    auto *manager = qobject_cast<Manager *>(managerObject);
    return manager ? manager->managedObjectContext() : nullptr;
}

WABLinkManager::Records recordsOf(const QVariantList &list)
{
    WABLinkManager::Records records;
    for (const QVariant &value : list) {
        if (auto *record = platform::managedObjectFromVariant(value))
            records.append(record);
    }
    return records;
}

QVariantList variantsOf(const WABLinkManager::Records &records)
{
    QVariantList list;
    for (platform::ManagedObject *record : records)
        list.append(QVariant::fromValue<QObject *>(record));
    return list;
}

} // namespace

struct WABLinkManager::Private
{
    QString storePath;
    RecordContexts contexts;
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<platform::ManagedObjectContext> context;
    std::optional<QHash<QString, WABLinkedObject *>> uidToLinkedObject;
    // The same entries by the URI of their record, kept with the table: a
    // record deleted by a save no longer answers its unique id.
    QHash<QString, WABLinkedObject *> uriToLinkedObject;

    QList<platform::ManagedObjectContext *> recordContexts() const
    {
        QList<platform::ManagedObjectContext *> list;
        for (platform::ManagedObjectContext *context : {contexts.communications, contexts.tasks, contexts.events}) {
            if (context)
                list.append(context);
        }
        return list;
    }

    void open();
    WABLinkedObject *entryFor(WABLinkManager *q, platform::ManagedObject *record, bool create);
    bool linkPair(WABLinkManager *q, platform::ManagedObject *source, platform::ManagedObject *destination);
    bool unlinkPair(WABLinkManager *q, platform::ManagedObject *source, platform::ManagedObject *destination);
    void forget(WABLinkedObject *entry);
    platform::ManagedObject *resolve(const QUrl &url) const;
    platform::ManagedObject *resolve(const QString &uri) const;
    // Runs step for one record with each of the others in turn, without
    // saving, stops at the first that fails, then saves once.
    using PairStep = bool (Private::*)(WABLinkManager *, platform::ManagedObject *, platform::ManagedObject *);
    bool runPairs(WABLinkManager *q, PairStep step, platform::ManagedObject *one, const Records &others,
                  bool oneIsSource);
};

WABLinkManager::RecordContexts WABLinkManager::RecordContexts::lookUp()
{
    RecordContexts contexts;
    contexts.communications = WCMKRecordManager::sharedInstance()->managedObjectContext();
    contexts.tasks = calendarContext<WBRKTodoManager>("WABTaskLocalModel", "todoManager");
    contexts.events = calendarContext<WBRKEventManager>("WABEventLocalModel", "eventManager");
    return contexts;
}

WABLinkManager *WABLinkManager::sharedInstance()
{
    QMutexLocker locker(&s_lock);
    if (!s_manager)
        s_manager = std::make_unique<WABLinkManager>(defaultStorePath(), RecordContexts::lookUp());
    return s_manager.get();
}

void WABLinkManager::setSharedInstance(std::unique_ptr<WABLinkManager> manager)
{
    std::unique_ptr<WABLinkManager> previous;
    QMutexLocker locker(&s_lock);
    previous = std::move(s_manager);
    s_manager = std::move(manager);
}

QString WABLinkManager::defaultStorePath()
{
    return platform::paths::applicationSupportFolder() + QStringLiteral("/Links.coredata");
}

WABLinkManager::WABLinkManager(const QString &storePath, const RecordContexts &contexts, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->storePath = storePath;
    d->contexts = contexts;
    d->open();
    for (platform::ManagedObjectContext *context : d->recordContexts())
        connect(context, &platform::ManagedObjectContext::didSave, this, &WABLinkManager::externalMocsDidSave);
}

WABLinkManager::~WABLinkManager() = default;

void WABLinkManager::Private::open()
{
    const bool existed = QFileInfo::exists(storePath);
    bool isNew = !existed;
    // A store whose version cannot be read at all (damaged, or a full disk
    // that leaves SQLite no room for its log) is not taken for an old one:
    // it is opened as it is below, which moves a damaged one aside and
    // leaves one the disk cannot read now untouched.
    platform::ObjectStoreError unreadable;
    if (existed) {
        const QVariantMap metadata
            = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(storePath, &unreadable);
        if (!unreadable.isError() && metadata.value(WABLinkModel::kVersionKey).toUInt() < WABLinkModel::kCurrentVersion) {
            WABLinkStoreMigration::migrateToV3(storePath);
            isNew = !QFileInfo::exists(storePath); // an unreadable store was moved aside
        }
    }
    coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WABLinkModel::currentModel());
    platform::ObjectStoreError error;
    platform::PersistentStore *store = platform::addPersistentStoreReplacingDamaged(*coordinator, storePath, &error);
    if (!store) {
        platform::log(QStringLiteral("WABLinkManager,init can not add SQL persistent store at:%1 error:%2\n%3")
                          .arg(storePath, error.message, error.description()));
        presentError(error.message);
        coordinator.reset();
        return;
    }
    context = std::make_unique<platform::ManagedObjectContext>(coordinator);
    // A damaged store was replaced by a fresh one: no version, no links.
    if (unreadable.isError() && !coordinator->metadataForPersistentStore(store).contains(WABLinkModel::kVersionKey))
        isNew = context->countForFetchRequest(platform::FetchRequest(WABLinkModel::kEntityName)) == 0;
    if (isNew) {
        // A new store is current at once, so it is never migrated later.
        QVariantMap metadata = coordinator->metadataForPersistentStore(store);
        metadata.insert(WABLinkModel::kVersionKey, WABLinkModel::kCurrentVersion);
        coordinator->setMetadata(metadata, store);
        if (!context->save(&error))
            platform::log(QStringLiteral("WABLinkManager,init can not write the version of %1: %2")
                              .arg(storePath, error.message));
    }
}

std::shared_ptr<const platform::ManagedObjectModel> WABLinkManager::managedObjectModel() const
{
    return WABLinkModel::currentModel();
}

platform::ManagedObjectContext *WABLinkManager::managedObjectContext() const
{
    return d->context.get();
}

std::shared_ptr<platform::PersistentStoreCoordinator> WABLinkManager::persistentStoreCoordinator() const
{
    return d->coordinator;
}

QVariant WABLinkManager::typeForEntity(const platform::EntityDescription *entity) const
{
    if (!entity)
        return {};
    const auto &table = WABLinkModel::entityNameToType();
    const auto found = table.constFind(entity->name());
    return found == table.cend() ? QVariant() : QVariant(*found);
}

const QHash<QString, WABLinkedObject *> &WABLinkManager::uidToLinkedObject()
{
    static const QHash<QString, WABLinkedObject *> none;
    if (!d->uidToLinkedObject && d->context) {
        platform::ObjectStoreError error;
        const QList<platform::ManagedObject *> entries
            = d->context->executeFetchRequest(platform::FetchRequest(WABLinkModel::kEntityName), &error);
        if (!error.isError()) {
            QHash<QString, WABLinkedObject *> table;
            d->uriToLinkedObject.clear();
            for (platform::ManagedObject *object : entries) {
                auto *entry = qobject_cast<WABLinkedObject *>(object);
                // Entries without a URI delete themselves: they never enter the table.
                if (entry && !entry->uri().isEmpty()) {
                    table.insert(entry->uniqueId(), entry);
                    d->uriToLinkedObject.insert(entry->uri(), entry);
                }
            }
            d->uidToLinkedObject = std::move(table);
        }
    }
    return d->uidToLinkedObject ? *d->uidToLinkedObject : none;
}

bool WABLinkManager::save()
{
    if (!d->context)
        return false;
    platform::ObjectStoreError error;
    if (d->context->save(&error))
        return true;
    platform::log(QStringLiteral("-[WABLinkManager save] - error while saving:%1\n%2").arg(error.message, error.description()));
    // Once: a store that did not take the changes (a full disk) is told by
    // the store-problem alert, which also saves them later.
    WFKManagedObjectContextAdditions::presentSaveError(error);
    return false;
}

WABLinkedObject *WABLinkManager::Private::entryFor(WABLinkManager *q, platform::ManagedObject *record, bool create)
{
    const QString uniqueId = uniqueIdOf(record);
    if (WABLinkedObject *entry = q->uidToLinkedObject().value(uniqueId))
        return entry;
    if (!create || !context || !uidToLinkedObject)
        return nullptr;
    auto *entry = context->insertNewObject<WABLinkedObject>(WABLinkModel::kEntityName);
    entry->setUniqueId(uniqueId);
    entry->setType(q->typeForEntity(record->entity()));
    entry->setUri(record->objectID().URIRepresentation());
    uidToLinkedObject->insert(uniqueId, entry);
    uriToLinkedObject.insert(entry->uri(), entry);
    return entry;
}

bool WABLinkManager::Private::linkPair(WABLinkManager *q, platform::ManagedObject *source,
                                       platform::ManagedObject *destination)
{
    if (source == destination)
        return true;
    Q_ASSERT_X(source && destination, "WABLinkManager::link", "source and destination must not be nil!");
    if (!source || !destination || !context)
        return false;
    // The stored URI must name the record for good: a new record gets its
    // permanent ID now.
    QList<platform::ManagedObject *> temporary;
    for (platform::ManagedObject *record : {source, destination}) {
        if (record->objectID().isTemporaryID())
            temporary.append(record);
    }
    if (!temporary.isEmpty() && !temporary.first()->managedObjectContext()->obtainPermanentIDsForObjects({temporary.first()}))
        return false;
    if (temporary.size() > 1 && !temporary.last()->managedObjectContext()->obtainPermanentIDsForObjects({temporary.last()}))
        return false;
    WABLinkedObject *sourceEntry = entryFor(q, source, true);
    WABLinkedObject *destinationEntry = entryFor(q, destination, true);
    if (!sourceEntry || !destinationEntry)
        return false;
    if (!sourceEntry->objectsForKey(kLinkedObjects).contains(destinationEntry))
        sourceEntry->addObject(destinationEntry, kLinkedObjects);
    if (!destinationEntry->objectsForKey(kLinkedObjects).contains(sourceEntry))
        destinationEntry->addObject(sourceEntry, kLinkedObjects);
    return true;
}

void WABLinkManager::Private::forget(WABLinkedObject *entry)
{
    if (uidToLinkedObject && uidToLinkedObject->value(entry->uniqueId()) == entry)
        uidToLinkedObject->remove(entry->uniqueId());
    if (uriToLinkedObject.value(entry->uri()) == entry)
        uriToLinkedObject.remove(entry->uri());
    context->deleteObject(entry);
}

bool WABLinkManager::Private::unlinkPair(WABLinkManager *q, platform::ManagedObject *source,
                                         platform::ManagedObject *destination)
{
    Q_ASSERT_X(source && destination, "WABLinkManager::unlink", "source and destination must not be nil!");
    if (!source || !destination)
        return false;
    WABLinkedObject *sourceEntry = entryFor(q, source, false);
    WABLinkedObject *destinationEntry = entryFor(q, destination, false);
    if (!sourceEntry || !destinationEntry)
        return true;
    sourceEntry->removeObject(destinationEntry, kLinkedObjects);
    destinationEntry->removeObject(sourceEntry, kLinkedObjects);
    for (WABLinkedObject *entry : {sourceEntry, destinationEntry}) {
        if (!entry->isDeleted() && entry->objectsForKey(kLinkedObjects).isEmpty())
            forget(entry);
    }
    return true;
}

bool WABLinkManager::Private::runPairs(WABLinkManager *q, PairStep step, platform::ManagedObject *one,
                                       const Records &others, bool oneIsSource)
{
    bool done = true;
    for (platform::ManagedObject *other : others) {
        done = oneIsSource ? (this->*step)(q, one, other) : (this->*step)(q, other, one);
        if (!done)
            break;
    }
    q->save();
    if (!others.isEmpty())
        emit q->linksChanged();
    return done;
}

bool WABLinkManager::link(platform::ManagedObject *source, platform::ManagedObject *destination)
{
    return d->runPairs(this, &Private::linkPair, source, {destination}, true);
}

bool WABLinkManager::link(platform::ManagedObject *source, const Records &destinations)
{
    return d->runPairs(this, &Private::linkPair, source, destinations, true);
}

bool WABLinkManager::linkObjects(const Records &sources, platform::ManagedObject *destination)
{
    return d->runPairs(this, &Private::linkPair, destination, sources, false);
}

bool WABLinkManager::linkObjects(const Records &sources, const Records &destinations)
{
    for (platform::ManagedObject *source : sources) {
        if (!link(source, destinations))
            return false;
    }
    return true;
}

bool WABLinkManager::unlink(platform::ManagedObject *source, platform::ManagedObject *destination)
{
    return d->runPairs(this, &Private::unlinkPair, source, {destination}, true);
}

bool WABLinkManager::unlink(platform::ManagedObject *source, const Records &destinations)
{
    return d->runPairs(this, &Private::unlinkPair, source, destinations, true);
}

bool WABLinkManager::unlinkObjects(const Records &sources, platform::ManagedObject *destination)
{
    return d->runPairs(this, &Private::unlinkPair, destination, sources, false);
}

bool WABLinkManager::unlinkObjects(const Records &sources, const Records &destinations)
{
    for (platform::ManagedObject *source : sources) {
        if (!unlink(source, destinations))
            return false;
    }
    return true;
}

WABLinkManager::Records WABLinkManager::objectsLinkedToObject(platform::ManagedObject *record)
{
    // A record deleted and saved away (cut from a list, say) is asked about
    // by views that still hold it for a moment: it has no links any more.
    if (!record || record->isDeleted() || !record->managedObjectContext() || uniqueIdOf(record).isEmpty())
        return {};
    WABLinkedObject *entry = d->entryFor(this, record, false);
    if (!entry)
        return {};
    QVariantList uris;
    for (WABLinkedObject *linked : entry->linkedObjects())
        uris.append(linked->uri());
    Records found;
    for (platform::ManagedObject *object : objectsForURIRepresentations(uris)) {
        if (!found.contains(object))
            found.append(object);
    }
    return found;
}

WABLinkManager::Records WABLinkManager::objectsLinkedToObjects(const Records &records)
{
    Records found;
    for (platform::ManagedObject *record : records) {
        for (platform::ManagedObject *object : objectsLinkedToObject(record)) {
            if (!found.contains(object))
                found.append(object);
        }
    }
    return found;
}

QSet<WABLinkProxy> WABLinkManager::proxiesLinkedToObject(platform::ManagedObject *record)
{
    return WABLinkProxy::linkProxiesWithLinkedObjects(objectsLinkedToObject(record));
}

QSet<WABLinkProxy> WABLinkManager::proxiesLinkedToObjects(const Records &records)
{
    return WABLinkProxy::linkProxiesWithLinkedObjects(objectsLinkedToObjects(records));
}

platform::ManagedObject *WABLinkManager::Private::resolve(const QUrl &url) const
{
    for (platform::ManagedObjectContext *context : recordContexts()) {
        const auto coordinator = context->persistentStoreCoordinator();
        const platform::ManagedObjectID objectID
            = coordinator ? coordinator->managedObjectIDForURIRepresentation(url) : platform::ManagedObjectID();
        if (objectID.isNull())
            continue;
        // Read from the store, not taken from memory: a deleted record is
        // not answered.
        platform::ManagedObject *record = context->existingObjectWithID(objectID);
        if (record && !record->isDeleted())
            return record;
    }
    return nullptr;
}

platform::ManagedObject *WABLinkManager::Private::resolve(const QString &uri) const
{
    // The stored form "x-coredata://<store>/<Entity>/p<key>" is taken apart
    // here, which is much cheaper than as a URL; anything else goes the long way.
    static const QLatin1String prefix("x-coredata://");
    const qsizetype hostEnd = uri.startsWith(prefix) ? uri.indexOf(QLatin1Char('/'), prefix.size()) : -1;
    const qsizetype keyStart = uri.lastIndexOf(QLatin1String("/p"));
    bool isKey = false;
    const qint64 key = hostEnd > 0 && keyStart > hostEnd ? QStringView(uri).mid(keyStart + 2).toLongLong(&isKey) : 0;
    if (!isKey || key <= 0)
        return resolve(QUrl(uri));
    const QStringView host = QStringView(uri).mid(prefix.size(), hostEnd - prefix.size());
    for (platform::ManagedObjectContext *context : recordContexts()) {
        const auto coordinator = context->persistentStoreCoordinator();
        platform::PersistentStore *store = coordinator ? coordinator->persistentStoreForURIHost(host) : nullptr;
        if (!store)
            continue;
        const platform::EntityDescription *entity
            = coordinator->managedObjectModel()->entity(uri.mid(hostEnd + 1, keyStart - hostEnd - 1));
        if (!entity)
            return nullptr;
        platform::ManagedObject *record = context->existingObjectWithID(platform::ManagedObjectID::permanentID(
            store->identifier(), entity->name(), entity->rootEntity()->name(), key));
        return record && !record->isDeleted() ? record : nullptr;
    }
    return nullptr;
}

platform::ManagedObject *WABLinkManager::objectForURIRepresentation(const QVariant &uri)
{
    if (uri.isNull() || !uri.isValid())
        return nullptr;
    if (uri.typeId() == QMetaType::QUrl)
        return uri.toUrl().isEmpty() ? nullptr : d->resolve(uri.toUrl());
    const QString text = uri.toString();
    return text.isEmpty() ? nullptr : d->resolve(text);
}

WABLinkManager::Records WABLinkManager::objectsForURIRepresentations(const QVariantList &uris, bool withNotFoundMarkers)
{
    Records found;
    for (const QVariant &uri : uris) {
        platform::ManagedObject *record = objectForURIRepresentation(uri);
        if (record || withNotFoundMarkers)
            found.append(record);
    }
    return found;
}

WABLinkProxy WABLinkManager::proxyForURIRepresentation(const QVariant &uri)
{
    platform::ManagedObject *record = objectForURIRepresentation(uri);
    return record && record->managedObjectContext() ? WABLinkProxy::forObject(record) : WABLinkProxy();
}

QList<WABLinkProxy> WABLinkManager::proxiesForURIRepresentations(const QVariantList &uris)
{
    QList<WABLinkProxy> proxies;
    for (platform::ManagedObject *record : objectsForURIRepresentations(uris)) {
        if (record->managedObjectContext())
            proxies.append(WABLinkProxy::forObject(record));
    }
    return proxies;
}

void WABLinkManager::externalMocsDidSave(const platform::ContextNotification &notification)
{
    if (notification.deletedObjectIDs.isEmpty() || !d->context)
        return;
    const auto &types = WABLinkModel::entityNameToType();
    uidToLinkedObject(); // builds both tables
    if (!d->uidToLinkedObject)
        return;
    bool deletedAny = false;
    for (int i = 0; i < notification.deletedObjectIDs.size(); ++i) {
        const platform::ManagedObjectID &objectID = notification.deletedObjectIDs.at(i);
        if (!types.contains(objectID.entityName()))
            continue;
        platform::ManagedObject *record = notification.deletedObjects.value(i);
        const QString uniqueId = record ? uniqueIdOf(record) : QString();
        WABLinkedObject *entry = uniqueId.isEmpty() ? nullptr : d->uidToLinkedObject->value(uniqueId);
        if (!entry)
            entry = d->uriToLinkedObject.value(objectID.URIRepresentation().toString(QUrl::FullyEncoded));
        if (!entry || entry->isDeleted())
            continue;
        for (WABLinkedObject *linked : entry->linkedObjects()) {
            if (linked->isDeleted())
                continue;
            linked->removeObject(entry, kLinkedObjects);
            if (linked->objectsForKey(kLinkedObjects).isEmpty())
                d->forget(linked);
        }
        d->forget(entry);
        deletedAny = true;
    }
    if (deletedAny) {
        save();
        emit linksChanged();
    }
}

QVariantList WABLinkManager::objectsLinkedToObject(QObject *record)
{
    return variantsOf(objectsLinkedToObject(qobject_cast<platform::ManagedObject *>(record)));
}

QVariantList WABLinkManager::objectsLinkedToObjects(const QVariantList &records)
{
    return variantsOf(objectsLinkedToObjects(recordsOf(records)));
}

QVariantList WABLinkManager::proxiesLinkedToObject(QObject *record)
{
    QVariantList list;
    for (const WABLinkProxy &proxy : proxiesLinkedToObject(qobject_cast<platform::ManagedObject *>(record)))
        list.append(QVariant::fromValue(proxy));
    return list;
}

bool WABLinkManager::link(QObject *source, QObject *destination)
{
    return link(qobject_cast<platform::ManagedObject *>(source), qobject_cast<platform::ManagedObject *>(destination));
}

bool WABLinkManager::link(QObject *source, const QVariantList &destinations)
{
    return link(qobject_cast<platform::ManagedObject *>(source), recordsOf(destinations));
}

bool WABLinkManager::linkObjects(const QVariantList &sources, QObject *destination)
{
    return linkObjects(recordsOf(sources), qobject_cast<platform::ManagedObject *>(destination));
}

bool WABLinkManager::unlink(QObject *source, const QVariantList &destinations)
{
    return unlink(qobject_cast<platform::ManagedObject *>(source), recordsOf(destinations));
}

QVariantList WABLinkManager::objectsForURIRepresentations(const QVariantList &uris, const QVariant &notFoundMarker)
{
    QVariantList list;
    for (platform::ManagedObject *record : objectsForURIRepresentations(uris, notFoundMarker.isValid())) {
        if (record)
            list.append(QVariant::fromValue<QObject *>(record));
        else
            list.append(notFoundMarker);
    }
    return list;
}

QVariantList WABLinkManager::proxiesForURIRepresentations(const QVariantList &uris, const QVariant &)
{
    QVariantList list;
    for (const WABLinkProxy &proxy : proxiesForURIRepresentations(uris))
        list.append(QVariant::fromValue(proxy));
    return list;
}
