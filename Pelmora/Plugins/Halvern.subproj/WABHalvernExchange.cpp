#include "WABHalvernExchange.h"

#include "WABHalvernWindowController.h"

#include "WABSHCategoryController.h"
#include "WABHalvernDefaults.h"
#include "WABSHIcs.h"
#include "WABHalvernModel.h"
#include "WABHalvernPeer.h"

#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKIcalParsing.h"
#include "WBRKIcalPropertySink.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteEventManager.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

using platform::defaults;

// Source events, plain events and detached occurrences only: generated
// occurrences are not addressable.
WBRKEvent *addressableEvent(WBRKEventManager *store, const QString &uniqueId)
{
    if (WBRKEvent *detached = store->findDetachedOccurenceEventWithUniqueId(uniqueId))
        return detached;
    return store->findSourceEventWithUniqueId(uniqueId);
}

WBRKDayWindows windowsFrom(const QDateTime &now, const WBRKDayWindows &filter)
{
    QList<std::pair<QDateTime, QDateTime>> ranges{{now, now.addDays(7)}};
    if (filter.kind == WBRKDayWindows::Kind::Ranges)
        ranges += filter.ranges;
    return WBRKDayWindows::between(ranges);
}

bool isPrivate(const WBRKEvent *event)
{
    const WBRKEvent *source = event->isRecurrence() && event->event() ? event->event() : event;
    return source->isPrivate().toBool();
}

} // namespace

WABHalvernExchange::WABHalvernExchange(WABHalvernPeer *peer)
    : m_peer(peer)
{
}

QDateTime WABHalvernExchange::now() const
{
    return m_sources.now ? m_sources.now() : QDateTime::currentDateTime();
}

QStringList WABHalvernExchange::categoryLines(const QList<Category> &categories)
{
    return WABSHCategoryController::categoryLines(categories);
}

WABSHShareRules WABHalvernExchange::shareRules() const
{
    WABSHShareRules rules;
    rules.noneCategoryId = m_sources.noneCategoryId;
    if (defaults().integerForKey(WABHalvernDefaults::sharing.shareAllIndex) != 1)
        return rules;
    if (defaults().boolForKey(WABHalvernDefaults::filterByPeriod)) {
        const int days = m_sources.sharedEventPeriod ? m_sources.sharedEventPeriod() : -1;
        if (days >= 0)
            rules.period = WABSHShareRules::dayBounds(now(), days);
    }
    if (defaults().boolForKey(WABHalvernDefaults::filterByCategory) && m_sources.sharedEventCategoryIds)
        rules.categoryIds = m_sources.sharedEventCategoryIds();
    return rules;
}

bool WABHalvernExchange::isShared(const WBRKEvent *event, const WABSHShareRules &rules) const
{
    // Private events never leave this machine. All-day dates are days in
    // their stored form, matched as days.
    const bool inPeriod = event->allDay() ? rules.passesPeriodByDay(event->dtstart(), event->dtend())
                                          : rules.passesPeriod(event->dtstart(), event->dtend());
    return !isPrivate(event) && inPeriod && rules.passesCategories([event] { return event->categoryIds(); });
}

bool WABHalvernExchange::isShared(const WBRKEvent *event) const
{
    return isShared(event, shareRules());
}

QByteArray WABHalvernExchange::sharedCalendarData() const
{
    WBRKEventManager *store = m_sources.localEventManager ? m_sources.localEventManager() : nullptr;
    if (!store || !store->primaryStore()) {
        platform::log(QStringLiteral("WABHalvernController,peerWithPeerMetadatas:asksForPeerRemoteIcsDataCompletion: local eventManager primaryStore is nil, can not share any event!"));
        return {};
    }
    // The settings are read once for the whole answer, not for each event.
    const WABSHShareRules rules = shareRules();
    QList<WBRKEvent *> events;
    for (WBRKEvent *event : store->findAllEvents()) {
        if (event->persistentStore() != store->primaryStore() || (event->isRecurrence() && !event->isIcsDetached()))
            continue;
        // An occurrence whose source is lost has no component to send.
        if (isShared(event, rules) && WBRKElementIcal::canWrite(*event))
            events.append(event);
    }
    // Sources and plain events ahead of detached occurrences (the order of
    // compare()), so that a reader meets each source before its occurrences;
    // each event's kind is read once instead of at every comparison.
    std::stable_partition(events.begin(), events.end(), [](const WBRKEvent *event) { return !event->isRecurrence(); });
    const QStringList lines = categoryLines(m_sources.eventCategories ? m_sources.eventCategories() : QList<Category>());
    // The head of the calendar (its properties and the zones the events'
    // own files defined) is written first, then the events one at a time,
    // so that the whole calendar never stands in memory. Private events were
    // left out above; the alarms that go out only display. They are changed
    // before each event is written rather than looked for again in its text.
    // Each event is written as it makes its properties, with no component
    // made for it.
    const WBRKIcalComponentPtr head = store->calendarHeadForEvents(events, QString(), lines);
    const QByteArray data = WABSHIcs::alarmsMadeDisplay(head.get(), events.size(), "VEVENT",
        [&events](qsizetype i, WBRKIcalPropertySink &sink) { WBRKElementIcal::write(*events.at(i), sink); });
    if (data.isEmpty()) {
        platform::log(QStringLiteral("WABHalvernController,peerWithPeerMetadatas:asksForPeerRemoteIcsDataCompletion: local eventManager couldn't create icsData from events(count:%1)")
                          .arg(events.size()));
        return {};
    }
    return data;
}

bool WABHalvernExchange::loadReceivedCalendar(const WABHalvernPeerMetadataPtr &owner, const QByteArray &data)
{
    if (!owner)
        return false;
    const std::shared_ptr<WABHalvernModel> model = owner->eventModel();
    WBRKRemoteEventManager *store = model->eventManager();
    if (store->isValid())
        return false; // one load per connection; changes come as change sets
    // The in-memory store takes no alarms from a peer's data.
    const QByteArray &safe = data;
    const WBRKDayWindows filter = m_sources.filterWindows ? m_sources.filterWindows() : WBRKDayWindows();
    if (!store->loadFromData(safe, windowsFrom(now(), filter))) {
        platform::log(QStringLiteral("WABHalvernController,peerWithPeerMetadatas:didSendRemoteIcsData: remoteEventManager(%1) of peerMetadata:%2 did not succeed to load sent ics datas, its state will be invalid!")
                          .arg(QStringLiteral("0x%1").arg(quintptr(store), 0, 16), owner->uniqueId()));
        return false;
    }
    model->categoryController()->resetArrayControllerWithIcsData(safe);
    return true;
}

WABHalvernPeerMetadataPtr WABHalvernExchange::ownerOfEvent(const WBRKEvent *event, bool mustBeValid) const
{
    const platform::ManagedObjectContext *context = event ? event->managedObjectContext() : nullptr;
    if (!context && m_sources.shownPeerUniqueId) {
        const WABHalvernPeerMetadataPtr shown = halvernMetadata(m_peer->peerMetadatasForUniqueId(m_sources.shownPeerUniqueId()));
        if (shown && shown->eventModel()->hasEventManager())
            context = shown->eventModel()->eventManager()->managedObjectContext();
    }
    if (!context)
        return nullptr;
    for (const WDOPKPeerMetadataPtr &record : m_peer->connectedPeersMetadatas()) {
        const WABHalvernPeerMetadataPtr peer = halvernMetadata(record);
        if (!peer || !peer->eventModel()->hasEventManager())
            continue;
        WBRKRemoteEventManager *store = peer->eventModel()->eventManager();
        if (store->managedObjectContext() == context && (!mustBeValid || store->isValid()))
            return peer;
    }
    return nullptr;
}

bool WABHalvernExchange::shouldEditDocument(const WABHalvernDocument &document) const
{
    const WABHalvernPeerMetadataPtr owner = ownerOfEvent(document.displayedEvent, true);
    return owner && owner->remoteEventManagerIsEditable();
}

void WABHalvernExchange::willEditDocument(const WABHalvernDocument &document)
{
    const WABHalvernPeerMetadataPtr owner = ownerOfEvent(document.displayedEvent, false);
    if (!owner) {
        platform::log(QStringLiteral("WABHalvernController, willEditDocument: : will edit a event that can't be attached to any peerMetadata! the edition will still occur, but will not be saved!"));
        return;
    }
    const QString eventId = document.displayedEvent && !document.displayedEvent->uniqueId().isEmpty()
        ? document.displayedEvent->uniqueId()
        : document.eventUID;
    m_editedEventIdToPeerId.insert(eventId, owner->uniqueId());
}

bool WABHalvernExchange::saveDocument(const WABHalvernDocument &document)
{
    WBRKEvent *event = document.editedEvent;
    if (!event)
        return false;
    if (const platform::ManagedObjectContext *context = event->managedObjectContext();
        !context || !context->objectRegisteredForID(event->objectID()))
        platform::log(QStringLiteral("WABHalvernController,saveDocument: the event with objectID:%1 is not registered in its context, it has been deleted by the server during client edition?")
                          .arg(event->uniqueId()));
    WABHalvernModification modification(WABHalvernModification().uniqueId(), m_peer->uniqueId());
    const QString text = WABSHIcs::alarmsMadeDisplay(event->icsStringRepresentation());
    if (!text.isEmpty()) {
        if (event->isInserted() || document.isNewEvent)
            modification.setInsertedEvents({text});
        else
            modification.setModifiedEvents({text});
    }
    const QString eventId = event->uniqueId();
    QString ownerId = m_editedEventIdToPeerId.take(eventId);
    // A new event was recorded under its card's id before it had its own.
    if (ownerId.isEmpty() && !document.eventUID.isEmpty())
        ownerId = m_editedEventIdToPeerId.take(document.eventUID);
    WABHalvernPeerMetadataPtr owner = halvernMetadata(m_peer->peerMetadatasForUniqueId(ownerId));
    // A new event made in a peer's store is that peer's.
    if (!owner && (document.isNewEvent || event->isInserted()))
        owner = ownerOfEvent(event, true);
    if (!owner || !owner->isSharing()) {
        platform::log(QStringLiteral("WABHalvernController, saveDocument: the edited event(%1) can not be sent to any peer because its attached peer is unknown!")
                          .arg(eventId));
        return false;
    }
    return m_peer->modifyPeerWithPeerMetadatas(owner, modification);
}

void WABHalvernExchange::unsaveDocument(const WABHalvernDocument &document)
{
    // A new event abandoned on its card was recorded under the card's id.
    if (document.displayedEvent && !document.displayedEvent->uniqueId().isEmpty())
        m_editedEventIdToPeerId.remove(document.displayedEvent->uniqueId());
    else if (!document.eventUID.isEmpty())
        m_editedEventIdToPeerId.remove(document.eventUID);
}

void WABHalvernExchange::forgetEditsOfPeer(const QString &peerUniqueId)
{
    m_editedEventIdToPeerId.removeIf([&](auto it) { return it.value() == peerUniqueId; });
}

bool WABHalvernExchange::applyTexts(WBRKEventManager *target, const QStringList &texts, QSet<WBRKEvent *> *touchedSources,
    const WABHalvernPeerMetadataPtr &clientSender)
{
    WBRKManagedObjectContext *context = target->managedObjectContext();
    bool changed = false;
    for (const QString &rawText : texts) {
        const QString text = WABSHIcs::alarmsMadeDisplay(rawText);
        const WABSHIcs::Identity identity = WABSHIcs::identityOfText(text, "VEVENT");
        if (identity.uniqueId.isEmpty()) {
            platform::log(QStringLiteral("WABHalvernController,peerWithPeerMetadatas:didModify: can not get uniqueId from icsString:%1").arg(text.left(200)));
            continue;
        }
        const WBRKIcalComponentPtr component = WBRKIcalParsing::firstComponent(text, WBRKIcalParsing::ComponentKind::Event);
        if (!component)
            continue;
        if (clientSender)
            clientSender->eventModel()->categoryController()->updateArrayControllerWithIcs(text);
        WBRKEvent *present = addressableEvent(target, identity.uniqueId);
        if (present) {
            const bool presentIsDetached = present->isRecurrence() && present->isIcsDetached();
            if (identity.isDetachedOccurrence != presentIsDetached) {
                platform::log(QStringLiteral("WABHalvernController,peerWithPeerMetadatas:didModify: update of an already existing %1 event(%2) from a %3 text is not applied")
                                  .arg(presentIsDetached ? QStringLiteral("detached") : QStringLiteral("source"), identity.uniqueId,
                                      identity.isDetachedOccurrence ? QStringLiteral("detached") : QStringLiteral("source")));
                continue;
            }
            WBRKElementIcal::read(*present, component.get(), target->primaryStore());
            if (!presentIsDetached)
                touchedSources->insert(present);
            changed = true;
            continue;
        }
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        if (!event)
            continue;
        context->assignObjectToPersistentStore(event, target->primaryStore());
        WBRKElementIcal::read(*event, component.get(), target->primaryStore());
        if (identity.isDetachedOccurrence) {
            event->setUniqueId(identity.uniqueId);
            if (WBRKEvent *source = target->findSourceEventWithUniqueId(identity.sourceUid)) {
                event->setIsRecurrence(true);
                event->setIsIcsDetached(true);
                source->addRecureventsObject(event);
                touchedSources->insert(source);
            } else {
                touchedSources->insert(event);
            }
        } else {
            touchedSources->insert(event);
        }
        changed = true;
    }
    return changed;
}

void WABHalvernExchange::closeLocalWindows(const QList<WBRKEvent *> &events) const
{
    if (events.isEmpty() || !m_sources.closeLocalWindows || !m_sources.closeLocalWindows(events))
        return;
    platform::AlertRequest request;
    request.messageText = QCoreApplication::translate("HalvernStrings", "A event you were editing has been deleted by a collaborator!");
    request.informativeText = QCoreApplication::translate("HalvernStrings", "Your modifications will not be saved.");
    platform::Alert::show(request, nullptr);
}

void WABHalvernExchange::endEditsOf(const QList<WBRKEvent *> &events, const WABHalvernPeerMetadataPtr &clientSender) const
{
    if (events.isEmpty())
        return;
    const bool ownerPath = !clientSender;
    const auto lostNotice = [ownerPath] {
        platform::AlertRequest request;
        request.messageText = ownerPath
            ? QCoreApplication::translate("HalvernStrings", "A event you were editing has been deleted by a collaborator!")
            : QCoreApplication::translate("HalvernStrings", "A event you were editing has been deleted by the server!");
        request.informativeText = QCoreApplication::translate("HalvernStrings", "Your modifications will not be saved.");
        platform::Alert::show(request, nullptr);
    };
    // A quick edit in the shared events' pane of one of them ends unsaved,
    // and says so.
    const QString quickEdited = m_sources.quickEditedUniqueId ? m_sources.quickEditedUniqueId() : QString();
    if (!quickEdited.isEmpty() && m_sources.abortQuickEdit
        && std::any_of(events.cbegin(), events.cend(), [&quickEdited](WBRKEvent *event) { return event->uniqueId() == quickEdited; })) {
        lostNotice();
        m_sources.abortQuickEdit();
    }
    if (ownerPath) {
        closeLocalWindows(events);
        return;
    }
    // Their windows here close unsaved, and an edit under way is told it is lost.
    if (WABHalvernWindowController *windows = clientSender->eventModel()->madeWindowController()) {
        bool edited = false;
        for (WBRKEvent *shown : events) {
            edited = edited || windows->isEdited(shown);
            windows->forceClosingWindowFor(shown);
        }
        if (edited)
            lostNotice();
    }
}

void WABHalvernExchange::deleteEvents(WBRKEventManager *target, const QStringList &ids,
    const WABHalvernPeerMetadataPtr &clientSender, QSet<WBRKEvent *> *touchedSources)
{
    const bool ownerPath = !clientSender;
    WBRKManagedObjectContext *context = target->managedObjectContext();
    QList<WBRKEvent *> deleted;
    for (const QString &id : ids) {
        if (WBRKEvent *event = addressableEvent(target, id); event && !deleted.contains(event))
            deleted.append(event);
    }
    // The edits of the events and of all their occurrences end first.
    QList<WBRKEvent *> withOccurrences;
    for (WBRKEvent *event : std::as_const(deleted))
        withOccurrences << event << event->occurences() << event->recurevents();
    endEditsOf(withOccurrences, clientSender);
    if (ownerPath && !deleted.isEmpty() && m_sources.trashLocalEvents)
        m_sources.trashLocalEvents(deleted);
    for (WBRKEvent *event : std::as_const(deleted)) {
        touchedSources->remove(event);
        if (event->isRecurrence() && event->event())
            touchedSources->insert(event->event());
        context->deleteObject(event);
    }
}

void WABHalvernExchange::applyModification(const WABHalvernPeerMetadataPtr &sender, const WABHalvernModification &modification)
{
    platform::log(QStringLiteral("WABHalvernController: peerWithPeerMetadatas:didModify: peerMetadatas:%1\nmodification:%2")
                      .arg(sender ? sender->uniqueId() : QStringLiteral("(null)"), modification.description()));
    WBRKEventManager *target = nullptr;
    WABHalvernPeerMetadataPtr clientSender;
    bool ownerPath = false;
    if (!modification.modificationDestinatorId().isEmpty()) {
        // Addressed: applied to our own store when it is addressed to us,
        // the sender proved the sharing password and we allow editing.
        if (modification.modificationDestinatorId() != m_peer->uniqueId() || !sender || sender->authenticationLevel() < 2
            || !defaults().boolForKey(WABHalvernDefaults::sharing.allowEditing))
            return;
        target = m_sources.localEventManager ? m_sources.localEventManager() : nullptr;
        ownerPath = true;
    } else {
        // A broadcast: applied to the sender's copy when it is loaded.
        clientSender = sender ? halvernMetadata(m_peer->peerMetadatasForUniqueId(sender->uniqueId())) : nullptr;
        if (clientSender && clientSender->eventModel()->hasEventManager() && clientSender->eventModel()->eventManager()->isValid())
            target = clientSender->eventModel()->eventManager();
    }
    if (!target || !target->primaryStore())
        return;
    QSet<WBRKEvent *> touched;
    applyTexts(target, modification.insertedEvents(), &touched, clientSender);
    applyTexts(target, modification.modifiedEvents(), &touched, clientSender);
    deleteEvents(target, modification.deletedEvents(), ownerPath ? nullptr : clientSender, &touched);
    // Our own store's occurrences follow the events module's period, a
    // peer's copy those of the browser.
    const auto &filterSource = ownerPath ? m_sources.localFilterWindows : m_sources.filterWindows;
    const WBRKDayWindows filter = filterSource ? filterSource() : WBRKDayWindows();
    // Making the occurrences again takes the old ones away: their edits end
    // as a deletion's do, here and in a peer's copy alike.
    QList<WBRKEvent *> occurrences;
    for (WBRKEvent *source : std::as_const(touched))
        if (!source->isDeleted())
            occurrences << source->occurences();
    endEditsOf(occurrences, ownerPath ? nullptr : clientSender);
    for (WBRKEvent *source : std::as_const(touched)) {
        if (source->isDeleted())
            continue;
        target->resetRecurrenceForEvent(
            source, { .type = source->isInvitation() ? 3 : 1, .windows = windowsFrom(now(), filter) });
    }
    if (ownerPath) {
        // The save broadcasts the change; it names this change set so that
        // its sender lets go of it.
        m_appliedModificationIds.append(modification.uniqueId());
        platform::ObjectStoreError error;
        if (!target->saveToArchive(&error))
            platform::log(QStringLiteral("WABHalvernController,peerWithPeerMetadatas:didModify: error during save"));
    } else {
        // The copy cannot keep the change: the user is told, the copy keeps
        // its state.
        platform::ObjectStoreError error;
        if (!target->managedObjectContext()->save(&error)) {
            platform::log(QStringLiteral("WABHalvernController,peerWithPeerMetadatas:didModify: error during save:%1\n%2")
                              .arg(error.message, error.description()));
            WFKManagedObjectContextAdditions::presentSaveError(error);
        }
    }
}

void WABHalvernExchange::localStoreObjectsDidChange(const platform::ContextNotification &notification)
{
    WBRKEventManager *store = m_sources.localEventManager ? m_sources.localEventManager() : nullptr;
    if (!store)
        return;
    for (platform::ManagedObject *object : notification.deletedObjects) {
        auto *event = qobject_cast<WBRKEvent *>(object);
        if (!event || (event->persistentStore() && event->persistentStore() != store->primaryStore()))
            continue;
        if (event->isRecurrence() && !event->isIcsDetached())
            continue;
        m_deletedEventIds.insert(event->objectID(), event->uniqueId());
    }
}

std::optional<WABHalvernModification> WABHalvernExchange::localStoreDidSave(const platform::ContextNotification &notification)
{
    WBRKEventManager *store = m_sources.localEventManager ? m_sources.localEventManager() : nullptr;
    if (!store || !(m_peer->sharingStatus() & WABHalvernSharingStatus::sharing) || !m_peer->isStarted()) {
        m_appliedModificationIds.clear();
        return std::nullopt;
    }
    QStringList inserted, modified, deleted;
    const WABSHShareRules rules = shareRules();
    const auto consider = [&](platform::ManagedObject *object, QStringList *target, const char *what) {
        auto *event = qobject_cast<WBRKEvent *>(object);
        if (!event || event->persistentStore() != store->primaryStore())
            return;
        if (event->isRecurrence() && !event->isIcsDetached())
            return;
        if (!isShared(event, rules)) {
            // Out of the shared period or categories, or private: gone for peers.
            if (!event->uniqueId().isEmpty())
                deleted.append(event->uniqueId());
            else
                platform::log(QStringLiteral("WABHalvernController,localMocDidSave: deleted event uniqueId is nil!"));
            return;
        }
        const QString text = WABSHIcs::alarmsMadeDisplay(event->icsStringRepresentation());
        if (text.isEmpty())
            platform::log(QStringLiteral("WABHalvernController,localMocDidSave: %1 event icsStringRepresentation is nil!").arg(QLatin1String(what)));
        else
            target->append(text);
    };
    for (platform::ManagedObject *object : notification.insertedObjects)
        consider(object, &inserted, "inserted");
    for (platform::ManagedObject *object : notification.updatedObjects)
        consider(object, &modified, "updated");
    for (const platform::ManagedObjectID &objectId : notification.deletedObjectIDs) {
        const auto it = m_deletedEventIds.constFind(objectId);
        if (it == m_deletedEventIds.constEnd())
            continue;
        if (it->isEmpty())
            platform::log(QStringLiteral("WABHalvernController,localMocDidSave: deleted event uniqueId is nil!"));
        else
            deleted.append(*it);
        m_deletedEventIds.erase(it);
    }
    if (inserted.isEmpty() && modified.isEmpty() && deleted.isEmpty() && m_appliedModificationIds.isEmpty())
        return std::nullopt;
    WABHalvernModification modification(WABHalvernModification().uniqueId(), m_peer->uniqueId());
    modification.setInsertedEvents(inserted);
    modification.setModifiedEvents(modified);
    modification.setDeletedEvents(deleted);
    modification.setConfirmedModificationIds(m_appliedModificationIds);
    m_appliedModificationIds.clear();
    m_peer->publishLocalModification(modification);
    return modification;
}
