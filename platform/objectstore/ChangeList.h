#pragma once

// Internal to the object store.

#include <QHash>
#include <QList>

namespace platform {

class EntityDescription;
class ManagedObject;

// The objects of one change kind of a context (inserted, updated or deleted)
// in the order they joined it. Removing one costs constant time: each object
// remembers its place (in the slot this list owns), the place becomes a hole,
// and holes are closed when the list is next read or when they outnumber the
// objects. Contexts that forget thousands of objects in a row would otherwise
// search the list for each.
class ChangeList
{
public:
    // Which of ManagedObjectPrivate::changePositions this list uses.
    enum Slot { Inserted, Updated, Deleted, SlotCount };

    explicit ChangeList(Slot slot) : m_slot(slot) {}

    // The object must not be in the list already.
    void append(ManagedObject *object);
    // Room for `count` objects in all, holes included.
    void reserve(qsizetype count) { m_items.reserve(count + m_holes); }
    // False when the object is not in the list.
    bool remove(ManagedObject *object);
    bool contains(const ManagedObject *object) const;
    void clear();

    bool isEmpty() const { return m_count == 0; }
    // Whether the list holds an object of the entity (exactly that one).
    bool holdsEntity(const EntityDescription *entity) const { return m_perEntity.value(entity) > 0; }
    qsizetype size() const { return m_count; }
    // How many objects ever joined the list: it moves with every append,
    // never back.
    quint64 appended() const { return m_appended; }
    // The objects in order, without holes. A copy that shares the list's
    // buffer: changes to the list made while a caller walks it leave the
    // caller's copy alone.
    QList<ManagedObject *> objects() const;

private:
    void compact() const;

    Slot m_slot;
    mutable QList<ManagedObject *> m_items; // nullptr marks a hole
    mutable qsizetype m_holes = 0;
    qsizetype m_count = 0;
    quint64 m_appended = 0;
    QHash<const EntityDescription *, qsizetype> m_perEntity; // the count of each entity's objects
};

} // namespace platform
