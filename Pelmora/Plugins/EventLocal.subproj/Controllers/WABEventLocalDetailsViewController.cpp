#include "WABEventLocalDetailsViewController.h"

#include "WABCategoryController.h"
#include "WABEventLocalController.h"
#include "WABEventLocalDocumentDelegate.h"
#include "WABEventLocalWindowController.h"

#include "WABCalendarRecordStepSelector.h"

#include "WABDetailsRules.h"
#include "WABEventsString.h"
#include "WABMetalOnOffButton.h"
#include "WABTypeMenuController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKDetailsView.h"
#include "WCLKTaskKeyNoteController.h"
#include "WTKDetailsView.h"

#include "platform/ui/Alert.h"
#include "WCLKDocumentProtocol.h"

WABEventLocalDetailsViewController::WABEventLocalDetailsViewController(WABEventLocalController *pane, QObject *parent)
    : WABEventDetailsViewController(parent)
    , m_pane(pane)
{
    setCategoryChoices([] { return WABCategoryController::menuChoices(WABCategory::eventCategoryType); });
}

WABEventLocalDetailsViewController::~WABEventLocalDetailsViewController() = default;

bool WABEventLocalDetailsViewController::shouldEditDetailsView(WTKDetailsView *view)
{
    auto *event = qobject_cast<WBRKEvent *>(owner());
    if (!event || !m_pane)
        return WABEventDetailsViewController::shouldEditDetailsView(view);
    const auto refuse = [this] {
        if (editButton())
            editButton()->setState(false);
        return false;
    };
    WABEventLocalWindowController *windows = WABEventLocalWindowController::sharedInstance();
    // A subscribed event: the alert says so, and nothing opens.
    if (event->objectForKey(QStringLiteral("subscribeInfo"))) {
        platform::AlertRequest request;
        request.messageText = WABEventsString("Read-only Event");
        request.informativeText = WABEventsString("You cannot modify this event.");
        request.buttons = {WABEventsString("OK")};
        platform::Alert::run(request);
        return refuse();
    }
    // An invitation, or an event its own window edits: that window shows it.
    if (!WABEventDetailsViewController::shouldEditDetailsView(view)) {
        windows->openEvent(event, eventManager());
        return refuse();
    }
    if (event->isRecurrence() && !event->isIcsDetached()) {
        const int answer = WABEventLocalDocumentDelegate::askEditOccurrence(WABEventsString("Only this occurence"));
        if (answer == 0)
            return true;
        if (answer == 2)
            if (WBRKEvent *source = event->event())
                windows->editEvent(source, false, eventManager());
        return refuse();
    }
    if (!event->isRecurrence() && WBRKCalendarElement::isRuleSet(event->recurrence())) {
        platform::AlertRequest request;
        request.messageText = WABEventsString("Changing an event \"source\" of occurrences");
        request.informativeText = WABEventsString("You are going to edit an event which is a source of occurrences. "
                                                  "Every changes you made will be applied to occurences.");
        request.buttons = {WABEventsString("OK"), WABEventsString("Cancel")};
        const bool ok = platform::Alert::run(request).button == 0;
        if (QWidget *window = view ? view->window() : nullptr)
            window->activateWindow();
        if (!ok)
            return refuse();
    }
    return true;
}

void WABEventLocalDetailsViewController::bindDetailsViewToObject(WBRKCalendarElement *object)
{
    WABEventDetailsViewController::bindDetailsViewToObject(object);
    if (qobject_cast<WBRKEvent *>(object))
        bindProjectSteps(object);
}

void WABEventLocalDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *view)
{
    auto *event = qobject_cast<WBRKEvent *>(owner());
    if (!event) {
        WABEventDetailsViewController::detailsViewWillStartEditing(view);
        startProjectSteps();
        return;
    }
    if (WCLKTaskKeyNoteController *card = WABEventLocalWindowController::sharedInstance()->windowControllerFor(event))
        card->editButtonSetEnabled(false);
    WBRKEvent *copy = m_copy.makeCopy(event);
    setEditedOwner(copy != event ? copy : nullptr);
    WABEventDetailsViewController::detailsViewWillStartEditing(view);
    startProjectSteps();
    if (copy != event) {
        if (WABTypeMenuController *types = typeMenuController())
            types->setEditedElement(copy);
        unbindDetailsView();
        eventDetailsView()->disableDialogViews();
        bindDetailsViewToObject(copy);
    }
    eventDetailsView()->resetKeyViews();
    setQuickEditTitle(true);
    if (editButton())
        editButton()->setState(true);
}

void WABEventLocalDetailsViewController::detailsViewWillEndEditing(WTKDetailsView *view)
{
    if (view)
        view->mustHaveFocusWidget(nullptr);
}

bool WABEventLocalDetailsViewController::writeBackCopy()
{
    auto *event = qobject_cast<WBRKEvent *>(owner());
    WBRKEvent *copy = m_copy.copy();
    WBRKEventManager *store = eventManager();
    if (!event || !copy || copy == event || !store)
        return true;
    if (!m_copy.changed())
        return false;
    WABEventLocalWindowController *windows = WABEventLocalWindowController::sharedInstance();
    event->stopAlarms();
    if (event->isRecurrence() && !event->isIcsDetached()) {
        if (WBRKEvent *detached = store->detachFromSource(event)) {
            windows->reloadWindowFrom(detached);
            store->managedObjectContext()->deleteObject(event);
            store->managedObjectContext()->processPendingChanges();
            setOwner(detached);
            event = detached;
        }
    }
    const auto [start, end] = WABNormalisedEventDates(copy->dtstart(), copy->dtend(), copy->allDay());
    copy->setDtstart(start);
    copy->setDtend(end);
    m_copy.loadBack(event, store);
    event->startAlarms();
    return true;
}

void WABEventLocalDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *)
{
    // Kept aside: saving an occurrence replaces it by a detached event and
    // the pane shows that one, but the steps belong to its source.
    std::unique_ptr<WCLKProjectStepSelector> projectSteps = std::move(m_projectSteps);
    const bool stepsChanged = projectSteps && m_projectStepsChanged;
    QPointer<QObject> holder = WABCalendarRecordStepSelector::stepsHolder(owner());
    endProjectSteps();
    // The pane's calendar views ignore the store while the copy is written
    // back (an occurrence is detached and deleted on the way): they take
    // the edit once it is whole, with a full reload.
    if (m_pane)
        m_pane->lockDataReloading();
    const bool changed = writeBackCopy();
    if (WCLKTaskKeyNoteController *card =
            WABEventLocalWindowController::sharedInstance()->windowControllerFor(qobject_cast<WBRKEvent *>(owner())))
        card->editButtonSetEnabled(true);
    setEditedOwner(owner());
    if (m_pane)
        m_pane->unlockDataReloading();
    endQuickEdit(changed);
    if (stepsChanged && holder)
        projectSteps->saveStepsToRecord(holder);
    showShownEvent();
    if (m_pane)
        m_pane->fullReload();
}

void WABEventLocalDetailsViewController::abortEditing()
{
    const bool editing = isQuickEditing();
    endProjectSteps();
    WABEventDetailsViewController::abortEditing();
    if (!editing)
        return;
    if (WCLKTaskKeyNoteController *card =
            WABEventLocalWindowController::sharedInstance()->windowControllerFor(qobject_cast<WBRKEvent *>(owner())))
        card->editButtonSetEnabled(true);
    showShownEvent();
}

void WABEventLocalDetailsViewController::showShownEvent()
{
    const bool hadCopy = m_copy.copy() && m_copy.copy() != owner();
    if (WABTypeMenuController *types = typeMenuController(); types && hadCopy)
        types->setEditedElement(nullptr);
    setEditedOwner(nullptr);
    if (hadCopy) {
        unbindDetailsView();
        if (owner()) {
            eventDetailsView()->enableDialogViews();
            bindDetailsViewToObject(owner());
        }
    }
    m_copy.reset();
    setQuickEditTitle(false);
    if (editButton())
        editButton()->setState(false);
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

void WABEventLocalDetailsViewController::categoryChosenInPlace(WBRKCalendarElement *target, const QString &uniqueId)
{
    if (!m_pane || m_pane->selectedEvents().isEmpty()) {
        WABEventDetailsViewController::categoryChosenInPlace(target, uniqueId);
        return;
    }
    m_pane->markEventWithLabel(uniqueId);
}

void WABEventLocalDetailsViewController::openSourceActivated()
{
    auto *event = qobject_cast<WBRKEvent *>(owner());
    if (WBRKEvent *source = event && event->isRecurrence() ? event->event() : nullptr)
        WABEventLocalWindowController::sharedInstance()->openEvent(source, eventManager());
}
