#include "WABTaskCalendarChanges.h"

#include "WABTaskInsertion.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskRecords.h"
#include "WABTaskPaneStatus.h"
#include "WABTaskStatusChange.h"

#include "WABFilterPeriod.h"
#include "WBRKAlarmCarrying.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

WABTaskCalendarChanges::WABTaskCalendarChanges(WABTaskLocalController &pane, WABTaskPaneStatus &status)
    : m_pane(pane)
    , m_status(status)
{
}

void WABTaskCalendarChanges::retitle(QObject *item, const QString &newTitle)
{
    auto *task = qobject_cast<WBRKTodo *>(item);
    if (!task || task->summary() == newTitle)
        return;
    change(task, [&newTitle](WBRKTodo *target) { target->setSummary(newTitle); });
}

WBRKTodo *WABTaskCalendarChanges::change(WBRKTodo *task, const std::function<void(WBRKTodo *)> &apply)
{
    WBRKTodoManager *store = m_pane.todoManager();
    WBRKTodo *target = store ? m_status.statusChange().changeTarget(task) : nullptr;
    if (!target)
        return nullptr;
    // Its alarms go with it: stopped, carried along with the dates and
    // scheduled again at their new times.
    target->stopAlarms();
    WBRKAlarmCarrying::changeDates(target, [&apply, target] { apply(target); });
    if (!target->attendees().isEmpty())
        target->enableUpdate();
    // A repeating task makes its occurrences again from its new values.
    if (!target->isRecurrence() && WBRKCalendarElement::isRuleSet(target->recurrence())) {
        const QDateTime moment = m_pane.now();
        QList<WBRKDateWindow> windows{WBRKDateWindow(moment, moment.addDays(7))};
        if (const std::optional<WABDateBounds> bounds = m_pane.localFilterController()->filteredDatesBounds())
            windows << WBRKDateWindow(bounds->first, bounds->second);
        store->resetRecurrenceForTask(target, {.windows = WBRKDayWindows::between(windows)});
    }
    target->startAlarms();
    if (m_pane.taskModel())
        m_pane.taskModel()->saveDataSource();
    else
        store->saveToArchive();
    return target;
}

void WABTaskCalendarChanges::moveItem(QObject *item, int tag)
{
    auto *task = qobject_cast<WBRKTodo *>(item);
    const QDate day = m_pane.dateOfCell(tag);
    const QDate first = task ? WABTaskLocalController::firstDayOf(task) : QDate();
    if (!first.isValid() || !day.isValid() || first == day)
        return;
    const qint64 days = first.daysTo(day);
    if (WBRKTodo *moved = change(task, [days](WBRKTodo *target) { WABTaskLocalController::shiftTaskByDays(target, days); })) {
        m_pane.fetch();
        if (m_pane.arrangedTasks().contains(moved))
            m_pane.setSelectedObjects({QVariant::fromValue<QObject *>(moved)});
    }
}

void WABTaskCalendarChanges::duplicateItem(QObject *item, int tag)
{
    auto *task = qobject_cast<WBRKTodo *>(item);
    const QDate day = m_pane.dateOfCell(tag);
    const QString text = task ? task->icsStringRepresentation() : QString();
    const QDate first = task ? WABTaskLocalController::firstDayOf(task) : QDate();
    if (text.isEmpty() || !day.isValid() || WABTaskRecords::isSubscribed(task))
        return;
    const WABTaskInsertion::Result result =
        WABTaskInsertion::insertTodos(m_pane.todoManager(), {text}, QVariantList{task->primaryCategoryId()}, {});
    WBRKTodo *copy = result.inserted.value(0);
    if (!copy)
        return;
    if (first.isValid())
        WABTaskLocalController::shiftTaskByDays(copy, first.daysTo(day));
    if (WBRKCalendarElement::isRuleSet(copy->recurrence())) {
        const QDateTime moment = m_pane.now();
        m_pane.todoManager()->resetRecurrenceForTask(
            copy, {.isaNewSource = true, .windows = WBRKDayWindows::between({WBRKDateWindow(moment, moment.addDays(7))})});
    }
    if (m_pane.taskModel())
        m_pane.taskModel()->saveDataSource();
    else
        m_pane.todoManager()->saveToArchive();
    m_pane.fetch();
    if (m_pane.arrangedTasks().contains(copy))
        m_pane.setSelectedObjects({QVariant::fromValue<QObject *>(copy)});
}
