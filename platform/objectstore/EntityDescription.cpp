#include "platform/objectstore/EntityDescription.h"

#include "platform/objectstore/ManagedObject.h"

namespace platform {

const EntityDescription *EntityDescription::rootEntity() const
{
    const EntityDescription *entity = this;
    while (entity->m_super)
        entity = entity->m_super;
    return entity;
}

bool EntityDescription::isKindOfEntity(const EntityDescription *other) const
{
    for (const EntityDescription *entity = this; entity; entity = entity->m_super) {
        if (entity == other)
            return true;
    }
    return false;
}

QList<const EntityDescription *> EntityDescription::selfAndSubentities() const
{
    QList<const EntityDescription *> all{this};
    for (const EntityDescription *sub : m_subs)
        all += sub->selfAndSubentities();
    return all;
}

int EntityDescription::attributeIndex(const QString &name) const
{
    if (!m_attributeIndexes.isEmpty() || m_attributes.isEmpty())
        return m_attributeIndexes.value(name, -1);
    for (int i = 0; i < m_attributes.size(); ++i) {
        if (m_attributes[i].name == name)
            return i;
    }
    return -1;
}

int EntityDescription::relationshipIndex(const QString &name) const
{
    if (!m_relationshipIndexes.isEmpty() || m_relationships.isEmpty())
        return m_relationshipIndexes.value(name, -1);
    for (int i = 0; i < m_relationships.size(); ++i) {
        if (m_relationships[i].name == name)
            return i;
    }
    return -1;
}

const AttributeDescription *EntityDescription::attribute(const QString &name) const
{
    const int i = attributeIndex(name);
    return i < 0 ? nullptr : &m_attributes[i];
}

const RelationshipDescription *EntityDescription::relationship(const QString &name) const
{
    const int i = relationshipIndex(name);
    return i < 0 ? nullptr : &m_relationships[i];
}

ManagedObject *EntityDescription::createObject() const
{
    for (const EntityDescription *entity = this; entity; entity = entity->m_super) {
        if (entity->m_factory)
            return entity->m_factory();
    }
    return new ManagedObject();
}

} // namespace platform
