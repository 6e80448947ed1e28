#include "WABTaskLocalDetailsViewController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalKeyNoteController.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskQuestions.h"
#include "WABTasksString.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WABMetalOnOffButton.h"
#include "WCLKDetailsView.h"

#include "platform/ui/Alert.h"

namespace {

bool isSubscribed(const WBRKTodo *task)
{
    return task->objectForKey(QStringLiteral("subscribeInfo")) != nullptr;
}

} // namespace

WABTaskLocalDetailsViewController::WABTaskLocalDetailsViewController(WABTaskLocalController *list, QObject *parent)
    : WABTaskDetailsViewController(parent)
    , m_list(list)
{
    if (list)
        setTodoManager(list->todoManager());
}

WABTaskLocalDetailsViewController::~WABTaskLocalDetailsViewController() = default;

QObject *WABTaskLocalDetailsViewController::displayedTask() const
{
    return owner();
}

bool WABTaskLocalDetailsViewController::shouldEditDetailsView(WTKDetailsView *)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (!task || !m_list)
        return false;
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    auto refuse = [this] {
        if (editButton())
            editButton()->setState(false);
        return false;
    };
    if (isSubscribed(task)) {
        platform::AlertRequest request;
        request.messageText = WABTasksString("Read-only Task");
        request.informativeText = WABTasksString("You cannot modify this todo.");
        request.buttons = {WABTasksString("OK")};
        platform::Alert::run(request);
        return refuse();
    }
    if (!m_list->shouldEditDocument(this)) {
        windows->openTask(task);
        return refuse();
    }
    if (!task->isRecurrence() && !task->isInvitation()) {
        if (WBRKCalendarElement::isRuleSet(task->recurrence())) {
            if (!WABTaskQuestions::askChangeSource(true))
                return refuse();
        }
    } else if (task->isRecurrence()) {
        if (!task->isIcsDetached()) {
            const WABTaskQuestions::OccurrenceEdit choice = WABTaskQuestions::askEditOccurrence();
            if (choice == WABTaskQuestions::OccurrenceEdit::ThisOccurrence)
                return true;
            if (choice == WABTaskQuestions::OccurrenceEdit::Source && task->todo())
                windows->editTask(task->todo(), false, todoManager());
            return refuse();
        }
    } else {
        WABTaskQuestions::tellOrganizerOnly(false);
        return refuse();
    }
    if (windows->isEdited(task)) {
        windows->openTask(task);
        return refuse();
    }
    return true;
}

void WABTaskLocalDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (!task)
        return;
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    if (WCLKTaskKeyNoteController *card = windows->windowControllerForTask(task))
        card->editButtonSetEnabled(false);
    WBRKTodo *copy = m_copy.makeCopy(task);
    setEditedOwner(copy);
    unbindDetailsView();
    taskDetailsView()->disableDialogViews();
    bindDetailsViewToObject(copy);
}

void WABTaskLocalDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    WBRKTodoManager *store = todoManager();
    if (!task || !store)
        return;
    auto *copy = qobject_cast<WBRKTodo *>(editedOwner());
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    task->stopAlarms();
    if (task->isRecurrence() && !task->isIcsDetached()) {
        if (WBRKTodo *detached = store->detachFromSource(task)) {
            windows->reloadWindowFrom(detached);
            store->managedObjectContext()->deleteObject(task);
            store->managedObjectContext()->processPendingChanges();
            setOwner(detached);
            task = detached;
        }
    }
    if (WCLKTaskKeyNoteController *card = windows->windowControllerForTask(task))
        card->editButtonSetEnabled(true);
    if (copy && copy != task)
        m_copy.loadBack(task, store);
    task->startAlarms();
    setEditedOwner(owner());
    if (m_list)
        m_list->saveDocument(this);
    unbindDetailsView();
    if (owner()) {
        taskDetailsView()->enableDialogViews();
        bindDetailsViewToObject(owner());
    }
    setEditedOwner(nullptr);
    m_copy.reset();
}
