#pragma once

#include "WBRKIcalSupport.h"

#include "platform/objectstore/ManagedObject.h"

#include <QDateTime>
#include <QSet>

class WBRKTodo;
class WBRKEvent;

// One calendar user invited to a task or an event (entity "Attendee"):
// a contact of the contact store (by unique id) or a free address with a
// common name, with its role, participation status and reply request.
class WBRKAttendee : public platform::ManagedObject
{
    Q_OBJECT

public:
    explicit WBRKAttendee(QObject *parent = nullptr);

    QString uniqueId() const;
    // Stores the id and, when the contact store knows it, takes the contact's
    // name and primary e-mail; otherwise the stored ones stay.
    void setUniqueId(const QString &uniqueId);
    QString cn() const;
    void setCn(const QString &cn);
    QString email() const;
    // An empty address is stored as none; invalidEmail follows.
    void setEmail(const QString &email);
    QVariant role() const;
    void setRole(const QVariant &role);
    QVariant partStatus() const;
    void setPartStatus(const QVariant &partStatus);
    bool rsvp() const;         // YES when nothing is stored
    void setRsvp(bool rsvp);
    bool invalidEmail() const; // YES when nothing is stored
    void setInvalidEmail(bool invalid);
    QDateTime modificationDate() const;
    WBRKAttendee *delegateFrom() const;
    void setDelegateFrom(WBRKAttendee *attendee);
    WBRKAttendee *delegateTo() const;
    void setDelegateTo(WBRKAttendee *attendee);
    WBRKTodo *todo() const;
    void setTodo(WBRKTodo *todo);
    WBRKEvent *event() const;
    void setEvent(WBRKEvent *event);

    // The name to show: the contact's, else the common name, else the
    // address, else "Unknown person".
    QString displayName() const;

    // A new ATTENDEE property; the caller owns it.
    WBRKIcalPropertyPtr attendee() const { return _createAttendeeProperty(); }
    WBRKIcalPropertyPtr _createAttendeeProperty() const;
    QString icsStringRepresentation() const;

    static QSet<QString> keyPathsForValuesAffectingValueForKey(const QString &key);

    void awakeFromInsert() override;
    bool validateForInsert(platform::ObjectStoreError *error) override;
    bool validateForUpdate(platform::ObjectStoreError *error) override;
    // Removes an attendee without owner or of a reply copy; always true.
    bool validateConsistency(platform::ObjectStoreError *error, int fixInconsistency);

    bool setValueForKey(const QVariant &value, const QString &key) override;
};
