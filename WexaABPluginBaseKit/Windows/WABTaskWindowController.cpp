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
    QVariantMap options{{kWABTaskWindowControllerIsEditionMode, false},
                        {kWABTaskWindowControllerWindowIsDirty, false}};
    if (manager)
        options.insert(kWABTaskWindowControllerTodoManager, QVariant::fromValue<QObject *>(manager));
    if (documentDelegate)
        options.insert(kWABTaskWindowControllerDocumentDelegate, QVariant::fromValue(documentDelegate));
    return openWindow(task, options);
}

void WABTaskWindowController::openInSeparateWindow(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager,
                                                   QObject *documentDelegate)
{
    openEach({tasks.cbegin(), tasks.cend()}, false, [&](WBRKCalendarElement *record) {
        openInSeparateWindowWithTask(static_cast<WBRKTodo *>(record), manager, documentDelegate);
    });
}

WCLKTaskKeyNoteController *WABTaskWindowController::editInSeparateWindowWithTask(WBRKTodo *task, bool isEdited,
                                                                                WBRKTodoManager *manager,
                                                                                const QVariantList &contacts,
                                                                                QObject *documentDelegate)
{
    QVariantMap options{{kWABTaskWindowControllerIsEditionMode, true},
                        {kWABTaskWindowControllerWindowIsDirty, isEdited}};
    if (manager)
        options.insert(kWABTaskWindowControllerTodoManager, QVariant::fromValue<QObject *>(manager));
    if (!contacts.isEmpty())
        options.insert(kWABTaskWindowControllerSetAttendees, contacts);
    if (documentDelegate)
        options.insert(kWABTaskWindowControllerDocumentDelegate, QVariant::fromValue(documentDelegate));
    return openWindow(task, options);
}

void WABTaskWindowController::editInSeparateWindow(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager,
                                                   QObject *documentDelegate)
{
    openEach({tasks.cbegin(), tasks.cend()}, true, [&](WBRKCalendarElement *record) {
        editInSeparateWindowWithTask(static_cast<WBRKTodo *>(record), false, manager, {}, documentDelegate);
    });
}

WCLKTaskKeyNoteController *WABTaskWindowController::windowControllerForTask(const WBRKTodo *task) const
{
    return windowControllerFor(task);
}
