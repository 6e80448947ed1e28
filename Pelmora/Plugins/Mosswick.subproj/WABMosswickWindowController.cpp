#include "WABMosswickWindowController.h"

#include "WABMosswickArtwork.h"
#include "WABMosswickBrowserController.h"
#include "WABMosswickController.h"
#include "WABMosswickDetailsViewController.h"
#include "WABMosswickKeyNoteController.h"
#include "WABMosswickModel.h"

#include "WABQuickEditGuard.h"

#include "WBRKRemoteTodoManager.h"
#include "WBRKTodo.h"
#include "WTKIconWindow.h"

#include <QCoreApplication>

namespace {

QString tasksString(const char *text)
{
    return QCoreApplication::translate("TasksString", text);
}

} // namespace

WABMosswickWindowController::WABMosswickWindowController(WABMosswickController *controller, QObject *parent)
    : WABTaskWindowController(parent)
    , m_controller(controller)
{
}

WCLKTaskKeyNoteController *WABMosswickWindowController::createKeynoteControllerWithTodoManager(WBRKTodoManager *manager)
{
    return new WABMosswickKeyNoteController(manager, m_controller);
}

void WABMosswickWindowController::addIconWindow(WCLKTaskKeyNoteController *controller)
{
    if (WTKIconWindow *window = controller->taskWindow())
        window->setIcon(WABMosswickArtwork::image(WABMosswickArtwork::OneSharedTask, 32));
}

WBRKTodoManager *WABMosswickWindowController::storeOf(WBRKTodo *task) const
{
    const WABMosswickPeerMetadataPtr peer = m_controller ? m_controller->peerMetadataForTask(task) : nullptr;
    return peer && peer->taskModel()->hasTodoManager() ? peer->taskModel()->todoManager() : nullptr;
}

WCLKTaskKeyNoteController *WABMosswickWindowController::shown(WCLKTaskKeyNoteController *card) const
{
    if (auto *shared = qobject_cast<WABMosswickKeyNoteController *>(card))
        shared->applyTaskKind();
    return card;
}

bool WABMosswickWindowController::mayOpen(WBRKTodo *task) const
{
    WABMosswickBrowserController *browser = m_controller ? m_controller->existingBrowser() : nullptr;
    return WABQuickEditGuard::mayOpenBesideQuickEdit(
        browser ? browser->detailsController() : nullptr, task, tasksString("Occurence already quickEdited!"),
        tasksString("The occurence you are going to edit is already edited in the Details View. Please edit it in "
                    "the details view or finish the editing before opening the task in a separate window."));
}

WCLKTaskKeyNoteController *WABMosswickWindowController::openTask(WBRKTodo *task)
{
    // A shared task never opens without its peer's store.
    WBRKTodoManager *store = storeOf(task);
    if (!task || !store || !mayOpen(task))
        return nullptr;
    return shown(openInSeparateWindowWithTask(task, store, m_controller ? m_controller->documentDelegate() : nullptr));
}

void WABMosswickWindowController::openTasks(const QList<WBRKTodo *> &tasks)
{
    for (WBRKTodo *task : tasks)
        openTask(task);
}

WCLKTaskKeyNoteController *WABMosswickWindowController::editTask(WBRKTodo *task, bool isEdited)
{
    WBRKTodoManager *store = storeOf(task);
    if (!task || !store || !mayOpen(task))
        return nullptr;
    return shown(editInSeparateWindowWithTask(task, isEdited, store, {},
                                              m_controller ? m_controller->documentDelegate() : nullptr));
}

WCLKTaskKeyNoteController *WABMosswickWindowController::editNewTask(WBRKTodoManager *store, int status)
{
    if (!store)
        return nullptr;
    QVariantMap options{{kWABTaskWindowControllerIsEditionMode, true}, {kWABTaskWindowControllerWindowIsDirty, false},
                        {kWABTaskWindowControllerTodoManager, QVariant::fromValue<QObject *>(store)}};
    if (m_controller)
        options.insert(kWABTaskWindowControllerDocumentDelegate, QVariant::fromValue(m_controller->documentDelegate()));
    if (status)
        options.insert(kWABTaskWindowControllerSetStatus, status);
    return shown(editInSeparateWindowWithTask(nullptr, options));
}
