#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// What the communication records need of the contact store: the "me" card,
// the e-mail addresses and instant-messaging screen names of contacts, and the
// names of the notifications the store posts through the notification centre
// when contacts change (their user info carries the inserted, updated and
// deleted records under kWCKInsertedRecords, kWCKUpdatedRecords and
// kWCKDeletedRecords; see WCMKContactSource::changedIds).
//
// The shared source reads the shared WCKAddressBook; tests put in their own.
class WCMKContactSource
{
public:
    virtual ~WCMKContactSource();

    static WCMKContactSource *shared();
    // Replaces the shared source (nullptr: the contact store again).
    static void setShared(std::unique_ptr<WCMKContactSource> source);

    // Empty when there is no "me" card.
    virtual QString meUniqueId() const = 0;
    virtual QStringList personUniqueIds() const = 0;
    virtual bool hasPerson(const QString &uniqueId) const = 0;
    virtual QStringList emailAddresses(const QString &uniqueId) const = 0;
    virtual QString displayName(const QString &uniqueId) const = 0;
    // Contacts whose instant-messaging address of the property (kABAIMInstantProperty,
    // kABJabberInstantProperty) equals the screen name, ignoring case.
    virtual QStringList uniqueIdsWithInstantAddress(const QString &property, const QString &screenName) const = 0;
    virtual QStringList changeNotificationNames() const = 0;
    // Whether the card is a company's (its kABPersonFlags say so).
    virtual bool isCompany(const QString &uniqueId) const
    {
        Q_UNUSED(uniqueId);
        return false;
    }
    // The forms of a contact's name the contact store gives.
    enum class NameForm {
        FullName,
        FullNameStartingWithFirstName,
        FullNameStartingWithName,
        OrganizationName,
        FullNameWithOrgName,
        OrgNameWithFullName,
    };
    // The contact's name in that form; empty without the contact.
    virtual QString name(const QString &uniqueId, NameForm form) const
    {
        Q_UNUSED(form);
        return displayName(uniqueId);
    }
    // A value of the contact's card by its address book property name
    // (kABPersonFlags, kABEmailProperty ...); nothing without the contact.
    virtual QVariant valueForProperty(const QString &uniqueId, const QString &property) const
    {
        Q_UNUSED(uniqueId);
        Q_UNUSED(property);
        return {};
    }
    // The contact's phone numbers.
    virtual QStringList phoneNumbers(const QString &uniqueId) const
    {
        Q_UNUSED(uniqueId);
        return {};
    }
    // The name a list of people shows for the contact: a company's name
    // then its contact's, a person's name then their company's.
    virtual QString listName(const QString &uniqueId) const { return displayName(uniqueId); }
    // The contact's whole card as one text: its display name, a line break,
    // then every value it holds; what the edition's people search looks in.
    virtual QString flatText(const QString &uniqueId) const
    {
        return (QStringList{displayName(uniqueId)} + emailAddresses(uniqueId) + phoneNumbers(uniqueId)
                + postalAddresses(uniqueId))
            .join(QLatin1Char('\n'));
    }
    // What the communication center's people filter searches, each text
    // tested on its own: the whole card flattened, then the labels of its
    // custom fields joined by new lines when it has any.
    virtual QStringList searchTexts(const QString &uniqueId) const
    {
        return {(QStringList{displayName(uniqueId)} + emailAddresses(uniqueId)).join(QLatin1Char('\n'))};
    }
    // The contact's postal addresses as printed on an envelope, in the
    // card's order, and the primary one of them.
    virtual QStringList postalAddresses(const QString &uniqueId) const
    {
        Q_UNUSED(uniqueId);
        return {};
    }
    virtual QString primaryPostalAddress(const QString &uniqueId) const { return postalAddresses(uniqueId).value(0); }
    // The number to offer for the contact: its number under the first of the
    // labels it has, else its primary number, else its first; empty for none.
    virtual QString phoneNumberToOffer(const QString &uniqueId, const QStringList &preferredLabels) const
    {
        Q_UNUSED(preferredLabels);
        return phoneNumbers(uniqueId).value(0);
    }
    // The groups of the store, plain groups before smart ones, then by name,
    // each with its members' unique ids.
    struct Group
    {
        QString uniqueId;
        QString name;
        QStringList members;
        bool smart = false; // a group whose members a search gives
    };
    virtual QList<Group> groups() const { return {}; }

    // The unique ids a change notification lists under a records key
    // (kWCKInsertedRecords, ...) and under the address book's matching id-list
    // key (kABInsertedRecords, ...), which the store passes on: each id once.
    // Both are read so that a record the store no longer holds is not missed.
    static QStringList changedIds(const QVariantMap &userInfo, const QString &recordsKey, const QString &idsKey);
};

// The texts of an address book multi-value (e-mail addresses, screen names).
QStringList wcmkMultiValueTexts(const QVariant &value);
