#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QSet>

namespace platform {
class ManagedObjectContext;
}

// One e-mail address of the communication store ("EmailPerson" rows), kept in
// lower case, with the e-mails it received and sent and their counters.
class WCMKCoreEmailPerson : public platform::ManagedObject
{
    Q_OBJECT
public:
    static WCMKCoreEmailPerson *otherPerson(platform::ManagedObjectContext *context = nullptr);
    // The rows of the "me" card's addresses, made when missing; empty without
    // a "me" card. Built again after the contact store reports a change of the
    // "me" card.
    static QList<WCMKCoreEmailPerson *> mePersons(platform::ManagedObjectContext *context = nullptr);

    QString address() const { return primitiveValueForKey(QStringLiteral("address")).toString(); }
    void setAddress(const QString &address);

    // The unique id of the contact owning this address (the one whose id sorts
    // first when several share it, which is logged); empty for the others
    // row and for an address no contact has.
    QString uniqueId() const;

    QList<platform::ManagedObject *> emails() const;
    // The e-mails of this address, with the calls, chats, documents and faxes
    // of the contact owning it (one contact when several do, and a log line).
    QList<platform::ManagedObject *> records() const;
    // The "Person" rows of the contacts owning this address; none is made.
    QSet<platform::ManagedObject *> matchingPersons() const;

    bool setValueForKey(const QVariant &value, const QString &key) override;
    void didChangeValueForKeyWithSetMutation(const QString &key, platform::SetMutation mutation,
                                             const QList<platform::ManagedObject *> &objects) override;
    void didChangeValueForKey(const QString &key) override;
};
