#pragma once

#include "WABLocalDocumentDelegate.h"

#include <QPointer>

class WABTaskLocalController;

// The local task list as the document delegate of task windows and of the
// details pane: it answers whether a task may be edited and stores what
// they save, through the list.
class WABTaskLocalDocumentDelegate : public WABLocalDocumentDelegate
{
    Q_OBJECT
public:
    explicit WABTaskLocalDocumentDelegate(WABTaskLocalController *list);

    WABTaskLocalController *list() const { return m_list; }

    bool shouldEditDocument(QObject *document) override;
    void saveDocument(QObject *document) override;
    // The task windows offer the task templates of invitations.
    bool enableTaskInvitationTemplates() const override { return true; }
    void closeRecurTodoWindows(QObject *document) override;
    void applyStatus(int status, QObject *task) override;

private:
    QPointer<WABTaskLocalController> m_list;
};
