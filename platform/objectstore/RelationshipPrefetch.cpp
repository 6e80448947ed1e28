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

} // namespace platform
