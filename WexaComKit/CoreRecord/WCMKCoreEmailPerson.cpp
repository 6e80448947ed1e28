#include "WCMKCoreEmailPerson.h"

#include "WCMKRecordManager.h"
#include "WCMKStoreSupport.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"

namespace {
bool isCountedSet(const QString &key)
{
    return key == QLatin1String("inEmails") || key == QLatin1String("outEmails");
}
} // namespace

WCMKCoreEmailPerson *WCMKCoreEmailPerson::otherPerson(platform::ManagedObjectContext *context)
{
    if (!context)
        context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    WCMKStoreCache *cache = WCMKStoreCache::forContext(context);
    if (!cache)
        return nullptr;
    if (auto *row = qobject_cast<WCMKCoreEmailPerson *>(cache->otherEmailPerson.data()); row && row->managedObjectContext())
        return row;
    const QList<platform::ManagedObject *> rows =
        WCMKStore::fetch(context, QStringLiteral("EmailPerson"), QStringLiteral("address == %@"),
                         {QStringLiteral("others")}, nullptr, QStringLiteral("WCMKCoreEmailPerson,otherPerson"));
    if (rows.size() > 1)
        platform::log(QStringLiteral("+[WCMKCoreEmailPerson otherPerson] - THERE ARE SEVERAL \"OTHERS\" PERSONS IN YOUR "
                                     "DATABASE, THIS SHOULD NOT BE POSSIBLE AND MAY LEAD TO STRANGE RESULTS!"));
    auto *row = rows.isEmpty() ? nullptr : qobject_cast<WCMKCoreEmailPerson *>(rows.last());
    if (!row) {
        row = context->insertNewObject<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
        if (row)
            row->setAddress(QStringLiteral("OTHERS"));
    }
    cache->otherEmailPerson = row;
    return row;
}

void WCMKCoreEmailPerson::setAddress(const QString &address)
{
    ManagedObject::setValueForKey(address.toLower(), QStringLiteral("address"));
}

bool WCMKCoreEmailPerson::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("address")) {
        setAddress(value.toString());
        return true;
    }
    return ManagedObject::setValueForKey(value, key);
}

QList<platform::ManagedObject *> WCMKCoreEmailPerson::emails() const
{
    QList<platform::ManagedObject *> records = objectsForKey(QStringLiteral("inEmails"));
    for (platform::ManagedObject *record : objectsForKey(QStringLiteral("outEmails"))) {
        if (!records.contains(record))
            records.append(record);
    }
    return records;
}

void WCMKCoreEmailPerson::didChangeValueForKeyWithSetMutation(const QString &key, platform::SetMutation mutation,
                                                              const QList<platform::ManagedObject *> &objects)
{
    if (isCountedSet(key))
        WCMKStore::syncSetCounter(this, key);
    ManagedObject::didChangeValueForKeyWithSetMutation(key, mutation, objects);
}

void WCMKCoreEmailPerson::didChangeValueForKey(const QString &key)
{
    if (isCountedSet(key))
        WCMKStore::syncSetCounter(this, key);
    ManagedObject::didChangeValueForKey(key);
}
