#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QSet>

namespace platform {
class ManagedObjectContext;
}

// A contact of the address book as the communication store sees it ("Person"
// rows): per kind the communications the person received (in set) and sent
// (out set), each with a counter that always equals the set's size, whichever
// side of the relationship changed.
class WCMKCorePerson : public platform::ManagedObject
{
    Q_OBJECT
public:
    // The row of people that match no contact, made when missing.
    static WCMKCorePerson *otherPerson(platform::ManagedObjectContext *context = nullptr);
    // The row of the "me" card, or nullptr when the address book has no "me" card.
    static WCMKCorePerson *mePerson(platform::ManagedObjectContext *context = nullptr);
    static QList<WCMKCorePerson *> mePersons(platform::ManagedObjectContext *context = nullptr);

    QString uniqueId() const { return primitiveValueForKey(QStringLiteral("uniqueId")).toString(); }
    void setUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, QStringLiteral("uniqueId")); }
    // Whether the contact still exists; its names (empty without a contact).
    bool hasPerson() const;
    QString displayName() const;
    QString displayFullName() const;
    QString displayFullNameStartingWithFirstName() const;
    QString displayFullNameStartingWithName() const;
    QString displayOrganizationName() const;
    QString displayFullNameWithOrgName() const;
    QString displayOrgNameWithFullName() const;
    // The name a company's card shows first by its organization, any other
    // card by the person's name.
    QString fullName() const;
    // A value of the contact's card by address book property name; nothing
    // (and a log line) when the contact is gone.
    QVariant valueForProperty(const QString &property) const;

    // The kinds' relationships: "Calls", "Chats", "Documents", "Faxes", "Sms".
    static QStringList kinds();
    QList<platform::ManagedObject *> recordsOfKind(const QString &kind) const; // union of in and out
    QList<platform::ManagedObject *> calls() const { return recordsOfKind(QStringLiteral("Calls")); }
    QList<platform::ManagedObject *> chats() const { return recordsOfKind(QStringLiteral("Chats")); }
    QList<platform::ManagedObject *> documents() const { return recordsOfKind(QStringLiteral("Documents")); }
    QList<platform::ManagedObject *> faxes() const { return recordsOfKind(QStringLiteral("Faxes")); }
    QList<platform::ManagedObject *> sms() const { return recordsOfKind(QStringLiteral("Sms")); }
    // The e-mails of the contact's addresses: those it received, those it
    // sent, and both.
    QList<platform::ManagedObject *> inEmails() const;
    QList<platform::ManagedObject *> outEmails() const;
    QList<platform::ManagedObject *> emails() const;
    // Every communication the person received (in), sent (out), or both,
    // e-mails included.
    QList<platform::ManagedObject *> inRecords() const;
    QList<platform::ManagedObject *> outRecords() const;
    QList<platform::ManagedObject *> records() const;

    // "in" + kind + "Count", e.g. countForKey("inCalls").
    int countForKey(const QString &setKey) const;

    QVariant valueForKey(const QString &key) const override;
    void didChangeValueForKeyWithSetMutation(const QString &key, platform::SetMutation mutation,
                                             const QList<platform::ManagedObject *> &objects) override;
    void didChangeValueForKey(const QString &key) override;

private:
    // The distinct union of these sets of the contact's e-mail address rows.
    QList<platform::ManagedObject *> emailsOfSets(const QStringList &sets) const;
};
