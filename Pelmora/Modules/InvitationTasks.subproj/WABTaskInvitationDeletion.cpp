#include "WABTaskInvitationDeletion.h"

#include "WABCalendarInvitations.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalWindowController.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/Log.h"

namespace WABTaskInvitationDeletion {

Outcome deleteRow(WBRKTodo *row, WBRKTodoManager *store, const WABUserIdentity &me, Form form)
{
    if (!row || !store)
        return Outcome::LeftAlone;
    platform::log(QStringLiteral("*** delete task invitation ***"));
    WABInvitationDeletion::Kind kind;
    kind.stringsContext = "TasksStrings";
    kind.invitedMessage = "You were invited to this task";
    kind.noticeFormat = "You are going to delete the task \"%1\" you were invited to. Do you want to notify its "
                        "organizer that you decline it?";
    kind.invitationOf = [](WBRKCalendarElement *element) -> WBRKCalendarElement * {
        auto *task = qobject_cast<WBRKTodo *>(element);
        return task && task->isRecurrence() && task->todo() ? task->todo() : element;
    };
    kind.replyText = [](WBRKCalendarElement *element, WBRKAttendee *attendee) {
        return WABCalendarInvitations::replyText(element, attendee);
    };
    kind.remove = [store](WBRKCalendarElement *element) {
        auto *task = qobject_cast<WBRKTodo *>(element);
        WABTaskLocalWindowController::sharedInstance()->forceClosingWindowFor(task);
        task->stopAlarms();
        store->managedObjectContext()->deleteObject(task);
        store->saveToArchive();
    };
    kind.removeReply = [store](WBRKCalendarElement *element) {
        store->managedObjectContext()->deleteObject(element);
        store->saveToArchive();
    };
    return WABInvitationDeletion::deleteRow(row, kind, me, form);
}

} // namespace WABTaskInvitationDeletion
