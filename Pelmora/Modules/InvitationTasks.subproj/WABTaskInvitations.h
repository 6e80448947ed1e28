#pragma once

#include "WABUserIdentity.h"

#include <QList>
#include <QString>

class WBRKAttendee;
class WBRKTodo;

// Invitations of the user's own tasks: the REQUEST to all attendees or to
// one, the REPLY to an organizer, and the flags marked on the task
// afterwards. The messages are built here with libical; the events
// module's invitation sender mails them (reached by class name, see
// WABTaskInvitationSending).
namespace WABTaskInvitations {

// The task an invitation is about: the source of a generated occurrence.
WBRKTodo *taskConcerned(WBRKTodo *selected);

// Before an invitation to all: participation "none" (20025) becomes "needs
// action" (20018), except for attendees of role "none" (20044).
void prepareAttendees(const QList<WBRKAttendee *> &attendees);

// The REQUEST text of the task, the user as organizer; empty on failure.
QString requestText(WBRKTodo *task, const QString &organizerEmail, const QString &organizerName);
// The REPLY text of the task for the attendee alone; empty on failure.
QString replyText(WBRKTodo *task, WBRKAttendee *attendee);

struct Organizer
{
    QString email;
    QString name;
};

// Hands the invitation (or the update) for every attendee to the sender,
// which clears the task's invitation and update flags once the message is
// sent. False when nothing was handed over.
bool sendToAll(WBRKTodo *selected, bool update, const Organizer &organizer, const QString &templateName = {});
// Sends to one attendee: the invitation while one is due, else the update.
bool sendToAttendee(WBRKTodo *selected, WBRKAttendee *attendee, const Organizer &organizer);
// The attendee's reply to the organizer; the sender marks the task answered
// once the reply is sent.
bool replyToOrganizer(WBRKTodo *selected, WBRKAttendee *attendee, const QString &templateName = {});

} // namespace WABTaskInvitations
