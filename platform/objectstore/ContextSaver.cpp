// Saving a context
// ================
//
// ManagedObjectContext::save runs the stages below, each a member function of
// ContextSaver. For each: what it does, what a failure in it leaves behind,
// and what the next opening of the stores does about it.
//
//  1. gatherAndTellWillSave: pending changes are announced, then every
//     changed object is told willSave, in rounds, until no hook changes one
//     more object. Nothing to save (no change, no metadata): done, true.
//  2. validate: every inserted, updated and deleted object is validated;
//     every problem is kept. No store at all is a problem too.
//  3. assignStores: inserted objects without a store go to the first one; a
//     relationship between objects of two stores is a problem.
//     After 1-3 with problems: the save answers them (one error, or one of
//     code ValidationMultipleErrors listing each) and writes nothing; the
//     context keeps its changes, objects keep the store they were given.
//  4. begin: under the coordinator's lock, the stores written to (objects or
//     metadata) are found; a store an earlier save left unsettled is settled
//     first (see 8); then each opens a write transaction.
//  5. reserveKeys: inserted objects take keys, one run per store and table.
//  6. writeRowsAndJoins: rows of inserted, updated and deleted objects, and
//     the join tables of many-to-many relationships. Under the rollback
//     merge policy an updated object's row is written only while it still
//     holds what the object read from it (tested by the UPDATE itself, no
//     read more); an object whose row another writer changed or removed is
//     left out of the save, its joins too.
//  7. writeMetadata: the stores whose metadata was set.
//     A failure in 4-7 rolls every transaction back: the stores hold what
//     they held, the context keeps its changes (the keys it reserved are
//     dropped) and may save again. A crash leaves the stores as before: an
//     open transaction never reaches the file.
//  8. commit. One store: its transaction is the save. SQLite in WAL mode
//     with synchronous=FULL makes it durable when COMMIT returns; a failure
//     or a crash leaves the store before the save or after it, never between.
//     Several stores (CrossStoreCommit): they commit one after the other,
//     in-memory ones first, then the files, the deciding file (the first
//     file in the coordinator's order) last. Every store but the last keeps
//     an SQLite session, the record of what takes its part back; the rows it
//     inserts are kept out of the session and their deletes are written into
//     that record from the rows themselves, read back by key. With two
//     files or more, each file but the decider also writes in its own
//     transaction a pending-save record (the save's id, the decider's path
//     relative to this file and its UUID, what takes this file's part back),
//     and the decider writes the save's decision record in its transaction.
//     The decider's commit is the point where the save holds.
//     - A failure before the first commit: as in 4-7.
//     - A failure of a later commit: the stores not committed roll back and
//       those that committed are taken back, last first (the recorded changes
//       applied and the pending-save record removed in one transaction): the
//       stores are as before the save, which answers its failure. When taking
//       back fails too, the error says so and names the stores: an in-memory
//       store keeps the part it committed; a file keeps its record and is
//       settled before the next save to it and at its next opening.
//     - A crash (a kill, a power cut) between two commits: the files that
//       committed hold their part and their pending-save record; the decider
//       holds no decision for the save.
//     Next opening (PersistentStoreCoordinator::addPersistentStore), before
//     anything reads the file: for each pending-save record, this file's
//     write lock then the decider's are taken (a save still committing there
//     is waited for); when the decider holds the decision the save held
//     everywhere and the record goes (both stores after the save), otherwise
//     the recorded changes are applied and the record goes (both before).
//     A decider missing, replaced by another store or busy leaves the record
//     as it is: logged, and tried again before the next save to this store
//     and at its next opening. Rows another writer changed since keep their
//     newer values. The records of saves that held are dropped by the next
//     save over the same files.
//  9. bringObjectsInStep, notify: the lock is released; inserted objects take
//     their permanent IDs, the change sets empty, deleted objects are gone;
//     each object is told didSave, then didSave is emitted and posted to the
//     notification centre (the IDs of the objects are listed only when one of
//     them has a listener). Nothing here fails. The objects left out under
//     the rollback policy drop their changes and turn into faults that read
//     the stored state on next use, and are announced as objects-did-change.

#include "platform/objectstore/ContextSaver_p.h"

#include "platform/foundation/StoreProblems.h"
#include "platform/objectstore/CrossStoreCommit_p.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext_p.h"
#include "platform/objectstore/ManagedObject_p.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreBackend.h"

#include <atomic>

namespace platform {

namespace {

// Primary key an object has (or is about to get) in its store.
qint64 keyOf(ManagedObject *object)
{
    if (!object)
        return 0;
    if (const qint64 reserved = ManagedObjectPrivate::get(object)->newKey)
        return reserved;
    return object->objectID().isTemporaryID() ? 0 : object->objectID().primaryKey();
}

qint64 toOneKey(const RelationshipSlot &slot)
{
    return slot.object ? keyOf(slot.object) : slot.pendingKey;
}

// The index of the group for `key` among `keys`, added when missing. Saves
// meet one or two groups, mostly the same one object after object: the last
// found is tried first, and a list searched beats a hash of strings.
template<class Key>
qsizetype groupOf(QList<Key> &keys, qsizetype &last, const Key &key)
{
    if (last >= 0 && keys.at(last) == key)
        return last;
    last = keys.indexOf(key);
    if (last < 0) {
        last = keys.size();
        keys.append(key);
    }
    return last;
}

} // namespace

ContextSaver::ContextSaver(ManagedObjectContextPrivate &context, ObjectStoreError *error)
    : d(context)
    , m_error(error)
{
}

ContextSaver::~ContextSaver() = default;

bool ContextSaver::run()
{
    if (!gatherAndTellWillSave())
        return true;
    validate();
    assignStores();
    if (!m_problems.isEmpty())
        return reportProblems();
    if (!begin() || !reserveKeys() || !writeRowsAndJoins() || !writeMetadata() || !commit())
        return abort();
    m_commit.reset();
    m_lock.reset();
    takeBackConflicts();
    notify(bringObjectsInStep());
    if (!m_conflicts.isEmpty()) {
        ContextNotification changed;
        changed.name = ObjectsDidChangeNotification;
        changed.sender = d.q;
        changed.updatedObjects = m_conflicts;
        d.announce(changed, &ManagedObjectContext::objectsDidChange);
    }
    return true;
}

bool ContextSaver::gatherAndTellWillSave()
{
    d.q->processPendingChanges();
    m_stores = d.coordinator ? d.coordinator->persistentStores() : QList<PersistentStore *>();
    const bool metadataPending
        = std::any_of(m_stores.cbegin(), m_stores.cend(), [](PersistentStore *store) { return ManagedObjectContextPrivate::metadataDirtyOf(store); });
    if (!d.q->hasChanges() && !metadataPending)
        return false;

    // willSave may change more objects; give those their turn too. Each
    // object remembers the save that told it, so that nothing is reset
    // afterwards, and a round follows only when objects joined the lists
    // during the one before: any other is told already. A save of thousands
    // of new objects then walks them once, not three times.
    static std::atomic<quint64> lastSave{0};
    const quint64 save = lastSave.fetch_add(1, std::memory_order_relaxed) + 1;
    const auto joined = [this] { return d.inserted.appended() + d.updated.appended() + d.deleted.appended(); };
    for (int round = 0; round < 100; ++round) {
        const quint64 before = joined();
        const QList<ManagedObject *> all = d.inserted.objects() + d.updated.objects() + d.deleted.objects();
        for (ManagedObject *object : all) {
            quint64 &told = ManagedObjectPrivate::get(object)->toldWillSaveIn;
            if (told == save)
                continue;
            told = save;
            object->willSave();
        }
        if (joined() == before)
            break;
    }
    d.q->processPendingChanges();
    return true;
}

void ContextSaver::validate()
{
    auto collect = [this](bool ok, const ObjectStoreError &problem) {
        if (ok)
            return;
        if (problem.code == ObjectStoreError::ValidationMultipleErrors)
            m_problems += problem.detailedErrors;
        else
            m_problems += problem;
    };
    for (ManagedObject *object : d.inserted.objects()) {
        ObjectStoreError problem;
        collect(object->validateForInsert(&problem), problem);
    }
    for (ManagedObject *object : d.updated.objects()) {
        ObjectStoreError problem;
        collect(object->validateForUpdate(&problem), problem);
    }
    for (ManagedObject *object : d.deleted.objects()) {
        ObjectStoreError problem;
        collect(object->validateForDelete(&problem), problem);
    }
    if (m_stores.isEmpty())
        m_problems += ObjectStoreError{ObjectStoreError::PersistentStoreOperation, QStringLiteral("NSCocoaErrorDomain"),
                                       QStringLiteral("This context has no persistent store to save to."), {}, {}, {}, 0};
}

void ContextSaver::assignStores()
{
    // Objects go to the store they were assigned to, else to the first one;
    // a relationship cannot cross stores.
    for (ManagedObject *object : d.inserted.objects()) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (o->storeIdentifier.isEmpty() && !m_stores.isEmpty())
            o->storeIdentifier = m_stores.first()->identifier();
    }
    // Slots are read with at(): a new object's slots stay shared with its
    // entity's empty ones rather than being copied for the save.
    for (ManagedObject *object : d.inserted.objects() + d.updated.objects()) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (holdsNoObjects(o))
            continue;
        for (int i = 0; i < o->state.relationships.size(); ++i) {
            const RelationshipSlot &slot = o->state.relationships.at(i);
            QList<ManagedObject *> targets = slot.objects.list();
            if (slot.object)
                targets.append(slot.object);
            for (ManagedObject *target : std::as_const(targets)) {
                if (ManagedObjectPrivate::get(target)->storeIdentifier != o->storeIdentifier) {
                    ObjectStoreError problem;
                    problem.code = ObjectStoreError::ManagedObjectValidation;
                    problem.key = o->entity->relationships()[i].name;
                    problem.objectURI = object->objectID().URIRepresentation().toString();
                    problem.message = QStringLiteral("%1.%2 relates objects of different stores.")
                                          .arg(o->entity->name(), problem.key);
                    m_problems += problem;
                    break;
                }
            }
        }
    }
}

bool ContextSaver::reportProblems()
{
    if (m_error) {
        if (m_problems.size() == 1) {
            *m_error = m_problems.first();
        } else {
            m_error->code = ObjectStoreError::ValidationMultipleErrors;
            m_error->message = QStringLiteral("Multiple validation errors occurred.");
            m_error->detailedErrors = m_problems;
        }
    }
    return false;
}

bool ContextSaver::begin()
{
    m_lock.emplace(&d.coordinator->mutex());
    QList<QString> involvedIds;
    qsizetype last = -1;
    for (ManagedObject *object : d.inserted.objects() + d.updated.objects() + d.deleted.objects())
        groupOf(involvedIds, last, ManagedObjectPrivate::get(object)->storeIdentifier);
    for (PersistentStore *store : std::as_const(m_stores)) {
        if (involvedIds.contains(store->identifier()) || ManagedObjectContextPrivate::metadataDirtyOf(store)) {
            m_involved.append(store);
            m_backends.insert(store->identifier(), ManagedObjectContextPrivate::backendOf(store));
        }
    }
    m_commit = std::make_unique<CrossStoreCommit>(m_involved);
    return m_commit->begin(&m_failure);
}

bool ContextSaver::reserveKeys()
{
    // One run of keys per store and table.
    QList<std::pair<QString, const EntityDescription *>> tables;
    QList<QList<ManagedObject *>> groups;
    qsizetype last = -1;
    for (ManagedObject *object : d.inserted.objects()) {
        if (object->objectID().isTemporaryID()) {
            ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
            const qsizetype group = groupOf(tables, last, {o->storeIdentifier, o->entity->rootEntity()});
            if (group == groups.size())
                groups.append(QList<ManagedObject *>());
            groups[group].append(object);
        }
    }
    for (qsizetype g = 0; g < groups.size(); ++g) {
        StoreBackend *backend = m_backends.value(tables.at(g).first);
        const qint64 first = backend ? backend->reserveKeys(tables.at(g).second, int(groups.at(g).size())) : 0;
        if (!first) {
            m_failure = backend ? backend->lastError() : QStringLiteral("no store");
            return false;
        }
        for (qsizetype i = 0; i < groups.at(g).size(); ++i)
            ManagedObjectPrivate::get(groups.at(g).at(i))->newKey = first + i;
    }
    return true;
}

bool ContextSaver::holdsNoObjects(const ManagedObjectPrivate *o)
{
    return o->inserted && o->state.relationships.constData() == d.initialState(o->entity).insertedSlots.constData();
}

bool ContextSaver::writeJoins(ManagedObject *object, qint64 key, StoreBackend *backend, bool fresh)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    if (holdsNoObjects(o))
        return true;
    for (int i = 0; i < o->entity->relationships().size(); ++i) {
        const RelationshipDescription &r = o->entity->relationships()[i];
        const RelationshipDescription *inverse = o->entity->inverseOf(i);
        if (!r.toMany || (inverse && !inverse->toMany))
            continue;
        const RelationshipSlot &now = o->state.relationships.at(i);
        if (!now.loaded)
            continue;
        IndexedObjectList before;
        if (!fresh && o->committed && o->committed->relationships.at(i).loaded)
            before = o->committed->relationships.at(i).objects;
        // Nothing to add or remove (most relationships of new objects): the
        // join's name, built from the model's names, is not needed.
        if ((now.objects.isEmpty() && before.isEmpty()) || !backend->joinOf(o->entity, i).ownerSide)
            continue;
        for (ManagedObject *target : now.objects) {
            if (!before.contains(target) && !backend->changeJoin(o->entity, i, key, keyOf(target), true))
                return false;
        }
        for (ManagedObject *target : std::as_const(before)) {
            if (!now.objects.contains(target) && !backend->changeJoin(o->entity, i, key, keyOf(target), false))
                return false;
        }
    }
    return true;
}

StoreBackend *ContextSaver::backendOf(ManagedObject *object)
{
    // Objects of one store mostly follow one another.
    const QString &store = ManagedObjectPrivate::get(object)->storeIdentifier;
    if (m_lastBackend && store == m_lastStore)
        return m_lastBackend;
    StoreBackend *backend = m_backends.value(store);
    if (backend) {
        m_lastStore = store;
        m_lastBackend = backend;
    }
    if (!backend)
        m_failure = QStringLiteral("the store of %1 is no longer there").arg(object->objectID().URIRepresentation().toString());
    return backend;
}

bool ContextSaver::writeRowsAndJoins()
{
    const EntityDescription *noKeysEntity = nullptr;
    QList<qint64> noKeys;
    for (ManagedObject *object : d.inserted.objects()) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        StoreBackend *backend = backendOf(object);
        if (!backend)
            return false;
        const qint64 key = keyOf(object);
        // A new object that holds no other has no to-one key to write: the
        // rows share one list of none.
        QList<qint64> toOne;
        if (holdsNoObjects(o)) {
            if (noKeysEntity != o->entity) {
                noKeysEntity = o->entity;
                noKeys = QList<qint64>(o->entity->relationships().size());
            }
            toOne = noKeys;
        } else {
            toOne.resize(o->entity->relationships().size());
            for (int i = 0; i < toOne.size(); ++i)
                toOne[i] = toOneKey(o->state.relationships.at(i));
        }
        if (!backend->insertRow(o->entity, key, o->state.attributes, toOne) || !writeJoins(object, key, backend, true)) {
            m_failure = backend->lastError();
            return false;
        }
    }
    // Inserts are written in batches: the last rows of each are written
    // before the updates and deletes, which then see every new row.
    for (StoreBackend *backend : std::as_const(m_backends)) {
        if (backend && !backend->flushInserts()) {
            m_failure = backend->lastError();
            return false;
        }
    }
    for (ManagedObject *object : d.updated.objects()) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (!o->committed)
            continue;
        StoreBackend *backend = backendOf(object);
        if (!backend)
            return false;
        QList<int> attributeIndexes;
        for (int i = 0; i < o->state.attributes.size(); ++i) {
            if (!(o->state.attributes.at(i) == o->committed->attributes.at(i)))
                attributeIndexes.append(i);
        }
        QList<int> relationshipIndexes;
        QList<qint64> toOne(o->entity->relationships().size());
        for (int i = 0; i < toOne.size(); ++i) {
            if (o->entity->relationships()[i].toMany)
                continue;
            toOne[i] = toOneKey(o->state.relationships.at(i));
            if (toOne[i] != toOneKey(o->committed->relationships.at(i)))
                relationshipIndexes.append(i);
        }
        const qint64 key = o->id.primaryKey();
        std::optional<StoreBackend::ExpectedValues> expected;
        if (d.mergePolicy == ManagedObjectContext::MergePolicy::Rollback)
            expected = expectedValues(o);
        bool matched = true;
        if (!backend->updateRow(o->entity, key, attributeIndexes, o->state.attributes, relationshipIndexes, toOne,
                                expected ? &*expected : nullptr, &matched)) {
            m_failure = backend->lastError();
            return false;
        }
        if (!matched) {
            m_conflicts.append(object);
            continue;
        }
        if (!writeJoins(object, key, backend, false)) {
            m_failure = backend->lastError();
            return false;
        }
    }
    for (ManagedObject *object : d.deleted.objects()) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        StoreBackend *backend = backendOf(object);
        if (!backend)
            return false;
        if (!backend->deleteRow(o->entity, o->id.primaryKey())) {
            m_failure = backend->lastError();
            return false;
        }
    }
    return true;
}

StoreBackend::ExpectedValues ContextSaver::expectedValues(const ManagedObjectPrivate *o)
{
    StoreBackend::ExpectedValues expected;
    expected.attributes = o->committed->attributes;
    const QList<AttributeDescription> &attributes = o->entity->attributes();
    for (int i = 0; i < attributes.size(); ++i) {
        // A partial object knows only the columns it read. A transformable
        // value is left out: its archive need not give back the bytes it was
        // read from (a hash's order), which would look like a change.
        if (attributes[i].transient || attributes[i].type == AttributeType::Transformable
            || (o->life == ManagedObjectPrivate::Partial && !o->readMask->testBit(i)))
            continue;
        expected.attributeIndexes.append(i);
    }
    expected.toOneKeys.resize(o->entity->relationships().size());
    for (int i = 0; i < expected.toOneKeys.size(); ++i) {
        if (o->entity->relationships()[i].toMany)
            continue;
        expected.relationshipIndexes.append(i);
        expected.toOneKeys[i] = toOneKey(o->committed->relationships.at(i));
    }
    return expected;
}

bool ContextSaver::writeMetadata()
{
    for (PersistentStore *store : std::as_const(m_involved)) {
        if (ManagedObjectContextPrivate::metadataDirtyOf(store) && !ManagedObjectContextPrivate::backendOf(store)->writeMetadata(ManagedObjectContextPrivate::metadataOf(store))) {
            m_failure = ManagedObjectContextPrivate::backendOf(store)->lastError();
            return false;
        }
    }
    return true;
}

bool ContextSaver::commit()
{
    if (!m_commit->commit(&m_failure))
        return false;
    for (PersistentStore *store : std::as_const(m_involved)) {
        ManagedObjectContextPrivate::metadataDirtyOf(store) = false;
        if (store->type() == PersistentStore::Type::SQLite)
            reportStoreSaved(store->path());
    }
    return true;
}

bool ContextSaver::abort()
{
    if (m_commit)
        m_commit->rollback();
    for (ManagedObject *object : d.inserted.objects())
        ManagedObjectPrivate::get(object)->newKey = 0;
    // The changes stay in the context for the next save; the user hears of
    // a store that did not take them (a full disk, a read-only file).
    // The save is tried again later on the context's own thread, while the
    // context lives and still holds changes; once it does not, nothing is
    // left to save and the retries end.
    ManagedObjectContext *context = d.q;
    for (PersistentStore *store : std::as_const(m_involved)) {
        if (store->type() != PersistentStore::Type::SQLite)
            continue;
        const QString path = store->path();
        const auto retry = saveRetryThrough(context, path, [context] {
            if (!context->hasChanges())
                return false;
            context->save();
            return true;
        });
        reportStoreProblem({StoreProblem::Kind::SaveFailed, path, QString(), m_failure, retry});
    }
    return setError(m_error, ObjectStoreError::PersistentStoreSave, QStringLiteral("save failed: %1").arg(m_failure));
}

ContextNotification ContextSaver::bringObjectsInStep()
{
    ContextNotification notification;
    notification.name = DidSaveNotification;
    notification.sender = d.q;
    notification.insertedObjects = d.inserted.objects();
    notification.updatedObjects = d.updated.objects();
    notification.deletedObjects = d.deleted.objects();
    for (ManagedObject *object : d.inserted.objects()) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        if (o->newKey) {
            d.registered.remove(o->id);
            o->id = ManagedObjectID::permanentID(o->storeIdentifier, o->entity->name(), o->entity->rootEntity()->name(),
                                                 o->newKey);
            d.registered.insert(o->id, object);
            o->newKey = 0;
        }
        o->inserted = false;
        o->committed.reset();
    }
    for (ManagedObject *object : d.updated.objects()) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        o->updated = false;
        o->committed.reset();
    }
    for (ManagedObject *object : d.deleted.objects()) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        o->deleted = false;
        o->committed.reset();
        o->setLife(ManagedObjectPrivate::Gone);
        d.registered.remove(o->id);
    }
    d.inserted.clear();
    d.updated.clear();
    d.deleted.clear();
    d.unsaved.clear();
    return notification;
}

void ContextSaver::takeBackConflicts()
{
    if (m_conflicts.isEmpty())
        return;
    d.q->rollbackObjects(m_conflicts);
    for (ManagedObject *object : std::as_const(m_conflicts))
        d.q->refreshObject(object, false);
}

void ContextSaver::notify(ContextNotification notification)
{
    for (const auto *list : {&notification.insertedObjects, &notification.updatedObjects, &notification.deletedObjects}) {
        for (ManagedObject *object : *list)
            object->didSave();
    }
    d.announce(notification, &ManagedObjectContext::didSave);
}

} // namespace platform
