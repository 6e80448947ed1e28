#include "WBRKCalendarElementStore.h"

#include "WBRKElementStore.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WBRKUniqueIdFromReader.h"

#include "WBRKIcalTimeAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QPointer>
#include <QTimeZone>

namespace {

// An instance written with a rule (and extra dates) is one instance: some
// programs write their series' rule on every instance they move, and keep
// the older rule there when the series is later cut short by an UNTIL. The
// rule is dropped either way, so the moved instance is kept at its new date
// instead of being refused and leaving the occurrence at its old one.
void dropInstanceRule(WBRKCalendarElement *occurrence, const WBRKCalendarElement *source)
{
    if (!source || !occurrence->hasRecurrenceRule())
        return;
    occurrence->setRecurrence(QStringLiteral("FREQ=NONE"));
    occurrence->setHasRecurrenceRule(false);
    occurrence->setIsInfiniteRecurrenceRule(false);
    if (!occurrence->rdates().isEmpty())
        occurrence->setRdates({});
}

// The task and event readers: the kind's reading and expansion over its
// manager (the rest is the element store's).
template <class Manager> class ManagerReader : public WBRKCalendarElementStore
{
protected:
    explicit ManagerReader(Manager *manager)
        : WBRKCalendarElementStore(manager)
        , m_manager(manager)
    { }

    // Read into the manager's file store, with the attendees, without log.
    void loadFromComponent(
        WBRKCalendarElement *element, icalcomponent *component, bool withAlarms, bool withCategory) override
    {
        if (element && m_manager)
            element->loadFromComponentWithAlarmsWithCategory(
                component, m_manager->primaryStore(), withAlarms, withCategory);
    }

    QPointer<Manager> m_manager;
};

class EventElementStore final : public ManagerReader<WBRKEventManager>
{
public:
    explicit EventElementStore(WBRKEventManager *manager)
        : ManagerReader(manager)
    { }

    icalcomponent_kind componentKind() const override { return ICAL_VEVENT_COMPONENT; }
    void startAlarms(WBRKCalendarElement *element) override
    {
        if (auto *event = qobject_cast<WBRKEvent *>(element))
            event->startAlarms();
    }
    std::optional<QList<WBRKCalendarElement *>> allSources() override
    {
        // As findSourceWithUniqueId looks: the primary store, unsaved
        // changes seen, without the unique id.
        if (!m_manager)
            return std::nullopt;
        return m_manager->fetchElements(QStringLiteral("isRecurrence == 0"));
    }
    void resetRecurrence(WBRKCalendarElement *element, int type, bool updateNotNewOccurences,
        const WBRKDayWindows &windows) override
    {
        if (auto *event = qobject_cast<WBRKEvent *>(element); event && m_manager)
            m_manager->resetRecurrenceForEvent(event,
                { .type = type,
                    .isaNewSource = true,
                    .updateNotNewOccurences = updateNotNewOccurences,
                    .windows = windows });
    }
    QList<WBRKCalendarElement *> findInfiniteSourcesBeforeDate(const QDateTime &date) override
    {
        return m_manager ? WBRKElementStore::asElements(m_manager->_findInfiniteEventsBeforeDate(date, true))
                         : QList<WBRKCalendarElement *>();
    }
    bool holdsNoElements() const override { return m_manager && m_manager->holdsNoEvents(); }
    QList<WBRKCalendarElement *> findInfiniteSourcesBeforeDateAmong(
        const QDateTime &date, const QList<WBRKCalendarElement *> &added) override
    {
        if (!m_manager)
            return {};
        return WBRKElementStore::asElements(
            m_manager->_findInfiniteEventsBeforeDateAmong(date, WBRKElementStore::ofClass<WBRKEvent>(added)));
    }
};

class TodoElementStore final : public ManagerReader<WBRKTodoManager>
{
public:
    explicit TodoElementStore(WBRKTodoManager *manager)
        : ManagerReader(manager)
    { }

    icalcomponent_kind componentKind() const override { return ICAL_VTODO_COMPONENT; }
    void startAlarms(WBRKCalendarElement *element) override
    {
        if (auto *task = qobject_cast<WBRKTodo *>(element))
            task->startAlarms();
    }
    void resetRecurrence(WBRKCalendarElement *element, int type, bool updateNotNewOccurences,
        const WBRKDayWindows &windows) override
    {
        auto *task = qobject_cast<WBRKTodo *>(element);
        if (!task || !m_manager || windows.kind == WBRKDayWindows::Kind::NoExpansion)
            return;
        m_manager->resetRecurrenceForTask(task,
            { .type = type,
                .isaNewSource = true,
                .updateNotNewOccurences = updateNotNewOccurences,
                .windows = windows });
    }
    QList<WBRKCalendarElement *> findInfiniteSourcesBeforeDate(const QDateTime &date) override
    {
        return m_manager ? WBRKElementStore::asElements(m_manager->findInfiniteTasksFromDate(date))
                         : QList<WBRKCalendarElement *>();
    }
    QDateTime recurrenceDate(icalcomponent *component, WBRKCalendarElement *source) const override
    {
        return WBRKTodo::recurrenceIdForInstant(recurrenceInstant(component), qobject_cast<WBRKTodo *>(source));
    }
};

} // namespace

WBRKCalendarElementStore::WBRKCalendarElementStore(WBRKElementStore *core)
    : m_core(core)
{ }

WBRKManagedObjectContext *WBRKCalendarElementStore::managedObjectContext() const
{
    return m_core ? m_core->managedObjectContext() : nullptr;
}

WBRKCalendarElement *WBRKCalendarElementStore::insertNewElement()
{
    return m_core ? m_core->insertNewElement() : nullptr;
}

WBRKCalendarElement *WBRKCalendarElementStore::findSourceWithUniqueId(const QString &uniqueId)
{
    return m_core ? m_core->findSourceWithUniqueId(uniqueId) : nullptr;
}

QList<WBRKCalendarElement *> WBRKCalendarElementStore::detachedOccurrences(WBRKCalendarElement *source) const
{
    return m_core ? m_core->detachedOccurrences(source) : QList<WBRKCalendarElement *>();
}

void WBRKCalendarElementStore::addDetachedOccurrence(WBRKCalendarElement *source, WBRKCalendarElement *occurrence)
{
    if (m_core)
        m_core->addDetachedOccurrence(source, occurrence);
}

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
    if (auto *manager = qobject_cast<WBRKTodoManager *>(todoManager))
        return std::make_unique<TodoElementStore>(manager);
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

WBRKCalendarElement *WBRKCalendarElementStore::insertNewElementToRead(icalcomponent *component)
{
    const WBRKUniqueIdFromReader readerSetsUniqueId(component);
    return insertNewElement();
}

WBRKCalendarElement *WBRKCalendarElementStore::loadIntoDetachedOccurrence(
    WBRKCalendarElement *source, icalcomponent *component, bool withAlarms, bool withCategory)
{
    if (!source)
        return nullptr;
    const QDateTime when = recurrenceDate(component, source);
    for (WBRKCalendarElement *occurrence : detachedOccurrences(source)) {
        // An instance is known by the date it replaces: another one moved
        // onto that date is a different instance.
        const QDateTime replaced = occurrence->recurrenceId();
        if (replaced.isValid() ? replaced != when : occurrence->dtstart() != when)
            continue;
        occurrence->setIsIcsDetached(true);
        const QString keptId = occurrence->uniqueId();
        loadFromComponent(occurrence, component, withAlarms, withCategory);
        dropInstanceRule(occurrence, source);
        if (!keptId.isEmpty())
            occurrence->setUniqueId(keptId);
        // The text has already replaced the occurrence's values: one the store
        // would refuse to save is dropped, so the rest of the store stays
        // saveable.
        return keepIfValid(occurrence) ? occurrence : nullptr;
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
    dropInstanceRule(occurrence, source);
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
