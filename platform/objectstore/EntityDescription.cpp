#include "platform/objectstore/EntityDescription.h"

#include "platform/objectstore/EntityLayouts_p.h"
#include "platform/objectstore/ManagedObject.h"

#include <array>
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
// looked up under.
class RememberedIndexes
{
public:
    static constexpr qsizetype kLongest = 40;

    template<class Lookup>
    int indexOf(const EntityDescription *entity, const QString &name, Lookup lookup)
    {
        const qsizetype size = name.size();
        if (size > kLongest)
            return lookup();
        const quint64 generation = EntityLayouts::generation(); // read before looking up
        const quintptr place = quintptr(name.constData()) ^ (quintptr(entity) >> 4);
        Slot &slot = m_slots[(place >> 3) % m_slots.size()];
        if (slot.entity == entity && slot.generation == generation && slot.size == size
            && std::memcmp(slot.text, name.constData(), size_t(size) * sizeof(QChar)) == 0)
            return slot.index;
        const int index = lookup();
        slot.entity = entity;
        slot.generation = generation;
        slot.size = size;
        std::memcpy(slot.text, name.constData(), size_t(size) * sizeof(QChar));
        slot.index = index;
        return index;
    }

private:
    struct Slot
    {
        const EntityDescription *entity = nullptr;
        quint64 generation = 0; // never a layout's: an empty slot matches nothing
        qsizetype size = 0;
        int index = -1;
        char16_t text[kLongest];
    };
    std::array<Slot, 128> m_slots{};
};

thread_local RememberedIndexes rememberedAttributes;
thread_local RememberedIndexes rememberedRelationships;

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
        return rememberedAttributes.indexOf(this, name, [&] { return m_attributeIndexes.value(name, -1); });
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
        return rememberedRelationships.indexOf(this, name, [&] { return m_relationshipIndexes.value(name, -1); });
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
