#pragma once

#include "WABInvitationDeletion.h"

class WBRKEvent;
class WBRKEventManager;
struct WABUserIdentity;

// Deleting a row of the events' invitations tab or pending invitations
// list (see WABInvitationDeletion): the invitation (the source of an
// occurrence) is deleted with its window closed and its alarms stopped, and
// the event store saved.
namespace WABEventInvitationDeletion {

using Form = WABInvitationDeletion::Form;
using Outcome = WABInvitationDeletion::Outcome;

Outcome deleteRow(WBRKEvent *row, WBRKEventManager *store, const WABUserIdentity &me, Form form);

// Declines the invitation to its organizer for the user's attendee (found
// by unique id or address) through the invitation sender. False when the
// user is not among its attendees or no message window could be opened.
bool notifyOrganizer(WBRKEvent *invitation, const WABUserIdentity &me);

} // namespace WABEventInvitationDeletion
