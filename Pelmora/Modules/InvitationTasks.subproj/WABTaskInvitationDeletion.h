#pragma once

#include "WABInvitationDeletion.h"

class WBRKTodo;
class WBRKTodoManager;
struct WABUserIdentity;

// Deleting a row of the tasks' invitations tab or pending invitations pane
// (see WABInvitationDeletion): a reply copy goes at once; an invitation
// (the source of an occurrence) is deleted with its window closed and its
// alarms stopped, and the task store saved; "Delete and Notify" first
// declines it to the organizer for the user's attendee, found by unique id
// or by address.
namespace WABTaskInvitationDeletion {

using Form = WABInvitationDeletion::Form;
using Outcome = WABInvitationDeletion::Outcome;

Outcome deleteRow(WBRKTodo *row, WBRKTodoManager *store, const WABUserIdentity &me, Form form);

} // namespace WABTaskInvitationDeletion
