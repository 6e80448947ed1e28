#pragma once

class WBRKEvent;
class WBRKEventManager;
struct WABUserIdentity;

// Deleting a row of the invitations tab or of the pending invitations
// list. A reply copy goes without a question. An invitation asks "You were
// invited to this event": when the user is among its attendees (by unique
// id or by address) "Delete and Notify" declines it to the organizer
// through the invitation sender before deleting; otherwise the tab asks
// whether to delete, and the pending list warns that the organizer cannot
// be notified. The invitation (the source of an occurrence) is deleted with
// its window closed and its alarms stopped, and the store saved.
namespace WABEventInvitationDeletion {

enum class Form { InvitationsTab, PendingList };
enum class Outcome { Cancelled, LeftAlone, Deleted, DeletedAndNotified };

Outcome deleteRow(WBRKEvent *row, WBRKEventManager *store, const WABUserIdentity &me, Form form);

// Declines the invitation to its organizer for the user's attendee (found
// by unique id or address) through the invitation sender. False when the
// user is not among its attendees or no message window could be opened.
bool notifyOrganizer(WBRKEvent *invitation, const WABUserIdentity &me);

} // namespace WABEventInvitationDeletion
