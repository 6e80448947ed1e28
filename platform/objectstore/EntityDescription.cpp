#include "platform/objectstore/EntityDescription.h"

#include "platform/objectstore/EntityLayouts_p.h"
#include "platform/objectstore/ManagedObject.h"

#include <cstring>

namespace platform {

namespace {

// Records ask for their attributes and relationships by name on every read
// and change, nearly always with the same few literal names: the answers
// are remembered per thread, in a small table whose slot comes from where
// the name's characters are, so that a name asked again is found without
// hashing its text. A remembered answer holds only for the same entity, an
// equal name (its text is kept and compared, so a name freed and another
// made at the same place is told apart) and the entity layouts it was
// looked up under. Plain data, zero at a thread's start (generation 0 is
// never a layout's, so an empty slot matches nothing): the table is reached
// without a constructor check.
constexpr qsizetype kLongestRemembered = 40;
constexpr size_t kRememberedSlots = 128;

struct RememberedIndex
{
    const EntityDescription *entity;
    quint64 generation;
    qsizetype size;
    int index;
    char16_t text[kLongestRemembered];
};

struct RememberedIndexes
{
    RememberedIndex entries[kRememberedSlots];
};

thread_local RememberedIndexes rememberedAttributes;
thread_local RememberedIndexes rememberedRelationships;

int rememberedIndexOf(RememberedIndexes &remembered, const EntityDescription *entity, const QString &name,
                      const QHash<QString, int> &indexes)
{
    const qsizetype size = name.size();
    if (size > kLongestRemembered)
        return indexes.value(name, -1);
    const quint64 generation = EntityLayouts::generation(); // read before looking up
    const quintptr place = (quintptr(name.constData()) >> 3) ^ (quintptr(entity) >> 4);
    RememberedIndex &slot = remembered.entries[place % kRememberedSlots];
    const size_t bytes = size_t(size) * sizeof(char16_t);
    if (slot.entity == entity && slot.generation == generation && slot.size == size
        && std::memcmp(slot.text, name.constData(), bytes) == 0)
        return slot.index;
    const int index = indexes.value(name, -1);
    slot.entity = entity;
    slot.generation = generation;
    slot.size = size;
    slot.index = index;
    std::memcpy(slot.text, name.constData(), bytes);
    return index;
}

} // namespace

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
    if (!m_attributeIndexes.isEmpty())
        return rememberedIndexOf(rememberedAttributes, this, name, m_attributeIndexes);
    if (m_attributes.isEmpty())
        return -1;
    for (int i = 0; i < m_attributes.size(); ++i) {
        if (m_attributes[i].name == name)
            return i;
    }
    return -1;
}

int EntityDescription::relationshipIndex(const QString &name) const
{
    if (!m_relationshipIndexes.isEmpty())
        return rememberedIndexOf(rememberedRelationships, this, name, m_relationshipIndexes);
    if (m_relationships.isEmpty())
        return -1;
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
