#pragma once

#include "WCLKDocumentProtocol.h"

#include <QObject>
#include <QPointer>

class WABMosswickController;
class WBRKTodo;

// The task sharing controller as the document delegate of the cards of
// peers' tasks: a task may be edited when its peer allows it; a saved edit
// (or a status chosen on the card) leaves for the owner as a change set.
// Remote tasks are edited without projects, category editing, links,
// attendee actions or attachments.
class WABMosswickDocumentDelegate : public QObject, public WCLKDocumentProtocol
{
    Q_OBJECT
public:
    explicit WABMosswickDocumentDelegate(WABMosswickController *controller);

    bool shouldEditDocument(QObject *document) override;
    void willEditDocument(QObject *document) override;
    void saveDocument(QObject *document) override;
    void unsaveDocument(QObject *document) override;
    // The categories of the peer shown in the browser.
    QObject *categoryController() const override;
    // The categories of the peer that owns the document's task.
    QObject *categoryControllerForDocument(QObject *document) override;
    bool shouldAllowProjects() const override { return false; }
    bool shouldAllowEditCategories() const override { return false; }
    bool shouldAllowCategories() const override { return true; }
    bool shouldAllowLinks() const override { return false; }
    bool shouldAllowFullLinks() const override { return false; }
    bool shouldAllowAttachments() const override { return false; }
    bool shouldAllowAttendeesActions() const override { return false; }
    void applyStatus(int status, QObject *task) override;

    // The task a card shows.
    static WBRKTodo *displayedTask(QObject *document);

private:
    // A card of a task not made yet (a new task of the shown peer).
    static bool isNewTask(QObject *document);
    QPointer<WABMosswickController> m_controller;
    // A new task's card is being given its stored task: the card leaves its
    // edit on the way, which gives up nothing.
    bool m_adoptingNewTask = false;
};
