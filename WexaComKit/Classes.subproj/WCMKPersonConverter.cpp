#include "WCMKPersonConverter.h"

#include "WCMKContactSource.h"
#include "WCMKRecordManager.h"
#include "WCMKStoreSupport.h"

#include "WCKGlobals.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QMutex>

#include <algorithm>

namespace {
QMutex s_converterLock;

// The shared converter. The notification center it observes is made first,
// so that at the end of the process the converter goes before the center:
// its destructor still unregisters from it.
std::unique_ptr<WCMKPersonConverter> &sharedConverter()
{
    platform::NotificationCenter::defaultCenter();
    static std::unique_ptr<WCMKPersonConverter> converter;
    return converter;
}

bool isPersonId(const QString &uniqueId)
{
    return uniqueId.contains(QLatin1String(":ABPerson"));
}
} // namespace

WCMKPersonConverter *WCMKPersonConverter::sharedInstance()
{
    QMutexLocker locker(&s_converterLock);
    std::unique_ptr<WCMKPersonConverter> &converter = sharedConverter();
    if (!converter)
        converter = std::make_unique<WCMKPersonConverter>();
    return converter.get();
}

void WCMKPersonConverter::resetSharedInstance()
{
    std::unique_ptr<WCMKPersonConverter> previous;
    QMutexLocker locker(&s_converterLock);
    previous = std::move(sharedConverter());
}

WCMKPersonConverter::WCMKPersonConverter()
{
    if (platform::ManagedObjectContext *context = WCMKRecordManager::sharedInstance()->managedObjectContext()) {
        connect(context, &platform::ManagedObjectContext::objectsDidChange, this,
                [this](const platform::ContextNotification &notification) {
                    for (platform::ManagedObject *object : notification.deletedObjects)
                        m_cachedEmailPersons.remove(object);
                });
        // Rows of a context that goes away must not stay cached.
        connect(context, &QObject::destroyed, this, [this] { m_cachedEmailPersons.clear(); });
    }
}

WCMKPersonConverter::~WCMKPersonConverter()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void WCMKPersonConverter::enterPerson(const QString &uniqueId, bool *changed)
{
    QStringList addresses;
    for (const QString &address : WCMKContactSource::shared()->emailAddresses(uniqueId)) {
        const QString lower = address.toLower();
        if (lower.isEmpty() || addresses.contains(lower))
            continue;
        addresses << lower;
        QSet<QString> &owners = (*m_table)[lower];
        if (!owners.contains(uniqueId)) {
            owners.insert(uniqueId);
            if (changed)
                *changed = true;
        }
    }
    m_addressesOfPerson.insert(uniqueId, addresses);
}

bool WCMKPersonConverter::forgetPerson(const QString &uniqueId)
{
    const QStringList addresses = m_addressesOfPerson.take(uniqueId);
    bool removed = false;
    for (const QString &address : addresses) {
        auto it = m_table->find(address);
        if (it == m_table->end())
            continue;
        removed = it->remove(uniqueId) || removed;
        if (it->isEmpty())
            m_table->erase(it);
    }
    return removed;
}

void WCMKPersonConverter::buildEmailAddressToWCKPersons()
{
    if (m_table)
        return;
    m_table.emplace();
    for (const QString &uniqueId : WCMKContactSource::shared()->personUniqueIds())
        enterPerson(uniqueId, nullptr);
    for (const QString &name : WCMKContactSource::shared()->changeNotificationNames()) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, name, nullptr, [this](const platform::Notification &notification) { databaseChanged(notification.userInfo); });
    }
}

void WCMKPersonConverter::databaseChanged(const QVariantMap &userInfo)
{
    if (!m_table)
        return;
    bool changed = false;
    for (const QString &uniqueId : WCMKContactSource::changedIds(userInfo, kWCKInsertedRecords, platform::kABInsertedRecords)) {
        if (isPersonId(uniqueId))
            enterPerson(uniqueId, &changed);
    }
    // An updated contact is entered again from scratch, so removed addresses
    // leave the table. The lists that show contacts by address reload when a
    // contact gained or lost an address, not when its addresses stayed the same.
    for (const QString &uniqueId : WCMKContactSource::changedIds(userInfo, kWCKUpdatedRecords, platform::kABUpdatedRecords)) {
        if (!isPersonId(uniqueId))
            continue;
        QStringList before = m_addressesOfPerson.value(uniqueId);
        forgetPerson(uniqueId);
        enterPerson(uniqueId, nullptr);
        QStringList after = m_addressesOfPerson.value(uniqueId);
        before.sort();
        after.sort();
        changed = changed || before != after;
    }
    for (const QString &uniqueId : WCMKContactSource::changedIds(userInfo, kWCKDeletedRecords, platform::kABDeletedRecords)) {
        if (isPersonId(uniqueId))
            changed = forgetPerson(uniqueId) || changed;
    }
    if (changed)
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("ReloadBrowser"), this);
}

QSet<QString> WCMKPersonConverter::wckPersonsForEmailAddress(const QString &address)
{
    buildEmailAddressToWCKPersons();
    return m_table->value(address.toLower());
}

QVariantList WCMKPersonConverter::wckPersonsForEmailAddresses(const QStringList &addresses, const QVariant &notFoundMarker)
{
    buildEmailAddressToWCKPersons();
    QVariantList result;
    for (const QString &address : addresses) {
        const QSet<QString> owners = m_table->value(address.toLower());
        if (owners.isEmpty()) {
            result << notFoundMarker;
        } else {
            QStringList ids(owners.cbegin(), owners.cend());
            ids.sort();
            result << ids;
        }
    }
    return result;
}

QList<platform::ManagedObject *> WCMKPersonConverter::emailPersonsForPerson(const QString &personUniqueId)
{
    QStringList addresses;
    for (const QString &address : WCMKContactSource::shared()->emailAddresses(personUniqueId))
        addresses << address.toLower();
    if (addresses.isEmpty())
        return {};
    bool fetched = false;
    platform::ObjectStoreError failure;
    const QList<platform::ManagedObject *> rows =
        WCMKStore::fetch(WCMKRecordManager::sharedInstance()->managedObjectContext(), QStringLiteral("EmailPerson"),
                         QStringLiteral("address IN %@"), {addresses}, &fetched,
                         QStringLiteral("WCMKPersonConverter, emailPersonsForPerson:"), nullptr, &failure);
    // A failed read is told to the user and answers no rows.
    if (!fetched && failure.isError())
        WFKManagedObjectContextAdditions::presentError(failure);
    for (platform::ManagedObject *row : rows)
        m_cachedEmailPersons.insert(row);
    return rows;
}

QList<platform::ManagedObject *> WCMKPersonConverter::emailPersonsForPersons(const QStringList &personUniqueIds)
{
    QList<platform::ManagedObject *> rows;
    for (const QString &uniqueId : personUniqueIds) {
        for (platform::ManagedObject *row : emailPersonsForPerson(uniqueId)) {
            if (!rows.contains(row))
                rows << row;
        }
    }
    return rows;
}

QString WCMKPersonConverter::emailPersonForPerson(const QString &personUniqueId)
{
    QStringList addresses;
    for (platform::ManagedObject *row : emailPersonsForPerson(personUniqueId))
        addresses << row->valueForKey(QStringLiteral("address")).toString();
    std::sort(addresses.begin(), addresses.end());
    return addresses.value(0);
}
