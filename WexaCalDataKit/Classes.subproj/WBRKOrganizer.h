#pragma once

#include "WBRKIcalPointers.h"

#include "WBRKCalendarUser.h"

class WBRKAttendee;

// The organizer of a task or an event (entity "Organizer"), with its
// iCalendar ORGANIZER property.
class WBRKOrganizer : public WBRKCalendarUser
{
    Q_OBJECT

public:
    explicit WBRKOrganizer(QObject *parent = nullptr);

    // The calendar user acting for the organizer; only its e-mail is read.
    WBRKAttendee *sentBy() const;
    void setSentBy(WBRKAttendee *sentBy);

    // A new ORGANIZER property (CN, SENT-BY, ROLE=CHAIR); the caller owns it.
    WBRKIcalPropertyPtr organizer() const { return _createOrganizerProperty(); }
    WBRKIcalPropertyPtr _createOrganizerProperty() const;
    QString icsStringRepresentation() const;
};
