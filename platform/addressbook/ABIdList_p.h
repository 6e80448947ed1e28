#pragma once

#include <QSet>
#include <QStringList>

namespace platform {

// An ordered set of unique ids: kept in the order they were added, and asked
// whether it holds one without walking the list.
struct ABIdList
{
    QStringList order;
    QSet<QString> set;

    // True when the id was new.
    bool add(const QString &id)
    {
        // One look-up: the set grows only when the id is new.
        const qsizetype before = set.size();
        set.insert(id);
        if (set.size() == before)
            return false;
        order.append(id);
        return true;
    }
    bool remove(const QString &id)
    {
        if (!set.remove(id))
            return false;
        order.removeOne(id);
        return true;
    }
    // The ids in their order, each once.
    void assign(const QStringList &ids)
    {
        clear();
        reserve(ids.size());
        for (const QString &id : ids)
            add(id);
    }
    bool contains(const QString &id) const { return set.contains(id); }
    bool isEmpty() const { return set.isEmpty(); }
    void reserve(qsizetype size)
    {
        order.reserve(size);
        set.reserve(size);
    }
    void clear()
    {
        order.clear();
        set.clear();
    }
};

} // namespace platform
