#pragma once

// Shared by the harnesses: a finding is reported by aborting with a message,
// so libFuzzer keeps the input that caused it.

#include "platform/foundation/Coding.h"

#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QString>
#include <QVariant>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

inline void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// The detail is made only on failure: describing values costs far more than
// the checks themselves.
template <class Detail> inline void check(bool condition, const char *what, Detail &&detail)
{
    if (!condition)
        fail(what, detail());
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Text for a message: the first part of a value's debug form.
inline QString describe(const QVariant &value)
{
    QString text;
    QDebug(&text) << value;
    return text.left(2000);
}

// Deep equality of plist-like values with the exact type of each value: a
// qint64 never equals a quint64 or a double, and NaN equals NaN (QVariant's
// own == would answer false and hide nothing useful).
// Coded objects (held as data) match by type only: a round trip makes new ones.
inline bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!sameValue(x.at(i), y.at(i)))
                return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it)
            if (!sameValue(it.value(), y.value(it.key())))
                return false;
        return true;
    }
    case QMetaType::QDateTime:
        return a.toDateTime().toMSecsSinceEpoch() == b.toDateTime().toMSecsSinceEpoch();
    default:
        if (a.metaType() == QMetaType::fromType<platform::CodingPtr>())
            return true;
        return a == b;
    }
}

// The value with `leaf` applied to everything that is not a list or a map.
template <class Leaf> QVariant mapLeaves(const QVariant &value, const Leaf &leaf)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = mapLeaves(item, leaf);
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (QVariant &item : map)
            item = mapLeaves(item, leaf);
        return map;
    }
    default:
        return leaf(value);
    }
}

// The value with every date cut to its whole second (what XML keeps).
inline QVariant wholeSeconds(const QVariant &value)
{
    return mapLeaves(value, [](const QVariant &leaf) {
        if (leaf.metaType().id() != QMetaType::QDateTime)
            return leaf;
        const qint64 ms = leaf.toDateTime().toMSecsSinceEpoch();
        // Towards minus infinity: the XML form writes the second the date falls in.
        const qint64 s = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return QVariant(QDateTime::fromMSecsSinceEpoch(s * 1000, Qt::UTC));
    });
}

} // namespace fuzz
