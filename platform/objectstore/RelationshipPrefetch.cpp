#include "platform/objectstore/RelationshipPrefetch.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext_p.h"
#include "platform/objectstore/ManagedObject_p.h"
#include "platform/objectstore/PersistentStore.h"

#include <QThread>

#include <algorithm>
#include <utility>

namespace platform {

void prefetchToOneRelationship(ManagedObjectContext *context, const QList<ManagedObject *> &objects,
                               const QString &relationshipName)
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
    QList<std::pair<ManagedObject *, int>> pending;
    for (ManagedObject *object : objects) {
        if (!object || object->managedObjectContext() != context)
            continue;
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        const int index = o->entity ? o->entity->relationshipIndex(relationshipName) : -1;
        if (index < 0 || o->entity->relationships()[index].toMany || !o->fire())
            continue;
        const qint64 key = o->slot(index).pendingKey;
        if (!key)
            continue;
        pending.append({object, index});
        PersistentStore *s = d->store(o->storeIdentifier);
        if (!s)
            continue;
        const EntityDescription *root = o->entity->destinationOf(index)->rootEntity();
        const ManagedObjectID id = ManagedObjectID::permanentID(s->identifier(), root->name(), root->name(), key);
        if (ManagedObject *known = d->registered.value(id);
            known && ManagedObjectPrivate::get(known)->life != ManagedObjectPrivate::Fault)
            continue;
        auto batch = std::find_if(batches.begin(), batches.end(),
                                  [&](const Batch &b) { return b.store == s && b.root == root; });
        if (batch == batches.end())
            batch = batches.insert(batches.end(), Batch{s, root, {}});
        batch->keys.append(key);
    }
    for (const Batch &batch : std::as_const(batches))
        d->loadKeys(batch.store, batch.root, batch.keys);
    // The targets are in memory now: resolving finds them there (only a key
    // whose row has gone is still looked for, and found missing).
    for (const auto &[object, index] : std::as_const(pending)) {
        if (ManagedObjectPrivate::get(object)->slot(index).pendingKey)
            d->resolveToOne(object, index);
    }
}

void prefetchToManyRelationship(ManagedObjectContext *context, const QList<ManagedObject *> &objects,
                                const QString &relationshipName)
{
    Q_ASSERT(context && QThread::currentThread() == context->thread());
    ManagedObjectContextPrivate *d = ManagedObjectPrivate::contextPrivate(context);
    struct Owners
    {
        PersistentStore *store = nullptr;
        const EntityDescription *entity = nullptr;
        int index = -1;
        QList<ManagedObject *> objects;
    };
    QList<Owners> groups;
    // The objects are mostly of one entity and one store: the last ones
    // asked for are kept. (An object named twice is read once: see
    // loadToManyOfOwners.)
    const EntityDescription *lastEntity = nullptr;
    int lastIndex = -1;
    QString lastStoreIdentifier;
    PersistentStore *lastStore = nullptr;
    for (ManagedObject *object : objects) {
        if (!object || object->managedObjectContext() != context)
            continue;
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (o->entity != lastEntity) {
            lastEntity = o->entity;
            lastIndex = o->entity ? o->entity->relationshipIndex(relationshipName) : -1;
        }
        const int index = lastIndex;
        if (index < 0 || !o->entity->relationships()[index].toMany || !o->fire() || o->slot(index).loaded
            || o->id.isTemporaryID())
            continue;
        if (!lastStore || o->storeIdentifier != lastStoreIdentifier) {
            lastStoreIdentifier = o->storeIdentifier;
            lastStore = d->store(o->storeIdentifier);
        }
        PersistentStore *s = lastStore;
        if (!s)
            continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Owners &g) {
            return g.store == s && g.entity == o->entity && g.index == index;
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), Owners{s, o->entity, index, {}});
        group->objects.append(object);
    }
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

} // namespace platform
