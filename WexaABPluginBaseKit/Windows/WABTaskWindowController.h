#pragma once

#include "WABKeynoteWindowRegistry.h"

class WBRKTodo;
class WBRKTodoManager;

// Option keys of the task windows (their values are the stored texts).
extern const QString kWABTaskWindowControllerIsEditionMode;
extern const QString kWABTaskWindowControllerWindowIsDirty;
extern const QString kWABTaskWindowControllerTodoManager;
extern const QString kWABTaskWindowControllerDocumentDelegate;
extern const QString kWABTaskWindowControllerSetAttendees;
extern const QString kWABTaskWindowControllerLinkedObjects;
extern const QString kWABTaskWindowControllerSetCategories;
// A category unique id: the new record's primary category.
extern const QString kWABTaskWindowControllerSetPrimaryCategory;
extern const QString kWABTaskWindowControllerSelectedTabIdentifier;
extern const QString kWABTaskWindowControllerSetProjectsSteps;
extern const QString kWABTaskWindowControllerSetStatus;

// The task windows: one WCLKTaskKeyNoteController per task. The tasks module
// and the task sharing plug-in subclass it (their own sharedInstance, their
// default store and delegate, their key-note controller class).
class WABTaskWindowController : public WABKeynoteWindowRegistry
{
    Q_OBJECT
public:
    explicit WABTaskWindowController(QObject *parent = nullptr);

    // Both open or bring forward the task's window; the options say the mode.
    WCLKTaskKeyNoteController *openInSeparateWindowWithTask(WBRKTodo *task, const QVariantMap &options);
    WCLKTaskKeyNoteController *editInSeparateWindowWithTask(WBRKTodo *task, const QVariantMap &options);
    WCLKTaskKeyNoteController *openInSeparateWindowWithTask(WBRKTodo *task, WBRKTodoManager *manager,
                                                            QObject *documentDelegate);
    void openInSeparateWindow(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager, QObject *documentDelegate);
    WCLKTaskKeyNoteController *editInSeparateWindowWithTask(WBRKTodo *task, bool isEdited, WBRKTodoManager *manager,
                                                            const QVariantList &contacts, QObject *documentDelegate);
    void editInSeparateWindow(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager, QObject *documentDelegate);
    WCLKTaskKeyNoteController *windowControllerForTask(const WBRKTodo *task) const;

protected:
    const WABKeynoteWindowOptionKeys &optionKeys() const override;
    WCLKTaskKeyNoteController *createKeynoteController(WBRKCalendarElement *record,
                                                       const QVariantMap &options) override;
    // Subclasses create their own key-note controller class.
    virtual WCLKTaskKeyNoteController *createKeynoteControllerWithTodoManager(WBRKTodoManager *manager);
    bool forceClosesLastFirst() const override { return true; }
};
