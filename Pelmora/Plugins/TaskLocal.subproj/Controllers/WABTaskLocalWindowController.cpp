#include "WABTaskLocalWindowController.h"
#include "WABTaskController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalKeyNoteController.h"
#include "WABTasksString.h"
#include "WABLocalWindowControllerOf_impl.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/ClassRegistry.h"

WABTaskLocalController *WABTaskLocalWindowKind::sharedPane()
{
    return WABTaskController::sharedInstance()->listController();
}

WBRKTodoManager *WABTaskLocalWindowKind::store(WABTaskLocalController *list)
{
    return list->todoManager();
}

WABCalendarDetailsViewController *WABTaskLocalWindowKind::details(WABTaskLocalController *list)
{
    return qobject_cast<WABCalendarDetailsViewController *>(list->detailsViewController());
}

QString WABTaskLocalWindowKind::quickEditTitle()
{
    return WABTasksString("Occurence being quickEdited!");
}

QString WABTaskLocalWindowKind::quickEditText()
{
    return WABTasksString("The occurence you are going to open/edit is already edited in the Details View.\nPlease "
                          "edit in the details view or finish the editing before opening the task in a separate "
                          "window.");
}

void WABTaskLocalWindowKind::show(WCLKTaskKeyNoteController *card)
{
    if (auto *local = qobject_cast<WABTaskLocalKeyNoteController *>(card))
        local->applyTaskKind();
}

template class WABLocalWindowControllerOf<WABTaskWindowController, WABTaskLocalWindowKind>;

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
    : WABLocalWindowControllerOf(parent)
{
}

WCLKTaskKeyNoteController *WABTaskLocalWindowController::createKeynoteControllerWithTodoManager(
    WBRKTodoManager *manager)
{
    return new WABTaskLocalKeyNoteController(manager);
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
