#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;

// What the event and task inspectors ask of their delegate about
// invitations. The inspector's banners call the template forms when
// enableInvitationTemplates() answers true and the plain forms otherwise.
// An attendee travels as the record's attendee object (a QVariant as
// key-value coding takes it).
class WCLKInvitationProtocol
{
public:
    virtual ~WCLKInvitationProtocol() = default;

    virtual bool enableInvitationTemplates() const = 0;
    // The choices of participation status (an array controller), or null.
    virtual QObject *partStatusArrayController() const = 0;
    virtual void sendInvitationToAttendeesWithTemplate(const QString &templateName) = 0;
    virtual void sendUpdateToAttendeesWithTemplate(const QString &templateName) = 0;
    virtual void sendInvitationToAttendees() = 0;
    virtual void sendUpdateToAttendees() = 0;
    virtual void sendInvitationToAttendee(const QVariant &attendee) = 0;
    virtual void sendStatusToOrganizerWithAttendee(const QVariant &attendee) = 0;
    virtual void sendStatusToOrganizerWithAttendeeWithTemplate(const QVariant &attendee,
                                                               const QString &templateName) = 0;
    // The user among the attendees of the shown invitation; invalid when the
    // invitation does not list the user.
    virtual QVariant meAsAttendee() const = 0;
    virtual int numberOfAttendees() const = 0;
    virtual QString prettyPrintListOfAttendees() const = 0;

    // Optional: the template names the banners offer for invitations,
    // updates and replies; none by default.
    virtual QStringList invitationTemplates() const { return {}; }
    virtual QStringList invitationUpdateTemplates() const { return {}; }
    virtual QStringList attendeeRepliesTemplates() const { return {}; }

    // Optional: the user chose their own participation status (a status
    // code) in the attendee row: the delegate marks the shown invitation so
    // that the reply banner offers to send it.
    virtual void myStatusActivated(int status) { Q_UNUSED(status); }
    // Optional: mail to an attendee or the organizer (a checked mailbox).
    // True when the delegate sent it; otherwise the inspector opens a
    // "mailto:" message in the user's mail program.
    virtual bool sendMailTo(const QString &address)
    {
        Q_UNUSED(address);
        return false;
    }
};
