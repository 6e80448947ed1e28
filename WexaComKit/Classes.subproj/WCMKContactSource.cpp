#include "WCMKContactSource.h"

#include "WCKGroup.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QMutex>

#include <algorithm>

QStringList wcmkMultiValueTexts(const QVariant &value)
{
    QStringList texts;
    if (const auto values = platform::ABMultiValue::fromVariant(value)) {
        for (const QVariant &entry : values->values())
            texts << entry.toString();
    }
    return texts;
}

namespace {

// Reads the contact store, which keeps itself current from the address book
// and posts its own change notifications.
class ContactStoreSource : public WCMKContactSource
{
public:
    static WCKAddressBook *store() { return WCKAddressBook::sharedAddressBook(); }
    static WCKPersonPtr person(const QString &uniqueId)
    {
        WCKAddressBook *book = store();
        return book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
    }

    QString meUniqueId() const override
    {
        const WCKPersonPtr me = store() ? store()->me() : nullptr;
        return me ? me->uniqueId() : QString();
    }
    QStringList personUniqueIds() const override
    {
        QStringList ids;
        if (store()) {
            for (const WCKPersonPtr &person : store()->people())
                ids << person->uniqueId();
        }
        return ids;
    }
    bool hasPerson(const QString &uniqueId) const override { return person(uniqueId) != nullptr; }
    QStringList emailAddresses(const QString &uniqueId) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        return found ? wcmkMultiValueTexts(found->valueForProperty(platform::kABEmailProperty)) : QStringList();
    }
    QString displayName(const QString &uniqueId) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        return found ? found->displayName() : QString();
    }
    QStringList uniqueIdsWithInstantAddress(const QString &property, const QString &screenName) const override
    {
        QStringList ids;
        if (!store())
            return ids;
        for (const WCKPersonPtr &person : store()->people()) {
            const QStringList names = wcmkMultiValueTexts(person->valueForProperty(property));
            const bool matches = std::any_of(names.cbegin(), names.cend(), [&screenName](const QString &name) {
                return name.compare(screenName, Qt::CaseInsensitive) == 0;
            });
            if (matches)
                ids << person->uniqueId();
        }
        return ids;
    }
    QStringList changeNotificationNames() const override
    {
        return {kWCKDatabaseChangedNotification, kWCKDatabaseChangedExternallyNotification};
    }
    bool isCompany(const QString &uniqueId) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        return found && found->isCompany();
    }
    QString name(const QString &uniqueId, NameForm form) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        if (!found)
            return {};
        switch (form) {
        case NameForm::FullName:
            return found->displayFullName();
        case NameForm::FullNameStartingWithFirstName:
            return found->displayFullNameStartingWithFirstName();
        case NameForm::FullNameStartingWithName:
            return found->displayFullNameStartingWithName();
        case NameForm::OrganizationName:
            return found->displayOrganizationName();
        case NameForm::FullNameWithOrgName:
            return found->displayFullNameWithOrgName();
        case NameForm::OrgNameWithFullName:
            return found->displayOrgNameWithFullName();
        }
        return {};
    }
    QVariant valueForProperty(const QString &uniqueId, const QString &property) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        return found ? found->valueForProperty(property) : QVariant();
    }
    QStringList phoneNumbers(const QString &uniqueId) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        return found ? wcmkMultiValueTexts(found->valueForProperty(platform::kABPhoneProperty)) : QStringList();
    }
    QString listName(const QString &uniqueId) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        if (!found)
            return {};
        return found->isCompany() ? found->displayOrgNameWithFullName() : found->displayFullNameWithOrgName();
    }
    QString flatText(const QString &uniqueId) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        return found ? found->flatStringRepresentation() : QString();
    }
    QStringList searchTexts(const QString &uniqueId) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        if (!found)
            return {};
        QStringList texts{flatText(uniqueId)};
        if (const auto fields = platform::ABMultiValue::fromVariant(found->valueForProperty(kWCKCustomFieldProperty));
            fields && fields->count() > 0)
            texts << fields->labels().join(QLatin1Char('\n'));
        return texts;
    }
    QStringList postalAddresses(const QString &uniqueId) const override
    {
        QStringList texts;
        const WCKPersonPtr found = person(uniqueId);
        const auto values = found ? platform::ABMultiValue::fromVariant(found->valueForProperty(platform::kABAddressProperty))
                                  : std::nullopt;
        if (!values)
            return texts;
        for (const QVariant &entry : values->values()) {
            const QString text = WCKPerson::prettyPrintAddress(entry.toMap());
            if (!text.isEmpty() && !texts.contains(text))
                texts << text;
        }
        return texts;
    }
    QString primaryPostalAddress(const QString &uniqueId) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        const auto values = found ? platform::ABMultiValue::fromVariant(found->valueForProperty(platform::kABAddressProperty))
                                  : std::nullopt;
        return values ? WCKPerson::prettyPrintAddress(values->primaryValue().toMap()) : QString();
    }
    QString phoneNumberToOffer(const QString &uniqueId, const QStringList &preferredLabels) const override
    {
        const WCKPersonPtr found = person(uniqueId);
        const auto numbers = found ? platform::ABMultiValue::fromVariant(found->valueForProperty(platform::kABPhoneProperty))
                                   : std::nullopt;
        if (!numbers || numbers->isEmpty())
            return {};
        for (const QString &label : preferredLabels) {
            for (int i = 0; i < numbers->count(); ++i) {
                if (numbers->labelAtIndex(i) == label && !numbers->valueAtIndex(i).toString().isEmpty())
                    return numbers->valueAtIndex(i).toString();
            }
        }
        const QString primary = numbers->primaryValue().toString();
        return primary.isEmpty() ? numbers->valueAtIndex(0).toString() : primary;
    }
    QList<Group> groups() const override
    {
        QList<WCKGroupPtr> found;
        if (store()) {
            for (const WCKRecordPtr &record : store()->groups()) {
                if (auto group = std::dynamic_pointer_cast<WCKGroup>(record))
                    found << group;
            }
        }
        std::stable_sort(found.begin(), found.end(), [](const WCKGroupPtr &a, const WCKGroupPtr &b) {
            return WCKGroupCompareTypeAndName(*a, *b) < 0;
        });
        QList<Group> result;
        for (const WCKGroupPtr &group : std::as_const(found)) {
            QStringList members;
            for (const WCKPersonPtr &person : group->members())
                members << person->uniqueId();
            result.append({group->uniqueId(), group->displayName(), members, group->isSmartGroup()});
        }
        return result;
    }
};

QMutex s_sourceLock;
std::unique_ptr<WCMKContactSource> s_source;

} // namespace

WCMKContactSource::~WCMKContactSource() = default;

WCMKContactSource *WCMKContactSource::shared()
{
    QMutexLocker locker(&s_sourceLock);
    if (!s_source)
        s_source = std::make_unique<ContactStoreSource>();
    return s_source.get();
}

void WCMKContactSource::setShared(std::unique_ptr<WCMKContactSource> source)
{
    QMutexLocker locker(&s_sourceLock);
    s_source = std::move(source);
}

QStringList WCMKContactSource::changedIds(const QVariantMap &userInfo, const QString &recordsKey, const QString &idsKey)
{
    QStringList ids;
    const QVariantList entries = userInfo.value(recordsKey).toList() + userInfo.value(idsKey).toList();
    for (const QVariant &entry : entries) {
        const WCKRecordPtr record = WCKRecordFromVariant(entry);
        const QString id = record ? record->uniqueId() : entry.toString();
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    }
    return ids;
}
