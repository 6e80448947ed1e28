#include "WABTaskLocalKeyNoteController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalWindowController.h"

#include "WABCategory.h"
#include "WABCategoryPanelController.h"
#include "WABCategoryPopUp.h"
#include "WABLocalKeyNoteRules.h"

#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKDetailsView.h"
#include "WCLKPrioritySlider.h"
#include "WTKDetailsPopUpButton.h"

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
    WCLKDetailsView *details = detailsView();
    WABCategoryPopUp::connect(qobject_cast<WTKDetailsPopUpButton *>(details->viewForKey(kWBRKCategoryProperty)), this,
                              [this](const QString &id) { categoryChosen(id); }, [this] { categoryMenuNeedsUpdate(); });
    if (auto *slider = qobject_cast<WCLKPrioritySlider *>(details->viewForKey(kWBRKPriorityProperty)))
        connect(slider, &WCLKPrioritySlider::priorityChanged, this, &WABTaskLocalKeyNoteController::priorityActivated);
}

void WABTaskLocalKeyNoteController::showTask(QObject *task)
{
    setDisplayedTask(task);
    applyTaskKind();
}

void WABTaskLocalKeyNoteController::applyTaskKind()
{
    WABLocalKeyNoteRules::applyRecordKind(this, calendarString("Local Task"), calendarString("Subscribed Task"));
    categoryMenuNeedsUpdate();
}

void WABTaskLocalKeyNoteController::categoryMenuNeedsUpdate()
{
    WABLocalKeyNoteRules::fillCategoryPopUp(this, WABCategory::taskCategoryType);
}

void WABTaskLocalKeyNoteController::categoryChosen(const QString &categoryId)
{
    if (!displayedTask() || categoryId.isEmpty())
        return;
    markTaskWithLabelActivated(categoryId);
    if (WBRKTodoManager *store = todoManager())
        store->saveToArchive();
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(keynoteWindow());
    categoryMenuNeedsUpdate();
}

void WABTaskLocalKeyNoteController::priorityActivated(int stars)
{
    auto *task = qobject_cast<WBRKTodo *>(displayedTask());
    if (!task || isEdited() || task->priority().toInt() == stars)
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
