#include "WCMKStoreSupport.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QRandomGenerator>

#include <array>

WCMKStoreCache *WCMKStoreCache::forContext(platform::ManagedObjectContext *context)
{
    if (!context)
        return nullptr;
    if (auto *cache = context->findChild<WCMKStoreCache *>(QString(), Qt::FindDirectChildrenOnly))
        return cache;
    return new WCMKStoreCache(context);
}

QList<platform::ManagedObject *> WCMKStore::fetch(platform::ManagedObjectContext *context, const QString &entity,
                                                  const QString &format, const QVariantList &arguments, bool *ok,
                                                  const QString &caller, QString *problemText,
                                                  platform::ObjectStoreError *failure)
{
    if (ok)
        *ok = false;
    if (!context)
        return {};
    platform::FetchRequest request(entity);
    if (!format.isEmpty()) {
        QString problem;
        request.predicate = platform::Predicate::predicateWithFormat(format, arguments, &problem);
        if (!request.predicate.isValid()) {
            platform::log(QStringLiteral("%1 error:%2").arg(caller, problem));
            if (problemText)
                *problemText = problem;
            return {};
        }
    }
    platform::ObjectStoreError error;
    const QList<platform::ManagedObject *> rows = context->executeFetchRequest(request, &error);
    if (error.isError()) {
        platform::log(QStringLiteral("%1 error:%2").arg(caller, error.message));
        if (problemText)
            *problemText = error.message;
        if (failure)
            *failure = error;
        return {};
    }
    if (ok)
        *ok = true;
    return rows;
}

bool WCMKStore::save(platform::ManagedObjectContext *context, const QString &caller, QString *problem,
                     platform::ObjectStoreError *failure)
{
    if (!context)
        return false;
    platform::ObjectStoreError error;
    if (context->save(&error))
        return true;
    platform::log(QStringLiteral("%1 error during save:%2").arg(caller, error.message));
    if (problem)
        *problem = error.message;
    if (failure)
        *failure = error;
    return false;
}

QVariant WCMKStore::objectVariant(QObject *object)
{
    return QVariant::fromValue<QObject *>(object);
}

QVariantList WCMKStore::objectList(const QList<platform::ManagedObject *> &objects)
{
    QVariantList list;
    for (platform::ManagedObject *object : objects)
        list.append(objectVariant(object));
    return list;
}

QString WCMKStore::newUniqueId()
{
    // A random (version 4) UUID in upper case. Its bits come from a generator
    // each thread seeds once from the system's source: drawing every id's 16
    // bytes from the system source itself (a hardware instruction on x86)
    // costs about a microsecond, and every record inserted asks for one.
    thread_local QRandomGenerator64 generator = [] {
        std::array<quint32, 8> seed;
        QRandomGenerator::system()->fillRange(seed.data(), qsizetype(seed.size()));
        return QRandomGenerator64(seed.data(), qsizetype(seed.size()));
    }();
    std::array<quint8, 16> bytes;
    for (int half = 0; half < 2; ++half) {
        const quint64 bits = generator.generate64();
        for (int i = 0; i < 8; ++i)
            bytes[size_t(half * 8 + i)] = quint8(bits >> (8 * i));
    }
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40); // version 4: random
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80); // the RFC 4122 variant
    static constexpr char Hex[] = "0123456789ABCDEF";
    QString id(36, Qt::Uninitialized);
    QChar *out = id.data();
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = QLatin1Char('-');
        *out++ = QLatin1Char(Hex[bytes[i] >> 4]);
        *out++ = QLatin1Char(Hex[bytes[i] & 0x0F]);
    }
    return id;
}

void WCMKStore::syncSetCounter(platform::ManagedObject *row, const QString &setKey)
{
    const QString counter = setKey + QStringLiteral("Count");
    const qint64 size = row->objectsForKey(setKey).size();
    if (row->primitiveValueForKey(counter).toLongLong() == size)
        return;
    row->setPrimitiveValueForKey(size, counter);
    row->didChangeValueForKey(counter);
}
