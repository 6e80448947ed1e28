#include "WABTaskLocalDocumentDelegate.h"
#include "WABTaskLocalController.h"

#include "WABCategoryController.h"
#include "WBRKTodo.h"

WABTaskLocalDocumentDelegate::WABTaskLocalDocumentDelegate(WABTaskLocalController *list)
    : m_list(list)
{
}

bool WABTaskLocalDocumentDelegate::shouldEditDocument(QObject *document)
{
    return m_list && m_list->mayEditDocument(document);
}

void WABTaskLocalDocumentDelegate::saveDocument(QObject *document)
{
    if (!m_list)
        return;
    m_list->saveDocument(document);
    reloadCategoryPanel();
}

void WABTaskLocalDocumentDelegate::closeRecurTodoWindows(QObject *document)
{
    if (m_list)
        m_list->closeRecurTodoWindows(document);
}

void WABTaskLocalDocumentDelegate::applyStatus(int status, QObject *record)
{
    // A card's status pop-up hands the value chosen: the task takes it here,
    // and Cancel on a question about repeating tasks puts back the one it had.
    auto *task = qobject_cast<WBRKTodo *>(record);
    if (!m_list || !task || (task->status().isValid() && task->status().toInt() == status))
        return;
    m_list->setOldStatus(task->status().isValid() ? task->status().toInt() : WABTaskStatusRules::none);
    task->setStatus(status);
    m_list->applyStatusOnTask(status, task);
}
