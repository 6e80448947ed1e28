#include "WABMosswickDocumentDelegate.h"

#include "WABMosswickBrowserController.h"
#include "WABMosswickCommands.h"
#include "WABMosswickController.h"
#include "WABMosswickKeyNoteController.h"
#include "WABMosswickModel.h"
#include "WABMosswickWindowController.h"

#include "WCLKTaskKeyNoteController.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteTodoManager.h"

#include "WABSHCategoryController.h"

#include "WBRKTodo.h"

#include <QScopedValueRollback>

WABMosswickDocumentDelegate::WABMosswickDocumentDelegate(WABMosswickController *controller)
    : QObject(controller)
    , m_controller(controller)
{
}

WBRKTodo *WABMosswickDocumentDelegate::displayedTask(QObject *document)
{
    return document ? qobject_cast<WBRKTodo *>(document->property("displayedTask").value<QObject *>()) : nullptr;
}

bool WABMosswickDocumentDelegate::isNewTask(QObject *document)
{
    return document && !displayedTask(document) && document->property("isNewTask").toBool();
}

bool WABMosswickDocumentDelegate::shouldEditDocument(QObject *document)
{
    WBRKTodo *task = displayedTask(document);
    // A new task's card belongs to the peer shown in the browser.
    if (!m_controller || (!task && !isNewTask(document)))
        return false;
    return m_controller->exchange().shouldEditDocument({task, task, isNewTask(document), QString()});
}

void WABMosswickDocumentDelegate::willEditDocument(QObject *document)
{
    WBRKTodo *task = displayedTask(document);
    if (m_controller && (task || isNewTask(document)))
        m_controller->exchange().willEditDocument({task, task, isNewTask(document), document->property("taskUID").toString()});
}

void WABMosswickDocumentDelegate::saveDocument(QObject *document)
{
    if (!m_controller)
        return;
    // The card wrote its changes into the task it shows.
    if (WBRKTodo *task = displayedTask(document)) {
        m_controller->saveDocument({task, task, false, QString()});
        return;
    }
    if (!isNewTask(document))
        return;
    // A new task: made in the shown peer's store under the card's id, given
    // what was typed, then sent to the peer as a new task. The peer's
    // answer brings it back as the peer stores it.
    const QString uid = document->property("taskUID").toString();
    const WABMosswickPeerMetadataPtr peer = m_controller->exchange().ownerOfTask(nullptr, true);
    auto *card = qobject_cast<WCLKTaskKeyNoteController *>(document);
    WABMosswickWindowController *windows = m_controller->windowControllerOfPeer(peer);
    if (!peer || !card || !windows)
        return;
    WBRKTodoManager *store = peer->remoteTodoManager();
    auto *task = store->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    store->managedObjectContext()->assignObjectToPersistentStore(task, store->primaryStore());
    if (!uid.isEmpty())
        task->setUniqueId(uid);
    {
        const QScopedValueRollback adopting(m_adoptingNewTask, true);
        windows->adoptNewRecord(card, task);
    }
    m_controller->saveDocument({task, task, true, uid});
}

void WABMosswickDocumentDelegate::unsaveDocument(QObject *document)
{
    WBRKTodo *task = displayedTask(document);
    if (m_controller && !m_adoptingNewTask && (task || isNewTask(document)))
        m_controller->exchange().unsaveDocument({task, task, isNewTask(document), document->property("taskUID").toString()});
}

QObject *WABMosswickDocumentDelegate::categoryController() const
{
    auto *model = m_controller ? qobject_cast<WABMosswickModel *>(m_controller->dataModel()) : nullptr;
    return model ? model->categoryController() : nullptr;
}

QObject *WABMosswickDocumentDelegate::categoryControllerForDocument(QObject *document)
{
    WBRKTodo *task = displayedTask(document);
    const WABMosswickPeerMetadataPtr peer = m_controller && task ? m_controller->peerMetadataForTask(task) : nullptr;
    return peer ? peer->taskModel()->categoryController() : categoryController();
}

void WABMosswickDocumentDelegate::applyStatus(int status, QObject *task)
{
    auto *todo = qobject_cast<WBRKTodo *>(task);
    if (!m_controller || !todo)
        return;
    const WABMosswickPeerMetadataPtr peer = m_controller->peerMetadataForTask(todo);
    // A peer that allows no editing keeps its tasks as they are; a generated
    // occurrence is remade from its source.
    if (!peer || !peer->remoteTodoManagerIsEditable() || (todo->isRecurrence() && !todo->isIcsDetached()))
        return;
    // The details pane's quick edit holds the task: its copy is written back
    // and sent when the edit ends. A status chosen on the card meanwhile is
    // neither kept nor sent, and the card shows the task's own status again.
    const WABMosswickBrowserController *browser = m_controller->existingBrowser();
    const QString quick = browser ? browser->quickEditedTaskId() : QString();
    if (!quick.isEmpty() && quick == todo->uniqueId()) {
        WABMosswickWindowController *windows = m_controller->windowControllerForTask(todo);
        if (auto *card = qobject_cast<WABMosswickKeyNoteController *>(windows ? windows->windowControllerForTask(todo) : nullptr))
            card->showTask(todo);
        return;
    }
    todo->setStatus(status);
    todo->setCompletedDate(status == WABMosswickCommands::Completed ? QDateTime::currentDateTime() : QDateTime());
    m_controller->sharedTodosDidChange({todo});
}
