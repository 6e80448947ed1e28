#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace platform {

class EntityDescription;
class ManagedObject;

// The value of the attribute at `index` of the object's entity, as the
// object's primitiveValueForKey() of its name answers (a fault's row is
// read), without looking the name up. Nil for an index that is no
// attribute's and for an object that is gone. The reference holds until the
// object next changes.
const QVariant &primitiveValueAt(const ManagedObject &object, int index);

// A number for the attribute values the object holds, which is the same
// again only while it holds the very same values: any change, a refresh or a
// new reading of its row gives another, and a rollback gives back the number
// of the values it restores. A reader that works out something from many
// objects' values (a calendar's layout) can keep it per object and read
// again only the objects whose number moved, reaching no value. 0 while the
// object's values are not all read (a fault, a partly read object) or when
// it is gone: read what is needed, then ask again.
quint64 valuesStamp(const ManagedObject &object);

// A number that moves whenever any object's values may have changed (any
// change, reading, refresh, rollback, an object turned into a fault or
// gone), in any context. While it stays, every valuesStamp() read since is
// still right, and the reader need not reach the objects to ask again.
quint64 valuesGeneration();

// Sets the attribute at `index` of the object's entity as the object's
// ManagedObject::setValueForKey() of its name does (the change is announced
// through didChangeValueForKey), or as setPrimitiveValueForKey() does (not
// announced), without looking the name up: records set the same few
// attributes of every object they make. False for an index that is no
// attribute's and for an object that is gone.
bool setValueAt(ManagedObject &object, int index, const QVariant &value);
bool setPrimitiveValueAt(ManagedObject &object, int index, const QVariant &value);

// The positions of a fixed list of attribute names in the entity of the
// objects being read, looked up once per entity: code that reads the same
// few attributes of thousands of objects (a calendar's layout) reads them
// with primitiveValueAt() instead of hashing each name for each object.
// Remembers the last entity only while no model has been finished or
// destroyed since, so an entity made where a freed one was, or laid out
// anew, has its own positions looked up. Not thread-safe: keep one per
// thread.
class AttributeIndexes
{
public:
    explicit AttributeIndexes(const QStringList &names);

    // In the order of the names; -1 for a name the entity lacks, and for
    // every name without an entity.
    const QList<int> &of(const EntityDescription *entity);

private:
    QStringList m_names;
    QList<int> m_indexes;
    const EntityDescription *m_entity = nullptr;
    quint64 m_generation = 0; // none read yet
};

} // namespace platform
