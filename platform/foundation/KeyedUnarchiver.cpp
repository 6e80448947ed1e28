#include "platform/foundation/KeyedUnarchiver.h"

#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QHash>
#include <QReadWriteLock>
#include <QSet>

#include <cmath>
#include <vector>

namespace platform {

using namespace keyedarchive;

namespace {

constexpr qsizetype kMaxObjects = 4000000;

enum class PlainClass { Array, Dictionary, String, Data, Date, Number, Null };

const QHash<QString, PlainClass> &plainClasses()
{
    static const QHash<QString, PlainClass> classes{
        {QStringLiteral("NSArray"), PlainClass::Array},
        {QStringLiteral("NSMutableArray"), PlainClass::Array},
        {QStringLiteral("NSSet"), PlainClass::Array},
        {QStringLiteral("NSMutableSet"), PlainClass::Array},
        {QStringLiteral("NSOrderedSet"), PlainClass::Array},
        {QStringLiteral("NSMutableOrderedSet"), PlainClass::Array},
        {QStringLiteral("NSDictionary"), PlainClass::Dictionary},
        {QStringLiteral("NSMutableDictionary"), PlainClass::Dictionary},
        {QStringLiteral("NSString"), PlainClass::String},
        {QStringLiteral("NSMutableString"), PlainClass::String},
        {QStringLiteral("NSData"), PlainClass::Data},
        {QStringLiteral("NSMutableData"), PlainClass::Data},
        {QStringLiteral("NSDate"), PlainClass::Date},
        {QStringLiteral("NSNumber"), PlainClass::Number},
        {QStringLiteral("NSNull"), PlainClass::Null},
    };
    return classes;
}

struct DecoderRegistry {
    QReadWriteLock lock;
    QHash<QString, KeyedUnarchiver::Decoder> decoders;
};

DecoderRegistry &decoderRegistry()
{
    static DecoderRegistry instance;
    return instance;
}

KeyedUnarchiver::Decoder decoderFor(const QString &className)
{
    DecoderRegistry &r = decoderRegistry();
    QReadLocker locker(&r.lock);
    return r.decoders.value(className);
}

bool isUid(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<PlistUid>();
}

bool isScalar(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

} // namespace

struct KeyedUnarchiver::Private {
    enum class State { Pending, Decoding, Done };

    struct Frame {
        const QVariantMap *values = nullptr;
        qsizetype uid = -1;
        int sequence = 0;
    };

    QVariantMap top;
    QVariantList objects;
    // Per object: its class name when it is a class instance, else empty.
    std::vector<QString> classNames;
    std::vector<State> states;
    std::vector<QVariant> decoded;
    // Objects handed over by their decoder while it still runs.
    QHash<qsizetype, CodingPtr> placeholders;
    std::vector<Frame> frames;
    // Objects being decoded, one inside the other (collections included).
    int depth = 0;
    QString error;

    void fail(const QString &text)
    {
        if (error.isEmpty())
            error = text;
    }

    bool load(const QByteArray &data, const QStringList &allowedClasses)
    {
        QString readError;
        const QVariantMap archive = PropertyList::read(data, &readError).toMap();
        if (!readError.isEmpty()) {
            fail(readError);
            return false;
        }
        if (archive.value(kArchiver).toString() != kArchiverName
            || archive.value(kVersion).metaType().id() != QMetaType::LongLong
            || archive.value(kTop).metaType().id() != QMetaType::QVariantMap
            || archive.value(kObjects).metaType().id() != QMetaType::QVariantList) {
            fail(QStringLiteral("not a keyed archive"));
            return false;
        }
        top = archive.value(kTop).toMap();
        objects = archive.value(kObjects).toList();
        if (objects.isEmpty() || objects.size() > kMaxObjects) {
            fail(QStringLiteral("keyed archive with %1 objects refused").arg(objects.size()));
            return false;
        }
        classNames.resize(size_t(objects.size()));
        states.assign(size_t(objects.size()), State::Pending);
        decoded.resize(size_t(objects.size()));
        return checkClasses(allowedClasses);
    }

    // Every class instance of the table must be of a plain class or of an
    // allowed class with a decoder; checked before any object is built.
    bool checkClasses(const QStringList &allowedClasses)
    {
        const QSet<QString> allowed(allowedClasses.cbegin(), allowedClasses.cend());
        for (qsizetype i = 0; i < objects.size(); ++i) {
            const QVariant &object = objects.at(i);
            if (object.metaType().id() != QMetaType::QVariantMap)
                continue;
            const QVariantMap entry = object.toMap();
            if (!entry.contains(kClass)) {
                if (!entry.contains(kClassName))
                    return failed(QStringLiteral("object %1 has no class").arg(i));
                continue;
            }
            const QString name = classNameAt(entry.value(kClass));
            if (name.isEmpty())
                return failed(QStringLiteral("object %1 has a malformed class").arg(i));
            if (!plainClasses().contains(name)) {
                if (!allowed.contains(name))
                    return failed(QStringLiteral("class %1 is not allowed here").arg(name));
                if (!isClassRegistered(name))
                    return failed(QStringLiteral("class %1 has no decoder").arg(name));
            }
            classNames[size_t(i)] = name;
        }
        return true;
    }

    bool failed(const QString &text)
    {
        fail(text);
        return false;
    }

    QString classNameAt(const QVariant &classRef) const
    {
        if (!isUid(classRef))
            return {};
        const quint64 uid = classRef.value<PlistUid>().value;
        if (uid >= quint64(objects.size()))
            return {};
        return objects.at(qsizetype(uid)).toMap().value(kClassName).toString();
    }

    const QVariantMap &currentValues() const { return *frames.back().values; }

    QVariant rawValue(const QString &key) const { return currentValues().value(key); }

    // A stored value: a UID is resolved in the object table, a scalar stored in
    // place (encodeInt, encodeBool, ...) answers itself.
    QVariant resolve(const QVariant &stored)
    {
        if (isUid(stored))
            return decodeUid(stored.value<PlistUid>().value);
        if (isScalar(stored))
            return stored;
        if (stored.isValid())
            fail(QStringLiteral("malformed value in keyed archive"));
        return {};
    }

    QVariant decodeUid(quint64 uid)
    {
        if (!error.isEmpty() || uid == 0)
            return {};
        if (uid >= quint64(objects.size())) {
            fail(QStringLiteral("object reference %1 out of range").arg(uid));
            return {};
        }
        const qsizetype index = qsizetype(uid);
        switch (states[size_t(index)]) {
        case State::Done:
            return decoded[size_t(index)];
        case State::Decoding: {
            // A back reference: only an object its decoder handed over already
            // can be answered (collections are values and never can).
            const CodingPtr placeholder = placeholders.value(index);
            if (!placeholder) {
                fail(QStringLiteral("object %1 refers to itself before it is made").arg(index));
                return {};
            }
            return QVariant::fromValue(placeholder);
        }
        case State::Pending:
            break;
        }
        if (depth >= kMaxDepth) {
            fail(QStringLiteral("keyed archive nested too deeply"));
            return {};
        }
        states[size_t(index)] = State::Decoding;
        ++depth;
        QVariant value = decodeEntry(index);
        --depth;
        placeholders.remove(index);
        states[size_t(index)] = State::Done;
        decoded[size_t(index)] = value;
        return value;
    }

    QVariant decodeEntry(qsizetype index)
    {
        const QVariant &object = objects.at(index);
        const QString &className = classNames[size_t(index)];
        if (className.isEmpty()) {
            if (isScalar(object))
                return object;
            fail(QStringLiteral("object %1 cannot be decoded").arg(index));
            return {};
        }
        const QVariantMap entry = object.toMap();
        const auto plain = plainClasses().constFind(className);
        if (plain != plainClasses().cend())
            return decodePlain(*plain, entry);

        const Decoder decoder = decoderFor(className);
        if (!decoder) {
            fail(QStringLiteral("class %1 has no decoder").arg(className));
            return {};
        }
        frames.push_back(Frame{&entry, index, 0});
        CodingPtr result = decoder(*owner);
        frames.pop_back();
        if (!result)
            return {};
        return QVariant::fromValue(result);
    }

    QVariant decodePlain(PlainClass kind, const QVariantMap &entry)
    {
        switch (kind) {
        case PlainClass::Array: {
            QVariantList list;
            const QVariant uids = entry.value(kNSObjects);
            if (uids.metaType().id() != QMetaType::QVariantList)
                return malformed();
            for (const QVariant &uid : uids.toList()) {
                if (!isUid(uid))
                    return malformed();
                list.append(resolve(uid));
            }
            return list;
        }
        case PlainClass::Dictionary: {
            const QVariant keys = entry.value(kNSKeys);
            const QVariant values = entry.value(kNSObjects);
            if (keys.metaType().id() != QMetaType::QVariantList || values.metaType().id() != QMetaType::QVariantList)
                return malformed();
            const QVariantList keyList = keys.toList();
            const QVariantList valueList = values.toList();
            if (keyList.size() != valueList.size())
                return malformed();
            QVariantMap map;
            for (qsizetype i = 0; i < keyList.size(); ++i) {
                if (!isUid(keyList[i]) || !isUid(valueList[i]))
                    return malformed();
                const QVariant key = resolve(keyList[i]);
                if (key.metaType().id() != QMetaType::QString)
                    return error.isEmpty() ? malformed() : QVariant();
                map.insert(key.toString(), resolve(valueList[i]));
            }
            return map;
        }
        case PlainClass::String: {
            const QVariant text = entry.value(kNSString);
            return text.metaType().id() == QMetaType::QString ? text : malformed();
        }
        case PlainClass::Data: {
            const QVariant bytes = entry.value(kNSBytes);
            return bytes.metaType().id() == QMetaType::QByteArray ? bytes : malformed();
        }
        case PlainClass::Date: {
            const QVariant seconds = entry.value(kNSTime);
            bool ok = false;
            const double value = seconds.toDouble(&ok);
            // About +-10^5 years: beyond that no calendar date is meant.
            if (!ok || !(qAbs(value) < 3.0e12))
                return malformed();
            return QDateTime::fromMSecsSinceEpoch(std::llround(value * 1000.0) + kDateEpochMSecs, Qt::UTC);
        }
        case PlainClass::Number:
        case PlainClass::Null:
            break;
        }
        return {};
    }

    QVariant malformed()
    {
        fail(QStringLiteral("malformed collection in keyed archive"));
        return {};
    }

    KeyedUnarchiver *owner = nullptr;
};

void KeyedUnarchiver::registerClass(const QString &className, Decoder decoder)
{
    DecoderRegistry &r = decoderRegistry();
    QWriteLocker locker(&r.lock);
    r.decoders.insert(className, std::move(decoder));
}

bool KeyedUnarchiver::isClassRegistered(const QString &className)
{
    DecoderRegistry &r = decoderRegistry();
    QReadLocker locker(&r.lock);
    return bool(r.decoders.value(className));
}

QVariant KeyedUnarchiver::unarchiveObjectWithData(const QByteArray &data, const QStringList &allowedClasses,
                                                  QString *error)
{
    KeyedUnarchiver unarchiver(data, allowedClasses);
    QVariant root = unarchiver.decodeObject(kRootKey);
    if (!unarchiver.isValid()) {
        if (error)
            *error = unarchiver.errorString();
        return {};
    }
    return root;
}

KeyedUnarchiver::KeyedUnarchiver(const QByteArray &data, const QStringList &allowedClasses)
    : d(std::make_unique<Private>())
{
    d->owner = this;
    d->load(data, allowedClasses);
    d->frames.push_back(Private::Frame{&d->top, -1, 0});
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

bool KeyedUnarchiver::isValid() const
{
    return d->error.isEmpty();
}

QString KeyedUnarchiver::errorString() const
{
    return d->error;
}

void KeyedUnarchiver::failWithError(const QString &error)
{
    d->fail(error.isEmpty() ? QStringLiteral("refused by a decoder") : error);
}

bool KeyedUnarchiver::containsValueForKey(const QString &key) const
{
    return isValid() && d->currentValues().contains(escapedKey(key));
}

QVariant KeyedUnarchiver::decodeObject(const QString &key)
{
    if (!isValid())
        return {};
    return d->resolve(d->rawValue(escapedKey(key)));
}

CodingPtr KeyedUnarchiver::decodeCodingObject(const QString &key)
{
    return decodeObject(key).value<CodingPtr>();
}

bool KeyedUnarchiver::decodeBool(const QString &key)
{
    return decodeObject(key).toBool();
}

qint64 KeyedUnarchiver::decodeInt(const QString &key)
{
    return decodeObject(key).toLongLong();
}

double KeyedUnarchiver::decodeDouble(const QString &key)
{
    return decodeObject(key).toDouble();
}

QVariant KeyedUnarchiver::decodeObject()
{
    if (!isValid())
        return {};
    return d->resolve(d->rawValue(sequenceKey(d->frames.back().sequence++)));
}

CodingPtr KeyedUnarchiver::decodeCodingObject()
{
    return decodeObject().value<CodingPtr>();
}

void KeyedUnarchiver::setDecodedObject(const CodingPtr &object)
{
    const qsizetype uid = d->frames.back().uid;
    if (uid >= 0 && object)
        d->placeholders.insert(uid, object);
}

} // namespace platform
