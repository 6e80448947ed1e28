#pragma once

#include <QString>
#include <QVariantList>

class QObject;

// What the inspectors and the modules ask of the program's invitation
// sender (registered by class name as "WABInvitationSender"): iTIP messages
// already built as iCalendar text are mailed through the message editor.
// The element is an event or a task record; attendees travel as record
// objects. Each answers whether a composition window was opened; the
// element's send flags change only once the message has been sent.
class WCLKInvitationSenderProtocol
{
public:
    virtual ~WCLKInvitationSenderProtocol() = default;

    // A REQUEST to the attendees (with an e-mail and a role other than "none").
    virtual bool sendInvitationToAttendees(const QVariantList &attendees, QObject *element, const QString &icsText,
                                           const QString &templateName) = 0;
    virtual bool sendUpdateToAttendees(const QVariantList &attendees, QObject *element, const QString &icsText,
                                       const QString &templateName) = 0;
    // The user's REPLY (the attendee is the user) to the element's organizer.
    virtual bool sendStatusToOrganizer(QObject *attendee, QObject *element, const QString &icsText,
                                       const QString &templateName) = 0;
};
