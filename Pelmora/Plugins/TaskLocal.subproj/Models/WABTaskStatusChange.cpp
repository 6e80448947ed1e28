#include "WABTaskStatusChange.h"
#include "WABTaskQuestions.h"
#include "WABTaskStatusRules.h"
#include "WABTasksString.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/ui/Alert.h"

namespace {

bool hasAttendees(const WBRKTodo *task)
{
    return task && !task->attendees().isEmpty();
}

bool isSource(const WBRKTodo *task)
{
    return !task->isRecurrence() && WBRKCalendarElement::isRuleSet(task->recurrence());
}

// The source's generated and detached occurrences, each once.
QList<WBRKTodo *> familyOf(const WBRKTodo *source)
{
    QList<WBRKTodo *> family = source->occurences();
    for (WBRKTodo *detached : source->recurtodos())
        if (!family.contains(detached))
            family << detached;
    return family;
}

} // namespace

WABTaskStatusChange::WABTaskStatusChange(WBRKTodoManager *store, Hooks hooks)
    : m_store(store)
    , m_hooks(std::move(hooks))
{
}

WABTaskStatusChange::RecurringAnswer WABTaskStatusChange::askRecurring() const
{
    platform::AlertRequest request;
    request.messageText = WABTasksString("Changing a recurring task");
    request.informativeText = WABTasksString("You are changing a recurring task. Do you want to change only this "
                                             "occurrence of the task, or all occurrences?");
    request.buttons = {WABTasksString("Only this task"), WABTasksString("Cancel"), WABTasksString("All tasks")};
    const int button = platform::Alert::run(request, m_hooks.alertParent).button;
    return button == 0 ? RecurringAnswer::OnlyThis : button == 2 ? RecurringAnswer::All : RecurringAnswer::Cancel;
}

bool WABTaskStatusChange::askSource() const
{
    return WABTaskQuestions::askChangeSource(false);
}

void WABTaskStatusChange::save() const
{
    if (m_store)
        m_store->saveToArchive();
}

WBRKTodo *WABTaskStatusChange::detach(WBRKTodo *occurrence)
{
    WBRKTodo *detached = m_store ? m_store->detachFromSource(occurrence) : nullptr;
    if (!detached)
        return nullptr;
    if (m_hooks.replaced)
        m_hooks.replaced(occurrence, detached);
    return detached;
}

WABTaskStatusChange::Result WABTaskStatusChange::applyStatus(int status, WBRKTodo *task, int oldStatus)
{
    Result result;
    if (!task || !m_store)
        return result;
    const bool oldSendUpdate = task->sendUpdate();
    auto cancel = [&] {
        task->setStatus(oldStatus);
        task->setSendUpdate(oldSendUpdate);
        save();
        result.cancelled = true;
        return result;
    };

    if (task->isRecurrence()) {
        WBRKTodo *source = task->todo();
        const bool attendees = hasAttendees(source);
        if (task->isIcsDetached()) {
            WABTaskStatusRules::applyCompletionAction(task, status);
            if (attendees)
                task->enableUpdate();
            save();
            return result;
        }
        switch (askRecurring()) {
        case RecurringAnswer::Cancel:
            return cancel();
        case RecurringAnswer::All:
            if (source) {
                source->setStatus(status);
                WABTaskStatusRules::applyCompletionAction(source, status);
                for (WBRKTodo *occurrence : source->occurences()) {
                    occurrence->setStatus(status);
                    WABTaskStatusRules::applyCompletionAction(occurrence, status);
                    if (attendees)
                        occurrence->setSendUpdate(true);
                }
                if (attendees)
                    source->setSendUpdate(true);
            }
            save();
            return result;
        case RecurringAnswer::OnlyThis: {
            WBRKTodo *detached = detach(task);
            if (!detached) {
                save();
                return result;
            }
            detached->setStatus(status);
            WABTaskStatusRules::applyCompletionAction(detached, status);
            task->setStatus(QVariant());
            m_store->managedObjectContext()->deleteObject(task);
            save();
            if (attendees)
                detached->enableUpdate();
            if (m_hooks.select)
                m_hooks.select(detached);
            save();
            result.detached = detached;
            return result;
        }
        }
        return result;
    }

    if (isSource(task)) {
        if (!askSource())
            return cancel();
        WABTaskStatusRules::applyCompletionAction(task, status);
        for (WBRKTodo *occurrence : task->occurences()) {
            occurrence->setStatus(status);
            WABTaskStatusRules::applyCompletionAction(occurrence, status);
        }
        if (hasAttendees(task))
            task->enableUpdate();
        if (status == WABTaskStatusRules::completed && m_hooks.followUp)
            m_hooks.followUp(task);
        save();
        return result;
    }

    WABTaskStatusRules::applyCompletionAction(task, status);
    save();
    if (status == WABTaskStatusRules::completed && m_hooks.followUp)
        m_hooks.followUp(task);
    return result;
}

WBRKTodo *WABTaskStatusChange::changeTarget(WBRKTodo *task)
{
    if (!task || !task->isRecurrence() || task->isIcsDetached())
        return task;
    switch (askRecurring()) {
    case RecurringAnswer::Cancel:
        return nullptr;
    case RecurringAnswer::All:
        return task->todo();
    case RecurringAnswer::OnlyThis:
        break;
    }
    WBRKTodo *detached = detach(task);
    if (detached)
        m_store->managedObjectContext()->deleteObject(task);
    return detached;
}

bool WABTaskStatusChange::validatePriority(WBRKTodo *task, int priority, Result *result)
{
    if (!task)
        return false;
    if (!task->isRecurrence()) {
        if (!isSource(task))
            return true;
        if (!askSource())
            return false;
        for (WBRKTodo *member : familyOf(task))
            member->setPriority(priority);
        task->enableUpdate();
        return true;
    }
    WBRKTodo *source = task->todo();
    const bool attendees = hasAttendees(source);
    if (task->isIcsDetached()) {
        if (attendees)
            task->enableUpdate();
        return true;
    }
    switch (askRecurring()) {
    case RecurringAnswer::Cancel:
        return false;
    case RecurringAnswer::All:
        if (source) {
            for (WBRKTodo *member : familyOf(source))
                if (member != task)
                    member->setPriority(priority);
            source->setPriority(priority);
        }
        if (attendees)
            task->enableUpdate();
        return true;
    case RecurringAnswer::OnlyThis: {
        WBRKTodo *detached = detach(task);
        if (!detached)
            return false;
        detached->setPriority(priority);
        m_store->managedObjectContext()->deleteObject(task);
        save();
        if (attendees)
            detached->enableUpdate();
        if (result)
            result->detached = detached;
        return true;
    }
    }
    return false;
}
