#include "WABTaskLocalKeyNoteController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalWindowController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKDetailsView.h"

#include "platform/foundation/LocalizedString.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString calendarString(const char *key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("WCLKStrings"));
}

} // namespace

WABTaskLocalKeyNoteController::WABTaskLocalKeyNoteController(WBRKTodoManager *manager, QObject *parent)
    : WCLKTaskKeyNoteController(manager, parent)
{
    cardOriginTextField()->setText(calendarString("Local Task"));
    editionButton()->setToolTip(calendarString("Edit Task"));
}

void WABTaskLocalKeyNoteController::showTask(QObject *task)
{
    setDisplayedTask(task);
    applyTaskKind();
}

void WABTaskLocalKeyNoteController::applyTaskKind()
{
    auto *task = qobject_cast<WBRKTodo *>(displayedTask());
    if (!task)
        return;
    const bool subscribed = task->objectForKey(QStringLiteral("subscribeInfo")) != nullptr;
    WCLKDetailsView *details = detailsView();
    if (QWidget *subscription = details->rowForKey(QStringLiteral("SourceSubscribe")))
        subscription->setVisible(subscribed);
    if (QWidget *category = details->viewForKey(kWBRKCategoryProperty)) {
        category->setEnabled(!subscribed && !task->isRecurrence());
        if (QWidget *row = details->rowForKey(kWBRKCategoryProperty))
            row->setVisible(!subscribed);
    }
    if (QWidget *status = details->viewForKey(kWBRKStatusProperty))
        status->setEnabled(!subscribed);
    cardOriginTextField()->setText(calendarString(subscribed ? "Subscribed Task" : "Local Task"));
    editButtonSetEnabled(!subscribed);
    if (subscribed) {
        for (const char *banner : {"displaySendUpdate", "displaySendInvitation", "displaySendStatus"})
            details->unbind(QString::fromLatin1(banner));
        details->disableDialogViews();
    }
    details->setEdited(false);
}

void WABTaskLocalKeyNoteController::priorityActivated(int stars)
{
    auto *task = qobject_cast<WBRKTodo *>(displayedTask());
    if (!task || isEdited())
        return;
    task->setPriority(stars);
    if (WBRKTodoManager *store = todoManager())
        store->saveToArchive();
}

void WABTaskLocalKeyNoteController::openSourceActivated()
{
    auto *task = qobject_cast<WBRKTodo *>(displayedTask());
    if (WBRKTodo *source = task ? task->todo() : nullptr)
        WABTaskLocalWindowController::sharedInstance()->openTask(source);
}

void WABTaskLocalKeyNoteController::editSource(QObject *source)
{
    if (auto *task = qobject_cast<WBRKTodo *>(source))
        WABTaskLocalWindowController::sharedInstance()->editTask(task);
}

bool WABTaskLocalKeyNoteController::isQuickEdited(QObject *element) const
{
    auto *task = qobject_cast<WBRKTodo *>(element);
    WABTaskLocalController *list = WABTaskLocalWindowController::sharedInstance()->localList();
    const WBRKTodo *edited = list ? list->quickEditedTask() : nullptr;
    return task && edited && edited->uniqueId() == task->uniqueId();
}
