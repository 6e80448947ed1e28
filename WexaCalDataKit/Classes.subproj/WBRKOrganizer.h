#pragma once

#include "WBRKIcalSupport.h"

#include "platform/objectstore/ManagedObject.h"

class WBRKAttendee;

// The organizer of a task or an event (entity "Organizer"), with its
// iCalendar ORGANIZER property.
class WBRKOrganizer : public platform::ManagedObject
{
    Q_OBJECT

public:
    explicit WBRKOrganizer(QObject *parent = nullptr);

    // The contact that organizes; setting it fills the name and address from
    // the contact store when the contact is known there.
    QString uniqueId() const;
    void setUniqueId(const QString &uniqueId);
    QString email() const;
    void setEmail(const QString &email);
    QString cn() const;
    void setCn(const QString &cn);
    // The calendar user acting for the organizer; only its e-mail is read.
    WBRKAttendee *sentBy() const;
    void setSentBy(WBRKAttendee *sentBy);
    bool invalidEmail() const; // YES until set
    void setInvalidEmail(bool invalid);

    // A new ORGANIZER property (CN, SENT-BY, ROLE=CHAIR); the caller owns it.
    WBRKIcalPropertyPtr organizer() const { return _createOrganizerProperty(); }
    WBRKIcalPropertyPtr _createOrganizerProperty() const;
    QString icsStringRepresentation() const;

    bool setValueForKey(const QVariant &value, const QString &key) override;
};
