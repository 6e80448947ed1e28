#include "WABTaskLocalKeyNoteController.h"
#include "WABTaskLocalController.h"
#include "WABLocalInvitations.h"
#include "WABTaskLocalWindowController.h"

#include "WABCategory.h"
#include "WABCategoryPanelController.h"
#include "WABCategoryPopUp.h"
#include "WABIconWindow.h"
#include "WABLocalKeyNoteRules.h"
#include "WABCardMetalButtons.h"
#include "WABMetalOnOffButton.h"

#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKDetailsView.h"
#include "WCLKPrioritySlider.h"
#include "WTKDetailsPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"

#include <QLabel>
#include <QPointer>
#include <QMenu>

namespace {

QString calendarString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("WCLKStrings"));
}

} // namespace

WABTaskLocalKeyNoteController::WABTaskLocalKeyNoteController(WBRKTodoManager *manager, QObject *parent)
    : WCLKTaskKeyNoteController(manager, Deferred{}, parent)
{
    // Made here, so that the window and the buttons are this card's own.
    awakeFromNib();
    cardOriginTextField()->setText(calendarString("Local Task"));
    WCLKDetailsView *details = detailsView();
    WABCategoryPopUp::connect(qobject_cast<WTKDetailsPopUpButton *>(details->viewForKey(kWBRKCategoryProperty)), this,
                              [this](const QString &id) { categoryChosen(id); }, [this] { categoryMenuNeedsUpdate(); });
    if (auto *slider = qobject_cast<WCLKPrioritySlider *>(details->viewForKey(kWBRKPriorityProperty)))
        connect(slider, &WCLKPrioritySlider::priorityChanged, this, &WABTaskLocalKeyNoteController::priorityActivated);
    // The user's own names of task types.
    details->setTypeDataSource(platform::ClassRegistry::sharedInstance(QStringLiteral("WABCalendarCustomTypeModel")));

    // Who the user is, as the list the card was opened from knows it. Asked
    // later (a banner refresh while the card closes), it must not make a
    // list of its own: once that list is gone the own card answers.
    QPointer<WABTaskLocalController> list(WABTaskLocalWindowController::sharedInstance()->localList());
    m_invitations = WABLocalKeyNoteRules::makeInvitations(
        this, WABLocalInvitations::Kind::Task,
        [list] { return list ? list->userIdentity() : WABUserIdentity::fromMeCard(); },
        [this] {
            if (WBRKTodoManager *store = todoManager())
                store->saveToArchive();
        });
}

WTKIconWindow *WABTaskLocalKeyNoteController::allocAndInitWindowWithContentRect(const QRect &rect)
{
    return new WABIconWindow(rect);
}

void WABTaskLocalKeyNoteController::setupEditButton()
{
    WABCardMetalButtons::Placed placed = WABCardMetalButtons::editButton(*keynoteWindow(), calendarString("Edit Task"));
    setEditionButton(placed.button.release(), placed.origin);
}

void WABTaskLocalKeyNoteController::setupActionsButton()
{
    WABCardMetalButtons::Placed placed = WABCardMetalButtons::actionsButton(*keynoteWindow());
    setActionButton(placed.button.release(), placed.menu, placed.origin);
}

QStringList WABTaskLocalKeyNoteController::taskInvitationTemplates() const
{
    return WABLocalInvitations::templateNames(WABLocalInvitations::Kind::Task, WABLocalInvitations::Templates::Invitation);
}

QStringList WABTaskLocalKeyNoteController::taskInvitationUpdateTemplates() const
{
    return WABLocalInvitations::templateNames(WABLocalInvitations::Kind::Task, WABLocalInvitations::Templates::Update);
}

QStringList WABTaskLocalKeyNoteController::taskAttendeeRepliesTemplates() const
{
    return WABLocalInvitations::templateNames(WABLocalInvitations::Kind::Task, WABLocalInvitations::Templates::Reply);
}

void WABTaskLocalKeyNoteController::editionButtonSetState(bool editing)
{
    // The on/off button draws its own look for the state.
    if (auto *button = qobject_cast<WABMetalOnOffButton *>(editionButton()))
        button->setState(editing);
    WABLocalKeyNoteRules::showBannersOutsideEditing(this, editing);
}

void WABTaskLocalKeyNoteController::showTask(QObject *task)
{
    setDisplayedTask(task);
    applyTaskKind();
}

void WABTaskLocalKeyNoteController::applyTaskKind()
{
    WABLocalKeyNoteRules::applyRecordKind(this, calendarString("Local Task"), calendarString("Subscribed Task"));
    WABLocalKeyNoteRules::bindBanners(this);
    categoryMenuNeedsUpdate();
}

void WABTaskLocalKeyNoteController::categoryMenuNeedsUpdate()
{
    WABLocalKeyNoteRules::fillCategoryPopUp(this, WABCategory::taskCategoryType);
}

void WABTaskLocalKeyNoteController::categoryChosen(const QString &categoryId)
{
    if ((!displayedTask() && !isEdited()) || categoryId.isEmpty())
        return;
    markTaskWithLabelActivated(categoryId);
    // A new task has no record before it is saved: its edit takes the category.
    if (displayedTask())
        if (WBRKTodoManager *store = todoManager())
            store->saveToArchive();
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(keynoteWindow());
    categoryMenuNeedsUpdate();
}

void WABTaskLocalKeyNoteController::labelMenuItemActivated(const QString &categoryId, int tag)
{
    WABLocalKeyNoteRules::labelMenuItemActivated(
        this, categoryId, tag, [this](const QString &id) { categoryChosen(id); }, nullptr);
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
