#include "WABTaskLocalWindowController.h"
#include "WABTaskController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalKeyNoteController.h"
#include "WABTasksString.h"

#include "WABCalendarDetailsViewController.h"
#include "WABQuickEditGuard.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/ClassRegistry.h"

WABTaskLocalWindowController *WABTaskLocalWindowController::sharedInstance()
{
    static WABTaskLocalWindowController *const instance = new WABTaskLocalWindowController;
    return instance;
}

namespace {
const bool registered = [] {
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalWindowController"),
                                           [] { return WABTaskLocalWindowController::sharedInstance(); });
    return true;
}();
} // namespace

WABTaskLocalWindowController::WABTaskLocalWindowController(QObject *parent)
    : WABTaskWindowController(parent)
{
}

WCLKTaskKeyNoteController *WABTaskLocalWindowController::createKeynoteControllerWithTodoManager(
    WBRKTodoManager *manager)
{
    return new WABTaskLocalKeyNoteController(manager);
}

WCLKTaskKeyNoteController *WABTaskLocalWindowController::shown(WCLKTaskKeyNoteController *card) const
{
    if (auto *local = qobject_cast<WABTaskLocalKeyNoteController *>(card))
        local->applyTaskKind();
    return card;
}

WABTaskLocalController *WABTaskLocalWindowController::localList() const
{
    return m_list ? m_list.data() : WABTaskController::sharedInstance()->listController();
}

WBRKTodoManager *WABTaskLocalWindowController::localStore(WBRKTodoManager *manager) const
{
    if (manager)
        return manager;
    WABTaskLocalController *list = localList();
    return list ? list->todoManager() : nullptr;
}

QObject *WABTaskLocalWindowController::localDelegate(QObject *delegate) const
{
    if (delegate)
        return delegate;
    WABTaskLocalController *list = localList();
    return list ? list->documentDelegate() : nullptr;
}

bool WABTaskLocalWindowController::mayOpen(WBRKTodo *task) const
{
    WABTaskLocalController *list = localList();
    return WABQuickEditGuard::mayOpenBesideQuickEdit(
        list ? qobject_cast<WABCalendarDetailsViewController *>(list->detailsViewController()) : nullptr, task,
        WABTasksString("Occurence being quickEdited!"),
        WABTasksString("The occurence you are going to open/edit is already edited in the Details View.\nPlease "
                       "edit in the details view or finish the editing before opening the task in a separate "
                       "window."));
}

void WABTaskLocalWindowController::openInSeparateWindowWithTaskId(const QString &uniqueId)
{
    WBRKTodoManager *store = localStore(nullptr);
    if (WBRKTodo *task = store ? store->findSourceTaskWithUniqueId(uniqueId) : nullptr)
        openTask(task);
}

void WABTaskLocalWindowController::editInSeparateWindowWithTaskId(const QString &uniqueId)
{
    WBRKTodoManager *store = localStore(nullptr);
    if (WBRKTodo *task = store ? store->findSourceTaskWithUniqueId(uniqueId) : nullptr)
        editTask(task);
}

WCLKTaskKeyNoteController *WABTaskLocalWindowController::openTask(WBRKTodo *task, WBRKTodoManager *manager,
                                                                  QObject *documentDelegate)
{
    if (!mayOpen(task))
        return nullptr;
    return shown(WABTaskWindowController::openInSeparateWindowWithTask(task, localStore(manager),
                                                                      localDelegate(documentDelegate)));
}

void WABTaskLocalWindowController::openInSeparateWindowWithTask(QObject *task)
{
    if (auto *record = qobject_cast<WBRKTodo *>(task))
        openTask(record);
}

void WABTaskLocalWindowController::openTasks(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager)
{
    for (WBRKTodo *task : tasks)
        openTask(task, manager);
}

WCLKTaskKeyNoteController *WABTaskLocalWindowController::editTask(WBRKTodo *task, bool isEdited,
                                                                  WBRKTodoManager *manager,
                                                                  const QVariantList &contacts)
{
    if (!mayOpen(task))
        return nullptr;
    return shown(editInSeparateWindowWithTask(task, isEdited, localStore(manager), contacts, localDelegate(nullptr)));
}

WCLKTaskKeyNoteController *WABTaskLocalWindowController::editTaskWithOptions(WBRKTodo *task, QVariantMap options)
{
    if (!mayOpen(task))
        return nullptr;
    return shown(editInSeparateWindowWithTask(
        task, withStoreAndDelegate(std::move(options), localStore(nullptr), localDelegate(nullptr))));
}

QObject *WABTaskLocalWindowController::createTaskFromCommunication(QObject *record, const QVariantList &people)
{
    WABTaskLocalController *list = localList();
    if (!list)
        return nullptr;
    QVariantList records;
    if (record)
        records << QVariant::fromValue(record);
    return list->newTaskWithLinks(records, people);
}

void WABTaskLocalWindowController::editTasks(const QList<WBRKTodo *> &tasks, WBRKTodoManager *manager)
{
    for (WBRKTodo *task : tasks)
        editTask(task, false, manager);
}

QObject *WABTaskLocalWindowController::editNewTaskWithOptions(const QVariantMap &options)
{
    return editTaskWithOptions(nullptr, options);
}
