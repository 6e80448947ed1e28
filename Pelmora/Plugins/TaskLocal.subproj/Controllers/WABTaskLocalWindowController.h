#pragma once

#include "WABLocalWindowControllerOf.h"
#include "WABTaskWindowController.h"
#include "WCLKTaskKeyNoteController.h"

class WABTaskLocalController;

// What the tasks module's windows take from the local task list.
struct WABTaskLocalWindowKind
{
    using Pane = WABTaskLocalController;
    using Record = WBRKTodo;
    using Manager = WBRKTodoManager;
    using KeyNote = WCLKTaskKeyNoteController;
    static Pane *sharedPane();
    static Manager *store(Pane *pane);
    static WABCalendarDetailsViewController *details(Pane *pane);
    static QString quickEditTitle();
    static QString quickEditText();
    static void show(KeyNote *card);
    static QList<Record *> detachedOccurrences(Record *source) { return source->recurtodos(); }
    // An edit with options keeps the mode the options say; a list opens
    // each task as one.
    static constexpr bool editOptionsForceEdition = false;
    static constexpr bool listsBringForward = false;
};

// The windows of the user's own tasks (WABLocalWindowControllerOf), with the
// local task list's store and delegate. Found by the class name
// "WABTaskLocalWindowController".
class WABTaskLocalWindowController
    : public WABLocalWindowControllerOf<WABTaskWindowController, WABTaskLocalWindowKind>
{
    Q_OBJECT
public:
    static WABTaskLocalWindowController *sharedInstance();
    explicit WABTaskLocalWindowController(QObject *parent = nullptr);

    void setLocalList(WABTaskLocalController *list) { setLocal(list); }
    WABTaskLocalController *localList() const { return local(); }

    Q_INVOKABLE void openInSeparateWindowWithTaskId(const QString &uniqueId) { openLocalWithId(uniqueId); }
    Q_INVOKABLE void editInSeparateWindowWithTaskId(const QString &uniqueId) { editLocalWithId(uniqueId); }
    Q_INVOKABLE void openInSeparateWindowWithTask(QObject *task) { openLocalObject(task); }
    // Quitting and restoring reach these by name.
    Q_INVOKABLE bool closeAllWindows() { return WABTaskWindowController::closeAllWindows(); }
    Q_INVOKABLE void closeAllEditedWindows() { WABTaskWindowController::closeAllEditedWindows(); }

    WCLKTaskKeyNoteController *openTask(WBRKTodo *task, WBRKTodoManager *manager = nullptr,
                                        QObject *documentDelegate = nullptr)
    {
        return openLocal(task, manager, documentDelegate);
    }
    void openTasks(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager = nullptr) { openLocals(tasks, manager); }
    WCLKTaskKeyNoteController *editTask(WBRKTodo *task, bool isEdited = false, WBRKTodoManager *manager = nullptr,
                                        const QVariantList &contacts = {})
    {
        return editLocal(task, isEdited, manager, contacts);
    }
    WCLKTaskKeyNoteController *editTaskWithOptions(WBRKTodo *task, QVariantMap options)
    {
        return editLocalWithOptions(task, std::move(options));
    }
    // A new task's window with those options (other modules reach it by
    // class name: a project step opens one already linked to it).
    Q_INVOKABLE QObject *editNewTaskWithOptions(const QVariantMap &options)
    {
        return editLocalWithOptions(nullptr, options);
    }
    void editTasks(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager = nullptr) { editLocals(tasks, manager); }

    // A new task made from a communication: its window opens marked as
    // changed, linked to the record, with the people as attendees. The
    // communication views reach it by class name; answers the card.
    Q_INVOKABLE QObject *createTaskFromCommunication(QObject *record, const QVariantList &people);

protected:
    WCLKTaskKeyNoteController *createKeynoteControllerWithTodoManager(WBRKTodoManager *manager) override;
};
