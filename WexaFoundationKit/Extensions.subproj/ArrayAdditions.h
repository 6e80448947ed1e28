#pragma once

#include "VariantAdditions.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>

// Ordered, unique list indexes.
using WFKIndexSet = std::set<qsizetype>;

// Additions to lists (QList<T>, QVariantList, QStringList).
//
// Equal means operator==; identical means the same object (see
// WFKAdditions::isIdentical). A comparator is any callable (object, element)
// answering a negative number when the object belongs before the element, 0
// when they are the same and a positive number when it belongs after; it
// stands for both the comparison selector and the comparison function forms.
namespace WFKAdditions {

// A copy with the element at the index replaced; an index outside the list
// gives an unchanged copy.
template<class T>
QList<T> arrayByReplacingObjectAtIndex(const QList<T> &list, int index, const T &object)
{
    QList<T> copy = list;
    if (index >= 0 && index < copy.size())
        copy[index] = object;
    return copy;
}

// The object first, then the elements; nil gives the list itself.
template<class T>
QList<T> arrayByAddingObjectToFront(const QList<T> &list, const T &object)
{
    if (isNil(object))
        return list;
    QList<T> result;
    result.reserve(list.size() + 1);
    result.append(object);
    result.append(list);
    return result;
}

template<class T>
QList<T> arrayByRemovingObjectIdenticalTo(const QList<T> &list, const T &object)
{
    QList<T> result = list;
    result.removeIf([&object](const T &element) { return isIdentical(element, object); });
    return result;
}

template<class T>
QList<T> arrayByRemovingObject(const QList<T> &list, const T &object)
{
    QList<T> result = list;
    result.removeAll(object);
    return result;
}

// Calls the function (a member function pointer or any callable) on every
// element in order, with the extra arguments.
template<class T, class F, class... Args>
void makeObjectsPerformSelector(const QList<T> &list, F &&function, const Args &...args)
{
    for (const T &element : list)
        std::invoke(function, element, args...);
}

// The results of the function for each element, in order; nil results are left out.
template<class T, class F, class... Args>
auto arrayByPerformingSelector(const QList<T> &list, F &&function, const Args &...args)
{
    using R = std::decay_t<std::invoke_result_t<F &, const T &, const Args &...>>;
    QList<R> results;
    for (const T &element : list) {
        R result = std::invoke(function, element, args...);
        if (!isNil(result))
            results.append(std::move(result));
    }
    return results;
}

// The function's result for each element, in order.
template<class T, class F>
auto mapWithBlock(const QList<T> &list, F &&function)
{
    using R = std::decay_t<std::invoke_result_t<F &, const T &>>;
    QList<R> results;
    results.reserve(list.size());
    for (const T &element : list)
        results.append(function(element));
    return results;
}

template<class T, class F>
QList<T> selectWithBlock(const QList<T> &list, F &&predicate)
{
    QList<T> results;
    for (const T &element : list) {
        if (predicate(element))
            results.append(element);
    }
    return results;
}

template<class T>
QList<T> reversedArray(const QList<T> &list)
{
    QList<T> result(list.crbegin(), list.crend());
    return result;
}

// Uniform Fisher-Yates shuffle: every partner is drawn from the part not yet
// shuffled, with the process's seeded generator.
template<class T>
void shuffle(QList<T> &list, QRandomGenerator *generator = QRandomGenerator::global())
{
    for (qsizetype i = list.size() - 1; i > 0; --i) {
        const qsizetype j = qsizetype(generator->bounded(quint64(i) + 1));
        if (j != i)
            list.swapItemsAt(i, j);
    }
}

template<class T>
QList<T> shuffledArray(const QList<T> &list, QRandomGenerator *generator = QRandomGenerator::global())
{
    QList<T> result = list;
    shuffle(result, generator);
    return result;
}

template<class T>
void reverse(QList<T> &list)
{
    std::reverse(list.begin(), list.end());
}

// The elements of other (in its order, duplicates kept) that no element of the
// list equals.
template<class T>
QList<T> differenceWithArray(const QList<T> &list, const QList<T> &other)
{
    QList<T> result;
    for (const T &element : other) {
        if (!list.contains(element))
            result.append(element);
    }
    return result;
}

// The texts that begin (or end) with the given text, case-sensitive.
QStringList searchItemsStartingWith(const QStringList &list, const QString &prefix);
QStringList searchItemsFinishingWith(const QStringList &list, const QString &suffix);
QVariantList searchItemsStartingWith(const QVariantList &list, const QString &prefix);
QVariantList searchItemsFinishingWith(const QVariantList &list, const QString &suffix);

template<class T>
bool containsObjectIdenticalTo(const QList<T> &list, const T &object)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&object](const T &element) { return isIdentical(element, object); });
}

namespace detail {

// The first index from start whose element matches, or -1.
template<class T, class Match>
qsizetype findFrom(const QList<T> &list, qsizetype start, Match match)
{
    for (qsizetype i = std::max<qsizetype>(start, 0); i < list.size(); ++i) {
        if (match(list.at(i)))
            return i;
    }
    return -1;
}

template<class T, class Match>
std::optional<WFKIndexSet> indexesOf(const QList<T> &list, const QList<T> &objects, bool allowsNotFound,
                                     bool ordered, Match match)
{
    WFKIndexSet indexes;
    qsizetype start = 0;
    for (const T &object : objects) {
        const qsizetype index = findFrom(list, start, [&](const T &element) { return match(element, object); });
        if (index < 0) {
            if (!allowsNotFound)
                return std::nullopt;
            continue;
        }
        indexes.insert(index);
        if (ordered)
            start = index;
    }
    return indexes;
}

} // namespace detail

// The first index of each object (identity); a missing object is skipped when
// allowsNotFound, else the whole answer is empty (std::nullopt).
template<class T>
std::optional<WFKIndexSet> indexesOfObjectsIdenticalTo(const QList<T> &list, const QList<T> &objects,
                                                       bool allowsNotFound)
{
    return detail::indexesOf(list, objects, allowsNotFound, false,
                             [](const T &a, const T &b) { return isIdentical(a, b); });
}

// The same for objects given in list order: each is sought from the index of
// the previous match onward.
template<class T>
std::optional<WFKIndexSet> indexesOfOrderedObjectsIdenticalTo(const QList<T> &list, const QList<T> &objects,
                                                              bool allowsNotFound)
{
    return detail::indexesOf(list, objects, allowsNotFound, true,
                             [](const T &a, const T &b) { return isIdentical(a, b); });
}

template<class T>
std::optional<WFKIndexSet> indexesOfObjects(const QList<T> &list, const QList<T> &objects, bool allowsNotFound)
{
    return detail::indexesOf(list, objects, allowsNotFound, false, [](const T &a, const T &b) { return a == b; });
}

// Every index whose element equals any of the objects.
template<class T>
WFKIndexSet indexesOfObjects(const QList<T> &list, const QList<T> &objects)
{
    WFKIndexSet indexes;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (objects.contains(list.at(i)))
            indexes.insert(i);
    }
    return indexes;
}

// Binary search from start in a list sorted for the comparator; the index of an
// element that compares as the same, or WFKNotFound.
template<class T, class U, class Comparator>
qsizetype indexOfObject(const QList<T> &list, const U &object, Comparator &&comparator, qsizetype start)
{
    qsizetype low = std::max<qsizetype>(start, 0);
    qsizetype high = list.size() - 1;
    while (low <= high) {
        const qsizetype middle = low + (high - low) / 2;
        const int order = comparator(object, list.at(middle));
        if (order == 0)
            return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return WFKNotFound;
}

// Where the object goes to keep the list sorted: right after an element that
// compares as the same when duplicates are allowed, WFKNotFound when they are not.
template<class T, class U, class Comparator>
qsizetype insertionIndexOfObject(const QList<T> &list, const U &object, Comparator &&comparator, qsizetype start,
                                 bool allowsDuplicates)
{
    if (list.isEmpty())
        return 0;
    qsizetype low = std::max<qsizetype>(start, 0);
    qsizetype high = list.size() - 1;
    while (low <= high) {
        const qsizetype middle = low + (high - low) / 2;
        const int order = comparator(object, list.at(middle));
        if (order == 0)
            return allowsDuplicates ? middle + 1 : WFKNotFound;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return std::min(low, list.size());
}

// Inserts the object at its insertion index and answers it; WFKNotFound (and
// nothing inserted) for a refused duplicate.
template<class T, class Comparator>
qsizetype insertObject(QList<T> &list, const T &object, Comparator &&comparator, qsizetype start,
                       bool allowsDuplicates = true)
{
    const qsizetype index = insertionIndexOfObject(list, object, comparator, start, allowsDuplicates);
    if (index != WFKNotFound)
        list.insert(index, object);
    return index;
}

// Inserts the objects in order, the k-th at index + k (the index is kept
// inside the list).
template<class T>
void insertObjectsFromArray(QList<T> &list, const QList<T> &objects, qsizetype index)
{
    const qsizetype start = std::clamp<qsizetype>(index, 0, list.size());
    for (qsizetype k = 0; k < objects.size(); ++k)
        list.insert(start + k, objects.at(k));
}

// Removes every occurrence of each of the objects (identity).
template<class T>
void removeIdenticalObjectsFromArray(QList<T> &list, const QList<T> &objects)
{
    list.removeIf([&objects](const T &element) { return containsObjectIdenticalTo(objects, element); });
}

} // namespace WFKAdditions
