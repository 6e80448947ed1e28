#include "WCMKStoreSupport.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QUuid>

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
                                                  const QString &caller, QString *problemText)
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
        return {};
    }
    if (ok)
        *ok = true;
    return rows;
}

bool WCMKStore::save(platform::ManagedObjectContext *context, const QString &caller, QString *problem)
{
    if (!context)
        return false;
    platform::ObjectStoreError error;
    if (context->save(&error))
        return true;
    platform::log(QStringLiteral("%1 error during save:%2").arg(caller, error.message));
    if (problem)
        *problem = error.message;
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
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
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
