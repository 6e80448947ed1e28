#include "WABTaskWindowController.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKTaskKeyNoteController.h"
#include "WTKIconWindow.h"

const QString kWABTaskWindowControllerIsEditionMode = QStringLiteral("WABTaskWindowControllerIsEditionMode");
const QString kWABTaskWindowControllerWindowIsDirty = QStringLiteral("WABTaskWindowControllerWindowIsDirty");
const QString kWABTaskWindowControllerTodoManager = QStringLiteral("WABTaskWindowControllerTodoManager");
const QString kWABTaskWindowControllerDocumentDelegate = QStringLiteral("WABTaskWindowControllerDocumentDelegate");
const QString kWABTaskWindowControllerSetAttendees = QStringLiteral("WABTaskWindowControllerSetAttendees");
const QString kWABTaskWindowControllerLinkedObjects = QStringLiteral("WABTaskWindowControllerLinkedObjects");
const QString kWABTaskWindowControllerSetCategories = QStringLiteral("WABTaskWindowControllerSetCategories");
const QString kWABTaskWindowControllerSetPrimaryCategory
    = QStringLiteral("WABTaskWindowControllerSetPrimaryCategory");
const QString kWABTaskWindowControllerSelectedTabIdentifier
    = QStringLiteral("WABTaskWindowControllerSelectedTabIdentifier");
const QString kWABTaskWindowControllerSetProjectsSteps = QStringLiteral("WABTaskWindowControllerSetProjectsSteps");
const QString kWABTaskWindowControllerSetStatus = QStringLiteral("kWABTaskWindowControllerSetStatus");

WABTaskWindowController::WABTaskWindowController(QObject *parent)
    : WABKeynoteWindowRegistry(parent)
{
}

const WABKeynoteWindowOptionKeys &WABTaskWindowController::optionKeys() const
{
    static const WABKeynoteWindowOptionKeys keys{
        kWABTaskWindowControllerIsEditionMode,    kWABTaskWindowControllerWindowIsDirty,
        kWABTaskWindowControllerTodoManager,      kWABTaskWindowControllerDocumentDelegate,
        kWABTaskWindowControllerSetAttendees,     kWABTaskWindowControllerLinkedObjects,
        kWABTaskWindowControllerSetCategories,    kWABTaskWindowControllerSelectedTabIdentifier,
        kWABTaskWindowControllerSetProjectsSteps, kWABTaskWindowControllerSetStatus,
        QString(),                                QString(),
        kWABTaskWindowControllerSetPrimaryCategory};
    return keys;
}

WCLKTaskKeyNoteController *WABTaskWindowController::createKeynoteController(WBRKCalendarElement *record,
                                                                           const QVariantMap &options)
{
    Q_UNUSED(record);
    return createKeynoteControllerWithTodoManager(
        qobject_cast<WBRKTodoManager *>(options.value(kWABTaskWindowControllerTodoManager).value<QObject *>()));
}

WCLKTaskKeyNoteController *WABTaskWindowController::createKeynoteControllerWithTodoManager(WBRKTodoManager *manager)
{
    return new WCLKTaskKeyNoteController(manager);
}

WCLKTaskKeyNoteController *WABTaskWindowController::openInSeparateWindowWithTask(WBRKTodo *task,
                                                                                const QVariantMap &options)
{
    return openWindow(task, options);
}

WCLKTaskKeyNoteController *WABTaskWindowController::editInSeparateWindowWithTask(WBRKTodo *task,
                                                                                const QVariantMap &options)
{
    return openWindow(task, options);
}

WCLKTaskKeyNoteController *WABTaskWindowController::openInSeparateWindowWithTask(WBRKTodo *task,
                                                                                WBRKTodoManager *manager,
                                                                                QObject *documentDelegate)
{
    return openWindow(task, openingOptions(false, false, manager, {}, documentDelegate));
}

void WABTaskWindowController::openInSeparateWindow(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager,
                                                   QObject *documentDelegate)
{
    openEachInSeparateWindow({tasks.cbegin(), tasks.cend()}, false, manager, documentDelegate);
}

WCLKTaskKeyNoteController *WABTaskWindowController::editInSeparateWindowWithTask(WBRKTodo *task, bool isEdited,
                                                                                WBRKTodoManager *manager,
                                                                                const QVariantList &contacts,
                                                                                QObject *documentDelegate)
{
    return openWindow(task, openingOptions(true, isEdited, manager, contacts, documentDelegate));
}

void WABTaskWindowController::editInSeparateWindow(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager,
                                                   QObject *documentDelegate)
{
    openEachInSeparateWindow({tasks.cbegin(), tasks.cend()}, true, manager, documentDelegate);
}

WCLKTaskKeyNoteController *WABTaskWindowController::windowControllerForTask(const WBRKTodo *task) const
{
    return windowControllerFor(task);
}
