#include "WABTaskPaneDocument.h"

#include "WABTaskLocalController.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskQuestions.h"
#include "WABTaskRecords.h"

#include "WABFilterPeriod.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKTaskKeyNoteController.h"

namespace {

WBRKTodo *taskOfDocument(QObject *document, const char *key)
{
    return document ? qobject_cast<WBRKTodo *>(document->property(key).value<QObject *>()) : nullptr;
}

} // namespace

WABTaskPaneDocument::WABTaskPaneDocument(WABTaskLocalController &pane)
    : m_pane(pane)
{
}

bool WABTaskPaneDocument::mayEditDocument(QObject *document)
{
    return mayEditTask(taskOfDocument(document, "displayedTask"), document);
}

bool WABTaskPaneDocument::mayEditTask(WBRKTodo *task, QObject *asker)
{
    if (!task)
        return true;
    if (WABTaskRecords::isSubscribed(task) || task->isInvitation()) {
        WABTaskQuestions::tellOrganizerOnly(WABTaskRecords::isSubscribed(task));
        return false;
    }
    // A window edits it already.
    WCLKTaskKeyNoteController *window = WABTaskLocalWindowController::sharedInstance()->windowControllerForTask(task);
    return !(window && window != asker && window->isEdited());
}

void WABTaskPaneDocument::closeRecurTodoWindows(QObject *document)
{
    WBRKTodo *task = document ? taskOfDocument(document, "displayedTask") : nullptr;
    if (!document) {
        const QList<WBRKTodo *> selection = m_pane.selectedTasks();
        task = selection.isEmpty() ? nullptr : selection.last();
    }
    WABTaskLocalWindowController::sharedInstance()->forceClosingOccurrenceWindowsOf(task);
}

void WABTaskPaneDocument::expandRecurrence(WBRKTodo *task, bool fromShownPeriod)
{
    const std::optional<WABDateBounds> bounds = m_pane.localFilterController()->filteredDatesBounds();
    if (fromShownPeriod)
        task->setRecurrenceRefDate(bounds ? bounds->second : QDateTime());
    const QDateTime moment = m_pane.now();
    QList<WBRKDateWindow> windows{WBRKDateWindow(moment, moment.addDays(7))};
    if (bounds)
        windows << WBRKDateWindow(bounds->first, bounds->second);
    m_pane.todoManager()->resetRecurrenceForTask(task, {.windows = WBRKDayWindows::between(windows)});
}

void WABTaskPaneDocument::expandTaskAgain(WBRKTodo *task, bool fromShownPeriod)
{
    if (!task || !m_pane.todoManager())
        return;
    closeRecurTodoWindows(nullptr);
    expandRecurrence(task, fromShownPeriod);
    task->stopAlarms();
    task->startAlarms();
    task->enableUpdate();
}

void WABTaskPaneDocument::saveDocument(QObject *document)
{
    WBRKTodo *task = taskOfDocument(document, "displayedTask");
    if (!task)
        task = taskOfDocument(document, "editedTask");
    if (!task)
        task = insertTaskOfNewWindow(document);
    if (!task || !m_pane.todoManager())
        return;
    const QDateTime moment = m_pane.now();
    task->setDtstamp(moment);
    closeRecurTodoWindows(document);
    if (!task->isRecurrence())
        expandRecurrence(task, true);
    WBRKTodo *saved = task;
    if (task->isRecurrence() && !task->isIcsDetached()) {
        if (WBRKTodo *detached = m_pane.todoManager()->detachFromSource(task)) {
            m_pane.todoManager()->managedObjectContext()->deleteObject(task);
            if (auto *card = qobject_cast<WCLKTaskKeyNoteController *>(document))
                card->setDisplayedTask(detached);
            saved = detached;
        }
    }
    saved->enableUpdate();
    // Scheduled again at the dates the window gave.
    saved->stopAlarms();
    saved->startAlarms();
    const bool isNew = saved->isInserted();
    if (m_pane.taskModel())
        m_pane.taskModel()->saveDataSource();
    if (isNew) {
        m_pane.arrayController()->rearrangeObjects();
        if (m_pane.arrangedTasks().contains(saved))
            m_pane.setSelectedObjects({QVariant::fromValue<QObject *>(saved)});
    }
}

WBRKTodo *WABTaskPaneDocument::insertTaskOfNewWindow(QObject *document)
{
    auto *card = qobject_cast<WCLKTaskKeyNoteController *>(document);
    WBRKTodoManager *store = m_pane.todoManager();
    if (!card || !card->isNewTask() || !store || !store->managedObjectContext())
        return nullptr;
    auto *task = store->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    if (!task)
        return nullptr;
    store->managedObjectContext()->assignObjectToPersistentStore(task, store->primaryStore());
    WABTaskLocalWindowController::sharedInstance()->adoptNewRecord(card, task);
    return task;
}
