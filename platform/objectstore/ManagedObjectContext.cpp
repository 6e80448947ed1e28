#include "platform/objectstore/ManagedObjectContext.h"

#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/StoreProblems.h"
#include "platform/objectstore/ContextSaver_p.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext_p.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/ManagedObject_p.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/SqlPredicateTranslator.h"

#include <QMetaMethod>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QThread>

#include <algorithm>
#include <span>
#include <vector>
#include <utility>

namespace platform {

namespace {

QVariant objectPointerVariant(ManagedObject *object)
{
    return QVariant::fromValue<QObject *>(object);
}

const struct RegisterMetaTypes
{
    RegisterMetaTypes()
    {
        qRegisterMetaType<platform::ContextNotification>();
        qRegisterMetaType<platform::ManagedObjectID>();
        qRegisterMetaType<platform::SetMutation>();
    }
} registerMetaTypes;

} // namespace

QVariantMap ContextNotification::userInfo() const
{
    auto list = [](const QList<ManagedObject *> &objects) {
        QVariantList values;
        values.reserve(objects.size());
        for (ManagedObject *object : objects)
            values.append(objectPointerVariant(object));
        return values;
    };
    return {{QStringLiteral("inserted"), list(insertedObjects)},
            {QStringLiteral("updated"), list(updatedObjects)},
            {QStringLiteral("deleted"), list(deletedObjects)}};
}

// --- private -----------------------------------------------------------------

void ManagedObjectContextPrivate::tellReadFailed(PersistentStore *store, const QString &reason)
{
    // In-memory stores have no file to name, nor a disk to fail.
    if (store && store->type() == PersistentStore::Type::SQLite)
        reportStoreProblem({StoreProblem::Kind::ReadFailed, store->path(), QString(), reason, {}});
}

QList<ManagedObjectID> ManagedObjectContextPrivate::idsOf(const QList<ManagedObject *> &objects)
{
    QList<ManagedObjectID> ids;
    ids.reserve(objects.size());
    for (ManagedObject *object : objects)
        ids.append(object->objectID());
    return ids;
}

void ManagedObjectContextPrivate::announce(ContextNotification &notification, Announcement signal) const
{
    bool filled = false;
    const auto fill = [&] {
        if (filled)
            return;
        notification.insertedObjectIDs = idsOf(notification.insertedObjects);
        notification.updatedObjectIDs = idsOf(notification.updatedObjects);
        notification.deletedObjectIDs = idsOf(notification.deletedObjects);
        filled = true;
    };
    if (q->isSignalConnected(QMetaMethod::fromSignal(signal))) {
        fill();
        Q_EMIT (q->*signal)(notification);
    }
    // Asked after the signal: its receivers may start observing the centre.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    if (center.isObserved(notification.name, notification.sender)) {
        fill();
        center.postNotification(notification.name, notification.sender, QVariant::fromValue(notification),
                                notification.userInfo());
    }
}

bool ManagedObjectContextPrivate::holdsNoObjects(const ContextNotification &notification)
{
    return notification.insertedObjects.isEmpty() && notification.updatedObjects.isEmpty()
        && notification.deletedObjects.isEmpty();
}

const ManagedObjectModel *ManagedObjectContextPrivate::model() const
{
    return coordinator ? coordinator->managedObjectModel().get() : nullptr;
}

PersistentStore *ManagedObjectContextPrivate::store(const QString &identifier) const
{
    return coordinator ? coordinator->persistentStoreForIdentifier(identifier) : nullptr;
}

const ManagedObjectContextPrivate::InitialState &ManagedObjectContextPrivate::initialState(
    const EntityDescription *entity)
{
    auto it = initialStates.find(entity);
    if (it != initialStates.end())
        return *it;
    InitialState initial;
    const auto &relationships = entity->relationships();
    initial.faultSlots.resize(relationships.size());
    initial.insertedSlots.resize(relationships.size());
    for (int i = 0; i < relationships.size(); ++i) {
        initial.faultSlots[i].loaded = !relationships[i].toMany;
        initial.insertedSlots[i].loaded = true;
    }
    initial.nils.resize(entity->attributes().size());
    QList<QVariant> defaults;
    for (const AttributeDescription &attribute : entity->attributes())
        defaults.append(attribute.defaultValue);
    initial.defaults = AttributeValues(defaults);
    return *initialStates.insert(entity, initial);
}

void ManagedObjectContextPrivate::forgetInserted(ManagedObject *object)
{
    auto it = recentInserts.find(ManagedObjectPrivate::get(object)->entity);
    if (it == recentInserts.end())
        return;
    if (it->last == object)
        it->last = nullptr;
    if (it->previous == object)
        it->previous = nullptr;
}

void ManagedObjectContextPrivate::noteInserted(const EntityDescription *entity, ManagedObject *object)
{
    RecentInserts &recent = recentInserts[entity];
    if (recent.last && recent.previous) {
        // Objects stay allocated as long as the context: only their state may
        // have moved on.
        ManagedObjectPrivate *last = ManagedObjectPrivate::get(recent.last);
        const ManagedObjectPrivate *previous = ManagedObjectPrivate::get(recent.previous);
        if (last->life == ManagedObjectPrivate::Loaded && previous->life == ManagedObjectPrivate::Loaded)
            last->state.attributes.shareBlocksEqualTo(previous->state.attributes);
    }
    recent.previous = recent.last;
    recent.last = object;
}

ManagedObject *ManagedObjectContextPrivate::createObject(const EntityDescription *entity, const ManagedObjectID &id)
{
    ManagedObject *object = entity->createObject();
    object->setParent(q);
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    o->context = q;
    o->entity = entity;
    o->id = id;
    o->storeIdentifier = id.storeIdentifier();
    const InitialState &initial = initialState(entity);
    o->state.attributes = initial.nils;
    o->state.relationships = initial.faultSlots;
    registered.insert(o->id, object);
    return object;
}

ManagedObject *ManagedObjectContextPrivate::objectForKey(PersistentStore *store, const EntityDescription *entity,
                                                         qint64 key, bool entityIsExact)
{
    if (!store || key <= 0)
        return nullptr;
    const ManagedObjectID id = ManagedObjectID::permanentID(store->identifier(), entity->name(),
                                                            entity->rootEntity()->name(), key);
    if (ManagedObject *object = registered.value(id))
        return ManagedObjectPrivate::get(object)->life == ManagedObjectPrivate::Gone ? nullptr : object;
    if (entityIsExact)
        return createObject(entity, id);
    // Only the destination entity is known: read the row for the exact one.
    QMutexLocker lock(&coordinator->mutex());
    const auto row = store->m_backend->readRow(entity->rootEntity(), key);
    if (!row)
        return nullptr;
    ManagedObject *object = createObject(row->entity, ManagedObjectID::permanentID(store->identifier(), row->entity->name(),
                                                                                   entity->rootEntity()->name(), key));
    fill(object, *row, store->m_backend->writeGeneration());
    return object;
}

void ManagedObjectContextPrivate::fill(ManagedObject *object, const StoreBackend::Row &row, quint64 generation,
                                       const std::shared_ptr<PartialFetch> &partial)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    o->filledAt = generation;
    const EntityDescription *entity = o->entity;
    o->state.attributes = row.attributes;
    o->state.attributes.resize(entity->attributes().size());
    const auto &relationships = entity->relationships();
    // A fault that still shares its entity's initial slots holds what a row
    // leaves in them but for the keys of its to-ones: only a row naming one
    // makes the object take slots of its own (most name none).
    if (o->state.relationships.constData() == initialState(entity).faultSlots.constData()) {
        for (int i = 0; i < relationships.size(); ++i) {
            if (relationships[i].toMany)
                continue;
            if (const qint64 key = row.toOneKeys.value(i))
                o->state.relationships[i].pendingKey = key;
        }
    } else {
        for (int i = 0; i < relationships.size(); ++i) {
            RelationshipSlot &slot = o->state.relationships[i];
            slot = RelationshipSlot();
            if (relationships[i].toMany) {
                slot.loaded = false;
            } else {
                slot.loaded = true;
                slot.pendingKey = row.toOneKeys.value(i);
            }
        }
    }
    if (const QBitArray *read = partial ? partial->readMask(entity) : nullptr) {
        o->setLife(ManagedObjectPrivate::Partial);
        o->partial = partial;
        o->readMask = read;
        partial->keys.append(row.primaryKey);
    } else {
        o->setLife(ManagedObjectPrivate::Loaded);
    }
    object->awakeFromFetch();
}

void ManagedObjectContextPrivate::completeFrom(ManagedObject *object, const StoreBackend::Row &row,
                                               quint64 generation)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    Q_ASSERT(o->life == ManagedObjectPrivate::Partial);
    const std::shared_ptr<PartialFetch> partial = std::exchange(o->partial, nullptr);
    const QBitArray *read = std::exchange(o->readMask, nullptr);
    // The values read already stay: the object may have shown them.
    for (int i = 0; i < o->state.attributes.size(); ++i) {
        if (!read->testBit(i))
            o->state.attributes.set(i, row.attributes.value(i));
    }
    // Read at two moments: no single state of the store to compare with.
    if (o->filledAt != generation)
        o->filledAt = 0;
    o->setLife(ManagedObjectPrivate::Loaded);
}

void ManagedObjectContextPrivate::completePartial(ManagedObject *object)
{
    const std::shared_ptr<PartialFetch> partial = ManagedObjectPrivate::get(object)->partial;
    Q_ASSERT(partial);
    const EntityDescription *root = partial->root;
    // The objects of the fetch waiting still: the others were completed,
    // refreshed or forgotten since.
    const auto waiting = [&](qint64 key) -> ManagedObject * {
        ManagedObject *other = registered.value(
            ManagedObjectID::permanentID(partial->storeIdentifier, root->name(), root->name(), key));
        return other && ManagedObjectPrivate::get(other)->partial == partial ? other : nullptr;
    };
    QList<qint64> keys;
    keys.reserve(partial->keys.size());
    for (qint64 key : std::as_const(partial->keys)) {
        if (waiting(key))
            keys.append(key);
    }
    PersistentStore *s = store(partial->storeIdentifier);
    QList<StoreBackend::Row> rows;
    quint64 generation = 0;
    bool read = false;
    QString readProblem;
    if (s) {
        QMutexLocker lock(&coordinator->mutex());
        generation = s->m_backend->writeGeneration();
        read = s->m_backend->readRowsWithKeys(root, keys, &rows);
        if (!read) {
            readProblem = s->m_backend->lastError();
            platform::log(QStringLiteral("object store: cannot read %1 rows: %2").arg(root->name(), readProblem));
        }
    }
    if (!read && s)
        tellReadFailed(s, readProblem);
    for (const StoreBackend::Row &row : std::as_const(rows)) {
        if (ManagedObject *other = waiting(row.primaryKey))
            completeFrom(other, row, generation);
    }
    // Those whose rows are gone, or were not read, are faults again: they
    // are read, or found gone, one by one when used. Their values were
    // never changed (a change reads them whole first).
    for (qint64 key : std::as_const(keys)) {
        if (ManagedObject *other = waiting(key)) {
            ManagedObjectPrivate *o = ManagedObjectPrivate::get(other);
            o->partial.reset();
            o->setLife(ManagedObjectPrivate::Fault);
        }
    }
}

bool ManagedObjectContextPrivate::fire(ManagedObject *object)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    if (o->life == ManagedObjectPrivate::Partial)
        completePartial(object); // a fault when it could not be read so
    if (o->life != ManagedObjectPrivate::Fault)
        return o->life == ManagedObjectPrivate::Loaded;
    PersistentStore *s = store(o->storeIdentifier);
    std::optional<StoreBackend::Row> row;
    quint64 generation = 0;
    if (s) {
        QMutexLocker lock(&coordinator->mutex());
        row = s->m_backend->readRow(o->entity->rootEntity(), o->id.primaryKey());
        generation = s->m_backend->writeGeneration();
    }
    if (!row) {
        forget(object);
        return false;
    }
    fill(object, *row, generation);
    return true;
}

void ManagedObjectContextPrivate::loadKeys(PersistentStore *store, const EntityDescription *root,
                                          const QList<qint64> &keys, const QStringList &attributes,
                                          QHash<qint64, ManagedObject *> *read)
{
    QList<StoreBackend::Row> rows;
    quint64 generation = 0;
    {
        QMutexLocker lock(&coordinator->mutex());
        generation = store->m_backend->writeGeneration();
        if (!store->m_backend->readRowsWithKeys(root, keys, &rows, attributes)) {
            // Left to be read one by one when used.
            platform::log(QStringLiteral("object store: cannot read %1 rows: %2")
                              .arg(root->name(), store->m_backend->lastError()));
            return;
        }
    }
    std::shared_ptr<PartialFetch> partial;
    if (!attributes.isEmpty()) {
        partial = std::make_shared<PartialFetch>();
        partial->storeIdentifier = store->identifier();
        partial->root = root;
        partial->attributes = attributes;
    }
    for (const StoreBackend::Row &row : std::as_const(rows)) {
        const ManagedObjectID id = ManagedObjectID::permanentID(store->identifier(), row.entity->name(), root->name(),
                                                                row.primaryKey);
        ManagedObject *object = registered.value(id);
        if (!object)
            object = createObject(row.entity, id);
        if (ManagedObjectPrivate::get(object)->life == ManagedObjectPrivate::Fault)
            fill(object, row, generation, partial);
        if (read)
            read->insert(row.primaryKey, object);
    }
}

namespace {

// The to-one's key, taken from its slot, names the target.
void settleToOne(ManagedObjectPrivate *o, int index, qint64 key, ManagedObject *target)
{
    o->state.relationships[index].object = target;
    o->noteReference(target);
    if (o->committed && o->committed->relationships[index].pendingKey == key) {
        o->committed->relationships[index].pendingKey = 0;
        o->committed->relationships[index].object = target;
    }
}

} // namespace

ManagedObject *ManagedObjectContextPrivate::resolveToOne(ManagedObject *object, int index)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    const qint64 key = std::exchange(o->state.relationships[index].pendingKey, 0);
    ManagedObject *target = objectForKey(store(o->storeIdentifier), o->entity->destinationOf(index), key, false);
    settleToOne(o, index, key, target);
    return target;
}

void ManagedObjectContextPrivate::resolveToOne(ManagedObject *object, int index, ManagedObject *target)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    settleToOne(o, index, std::exchange(o->state.relationships[index].pendingKey, 0), target);
}

void ManagedObjectContextPrivate::loadToMany(ManagedObject *object, int index)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    RelationshipSlot &slot = o->state.relationships[index];
    slot.loaded = true;
    slot.objects.clear();
    if (o->id.isTemporaryID())
        return;
    PersistentStore *s = store(o->storeIdentifier);
    if (!s)
        return;
    QList<StoreBackend::Key> keys;
    bool failed = false;
    QString readProblem;
    {
        QMutexLocker lock(&coordinator->mutex());
        failed = !s->m_backend->readToMany(o->entity, index, o->id.primaryKey(), &keys);
        if (failed) {
            readProblem = s->m_backend->lastError();
            platform::log(QStringLiteral("object store: cannot read %1.%2: %3")
                              .arg(o->entity->name(), o->entity->relationships()[index].name, readProblem));
        }
    }
    if (failed)
        tellReadFailed(s, readProblem);
    setToMany(object, index, s, keys);
}

void ManagedObjectContextPrivate::setToMany(ManagedObject *object, int index, PersistentStore *s,
                                            const QList<StoreBackend::Key> &keys)
{
    QList<ManagedObject *> targets;
    targets.reserve(keys.size());
    for (const StoreBackend::Key &key : keys)
        targets.append(objectForKey(s, key.entity, key.primaryKey, true));
    setLoadedToMany(object, index, {targets.constData(), std::size_t(targets.size())});
}

void ManagedObjectContextPrivate::setLoadedToMany(ManagedObject *object, int index,
                                                  std::span<ManagedObject *const> targets)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    RelationshipSlot &slot = o->state.relationships[index];
    slot.loaded = true;
    slot.objects.clear();
    for (ManagedObject *target : targets) {
        if (target && !target->isDeleted()) {
            slot.objects.append(target);
            o->noteReference(target);
        }
    }
    if (o->committed && !o->committed->relationships[index].loaded)
        o->committed->relationships[index] = slot;
}

bool ManagedObjectContextPrivate::readOfOwners(PersistentStore *s, const EntityDescription *entity, int index,
                                               const QList<ManagedObject *> &owners,
                                               const std::function<bool(StoreBackend &, const QList<qint64> &)> &read)
{
    QList<qint64> keys;
    keys.reserve(owners.size());
    for (ManagedObject *owner : owners)
        keys.append(ManagedObjectPrivate::get(owner)->id.primaryKey());
    QMutexLocker lock(&coordinator->mutex());
    if (read(*s->m_backend, keys))
        return true;
    platform::log(QStringLiteral("object store: cannot read %1.%2: %3")
                      .arg(entity->name(), entity->relationships()[index].name, s->m_backend->lastError()));
    return false;
}

bool ManagedObjectContextPrivate::readToManyOfOwners(PersistentStore *s, const EntityDescription *entity, int index,
                                                    const QList<ManagedObject *> &owners,
                                                    QList<std::pair<qint64, StoreBackend::Key>> *pairs)
{
    return readOfOwners(s, entity, index, owners, [&](StoreBackend &backend, const QList<qint64> &keys) {
        return backend.readToManyOfKeys(entity, index, keys, pairs);
    });
}

bool ManagedObjectContextPrivate::readToManyDestinationsOfOwners(PersistentStore *s, const EntityDescription *entity,
                                                                int index, const QList<ManagedObject *> &owners,
                                                                QList<StoreBackend::Key> *destinations)
{
    return readOfOwners(s, entity, index, owners, [&](StoreBackend &backend, const QList<qint64> &keys) {
        return backend.readToManyDestinationsOfKeys(entity, index, keys, destinations);
    });
}

QList<qint64> ManagedObjectContextPrivate::loadToManyOfOwners(PersistentStore *s, const EntityDescription *entity,
                                                              int index, const QList<ManagedObject *> &owners)
{
    QList<std::pair<qint64, StoreBackend::Key>> pairs;
    if (!readToManyOfOwners(s, entity, index, owners, &pairs))
        return {}; // left to be read one by one when used
    // The owners by key, to be matched with the pairs read.
    std::vector<std::pair<qint64, ManagedObject *>> byKey;
    byKey.reserve(std::size_t(owners.size()));
    for (ManagedObject *owner : owners)
        byKey.emplace_back(ManagedObjectPrivate::get(owner)->id.primaryKey(), owner);
    // The pairs come by destination key: the pairs of one destination follow
    // each other, and its object is found (or made) once for all of them.
    struct Link
    {
        qint64 owner = 0;
        ManagedObject *target = nullptr;
    };
    std::vector<Link> links;
    links.reserve(std::size_t(pairs.size()));
    QList<qint64> faults;
    const StoreBackend::Key *lastKey = nullptr;
    ManagedObject *last = nullptr;
    for (const auto &[owner, key] : std::as_const(pairs)) {
        if (!lastKey || lastKey->primaryKey != key.primaryKey || lastKey->entity != key.entity) {
            lastKey = &key;
            last = objectForKey(s, key.entity, key.primaryKey, true);
            if (last && ManagedObjectPrivate::get(last)->life == ManagedObjectPrivate::Fault)
                faults.append(key.primaryKey);
        }
        links.push_back({owner, last});
    }
    // Each owner's targets, in the order read, side by side.
    std::stable_sort(links.begin(), links.end(), [](const Link &a, const Link &b) { return a.owner < b.owner; });
    std::sort(byKey.begin(), byKey.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<ManagedObject *> targets;
    auto link = links.cbegin();
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        const auto &[key, owner] = *it;
        // An owner named twice (one key is one object) is set once.
        if (it != byKey.cbegin() && std::prev(it)->first == key)
            continue;
        while (link != links.cend() && link->owner < key)
            ++link;
        targets.clear();
        for (; link != links.cend() && link->owner == key; ++link)
            targets.append(link->target);
        setLoadedToMany(owner, index, {targets.constData(), std::size_t(targets.size())});
    }
    return faults;
}

std::optional<int> ManagedObjectContextPrivate::countInStores(const FetchRequest &request)
{
    // The stores count their rows themselves when what they hold is the
    // answer: every condition translates exactly and no unsaved change of the
    // fetched kinds could add, drop or alter a match. Otherwise: nothing,
    // and the fetch counts.
    const EntityDescription *entity = model() ? model()->entity(request.entityName) : nullptr;
    if (!entity)
        return std::nullopt;
    const QList<const EntityDescription *> kinds = request.includesSubentities ? entity->selfAndSubentities()
                                                                               : QList<const EntityDescription *>{entity};
    if (request.includesPendingChanges && hasChangesOf(kinds))
        return std::nullopt;
    QList<PersistentStore *> stores = coordinator->persistentStores();
    if (!request.affectedStores.isEmpty())
        stores.removeIf([&](PersistentStore *s) { return !request.affectedStores.contains(s); });
    qint64 total = 0;
    for (PersistentStore *store : std::as_const(stores)) {
        const SqlCondition condition = translatePredicate(request.predicate, entity, store->identifier());
        if (!condition.exact)
            return std::nullopt;
        StoreBackend::Select select;
        select.entity = entity;
        select.includesSubentities = request.includesSubentities;
        select.where = condition.sql;
        select.bindings = condition.bindings;
        QMutexLocker lock(&coordinator->mutex());
        const qint64 count = store->m_backend->countRows(select);
        if (count < 0)
            return std::nullopt;
        total += count;
    }
    if (request.fetchLimit > 0)
        total = qMin<qint64>(total, request.fetchLimit);
    return int(total);
}

bool ManagedObjectContextPrivate::hasChangesOf(const QList<const EntityDescription *> &kinds) const
{
    for (const EntityDescription *kind : kinds) {
        if (inserted.holdsEntity(kind) || updated.holdsEntity(kind) || deleted.holdsEntity(kind))
            return true;
    }
    return false;
}

QList<ManagedObject *> ManagedObjectContextPrivate::unsavedCandidates(const FetchRequest &request,
                                                                      const EntityDescription *entity,
                                                                      const QList<const EntityDescription *> &kinds)
{
    QList<ManagedObject *> found;
    const std::optional<UnsavedObjectIndex::Lookup> lookup = UnsavedObjectIndex::lookupFor(request.predicate, entity);
    if (!lookup) {
        for (const ChangeList *list : {&inserted, &updated}) {
            for (ManagedObject *object : list->objects()) {
                if (kinds.contains(object->entity()))
                    found.append(object);
            }
        }
        return found;
    }
    // Entries of the index may be stale: only objects still inserted or
    // updated count, put back in the order of the lists.
    found = unsaved.candidates(entity->rootEntity(), *lookup, inserted, updated);
    found.removeIf([&](ManagedObject *object) {
        const ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        return o->life == ManagedObjectPrivate::Gone || !(o->inserted ? inserted.contains(object) : updated.contains(object))
               || !kinds.contains(o->entity);
    });
    const auto place = [](ManagedObject *object) {
        const ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        return o->inserted ? std::pair(0, o->changePositions[ChangeList::Inserted])
                           : std::pair(1, o->changePositions[ChangeList::Updated]);
    };
    std::sort(found.begin(), found.end(), [&](ManagedObject *a, ManagedObject *b) { return place(a) < place(b); });
    return found;
}

void ManagedObjectContextPrivate::unlinkEverywhere(ManagedObject *gone)
{
    auto unlink = [gone](QList<RelationshipSlot> &held) {
        for (RelationshipSlot &slot : held) {
            if (slot.object == gone)
                slot.object = nullptr;
            slot.objects.removeOne(gone);
        }
    };
    // Only the objects that ever held it can hold it now.
    const IndexedObjectList referrers
        = std::exchange(ManagedObjectPrivate::get(gone)->referrers, IndexedObjectList());
    for (ManagedObject *object : referrers) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (registered.value(o->id) != object)
            continue;
        unlink(o->state.relationships);
        if (o->committed)
            unlink(o->committed->relationships);
    }
}

void ManagedObjectContextPrivate::forget(ManagedObject *object)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    o->setLife(ManagedObjectPrivate::Gone);
    o->partial.reset();
    o->inserted = o->updated = o->deleted = false;
    o->committed.reset();
    registered.remove(o->id);
    inserted.remove(object);
    updated.remove(object);
    deleted.remove(object);
    o->pending = 0;
    unlinkEverywhere(object);
}

void ManagedObjectContextPrivate::noteChanged(ManagedObject *object)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    undoNote(object, false);
    record(object);
    if (!o->inserted && !o->deleted && !o->updated) {
        o->updated = true;
        updated.append(object);
    }
    if (!o->inserted && !o->deleted)
        markPending(object, ManagedObjectPrivate::PendingUpdated);
    if (o->inserted || o->updated)
        unsaved.touch(object);
    scheduleAnnouncement();
}

void ManagedObjectContextPrivate::markPending(ManagedObject *object, int kind)
{
    ManagedObjectPrivate::get(object)->pending |= kind;
    anyPending = true;
}

void ManagedObjectContextPrivate::unmarkPending(ManagedObject *object, int kind)
{
    ManagedObjectPrivate::get(object)->pending &= ~kind;
}

void ManagedObjectContextPrivate::scheduleAnnouncement()
{
    if (announcementScheduled)
        return;
    announcementScheduled = true;
    QMetaObject::invokeMethod(q, [this] { q->processPendingChanges(); }, Qt::QueuedConnection);
}

void ManagedObjectContextPrivate::applyDeleteRules(ManagedObject *object, QList<ManagedObject *> *cascade)
{
    const EntityDescription *entity = object->entity();
    for (int i = 0; i < entity->relationships().size(); ++i) {
        const RelationshipDescription &r = entity->relationships()[i];
        if (r.deleteRule == DeleteRule::Deny || r.deleteRule == DeleteRule::NoAction)
            continue;
        const QList<ManagedObject *> targets = r.toMany ? object->objectsForKey(r.name)
                                                        : QList<ManagedObject *>{object->objectForKey(r.name)};
        for (ManagedObject *target : targets) {
            if (!target)
                continue;
            if (r.deleteRule == DeleteRule::Cascade)
                cascade->append(target);
            if (!entity->inverseOf(i))
                continue;
            if (r.toMany)
                object->removeObject(target, r.name);
            else
                object->setObjectForKey(nullptr, r.name);
        }
    }
}

// --- public ------------------------------------------------------------------

ManagedObjectContext::ManagedObjectContext(std::shared_ptr<PersistentStoreCoordinator> coordinator, QObject *parent)
    : QObject(parent), d(std::make_unique<ManagedObjectContextPrivate>())
{
    d->q = this;
    d->coordinator = std::move(coordinator);
    // Every object the context makes becomes its child: thousands of them
    // per fetch, each announced by an event through the application that
    // nothing here listens to.
    d_ptr->receiveChildEvents = false;
}

ManagedObjectContext::~ManagedObjectContext()
{
    // The objects, QObject children, go with the QObject base, after this
    // context's state: they must not reach back into it when destroyed.
    for (QObject *child : children()) {
        if (auto *object = qobject_cast<ManagedObject *>(child))
            ManagedObjectPrivate::get(object)->context = nullptr;
    }
}

std::shared_ptr<PersistentStoreCoordinator> ManagedObjectContext::persistentStoreCoordinator() const
{
    return d->coordinator;
}

void ManagedObjectContext::setPersistentStoreCoordinator(std::shared_ptr<PersistentStoreCoordinator> coordinator)
{
    reset();
    d->coordinator = std::move(coordinator);
    d->initialStates.clear(); // keyed by the entities of the previous model
    d->recentInserts.clear();
}

ManagedObject *ManagedObjectContext::insertNewObjectForEntityForName(const QString &entityName)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const ManagedObjectModel *model = d->model();
    const EntityDescription *entity = model ? model->entity(entityName) : nullptr;
    if (!entity || entity->isAbstract())
        return nullptr;
    ManagedObject *object = d->insertObject(entity);
    object->awakeFromInsert();
    return object;
}

ManagedObject *ManagedObjectContextPrivate::insertObject(const EntityDescription *entity)
{
    ManagedObject *object = createObject(entity, ManagedObjectID::temporaryID(entity->name(), entity->rootEntity()->name()));
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    o->setLife(ManagedObjectPrivate::Loaded);
    o->inserted = true;
    const ManagedObjectContextPrivate::InitialState &initial = initialState(entity);
    o->state.attributes = initial.defaults;
    o->state.relationships = initial.insertedSlots;
    inserted.append(object);
    unsaved.touch(object);
    noteInserted(entity, object);
    undoNote(object, true);
    record(object);
    markPending(object, ManagedObjectPrivate::PendingInserted);
    scheduleAnnouncement();
    return object;
}

void ManagedObjectContext::assignObjectToPersistentStore(ManagedObject *object, PersistentStore *store)
{
    if (!object || !store || object->managedObjectContext() != this || !object->objectID().isTemporaryID())
        return;
    if (d->store(store->identifier()) != store) // not one of this coordinator's
        return;
    ManagedObjectPrivate::get(object)->storeIdentifier = store->identifier();
}

void ManagedObjectContext::deleteObject(ManagedObject *object)
{
    if (!object || object->managedObjectContext() != this || object->isDeleted())
        return;
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    if (!o->fire())
        return;
    d->undoNote(object, false);
    object->prepareForDeletion();
    d->record(object);
    if (!o->inserted && !o->committed)
        o->committed = o->state;
    if (o->updated) {
        o->updated = false;
        d->updated.remove(object);
        d->unmarkPending(object, ManagedObjectPrivate::PendingUpdated);
    }
    o->deleted = true;
    QList<ManagedObject *> cascade;
    d->applyDeleteRules(object, &cascade);
    if (o->inserted) {
        // Never saved: it simply goes.
        d->forget(object);
    } else {
        d->deleted.append(object);
        d->markPending(object, ManagedObjectPrivate::PendingDeleted);
        d->scheduleAnnouncement();
    }
    for (ManagedObject *target : std::as_const(cascade))
        deleteObject(target);
}

QList<ManagedObject *> ManagedObjectContext::executeFetchRequest(const FetchRequest &request, ObjectStoreError *error)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (error)
        *error = ObjectStoreError();
    const ManagedObjectModel *model = d->model();
    const EntityDescription *entity = model ? model->entity(request.entityName) : nullptr;
    if (!entity) {
        setError(error, ObjectStoreError::InvalidFetch, QStringLiteral("no entity \"%1\"").arg(request.entityName));
        return {};
    }
    QList<PersistentStore *> stores = d->coordinator->persistentStores();
    if (!request.affectedStores.isEmpty()) {
        stores.removeIf([&](PersistentStore *s) { return !request.affectedStores.contains(s); });
    }
    const QList<const EntityDescription *> kinds = request.includesSubentities ? entity->selfAndSubentities()
                                                                               : QList<const EntityDescription *>{entity};
    // Unsaved changes of the fetched kinds make the fetch filter and sort in
    // memory; the inserted and updated objects that may match are added.
    const bool anyChanged = request.includesPendingChanges && d->hasChangesOf(kinds);
    const QList<ManagedObject *> changed = anyChanged ? d->unsavedCandidates(request, entity, kinds)
                                                      : QList<ManagedObject *>();
    const QString orderBy = translateSortDescriptors(request.sortDescriptors, entity);
    const bool predicateValid = request.predicate.isValid();
    auto matches = [&](ManagedObject *object) {
        return !predicateValid || request.predicate.evaluateWithObject(objectPointerVariant(object));
    };

    QList<ManagedObject *> results;
    bool inMemory = orderBy.isNull() || stores.size() > 1 || anyChanged;
    for (PersistentStore *store : std::as_const(stores)) {
        const SqlCondition condition = translatePredicate(request.predicate, entity, store->identifier());
        if (!condition.exact)
            inMemory = true;
        StoreBackend::Select select;
        select.entity = entity;
        select.includesSubentities = request.includesSubentities;
        select.where = condition.sql;
        select.bindings = condition.bindings;
        select.orderBy = inMemory ? QStringLiteral("") : orderBy;
        select.limit = inMemory ? 0 : request.fetchLimit;
        select.attributes = request.propertiesToFetch;
        // The objects read without some attributes share one record of it.
        std::shared_ptr<PartialFetch> partial;
        if (!request.propertiesToFetch.isEmpty()) {
            partial = std::make_shared<PartialFetch>();
            partial->storeIdentifier = store->identifier();
            partial->root = entity->rootEntity();
            partial->attributes = request.propertiesToFetch;
        }
        // Objects already registered with their values keep them (a fetch
        // does not refresh them), so their rows need not be read: only the
        // others' rows come back. The table is asked with one ID pointed at
        // each row's key in turn (every row is of the same root table); the
        // object found is kept for the loop below, with whether its row was
        // read. A row without a proper key is read and passed over below.
        // With nothing registered there is nothing to ask, and the rows are
        // read whole at once.
        const QString storeId = store->identifier();
        struct Known
        {
            ManagedObject *object;
            bool read;
        };
        std::vector<Known> known;
        ManagedObjectID probe;
        if (!d->registered.isEmpty()) {
            probe = ManagedObjectID::permanentID(storeId, entity->name(), entity->rootEntity()->name(), 0);
            select.needsValues = [&](const EntityDescription *, qint64 key) {
                probe.setPrimaryKey(key);
                ManagedObject *object = d->registered.value(probe);
                // A partial object is read again by a fetch of every attribute.
                const bool read = !object || object->isFault() || key <= 0
                                  || (!partial && ManagedObjectPrivate::get(object)->life == ManagedObjectPrivate::Partial);
                known.push_back({object, read});
                return read;
            };
        }
        QList<StoreBackend::Row> rows;
        quint64 generation = 0;
        bool failed = false;
        QString readProblem;
        {
            QMutexLocker lock(&d->coordinator->mutex());
            generation = store->m_backend->writeGeneration();
            failed = !store->m_backend->readRows(select, &rows);
            if (failed)
                readProblem = store->m_backend->lastError();
        }
        if (failed) {
            setError(error, ObjectStoreError::InvalidFetch,
                     QStringLiteral("fetch of %1 failed: %2").arg(entity->name(), readProblem));
            ManagedObjectContextPrivate::tellReadFailed(store, readProblem);
            return {};
        }
        // The table of registered objects grows once for the rows read, not
        // step by step while it fills.
        if (const qsizetype needed = d->registered.size() + rows.size(); needed > d->registered.capacity())
            d->registered.reserve(needed);
        const bool asked = bool(select.needsValues);
        const qsizetype count = asked ? qsizetype(known.size()) : rows.size();
        qsizetype nextRow = 0;
        for (qsizetype i = 0; i < count; ++i) {
            ManagedObject *object = asked ? known[std::size_t(i)].object : nullptr;
            const StoreBackend::Row *row = nullptr;
            if (!asked || known[std::size_t(i)].read) {
                Q_ASSERT(nextRow < rows.size());
                row = &rows[nextRow++];
                if (row->primaryKey <= 0)
                    continue;
            }
            if (!object)
                object = d->createObject(row->entity, ManagedObjectID::permanentID(storeId, row->entity->name(),
                                                                                   row->entity->rootEntity()->name(),
                                                                                   row->primaryKey));
            else if (ManagedObjectPrivate::get(object)->life == ManagedObjectPrivate::Gone)
                continue;
            if (object->isFault() && row)
                d->fill(object, *row, generation, partial);
            else if (row && !partial && ManagedObjectPrivate::get(object)->life == ManagedObjectPrivate::Partial)
                d->completeFrom(object, *row, generation);
            if (!condition.exact && !object->hasChanges() && !matches(object))
                continue;
            results.append(object);
        }
    }
    if (anyChanged) {
        // Unsaved changes win over what the stores hold.
        results.removeIf([&](ManagedObject *object) {
            return object->isDeleted() || (object->hasChanges() && !matches(object));
        });
        // Many candidates against many results: a set answers which are in.
        QSet<ManagedObject *> found;
        const bool manyBoth = changed.size() > 16 && results.size() > 16;
        if (manyBoth)
            found = QSet<ManagedObject *>(results.cbegin(), results.cend());
        for (ManagedObject *object : std::as_const(changed)) {
            if (object->isDeleted() || (manyBoth ? found.contains(object) : results.contains(object)))
                continue;
            PersistentStore *store = object->persistentStore();
            if ((store && !stores.contains(store)) || (!store && !object->isInserted()))
                continue;
            if (matches(object))
                results.append(object);
        }
    }
    if (inMemory) {
        if (!request.sortDescriptors.isEmpty()) {
            QVariantList values;
            values.reserve(results.size());
            for (ManagedObject *object : std::as_const(results))
                values.append(objectPointerVariant(object));
            values = SortDescriptor::sortedArray(values, request.sortDescriptors);
            results.clear();
            for (const QVariant &value : std::as_const(values))
                results.append(managedObjectFromVariant(value));
        }
        if (request.fetchLimit > 0 && results.size() > request.fetchLimit)
            results.resize(request.fetchLimit);
    }
    return results;
}

QList<ManagedObjectID> ManagedObjectContext::executeFetchRequestForObjectIDs(const FetchRequest &request,
                                                                             ObjectStoreError *error)
{
    return ManagedObjectContextPrivate::idsOf(executeFetchRequest(request, error));
}

int ManagedObjectContext::countForFetchRequest(const FetchRequest &request, ObjectStoreError *error)
{
    if (const std::optional<int> counted = d->countInStores(request)) {
        if (error)
            *error = ObjectStoreError();
        return *counted;
    }
    ObjectStoreError failure;
    const QList<ManagedObject *> objects = executeFetchRequest(request, &failure);
    if (failure.isError()) {
        if (error)
            *error = failure;
        return -1;
    }
    return int(objects.size());
}

QVariantList ManagedObjectContext::executeFetchRequestResults(const FetchRequest &request, ObjectStoreError *error)
{
    QVariantList values;
    switch (request.resultType) {
    case FetchResultType::ManagedObjects:
        for (ManagedObject *object : executeFetchRequest(request, error))
            values.append(objectPointerVariant(object));
        break;
    case FetchResultType::ManagedObjectIDs:
        for (const ManagedObjectID &id : executeFetchRequestForObjectIDs(request, error))
            values.append(QVariant::fromValue(id));
        break;
    case FetchResultType::Count: {
        const int count = countForFetchRequest(request, error);
        if (count >= 0)
            values.append(count);
        break;
    }
    }
    return values;
}

bool ManagedObjectContext::obtainPermanentIDsForObjects(const QList<ManagedObject *> &objects, ObjectStoreError *error)
{
    // Objects of one store and one table take one run of keys, in the order
    // given, under one transaction per store: the keys are those one
    // reservation per object would give, for a fraction of the work.
    struct Run
    {
        PersistentStore *store = nullptr;
        const EntityDescription *root = nullptr;
        QList<ManagedObject *> objects;
    };
    QList<Run> runs;
    QList<PersistentStore *> stores;
    QSet<ManagedObject *> seen; // an object named twice takes one key
    for (ManagedObject *object : objects) {
        if (!object || object->managedObjectContext() != this || !object->objectID().isTemporaryID())
            continue;
        if (objects.size() > 1) {
            if (seen.contains(object))
                continue;
            seen.insert(object);
        }
        if (stores.isEmpty()) {
            stores = d->coordinator->persistentStores();
            if (stores.isEmpty())
                return setError(error, ObjectStoreError::PersistentStoreOperation, QStringLiteral("no persistent store"));
        }
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (o->storeIdentifier.isEmpty())
            o->storeIdentifier = stores.first()->identifier();
        PersistentStore *store = d->store(o->storeIdentifier);
        if (!store)
            return setError(error, ObjectStoreError::PersistentStoreOperation, QStringLiteral("cannot reserve keys"));
        const EntityDescription *root = o->entity->rootEntity();
        auto run = std::find_if(runs.begin(), runs.end(),
                                [&](const Run &r) { return r.store == store && r.root == root; });
        if (run == runs.end())
            run = runs.insert(runs.end(), Run{store, root, {}});
        run->objects.append(object);
    }
    if (runs.isEmpty())
        return true;
    QMutexLocker lock(&d->coordinator->mutex());
    QList<qint64> firstKeys(runs.size());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (firstKeys[i])
            continue; // reserved with an earlier run of its store
        PersistentStore *store = runs[i].store;
        StoreBackend *backend = store->m_backend.get();
        const bool transaction = !backend->isPrivate();
        if (transaction && !backend->begin())
            return setError(error, ObjectStoreError::PersistentStoreOperation, QStringLiteral("cannot reserve keys"));
        for (qsizetype j = i; j < runs.size(); ++j) {
            if (runs[j].store != store)
                continue;
            firstKeys[j] = backend->reserveKeys(runs[j].root, int(runs[j].objects.size()));
            if (!firstKeys[j]) {
                if (transaction)
                    backend->rollback();
                return setError(error, ObjectStoreError::PersistentStoreOperation,
                                QStringLiteral("cannot reserve keys: %1").arg(backend->lastError()));
            }
        }
        if (transaction && !backend->commit()) {
            const QString problem = backend->lastError();
            backend->rollback();
            return setError(error, ObjectStoreError::PersistentStoreOperation,
                            QStringLiteral("cannot reserve keys: %1").arg(problem));
        }
    }
    for (qsizetype i = 0; i < runs.size(); ++i) {
        for (qsizetype j = 0; j < runs[i].objects.size(); ++j) {
            ManagedObject *object = runs[i].objects[j];
            ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
            d->registered.remove(o->id);
            o->id = ManagedObjectID::permanentID(o->storeIdentifier, o->entity->name(),
                                                 o->entity->rootEntity()->name(), firstKeys[i] + j);
            d->registered.insert(o->id, object);
        }
    }
    return true;
}

// The stages of a save, and what a failure in each leaves behind, are at the
// top of ContextSaver.cpp.
void ManagedObjectContext::setMergePolicy(MergePolicy policy)
{
    d->mergePolicy = policy;
}

ManagedObjectContext::MergePolicy ManagedObjectContext::mergePolicy() const
{
    return d->mergePolicy;
}

bool ManagedObjectContext::save(ObjectStoreError *error)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (error)
        *error = ObjectStoreError();
    if (d->saving) {
        return setError(error, ObjectStoreError::ManagedObjectContextLocking,
                        QStringLiteral("a save of this context is already running"));
    }
    d->saving = true;
    struct Guard
    {
        bool &flag;
        ~Guard() { flag = false; }
    } guard{d->saving};
    const bool saved = ContextSaver(*d, error).run();
    // What is saved is one step of the undo history.
    if (saved)
        d->closeUndoStep();
    return saved;
}

namespace {

// An object written back as it was (a value of another type that compares
// equal, a link set again) changed nothing to take back.
bool changedNothing(const UndoStep::Entry &entry)
{
    ManagedObject *object = entry.object;
    if (!object || entry.inserted)
        return false;
    const ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    if (o->life == ManagedObjectPrivate::Gone || o->deleted)
        return false;
    for (int i = 0; i < entry.entity->attributes().size(); ++i)
        if (!(o->state.attributes.at(i) == entry.before->attributes.at(i)))
            return false;
    for (int i = 0; i < entry.entity->relationships().size(); ++i) {
        const RelationshipSlot &now = o->state.relationships.at(i);
        const RelationshipSlot &then = entry.before->relationships.at(i);
        if (now.object != then.object || !(now.objects == then.objects))
            return false;
    }
    return true;
}

} // namespace

bool ManagedObjectContextPrivate::worthUndoing(const UndoStep::Entry &entry) const
{
    ManagedObject *object = entry.object;
    if (!object)
        return false;
    const ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    const bool gone = o->life == ManagedObjectPrivate::Gone;
    if (entry.inserted && gone)
        return false; // made and deleted before a save: nothing to take back
    // An in-memory store holds what its owner makes again (a list's rows):
    // the history is of what the files keep.
    const PersistentStore *s = store(gone ? entry.storeIdentifier : o->storeIdentifier);
    if (s && s->type() == PersistentStore::Type::InMemory)
        return false;
    return !changedNothing(entry);
}

void ManagedObjectContextPrivate::closeUndoStep()
{
    if (!undo.open)
        return;
    undo.open = false;
    UndoStep &step = undo.steps.last();
    step.entries.removeIf([this](const UndoStep::Entry &entry) { return !worthUndoing(entry); });
    if (step.entries.isEmpty())
        undo.steps.removeLast();
}

void ManagedObjectContextPrivate::undoNote(ManagedObject *object, bool insertedNow)
{
    if (!undo.enabled || undo.undoing)
        return;
    if (!undo.open) {
        undo.steps.append(UndoStep());
        undo.open = true;
    }
    UndoStep &step = undo.steps.last();
    if (step.index.contains(object))
        return;
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    UndoStep::Entry entry;
    entry.object = object;
    entry.entity = o->entity;
    entry.inserted = insertedNow;
    if (!insertedNow) {
        // Every relationship read now: a deleted object comes back with its
        // links from this state alone.
        for (int i = 0; i < o->entity->relationships().size(); ++i)
            o->ensureLoaded(i);
        entry.before = o->state;
        entry.storeIdentifier = o->storeIdentifier;
    }
    step.index.insert(object, step.entries.size());
    step.entries.append(std::move(entry));
}

void ManagedObjectContext::setUndoEnabled(bool on)
{
    d->undo.enabled = on;
    if (!on)
        removeAllUndoActions();
}

bool ManagedObjectContext::isUndoEnabled() const
{
    return d->undo.enabled;
}

bool ManagedObjectContext::canUndo() const
{
    const QList<UndoStep> &steps = d->undo.steps;
    if (!d->undo.enabled || steps.isEmpty())
        return false;
    if (steps.size() > 1 || !d->undo.open)
        return true;
    return std::any_of(steps.last().entries.cbegin(), steps.last().entries.cend(),
                       [this](const UndoStep::Entry &entry) { return d->worthUndoing(entry); });
}

void ManagedObjectContext::removeAllUndoActions()
{
    d->undo.steps.clear();
    d->undo.open = false;
}

bool ManagedObjectContext::undo()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!canUndo() || d->saving)
        return false;
    d->closeUndoStep();
    if (d->undo.steps.isEmpty())
        return false;
    const UndoStep step = d->undo.steps.takeLast();
    d->undo.undoing = true;
    // Deleted objects whose deletion was saved come back as new objects:
    // what held the old ones holds these.
    QHash<ManagedObject *, ManagedObject *> revived;
    QList<ManagedObject *> restored;
    QList<ManagedObject *> made;
    for (auto entry = step.entries.crbegin(); entry != step.entries.crend(); ++entry) {
        ManagedObject *object = entry->object;
        if (!object)
            continue;
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (entry->inserted) {
            if (o->life != ManagedObjectPrivate::Gone && !o->deleted)
                made.append(object);
            continue;
        }
        if (o->life == ManagedObjectPrivate::Gone) {
            // Not awoken as new: it is the old one again, with nothing
            // added to it.
            ManagedObject *copy = d->insertObject(entry->entity);
            ManagedObjectPrivate *c = ManagedObjectPrivate::get(copy);
            c->storeIdentifier = entry->storeIdentifier;
            c->state = *entry->before;
            revived.insert(object, copy);
            restored.append(copy);
            continue;
        }
        if (o->deleted) {
            o->deleted = false;
            d->deleted.remove(object);
            ManagedObjectContextPrivate::unmarkPending(object, ManagedObjectPrivate::PendingDeleted);
        }
        o->willChange();
        o->state = *entry->before;
        restored.append(object);
    }
    const auto present = [&](ManagedObject *target) -> ManagedObject * {
        target = revived.value(target, target);
        return target && ManagedObjectPrivate::get(target)->life != ManagedObjectPrivate::Gone ? target : nullptr;
    };
    for (ManagedObject *object : std::as_const(restored)) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        for (RelationshipSlot &slot : o->state.relationships) {
            slot.object = present(slot.object);
            IndexedObjectList targets;
            for (ManagedObject *target : slot.objects)
                if (ManagedObject *kept = present(target))
                    targets.append(kept);
            slot.objects = targets;
            o->noteReference(slot.object);
            for (ManagedObject *target : slot.objects)
                o->noteReference(target);
        }
    }
    // What the step made goes with the links it made: the objects it was
    // linked to have their own state back already, and no delete rule may
    // reach them.
    for (ManagedObject *object : std::as_const(made)) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        o->willChange();
        for (RelationshipSlot &slot : o->state.relationships) {
            slot.object = nullptr;
            slot.objects.clear();
        }
        deleteObject(object);
    }
    d->undo.undoing = false;
    // Told after every object is back, so that observers read a whole state.
    for (ManagedObject *object : std::as_const(restored)) {
        const EntityDescription *entity = object->entity();
        for (const AttributeDescription &attribute : entity->attributes())
            object->didChangeValueForKey(attribute.name);
        for (const RelationshipDescription &relationship : entity->relationships())
            object->didChangeValueForKey(relationship.name);
    }
    return true;
}

void ManagedObjectContext::rollback()
{
    for (ManagedObject *object : d->updated.objects() + d->deleted.objects()) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (o->committed)
            o->state = *o->committed;
        o->committed.reset();
        o->updated = o->deleted = false;
    }
    const QList<ManagedObject *> inserted = d->inserted.objects();
    d->updated.clear();
    d->deleted.clear();
    for (ManagedObject *object : inserted)
        d->forget(object);
    for (ManagedObject *object : std::as_const(d->registered))
        ManagedObjectPrivate::get(object)->pending = 0;
    d->anyPending = false;
    d->unsaved.clear();
}

void ManagedObjectContext::rollbackObjects(const QList<ManagedObject *> &objects)
{
    QList<ManagedObject *> inserted;
    for (ManagedObject *object : objects) {
        if (!object || object->managedObjectContext() != this)
            continue;
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (o->inserted) {
            inserted.append(object);
            continue;
        }
        if (!o->updated && !o->deleted)
            continue;
        if (o->committed)
            o->state = *o->committed;
        o->committed.reset();
        o->updated = o->deleted = false;
        d->updated.remove(object);
        d->deleted.remove(object);
        d->unsaved.remove(object);
        o->pending = 0;
    }
    // The inserted ones last: forgetting one unlinks it from the restored
    // objects too.
    for (ManagedObject *object : std::as_const(inserted)) {
        d->unsaved.remove(object);
        d->forget(object);
    }
}

void ManagedObjectContext::setRecordingChanges(bool on)
{
    d->recording = on;
}

QList<ManagedObject *> ManagedObjectContext::recordedChanges() const
{
    return d->recorded.values();
}

void ManagedObjectContext::reserveForInsertions(qsizetype count)
{
    if (count <= 0)
        return;
    d->registered.reserve(d->registered.size() + count);
    d->inserted.reserve(d->inserted.size() + count);
    if (d->recording)
        d->recorded.reserve(d->recorded.size() + count);
}

void ManagedObjectContext::clearRecordedChanges()
{
    d->clearRecorded();
}

void ManagedObjectContext::reset()
{
    for (ManagedObject *object : std::as_const(d->registered)) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        o->setLife(ManagedObjectPrivate::Gone);
        o->partial.reset();
        o->committed.reset();
        o->inserted = o->updated = o->deleted = false;
    }
    d->registered.clear();
    d->inserted.clear();
    d->updated.clear();
    d->deleted.clear();
    d->unsaved.clear();
    d->recentInserts.clear();
    d->clearRecorded();
    d->anyPending = false;
}

void ManagedObjectContext::processPendingChanges()
{
    d->announcementScheduled = false;
    if (!d->anyPending)
        return;
    d->anyPending = false;
    ContextNotification notification;
    notification.name = ObjectsDidChangeNotification;
    notification.sender = this;
    // Keep the context's order rather than the sets' one.
    // Room for every object at once: a list grown one object at a time
    // through tens of thousands of inserted objects reallocates all along.
    auto take = [](const QList<ManagedObject *> &objects, int kind, QList<ManagedObject *> *into) {
        into->reserve(objects.size());
        for (ManagedObject *object : objects) {
            int &pending = ManagedObjectPrivate::get(object)->pending;
            if (pending & kind)
                into->append(object);
            pending = 0;
        }
    };
    take(d->inserted.objects(), ManagedObjectPrivate::PendingInserted, &notification.insertedObjects);
    take(d->updated.objects(), ManagedObjectPrivate::PendingUpdated, &notification.updatedObjects);
    take(d->deleted.objects(), ManagedObjectPrivate::PendingDeleted, &notification.deletedObjects);
    // An object inserted and deleted before the announcement leaves nothing to say.
    if (d->holdsNoObjects(notification))
        return;
    d->announce(notification, &ManagedObjectContext::objectsDidChange);
}

bool ManagedObjectContext::hasChanges() const
{
    return !d->inserted.isEmpty() || !d->updated.isEmpty() || !d->deleted.isEmpty();
}

QList<ManagedObject *> ManagedObjectContext::insertedObjects() const
{
    return d->inserted.objects();
}

QList<ManagedObject *> ManagedObjectContext::updatedObjects() const
{
    return d->updated.objects();
}

QList<ManagedObject *> ManagedObjectContext::deletedObjects() const
{
    return d->deleted.objects();
}

QList<ManagedObject *> ManagedObjectContext::registeredObjects() const
{
    return d->registered.values();
}

ManagedObject *ManagedObjectContext::objectRegisteredForID(const ManagedObjectID &objectID) const
{
    return objectID.isNull() ? nullptr : d->registered.value(objectID);
}

ManagedObject *ManagedObjectContext::objectWithID(const ManagedObjectID &objectID)
{
    if (objectID.isNull())
        return nullptr;
    if (ManagedObject *object = d->registered.value(objectID))
        return object;
    if (objectID.isTemporaryID() || !d->coordinator)
        return nullptr;
    PersistentStore *store = d->store(objectID.storeIdentifier());
    const EntityDescription *entity = d->model()->entity(objectID.entityName());
    if (!store || !entity || entity->rootEntity()->name() != objectID.rootEntityName())
        return nullptr;
    return d->createObject(entity, objectID);
}

ManagedObject *ManagedObjectContext::existingObjectWithID(const ManagedObjectID &objectID, ObjectStoreError *error)
{
    ManagedObject *object = objectWithID(objectID);
    if (!object || !ManagedObjectPrivate::get(object)->fire()) {
        setError(error, ObjectStoreError::ObjectNotFound,
                 QStringLiteral("no object for %1").arg(objectID.URIRepresentation().toString()));
        return nullptr;
    }
    return object;
}

void ManagedObjectContext::releaseSavedValues(const QList<ManagedObject *> &objects)
{
    Q_ASSERT(QThread::currentThread() == thread());
    for (ManagedObject *object : objects) {
        if (!object || object->managedObjectContext() != this)
            continue;
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (o->life != ManagedObjectPrivate::Loaded || o->inserted || o->deleted || o->updated || o->pending
            || object->hasChanges())
            continue;
        o->committed.reset();
        o->state.attributes = AttributeValues();
        // The entity's shared slots of a fault: the targets it held keep
        // naming it among their referrers, which unlinking allows.
        o->state.relationships = d->initialState(o->entity).faultSlots;
        o->filledAt = 0;
        o->setLife(ManagedObjectPrivate::Fault);
        object->didTurnIntoFault();
    }
}

void ManagedObjectContext::releaseMappedStorePages()
{
    if (!d->coordinator)
        return;
    for (PersistentStore *store : d->coordinator->persistentStores()) {
        QMutexLocker lock(&d->coordinator->mutex());
        d->backendOf(store)->releaseMappedPages();
    }
}

void ManagedObjectContext::refreshObject(ManagedObject *object, bool mergeChanges)
{
    if (!object || object->managedObjectContext() != this || object->isInserted())
        return;
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    if (o->life != ManagedObjectPrivate::Loaded && o->life != ManagedObjectPrivate::Partial)
        return;
    if (!object->hasChanges() && o->filledAt) {
        // Values read from an in-memory store that has not been written
        // since are what a new read would give.
        PersistentStore *store = d->store(o->storeIdentifier);
        QMutexLocker lock(&d->coordinator->mutex());
        if (store && store->m_backend->writeGeneration() == o->filledAt)
            return;
    }
    if (!mergeChanges || !object->hasChanges()) {
        if (o->updated) {
            o->updated = false;
            d->updated.remove(object);
            d->unmarkPending(object, ManagedObjectPrivate::PendingUpdated);
        }
        if (o->deleted)
            return;
        o->committed.reset();
        o->partial.reset();
        o->setLife(ManagedObjectPrivate::Fault);
        object->didTurnIntoFault();
        return;
    }
    // Keep the unsaved edits; take the store's values for everything else.
    PersistentStore *store = d->store(o->storeIdentifier);
    std::optional<StoreBackend::Row> row;
    if (store) {
        QMutexLocker lock(&d->coordinator->mutex());
        row = store->m_backend->readRow(o->entity->rootEntity(), o->id.primaryKey());
    }
    if (!row)
        return;
    ObjectState fresh;
    fresh.attributes = row->attributes;
    fresh.relationships.resize(o->entity->relationships().size());
    for (int i = 0; i < fresh.relationships.size(); ++i) {
        fresh.relationships[i].loaded = !o->entity->relationships()[i].toMany;
        fresh.relationships[i].pendingKey = row->toOneKeys.value(i);
    }
    const ObjectState before = o->committed ? *o->committed : o->state;
    for (int i = 0; i < fresh.attributes.size(); ++i) {
        if (o->state.attributes.at(i) == before.attributes.at(i))
            o->state.attributes.set(i, fresh.attributes.at(i));
    }
    for (int i = 0; i < fresh.relationships.size(); ++i) {
        const bool toMany = o->entity->relationships()[i].toMany;
        const bool untouched = toMany ? o->state.relationships[i].objects == before.relationships[i].objects
                                      : (o->state.relationships[i].object == before.relationships[i].object
                                         && o->state.relationships[i].pendingKey == before.relationships[i].pendingKey);
        if (untouched)
            o->state.relationships[i] = fresh.relationships[i];
    }
    o->committed = fresh;
    if (o->updated)
        d->unsaved.touch(object);
}

void ManagedObjectContext::mergeChangesFromContextDidSaveNotification(const ContextNotification &notification)
{
    if (notification.sender == this || !d->coordinator)
        return;
    ContextNotification merged;
    merged.name = ObjectsDidChangeNotification;
    merged.sender = this;
    for (const ManagedObjectID &id : notification.deletedObjectIDs) {
        if (ManagedObject *object = d->registered.value(id)) {
            merged.deletedObjects.append(object);
            d->forget(object);
        }
    }
    for (const ManagedObjectID &id : notification.updatedObjectIDs) {
        ManagedObject *object = d->registered.value(id);
        if (!object)
            continue;
        refreshObject(object, true);
        merged.updatedObjects.append(object);
    }
    for (const ManagedObjectID &id : notification.insertedObjectIDs) {
        if (ManagedObject *object = objectWithID(id))
            merged.insertedObjects.append(object);
    }
    // Relationship sets read before may miss or hold objects now: read them
    // again on next use, unless this context changed them.
    for (ManagedObject *object : std::as_const(d->registered)) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if ((o->life != ManagedObjectPrivate::Loaded && o->life != ManagedObjectPrivate::Partial)
            || object->hasChanges())
            continue;
        for (int i = 0; i < o->state.relationships.size(); ++i) {
            if (o->entity->relationships()[i].toMany) {
                o->state.relationships[i].loaded = false;
                o->state.relationships[i].objects.clear();
            }
        }
    }
    // Only a merge that changed objects of this context is announced, to its
    // own listeners and through the centre alike.
    if (!d->holdsNoObjects(merged))
        d->announce(merged, &ManagedObjectContext::objectsDidChange);
}

} // namespace platform
