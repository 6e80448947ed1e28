#include "WABEventPaneEditing.h"

#include "WABEventCalendarGestures.h"
#include "WABEventDeletion.h"
#include "WABEventInsertion.h"
#include "WABEventLocalController.h"
#include "WABEventLocalDocumentDelegate.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalWindowController.h"
#include "WABEventsString.h"

#include "WABCalendarMail.h"
#include "WABEventDetailsViewController.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKTaskKeyNoteController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>

WABEventPaneEditing::WABEventPaneEditing(WABEventLocalController &pane)
    : m_pane(pane)
{
}

void WABEventPaneEditing::save()
{
    if (m_pane.eventModel())
        m_pane.eventModel()->saveDataSource();
}

void WABEventPaneEditing::editEvents(const QList<WBRKEvent *> &events, bool organizerPerson)
{
    WABEventLocalWindowController *windows = WABEventLocalWindowController::sharedInstance();
    WBRKEventManager *store = m_pane.eventManager();
    const auto asker = organizerPerson ? WABEventLocalDocumentDelegate::Asker::Document
                                       : WABEventLocalDocumentDelegate::Asker::Command;
    for (WBRKEvent *event : events) {
        if (WABEventLocalDocumentDelegate::refuseReadOnly(event, asker))
            continue;
        if (!event->isRecurrence() || event->isIcsDetached()) {
            windows->editEvent(event, false, store);
            continue;
        }
        // The window controller beeps and explains; the run stops.
        if (!windows->mayOpen(event))
            return;
        const int answer = WABEventLocalDocumentDelegate::askEditOccurrence(WABEventsString("Edit this occurence"));
        if (answer == 2) {
            if (WBRKEvent *source = event->event())
                windows->editEvent(source, false, store);
            continue;
        }
        if (answer != 0)
            continue;
        windows->forceClosingWindowFor(event);
        WBRKEvent *detached = store->detachFromSource(event);
        if (!detached)
            continue;
        store->managedObjectContext()->deleteObject(event);
        store->saveToArchive();
        windows->editEvent(detached, false, store);
    }
}

void WABEventPaneEditing::openSelected()
{
    WABEventLocalWindowController::sharedInstance()->openEvents(m_pane.selectedEvents(), m_pane.eventManager());
}

void WABEventPaneEditing::showParent(int row)
{
    const QList<WBRKEvent *> arranged = m_pane.arrangedEvents();
    if (row < 0 || row >= arranged.size())
        return;
    if (WBRKEvent *source = arranged.at(row)->event())
        WABEventLocalWindowController::sharedInstance()->openEvent(source, m_pane.eventManager());
}

void WABEventPaneEditing::copySelected()
{
    const QList<WBRKEvent *> events = m_pane.selectedEvents();
    if (events.isEmpty())
        return;
    if (std::any_of(events.begin(), events.end(), [](WBRKEvent *event) { return event->isRecurrence(); })) {
        platform::AlertRequest request;
        request.messageText = WABEventsString("Copy Events");
        request.informativeText = WABEventsString("Some of the selected events are occurrences of repeating events.  "
                                                  "Pelmora will copy only these occurrences.");
        request.buttons = {WABEventsString("Copy these events"), WABEventsString("Cancel")};
        if (platform::Alert::run(request).button != 0)
            return;
    }
    QApplication::clipboard()->setMimeData(WABEventInsertion::mimeDataForEvents(events));
}

void WABEventPaneEditing::paste()
{
    const std::optional<WABEventInsertion::Pasted> pasted =
        WABEventInsertion::readPasteboard(QApplication::clipboard()->mimeData());
    if (!pasted)
        return;
    insertEvents(pasted->icsTexts, pasted->categoryIds, m_pane.pasteDestination());
}

QList<WBRKEvent *> WABEventPaneEditing::insertEvents(const QStringList &texts,
                                                     const std::optional<QVariantList> &categoryIds,
                                                     const std::optional<QDate> &destination)
{
    const WABEventInsertion::Result result = WABEventInsertion::insertEvents(
        m_pane.eventManager(), texts, categoryIds, destination, m_pane.shownOccurrenceWindows());
    save();
    m_pane.fullReload();
    return result.inserted;
}

void WABEventPaneEditing::duplicateSelected()
{
    QStringList texts;
    QVariantList categories;
    for (WBRKEvent *event : m_pane.selectedEvents()) {
        const QString text = event->icsStringRepresentation();
        if (text.isEmpty() || event->subscribeInfo())
            continue;
        texts << text;
        categories << event->primaryCategoryId();
    }
    if (texts.isEmpty())
        return;
    QVariantList copies;
    for (WBRKEvent *copy : insertEvents(texts, categories, std::nullopt))
        copies << QVariant::fromValue<QObject *>(copy);
    m_pane.setSelectedObjects(copies);
}

void WABEventPaneEditing::mailSelected()
{
    QList<WBRKCalendarElement *> events;
    for (WBRKEvent *event : m_pane.selectedEvents())
        events << event;
    WABCalendarMail::mail(events);
}

void WABEventPaneEditing::removeSelected()
{
    const QList<WBRKEvent *> events = m_pane.selectedEvents();
    if (events.isEmpty())
        return;
    m_pane.deletion().removeEvents(events);
    m_pane.setSelectedObjects({});
    save();
}

WABEventStatusChange::Result WABEventPaneEditing::applyStatus(int status, WBRKEvent *event,
                                                              const WABEventStatusChange::Before &before)
{
    WABEventStatusChange::Hooks hooks;
    hooks.replaced = [this](WBRKEvent *from, WBRKEvent *to) {
        WABEventLocalWindowController *windows = WABEventLocalWindowController::sharedInstance();
        if (WCLKTaskKeyNoteController *window = windows->windowControllerFor(from)) {
            window->unbindAllWidgets();
            window->setDisplayedTask(to);
            windows->setUniqueIdForKeynoteController(to->uniqueId(), window);
        }
        // The pane lets go of the occurrence about to be deleted.
        WABEventDetailsViewController *details = m_pane.detailsController();
        if (details && details->owner() == from)
            details->selectionChanged({});
    };
    hooks.select = [this](WBRKEvent *detached) {
        if (!m_pane.arrayController())
            return;
        m_pane.arrayController()->rearrangeObjects();
        if (!m_pane.arrangedEvents().contains(detached))
            return;
        QVariantList selection = m_pane.selectedObjects().value_or(QVariantList());
        selection << QVariant::fromValue<QObject *>(detached);
        m_pane.setSelectedObjects(selection);
    };
    WABEventStatusChange change(m_pane.eventManager(), std::move(hooks));
    const WABEventStatusChange::Result result = change.apply(status, event, before);
    save();
    return result;
}

bool WABEventPaneEditing::openFromCalendar(WBRKEvent *event)
{
    if (!event)
        return false;
    m_pane.setSelectedObjects({QVariant::fromValue<QObject *>(event)});
    const platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    switch (WABEventCalendarGestures::doubleClickOpening(
        settings.boolForKey(QStringLiteral("3.8_EventQuickEditWhenEditingEventEnabled")), m_pane.detailsViewIsDisplayed(),
        settings.boolForKey(QStringLiteral("3.8_EventFullEditWhenEditingEventEnabled")))) {
    case WABEventCalendarGestures::Opening::QuickEdit: {
        // A running quick edition ends first; then this event's starts.
        WABEventDetailsViewController *details = m_pane.detailsController();
        if (details && details->isQuickEditing())
            m_pane.quickEdit(nullptr);
        m_pane.quickEdit(nullptr);
        return true;
    }
    case WABEventCalendarGestures::Opening::FullEdit:
        m_pane.editEvents({event});
        return true;
    case WABEventCalendarGestures::Opening::InPlace:
        break;
    }
    return false;
}
