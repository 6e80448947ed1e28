#include "WABEventLocalDetailsViewController.h"

#include "WABCategoryController.h"
#include "WABEventLocalController.h"
#include "WABEventLocalWindowController.h"

#include "WABCalendarRecordStepSelector.h"

#include "WBRKEvent.h"
#include "WCLKDocumentProtocol.h"

WABEventLocalDetailsViewController::WABEventLocalDetailsViewController(WABEventLocalController *pane, QObject *parent)
    : WABEventDetailsViewController(parent)
    , m_pane(pane)
{
    setCategoryChoices([] { return WABCategoryController::menuChoices(WABCategory::eventCategoryType); });
}

WABEventLocalDetailsViewController::~WABEventLocalDetailsViewController() = default;

void WABEventLocalDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *view)
{
    WABEventDetailsViewController::detailsViewWillStartEditing(view);
    startProjectSteps();
}

void WABEventLocalDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *view)
{
    // Kept aside: saving an occurrence replaces it by a detached event and
    // the pane shows that one, but the steps belong to its source.
    std::unique_ptr<WCLKProjectStepSelector> projectSteps = std::move(m_projectSteps);
    const bool stepsChanged = projectSteps && m_projectStepsChanged;
    QPointer<QObject> holder = WABCalendarRecordStepSelector::stepsHolder(owner());
    endProjectSteps();
    WABEventDetailsViewController::detailsViewDidEndEditing(view);
    if (stepsChanged && holder)
        projectSteps->saveStepsToRecord(holder);
}

void WABEventLocalDetailsViewController::abortEditing()
{
    endProjectSteps();
    WABEventDetailsViewController::abortEditing();
}

void WABEventLocalDetailsViewController::startProjectSteps()
{
    if (!owner())
        return;
    m_projectSteps = WCLKProjectStepSelector::showInInspector(eventDetailsView(),
                                                              dynamic_cast<WCLKDocumentProtocol *>(document()), owner());
    m_projectStepsChanged = false;
    if (m_projectSteps)
        connect(m_projectSteps.get(), &WCLKProjectStepSelector::stepsChanged, this,
                [this] { m_projectStepsChanged = true; });
}

void WABEventLocalDetailsViewController::endProjectSteps()
{
    m_projectSteps.reset();
    m_projectStepsChanged = false;
    WCLKProjectStepSelector::hideInInspector(eventDetailsView());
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
