// The read operations of the event store and its two alarm repair passes.

#include "WBRKEventManager.h"

#include "WBRKAlarm.h"
#include "WBRKEvent.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKManagedObjectContext.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

using platform::log;
using platform::ManagedObject;
using platform::PersistentStore;

QList<WBRKEvent *> WBRKEventManager::findAllEvents()
{
    makeEveryOccurrence();
    return objectsOfClass<WBRKEvent>(runTemplate(QStringLiteral("findAllEvents")));
}
QList<WBRKEvent *> WBRKEventManager::findAllRecurEvents()
{
    return objectsOfClass<WBRKEvent>(runTemplate(QStringLiteral("findAllRecurEvents")));
}
QList<WBRKEvent *> WBRKEventManager::findAllInvitEvents()
{
    makeEveryOccurrence();
    return objectsOfClass<WBRKEvent>(runTemplate(QStringLiteral("findAllInvitEvents")));
}
QList<WBRKEvent *> WBRKEventManager::findAllSpotlightedEvents()
{
    return objectsOfClass<WBRKEvent>(runTemplate(QStringLiteral("findAllSpotlightedEvents")));
}
QList<ManagedObject *> WBRKEventManager::findEventSmartFilters()
{
    return runTemplate(QStringLiteral("findEventSmartFilters"));
}

namespace {

// Occurrences in the range stand in for their sources.
QSet<WBRKEvent *> mergeOccurrences(const QList<WBRKEvent *> &occurrences, const QList<WBRKEvent *> &events)
{
    QSet<WBRKEvent *> result(occurrences.cbegin(), occurrences.cend());
    result.unite(QSet<WBRKEvent *>(events.cbegin(), events.cend()));
    for (const WBRKEvent *occurrence : occurrences)
        result.remove(occurrence->event());
    result.remove(nullptr);
    return result;
}

} // namespace

QSet<WBRKEvent *> WBRKEventManager::findUncompletedEventsFromStartDate(
    const QDateTime &left, const QDateTime &right)
{
    makeOccurrencesBetween(left, right);
    const QVariantMap variables { { QStringLiteral("leftdate"), left },
        { QStringLiteral("rightdate"), right } };
    // This first fetch has long logged its error and details run together.
    const FetchFailureLine runTogether = [](const QString &, const QString &error, const QString &details) {
        return QStringLiteral("WBRKEventManager,findUncompletedEventsFromStartDate:toDate: error during fetch:%1%2")
            .arg(error, details);
    };
    return mergeOccurrences(objectsOfClass<WBRKEvent>(runTemplate(
                                QStringLiteral("findRecurUncompletedEventsStartDate"), variables, nullptr, runTogether)),
        objectsOfClass<WBRKEvent>(runTemplate(QStringLiteral("findUncompletedEventsStartDate"), variables)));
}

QSet<WBRKEvent *> WBRKEventManager::findUncompletedEventsFromDueDate(
    const QDateTime &left, const QDateTime &right)
{
    makeOccurrencesBetween(left, right);
    const QVariantMap variables { { QStringLiteral("leftdate"), left },
        { QStringLiteral("rightdate"), right } };
    return mergeOccurrences(
        objectsOfClass<WBRKEvent>(runTemplate(QStringLiteral("findRecurUncompletedEventsDueDate"), variables)),
        objectsOfClass<WBRKEvent>(runTemplate(QStringLiteral("findUncompletedEventsDueDate"), variables)));
}

ManagedObject *WBRKEventManager::findEventWithURI(const QUrl &uri)
{
    if (!m_context || !m_coordinator)
        return nullptr;
    const platform::ManagedObjectID id = m_coordinator->managedObjectIDForURIRepresentation(uri);
    if (id.isNull())
        return nullptr;
    ManagedObject *object = m_context->existingObjectWithID(id);
    return object && !object->isDeleted() ? object : nullptr;
}

namespace {

template <class T> T *single(const QList<T *> &found, const QString &message)
{
    if (found.size() > 1) {
        log(message);
        Q_ASSERT_X(false, "WBRKEventManager", qPrintable(message));
    }
    return found.isEmpty() ? nullptr : found.last();
}

} // namespace

WBRKEvent *WBRKEventManager::findSourceEventWithUniqueId(const QString &uniqueId)
{
    return static_cast<WBRKEvent *>(findSourceWithUniqueId(uniqueId));
}

WBRKEvent *WBRKEventManager::findDetachedOccurenceEventWithUniqueId(const QString &uniqueId)
{
    return single(objectsOfClass<WBRKEvent>(
                      fetch(QStringLiteral("Event"), QStringLiteral("isIcsDetached == 1 AND uniqueId == %@"),
                          { uniqueId }, { m_primaryStore }, "findDetachedOccurenceEventWithUniqueId:")),
        QStringLiteral(
            "-[WBRKEventManager findDetachedOccurenceEventWithUniqueId:] There should not be several "
            "detached elements with the same uniqueId:%1\n-----")
            .arg(uniqueId));
}

QList<WBRKEvent *> WBRKEventManager::findOccurencesEventWithUniqueId(const QString &uniqueId)
{
    if (m_occurrenceForm == OccurrenceForm::Compact) {
        for (WBRKEvent *source : objectsOfClass<WBRKEvent>(fetch(QStringLiteral("Event"),
                 QStringLiteral("isRecurrence == 0 AND uniqueId == %@"), { uniqueId }, { m_primaryStore },
                 "findOccurencesEventWithUniqueId:")))
            makeOccurrencesOf(source);
    }
    return objectsOfClass<WBRKEvent>(
        fetch(QStringLiteral("Event"), QStringLiteral("isRecurrence == 1 AND uniqueId == %@"), { uniqueId },
            {}, "findOccurencesEventWithUniqueId:"));
}

WBRKEvent *WBRKEventManager::findEventWithUniqueId(const QString &uniqueId)
{
    log(QStringLiteral(
        "-[WBRKEventManager findEventWithUniqueId:] THIS METHOD IS DEPRECATED AND SHOULD NOT BE USED "
        "ANYMORE. USE findOccurencesEventWithUniqueId or findSourceEventWithUniqueId instead!"));
    return single(objectsOfClass<WBRKEvent>(runTemplate(
                      QStringLiteral("findEventWithUniqueId"), { { QStringLiteral("uid"), uniqueId } })),
        QStringLiteral("-[WBRKEventManager findEventWithUniqueId:] There should not be several elements with "
                       "the same uniqueId:%1\n")
            .arg(uniqueId));
}

void WBRKEventManager::restartPlainOwner(WBRKAlarm *alarm)
{
    WBRKEvent *event = alarm->event();
    if (event && !event->hasRecurrenceRule())
        event->startAlarms();
}

void WBRKEventManager::resetAlarmsWithNoFireDate()
{
    repairAlarmsWithoutFireDate(&WBRKEventManager::restartPlainOwner);
}

void WBRKEventManager::resetAlarmsWithTriggerDate()
{
    rereadAlarmTriggersAsGMT(kTriggerDatesRereadFlag, &WBRKEventManager::restartPlainOwner);
}
