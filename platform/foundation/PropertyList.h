#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace platform {

enum class PlistFormat { Xml, Binary };

// A reference into the object table of a keyed archive (the plist "UID" type).
struct PlistUid {
    quint64 value = 0;
};

inline bool operator==(PlistUid a, PlistUid b) { return a.value == b.value; }
inline bool operator!=(PlistUid a, PlistUid b) { return a.value != b.value; }

// Reading and writing property lists, XML or binary.
//
// Values map as follows: string <-> QString, boolean <-> bool, integer <-> qint64
// (quint64 for an unsigned value beyond the qint64 range), real <-> double,
// date <-> QDateTime (UTC), data <-> QByteArray, array <-> QVariantList,
// dict <-> QVariantMap, UID <-> PlistUid. On writing, any other integer type is
// accepted, QStringList and QVariantHash too. A value that has no plist form
// (an invalid QVariant, a QUrl, ...) makes the whole write fail: nothing is
// silently dropped.
//
// XML dates carry whole seconds; binary dates carry milliseconds. Any date
// of the years 1 to 9999 is written and read back.
namespace PropertyList {

// Detects the format (binary when the data starts with "bplist00", else XML).
// Answers an invalid QVariant and sets *error on malformed or too deep input.
QVariant read(const QByteArray &data, QString *error = nullptr, PlistFormat *format = nullptr);

// Answers an empty QByteArray and sets *error when the value cannot be written.
QByteArray write(const QVariant &value, PlistFormat format, QString *error = nullptr);

QVariant readFile(const QString &path, QString *error = nullptr);

// Atomic: the file is either the old one or the complete new one.
bool writeFile(const QString &path, const QVariant &value, PlistFormat format, QString *error = nullptr);

} // namespace PropertyList
} // namespace platform

Q_DECLARE_METATYPE(platform::PlistUid)
