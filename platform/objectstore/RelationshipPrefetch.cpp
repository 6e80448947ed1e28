#include "platform/objectstore/RelationshipPrefetch.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext_p.h"
#include "platform/objectstore/ManagedObject_p.h"
#include "platform/objectstore/PersistentStore.h"

#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <functional>
#include <utility>

namespace platform {

void prefetchToOneRelationship(ManagedObjectContext *context, const QList<ManagedObject *> &objects,
                               const QString &relationshipName, const QStringList &attributes)
{
    Q_ASSERT(context && QThread::currentThread() == context->thread());
    ManagedObjectContextPrivate *d = ManagedObjectPrivate::contextPrivate(context);
    struct Batch
    {
        PersistentStore *store = nullptr;
        const EntityDescription *root = nullptr;
        QList<qint64> keys;
    };
    QList<Batch> batches;
    // The objects to resolve, with their target when it is known already,
    // or the batch that reads it.
    struct Pending
    {
        ManagedObject *object = nullptr;
        int index = -1;
        qint64 key = 0;
        ManagedObject *target = nullptr;
        qsizetype batch = -1;
    };
    QList<Pending> pending;
    for (ManagedObject *object : objects) {
        if (!object || object->managedObjectContext() != context)
            continue;
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        const int index = o->entity ? o->entity->relationshipIndex(relationshipName) : -1;
        if (index < 0 || o->entity->relationships()[index].toMany || !o->fireRelationships())
            continue;
        const qint64 key = o->slot(index).pendingKey;
        if (!key)
            continue;
        Pending &entry = pending.emplace_back(Pending{object, index, key});
        PersistentStore *s = d->store(o->storeIdentifier);
        if (!s)
            continue;
        const EntityDescription *root = o->entity->destinationOf(index)->rootEntity();
        const ManagedObjectID id = ManagedObjectID::permanentID(s->identifier(), root->name(), root->name(), key);
        if (ManagedObject *known = d->registered.value(id);
            known && ManagedObjectPrivate::get(known)->life != ManagedObjectPrivate::Fault) {
            entry.target = known;
            continue;
        }
        auto batch = std::find_if(batches.begin(), batches.end(),
                                  [&](const Batch &b) { return b.store == s && b.root == root; });
        if (batch == batches.end())
            batch = batches.insert(batches.end(), Batch{s, root, {}});
        batch->keys.append(key);
        entry.batch = batch - batches.begin();
    }
    QList<QHash<qint64, ManagedObject *>> read(batches.size());
    for (qsizetype i = 0; i < batches.size(); ++i) {
        read[i].reserve(batches[i].keys.size());
        d->loadKeys(batches[i].store, batches[i].root, batches[i].keys, attributes, &read[i]);
    }
    // The targets are in memory now, and known: only a key whose row has
    // gone (or a target gone since) is looked for again, and found missing.
    for (const Pending &entry : std::as_const(pending)) {
        if (ManagedObjectPrivate::get(entry.object)->slot(entry.index).pendingKey != entry.key)
            continue;
        ManagedObject *target = entry.target;
        if (!target && entry.batch >= 0)
            target = read.at(entry.batch).value(entry.key);
        if (target && ManagedObjectPrivate::get(target)->life != ManagedObjectPrivate::Gone)
            d->resolveToOne(entry.object, entry.index, target);
        else
            d->resolveToOne(entry.object, entry.index);
    }
}

namespace {

// The owners of one entity in one store whose to-many relationship is still
// in the store only (not loaded, and so unchanged in memory).
struct Owners
{
    PersistentStore *store = nullptr;
    const EntityDescription *entity = nullptr;
    int index = -1;
    QList<ManagedObject *> objects;
};

// Sorts the objects with that to-many relationship: those whose relationship
// is in memory already (loaded, or an object never saved) or that belong to
// another context are handed to `inMemory`, the others grouped by store and
// entity. Objects without that relationship or gone are passed over.
QList<Owners> ownersToRead(ManagedObjectContext *context, const QList<ManagedObject *> &objects,
                           const QString &relationshipName, const std::function<void(ManagedObject *)> &inMemory)
{
    Q_ASSERT(context && QThread::currentThread() == context->thread());
    ManagedObjectContextPrivate *d = ManagedObjectPrivate::contextPrivate(context);
    QList<Owners> groups;
    // The objects are mostly of one entity and one store: the last ones
    // asked for are kept. (An object named twice is read once: see
    // loadToManyOfOwners.)
    const EntityDescription *lastEntity = nullptr;
    int lastIndex = -1;
    QString lastStoreIdentifier;
    PersistentStore *lastStore = nullptr;
    for (ManagedObject *object : objects) {
        if (!object)
            continue;
        if (object->managedObjectContext() != context) {
            if (inMemory)
                inMemory(object);
            continue;
        }
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (o->entity != lastEntity) {
            lastEntity = o->entity;
            lastIndex = o->entity ? o->entity->relationshipIndex(relationshipName) : -1;
        }
        const int index = lastIndex;
        if (index < 0 || !o->entity->relationships()[index].toMany || !o->fireRelationships())
            continue;
        if (o->slot(index).loaded || o->id.isTemporaryID()) {
            if (inMemory)
                inMemory(object);
            continue;
        }
        if (!lastStore || o->storeIdentifier != lastStoreIdentifier) {
            lastStoreIdentifier = o->storeIdentifier;
            lastStore = d->store(o->storeIdentifier);
        }
        PersistentStore *s = lastStore;
        if (!s) {
            if (inMemory)
                inMemory(object);
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Owners &g) {
            return g.store == s && g.entity == o->entity && g.index == index;
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), Owners{s, o->entity, index, {}});
        group->objects.append(object);
    }
    return groups;
}

} // namespace

void prefetchToManyRelationship(ManagedObjectContext *context, const QList<ManagedObject *> &objects,
                                const QString &relationshipName)
{
    ManagedObjectContextPrivate *d = ManagedObjectPrivate::contextPrivate(context);
    const QList<Owners> groups = ownersToRead(context, objects, relationshipName, {});
    struct Batch
    {
        PersistentStore *store = nullptr;
        const EntityDescription *root = nullptr;
        QList<qint64> keys;
        QSet<qint64> seen;
    };
    QList<Batch> faults;
    for (const Owners &group : std::as_const(groups)) {
        const EntityDescription *root = group.entity->destinationOf(group.index)->rootEntity();
        auto batch = std::find_if(faults.begin(), faults.end(),
                                  [&](const Batch &b) { return b.store == group.store && b.root == root; });
        if (batch == faults.end())
            batch = faults.insert(faults.end(), Batch{group.store, root, {}, {}});
        for (const qint64 key : d->loadToManyOfOwners(group.store, group.entity, group.index, group.objects))
            if (!batch->seen.contains(key)) {
                batch->seen.insert(key);
                batch->keys.append(key);
            }
    }
    // The objects reached are read together rather than each as first used.
    for (const Batch &batch : std::as_const(faults))
        d->loadKeys(batch.store, batch.root, batch.keys);
}

QList<ManagedObject *> toManyDestinations(ManagedObjectContext *context, const QList<ManagedObject *> &objects,
                                          const QString &relationshipName, const QStringList &attributes)
{
    ManagedObjectContextPrivate *d = ManagedObjectPrivate::contextPrivate(context);
    QList<ManagedObject *> destinations;
    QSet<ManagedObject *> seen;
    const auto add = [&](ManagedObject *target) {
        if (target && !target->isDeleted() && !seen.contains(target)) {
            seen.insert(target);
            destinations.append(target);
        }
    };
    const QList<Owners> groups = ownersToRead(context, objects, relationshipName, [&](ManagedObject *object) {
        for (ManagedObject *target : object->objectsForKey(relationshipName))
            add(target);
    });
    for (const Owners &group : groups) {
        QList<StoreBackend::Key> keys;
        if (!d->readToManyDestinationsOfOwners(group.store, group.entity, group.index, group.objects, &keys)) {
            // Each owner's relationship is then read as it would be when used.
            for (ManagedObject *owner : group.objects)
                for (ManagedObject *target : owner->objectsForKey(relationshipName))
                    add(target);
            continue;
        }
        // Each destination comes once: its object is found (or made) once,
        // and those still faults are read together.
        QList<ManagedObject *> targets;
        QList<qint64> faults;
        for (const StoreBackend::Key &key : std::as_const(keys)) {
            ManagedObject *target = d->objectForKey(group.store, key.entity, key.primaryKey, true);
            if (target && ManagedObjectPrivate::get(target)->life == ManagedObjectPrivate::Fault)
                faults.append(key.primaryKey);
            targets.append(target);
        }
        if (!faults.isEmpty())
            d->loadKeys(group.store, group.entity->destinationOf(group.index)->rootEntity(), faults, attributes);
        for (ManagedObject *target : std::as_const(targets))
            add(target);
    }
    return destinations;
}

} // namespace platform
