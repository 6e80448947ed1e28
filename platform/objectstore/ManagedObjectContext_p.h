#pragma once

// Internal state of a context, shared with ManagedObject.

#include "platform/objectstore/ChangeList.h"
#include "platform/objectstore/ContextUndo_p.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObject_p.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/StoreBackend.h"
#include "platform/objectstore/UnsavedObjectIndex.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>
#include <span>

namespace platform {

class EntityDescription;
class ManagedObjectModel;

// The key of a context's table of registered objects: the object's own ID,
// pointed to, with its hash kept beside it. The table compares the hashes of
// the entries a look-up passes before their IDs, so it reads the ID (a block
// of its own on the heap) of the matching entry alone, and it grows and moves
// entries without reading or copying any: with objects by the hundred
// thousand, touching the others' IDs was most of what registering one cost.
// An entry points to ManagedObjectPrivate::id of its object, which is taken
// out of the table before that ID changes; a key made from any other ID is
// for asking the table only.
struct RegisteredID
{
    RegisteredID(const ManagedObjectID &id) : id(&id), hash(qHash(id)) {}

    const ManagedObjectID *id;
    size_t hash;

    friend bool operator==(const RegisteredID &a, const RegisteredID &b)
    {
        return a.hash == b.hash && *a.id == *b.id;
    }
    friend size_t qHash(const RegisteredID &key, size_t seed) { return ::qHash(key.hash, seed); }
};

struct ManagedObjectContextPrivate
{
    ManagedObjectContext *q = nullptr;
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    QHash<RegisteredID, ManagedObject *> registered;
    // The change sets, in the order objects joined them (saves write and
    // announcements list them in that order).
    ChangeList inserted{ChangeList::Inserted};
    ChangeList updated{ChangeList::Updated};
    ChangeList deleted{ChangeList::Deleted};
    // The inserted and updated objects by value, for fetches by key.
    UnsavedObjectIndex unsaved;
    // Whether some change waits to be announced through objectsDidChange;
    // which ones is marked on the objects (ManagedObjectPrivate::pending).
    bool anyPending = false;
    bool announcementScheduled = false;
    bool saving = false;
    ManagedObjectContext::MergePolicy mergePolicy = ManagedObjectContext::MergePolicy::Overwrite;
    // The objects noted while change recording is on.
    bool recording = false;
    QSet<ManagedObject *> recorded;
    void record(ManagedObject *object)
    {
        // Flagged on the object: an import changes each object many times.
        if (!recording || ManagedObjectPrivate::get(object)->recorded)
            return;
        ManagedObjectPrivate::get(object)->recorded = true;
        recorded.insert(object);
    }
    void clearRecorded()
    {
        for (ManagedObject *object : std::as_const(recorded))
            ManagedObjectPrivate::get(object)->recorded = false;
        recorded.clear();
    }

    // The undo history, when the context keeps one. undoNote() notes the
    // object before the change about to be made (inserted: just made).
    ContextUndo undo;
    void undoNote(ManagedObject *object, bool insertedNow);
    // Ends the step taking changes, keeping only what changed in a file's
    // store.
    void closeUndoStep();
    bool worthUndoing(const UndoStep::Entry &entry) const;

    const ManagedObjectModel *model() const;
    // The insides of a store, for the save and its commit.
    static StoreBackend *backendOf(PersistentStore *store) { return store->m_backend.get(); }
    static bool &metadataDirtyOf(PersistentStore *store) { return store->m_metadataDirty; }
    static const QVariantMap &metadataOf(PersistentStore *store) { return store->m_metadata; }
    static QList<ManagedObjectID> idsOf(const QList<ManagedObject *> &objects);
    // A read of a file store failed: the user hears of it once (store
    // problems). Called without the coordinator's lock held.
    static void tellReadFailed(PersistentStore *store, const QString &reason);
    // Tells the context's own listeners (`signal`), then the observers at the
    // process-wide centre, which are not tied to one context (stores, the
    // modules; the notification travels as the object there). The ID lists
    // are set from the object lists first, and only when someone listens: a
    // save of many objects would otherwise copy every ID for nobody.
    using Announcement = void (ManagedObjectContext::*)(const ContextNotification &);
    void announce(ContextNotification &notification, Announcement signal) const;
    static bool holdsNoObjects(const ContextNotification &notification);
    PersistentStore *store(const QString &identifier) const;

    // The relationship slots and attribute values an object starts with, one
    // list per entity that new objects share until they change it: most
    // objects never touch most of their relationships.
    struct InitialState
    {
        QList<RelationshipSlot> faultSlots; // to-many not loaded yet
        QList<RelationshipSlot> insertedSlots; // every slot loaded and empty
        AttributeValues nils;
        AttributeValues defaults;
    };
    QHash<const EntityDescription *, InitialState> initialStates;
    const InitialState &initialState(const EntityDescription *entity);

    // Per entity, the last two objects inserted. When the next comes, the
    // last is done being set up, most likely: it takes the blocks of values
    // it has in common with the one before it (see AttributeValues), and
    // many objects made alike keep one copy of what they share.
    struct RecentInserts
    {
        ManagedObject *previous = nullptr;
        ManagedObject *last = nullptr;
    };
    QHash<const EntityDescription *, RecentInserts> recentInserts;
    void noteInserted(const EntityDescription *entity, ManagedObject *object);
    // The object is being destroyed.
    void forgetInserted(ManagedObject *object);

    ManagedObject *createObject(const EntityDescription *entity, const ManagedObjectID &id);
    // A new inserted object with the entity's defaults, not yet awoken.
    ManagedObject *insertObject(const EntityDescription *entity);
    void registerObject(ManagedObject *object);
    // The registered object for (store, root, key), made as a fault when new.
    ManagedObject *objectForKey(PersistentStore *store, const EntityDescription *entity, qint64 key,
                                bool entityIsExact);
    // Fills a fault (or an untouched object) from a row.
    // generation: the store's write generation when the row was read.
    // partial: the fetch, when the row holds only the attributes it names.
    void fill(ManagedObject *object, const StoreBackend::Row &row, quint64 generation,
              const std::shared_ptr<PartialFetch> &partial = {});
    bool fire(ManagedObject *object);
    // Reads the attributes left out of the partial object, and those of
    // every other object of its fetch still partial, from one read.
    void completePartial(ManagedObject *object);
    // A partial object takes the attributes it was read without from a
    // whole row of it.
    static void completeFrom(ManagedObject *object, const StoreBackend::Row &row, quint64 generation);
    void loadToMany(ManagedObject *object, int index);
    // The to-many read from the store `s` as `keys` becomes the loaded one.
    void setToMany(ManagedObject *object, int index, PersistentStore *s, const QList<StoreBackend::Key> &keys);
    // The same with the objects found already (nil for a key without one).
    void setLoadedToMany(ManagedObject *object, int index, std::span<ManagedObject *const> targets);
    // The (owner key, destination) pairs of the to-many of owners of one
    // entity in the store `s`, from one read; false (logged) when it failed.
    bool readToManyOfOwners(PersistentStore *s, const EntityDescription *entity, int index,
                            const QList<ManagedObject *> &owners, QList<std::pair<qint64, StoreBackend::Key>> *pairs);
    // The destinations that to-many of those owners leads to, each once.
    bool readToManyDestinationsOfOwners(PersistentStore *s, const EntityDescription *entity, int index,
                                        const QList<ManagedObject *> &owners, QList<StoreBackend::Key> *destinations);
    // Loads the to-many of owners of one entity in the store `s` from one
    // read; answers the keys of the objects reached that are still faults.
    QList<qint64> loadToManyOfOwners(PersistentStore *s, const EntityDescription *entity, int index,
                                     const QList<ManagedObject *> &owners);
    // The count of a fetch answered by the stores alone; nothing when
    // unsaved changes or a condition only memory can test take part.
    std::optional<int> countInStores(const FetchRequest &request);
    // Runs `read` with the keys of the owners under the coordinator's lock;
    // a failure is logged as a failed read of that to-many.
    bool readOfOwners(PersistentStore *s, const EntityDescription *entity, int index,
                      const QList<ManagedObject *> &owners,
                      const std::function<bool(StoreBackend &, const QList<qint64> &)> &read);
    // Whether an object of one of the kinds is inserted, updated or deleted.
    bool hasChangesOf(const QList<const EntityDescription *> &kinds) const;
    // The inserted and updated objects of the kinds that may match the
    // request, in the order they joined the change lists (inserted ones
    // first); found through the index when the predicate compares an
    // attribute with a constant, else every one.
    QList<ManagedObject *> unsavedCandidates(const FetchRequest &request, const EntityDescription *entity,
                                             const QList<const EntityDescription *> &kinds);
    ManagedObject *resolveToOne(ManagedObject *object, int index);
    // The same with the target already found (the object its key names).
    void resolveToOne(ManagedObject *object, int index, ManagedObject *target);
    // Fills the faults and makes the objects missing among the keys of
    // one store's root table, from one read. With `attributes` named, only
    // those are read: the objects are partial, as those of a fetch with
    // propertiesToFetch, and read the rest together when one needs it.
    // `read`, when given, gets the objects of the rows read by their keys.
    void loadKeys(PersistentStore *store, const EntityDescription *root, const QList<qint64> &keys,
                  const QStringList &attributes = {}, QHash<qint64, ManagedObject *> *read = nullptr);
    // The object is gone from its store: it answers nil from now on.
    void forget(ManagedObject *object);

    void noteChanged(ManagedObject *object);
    void markPending(ManagedObject *object, int kind);
    static void unmarkPending(ManagedObject *object, int kind);
    void scheduleAnnouncement();
    void applyDeleteRules(ManagedObject *object, QList<ManagedObject *> *cascade);
    void unlinkEverywhere(ManagedObject *object);
};

} // namespace platform
