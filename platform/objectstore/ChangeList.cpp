#include "platform/objectstore/ChangeList.h"

#include "platform/objectstore/ManagedObject_p.h"

namespace platform {

namespace {

qsizetype &positionOf(const ManagedObject *object, ChangeList::Slot slot)
{
    return ManagedObjectPrivate::get(const_cast<ManagedObject *>(object))->changePositions[slot];
}

} // namespace

void ChangeList::append(ManagedObject *object)
{
    positionOf(object, m_slot) = m_items.size();
    m_items.append(object);
    ++m_count;
    ++m_appended;
    ++m_perEntity[ManagedObjectPrivate::get(object)->entity];
}

bool ChangeList::contains(const ManagedObject *object) const
{
    // A position may be stale (the list was cleared or compacted since):
    // it counts only while it still names the object.
    const qsizetype position = positionOf(object, m_slot);
    return position >= 0 && position < m_items.size() && m_items.at(position) == object;
}

bool ChangeList::remove(ManagedObject *object)
{
    if (!contains(object))
        return false;
    qsizetype &position = positionOf(object, m_slot);
    m_items[position] = nullptr;
    position = -1;
    --m_count;
    ++m_holes;
    const auto entity = m_perEntity.find(ManagedObjectPrivate::get(object)->entity);
    if (--*entity == 0)
        m_perEntity.erase(entity);
    if (m_holes > 64 && m_holes > m_count)
        compact();
    return true;
}

void ChangeList::clear()
{
    m_items.clear();
    m_holes = 0;
    m_count = 0;
    m_perEntity.clear();
}

QList<ManagedObject *> ChangeList::objects() const
{
    if (m_holes)
        compact();
    return m_items;
}

void ChangeList::compact() const
{
    qsizetype to = 0;
    for (qsizetype from = 0; from < m_items.size(); ++from) {
        ManagedObject *object = m_items.at(from);
        if (!object)
            continue;
        positionOf(object, m_slot) = to;
        m_items[to++] = object;
    }
    m_items.resize(to);
    m_holes = 0;
}

} // namespace platform
