#include "WABTaskDeletion.h"
#include "WABCalendarInvitations.h"
#include "WABInvitationFlags.h"
#include "WABInvitationSending.h"
#include "WABTaskTrash.h"
#include "WABTasksString.h"

#include "WABColumnIdentifiers.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmManager.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSchedulingMessages.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QSet>

#include <optional>

namespace {

bool isSubscribed(const WBRKTodo *task)
{
    return task->objectForKey(QStringLiteral("subscribeInfo")) != nullptr;
}

QString titleOf(const WBRKTodo *task)
{
    return task->summary().isEmpty() ? WABTasksString("No Summary") : task->summary();
}

bool isGone(const WBRKTodo *task)
{
    return !task || task->isDeleted() || !task->managedObjectContext();
}

} // namespace

WABTaskDeletion::WABTaskDeletion(WBRKTodoManager *store, Hooks hooks)
    : m_store(store)
    , m_hooks(std::move(hooks))
{
}

WABTaskDeletion::Outcome WABTaskDeletion::removeTasks(const QList<WBRKTodo *> &tasks, RememberedAnswer &remembered)
{
    return removeTasks(tasks, remembered, Questions{});
}

WABTaskDeletion::Outcome WABTaskDeletion::removeTasks(const QList<WBRKTodo *> &tasks, RememberedAnswer &remembered,
                                                      Questions questions)
{
    Outcome outcome;
    if (!m_store)
        return outcome;
    QList<WBRKTodo *> readOnly;
    QList<WBRKTodo *> edited;
    QList<WBRKTodo *> deletable;
    QSet<WBRKTodo *> seen;
    for (WBRKTodo *task : tasks) {
        if (!task || seen.contains(task))
            continue;
        seen.insert(task);
        if (isSubscribed(task))
            readOnly << task;
        else if (m_hooks.isEdited && m_hooks.isEdited(task))
            edited << task;
        else
            deletable << task;
    }
    reportKept(readOnly, edited);

    QList<Step> steps;
    outcome.cancelled = !plan(deletable, remembered, questions, &steps, &outcome.stopped);
    for (const Step &step : std::as_const(steps))
        run(step, outcome);
    WABTaskTrash::saveTasks();
    return outcome;
}

void WABTaskDeletion::reportKept(const QList<WBRKTodo *> &readOnly, const QList<WBRKTodo *> &edited) const
{
    auto report = [this](const QList<WBRKTodo *> &kept, const char *one, const char *oneText, const char *many,
                         const char *manyText) {
        if (kept.isEmpty())
            return;
        platform::AlertRequest request;
        request.buttons = {WABTasksString("OK")};
        if (kept.size() == 1) {
            request.messageText = WABTasksString(one);
            request.informativeText = WABTasksString(oneText).arg(titleOf(kept.first()));
        } else {
            request.messageText = WABTasksString(many);
            request.informativeText = WABTasksString(manyText);
        }
        platform::Alert::run(request, m_hooks.alertParent);
    };
    report(readOnly, "Read-only Task",
           "You cannot delete the subscribed task \"%1\" because subscribed tasks are read only!",
           "Read-only Tasks", "Some tasks are subscribed tasks and can't be deleted because they are read only!");
    report(edited, "Edited Task", "You cannot delete the currently edited task \"%1\".", "Edited Tasks",
           "Some tasks are currently edited and can't be deleted.");
}

bool WABTaskDeletion::plan(const QList<WBRKTodo *> &deletable, RememberedAnswer &remembered, const Questions &questions,
                           QList<Step> *steps, bool *stopped)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // The invitation answer of this call (0 delete and notify, 1 delete,
    // 2 cancel), once its check box was ticked.
    std::optional<int> invitationAnswer;
    // A Cancel skips only the task it was asked for.
    bool skipped = false;
    for (WBRKTodo *task : deletable) {
        if (task->isInvitation()) {
            int button = 2;
            if (invitationAnswer) {
                button = *invitationAnswer;
            } else {
                platform::AlertRequest request;
                request.messageText = WABTasksString("You were invited to this task");
                request.informativeText =
                    WABTasksString("You are going to delete the task \"%1\" you were invited to. Do you want to "
                                   "notify its organizer that you decline it?")
                        .arg(titleOf(task));
                request.buttons = {WABTasksString("Delete and Notify"), WABTasksString("Delete"),
                                   WABTasksString("Cancel")};
                if (questions.offersCheckBoxes)
                    request.suppressionText =
                        WABTasksString("Apply the validated action for the other deleted invitations.");
                const platform::AlertAnswer answer = platform::Alert::run(request, m_hooks.alertParent);
                button = answer.button == 0 || answer.button == 1 ? answer.button : 2;
                if (answer.suppressed)
                    invitationAnswer = button;
            }
            if (button == 2) {
                skipped = true;
                if (questions.invitationCancelEnds) {
                    *stopped = true;
                    break;
                }
                continue;
            }
            *steps << Step{task, button == 0 ? Action::NotifyInvitation : Action::Invitation};
        } else if (task->isRecurrence() && !questions.askForOccurrences) {
            *steps << Step{task, Action::Occurrence};
        } else if (task->isRecurrence()) {
            // 1 this occurrence, -1 the source too, 0 cancel; a ticked box
            // keeps the answer, whichever it is, until the program quits.
            int value = 0;
            if (remembered.doNotAsk) {
                value = remembered.value;
            } else {
                platform::AlertRequest request;
                request.messageText = WABTasksString("Delete task occurence");
                request.informativeText =
                    WABTasksString("Do you want to delete only this occurrence of the repeating task, or the "
                                   "repeating task with all its occurrences?");
                request.buttons = {WABTasksString("Delete"), WABTasksString("Cancel"), WABTasksString("Delete Source")};
                request.suppressionText = WABTasksString("Do not ask me and always apply the validated action.");
                const platform::AlertAnswer answer = platform::Alert::run(request, m_hooks.alertParent);
                value = answer.button == 0 ? 1 : answer.button == 2 ? -1 : 0;
                if (answer.suppressed) {
                    remembered.doNotAsk = true;
                    remembered.value = value;
                }
            }
            if (value == 0) {
                skipped = true;
                continue;
            }
            *steps << Step{task, value == 1 ? Action::Occurrence : Action::OccurrenceAndSource};
        } else if (task->hasRecurrenceRule() && WBRKCalendarElement::isRuleSet(task->recurrence())) {
            if (!questions.offersCheckBoxes || !defaults.boolForKey(notAskBeforeDeleteSourceKey)) {
                platform::AlertRequest request;
                request.messageText = WABTasksString("Delete a task \"source\" of occurences");
                request.informativeText = WABTasksString("Are you sure you want to delete a source of occurences?. "
                                                         "All occurences will be deleted too.");
                request.buttons = {WABTasksString("OK"), WABTasksString("Cancel")};
                if (questions.offersCheckBoxes)
                    request.suppressionText = WABTasksString("Do not ask me");
                const platform::AlertAnswer answer = platform::Alert::run(request, m_hooks.alertParent);
                // The box is kept as it was left, whatever the answer.
                if (questions.offersCheckBoxes)
                    defaults.setBool(answer.suppressed, notAskBeforeDeleteSourceKey);
                if (answer.button != 0) {
                    skipped = true;
                    continue;
                }
            }
            *steps << Step{task, Action::Source};
        } else {
            *steps << Step{task, Action::Plain};
        }
    }
    return !skipped;
}

void WABTaskDeletion::run(const Step &step, Outcome &outcome)
{
    WBRKTodo *task = step.task;
    if (isGone(task))
        return;
    switch (step.action) {
    case Action::Invitation:
    case Action::NotifyInvitation:
        deleteInvitation(task, step.action == Action::NotifyInvitation, outcome);
        break;
    case Action::Occurrence:
        deleteOccurrence(task, outcome);
        break;
    case Action::OccurrenceAndSource:
        if (WBRKTodo *source = task->todo())
            deleteFamily(source, outcome);
        else
            deleteRecord(task, false, outcome);
        break;
    case Action::Source:
        deleteFamily(task, outcome);
        break;
    case Action::Plain:
        deleteRecord(task, true, outcome);
        break;
    }
}

void WABTaskDeletion::deleteInvitation(WBRKTodo *task, bool notify, Outcome &outcome)
{
    WBRKTodo *source = task->isRecurrence() && task->todo() ? task->todo() : task;
    if (notify) {
        if (WBRKAttendee *me = m_hooks.user.attendeeIn(source)) {
            me->setPartStatus(int(WBRKPartStatusDeclined));
            const QString text = WABCalendarInvitations::replyText(source, me);
            if (WABInvitationSending::sendStatusToOrganizer(me, source, text))
                ++outcome.replies;
            WABInvitationFlags::setSendStatus(task, false);
            task->setIsAnswered(true);
        }
    }
    if (m_hooks.closeWindow)
        m_hooks.closeWindow(task);
    // The generated occurrences of an invitation go with it: nothing is
    // left that names a source no longer there.
    const QList<WBRKTodo *> occurrences = source->occurences();
    for (WBRKTodo *occurrence : occurrences) {
        if (isGone(occurrence))
            continue;
        if (m_hooks.closeWindow)
            m_hooks.closeWindow(occurrence);
        m_store->managedObjectContext()->deleteObject(occurrence);
        ++outcome.deleted;
    }
    if (!isGone(source)) {
        m_store->managedObjectContext()->deleteObject(source);
        ++outcome.deleted;
    }
}

void WABTaskDeletion::deleteOccurrence(WBRKTodo *occurrence, Outcome &outcome)
{
    WBRKTodo *source = occurrence->todo();
    if (m_hooks.closeWindow)
        m_hooks.closeWindow(occurrence);
    if (source && !isGone(source)) {
        // The exception date is what the rule produced for this occurrence:
        // its recurrence id once detached (its dates may have moved since).
        QDateTime date = occurrence->isIcsDetached() ? occurrence->recurrenceId() : QDateTime();
        if (!date.isValid())
            date = occurrence->dtstart().isValid() ? occurrence->dtstart() : occurrence->due();
        WBRKManagedObjectContext *context = m_store->managedObjectContext();
        if (date.isValid()) {
            if (auto *exdate = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"))) {
                context->assignObjectToPersistentStore(exdate, m_store->primaryStore());
                exdate->setDate(date);
                source->addExdatesObject(exdate);
            }
        }
        source->removeRecurtodosObject(occurrence);
    }
    deleteRecord(occurrence, false, outcome);
}

void WABTaskDeletion::deleteFamily(WBRKTodo *source, Outcome &outcome)
{
    QList<WBRKTodo *> family = source->occurences();
    for (WBRKTodo *detached : source->recurtodos())
        if (!family.contains(detached))
            family << detached;
    for (WBRKTodo *occurrence : std::as_const(family))
        if (!isGone(occurrence))
            deleteRecord(occurrence, false, outcome);
    deleteRecord(source, true, outcome);
}

void WABTaskDeletion::deleteRecord(WBRKTodo *task, bool trash, Outcome &outcome)
{
    if (isGone(task))
        return;
    if (m_hooks.closeWindow)
        m_hooks.closeWindow(task);
    if (!task->isInvitation()) {
        if (WBRKAlarmManager *alarms = WBRKAlarmManager::sharedInstance())
            for (WBRKAlarm *alarm : task->alarms())
                alarms->removeAlarm(alarm);
    }
    if (trash)
        WABTaskTrash::trashTask(task);
    m_store->managedObjectContext()->deleteObject(task);
    ++outcome.deleted;
}
