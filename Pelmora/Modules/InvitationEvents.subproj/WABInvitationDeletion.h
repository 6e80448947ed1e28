#pragma once

#include <QString>

#include <functional>

class WBRKAttendee;
class WBRKCalendarElement;
struct WABUserIdentity;

// Deleting a row of an invitations tab or of a pending invitations list,
// for events and tasks alike. A reply copy goes without a question. An
// invitation asks "You were invited to this …": when the user is among its
// attendees (by unique id or by address, the rule of the row images)
// "Delete and Notify" declines it to the organizer through the invitation
// sender before deleting; otherwise the tab asks whether to delete, and
// the pending list warns that the organizer cannot be notified. Every
// question comes before any change: Cancel leaves everything as it was.
// What differs between events and tasks comes from the `Kind`.
namespace WABInvitationDeletion {

enum class Form { InvitationsTab, PendingList };
enum class Outcome { Cancelled, LeftAlone, Deleted, DeletedAndNotified };

struct Kind
{
    const char *stringsContext = "EventsStrings";
    const char *invitedMessage = "";  // "You were invited to this event"
    const char *noticeFormat = "";    // the three-button question, %1 the summary
    // Why the organizer cannot be told (the same words for events and tasks).
    const char *cannotNotifyText = "The organizer cannot be notified because you have deleted his invitation because "
                                   "no email address related to your \"me\" card can be found.";
    // The invitation a row stands for (an occurrence's source).
    std::function<WBRKCalendarElement *(WBRKCalendarElement *)> invitationOf;
    // The REPLY text declining the invitation for the attendee.
    std::function<QString(WBRKCalendarElement *, WBRKAttendee *)> replyText;
    // Deletes an invitation: closes its window, stops its alarms, saves.
    std::function<void(WBRKCalendarElement *)> remove;
    // Deletes a reply copy and saves.
    std::function<void(WBRKCalendarElement *)> removeReply;
};

Outcome deleteRow(WBRKCalendarElement *row, const Kind &kind, const WABUserIdentity &me, Form form);

// Declines the invitation to its organizer for the user's attendee (found
// by unique id or address) through the invitation sender. False when the
// user is not among its attendees or no message window could be opened.
bool notifyOrganizer(WBRKCalendarElement *invitation, const Kind &kind, const WABUserIdentity &me);

} // namespace WABInvitationDeletion
