#include "WABTaskLocalDocumentDelegate.h"
#include "WABTaskLocalController.h"

#include "WABCategoryController.h"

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

void WABTaskLocalDocumentDelegate::applyStatus(int status, QObject *task)
{
    if (m_list)
        m_list->applyStatus(status, task);
}
