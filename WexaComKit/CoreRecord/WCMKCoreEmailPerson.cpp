#include "WCMKCoreEmailPerson.h"

#include "WCMKContactSource.h"
#include "WCMKCorePerson.h"
#include "WCMKEmailManager.h"
#include "WCMKPersonConverter.h"
#include "WCMKRecordManager.h"
#include "WCMKStoreSupport.h"

#include "WCKGlobals.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <algorithm>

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
                                     "DATABASE, THIS SHOULD NOT BE POSSIBLE AND MAY LEAD TO STRANGE RESULTS! PLEASE REPORT "
                                     "THIS BUG TO NORVALE!"));
    auto *row = rows.isEmpty() ? nullptr : qobject_cast<WCMKCoreEmailPerson *>(rows.last());
    if (!row) {
        row = context->insertNewObject<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
        if (row)
            row->setAddress(QStringLiteral("OTHERS"));
    }
    cache->otherEmailPerson = row;
    return row;
}

namespace {

// Drops the cached "me" address rows when a change of the contact store
// updates the "me" card; other contacts leave them alone.
void observeMeCard(WCMKStoreCache *cache)
{
    if (cache->property("observesMeCard").toBool())
        return;
    cache->setProperty("observesMeCard", true);
    for (const QString &name : WCMKContactSource::shared()->changeNotificationNames()) {
        platform::NotificationCenter::defaultCenter().addObserver(
            cache, name, nullptr, [cache](const platform::Notification &notification) {
                const QString me = WCMKContactSource::shared()->meUniqueId();
                const QStringList updated =
                    WCMKContactSource::changedIds(notification.userInfo, kWCKUpdatedRecords, platform::kABUpdatedRecords);
                if (!me.isEmpty() && updated.contains(me))
                    cache->meEmailPersons.reset();
            });
    }
}

} // namespace

QList<WCMKCoreEmailPerson *> WCMKCoreEmailPerson::mePersons(platform::ManagedObjectContext *context)
{
    if (!context)
        context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    WCMKStoreCache *cache = WCMKStoreCache::forContext(context);
    if (!cache)
        return {};
    observeMeCard(cache);
    const QString me = WCMKContactSource::shared()->meUniqueId();
    // Without a "me" card nothing is cached, so a card chosen later is found.
    if (me.isEmpty())
        return {};
    if (!cache->meEmailPersons) {
        QList<QPointer<platform::ManagedObject>> rows;
        QStringList addresses;
        for (const QString &address : WCMKContactSource::shared()->emailAddresses(me)) {
            if (!address.isEmpty() && !addresses.contains(address.toLower()))
                addresses << address.toLower();
        }
        bool ok = addresses.isEmpty();
        const QList<platform::ManagedObject *> found =
            addresses.isEmpty() ? QList<platform::ManagedObject *>()
                                : WCMKStore::fetch(context, QStringLiteral("EmailPerson"), QStringLiteral("address IN %@"),
                                                   {addresses}, &ok, QStringLiteral("WCMKCoreEmailPerson,mePersons"));
        if (ok) {
            QStringList missing = addresses;
            for (platform::ManagedObject *row : found) {
                rows << row;
                missing.removeAll(row->valueForKey(QStringLiteral("address")).toString());
            }
            for (const QString &address : std::as_const(missing)) {
                if (auto *row = context->insertNewObject<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"))) {
                    row->setAddress(address);
                    rows << row;
                }
            }
        }
        // A failed fetch leaves the set empty until the "me" card changes.
        cache->meEmailPersons = rows;
    }
    QList<WCMKCoreEmailPerson *> persons;
    for (const QPointer<platform::ManagedObject> &row : std::as_const(*cache->meEmailPersons)) {
        if (auto *person = qobject_cast<WCMKCoreEmailPerson *>(row.data()); person && person->managedObjectContext())
            persons << person;
    }
    return persons;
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

QString WCMKCoreEmailPerson::uniqueId() const
{
    const QString mine = address();
    if (mine.isEmpty() || mine == QLatin1String("others"))
        return {};
    const QSet<QString> ids = WCMKPersonConverter::sharedInstance()->wckPersonsForEmailAddress(mine);
    if (ids.isEmpty())
        return {};
    if (ids.size() > 1)
        platform::log(QStringLiteral("WCMKCoreEmailPerson,matchingWCKPerson several persons are matching email "
                                     "address:%1 only the one with the \"lowest\" uniqueId will be returned")
                          .arg(mine));
    return *std::min_element(ids.cbegin(), ids.cend());
}

QSet<platform::ManagedObject *> WCMKCoreEmailPerson::matchingPersons() const
{
    return WCMKEmailManager::sharedInstance()->personsForEmailAddress(address());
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

QList<platform::ManagedObject *> WCMKCoreEmailPerson::records() const
{
    QList<platform::ManagedObject *> records = emails();
    const QSet<platform::ManagedObject *> persons = matchingPersons();
    if (persons.isEmpty())
        return records;
    if (persons.size() > 1)
        platform::log(QStringLiteral("WCMKCoreEmailPerson,records several persons are matching email address:%1 only "
                                     "one will be returned, choosed randomly")
                          .arg(address()));
    // Any one of them; the one whose unique id sorts first, so a list shows
    // the same records each time.
    auto *person = qobject_cast<WCMKCorePerson *>(*std::min_element(
        persons.cbegin(), persons.cend(), [](platform::ManagedObject *a, platform::ManagedObject *b) {
            return a->valueForKey(QStringLiteral("uniqueId")).toString() < b->valueForKey(QStringLiteral("uniqueId")).toString();
        }));
    if (!person)
        return records;
    for (const QString &kind : {QStringLiteral("Calls"), QStringLiteral("Chats"), QStringLiteral("Documents"),
                                QStringLiteral("Faxes")}) {
        for (platform::ManagedObject *record : person->recordsOfKind(kind)) {
            if (!records.contains(record))
                records.append(record);
        }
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
