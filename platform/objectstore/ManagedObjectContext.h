#pragma once

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QList>
#include <QObject>

#include <memory>

namespace platform {

class ManagedObject;
class PersistentStore;
class PersistentStoreCoordinator;
struct ManagedObjectContextPrivate;

// A scratch pad of managed objects over a coordinator. A context and its
// objects belong to the thread that made it: use one context per thread, all
// over the same coordinator, and merge their saves with
// mergeChangesFromContextDidSaveNotification.
class ManagedObjectContext : public QObject
{
    Q_OBJECT

public:
    // What a save does with a changed object whose row another writer (a
    // context of another coordinator, another process) changed or removed
    // since this context last read or saved it.
    enum class MergePolicy {
        // The columns the object changed are written over whatever the row
        // holds now; nothing is checked.
        Overwrite,
        // The object's changes are discarded and it reads the stored state
        // back; the rest of the save goes through. The row is compared as a
        // whole, every column the object read but its transformable values.
        Rollback,
    };

    explicit ManagedObjectContext(std::shared_ptr<PersistentStoreCoordinator> coordinator = {},
                                  QObject *parent = nullptr);
    ~ManagedObjectContext() override;

    std::shared_ptr<PersistentStoreCoordinator> persistentStoreCoordinator() const;
    void setPersistentStoreCoordinator(std::shared_ptr<PersistentStoreCoordinator> coordinator);

    // A new object of the entity (its registered class), with the attribute
    // defaults, after awakeFromInsert. Nothing for an unknown or abstract entity.
    ManagedObject *insertNewObjectForEntityForName(const QString &entityName);
    template<class T>
    T *insertNewObject(const QString &entityName)
    {
        return qobject_cast<T *>(insertNewObjectForEntityForName(entityName));
    }
    // Chooses the store an inserted, not yet saved object will be saved in.
    void assignObjectToPersistentStore(ManagedObject *object, PersistentStore *store);
    // Marks the object deleted (an unsaved one simply goes) and applies the
    // delete rules of its relationships.
    void deleteObject(ManagedObject *object);

    // Fetches. Unsaved changes of this context are seen (inserted objects that
    // match, deleted ones left out, changed ones tested on their new values)
    // unless the request says otherwise. On failure: empty and *error set.
    QList<ManagedObject *> executeFetchRequest(const FetchRequest &request, ObjectStoreError *error = nullptr);
    QList<ManagedObjectID> executeFetchRequestForObjectIDs(const FetchRequest &request,
                                                           ObjectStoreError *error = nullptr);
    int countForFetchRequest(const FetchRequest &request, ObjectStoreError *error = nullptr); // -1 on failure
    // By the request's result type: objects (as QObject pointers), IDs, or
    // one number.
    QVariantList executeFetchRequestResults(const FetchRequest &request, ObjectStoreError *error = nullptr);

    // Overwrite unless set.
    void setMergePolicy(MergePolicy policy);
    MergePolicy mergePolicy() const;

    // Writes every change, one transaction per store. Fails without writing
    // anything when validation fails (one error listing every problem), when
    // a store refuses, or when asked while another save of this context runs.
    bool save(ObjectStoreError *error = nullptr);
    // Forgets every unsaved change.
    void rollback();
    // Forgets the unsaved changes of these objects alone, as rollback() does
    // for all: inserted ones go, changed and deleted ones take their saved
    // values back. Every other object keeps its changes.
    void rollbackObjects(const QList<ManagedObject *> &objects);
    // While on, every object inserted, changed or deleted is noted; turning
    // it off keeps what was noted (a caller notes its own work and not what
    // others do between its steps). Objects destroyed meanwhile drop out.
    void setRecordingChanges(bool on);
    QList<ManagedObject *> recordedChanges() const;
    void clearRecordedChanges();
    // An undo history of the changes made to the context's objects (none
    // unless asked for). What changes between two saves is one step; undo()
    // takes back the last one (the changes not saved yet, when there are
    // any) and leaves the result to be saved: objects the step inserted are
    // deleted, changed ones take their values back, deleted ones come back
    // (those whose deletion was saved as new objects of the same values).
    void setUndoEnabled(bool on);
    bool isUndoEnabled() const;
    bool canUndo() const;
    bool undo();
    void removeAllUndoActions();
    // Makes room in the context's tables for `count` more objects about to
    // be inserted (an import that knows how many records it reads): the
    // tables are sized once instead of growing step by step.
    void reserveForInsertions(qsizetype count);
    // Gives back the pages of its stores' files that reads mapped into the
    // process (mapped again as reads touch them): an import saving records
    // in batches keeps the store's file, which grows with it, out of its
    // resident memory.
    void releaseMappedStorePages();
    // Forgets every object (pointers handed out become unusable after the
    // context is destroyed, not before).
    void reset();
    // Announces pending changes now rather than on the next event loop turn.
    void processPendingChanges();

    bool hasChanges() const;
    QList<ManagedObject *> insertedObjects() const;
    QList<ManagedObject *> updatedObjects() const;
    QList<ManagedObject *> deletedObjects() const;
    QList<ManagedObject *> registeredObjects() const;

    // The object for an ID, a fault not read yet when not registered (nothing
    // for a null or foreign ID).
    ManagedObject *objectWithID(const ManagedObjectID &objectID);
    // The object, read from its store when needed; nothing when it no longer
    // exists.
    ManagedObject *existingObjectWithID(const ManagedObjectID &objectID, ObjectStoreError *error = nullptr);
    ManagedObject *objectRegisteredForID(const ManagedObjectID &objectID) const;
    bool obtainPermanentIDsForObjects(const QList<ManagedObject *> &objects, ObjectStoreError *error = nullptr);
    // Discards the object's cached values (and its changes unless merging)
    // so they are read again from the store.
    void refreshObject(ManagedObject *object, bool mergeChanges);
    // Turns saved objects without unsaved changes into faults that hold none
    // of their values, each read again from its store when next used: a
    // large import keeps what it has saved out of memory. Inserted, deleted
    // and changed objects, and faults already, are left as they are; the
    // objects stay registered and their pointers valid.
    void releaseSavedValues(const QList<ManagedObject *> &objects);

public Q_SLOTS:
    // Brings in another context's saved changes: deleted objects go, changed
    // ones are refreshed (keeping this context's own unsaved edits), and the
    // result is announced as objects-did-change.
    void mergeChangesFromContextDidSaveNotification(const platform::ContextNotification &notification);

Q_SIGNALS:
    void objectsDidChange(const platform::ContextNotification &notification);
    void didSave(const platform::ContextNotification &notification);

private:
    friend struct ManagedObjectPrivate;
    friend struct ManagedObjectContextPrivate;
    std::unique_ptr<ManagedObjectContextPrivate> d;
};

} // namespace platform
