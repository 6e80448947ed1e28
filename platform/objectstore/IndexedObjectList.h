#pragma once

// A list of objects that answers membership quickly: the members of a to-many
// relationship slot, the objects that have referred to one.

#include <QList>
#include <QSet>

namespace platform {

class ManagedObject;

// A list in the order objects were added. Once it holds more than a few dozen
// objects a hash set of them is kept beside it, so that adding to a large
// relationship (which first checks the object is not there yet) does not scan
// every member; small lists, the common case, cost one small array.
class IndexedObjectList
{
public:
    using const_iterator = QList<ManagedObject *>::const_iterator;

    const QList<ManagedObject *> &list() const { return m_list; }
    qsizetype size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    const_iterator begin() const { return m_list.cbegin(); }
    const_iterator end() const { return m_list.cend(); }
    const_iterator cbegin() const { return m_list.cbegin(); }
    const_iterator cend() const { return m_list.cend(); }

    bool contains(ManagedObject *object) const;
    void append(ManagedObject *object);
    // Removes the first occurrence; false when the object was not a member.
    bool removeOne(ManagedObject *object);
    void clear();

    friend bool operator==(const IndexedObjectList &a, const IndexedObjectList &b) { return a.m_list == b.m_list; }

private:
    // Below this size a scan of the list is as quick as a hash look-up.
    static constexpr qsizetype IndexThreshold = 32;

    QList<ManagedObject *> m_list;
    QSet<ManagedObject *> m_index; // every member of m_list once it grew past the threshold, else empty
    bool m_indexed = false;
};

} // namespace platform
