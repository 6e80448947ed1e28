#include "platform/objectstore/IndexedObjectList.h"

namespace platform {

bool IndexedObjectList::contains(ManagedObject *object) const
{
    return m_indexed ? m_index.contains(object) : m_list.contains(object);
}

void IndexedObjectList::append(ManagedObject *object)
{
    m_list.append(object);
    if (m_indexed) {
        m_index.insert(object);
    } else if (m_list.size() > IndexThreshold) {
        m_index = QSet<ManagedObject *>(m_list.cbegin(), m_list.cend());
        m_indexed = true;
    }
}

bool IndexedObjectList::removeOne(ManagedObject *object)
{
    if (m_indexed && !m_index.contains(object))
        return false;
    const qsizetype at = m_list.indexOf(object);
    if (at < 0)
        return false;
    m_list.removeAt(at);
    // A list read from a store could name an object twice: it stays a member
    // until its last occurrence goes (none can stand before the one removed).
    if (m_indexed && m_list.indexOf(object, at) < 0)
        m_index.remove(object);
    return true;
}

void IndexedObjectList::clear()
{
    m_list.clear();
    m_index.clear();
    m_indexed = false;
}

} // namespace platform
