#pragma once

#include "WABTaskWindowController.h"

#include <QPointer>

class WABTaskLocalController;

// The windows of the user's own tasks. Every open and edit that names no
// store or document delegate gets the local store and the local task list;
// a task quick-edited in the list's details pane is protected first: an
// occurrence is refused with an alert, any other task has its quick edit
// finished so its changes reach the window. Found by the class name
// "WABTaskLocalWindowController".
class WABTaskLocalWindowController : public WABTaskWindowController
{
    Q_OBJECT
public:
    static WABTaskLocalWindowController *sharedInstance();
    explicit WABTaskLocalWindowController(QObject *parent = nullptr);

    // The list the windows report to (the shared one unless set; tests).
    void setLocalList(WABTaskLocalController *list) { m_list = list; }
    WABTaskLocalController *localList() const;

    Q_INVOKABLE void openInSeparateWindowWithTaskId(const QString &uniqueId);
    Q_INVOKABLE void editInSeparateWindowWithTaskId(const QString &uniqueId);
    // The entry of the reminders and the links (a task as an object).
    Q_INVOKABLE void openInSeparateWindowWithTask(QObject *task);
    // Quitting and restoring reach these by name.
    Q_INVOKABLE bool closeAllWindows() { return WABTaskWindowController::closeAllWindows(); }
    Q_INVOKABLE void closeAllEditedWindows() { WABTaskWindowController::closeAllEditedWindows(); }
    WCLKTaskKeyNoteController *openTask(WBRKTodo *task, WBRKTodoManager *manager = nullptr,
                                        QObject *documentDelegate = nullptr);
    void openTasks(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager = nullptr);
    // A new task for none; `isEdited` opens the window marked as changed.
    WCLKTaskKeyNoteController *editTask(WBRKTodo *task, bool isEdited = false, WBRKTodoManager *manager = nullptr,
                                        const QVariantList &contacts = {});
    // The options of the base with the local store and list filled in.
    WCLKTaskKeyNoteController *editTaskWithOptions(WBRKTodo *task, QVariantMap options);
    // A new task's window with those options (other modules reach it by
    // class name: a project step opens one already linked to it).
    Q_INVOKABLE QObject *editNewTaskWithOptions(const QVariantMap &options);
    void editTasks(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager = nullptr);

    // A new task made from a communication: its window opens marked as
    // changed, linked to the record, with the people as attendees. The
    // communication views reach it by class name; answers the card.
    Q_INVOKABLE QObject *createTaskFromCommunication(QObject *record, const QVariantList &people);

    // Whether a window may open on the task now (the details pane's quick
    // edit); false after the alert.
    bool mayOpen(WBRKTodo *task) const;

protected:
    WCLKTaskKeyNoteController *createKeynoteControllerWithTodoManager(WBRKTodoManager *manager) override;

private:
    WCLKTaskKeyNoteController *shown(WCLKTaskKeyNoteController *card) const;
    WBRKTodoManager *localStore(WBRKTodoManager *manager) const;
    QObject *localDelegate(QObject *delegate) const;

    QPointer<WABTaskLocalController> m_list;
};
