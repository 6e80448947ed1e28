#include "WCMKCorePerson.h"

#include "WCMKContactSource.h"
#include "WCMKConstants.h"
#include "WCMKPersonConverter.h"
#include "WCMKRecordManager.h"
#include "WCMKStoreSupport.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Log.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"

namespace {

platform::ManagedObjectContext *contextOr(platform::ManagedObjectContext *context)
{
    return context ? context : WCMKRecordManager::sharedInstance()->managedObjectContext();
}

bool isCountedSet(const QString &key)
{
    if (!key.startsWith(QLatin1String("in")) && !key.startsWith(QLatin1String("out")))
        return false;
    const QString kind = key.mid(key.startsWith(QLatin1String("in")) ? 2 : 3);
    return WCMKCorePerson::kinds().contains(kind);
}

WCMKCorePerson *rowWithUniqueId(platform::ManagedObjectContext *context, const QString &uniqueId, const char *what)
{
    const QList<platform::ManagedObject *> rows =
        WCMKStore::fetch(context, QStringLiteral("Person"), QStringLiteral("uniqueId == %@"), {uniqueId}, nullptr,
                         QStringLiteral("WCMKCorePerson,%1").arg(QString::fromLatin1(what)));
    if (rows.size() > 1) {
        if (qstrcmp(what, "otherPerson") == 0)
            platform::log(QStringLiteral("+[WCMKCorePerson otherPerson] - THERE ARE SEVERAL \"OTHERS\" PERSONS IN YOUR "
                                         "DATABASE, THIS SHOULD NOT BE POSSIBLE AND MAY LEAD TO STRANGE RESULTS! PLEASE "
                                         "REPORT THIS BUG TO NORVALE!"));
        else
            platform::log(QStringLiteral("THERE ARE SEVERAL \"ME\" PERSONS IN YOUR DATABASE, DATABASE SEEMS TO BE "
                                         "CORRUPTED !!!, THIS SHOULD NOT BE POSSIBLE AND MAY LEAD TO STRANGE RESULTS! "
                                         "PLEASE REPORT THIS BUG TO NORVALE!"));
    }
    if (!rows.isEmpty())
        return qobject_cast<WCMKCorePerson *>(rows.last());
    auto *row = context->insertNewObject<WCMKCorePerson>(QStringLiteral("Person"));
    if (row)
        row->setUniqueId(uniqueId);
    return row;
}

} // namespace

QStringList WCMKCorePerson::kinds()
{
    static const QStringList names{QStringLiteral("Calls"), QStringLiteral("Chats"), QStringLiteral("Documents"),
                                   QStringLiteral("Faxes"), QStringLiteral("Sms")};
    return names;
}

WCMKCorePerson *WCMKCorePerson::otherPerson(platform::ManagedObjectContext *context)
{
    context = contextOr(context);
    WCMKStoreCache *cache = WCMKStoreCache::forContext(context);
    if (!cache)
        return nullptr;
    if (auto *row = qobject_cast<WCMKCorePerson *>(cache->otherPerson.data()); row && row->managedObjectContext())
        return row;
    WCMKCorePerson *row = rowWithUniqueId(context, kWCMKOthersUniqueId, "otherPerson");
    cache->otherPerson = row;
    return row;
}

WCMKCorePerson *WCMKCorePerson::mePerson(platform::ManagedObjectContext *context)
{
    context = contextOr(context);
    WCMKStoreCache *cache = WCMKStoreCache::forContext(context);
    if (!cache)
        return nullptr;
    if (auto *row = qobject_cast<WCMKCorePerson *>(cache->mePerson.data()); row && row->managedObjectContext())
        return row;
    // No "me" card is an ordinary state of the address book: answer none and
    // cache nothing, so a "me" card chosen later is found.
    const QString me = WCMKContactSource::shared()->meUniqueId();
    if (me.isEmpty())
        return nullptr;
    WCMKCorePerson *row = rowWithUniqueId(context, me, "mePerson");
    cache->mePerson = row;
    return row;
}

QList<WCMKCorePerson *> WCMKCorePerson::mePersons(platform::ManagedObjectContext *context)
{
    if (WCMKCorePerson *me = mePerson(context))
        return {me};
    return {};
}

bool WCMKCorePerson::hasPerson() const
{
    return WCMKContactSource::shared()->hasPerson(uniqueId());
}

QString WCMKCorePerson::displayName() const
{
    return WCMKContactSource::shared()->displayName(uniqueId());
}

QString WCMKCorePerson::displayFullName() const
{
    return WCMKContactSource::shared()->name(uniqueId(), WCMKContactSource::NameForm::FullName);
}

QString WCMKCorePerson::displayFullNameStartingWithFirstName() const
{
    return WCMKContactSource::shared()->name(uniqueId(), WCMKContactSource::NameForm::FullNameStartingWithFirstName);
}

QString WCMKCorePerson::displayFullNameStartingWithName() const
{
    return WCMKContactSource::shared()->name(uniqueId(), WCMKContactSource::NameForm::FullNameStartingWithName);
}

QString WCMKCorePerson::displayOrganizationName() const
{
    return WCMKContactSource::shared()->name(uniqueId(), WCMKContactSource::NameForm::OrganizationName);
}

QString WCMKCorePerson::displayFullNameWithOrgName() const
{
    return WCMKContactSource::shared()->name(uniqueId(), WCMKContactSource::NameForm::FullNameWithOrgName);
}

QString WCMKCorePerson::displayOrgNameWithFullName() const
{
    return WCMKContactSource::shared()->name(uniqueId(), WCMKContactSource::NameForm::OrgNameWithFullName);
}

QString WCMKCorePerson::fullName() const
{
    const qint64 flags = WCMKContactSource::shared()->valueForProperty(uniqueId(), platform::kABPersonFlags).toLongLong();
    return (flags & platform::kABShowAsMask) == platform::kABShowAsCompany ? displayOrgNameWithFullName()
                                                                           : displayFullNameWithOrgName();
}

QVariant WCMKCorePerson::valueForProperty(const QString &property) const
{
    if (!hasPerson()) {
        platform::log(QStringLiteral("-[WCMKCorePerson valueForProperty:] - person can not be found in the AddressBook! "
                                     "will return nil"));
        return {};
    }
    return WCMKContactSource::shared()->valueForProperty(uniqueId(), property);
}

QList<platform::ManagedObject *> WCMKCorePerson::recordsOfKind(const QString &kind) const
{
    QList<platform::ManagedObject *> records = objectsForKey(QStringLiteral("out") + kind);
    for (platform::ManagedObject *record : objectsForKey(QStringLiteral("in") + kind)) {
        if (!records.contains(record))
            records.append(record);
    }
    return records;
}

namespace {

void appendMissing(QList<platform::ManagedObject *> &records, const QList<platform::ManagedObject *> &more)
{
    for (platform::ManagedObject *record : more) {
        if (!records.contains(record))
            records.append(record);
    }
}

} // namespace

QList<platform::ManagedObject *> WCMKCorePerson::emailsOfSets(const QStringList &sets) const
{
    QList<platform::ManagedObject *> emails;
    for (platform::ManagedObject *address : WCMKPersonConverter::sharedInstance()->emailPersonsForPerson(uniqueId())) {
        for (const QString &set : sets)
            appendMissing(emails, address->objectsForKey(set));
    }
    return emails;
}

QList<platform::ManagedObject *> WCMKCorePerson::inEmails() const
{
    return emailsOfSets({QStringLiteral("inEmails")});
}

QList<platform::ManagedObject *> WCMKCorePerson::outEmails() const
{
    return emailsOfSets({QStringLiteral("outEmails")});
}

QList<platform::ManagedObject *> WCMKCorePerson::emails() const
{
    return emailsOfSets({QStringLiteral("outEmails"), QStringLiteral("inEmails")});
}

QList<platform::ManagedObject *> WCMKCorePerson::inRecords() const
{
    QList<platform::ManagedObject *> records = inEmails();
    for (const QString &kind : kinds())
        appendMissing(records, objectsForKey(QStringLiteral("in") + kind));
    return records;
}

QList<platform::ManagedObject *> WCMKCorePerson::outRecords() const
{
    QList<platform::ManagedObject *> records = outEmails();
    for (const QString &kind : kinds())
        appendMissing(records, objectsForKey(QStringLiteral("out") + kind));
    return records;
}

QList<platform::ManagedObject *> WCMKCorePerson::records() const
{
    QList<platform::ManagedObject *> records = emails();
    for (const QString &kind : kinds())
        appendMissing(records, recordsOfKind(kind));
    return records;
}

int WCMKCorePerson::countForKey(const QString &setKey) const
{
    return primitiveValueForKey(setKey + QStringLiteral("Count")).toInt();
}

QVariant WCMKCorePerson::valueForKey(const QString &key) const
{
    for (const QString &kind : kinds()) {
        if (key.compare(kind, Qt::CaseInsensitive) == 0)
            return WCMKStore::objectList(recordsOfKind(kind));
    }
    return ManagedObject::valueForKey(key);
}

void WCMKCorePerson::didChangeValueForKeyWithSetMutation(const QString &key, platform::SetMutation mutation,
                                                         const QList<platform::ManagedObject *> &objects)
{
    // Every change of a counted set, from this side or from the record's
    // side, passes here: the counter follows the set.
    if (isCountedSet(key))
        WCMKStore::syncSetCounter(this, key);
    ManagedObject::didChangeValueForKeyWithSetMutation(key, mutation, objects);
}

void WCMKCorePerson::didChangeValueForKey(const QString &key)
{
    if (isCountedSet(key))
        WCMKStore::syncSetCounter(this, key);
    ManagedObject::didChangeValueForKey(key);
}
