#pragma once

#include "WABTaskWindowController.h"

#include <QPointer>

class WABMosswickController;
class WBRKTodo;

// The card windows of one peer's tasks (each peer's task model owns one):
// the task windows of the browser base opened with that peer's store and
// the task sharing controller as document delegate, so two peers' tasks
// with the same unique id get windows of their own. A task quick-edited
// in the plug-in's details pane is protected first: an occurrence is
// refused with an alert, any other task has its quick edit finished.
class WABMosswickWindowController : public WABTaskWindowController
{
    Q_OBJECT
public:
    explicit WABMosswickWindowController(WABMosswickController *controller, QObject *parent = nullptr);

    // Quitting and restoring a backup ask the peer's windows by name.
    Q_INVOKABLE bool closeAllWindows() { return WABTaskWindowController::closeAllWindows(); }
    Q_INVOKABLE void closeAllEditedWindows() { WABTaskWindowController::closeAllEditedWindows(); }

    // In view mode; null when refused.
    WCLKTaskKeyNoteController *openTask(WBRKTodo *task);
    void openTasks(const QList<WBRKTodo *> &tasks);
    // In edit mode (the delegate still decides whether the task may change).
    WCLKTaskKeyNoteController *editTask(WBRKTodo *task, bool isEdited = false);

    // An empty card for a new task of the peer whose store is given, in
    // edit mode, with the status given (none when 0); its save sends the
    // task to that peer.
    WCLKTaskKeyNoteController *editNewTask(WBRKTodoManager *store, int status);

    // Whether a window may open on the task now (the details pane's quick
    // edit); false after the alert.
    bool mayOpen(WBRKTodo *task) const;

protected:
    WCLKTaskKeyNoteController *createKeynoteControllerWithTodoManager(WBRKTodoManager *manager) override;
    void addIconWindow(WCLKTaskKeyNoteController *controller) override;

private:
    WBRKTodoManager *storeOf(WBRKTodo *task) const;
    WCLKTaskKeyNoteController *shown(WCLKTaskKeyNoteController *card) const;

    QPointer<WABMosswickController> m_controller;
};
