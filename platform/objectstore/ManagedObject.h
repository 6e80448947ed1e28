#pragma once

#include "platform/foundation/KeyValueCoding.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

#include <memory>

namespace platform {

class EntityDescription;
class ManagedObjectContext;
class PersistentStore;
struct ManagedObjectPrivate;

// How a to-many relationship changed.
enum class SetMutation {
    Union, // objects were added
    Minus, // objects were removed
    Set,   // the whole set was replaced
};

// One object of a context. Subclass it per entity (register the class on the
// model) to add behaviour; values live under their keys:
// - attributes as QVariants of their type (invalid = nil);
// - a to-one relationship as QVariant::fromValue<QObject *>(object);
// - a to-many relationship as a QVariantList of such pointers.
// Objects are owned by their context (their QObject parent) and live on its
// thread. Changing a relationship keeps its inverse in step on the other side.
class ManagedObject : public QObject, public KeyValueCodable
{
    Q_OBJECT

public:
    explicit ManagedObject(QObject *parent = nullptr);
    ~ManagedObject() override;

    ManagedObjectContext *managedObjectContext() const;
    const EntityDescription *entity() const;
    ManagedObjectID objectID() const;
    // The store the object lives (or will be saved) in; nullptr while an
    // inserted object has not been assigned to one.
    PersistentStore *persistentStore() const;

    bool isInserted() const;
    bool isUpdated() const;
    bool isDeleted() const;
    bool isFault() const;
    bool hasChanges() const;
    // Keys whose values differ from the last saved (or fetched) state.
    QVariantMap changedValues() const;
    // The last saved (or fetched) values of the attributes.
    QVariantMap committedValues() const;

    // Key-value coding; setting announces the change.
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;
    // The same without announcing the change (the change is still recorded
    // for the next save).
    QVariant primitiveValueForKey(const QString &key) const;
    bool setPrimitiveValueForKey(const QVariant &value, const QString &key);

    // Typed access to relationships.
    ManagedObject *objectForKey(const QString &key) const;
    QList<ManagedObject *> objectsForKey(const QString &key) const;
    void setObjectForKey(ManagedObject *object, const QString &key);
    void addObject(ManagedObject *object, const QString &key);
    void removeObject(ManagedObject *object, const QString &key);
    void setObjects(const QList<ManagedObject *> &objects, const QString &key);

    // Life-cycle hooks, in the order of an object's life:
    // awakeFromInsert once when inserted, awakeFromFetch when its values are
    // first read from a store, prepareForDeletion when deleted (before the
    // delete rules run), willSave and didSave around each save that writes it;
    // didTurnIntoFault when a refresh drops its values (what it keeps beside
    // them goes too).
    virtual void awakeFromInsert() {}
    virtual void awakeFromFetch() {}
    virtual void prepareForDeletion() {}
    virtual void willSave() {}
    virtual void didSave() {}
    virtual void didTurnIntoFault() {}

    // Validation at save. The base checks required attributes and to-one
    // relationships (insert, update) and deny rules (delete); several problems
    // come back as one ValidationMultipleErrors error.
    virtual bool validateForInsert(ObjectStoreError *error);
    virtual bool validateForUpdate(ObjectStoreError *error);
    virtual bool validateForDelete(ObjectStoreError *error);

    // Change announcements; overrides must call the base to keep the signals.
    virtual void didChangeValueForKey(const QString &key);
    virtual void didChangeValueForKeyWithSetMutation(const QString &key, SetMutation mutation,
                                                     const QList<ManagedObject *> &objects);

Q_SIGNALS:
    void valueChanged(const QString &key);
    void setMutated(const QString &key, platform::SetMutation mutation, const QList<platform::ManagedObject *> &objects);

private:
    friend class ManagedObjectContext;
    friend struct ManagedObjectContextPrivate;
    friend struct ManagedObjectPrivate;
    std::unique_ptr<ManagedObjectPrivate> d;
};

// The managed object a QVariant holds, if any.
ManagedObject *managedObjectFromVariant(const QVariant &value);

} // namespace platform
