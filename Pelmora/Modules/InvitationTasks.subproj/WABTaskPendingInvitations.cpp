#include "WABTaskPendingInvitations.h"

#include "WABInvitationKindOf.h"
#include "WABTaskInvitationController.h"
#include "WABTaskInvitationDeletion.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

WABPendingInvitationsList::Kind WABTaskPendingInvitations::kind(WBRKTodoManager *store)
{
    Kind kind = WABInvitationKindOf<WBRKTodo, WBRKTodoManager>::pending(
        store, WABTaskInvitationController::rows(), "TasksStrings", QStringLiteral("WABTaskLocalWindowController"),
        "openInSeparateWindowWithTask", &WABTaskInvitationDeletion::deleteRow);
    // The task rows are a little lower than the events' (17 points, not 19).
    kind.rowHeight = 17;
    return kind;
}

WABTaskPendingInvitations::WABTaskPendingInvitations(WBRKTodoManager *store, QWidget *parent)
    : WABPendingInvitationsList(kind(store), parent)
{
    reload();
}

QList<WBRKTodo *> WABTaskPendingInvitations::invitations() const
{
    return WABInvitationKindOf<WBRKTodo, WBRKTodoManager>::recordsOf(elements());
}
