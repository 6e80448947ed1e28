#pragma once

// Names and small helpers shared by KeyedArchiver and KeyedUnarchiver; not an
// interface of the layer.

#include <QString>

namespace platform::keyedarchive {

inline const QString kArchiver = QStringLiteral("$archiver");
inline const QString kArchiverName = QStringLiteral("NSKeyedArchiver");
inline const QString kVersion = QStringLiteral("$version");
constexpr qint64 kVersionNumber = 100000;
inline const QString kTop = QStringLiteral("$top");
inline const QString kObjects = QStringLiteral("$objects");
inline const QString kNull = QStringLiteral("$null");
inline const QString kClass = QStringLiteral("$class");
inline const QString kClassName = QStringLiteral("$classname");
inline const QString kClasses = QStringLiteral("$classes");
inline const QString kRootKey = QStringLiteral("root");
inline const QString kNSObjects = QStringLiteral("NS.objects");
inline const QString kNSKeys = QStringLiteral("NS.keys");
inline const QString kNSTime = QStringLiteral("NS.time");
inline const QString kNSString = QStringLiteral("NS.string");
inline const QString kNSBytes = QStringLiteral("NS.bytes");

// Deeper object graphs would risk the stack through nested encoding and
// decoding calls.
constexpr int kMaxDepth = 512;

// NSDate counts seconds from 2001-01-01T00:00:00Z.
constexpr qint64 kDateEpochMSecs = 978307200000LL;

// Caller keys that begin with '$' get one more, so they never meet the
// archive's own "$class" or the sequential "$0", "$1", ...
inline QString escapedKey(const QString &key)
{
    return key.startsWith(QLatin1Char('$')) ? QLatin1Char('$') + key : key;
}

inline QString sequenceKey(int index)
{
    return QLatin1Char('$') + QString::number(index);
}

} // namespace platform::keyedarchive
