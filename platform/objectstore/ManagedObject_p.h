#pragma once

// Internal state of a managed object, shared by the object and its context.

#include "platform/objectstore/AttributeValues.h"
#include "platform/objectstore/ChangeList.h"
#include "platform/objectstore/FixedSizePool.h"
#include "platform/objectstore/IndexedObjectList.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/PartialFetch_p.h"

#include <QList>
#include <QSet>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {

struct RelationshipSlot
{
    ManagedObject *object = nullptr;   // to-one, once resolved
    qint64 pendingKey = 0;             // to-one read from a row, not resolved yet
    IndexedObjectList objects;       // to-many, once loaded
    bool loaded = false;               // to-many loaded (always true for to-one)
};

struct ObjectState
{
    AttributeValues attributes;
    QList<RelationshipSlot> relationships;
};

// From a pool: objects come by the thousand.
struct ManagedObjectPrivate : PoolAllocated<ManagedObjectPrivate>
{
    // Partial: read by a fetch of some attributes (`partial` tells which);
    // its relationships are as a loaded object's, the other attributes are
    // read on first use.
    enum Life { Fault, Partial, Loaded, Gone };

    ManagedObject *q = nullptr;
    ManagedObjectContext *context = nullptr;
    const EntityDescription *entity = nullptr;
    ManagedObjectID id;
    QString storeIdentifier; // empty: not assigned yet
    Life life = Fault; // set through setLife()
    bool inserted = false;
    bool deleted = false;
    bool updated = false;
    quint64 toldWillSaveIn = 0; // the save that last told it willSave (see ContextSaver)
    bool indexTouched = false; // waits to be filed again by the context's UnsavedObjectIndex
    bool recorded = false;     // in the context's recorded changes
    qint64 newKey = 0;         // during a save: the key reserved for an inserted object
    // The write generation of the store its values were read from (0 when
    // unknown): a refresh while the store still has it reads nothing new.
    quint64 filledAt = 0;
    enum Pending { PendingInserted = 1, PendingUpdated = 2, PendingDeleted = 4 };
    int pending = 0;           // changes not announced yet
    // Places in the context's change lists (see ChangeList); -1 or stale
    // when not in one.
    qsizetype changePositions[ChangeList::SlotCount] = {-1, -1, -1};
    ObjectState state;
    // The state as last saved or fetched, kept from the first change on, for
    // rollback and to know which columns a save must write.
    std::optional<ObjectState> committed;
    // Objects that have held this one in a relationship slot (their state or
    // their committed copy) since it was last unlinked, so that forgetting it
    // visits only them, each once. May name objects that no longer hold it.
    IndexedObjectList referrers;
    // While Partial: the fetch that read it, and which attributes it read.
    std::shared_ptr<PartialFetch> partial;
    const QBitArray *readMask = nullptr;

    // What an object answers of its values changes with its life (a fault
    // reads its row again): AttributeValues::generation() moves too.
    void setLife(Life to)
    {
        life = to;
        AttributeValues::advance();
    }
    // Loads the row when the object is a fault, and the attributes a partial
    // one was read without; false when it is gone.
    bool fire() const;
    // The same where only the attribute at `index` is needed.
    bool fireAttribute(int index) const
    {
        return life == Loaded || (life == Partial && readMask->testBit(index)) || fire();
    }
    // The same where only the relationships are needed (a partial object
    // holds them all).
    bool fireRelationships() const { return life == Loaded || life == Partial || fire(); }
    void willChange();
    // Records the new value of the attribute at `index` (nil values stored
    // as invalid); false when the object is gone.
    bool setAttribute(int index, const QVariant &value);
    // Relationship edits without inverse maintenance.
    void setOne(int index, ManagedObject *target);
    void addMany(int index, ManagedObject *target);
    void removeMany(int index, ManagedObject *target);
    // Records that this object now holds the target in a slot.
    void noteReference(ManagedObject *target) const;
    // Reading a slot leaves the shared initial slots shared; writing one
    // takes a copy of the object's own.
    const RelationshipSlot &slot(int index) const { return state.relationships.at(index); }
    RelationshipSlot &mutableSlot(int index) { return state.relationships[index]; }
    void ensureLoaded(int index) const;

    static ManagedObjectPrivate *get(ManagedObject *object) { return object->d.get(); }
    static struct ManagedObjectContextPrivate *contextPrivate(ManagedObjectContext *context);
};

} // namespace platform
