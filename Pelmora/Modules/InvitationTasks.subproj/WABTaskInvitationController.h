#pragma once

#include "WABInvitationTabOf.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

// The invitations tab under the task list (see WABInvitationTab), over the
// task store: the unanswered invitations among the first 20 selected tasks
// and the replies answering them, newest first. The filter is remembered
// under "3_TaskInvitsFilter", the table's sort under
// "3_TaskInvitationTableViewDescriptors"; calendar files dropped between rows (regular
// files of a bounded size, never tasks dragged from this program) go to the
// invitation receiver; Delete removes the selected row (see
// WABTaskInvitationDeletion); opening a reply opens the task it answers.
class WABTaskInvitationController : public WABInvitationTabOf<WBRKTodo, WBRKTodoManager>
{
    Q_OBJECT
public:
    explicit WABTaskInvitationController(WBRKTodoManager *store, QWidget *parent = nullptr);

    QWidget *invitTaskView() { return this; }
    QList<WBRKTodo *> tasks() const { return records(); }
    WBRKTodo *taskAt(int row) const { return recordAt(row); }
    void showRelatedTaskActivated() { showRelatedActivated(); }
    // At quit: stops following the contact store and keeps the table's sort.
    void applicationIsTerminating();

    // The rows' texts and images, shared with the pending invitations pane.
    static WABInvitationListModel::Rows rows();

    static const QString kFilterDefault; // "3_TaskInvitsFilter"
    static const QString kSortDefault;   // "3_TaskInvitationTableViewDescriptors"

private:
    static Kind kind(WBRKTodoManager *store);
};
