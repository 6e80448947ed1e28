#pragma once

#include "VariantAdditions.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

// Additions to dictionaries (QMap, QHash, QVariantMap).
namespace WFKAdditions {

// The values for the keys, in key order; missing keys and nil values are left out.
template<class Map>
QList<typename Map::mapped_type> objectsForKeysIgnoringNotFound(const Map &map,
                                                                const QList<typename Map::key_type> &keys)
{
    QList<typename Map::mapped_type> values;
    for (const auto &key : keys) {
        const auto it = map.constFind(key);
        if (it != map.cend() && !isNil(it.value()))
            values.append(it.value());
    }
    return values;
}

// For a dictionary of lists: each list element maps to the keys whose lists
// hold it, keys in the dictionary's order.
template<class K, class V>
QMap<V, QList<K>> invertKeysAndObjects(const QMap<K, QList<V>> &map)
{
    QMap<V, QList<K>> inverted;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        for (const V &element : it.value())
            inverted[element].append(it.key());
    }
    return inverted;
}

// The same for a QVariantMap whose values are lists; elements become keys by
// their text.
QVariantMap invertKeysAndObjects(const QVariantMap &map);

// The keys, or the values, sorted ascending.
template<class Map>
QList<typename Map::key_type> allOrderedKeys(const Map &map)
{
    QList<typename Map::key_type> keys = map.keys();
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return orderedLess(a, b); });
    return keys;
}

template<class Map>
QList<typename Map::mapped_type> allOrderedValues(const Map &map)
{
    QList<typename Map::mapped_type> values = map.values();
    std::stable_sort(values.begin(), values.end(), [](const auto &a, const auto &b) { return orderedLess(a, b); });
    return values;
}

template<class Map>
QSet<typename Map::key_type> allKeysSet(const Map &map)
{
    QSet<typename Map::key_type> keys;
    keys.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        keys.insert(it.key());
    return keys;
}

template<class Map>
QSet<typename Map::mapped_type> allValuesSet(const Map &map)
{
    QSet<typename Map::mapped_type> values;
    values.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        values.insert(it.value());
    return values;
}

// A programming error: scanning a dictionary's keys turns a lookup into a linear
// search. Logs the reason and throws std::logic_error; look the key up instead.
[[noreturn]] void hasKey(const QVariantMap &map, const QString &key);

} // namespace WFKAdditions
