#pragma once

#include "WCLKDocumentProtocol.h"

#include <QObject>
#include <QPointer>

class WABTaskLocalController;

// The local task list as the document delegate of task windows and of the
// details pane: it answers whether a task may be edited and stores what
// they save, through the list.
class WABTaskLocalDocumentDelegate : public QObject, public WCLKDocumentProtocol
{
    Q_OBJECT
public:
    explicit WABTaskLocalDocumentDelegate(WABTaskLocalController *list);

    WABTaskLocalController *list() const { return m_list; }

    bool shouldEditDocument(QObject *document) override;
    void willEditDocument(QObject *) override {}
    void saveDocument(QObject *document) override;
    void unsaveDocument(QObject *) override {}
    QObject *categoryController() const override;
    bool shouldAllowProjects() const override { return true; }
    bool shouldAllowEditCategories() const override { return true; }
    bool shouldAllowCategories() const override { return true; }
    bool shouldAllowLinks() const override { return true; }
    bool shouldAllowFullLinks() const override { return true; }
    bool shouldAllowAttachments() const override { return true; }
    bool shouldAllowAttendeesActions() const override { return true; }
    // The task windows offer the task templates of invitations.
    bool enableTaskInvitationTemplates() const override { return true; }
    void closeRecurTodoWindows(QObject *document) override;
    void applyStatus(int status, QObject *task) override;

private:
    QPointer<WABTaskLocalController> m_list;
};
