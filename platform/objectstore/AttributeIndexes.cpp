#include "platform/objectstore/AttributeIndexes.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/EntityLayouts_p.h"
#include "platform/objectstore/ManagedObject_p.h"

namespace platform {

const QVariant &primitiveValueAt(const ManagedObject &object, int index)
{
    static const QVariant nil;
    const ManagedObjectPrivate *d = ManagedObjectPrivate::get(const_cast<ManagedObject *>(&object));
    if (!d->entity || index < 0 || index >= d->entity->attributes().size() || !d->fireAttribute(index))
        return nil;
    return d->state.attributes.at(index);
}

quint64 valuesStamp(const ManagedObject &object)
{
    const ManagedObjectPrivate *d = ManagedObjectPrivate::get(const_cast<ManagedObject *>(&object));
    return d->entity && d->life == ManagedObjectPrivate::Loaded ? d->state.attributes.stamp() : 0;
}

quint64 valuesGeneration()
{
    return AttributeValues::generation();
}

bool setPrimitiveValueAt(ManagedObject &object, int index, const QVariant &value)
{
    ManagedObjectPrivate *d = ManagedObjectPrivate::get(&object);
    if (!d->entity || index < 0 || index >= d->entity->attributes().size())
        return false;
    return d->setAttribute(index, value);
}

bool setValueAt(ManagedObject &object, int index, const QVariant &value)
{
    if (!setPrimitiveValueAt(object, index, value))
        return false;
    object.didChangeValueForKey(ManagedObjectPrivate::get(&object)->entity->attributes()[index].name);
    return true;
}

AttributeIndexes::AttributeIndexes(const QStringList &names) : m_names(names), m_indexes(names.size(), -1) {}

const QList<int> &AttributeIndexes::of(const EntityDescription *entity)
{
    // Read before looking up: a change after it makes the next call look again.
    const quint64 generation = EntityLayouts::generation();
    if (entity == m_entity && generation == m_generation)
        return m_indexes;
    m_entity = entity;
    m_generation = generation;
    for (qsizetype i = 0; i < m_names.size(); ++i)
        m_indexes[i] = entity ? entity->attributeIndex(m_names[i]) : -1;
    return m_indexes;
}

} // namespace platform
