#pragma once

#include <QList>
#include <QString>

class WBRKAttendee;
class WBRKCalendarElement;

// Invitations of the user's own tasks and events: the REQUEST to all
// attendees or to one, the REPLY to an organizer, and the flags marked on
// the record afterwards. The messages are built here with libical; the
// program's invitation sender mails them (reached by class name, see
// WABInvitationSending).
namespace WABCalendarInvitations {

// The record an invitation is about: the source of a generated occurrence.
WBRKCalendarElement *concerned(WBRKCalendarElement *selected);

// Before an invitation to all: participation "none" (20025) becomes "needs
// action" (20018), except for attendees of role "none" (20044).
void prepareAttendees(const QList<WBRKAttendee *> &attendees);

// The REQUEST text of the record's series (an occurrence's source, then its
// detached occurrences), the user as organizer; empty on failure.
QString requestText(WBRKCalendarElement *element, const QString &organizerEmail, const QString &organizerName);
// The REPLY text of the record's series: the source for the attendee alone,
// then its detached occurrences; empty on failure.
QString replyText(WBRKCalendarElement *element, WBRKAttendee *attendee);

struct Organizer
{
    QString email;
    QString name;
};

// Hands the invitation (or the update) for every attendee to the sender,
// which clears the record's invitation and update flags once the message
// is sent. False when nothing was handed over.
bool sendToAll(WBRKCalendarElement *selected, bool update, const Organizer &organizer,
               const QString &templateName = {});
// Sends to one attendee: the invitation while one is due, else the update.
bool sendToAttendee(WBRKCalendarElement *selected, WBRKAttendee *attendee, const Organizer &organizer);
// The attendee's reply to the organizer; the sender marks the record
// answered once the reply is sent.
bool replyToOrganizer(WBRKCalendarElement *selected, WBRKAttendee *attendee, const QString &templateName = {});

} // namespace WABCalendarInvitations
