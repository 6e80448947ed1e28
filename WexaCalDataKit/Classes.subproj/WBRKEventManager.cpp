#include "WBRKEventManager.h"
#include "WBRKSeriesToWrite_p.h"
#include "WBRKEventManager_p.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarModel.h"
#include "WBRKDate.h"
#include "WBRKEvent.h"
#include "WBRKIcalSupport.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOccurrenceTable.h"
#include "WBRKStoreRepairs.h"
#include "WBRKStrings.h"
#include "WBRKTimeZoneDefinition.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreRecovery.h"

#include <QFileInfo>

using platform::log;
using platform::ManagedObject;
using platform::ObjectStoreError;
using platform::PersistentStore;

namespace {

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

// Opening is the designated constructor's work: its lines name it.
const QString kOpenSelector = QStringLiteral("initWithArchiveFile:createOccurencesOnlyIfIsBetweenDates:");
const QString kOpenMethod = QStringLiteral("-[WBRKEventManager %1]").arg(kOpenSelector);

// The line a patch logs when one of its fetches fails.
auto patchFetchFailure(const char *patch, bool dashed = false)
{
    const QString method = QStringLiteral("-[WBRKEventManager %1]").arg(QLatin1String(patch));
    return [method, dashed](const QString &request, const QString &error, const QString &details) {
        return QStringLiteral("%1%2 error during fetch request (%3) error:%4\n%5")
            .arg(method, dashed ? QStringLiteral(" -") : QString(), request, error, details);
    };
}

} // namespace

WBRKEventManager::WBRKEventManager(const QString &archivePath, bool createAllOccurences, QObject *parent)
    : WBRKEventManager(
        archivePath, createAllOccurences ? WBRKDayWindows::all() : WBRKDayWindows::noExpansion(), parent)
{ }

WBRKEventManager::WBRKEventManager(const QString &archivePath, const WBRKDayWindows &windows, QObject *parent)
    : WBRKEventManager(archivePath, windows, defaultOccurrenceForm(), parent)
{ }

namespace {
WBRKEventManager::OccurrenceForm s_defaultOccurrenceForm = WBRKEventManager::OccurrenceForm::Compact;
}

WBRKEventManager::OccurrenceForm WBRKEventManager::defaultOccurrenceForm()
{
    return s_defaultOccurrenceForm;
}
void WBRKEventManager::setDefaultOccurrenceForm(OccurrenceForm form)
{
    s_defaultOccurrenceForm = form;
}

WBRKEventManager::WBRKEventManager(
    const QString &archivePath, const WBRKDayWindows &windows, OccurrenceForm form, QObject *parent)
    : WBRKElementStore({ .entityName = QStringLiteral("Event"),
                           .categoryType = kEventCategoryType,
                           .elementClass = &WBRKEvent::staticMetaObject,
                           .fileNoun = QStringLiteral("event"),
                           .logName = QStringLiteral("WBRKEventManager"),
                           .alarmWatcherName = QStringLiteral("EVENTMANAGER"),
                           .duplicateSourceLine = QStringLiteral(
                               "-[WBRKEventManager findSourceEventWithUniqueId:] There should not be several "
                               "elements with the same uniqueId:%1\n---------") },
        parent)
    , m_latestInfiniteDate(distantPast())
    , m_occurrenceForm(form)
{
    m_occurrences = std::make_unique<WBRKCompactOccurrences>(WBRKCompactOccurrences::Adapter {
        .make = [this](WBRKCalendarElement *source, const WBRKOccurrence &row) -> WBRKCalendarElement * {
            return makeForRow(static_cast<WBRKEvent *>(source), row);
        },
        .stored = [this](const QDateTime &left, const QDateTime &right) { return storedBetween(left, right); },
    });
    // Malformed data must not stop the program inside libical.
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    m_archivePath = archivePath;
    open(windows);
}

void WBRKEventManager::forgetInfiniteSources()
{
    m_infiniteSources.reset();
    m_latestInfiniteDate = distantPast();
}

void WBRKEventManager::resetContents()
{
    forgetInfiniteSources();
    m_deferred.reset();
    m_occurrences->table().clear();
    if (!m_archivePath.isEmpty()) {
        m_context->reset();
        return;
    }
    m_context->resetWithEmptyInMemoryStores();
    m_primaryStore = m_context->primaryStore();
    m_inMemoryStore = m_context->inMemoryStore();
}

WBRKEventManager::~WBRKEventManager()
{
    if (m_context) {
        disconnect(m_context.get(), nullptr, this, nullptr);
        m_context->setCalendarElementManager(nullptr);
    }
    m_infiniteSources.reset();
    m_context.reset();
}

std::shared_ptr<const platform::ManagedObjectModel> WBRKEventManager::managedObjectModel() const
{
    return WBRKCalendarModel::model();
}

void WBRKEventManager::open(const WBRKDayWindows &windows)
{
    // Other parts write event files there and expect the folder once a store exists.
    static const bool fileCacheMade = (WBRKEvent::createFileCache(), true);
    Q_UNUSED(fileCacheMade);
    m_coordinator = std::make_shared<platform::PersistentStoreCoordinator>(managedObjectModel());
    m_context = std::make_unique<WBRKManagedObjectContext>(m_coordinator);
    m_context->setCalendarElementManager(this);

    ObjectStoreError error;
    const bool newFile = m_archivePath.isEmpty() || !QFileInfo::exists(m_archivePath);
    // A damaged file is moved aside for a fresh one, the user told.
    m_primaryStore = m_archivePath.isEmpty()
        ? m_coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &error)
        : platform::addPersistentStoreReplacingDamaged(*m_coordinator, m_archivePath, &error);
    if (!m_primaryStore) {
        log(QStringLiteral("WBRKEventManager,%1 error when adding a persistent store:%2\n%3")
                .arg(kOpenSelector, error.message, error.description()));
        m_openFailure = error;
        return;
    }
    m_context->setPrimaryStore(m_primaryStore);
    m_inMemoryStore = m_coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &error);
    if (!m_inMemoryStore) {
        log(QStringLiteral("WBRKEventManager,%1 error when adding a persistent store:%2\n%3")
                .arg(kOpenSelector, error.message, error.description()));
        m_openFailure = error;
        return;
    }
    m_context->setInMemoryStore(m_inMemoryStore);
    connect(m_context.get(), &platform::ManagedObjectContext::objectsDidChange, this,
        &WBRKEventManager::mocObjectsDidChange);

    m_context->processPendingChanges();
    if (!m_context->save(&error)) {
        log(QStringLiteral("WBRKEventManager,%1 error during MOC save:%2\n%3")
                .arg(kOpenSelector, error.message, error.description()));
        WFKManagedObjectContextAdditions::presentSaveError(error);
    }

    // The repairs, each recorded only once it has run.
    QVariantMap metadata = m_coordinator->metadataForPersistentStore(m_primaryStore);
    if (metadata.isEmpty())
        log(QStringLiteral("Can't get metadata for persistent store:%1").arg(m_archivePath));
    QStringList applied;
    const auto runPatch = [&](const QString &flag, bool (WBRKEventManager::*patch)()) {
        if (metadata.value(flag).toBool())
            return;
        if ((this->*patch)())
            applied.append(flag);
    };
    runPatch(kReplyOwnerPatchFlag, &WBRKEventManager::_patchOwnerIsAReply);
    runPatch(kOrphanDetachedPatchFlag, &WBRKEventManager::_patchOrphanDetached);
    runPatch(kAllDayZonePatchFlag, &WBRKEventManager::_patchAllDayWrongTimeZone);
    // Triggers in a new file are written as GMT already: nothing to re-read.
    if (newFile && !metadata.value(kTriggerDatesRereadFlag).toBool())
        applied.append(kTriggerDatesRereadFlag);

    if (windows.kind != WBRKDayWindows::Kind::NoExpansion) {
        const QDateTime reference = windows.kind == WBRKDayWindows::Kind::Ranges
            ? windows.latest()
            : QDateTime::currentDateTimeUtc();
        const QDateTime endOfDay = WBRKIcalTimeAdditions::rightDateFromDate(reference);
        // A new file holds no source: nothing to leave for later.
        if (m_occurrenceForm == OccurrenceForm::Compact && !newFile) {
            deferExpansion(windows, reference, endOfDay);
        } else {
            const QList<WBRKEvent *> finite = _findDeterminatedRecurEventsWithPrefetching(true);
            expandSources(finite, _findInfiniteEventsBeforeDate(endOfDay, true), windows, reference);
        }
    }

    if (!m_context->save(&error)) {
        log(QStringLiteral("%1 - error during MOC save:%2").arg(kOpenMethod, error.description()));
        WFKManagedObjectContextAdditions::presentSaveError(error);
        return;
    }
    if (applied.isEmpty())
        return;
    metadata = m_coordinator->metadataForPersistentStore(m_primaryStore);
    for (const QString &flag : std::as_const(applied))
        metadata.insert(flag, true);
    m_coordinator->setMetadata(metadata, m_primaryStore);
    if (!m_context->save(&error)) {
        log(QStringLiteral("%1 error during save of MOC:%2").arg(kOpenMethod, error.description()));
        WFKManagedObjectContextAdditions::presentSaveError(error);
    }
}

// --- Repairs ---------------------------------------------------------------------------------

bool WBRKEventManager::_patchOwnerIsAReply()
{
    return WBRKStoreRepairs::deleteRowsOfReplies(m_context.get(), QStringLiteral("event"),
        QStringLiteral("WBRKEventManager"), [this](const QString &entity, const QString &format) {
            bool ok = false;
            QList<ManagedObject *> found
                = fetch(entity, format, {}, { m_primaryStore }, "_patchOwnerIsAReply", &ok,
                    patchFetchFailure("_patchOwnerIsAReply"));
            return ok ? std::optional(found) : std::nullopt;
        });
}

bool WBRKEventManager::_patchOrphanDetached()
{
    return WBRKStoreRepairs::deleteOrphanOccurrences(m_context.get(), QStringLiteral("Event"),
        QStringLiteral("event"), QStringLiteral("WBRKEventManager"),
        [this](const QString &entity, const QString &format) {
            bool ok = false;
            QList<ManagedObject *> found
                = fetch(entity, format, {}, { m_primaryStore }, "_patchOrphanDetached", &ok,
                    patchFetchFailure("_patchOrphanDetached"));
            return ok ? std::optional(found) : std::nullopt;
        });
}

bool WBRKEventManager::_patchAllDayWrongTimeZone()
{
    bool ok = false;
    const QList<ManagedObject *> found = fetch(QStringLiteral("Event"),
        QStringLiteral("allDay == YES AND (dtstartTimezone != %@ OR dtendTimezone != %@)"),
        { QStringLiteral("GMT"), QStringLiteral("GMT") }, { m_primaryStore }, "_patchAllDayWrongTimeZone",
        &ok, patchFetchFailure("_patchAllDayWrongTimeZone", true));
    if (!found.isEmpty()) {
        log(QStringLiteral(
            "-[WBRKEventManager _patchAllDayWrongTimeZone] - %1 all day events don't have a GMT timezone, "
            "they will be fixed immediately!")
                .arg(found.size()));
        for (ManagedObject *object : found) {
            if (auto *event = qobject_cast<WBRKEvent *>(object)) {
                event->setDtstart(event->dtstart(), QTimeZone(), true);
                event->setDtend(event->dtend(), QTimeZone(), true);
            }
        }
    }
    return ok;
}

// --- The kind's part of the element store ----------------------------------------------------

QList<WBRKCalendarElement *> WBRKEventManager::detachedOccurrences(const WBRKCalendarElement *source) const
{
    const auto *event = qobject_cast<const WBRKEvent *>(source);
    return event ? asElements(event->recurevents()) : QList<WBRKCalendarElement *>();
}

void WBRKEventManager::addDetachedOccurrence(WBRKCalendarElement *source, WBRKCalendarElement *occurrence)
{
    auto *event = qobject_cast<WBRKEvent *>(source);
    auto *moved = qobject_cast<WBRKEvent *>(occurrence);
    if (event && moved)
        event->addRecureventsObject(moved);
}

WBRKIcalComponentPtr WBRKEventManager::calendarWithElements(const QList<WBRKCalendarElement *> &elements) const
{
    return calendarWithEvents(seriesToWrite(ofClass<WBRKEvent>(elements)));
}

// --- Fetch helpers -------------------------------------------------------------------------------

QList<ManagedObject *> WBRKEventManager::fetch(const QString &entity, const QString &format,
    const QVariantList &arguments, const QList<PersistentStore *> &stores, const char *operation,
    bool *ok, const FetchFailureLine &failureLine) const
{
    const std::optional<QList<ManagedObject *>> found
        = fetchObjects(entity, format, arguments, stores, operation, failureLine);
    if (ok)
        *ok = found.has_value();
    return found.value_or(QList<ManagedObject *>());
}

QList<ManagedObject *> WBRKEventManager::runTemplate(
    const QString &name, const QVariantMap &variables, bool *ok, const FetchFailureLine &failureLine) const
{
    const std::optional<QList<ManagedObject *>> found
        = fetchTemplateObjects(name, variables, std::nullopt, failureLine);
    if (ok)
        *ok = found.has_value();
    return found.value_or(QList<ManagedObject *>());
}

// --- Infinite-source cache -----------------------------------------------------------------------

bool WBRKEventManager::passesInfiniteTest(const WBRKEvent *event) const
{
    return event && !event->isRecurrence() && event->isInfiniteRecurrenceRule() && event->dtstart().isValid()
        && event->dtstart() <= m_latestInfiniteDate;
}

void WBRKEventManager::mocObjectsDidChange(const platform::ContextNotification &notification)
{
    if (m_deferred) {
        for (ManagedObject *object : notification.insertedObjects) {
            if (auto *event = qobject_cast<WBRKEvent *>(object))
                m_deferred->passedOver.append(event);
        }
    }
    if (!m_infiniteSources)
        return;
    for (ManagedObject *object : notification.insertedObjects) {
        auto *event = qobject_cast<WBRKEvent *>(object);
        if (passesInfiniteTest(event))
            m_infiniteSources->insert(event);
    }
    for (ManagedObject *object : notification.updatedObjects) {
        auto *event = qobject_cast<WBRKEvent *>(object);
        if (!event)
            continue;
        m_infiniteSources->remove(event);
        if (passesInfiniteTest(event))
            m_infiniteSources->insert(event);
    }
    for (ManagedObject *object : notification.deletedObjects) {
        if (auto *event = qobject_cast<WBRKEvent *>(object))
            m_infiniteSources->remove(event);
    }
}

// --- iCalendar export ------------------------------------------------------------------------------

WBRKIcalComponentPtr WBRKEventManager::calendarWithEvents(
    const QList<WBRKEvent *> &events, const QString &productId, const QStringList &categoryLines) const
{
    WBRKIcalComponentPtr calendar = calendarHeadForEvents(events, productId, categoryLines);
    for (const WBRKEvent *event : events) {
        if (!event)
            continue;
        if (WBRKIcalComponentPtr component = event->component())
            icalcomponent_add_component(calendar.get(), component.release());
    }
    return calendar;
}

WBRKIcalComponentPtr WBRKEventManager::calendarHeadForEvents(
    const QList<WBRKEvent *> &events, const QString &productId, const QStringList &categoryLines) const
{
    WBRKIcalComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent *c = calendar.get();
    icalcomponent_add_property(c, icalproperty_new_version("2.0"));
    const QString prodid
        = productId.isEmpty() ? QStringLiteral("-//WexaTech //WexaCalDataKit 1.0//EN") : productId;
    icalcomponent_add_property(c, icalproperty_new_prodid(prodid.toUtf8().constData()));
    icalcomponent_add_property(c, icalproperty_new_calscale("GREGORIAN"));
    const auto addText = [c](const char *name, const QString &value) {
        icalproperty *property = icalproperty_new_x(value.toUtf8().constData());
        icalproperty_set_x_name(property, name);
        icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_TEXT));
        icalcomponent_add_property(c, property);
    };
    addText("X-WR-CALNAME", QStringLiteral("Pelmora"));
    addText("X-WR-CALDESC", WBRKLocalizedString(QStringLiteral("Pelmora Events iCalendar file.")));
    // Category lines come whole from the caller: libical parses each.
    for (const QString &line : categoryLines) {
        if (icalproperty *property = icalproperty_new_from_string(line.toUtf8().constData()))
            icalcomponent_add_property(c, property);
    }
    icalcomponent_add_property(c, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    WBRKIcalSupport::addLastModifiedToday(c);
    // Zones the events' files defined themselves go first, once each.
    QStringList definitions;
    QStringList systemZones;
    for (const WBRKEvent *event : events) {
        if (!event)
            continue;
        definitions += event->timezoneDefinitionsToWrite();
        // The system zones the times are written in: each gets its VTIMEZONE,
        // as RFC 5545 asks of every TZID a calendar names.
        if (event->allDay() || event->isFloating())
            continue;
        for (const QString &name : { event->dtstartTimezone(), event->dtendTimezone() }) {
            if (!name.isEmpty() && !systemZones.contains(name) && event->tzidForZoneName(name) == name)
                systemZones << name;
        }
    }
    WBRKTimeZoneDefinition::addDefinitions(c, definitions);
    WBRKTimeZoneDefinition::addSystemZones(c, systemZones);
    return calendar;
}

QList<WBRKEvent *> WBRKEventManager::seriesToWrite(const QList<WBRKEvent *> &events)
{
    return ::seriesToWrite(events, [](const WBRKEvent *event) { return event->event(); },
                           [](const WBRKEvent *event) { return event->recurevents(); });
}

QByteArray WBRKEventManager::icsDataWithEvents(
    const QList<WBRKEvent *> &events, const QString &productId, const QStringList &categoryLines) const
{
    const WBRKIcalComponentPtr calendar = calendarWithEvents(seriesToWrite(events), productId, categoryLines);
    const char *text = icalcomponent_as_ical_string(calendar.get());
    if (!text)
        return {};
    return QByteArray(text);
}

bool WBRKEventManager::saveToIcsFile(
    const QString &path, const QList<WBRKEvent *> &events, const QString &productId, QString *error) const
{
    return WBRKIcalSupport::writeIcsFile(path, icsDataWithEvents(events, productId),
        QStringLiteral("WBRKEventManager,saveToIcsFile:withEvents:andProId:"), error);
}
