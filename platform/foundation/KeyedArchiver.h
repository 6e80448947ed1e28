#pragma once

#include "platform/foundation/Coding.h"
#include "platform/foundation/PropertyList.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform {

// Writes keyed archives in the standard layout: a plist dictionary with
// "$archiver" = "NSKeyedArchiver", "$version" = 100000, "$top" (the values
// encoded at the top level, usually {"root": UID}) and "$objects" (the object
// table, "$null" first).
//
// Strings, numbers, booleans and data are stored as plain objects; dates as
// NSDate ({"NS.time": seconds since 2001-01-01}); lists as NSArray
// ({"NS.objects": [UIDs]}); maps as NSDictionary ({"NS.keys", "NS.objects"});
// Coding objects as their own dictionary with "$class" pointing at a class
// entry {"$classname": name, "$classes": [name, superclasses..., "NSObject"]}.
// A Coding object is written once however often it is referenced (identity is
// its address), so shared objects and cycles come back as such.
//
// Keyed form: encodeObject(value, key) and friends store values by name in the
// object being encoded. Sequential form, for objects sent to peers:
// encodeObject(value) without a key appends the value to the current object
// (under the keys "$0", "$1", ...); KeyedUnarchiver::decodeObject() reads them
// back in the same order. Keys that begin with '$' are escaped, so callers may
// use any key.
//
// A value that cannot be archived (a QUrl, a PlistUid, ...) makes the whole
// archive fail: finishEncoding answers empty data with an error.
class KeyedArchiver
{
public:
    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver &) = delete;
    KeyedArchiver &operator=(const KeyedArchiver &) = delete;

    // Plist values, QVariantList, QStringList, QVariantMap, CodingPtr; an invalid QVariant is nil.
    void encodeObject(const QVariant &value, const QString &key);
    void encodeCodingObject(const Coding *object, const QString &key);
    void encodeBool(bool value, const QString &key);
    void encodeInt(qint64 value, const QString &key);
    void encodeDouble(double value, const QString &key);

    // Sequential form: appends to the object being encoded.
    void encodeObject(const QVariant &value);
    void encodeCodingObject(const Coding *object);

    // The archive of everything encoded at the top level so far; empty data and
    // *error set when a value could not be archived.
    QByteArray finishEncoding(PlistFormat format = PlistFormat::Binary, QString *error = nullptr) const;
    QString errorString() const;

    // Archives root under the top-level key "root".
    static QByteArray archivedDataWithRootObject(const QVariant &root, PlistFormat format = PlistFormat::Binary,
                                                 QString *error = nullptr);
    static QByteArray archivedDataWithRootObject(const Coding *root, PlistFormat format = PlistFormat::Binary,
                                                 QString *error = nullptr);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
