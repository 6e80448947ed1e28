#include "WCMKContactSource.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QMutex>

namespace {

// Reads the user's address book directly.
class AddressBookContactSource : public WCMKContactSource
{
public:
    platform::ABAddressBook *book() const { return platform::ABAddressBook::sharedAddressBook(); }

    QString meUniqueId() const override
    {
        const platform::ABPersonPtr me = book() ? book()->me() : nullptr;
        return me ? me->uniqueId() : QString();
    }
    QStringList personUniqueIds() const override
    {
        QStringList ids;
        if (book()) {
            for (const platform::ABPersonPtr &person : book()->people())
                ids << person->uniqueId();
        }
        return ids;
    }
    bool hasPerson(const QString &uniqueId) const override
    {
        return book() && book()->recordForUniqueId(uniqueId) != nullptr;
    }
    QStringList emailAddresses(const QString &uniqueId) const override
    {
        const platform::ABRecordPtr record = book() ? book()->recordForUniqueId(uniqueId) : nullptr;
        QStringList addresses;
        if (!record)
            return addresses;
        if (const auto values = platform::ABMultiValue::fromVariant(record->valueForProperty(platform::kABEmailProperty))) {
            for (const QVariant &value : values->values())
                addresses << value.toString();
        }
        return addresses;
    }
    QString displayName(const QString &uniqueId) const override
    {
        const platform::ABRecordPtr record = book() ? book()->recordForUniqueId(uniqueId) : nullptr;
        if (!record)
            return {};
        const QString name = QStringList{record->valueForProperty(platform::kABFirstNameProperty).toString(),
                                         record->valueForProperty(platform::kABLastNameProperty).toString()}
                                 .join(QLatin1Char(' '))
                                 .trimmed();
        return name.isEmpty() ? record->valueForProperty(platform::kABOrganizationProperty).toString() : name;
    }
    QStringList uniqueIdsWithInstantAddress(const QString &property, const QString &screenName) const override
    {
        QStringList ids;
        if (!book())
            return ids;
        for (const platform::ABPersonPtr &person : book()->people()) {
            const auto values = platform::ABMultiValue::fromVariant(person->valueForProperty(property));
            if (!values)
                continue;
            for (const QVariant &value : values->values()) {
                if (value.toString().compare(screenName, Qt::CaseInsensitive) == 0) {
                    ids << person->uniqueId();
                    break;
                }
            }
        }
        return ids;
    }
    QStringList changeNotificationNames() const override
    {
        return {platform::kABDatabaseChangedNotification, platform::kABDatabaseChangedExternallyNotification};
    }
};

QMutex s_lock;
std::unique_ptr<WCMKContactSource> s_source;

} // namespace

WCMKContactSource::~WCMKContactSource() = default;

WCMKContactSource *WCMKContactSource::shared()
{
    QMutexLocker locker(&s_lock);
    if (!s_source)
        s_source = std::make_unique<AddressBookContactSource>();
    return s_source.get();
}

void WCMKContactSource::setShared(std::unique_ptr<WCMKContactSource> source)
{
    QMutexLocker locker(&s_lock);
    s_source = std::move(source);
}
