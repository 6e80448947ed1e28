#pragma once

#include "platform/foundation/Coding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform {

// Reads keyed archives written by KeyedArchiver (see there for the layout).
//
// Only the classes a caller allows are decoded: the plain plist values and the
// collection classes (NSArray, NSDictionary, NSSet and their mutable forms,
// NSString, NSData, NSDate, NSNumber) always, a Coding class only when it is
// named in allowedClasses and has a registered decoder. The whole object table
// is checked before anything is built, so an archive that names any other
// class is refused and no decoder runs.
//
// Bounds: at most 4,000,000 objects, nesting at most 512 deep, every UID inside
// the object table; malformed input is an error, never a crash.
//
// Decoders and cycles: the decoder of a class is called with the unarchiver
// positioned on the object's values. An object that may be referred to by the
// objects it contains (a child archiving its parent) must be made first and
// handed to setDecodedObject() before decoding those children; a back
// reference then answers that same object. A back reference to an object whose
// decoder did not do so is an error.
class KeyedUnarchiver
{
public:
    using Decoder = std::function<CodingPtr(KeyedUnarchiver &)>;

    // Process-wide and thread-safe; a later registration replaces an earlier one.
    static void registerClass(const QString &className, Decoder decoder);
    static bool isClassRegistered(const QString &className);

    // The root object ("root" in "$top"), a CodingPtr inside the QVariant for
    // coded objects; invalid with *error set when the archive is refused.
    static QVariant unarchiveObjectWithData(const QByteArray &data, const QStringList &allowedClasses,
                                            QString *error = nullptr);

    // Positions on "$top"; isValid() tells whether the archive was accepted.
    KeyedUnarchiver(const QByteArray &data, const QStringList &allowedClasses);
    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver &) = delete;
    KeyedUnarchiver &operator=(const KeyedUnarchiver &) = delete;

    // False once any error was met, including inside nested objects.
    bool isValid() const;
    QString errorString() const;
    // Lets a decoder refuse values it finds wrong; the whole archive then fails.
    void failWithError(const QString &error);

    // Keyed form, on the object being decoded.
    bool containsValueForKey(const QString &key) const;
    QVariant decodeObject(const QString &key);
    CodingPtr decodeCodingObject(const QString &key);
    bool decodeBool(const QString &key);
    qint64 decodeInt(const QString &key);
    double decodeDouble(const QString &key);

    // Sequential form: the next value appended by KeyedArchiver::encodeObject(value).
    QVariant decodeObject();
    CodingPtr decodeCodingObject();

    // Called by a decoder with the object it is making, before it decodes values
    // that may refer back to it.
    void setDecodedObject(const CodingPtr &object);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
