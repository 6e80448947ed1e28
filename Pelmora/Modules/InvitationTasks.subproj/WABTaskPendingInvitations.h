#pragma once

#include "WABPendingInvitationsList.h"

class WBRKTodo;
class WBRKTodoManager;

// The task invitations the user has not answered yet (see
// WABPendingInvitationsList), from the task store's own file: received,
// not answered, not a reply, not a generated occurrence; newest first.
// Opening a row shows its task in its own window; Delete removes the
// invitation, the whole recurring task for an occurrence (see
// WABTaskInvitationDeletion).
class WABTaskPendingInvitations : public WABPendingInvitationsList
{
    Q_OBJECT
public:
    explicit WABTaskPendingInvitations(WBRKTodoManager *store, QWidget *parent = nullptr);

    QList<WBRKTodo *> invitations() const;
    // The delete command of the pane.
    void deleteTaskInvitationActivated() { deleteSelectedRow(); }

private:
    static Kind kind(WBRKTodoManager *store);
};
