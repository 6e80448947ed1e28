#include "WBRKCalendarElementStore.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "WBRKIcalTimeAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"

#include <QPointer>
#include <QTimeZone>

namespace {

class EventElementStore final : public WBRKCalendarElementStore
{
public:
    explicit EventElementStore(WBRKEventManager *manager)
        : m_manager(manager)
    { }

    icalcomponent_kind componentKind() const override { return ICAL_VEVENT_COMPONENT; }
    WBRKManagedObjectContext *managedObjectContext() const override
    {
        return m_manager ? m_manager->managedObjectContext() : nullptr;
    }
    WBRKCalendarElement *insertNewElement() override
    {
        WBRKManagedObjectContext *context = managedObjectContext();
        if (!context)
            return nullptr;
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        if (event)
            context->assignObjectToPersistentStore(event, m_manager->primaryStore());
        return event;
    }
    void loadFromComponent(
        WBRKCalendarElement *element, icalcomponent *component, bool withAlarms, bool withCategory) override
    {
        if (auto *event = qobject_cast<WBRKEvent *>(element))
            event->loadFromComponent(
                component, m_manager->primaryStore(), withAlarms, true, withCategory, false);
    }
    WBRKCalendarElement *findSourceWithUniqueId(const QString &uniqueId) override
    {
        return m_manager ? m_manager->findSourceEventWithUniqueId(uniqueId) : nullptr;
    }
    QList<WBRKCalendarElement *> detachedOccurrences(WBRKCalendarElement *source) const override
    {
        QList<WBRKCalendarElement *> result;
        if (auto *event = qobject_cast<WBRKEvent *>(source)) {
            for (WBRKEvent *occurrence : event->recurevents())
                result.append(occurrence);
        }
        return result;
    }
    void addDetachedOccurrence(WBRKCalendarElement *source, WBRKCalendarElement *occurrence) override
    {
        auto *event = qobject_cast<WBRKEvent *>(source);
        auto *detached = qobject_cast<WBRKEvent *>(occurrence);
        if (event && detached)
            event->addRecureventsObject(detached);
    }
    void startAlarms(WBRKCalendarElement *element) override
    {
        if (auto *event = qobject_cast<WBRKEvent *>(element))
            event->startAlarms();
    }
    void resetRecurrence(WBRKCalendarElement *element, int type, bool updateNotNewOccurences,
        const WBRKDayWindows &windows) override
    {
        if (auto *event = qobject_cast<WBRKEvent *>(element); event && m_manager)
            m_manager->resetRecurrenceForEvent(event, type, true, updateNotNewOccurences, windows);
    }
    QList<WBRKCalendarElement *> findInfiniteSourcesBeforeDate(const QDateTime &date) override
    {
        QList<WBRKCalendarElement *> result;
        if (m_manager) {
            for (WBRKEvent *event : m_manager->_findInfiniteEventsBeforeDate(date, true))
                result.append(event);
        }
        return result;
    }

private:
    QPointer<WBRKEventManager> m_manager;
};

} // namespace

std::unique_ptr<WBRKCalendarElementStore> WBRKCalendarElementStore::forEventManager(WBRKEventManager *manager)
{
    if (!manager)
        return nullptr;
    return std::make_unique<EventElementStore>(manager);
}

std::unique_ptr<WBRKCalendarElementStore> WBRKCalendarElementStore::forTodoManager(QObject *todoManager)
{
    if (!todoManager)
        return nullptr;
    auto *provider = qobject_cast<WBRKTodoElementStoreProvider *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WBRKTodoManager")));
    return provider ? provider->elementStoreForTodoManager(todoManager) : nullptr;
}

bool WBRKCalendarElementStore::keepIfValid(WBRKCalendarElement *element)
{
    platform::ObjectStoreError error;
    if (element->validateConsistency(&error, 2) && !element->isDeleted())
        return true;
    platform::log(
        QStringLiteral("WBRKCalendarElementStore,keepIfValid: dropped an invalid element with uniqueId:%1 "
                       "error:%2")
            .arg(element->uniqueId(), error.description()));
    if (WBRKManagedObjectContext *context = managedObjectContext())
        context->deleteObject(element);
    return false;
}

WBRKCalendarElement *WBRKCalendarElementStore::loadIntoDetachedOccurrence(
    WBRKCalendarElement *source, icalcomponent *component, bool withAlarms, bool withCategory)
{
    if (!source)
        return nullptr;
    const QDateTime when = recurrenceInstant(component);
    for (WBRKCalendarElement *occurrence : detachedOccurrences(source)) {
        if (occurrence->dtstart() != when && occurrence->recurrenceId() != when)
            continue;
        occurrence->setIsIcsDetached(true);
        const QString keptId = occurrence->uniqueId();
        loadFromComponent(occurrence, component, withAlarms, withCategory);
        if (!keptId.isEmpty())
            occurrence->setUniqueId(keptId);
        platform::ObjectStoreError error;
        if (occurrence->validateConsistency(&error, 2) && !occurrence->isDeleted())
            return occurrence;
    }
    return nullptr;
}

WBRKCalendarElement *WBRKCalendarElementStore::insertDetachedOccurrence(
    WBRKCalendarElement *source, icalcomponent *component, bool withAlarms, bool withCategory)
{
    WBRKCalendarElement *occurrence = insertNewElement();
    if (!occurrence)
        return nullptr;
    occurrence->setIsIcsDetached(true);
    occurrence->setIsRecurrence(true);
    if (source)
        addDetachedOccurrence(source, occurrence);
    loadFromComponent(occurrence, component, withAlarms, withCategory);
    return occurrence;
}

QDateTime WBRKCalendarElementStore::recurrenceInstant(icalcomponent *component)
{
    icalproperty *property = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
    if (!property)
        return {};
    const icaltimetype time = icalproperty_get_recurrenceid(property);
    if (time.is_date || time.zone || icaltime_is_utc(time))
        return WBRKIcalTimeAdditions::instantWithIcaltime(time);
    // A TZID that libical left unresolved (no VTIMEZONE in the text).
    if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        const QTimeZone zone(QByteArray(icalparameter_get_tzid(tzid)));
        if (zone.isValid())
            return WBRKIcalTimeAdditions::dateWithIcaltimeWithTimeZone(time, zone);
    }
    return WBRKIcalTimeAdditions::dateWithIcaltime(time);
}
