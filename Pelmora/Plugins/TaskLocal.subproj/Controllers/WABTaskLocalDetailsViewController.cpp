#include "WABTaskLocalDetailsViewController.h"
#include "WABAttendeeCopies.h"
#include "WABTaskInsertion.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalKeyNoteController.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskQuestions.h"
#include "WABTasksString.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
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

QStringList WABTaskLocalDetailsViewController::alarmTexts(const WBRKTodo *task)
{
    QStringList texts;
    for (const WBRKAlarm *alarm : task->alarms())
        texts << alarm->icsStringRepresentation();
    texts.sort();
    return texts;
}

WBRKTodo *WABTaskLocalDetailsViewController::makeCopy(WBRKTodo *task)
{
    m_editionStore = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
    m_editionStore->setShouldManageAlarms(false);
    if (!m_editionStore->isOpen()) {
        m_editionStore.reset();
        return task;
    }
    const WBRKIcalComponentPtr component = WABTaskInsertion::parseTask(task->icsStringRepresentation());
    if (!component)
        return task;
    WBRKManagedObjectContext *context = m_editionStore->managedObjectContext();
    auto *copy = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    context->assignObjectToPersistentStore(copy, m_editionStore->primaryStore());
    copy->loadFromComponent(component.get(), m_editionStore->primaryStore(), true, false, false);
    for (const WBRKAttendee *attendee : task->showAttendees())
        WABAttendeeCopies::copyTo(attendee, copy, context, m_editionStore->primaryStore());
    const WBRKTodo *categoryOwner = task->isRecurrence() && task->todo() ? task->todo() : task;
    copy->setCategoryIds(categoryOwner->categoryIds());
    if (!categoryOwner->primaryCategoryId().isEmpty())
        copy->setPrimaryCategoryId(categoryOwner->primaryCategoryId());
    return copy;
}

void WABTaskLocalDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (!task)
        return;
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    if (WCLKTaskKeyNoteController *card = windows->windowControllerForTask(task))
        card->editButtonSetEnabled(false);
    WBRKTodo *copy = makeCopy(task);
    m_alarmsAtStart = alarmTexts(copy);
    setEditedOwner(copy);
    unbindDetailsView();
    taskDetailsView()->disableDialogViews();
    bindDetailsViewToObject(copy);
}

void WABTaskLocalDetailsViewController::loadBack(WBRKTodo *copy, WBRKTodo *task)
{
    WBRKTodoManager *store = todoManager();
    const WBRKIcalComponentPtr component = WABTaskInsertion::parseTask(copy->icsStringRepresentation());
    if (!component || !store)
        return;
    const QString uniqueId = task->uniqueId();
    // The task's own alarms stay unless the edit changed them: read back
    // from a text, an alarm that runs a procedure would turn into a message.
    const bool alarmsChanged = alarmTexts(copy) != m_alarmsAtStart;
    const QList<WBRKAlarm *> own = alarmsChanged ? QList<WBRKAlarm *>() : task->alarms();
    task->removeAlarms(own);
    task->loadFromComponent(component.get(), store->primaryStore(), alarmsChanged, false, false);
    task->addAlarms(own);
    if (!uniqueId.isEmpty())
        task->setUniqueId(uniqueId);
    WBRKTodo *target = task->isRecurrence() && !task->isIcsDetached() && task->todo() ? task->todo() : task;
    const QList<WBRKAttendee *> old = target->attendees();
    for (WBRKAttendee *attendee : old) {
        target->removeAttendeesObject(attendee);
        store->managedObjectContext()->deleteObject(attendee);
    }
    for (const WBRKAttendee *attendee : copy->attendees())
        if (WABAttendeeCopies::namesSomeone(attendee))
            WABAttendeeCopies::copyTo(attendee, target, store->managedObjectContext(), store->primaryStore());
    task->startAlarms();
    target->setCategoryIds(copy->categoryIds());
    target->setPrimaryCategoryId(copy->primaryCategoryId());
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
        loadBack(copy, task);
    else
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
    m_editionStore.reset();
}
