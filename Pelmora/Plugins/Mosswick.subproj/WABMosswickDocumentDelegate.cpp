#include "WABMosswickDocumentDelegate.h"

#include "WABMosswickCommands.h"
#include "WABMosswickController.h"
#include "WABMosswickModel.h"

#include "WABSHCategoryController.h"

#include "WBRKTodo.h"

WABMosswickDocumentDelegate::WABMosswickDocumentDelegate(WABMosswickController *controller)
    : QObject(controller)
    , m_controller(controller)
{
}

WBRKTodo *WABMosswickDocumentDelegate::displayedTask(QObject *document)
{
    return document ? qobject_cast<WBRKTodo *>(document->property("displayedTask").value<QObject *>()) : nullptr;
}

bool WABMosswickDocumentDelegate::shouldEditDocument(QObject *document)
{
    WBRKTodo *task = displayedTask(document);
    // A card makes no new task of a peer: new tasks leave from the browser.
    return m_controller && task && m_controller->exchange().shouldEditDocument({task, task, false, QString()});
}

void WABMosswickDocumentDelegate::willEditDocument(QObject *document)
{
    if (WBRKTodo *task = displayedTask(document); m_controller && task)
        m_controller->exchange().willEditDocument({task, task, false, QString()});
}

void WABMosswickDocumentDelegate::saveDocument(QObject *document)
{
    // The card wrote its changes into the task it shows.
    if (WBRKTodo *task = displayedTask(document); m_controller && task)
        m_controller->saveDocument({task, task, false, QString()});
}

void WABMosswickDocumentDelegate::unsaveDocument(QObject *document)
{
    if (WBRKTodo *task = displayedTask(document); m_controller && task)
        m_controller->exchange().unsaveDocument({task, task, false, QString()});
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
    todo->setStatus(status);
    todo->setCompletedDate(status == WABMosswickCommands::Completed ? QDateTime::currentDateTime() : QDateTime());
    m_controller->sharedTodosDidChange({todo});
}
