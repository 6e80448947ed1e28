#pragma once

#include <QList>
#include <QSet>

#include <type_traits>

// Set algebra answering new sets; the receiver is never changed.
namespace WFKAdditions {

template<class T>
QSet<T> setByUnioningSet(const QSet<T> &set, const QSet<T> &other)
{
    QSet<T> result = set;
    return result.unite(other);
}

template<class T>
QSet<T> setByMinusingSet(const QSet<T> &set, const QSet<T> &other)
{
    QSet<T> result = set;
    return result.subtract(other);
}

template<class T>
QSet<T> setByIntersectingSet(const QSet<T> &set, const QSet<T> &other)
{
    QSet<T> result = set;
    return result.intersect(other);
}

// The members in exactly one of the two sets.
template<class T>
QSet<T> setByComplementingIntersectionWithSet(const QSet<T> &set, const QSet<T> &other)
{
    return setByMinusingSet(setByUnioningSet(set, other), setByIntersectingSet(set, other));
}

template<class T>
QSet<T> setByAddingObject(const QSet<T> &set, const T &object)
{
    QSet<T> result = set;
    result.insert(object);
    return result;
}

template<class T>
QSet<T> setByAddingObjectsFromArray(const QSet<T> &set, const QList<T> &objects)
{
    QSet<T> result = set;
    for (const T &object : objects)
        result.insert(object);
    return result;
}

template<class T>
QSet<T> setByRemovingObject(const QSet<T> &set, const T &object)
{
    QSet<T> result = set;
    result.remove(object);
    return result;
}

// The function's results (equal results merge).
template<class T, class F>
auto mapWithBlock(const QSet<T> &set, F &&function)
{
    using R = std::decay_t<std::invoke_result_t<F &, const T &>>;
    QSet<R> results;
    for (const T &member : set)
        results.insert(function(member));
    return results;
}

template<class T, class F>
QSet<T> selectWithBlock(const QSet<T> &set, F &&predicate)
{
    QSet<T> results;
    for (const T &member : set) {
        if (predicate(member))
            results.insert(member);
    }
    return results;
}

} // namespace WFKAdditions
