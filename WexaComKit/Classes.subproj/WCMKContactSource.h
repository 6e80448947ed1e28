#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// What the communication records need of the contact store: the "me" card,
// the e-mail addresses and instant-messaging screen names of contacts, and the
// names of the notifications the store posts through the notification centre
// when contacts change (their user info carries the lists of inserted, updated
// and deleted unique ids under kABInsertedRecords, kABUpdatedRecords and
// kABDeletedRecords).
//
// The shared source reads the user's contact store; tests put in their own.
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
};
