#pragma once

#include "WBRKIcalPointers.h"

#include "WBRKCalendarUser.h"
#include "WBRKSelfCheckingRecord.h"

#include <QDateTime>
#include <QSet>

class WBRKTodo;
class WBRKEvent;

// One calendar user invited to a task or an event (entity "Attendee"):
// a contact of the contact store (by unique id) or a free address with a
// common name, with its role, participation status and reply request.
class WBRKAttendee : public WBRKSelfCheckingRecord<WBRKCalendarUser>
{
    Q_OBJECT

public:
    explicit WBRKAttendee(QObject *parent = nullptr);

    // An empty address is stored as none; invalidEmail follows.
    void setEmail(const QString &email) override;
    QVariant role() const;
    void setRole(const QVariant &role);
    QVariant partStatus() const;
    void setPartStatus(const QVariant &partStatus);
    bool rsvp() const;         // YES when nothing is stored
    void setRsvp(bool rsvp);
    QDateTime modificationDate() const;
    WBRKAttendee *delegateFrom() const;
    void setDelegateFrom(WBRKAttendee *attendee);
    WBRKAttendee *delegateTo() const;
    void setDelegateTo(WBRKAttendee *attendee);
    WBRKTodo *todo() const;
    void setTodo(WBRKTodo *todo);
    WBRKEvent *event() const;
    using QObject::event; // the accessor leaves QObject's event handler visible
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
    // Removes an attendee without owner or of a reply copy; always true.
    bool validateConsistency(platform::ObjectStoreError *error, int fixInconsistency) override;
};
