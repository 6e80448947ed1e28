#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <limits>
#include <memory>

// The index answered when nothing is found: the largest signed 64-bit integer.
inline constexpr qsizetype WFKNotFound = std::numeric_limits<qint64>::max();

// Helpers that give values held in a QVariant the object behaviour the
// collection additions rely on: ordering, hashing, identity, nil.
namespace WFKAdditions {

// Orders two values: -1, 0 or 1. Values that cannot be ordered (maps, lists,
// different kinds) compare as the same.
int compareValues(const QVariant &a, const QVariant &b);

// A hash consistent with QVariant equality for the usual scalar and text values.
size_t hashValue(const QVariant &value);

// A readable description of a value, as the debug stream writes it.
QString describeValue(const QVariant &value);

// No value: an invalid variant or the null object (nullptr).
bool isNil(const QVariant &value);
template<class T>
bool isNil(const std::shared_ptr<T> &value) { return !value; }
template<class T>
bool isNil(T *value) { return value == nullptr; }
template<class T>
bool isNil(const T &) { return false; }

// Identity: the same object. Shared and plain pointers (also inside a
// QVariant) compare by address; plain values have no identity of their own and
// compare by equality.
bool isIdentical(const QVariant &a, const QVariant &b);
template<class T>
bool isIdentical(const std::shared_ptr<T> &a, const std::shared_ptr<T> &b) { return a.get() == b.get(); }
template<class T>
bool isIdentical(T *a, T *b) { return a == b; }
template<class T>
bool isIdentical(const T &a, const T &b) { return a == b; }

// Ordering used by the sorted key and value lists.
inline bool orderedLess(const QVariant &a, const QVariant &b) { return compareValues(a, b) < 0; }
template<class T>
bool orderedLess(const T &a, const T &b) { return a < b; }

// A copy in which every nested list and map is a copy of its own, so the
// result can be changed at any depth without touching the original. Values of
// types registered with registerDeepMutableCopy are copied by their function;
// other values are shared as they are.
QVariant deepMutableCopy(const QVariant &value);
QVariantList deepMutableCopy(const QVariantList &list);
QVariantMap deepMutableCopy(const QVariantMap &map);

// Registers how values of a type (multi-values, for instance) make their deep copy.
void registerDeepMutableCopy(QMetaType type, std::function<QVariant(const QVariant &)> copier);

} // namespace WFKAdditions
