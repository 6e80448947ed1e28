#include "WABTaskPendingInvitations.h"

#include "WABEventInvitationRows.h"
#include "WABInvitationFetch.h"
#include "WABServices.h"
#include "WABTaskInvitationController.h"
#include "WABTaskInvitationDeletion.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"


WABPendingInvitationsList::Kind WABTaskPendingInvitations::kind(WBRKTodoManager *manager)
{
    QPointer<WBRKTodoManager> store(manager);
    Kind kind;
    kind.rows = WABTaskInvitationController::rows();
    kind.stringsContext = "TasksStrings";
    kind.fetch = [store] {
        if (!store)
            return QList<WBRKCalendarElement *>();
        return WABInvitationFetch::newestFirst(store->managedObjectContext(), QStringLiteral("Todo"),
                                               WABEventInvitationRows::pendingPredicate(), {store->primaryStore()});
    };
    kind.open = [](WBRKCalendarElement *element) {
        WABServices::send(QStringLiteral("WABTaskLocalWindowController"), "openInSeparateWindowWithTask",
                          Q_ARG(QObject *, element));
    };
    kind.deleteRow = [store](WBRKCalendarElement *element, const WABUserIdentity &me) {
        auto *task = qobject_cast<WBRKTodo *>(element);
        return task && store
            && WABTaskInvitationDeletion::deleteRow(task, store, me, WABTaskInvitationDeletion::Form::PendingList)
            != WABTaskInvitationDeletion::Outcome::Cancelled;
    };
    return kind;
}

WABTaskPendingInvitations::WABTaskPendingInvitations(WBRKTodoManager *store, QWidget *parent)
    : WABPendingInvitationsList(kind(store), parent)
{
    reload();
}

QList<WBRKTodo *> WABTaskPendingInvitations::invitations() const
{
    QList<WBRKTodo *> list;
    for (WBRKCalendarElement *element : elements())
        if (auto *task = qobject_cast<WBRKTodo *>(element))
            list << task;
    return list;
}
