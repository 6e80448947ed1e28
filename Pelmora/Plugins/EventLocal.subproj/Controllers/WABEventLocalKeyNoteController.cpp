#include "WABEventLocalKeyNoteController.h"
#include "WABIconWindow.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalWindowController.h"

#include "WABCardMetalButtons.h"
#include "WABCategory.h"
#include "WABCategoryPanelController.h"
#include "WABCategoryPopUp.h"
#include "WABEventDetailsViewController.h"
#include "WABLocalKeyNoteRules.h"
#include "WABQuickEditGuard.h"
#include "WABServices.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WCLKDetailsView.h"
#include "WTKDetailsPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString calendarString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("WCLKStrings"));
}

} // namespace

WABEventLocalKeyNoteController::WABEventLocalKeyNoteController(WBRKEventManager *manager, QObject *parent)
    : WCLKEventKeyNoteController(manager, Deferred{}, parent)
{
    // Made here, so that the window is this card's own.
    awakeFromNib();
    cardOriginTextField()->setText(calendarString("Local Event"));
    // The user's own names of event types.
    detailsView()->setTypeDataSource(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABCalendarCustomTypeModel")));
    WABCategoryPopUp::connect(qobject_cast<WTKDetailsPopUpButton *>(detailsView()->viewForKey(kWBRKCategoryProperty)),
                              this, [this](const QString &id) { labelActivated(id); },
                              [this] { categoryMenuNeedsUpdate(); });
    m_invitations = WABLocalKeyNoteRules::makeInvitations(this, WABLocalInvitations::Kind::Event, {}, [this] {
        if (WBRKEventManager *store = eventManager())
            store->saveToArchive();
    });
}

void WABEventLocalKeyNoteController::editionButtonSetState(bool editing)
{
    WCLKEventKeyNoteController::editionButtonSetState(editing);
    WABLocalKeyNoteRules::showBannersOutsideEditing(this, editing);
}

void WABEventLocalKeyNoteController::setupEditButton()
{
    WABCardMetalButtons::Placed placed =
        WABCardMetalButtons::editButton(*keynoteWindow(), calendarString("Edit Event"));
    setEditionButton(placed.button.release(), placed.origin);
}

void WABEventLocalKeyNoteController::setupActionsButton()
{
    WABCardMetalButtons::Placed placed = WABCardMetalButtons::actionsButton(*keynoteWindow());
    setActionButton(placed.button.release(), placed.menu, placed.origin);
}

void WABEventLocalKeyNoteController::showEvent(QObject *event)
{
    setDisplayedEvent(event);
    applyEventKind();
}

void WABEventLocalKeyNoteController::applyEventKind()
{
    WABLocalKeyNoteRules::applyRecordKind(this, calendarString("Local Event"), calendarString("Subscribed Event"));
    WABLocalKeyNoteRules::bindBanners(this);
    categoryMenuNeedsUpdate();
}

void WABEventLocalKeyNoteController::categoryMenuNeedsUpdate()
{
    WABLocalKeyNoteRules::fillCategoryPopUp(this, WABCategory::eventCategoryType);
}

void WABEventLocalKeyNoteController::labelActivated(const QString &categoryId)
{
    // A new event has no record before it is saved: its edit takes the category.
    auto *event = qobject_cast<WBRKEvent *>(displayedEvent());
    if ((!event && !isEdited()) || categoryId.isEmpty())
        return;
    markEventWithLabelActivated(categoryId);
    // While editing, the category leaves with the saved edit.
    if (!isEdited()) {
        if (WBRKEventManager *store = eventManager())
            store->saveToArchive();
        if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
            panel->reloadWithSelectedObjectsFromResponder(keynoteWindow());
    }
    categoryMenuNeedsUpdate();
}

void WABEventLocalKeyNoteController::labelMenuItemActivated(const QString &categoryId, int tag)
{
    WABLocalKeyNoteRules::labelMenuItemActivated(
        this, categoryId, tag, [this](const QString &id) { labelActivated(id); },
        WABServices::find(QStringLiteral("WABCategoryController")));
}

void WABEventLocalKeyNoteController::openSourceActivated()
{
    auto *event = qobject_cast<WBRKEvent *>(displayedEvent());
    if (WBRKEvent *source = event ? event->event() : nullptr)
        WABEventLocalWindowController::sharedInstance()->openEvent(source);
}

void WABEventLocalKeyNoteController::editSource(QObject *source)
{
    if (auto *event = qobject_cast<WBRKEvent *>(source))
        WABEventLocalWindowController::sharedInstance()->editEvent(event);
}

bool WABEventLocalKeyNoteController::isQuickEdited(QObject *element) const
{
    WABEventLocalController *pane = WABEventLocalWindowController::sharedInstance()->localPane();
    return WABQuickEditGuard::isQuickEditedIn(pane ? pane->detailsController() : nullptr,
                                                 qobject_cast<WBRKCalendarElement *>(element));
}

WTKIconWindow *WABEventLocalKeyNoteController::allocAndInitWindowWithContentRect(const QRect &rect)
{
    return new WABIconWindow(rect);
}
