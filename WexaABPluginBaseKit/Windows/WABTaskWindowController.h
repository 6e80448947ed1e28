#pragma once

#include "WABKeynoteWindowRegistryOf.h"

// The typed entry points take the task and its store.
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

// Option keys of the task windows (their values are the stored texts).
WAB_DECLARE_KEYNOTE_WINDOW_OPTION_KEYS(WABTaskWindowController, TodoManager);

// The task windows: one WCLKTaskKeyNoteController per task. The tasks module
// and the task sharing plug-in subclass it (their own sharedInstance, their
// default store and delegate, their key-note controller class).
class WABTaskWindowController
    : public WABKeynoteWindowRegistryOf<WBRKTodo, WBRKTodoManager, WCLKTaskKeyNoteController>
{
    Q_OBJECT
public:
    explicit WABTaskWindowController(QObject *parent = nullptr);

    // Both open or bring forward the task's window; the options say the mode.
    WCLKTaskKeyNoteController *openInSeparateWindowWithTask(WBRKTodo *task, const QVariantMap &options)
    {
        return openRecord(task, options);
    }
    WCLKTaskKeyNoteController *editInSeparateWindowWithTask(WBRKTodo *task, const QVariantMap &options)
    {
        return openRecord(task, options);
    }
    WCLKTaskKeyNoteController *openInSeparateWindowWithTask(WBRKTodo *task, WBRKTodoManager *manager,
                                                            QObject *documentDelegate)
    {
        return openRecord(task, false, false, manager, {}, documentDelegate);
    }
    WCLKTaskKeyNoteController *editInSeparateWindowWithTask(WBRKTodo *task, bool isEdited, WBRKTodoManager *manager,
                                                            const QVariantList &contacts, QObject *documentDelegate)
    {
        return openRecord(task, true, isEdited, manager, contacts, documentDelegate);
    }
    WCLKTaskKeyNoteController *windowControllerForTask(const WBRKTodo *task) const
    {
        return windowControllerForRecord(task);
    }

protected:
    const WABKeynoteWindowOptionKeys &optionKeys() const override;
    WCLKTaskKeyNoteController *createKeynoteController(WBRKCalendarElement *record,
                                                       const QVariantMap &options) override;
    // Subclasses create their own key-note controller class.
    virtual WCLKTaskKeyNoteController *createKeynoteControllerWithTodoManager(WBRKTodoManager *manager);
    bool forceClosesLastFirst() const override { return true; }
};
