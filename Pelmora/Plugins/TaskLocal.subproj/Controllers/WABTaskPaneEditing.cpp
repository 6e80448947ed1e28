#include "WABTaskPaneEditing.h"
#include "WABRecordPasteboard.h"

#include "WABTaskLocalController.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskLocalServices.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskQuestions.h"
#include "WABTaskRecords.h"
#include "WABTaskSourceRows.h"
#include "WABTaskStatusRules.h"

#include "WABCategoryPanelController.h"
#include "WABFilterPeriod.h"
#include "WABProject.h"
#include "WABProjectStep.h"
#include "WABProjectStepMenu.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoGroup.h"
#include "WBRKTodoManager.h"
#include "WCLKTaskKeyNoteController.h"
#include "WTKFilterSegmentedControl.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTableView>

#include <algorithm>

using platform::defaults;

WABTaskPaneEditing::WABTaskPaneEditing(WABTaskLocalController &pane)
    : m_pane(pane)
{
}

void WABTaskPaneEditing::copySelected()
{
    const QList<WBRKTodo *> tasks = WABTaskRecords::tasksOf(m_pane.selectedObjects().value_or(QVariantList()));
    if (tasks.isEmpty())
        return;
    const bool hasOccurrence = std::any_of(tasks.begin(), tasks.end(), [](WBRKTodo *task) {
        return task->isRecurrence();
    });
    if (hasOccurrence) {
        platform::AlertRequest request;
        request.messageText = WABTasksString("Copy tasks");
        request.informativeText = WABTasksString("Some of the selected tasks are occurrences of repeating tasks.  Pelmora will "
                                     "copy only these occurrences.");
        request.buttons = {WABTasksString("Copy these tasks"), WABTasksString("Cancel")};
        if (platform::Alert::run(request).button != 0)
            return;
    }
    QApplication::clipboard()->setMimeData(WABRecordPasteboard::mimeDataFor(
        tasks, WABTaskLocalController::icsPasteboardType, WABTaskLocalController::categoryPasteboardType));
}

void WABTaskPaneEditing::paste()
{
    // A pasteboard without the task list, or whose lists are not of the
    // form copied tasks travel in, pastes nothing.
    const std::optional<WABRecordPasteboard::Lists> lists = WABRecordPasteboard::read(
        QApplication::clipboard()->mimeData(), WABTaskLocalController::icsPasteboardType,
        WABTaskLocalController::categoryPasteboardType);
    if (!lists)
        return;
    std::optional<QVariantList> categories;
    if (lists->categoryIds) {
        categories.emplace();
        for (const QString &id : *lists->categoryIds)
            categories->append(id);
    }
    insertTodos(lists->icsTexts, categories);
}

int WABTaskPaneEditing::insertTodos(const QStringList &texts, const std::optional<QVariantList> &categoryIds)
{
    QList<WBRKDateWindow> windows;
    if (const std::optional<WABDateBounds> bounds = m_pane.localFilterController()->filteredDatesBounds())
        windows << WBRKDateWindow(bounds->first, bounds->second);
    return WABTaskLocalServices::insertTodos(m_pane.taskModel(), texts, categoryIds, m_pane.now(), windows);
}

bool WABTaskPaneEditing::isEditedElsewhere(const WBRKTodo *task) const
{
    if (WABTaskLocalWindowController::sharedInstance()->isEdited(task))
        return true;
    const WBRKTodo *edited = m_pane.quickEditedTask();
    return edited && (edited == task || edited->uniqueId() == task->uniqueId());
}

QVariantMap WABTaskPaneEditing::newTaskOptions() const
{
    QVariantMap options{{kWABTaskWindowControllerDocumentDelegate, QVariant::fromValue<QObject *>(m_pane.documentDelegate())},
                        {kWABTaskWindowControllerTodoManager, QVariant::fromValue<QObject *>(m_pane.todoManager())},
                        {kWABTaskWindowControllerIsEditionMode, true}};
    const int segment = m_pane.statusSegmentControl() ? int(m_pane.statusSegmentControl()->selectedSegment())
                                               : int(defaults().integerForKey(WABTaskLocalController::statusFilterKey));
    static const QHash<int, int> statusOfSegment{{3, WABTaskStatusRules::inProcess},
                                                 {4, WABTaskStatusRules::completed},
                                                 {5, WABTaskStatusRules::cancelled}};
    if (statusOfSegment.contains(segment))
        options.insert(kWABTaskWindowControllerSetStatus, statusOfSegment.value(segment));
    // A project row holds its project's unique id: the new task goes to the
    // project's entire-process step.
    if (WABProject *project = WABTaskLocalFilterController::projectOfRow(m_pane.localFilterController()->selectedSource())) {
        if (QObject *step = project->entireProcessStep())
            options.insert(kWABTaskWindowControllerSetProjectsSteps, QVariantList{QVariant::fromValue(step)});
    }
    // A category row: the new task starts in that category.
    if (const WBRKTodoGroup *row = m_pane.localFilterController()->selectedSource())
        if (const QString category = WABTaskSourceRows::categoryForNewRecord(row->order(), row->reference());
            !category.isEmpty())
            options.insert(kWABTaskWindowControllerSetPrimaryCategory, category);
    return options;
}

WCLKTaskKeyNoteController *WABTaskPaneEditing::newTaskWithLinks(const QVariantList &records,
                                                                   const QVariantList &attendees)
{
    QVariantMap options = newTaskOptions();
    options.insert(kWABTaskWindowControllerWindowIsDirty, true);
    if (!records.isEmpty())
        options.insert(kWABTaskWindowControllerLinkedObjects, records);
    options.insert(kWABTaskWindowControllerSetAttendees, attendees);
    return WABTaskLocalWindowController::sharedInstance()->editTaskWithOptions(nullptr, options);
}

WABTaskDeletion::Outcome WABTaskPaneEditing::removeTasks(const QList<WBRKTodo *> &tasks,
                                                         WABTaskDeletion::Questions questions)
{
    WABTaskDeletion::Hooks hooks;
    hooks.isEdited = [this](const WBRKTodo *task) { return isEditedElsewhere(task); };
    hooks.closeWindow = [](WBRKTodo *task) { WABTaskLocalWindowController::sharedInstance()->forceClosingWindowFor(task); };
    hooks.user = m_pane.userIdentity();
    WABTaskDeletion deletion(m_pane.todoManager(), std::move(hooks));
    WABTaskDeletion::RememberedAnswer remembered{m_pane.doNotAskWhenDeletingOccurence(),
                                                 m_pane.doNotAskWhenDeletingOccurenceAlertValue()};
    const WABTaskDeletion::Outcome outcome = deletion.removeTasks(tasks, remembered, questions);
    m_pane.setDoNotAskWhenDeletingOccurence(remembered.doNotAsk);
    m_pane.setDoNotAskWhenDeletingOccurenceAlertValue(remembered.value);
    return outcome;
}

void WABTaskPaneEditing::removeSelectedTasks()
{
    const WABTaskDeletion::Outcome outcome = removeTasks(m_pane.selectedTasks());
    if (outcome.deleted > 0 && m_pane.taskModel())
        m_pane.taskModel()->saveDataSource();
}

void WABTaskPaneEditing::markWithCategory(const QString &categoryId, const QList<WBRKTodo *> &tasks)
{
    if (!categoryId.isEmpty()) {
        for (WBRKTodo *task : tasks) {
            WBRKTodo *target = task->isRecurrence() && !task->isIcsDetached() && task->todo() ? task->todo() : task;
            QSet<QString> ids = target->categoryIds();
            ids.insert(categoryId);
            target->setCategoryIds(ids);
            target->setPrimaryCategoryId(categoryId);
        }
    }
    if (m_pane.taskModel())
        m_pane.taskModel()->saveDataSource();
    // The categories window shows the selection's categories.
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(m_pane.tableView());
}

bool WABTaskPaneEditing::addAsProjectResource(WABProjectStep *step, const QList<WBRKTodo *> &tasks)
{
    QList<WBRKCalendarElement *> elements;
    for (WBRKTodo *task : tasks)
        elements << task;
    return WABProjectStepMenu::addResources(step, elements, m_pane.sheetWindow());
}

void WABTaskPaneEditing::editTask(WBRKTodo *task, bool *stop)
{
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    if (WABTaskRecords::isSubscribed(task) || task->isInvitation()) {
        WABTaskQuestions::tellOrganizerOnly(WABTaskRecords::isSubscribed(task));
        return;
    }
    if (task->isRecurrence() && !task->isIcsDetached()) {
        const WBRKTodo *edited = m_pane.quickEditedTask();
        if (edited && edited->uniqueId() == task->uniqueId()) {
            // The window controller beeps and explains.
            windows->mayOpen(task);
            *stop = true;
            return;
        }
        const WABTaskQuestions::OccurrenceEdit choice = WABTaskQuestions::askEditOccurrence();
        if (choice == WABTaskQuestions::OccurrenceEdit::Source) {
            if (task->todo())
                windows->editTask(task->todo());
            return;
        }
        if (choice != WABTaskQuestions::OccurrenceEdit::ThisOccurrence)
            return;
        windows->forceClosingWindowFor(task);
        WBRKTodo *detached = m_pane.todoManager()->detachFromSource(task);
        if (!detached)
            return;
        m_pane.todoManager()->managedObjectContext()->deleteObject(task);
        if (m_pane.taskModel())
            m_pane.taskModel()->saveDataSource();
        windows->editTask(detached);
        return;
    }
    windows->editTask(task);
}

void WABTaskPaneEditing::editTasks(const QList<WBRKTodo *> &tasks)
{
    bool stop = false;
    for (WBRKTodo *task : tasks) {
        editTask(task, &stop);
        if (stop)
            return;
    }
}

void WABTaskPaneEditing::openSelected()
{
    WABTaskLocalWindowController::sharedInstance()->openTasks(m_pane.selectedTasks(), m_pane.todoManager());
}

void WABTaskPaneEditing::showParent(int row)
{
    const QList<WBRKTodo *> arranged = m_pane.arrangedTasks();
    if (row < 0 || row >= arranged.size())
        return;
    if (WBRKTodo *source = arranged.at(row)->todo())
        WABTaskLocalWindowController::sharedInstance()->openTask(source, m_pane.todoManager());
}
