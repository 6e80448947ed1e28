#include "WABEventLocalDocumentDelegate.h"
#include "WABEventLocalController.h"
#include "WABEventLocalFilterController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalWindowController.h"
#include "WABEventsString.h"

#include "WABCategoryController.h"
#include "WABEventCreation.h"
#include "WABEventTemplates.h"
#include "WABServices.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKTaskKeyNoteController.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/Alert.h"

namespace {

WBRKEvent *eventOfDocument(QObject *document, const char *key)
{
    return document ? qobject_cast<WBRKEvent *>(document->property(key).value<QObject *>()) : nullptr;
}

} // namespace

WABEventLocalDocumentDelegate::WABEventLocalDocumentDelegate(WABEventLocalController *pane)
    : m_pane(pane)
{
}

bool WABEventLocalDocumentDelegate::refuseReadOnly(const WBRKEvent *event, Asker asker)
{
    if (!event)
        return false;
    platform::AlertRequest request;
    request.buttons = {WABEventsString("OK")};
    if (event->objectForKey(QStringLiteral("subscribeInfo"))) {
        request.messageText = WABEventsString("Read-only Event");
        request.informativeText = WABEventsString("You cannot modify this event");
    } else if (event->isInvitation()) {
        request.messageText = WABEventsString("You were invited to this event");
        request.informativeText = asker == Asker::Document
                                      ? WABEventsString("Only the organizer person can modify this event.")
                                      : WABEventsString("Only the organizer can modify this event.");
    } else {
        return false;
    }
    platform::Alert::run(request);
    return true;
}

int WABEventLocalDocumentDelegate::askEditOccurrence(const QString &thisOccurrence)
{
    platform::AlertRequest request;
    request.messageText = WABEventsString("Editing a recurring event");
    request.informativeText = WABEventsString("Do you want to edit the event occurrence or the source of this "
                                              "event occurence?\nSource changes will be applied to all occurences.");
    request.buttons = {thisOccurrence, WABEventsString("Cancel"), WABEventsString("Edit the source")};
    return platform::Alert::run(request).button;
}

bool WABEventLocalDocumentDelegate::shouldEditDocument(QObject *document)
{
    WBRKEvent *event = eventOfDocument(document, "displayedEvent");
    if (!event)
        event = eventOfDocument(document, "displayedTask");
    return mayEditEvent(event, document);
}

bool WABEventLocalDocumentDelegate::mayEditEvent(WBRKEvent *event, QObject *asker)
{
    if (!event)
        return true;
    if (refuseReadOnly(event, Asker::Document))
        return false;
    // A window edits it already.
    WCLKTaskKeyNoteController *window = WABEventLocalWindowController::sharedInstance()->windowControllerFor(event);
    return !(window && window != asker && window->isEdited());
}

void WABEventLocalDocumentDelegate::closeRecurEventWindows(QObject *document)
{
    WBRKEvent *event = document ? eventOfDocument(document, "displayedEvent") : nullptr;
    if (!document && m_pane) {
        const QList<WBRKEvent *> selection = m_pane->selectedEvents();
        event = selection.isEmpty() ? nullptr : selection.last();
    }
    WABEventLocalWindowController::sharedInstance()->forceClosingOccurrenceWindowsOf(event);
}

void WABEventLocalDocumentDelegate::saveDocument(QObject *document)
{
    // The card has written its changes into the shown event by now.
    WBRKEvent *event = eventOfDocument(document, "displayedEvent");
    if (!event)
        event = eventOfDocument(document, "editedEvent");
    WBRKEventManager *store = m_pane ? m_pane->eventManager() : nullptr;
    if (!event && store)
        event = insertEventOfNewWindow(document, store);
    if (!event || !store)
        return;
    event->setDtstamp(QDateTime::currentDateTimeUtc());
    closeRecurEventWindows(document);
    if (!event->isRecurrence()) {
        const std::optional<WABDateBounds> bounds = m_pane->localFilterController()->filteredDatesBounds();
        event->setRecurrenceRefDate(bounds ? bounds->second : QDateTime());
        // A rule chosen in the window makes the event a source now, not
        // during the save, so its occurrences of the shown periods are made.
        event->takeSourceFlagsFromRule();
        if (event->hasRecurrenceRule())
            store->resetRecurrenceForEvent(event, { .windows = m_pane->shownOccurrenceWindows() });
    }
    WBRKEvent *saved = event;
    if (event->isRecurrence() && !event->isIcsDetached()) {
        if (WBRKEvent *detached = store->detachFromSource(event)) {
            store->managedObjectContext()->deleteObject(event);
            if (auto *card = qobject_cast<WCLKTaskKeyNoteController *>(document))
                card->setDisplayedTask(detached);
            saved = detached;
        }
    }
    saved->enableUpdate();
    // Scheduled again at the dates the window gave.
    saved->stopAlarms();
    saved->startAlarms();
    const bool isNew = saved->isInserted();
    if (WABEventLocalModel *model = m_pane->eventModel())
        model->saveDataSource();
    else
        store->saveToArchive();
    // A new event, or the detached occurrence that replaced the one shown.
    if (isNew || saved != event)
        m_pane->selectEvent(saved);
    reloadCategoryPanel();
}

WBRKEvent *WABEventLocalDocumentDelegate::insertEventOfNewWindow(QObject *document, WBRKEventManager *store)
{
    auto *card = qobject_cast<WCLKTaskKeyNoteController *>(document);
    if (!card || !card->isNewTask())
        return nullptr;
    // The standard template over the dates of the window (the next hour
    // without them); then what was typed replaces the template's values.
    const QVariant copy = QVariant::fromValue(card->editedTask());
    WABEventCreation::Span span = WABEventCreation::nextWholeHour(QDateTime::currentDateTime());
    const QDateTime start = platform::valueForKey(copy, kWBRKDTStartProperty).toDateTime();
    const QDateTime end = platform::valueForKey(copy, kWBRKDTEndProperty).toDateTime();
    if (start.isValid())
        span = {start, end.isValid() && end >= start ? end : start.addSecs(3600)};
    WBRKEvent *event = WABEventCreation::insertEvent(
        store, m_pane->eventTemplates().value(WABEventTemplates::standard).toMap(), span,
        platform::valueForKey(copy, QStringLiteral("allDay")).toBool());
    if (!event)
        return nullptr;
    WABEventLocalWindowController::sharedInstance()->adoptNewRecord(card, event);
    return event;
}

bool WABEventLocalDocumentDelegate::shouldImportIcsFiles(const QStringList &paths)
{
    return WABServices::send(QStringLiteral("WABCalendarController"), "checkCalendarWithFilenames",
                             Q_ARG(QStringList, paths));
}

void WABEventLocalDocumentDelegate::applyStatus(int status, QObject *record)
{
    auto *event = qobject_cast<WBRKEvent *>(record);
    if (!event || !m_pane || (event->status().isValid() && event->status().toInt() == status))
        return;
    const WABEventStatusChange::Before before{event->status(), event->sendUpdate()};
    event->setStatus(status);
    m_pane->applyStatus(status, event, before);
}
