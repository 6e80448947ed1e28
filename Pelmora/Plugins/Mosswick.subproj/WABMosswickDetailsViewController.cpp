#include "WABMosswickDetailsViewController.h"

#include "WBRKTodo.h"

WABMosswickDetailsViewController::WABMosswickDetailsViewController(QObject *parent)
    : WABTaskDetailsViewController(parent)
{
}

bool WABMosswickDetailsViewController::saveInPlaceEdit(WBRKCalendarElement *record)
{
    auto *task = qobject_cast<WBRKTodo *>(record);
    if (!task || !m_publish)
        return false;
    // A read-only peer's task keeps the change here only until its owner's
    // next broadcast; nothing is sent.
    if (m_editable && !m_editable(task))
        return false;
    return m_publish(task);
}
