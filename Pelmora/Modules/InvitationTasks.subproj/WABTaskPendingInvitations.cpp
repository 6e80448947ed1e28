#include "WABTaskPendingInvitations.h"

#include "WABInvitationKindOf.h"
#include "WABTaskInvitationController.h"
#include "WABTaskInvitationDeletion.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

WABPendingInvitationsList::Kind WABTaskPendingInvitations::kind(WBRKTodoManager *store)
{
    return WABInvitationKindOf<WBRKTodo, WBRKTodoManager>::pending(
        store, WABTaskInvitationController::rows(), "TasksStrings", QStringLiteral("WABTaskLocalWindowController"),
        "openInSeparateWindowWithTask", &WABTaskInvitationDeletion::deleteRow);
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
