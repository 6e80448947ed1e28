#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/KeyedArchiveFormat.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <vector>

namespace platform {

using namespace keyedarchive;

struct KeyedArchiver::Private {
    struct Frame {
        QVariantMap values;
        int sequence = 0;
    };

    QVariantList objects{kNull};
    QHash<const Coding *, quint64> objectUids;
    // Objects are known by address; shared ones are held until the archive is
    // done, so a temporary freed while encoding cannot hand its address to a
    // later object and turn it into a false back reference.
    std::vector<std::shared_ptr<const Coding>> retained;
    QHash<QString, quint64> stringUids;
    QHash<QString, quint64> classUids;
    // The top-level values first, then one frame per object being encoded.
    std::vector<Frame> frames{Frame{}};
    QString error;
    // Coding objects and collections being encoded, one inside the other.
    int depth = 0;

    struct DepthGuard {
        explicit DepthGuard(int &counter) : depth(counter) { ++depth; }
        ~DepthGuard() { --depth; }
        int &depth;
    };

    void fail(const QString &text)
    {
        if (error.isEmpty())
            error = text;
    }

    void store(const QString &key, const QVariant &plistValue) { frames.back().values.insert(key, plistValue); }

    QString nextSequenceKey() { return sequenceKey(frames.back().sequence++); }

    quint64 append(const QVariant &plistValue)
    {
        objects.append(plistValue);
        return quint64(objects.size() - 1);
    }

    quint64 classUid(const QString &name, const QStringList &superclasses)
    {
        const auto found = classUids.constFind(name);
        if (found != classUids.cend())
            return *found;
        QStringList chain{name};
        chain += superclasses;
        if (chain.last() != QLatin1String("NSObject"))
            chain << QStringLiteral("NSObject");
        const quint64 uid = append(QVariantMap{{kClassName, name}, {kClasses, chain}});
        classUids.insert(name, uid);
        return uid;
    }

    QVariant uidValue(quint64 uid) { return QVariant::fromValue(PlistUid{uid}); }

    quint64 encodeCoding(const Coding *object)
    {
        if (!object)
            return 0;
        const auto found = objectUids.constFind(object);
        if (found != objectUids.cend())
            return *found;
        const DepthGuard guard(depth);
        if (depth > kMaxDepth) {
            fail(QStringLiteral("objects nested too deeply to archive"));
            return 0;
        }
        const QString className = object->archiveClassName();
        if (className.isEmpty()) {
            fail(QStringLiteral("cannot archive an object without a class name"));
            return 0;
        }
        // The UID is taken before the object's values are encoded, so values that
        // refer back to the object find it.
        const quint64 uid = append(QVariant());
        objectUids.insert(object, uid);
        if (auto shared = object->weak_from_this().lock())
            retained.push_back(std::move(shared));
        frames.push_back(Frame{});
        object->encodeWithCoder(archiver());
        QVariantMap values = std::move(frames.back().values);
        frames.pop_back();
        values.insert(kClass, uidValue(classUid(className, object->archiveSuperclassNames())));
        objects[qsizetype(uid)] = values;
        return uid;
    }

    quint64 encodeCollection(const QString &className, const QVariantMap &values)
    {
        QVariantMap entry = values;
        entry.insert(kClass, uidValue(classUid(className, {})));
        return append(entry);
    }

    quint64 encodeValue(const QVariant &value)
    {
        if (!value.isValid())
            return 0;
        const DepthGuard guard(depth);
        if (depth > kMaxDepth) {
            fail(QStringLiteral("values nested too deeply to archive"));
            return 0;
        }
        if (value.metaType() == QMetaType::fromType<CodingPtr>())
            return encodeCoding(value.value<CodingPtr>().get());
        switch (value.metaType().id()) {
        case QMetaType::QString: {
            const QString text = value.toString();
            const auto found = stringUids.constFind(text);
            if (found != stringUids.cend())
                return *found;
            const quint64 uid = append(text);
            stringUids.insert(text, uid);
            return uid;
        }
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
        case QMetaType::Double:
        case QMetaType::QByteArray:
            return append(value);
        case QMetaType::QDateTime: {
            const QDateTime date = value.toDateTime();
            if (!date.isValid()) {
                fail(QStringLiteral("cannot archive an invalid date"));
                return 0;
            }
            const double seconds = double(date.toMSecsSinceEpoch() - kDateEpochMSecs) / 1000.0;
            return encodeCollection(QStringLiteral("NSDate"), {{kNSTime, seconds}});
        }
        case QMetaType::QStringList:
        case QMetaType::QVariantList: {
            QVariantList uids;
            for (const QVariant &item : value.toList())
                uids.append(uidValue(encodeValue(item)));
            return encodeCollection(QStringLiteral("NSArray"), {{kNSObjects, uids}});
        }
        case QMetaType::QVariantHash:
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
            QVariantList keys;
            QVariantList uids;
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                keys.append(uidValue(encodeValue(it.key())));
                uids.append(uidValue(encodeValue(it.value())));
            }
            return encodeCollection(QStringLiteral("NSDictionary"), {{kNSKeys, keys}, {kNSObjects, uids}});
        }
        default:
            break;
        }
        fail(QStringLiteral("cannot archive a value of type %1").arg(QString::fromLatin1(value.metaType().name())));
        return 0;
    }

    KeyedArchiver &archiver() { return *owner; }
    KeyedArchiver *owner = nullptr;
};

KeyedArchiver::KeyedArchiver()
    : d(std::make_unique<Private>())
{
    d->owner = this;
}

KeyedArchiver::~KeyedArchiver() = default;

void KeyedArchiver::encodeObject(const QVariant &value, const QString &key)
{
    d->store(escapedKey(key), d->uidValue(d->encodeValue(value)));
}

void KeyedArchiver::encodeCodingObject(const Coding *object, const QString &key)
{
    d->store(escapedKey(key), d->uidValue(d->encodeCoding(object)));
}

void KeyedArchiver::encodeBool(bool value, const QString &key)
{
    d->store(escapedKey(key), value);
}

void KeyedArchiver::encodeInt(qint64 value, const QString &key)
{
    d->store(escapedKey(key), value);
}

void KeyedArchiver::encodeDouble(double value, const QString &key)
{
    d->store(escapedKey(key), value);
}

void KeyedArchiver::encodeObject(const QVariant &value)
{
    const quint64 uid = d->encodeValue(value);
    d->store(d->nextSequenceKey(), d->uidValue(uid));
}

void KeyedArchiver::encodeCodingObject(const Coding *object)
{
    const quint64 uid = d->encodeCoding(object);
    d->store(d->nextSequenceKey(), d->uidValue(uid));
}

QByteArray KeyedArchiver::finishEncoding(PlistFormat format, QString *error) const
{
    if (!d->error.isEmpty()) {
        if (error)
            *error = d->error;
        return {};
    }
    const QVariantMap archive{
        {kArchiver, kArchiverName},
        {kVersion, kVersionNumber},
        {kTop, d->frames.front().values},
        {kObjects, d->objects},
    };
    return PropertyList::write(archive, format, error);
}

QString KeyedArchiver::errorString() const
{
    return d->error;
}

QByteArray KeyedArchiver::archivedDataWithRootObject(const QVariant &root, PlistFormat format, QString *error)
{
    KeyedArchiver archiver;
    archiver.encodeObject(root, kRootKey);
    return archiver.finishEncoding(format, error);
}

QByteArray KeyedArchiver::archivedDataWithRootObject(const Coding *root, PlistFormat format, QString *error)
{
    KeyedArchiver archiver;
    archiver.encodeCodingObject(root, kRootKey);
    return archiver.finishEncoding(format, error);
}

} // namespace platform
