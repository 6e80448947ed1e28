#include "WABEventLocalDetailsViewController.h"

#include "WABCategoryController.h"
#include "WABEventLocalController.h"
#include "WABEventLocalWindowController.h"

#include "WBRKEvent.h"

WABEventLocalDetailsViewController::WABEventLocalDetailsViewController(WABEventLocalController *pane, QObject *parent)
    : WABEventDetailsViewController(parent)
    , m_pane(pane)
{
    setCategoryChoices([] { return WABCategoryController::menuChoices(WABCategory::eventCategoryType); });
}

void WABEventLocalDetailsViewController::statusChosenInPlace(WBRKCalendarElement *shown, int status)
{
    auto *event = qobject_cast<WBRKEvent *>(shown);
    if (!event || !m_pane) {
        WABEventDetailsViewController::statusChosenInPlace(shown, status);
        return;
    }
    WABEventLocalWindowController *windows = WABEventLocalWindowController::sharedInstance();
    if (windows->isEdited(event)) {
        windows->openEvent(event);
        refreshShownStatus();
        return;
    }
    if (event->status().isValid() && event->status().toInt() == status)
        return;
    const WABEventStatusChange::Before before{event->status(), event->sendUpdate()};
    event->setStatus(status);
    m_pane->applyStatus(status, event, before);
    refreshShownStatus();
}
