#include "WBRKEvent.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarOccurrenceSource.h"
#include "WBRKCategory.h"
#include "WBRKConsistency.h"
#include "WBRKDebugDefault_p.h"
#include "WBRKDependentKeys.h"
#include "WBRKElementCsv.h"
#include "WBRKElementIcal.h"
#include "WBRKElementMetadataFile.h"
#include "WBRKElementSyncDictionary.h"
#include "WBRKEventManager.h"
#include "WBRKGeneratedOccurrences.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKInsertDefaults.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKStrings.h"
#include "WBRKTimeZoneDefinition.h"

#include "WFKDateAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/AttributeIndexes.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStore.h"


using platform::log;
using platform::ManagedObject;
using platform::ObjectStoreError;

namespace {

const QString kDtstart = QStringLiteral("dtstart");
const QString kDtend = QStringLiteral("dtend");
const QString kDtstartZone = QStringLiteral("dtstartTimezone");
const QString kDtendZone = QStringLiteral("dtendTimezone");
const QString kAllDay = QStringLiteral("allDay");
const QString kEvent = QStringLiteral("event");
const QString kTimezoneDefinition = QStringLiteral("timezoneDefinition");

// The attributes of the start and end, which every reader, writer and view
// of events reads and sets, by position in the entity (see
// platform::AttributeIndexes) rather than by name at each access.
enum Field { DtstartField, DtendField, DtstartZoneField, DtendZoneField, AllDayField, TimezoneDefinitionField };

int fieldIndex(const ManagedObject &event, Field field)
{
    thread_local platform::AttributeIndexes indexes(
        { kDtstart, kDtend, kDtstartZone, kDtendZone, kAllDay, kTimezoneDefinition });
    return indexes.of(event.entity())[field];
}

// What primitiveValueForKey of the field's name answers.
QVariant fieldValue(const ManagedObject &event, Field field, const QString &name)
{
    const int at = fieldIndex(event, field);
    return at >= 0 ? platform::primitiveValueAt(event, at) : event.primitiveValueForKey(name);
}

// What ManagedObject::setValueForKey of the field's name does.
void setField(ManagedObject &event, Field field, const QString &name, const QVariant &value)
{
    const int at = fieldIndex(event, field);
    if (at >= 0)
        platform::setValueAt(event, at, value);
    else
        event.ManagedObject::setValueForKey(value, name);
}

QDateTime gmtNoonOfDay(const QDate &day)
{
    return QDateTime(day, QTime(12, 0), WFKDateAdditions::utc());
}

QDateTime dateFromGmtComponents(const WFKCalendar::Components &c)
{
    return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second), WFKDateAdditions::utc());
}

QDateTime withoutSeconds(const QDateTime &date)
{
    const qint64 ms = date.toMSecsSinceEpoch();
    const qint64 seconds = ((ms % 60000) + 60000) % 60000;
    // A UTC date on the minute, what a UTC value read from a file gives,
    // is already the date to keep.
    if (!seconds && date.timeSpec() == Qt::TimeZone && date.timeZone() == WFKDateAdditions::utc())
        return date;
    // Made from the UTC date and time: QDateTime::fromMSecsSinceEpoch() with
    // a zone gives each date its own copy of the zone's insides, one more
    // block on the heap for every date an event holds.
    const QDateTime gmt = QDateTime::fromMSecsSinceEpoch(ms - seconds, Qt::UTC);
    return QDateTime(gmt.date(), gmt.time(), WFKDateAdditions::utc());
}

} // namespace

WBRKEvent::WBRKEvent(QObject *parent)
    : WBRKCalendarElement(parent)
{ }

WBRKEvent::~WBRKEvent() = default;

// --- Plain accessors ---------------------------------------------------------------------

QDateTime WBRKEvent::dtstart() const
{
    return fieldValue(*this, DtstartField, kDtstart).toDateTime();
}
void WBRKEvent::setDtstart(const QDateTime &date)
{
    setField(*this, DtstartField, kDtstart, date);
}
QDateTime WBRKEvent::dtend() const
{
    return fieldValue(*this, DtendField, kDtend).toDateTime();
}
void WBRKEvent::setDtend(const QDateTime &date)
{
    setField(*this, DtendField, kDtend, date);
}
QString WBRKEvent::dtstartTimezone() const
{
    return fieldValue(*this, DtstartZoneField, kDtstartZone).toString();
}
void WBRKEvent::setDtstartTimezone(const QString &name)
{
    setField(*this, DtstartZoneField, kDtstartZone, name.isEmpty() ? QVariant() : QVariant(name));
}
QString WBRKEvent::dtendTimezone() const
{
    return fieldValue(*this, DtendZoneField, kDtendZone).toString();
}
void WBRKEvent::setDtendTimezone(const QString &name)
{
    setField(*this, DtendZoneField, kDtendZone, name.isEmpty() ? QVariant() : QVariant(name));
}
QString WBRKEvent::timezoneDefinition() const
{
    return fieldValue(*this, TimezoneDefinitionField, kTimezoneDefinition).toString();
}
void WBRKEvent::setTimezoneDefinition(const QString &definition)
{
    // Left unset for system zones: most events never store one.
    if (definition.isEmpty() && fieldValue(*this, TimezoneDefinitionField, kTimezoneDefinition).isNull())
        return;
    setField(*this, TimezoneDefinitionField, kTimezoneDefinition, definition.isEmpty() ? QVariant() : QVariant(definition));
}
QString WBRKEvent::zoneDefinitions() const
{
    const QString own = timezoneDefinition();
    const WBRKEvent *source = own.isEmpty() && isRecurrence() ? event() : nullptr;
    return source ? source->timezoneDefinition() : own;
}
QString WBRKEvent::tzidForZoneName(const QString &zoneName) const
{
    const QString definitions = zoneDefinitions();
    if (definitions.isEmpty() || zoneName.isEmpty())
        return zoneName;
    icalcomponent *vtimezone = WBRKTimeZoneDefinition::definitionForZoneId(definitions, zoneName.toUtf8());
    if (!vtimezone)
        return zoneName;
    const QString tzid = WBRKTimeZoneDefinition::tzid(vtimezone);
    icalcomponent_free(vtimezone);
    return tzid.isEmpty() ? zoneName : tzid;
}
QStringList WBRKEvent::timezoneDefinitionsToWrite() const
{
    QStringList definitions;
    const WBRKEvent *source = isRecurrence() ? event() : nullptr;
    for (const WBRKEvent *e : { static_cast<const WBRKEvent *>(this), source }) {
        if (e && !e->timezoneDefinition().isEmpty() && !definitions.contains(e->timezoneDefinition()))
            definitions << e->timezoneDefinition();
    }
    return definitions;
}
bool WBRKEvent::allDay() const
{
    return fieldValue(*this, AllDayField, kAllDay).toBool();
}
void WBRKEvent::setAllDay(bool allDay)
{
    setField(*this, AllDayField, kAllDay, allDay);
}
bool WBRKEvent::isBirthday() const
{
    return flagValue(QStringLiteral("isBirthday"));
}
void WBRKEvent::setIsBirthday(bool isBirthday)
{
    setValueForKey(isBirthday, QStringLiteral("isBirthday"));
}
bool WBRKEvent::isFloating() const
{
    return dtstartTimezone().isEmpty() && dtendTimezone().isEmpty();
}

ManagedObject *WBRKEvent::replyevent() const
{
    return objectForKey(QStringLiteral("replyevent"));
}
void WBRKEvent::setReplyevent(ManagedObject *reply)
{
    setObjectForKey(reply, QStringLiteral("replyevent"));
}
ManagedObject *WBRKEvent::subscribeInfo() const
{
    return objectForKey(QStringLiteral("subscribeInfo"));
}
void WBRKEvent::setSubscribeInfo(ManagedObject *info)
{
    setObjectForKey(info, QStringLiteral("subscribeInfo"));
}

// --- Dates with their form ----------------------------------------------------------------

void WBRKEvent::setZonedDate(
    const QString &dateKey, const QString &zoneKey, const QDateTime &date, const QTimeZone &zone, bool allDay)
{
    QString zoneName;
    QDateTime stored;
    if (allDay) {
        zoneName = kWBRKGMTZoneName;
        if (date.isValid())
            stored = gmtNoonOfDay(date.toUTC().date());
    } else {
        const QTimeZone effective = zone.isValid() ? zone : WFKCalendar::defaultTimeZone();
        // Events are mostly given dates in one zone: its name is shared
        // rather than made again for each date.
        thread_local QByteArray lastId;
        thread_local QString lastName;
        const QByteArray id = effective.id();
        if (id != lastId || lastName.isEmpty()) {
            lastName = QString::fromUtf8(id);
            lastId = id;
        }
        zoneName = lastName;
        if (date.isValid())
            stored = withoutSeconds(date);
    }
    const bool start = dateKey == kDtstart;
    setField(*this, start ? DtstartZoneField : DtendZoneField, zoneKey, zoneName);
    // The flag is set, and announced, when it changes: the start and the end
    // are mostly given in one form, and the second of them leaves the flag
    // as the first one set it (the date announced here moves the alarms in
    // any case).
    const auto setAllDayWhenChanged = [this, allDay] {
        const QVariant held = fieldValue(*this, AllDayField, kAllDay);
        if (held.typeId() != QMetaType::Bool || held.toBool() != allDay)
            setAllDay(allDay);
    };
    if (start) {
        setAllDayWhenChanged();
        setField(*this, DtstartField, dateKey, stored);
    } else {
        setField(*this, DtendField, dateKey, stored);
        setAllDayWhenChanged();
    }
}

namespace {

// The moment showing in `zone` (the default zone when invalid) the
// wall-clock time to the minute that `date` shows in the default zone.
QDateTime wallClockIn(const QDateTime &date, const QTimeZone &zone)
{
    if (!date.isValid())
        return date;
    // Read in the default zone itself the reading is the instant: read
    // again, an hour the clocks show twice would name its second time.
    const QTimeZone defaultZone = WFKCalendar::defaultTimeZone();
    if (!zone.isValid() || zone == defaultZone)
        return date;
    const WFKCalendar::Components c = WFKDateAdditions::gregorian().components(date);
    const WFKCalendar calendar(zone);
    return calendar.dateFromComponents(c.year, c.month, c.day, c.hour, c.minute, 0);
}

} // namespace

void WBRKEvent::setDtstart(const QDateTime &date, const QTimeZone &zone, bool allDay)
{
    setZonedDate(kDtstart, kDtstartZone, allDay ? date : wallClockIn(date, zone), zone, allDay);
}

void WBRKEvent::setDtend(const QDateTime &date, const QTimeZone &zone, bool allDay)
{
    setZonedDate(kDtend, kDtendZone, allDay ? date : wallClockIn(date, zone), zone, allDay);
}

void WBRKEvent::setRecurrenceId(const QDateTime &date, const QTimeZone &zone, bool allDay)
{
    setRecurrenceIdInstant(allDay ? date : wallClockIn(date, zone), allDay);
}

void WBRKEvent::setDtstartInstant(const QDateTime &date, const QTimeZone &zone, bool allDay)
{
    setZonedDate(kDtstart, kDtstartZone, date, zone, allDay);
}

void WBRKEvent::setDtendInstant(const QDateTime &date, const QTimeZone &zone, bool allDay)
{
    setZonedDate(kDtend, kDtendZone, date, zone, allDay);
}

void WBRKEvent::setRecurrenceIdInstant(const QDateTime &date, bool allDay)
{
    if (!date.isValid())
        setRecurrenceId(QDateTime());
    else if (allDay)
        setRecurrenceId(gmtNoonOfDay(date.toUTC().date()));
    else
        setRecurrenceId(withoutSeconds(date));
}

icaltimetype WBRKEvent::dtstartAsIcaltime() const
{
    const QDateTime date = dtstart();
    if (!date.isValid())
        return icaltime_null_time();
    return WBRKTimeZoneDefinition::icaltimeInZone(date, QTimeZone(dtstartTimezone().toUtf8()), zoneDefinitions());
}

icaltimetype WBRKEvent::dtendAsIcaltime() const
{
    const QDateTime date = dtend();
    if (!date.isValid())
        return icaltime_null_time();
    return WBRKTimeZoneDefinition::icaltimeInZone(date, QTimeZone(dtendTimezone().toUtf8()), zoneDefinitions());
}

// A floating time keeps its wall-clock fields as GMT; it stands at those
// fields in the zone the program shows its dates in (the default zone, which
// the user may have chosen other than the system's).
static QDateTime wallClockAsLocal(const QDateTime &stored)
{
    if (!stored.isValid())
        return stored;
    const QDateTime gmt = stored.toUTC();
    return QDateTime(gmt.date(), gmt.time(), WFKCalendar::defaultTimeZone());
}

QDateTime WBRKEvent::localDtstart() const
{
    return isFloating() && !allDay() ? wallClockAsLocal(dtstart()) : dtstart();
}

QDateTime WBRKEvent::localDtend() const
{
    return isFloating() && !allDay() ? wallClockAsLocal(dtend()) : dtend();
}

WBRKEvent::Components WBRKEvent::floatingStartDateComponents() const
{
    return WFKDateAdditions::gregorianGMT().components(dtstart());
}

void WBRKEvent::setFloatingStartDateComponents(const Components &components)
{
    setDtstart(dateFromGmtComponents(components));
    setDtstartTimezone({});
}

WBRKEvent::Components WBRKEvent::floatingEndDateComponents() const
{
    return WFKDateAdditions::gregorianGMT().components(dtend());
}

void WBRKEvent::setFloatingEndDateComponents(const Components &components)
{
    setDtend(dateFromGmtComponents(components));
    setDtendTimezone({});
}

std::optional<WBRKEvent::Components> WBRKEvent::floatingRecurrenceIdDateComponents() const
{
    const QDateTime id = recurrenceId();
    if (!id.isValid())
        return std::nullopt;
    return WFKDateAdditions::gregorianGMT().components(id);
}

void WBRKEvent::setFloatingRecurrenceIdDateComponents(const std::optional<Components> &components)
{
    setRecurrenceId(components ? dateFromGmtComponents(*components) : QDateTime());
}

// --- Source and occurrences -----------------------------------------------------------------

WBRKCalendarElement *WBRKEvent::sourceCalendarElement() const
{
    return event();
}

void WBRKEvent::setSourceCalendarElement(WBRKCalendarElement *source, bool notify)
{
    setEvent(qobject_cast<WBRKEvent *>(source), notify);
}

WBRKEvent *WBRKEvent::event() const
{
    if (!isRecurrence())
        return nullptr;
    if (isIcsDetached() || !sourceObjectID().isNull())
        return qobject_cast<WBRKEvent *>(WBRKCalendarOccurrenceSource::source(this, kEvent));
    auto *context = calendarContext();
    if (!context || uniqueId().isEmpty())
        return nullptr;
    platform::FetchRequest request(QStringLiteral("Event"),
        platform::Predicate::predicateWithFormat(
            QStringLiteral("isIcsDetached == 0 AND isRecurrence == 0 AND recurrence != nil "
                           "AND uniqueId == %@"),
            { uniqueId() }));
    if (context->primaryStore())
        request.affectedStores = { context->primaryStore() };
    auto *source = qobject_cast<WBRKEvent *>(WBRKCalendarOccurrenceSource::chooseSource(
        context->executeFetchRequest(request), uniqueId(), QStringLiteral("-[WBRKEvent event]")));
    if (source) {
        if (source->objectID().isTemporaryID())
            context->obtainPermanentIDsForObjects({ source });
        const_cast<WBRKEvent *>(this)->setSourceObjectID(source->objectID());
    }
    return source;
}

void WBRKEvent::setEvent(WBRKEvent *source, bool notify)
{
    if (isIcsDetached()) {
        WBRKCalendarOccurrenceSource::setSource(this, source, notify, kEvent);
        return;
    }
    WBRKGeneratedOccurrences::linkToSource(this, source, notify);
    if (source)
        source->addOccurencesObject(this);
}

QList<WBRKEvent *> WBRKEvent::occurences()
{
    if (isRecurrence()) {
        if (wbrkDebugEnabled())
            log(QStringLiteral("-[WBRKEvent occurences] - requesting occurences to an occurence should not happen! "
                               "receiver:%1")
                    .arg(uniqueId()));
        return {};
    }
    if (auto *calendar = calendarContext()) {
        if (auto *manager = qobject_cast<WBRKEventManager *>(calendar->calendarElementManager()))
            manager->makeOccurrencesOf(this);
    }
    return madeOccurences();
}

QList<WBRKEvent *> WBRKEvent::madeOccurences()
{
    if (isRecurrence())
        return {};
    auto *context = managedObjectContext();
    if (!context)
        return {};
    QList<WBRKEvent *> result;
    if (m_occurences) {
        for (const platform::ManagedObjectID &id : std::as_const(*m_occurences)) {
            auto *occurrence = qobject_cast<WBRKEvent *>(context->objectRegisteredForID(id));
            if (occurrence && !occurrence->isDeleted() && occurrence->managedObjectContext())
                result.append(occurrence);
        }
        return result;
    }
    m_occurences.emplace();
    auto *calendar = calendarContext();
    if (!calendar || !calendar->inMemoryStore() || uniqueId().isEmpty())
        return result;
    // The unique id is tested first: unsaved occurrences are tested in
    // memory, and most have another id.
    platform::FetchRequest request(QStringLiteral("Event"),
        platform::Predicate::predicateWithFormat(
            QStringLiteral("uniqueId == %@ AND isIcsDetached == 0 AND isRecurrence == 1 "
                           "AND recurrence == nil"),
            { uniqueId() }));
    request.affectedStores = { calendar->inMemoryStore() };
    const QList<ManagedObject *> found = context->executeFetchRequest(request);
    if (found.isEmpty())
        return result;
    ObjectStoreError error;
    if (!context->obtainPermanentIDsForObjects(found, &error))
        log(QStringLiteral("Error during obtainPermanentIDsForObjects : %1").arg(error.description()));
    for (ManagedObject *object : found) {
        if (auto *occurrence = qobject_cast<WBRKEvent *>(object)) {
            m_occurences->insert(occurrence->objectID());
            result.append(occurrence);
        }
    }
    return result;
}

namespace {

// The occurrence cache belongs to a source: asked of an occurrence, an
// operation on it logs and does nothing.
bool refusedOnOccurrence(const WBRKEvent &event, const char *selector, const char *action)
{
    if (!event.isRecurrence())
        return false;
    log(QStringLiteral("-[WBRKEvent %1] - %2 to an occurence should not happen! receiver:%3")
            .arg(QLatin1String(selector), QLatin1String(action), event.uniqueId()));
    return true;
}

} // namespace

void WBRKEvent::addOccurencesObject(WBRKEvent *occurrence)
{
    if (refusedOnOccurrence(*this, "addOccurencesObject:", "Adding occurence object"))
        return;
    addOccurencesObjects({ occurrence });
}

void WBRKEvent::addOccurencesObjects(const QList<WBRKEvent *> &occurrences)
{
    if (refusedOnOccurrence(*this, "addOccurencesObjects:", "Adding occurences objects"))
        return;
    if (!m_occurences)
        m_occurences.emplace();
    // The cache keeps ids, which must be permanent: those of one context are
    // made so in one go (an expansion adds hundreds at once).
    platform::ManagedObjectContext *context = nullptr;
    QList<ManagedObject *> temporary;
    const auto makePermanent = [&]() {
        if (temporary.isEmpty())
            return;
        if (!context->obtainPermanentIDsForObjects(temporary)) {
            for (ManagedObject *occurrence : std::as_const(temporary))
                context->obtainPermanentIDsForObjects({ occurrence });
        }
        temporary.clear();
    };
    for (WBRKEvent *occurrence : occurrences) {
        platform::ManagedObjectContext *own = occurrence ? occurrence->managedObjectContext() : nullptr;
        if (!own || !occurrence->objectID().isTemporaryID())
            continue;
        if (own != context) {
            makePermanent();
            context = own;
        }
        temporary.append(occurrence);
    }
    makePermanent();
    for (WBRKEvent *occurrence : occurrences) {
        if (occurrence)
            m_occurences->insert(occurrence->objectID());
    }
}

void WBRKEvent::noteNoOccurrencesMade()
{
    if (!isRecurrence() && !m_occurences)
        m_occurences.emplace();
}

void WBRKEvent::removeOccurencesObject(WBRKEvent *occurrence)
{
    if (refusedOnOccurrence(*this, "removeOccurencesObject:", "Removing occurence object"))
        return;
    removeOccurencesObjects({ occurrence });
}

void WBRKEvent::removeOccurencesObjects(const QList<WBRKEvent *> &occurrences)
{
    if (refusedOnOccurrence(*this, "removeOccurencesObjects:", "Removing occurences objects"))
        return;
    if (!m_occurences)
        return;
    for (WBRKEvent *occurrence : occurrences) {
        if (occurrence)
            m_occurences->remove(occurrence->objectID());
    }
}

QList<WBRKEvent *> WBRKEvent::recurevents() const
{
    QList<WBRKEvent *> result;
    for (ManagedObject *object : objectsForKey(kWBRKRecurEventsProperty)) {
        if (auto *event = qobject_cast<WBRKEvent *>(object))
            result.append(event);
    }
    return result;
}

void WBRKEvent::addRecureventsObject(WBRKEvent *occurrence)
{
    addRecurevents({ occurrence });
}
void WBRKEvent::removeRecureventsObject(WBRKEvent *occurrence)
{
    removeRecurevents({ occurrence });
}

void WBRKEvent::addRecurevents(const QList<WBRKEvent *> &occurrences)
{
    QList<WBRKEvent *> generated;
    for (WBRKEvent *occurrence : occurrences) {
        if (!occurrence)
            continue;
        if (occurrence->isIcsDetached())
            addObject(occurrence, kWBRKRecurEventsProperty);
        else
            generated.append(occurrence);
    }
    if (!generated.isEmpty())
        addOccurencesObjects(generated);
}

void WBRKEvent::removeRecurevents(const QList<WBRKEvent *> &occurrences)
{
    QList<WBRKEvent *> generated;
    for (WBRKEvent *occurrence : occurrences) {
        if (!occurrence)
            continue;
        if (occurrence->isIcsDetached())
            removeObject(occurrence, kWBRKRecurEventsProperty);
        else
            generated.append(occurrence);
    }
    if (!generated.isEmpty())
        removeOccurencesObjects(generated);
}

// --- Values for views -------------------------------------------------------------------------

QList<WBRKAttendee *> WBRKEvent::showAttendees() const
{
    const WBRKEvent *source = isRecurrence() ? event() : this;
    return source ? source->attendees() : QList<WBRKAttendee *>();
}

QList<WBRKAlarm *> WBRKEvent::showAlarms() const
{
    const WBRKEvent *source = (isRecurrence() && !isIcsDetached()) ? event() : this;
    return source ? source->alarms() : QList<WBRKAlarm *>();
}

QVariantList WBRKEvent::showCategories() const
{
    const WBRKEvent *source = isRecurrence() ? event() : this;
    QVariantList result;
    if (source) {
        for (const WBRKCategory *category : source->categories())
            result.append(QVariantMap {
                { QStringLiteral("uniqueId"), category->valueForKey(QStringLiteral("uniqueId")) } });
    }
    if (result.isEmpty())
        result.append(QVariantMap { { QStringLiteral("uniqueId"), QStringLiteral("0") } });
    return result;
}

QString WBRKEvent::showRecurrence() const
{
    if (isRecurrence()) {
        const WBRKEvent *source = event();
        return source ? source->recurrence() : QString();
    }
    return recurrence();
}

// --- Duration -------------------------------------------------------------------------------------

namespace {

struct Span
{
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
};

// Days, hours and minutes from start to end in the default zone's calendar.
// An all-day event counts the days between its GMT calendar days (both ends
// are 12:00:00 GMT): read on the local clock, a night the clocks go back
// between them would leave a day short by an hour, and so no day at all.
Span spanBetween(const QDateTime &start, const QDateTime &end, bool allDay)
{
    if (allDay) {
        Span span;
        span.days = start.toUTC().date().daysTo(end.toUTC().date());
        return span;
    }
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    const QDateTime from = start.toTimeZone(zone);
    const QDateTime to = end.toTimeZone(zone);
    Span span;
    span.days = from.daysTo(to);
    QDateTime stepped = from.addDays(span.days);
    if ((span.days > 0 && stepped > to) || (span.days < 0 && stepped < to)) {
        span.days += span.days > 0 ? -1 : 1;
        stepped = from.addDays(span.days);
    }
    const qint64 rest = stepped.secsTo(to) / 60;
    span.hours = rest / 60;
    span.minutes = rest % 60;
    return span;
}

} // namespace

int WBRKEvent::duration() const
{
    if (!dtstart().isValid() || !dtend().isValid())
        return 0;
    const Span span = spanBetween(dtstart(), dtend(), allDay());
    if (allDay())
        return int(qAbs(span.days) * 1440);
    return int(qAbs(span.days) * 1440 + qAbs(span.hours) * 60 + qAbs(span.minutes));
}

QString WBRKEvent::durationText(bool pretty) const
{
    if (!dtstart().isValid() || !dtend().isValid())
        return {};
    const Span span = spanBetween(dtstart(), dtend(), allDay());
    const auto part = [](qint64 value, const char *key) {
        return value ? WBRKFormat(WBRKLocalizedString(QString::fromUtf8(key)), { QString::number(value) })
                     : QString();
    };
    const auto join = [](QString left, const QString &right) {
        if (left.size() >= 2 && !left.endsWith(QLatin1Char(' ')))
            left += QLatin1Char(' ');
        return left + right;
    };
    const QString days = part(span.days, pretty ? "%d days" : "%dd");
    if (allDay())
        return days;
    const QString hours = part(span.hours, pretty ? "%d hours" : "%dh");
    const QString minutes = part(span.minutes, pretty ? "%d min." : "%dm");
    return join(join(days, hours), minutes);
}

QString WBRKEvent::durationAsString() const
{
    return durationText(false);
}
QString WBRKEvent::durationAsPrettyPrintString() const
{
    return durationText(true);
}

const WBRKDependentKeys &WBRKEvent::eventDependentKeys()
{
    const QStringList &rule = WBRKDependentKeys::ruleKeys();
    static const WBRKDependentKeys keys {
        { QStringLiteral("durationAsString"), { kDtend, kDtstart } },
        { QStringLiteral("stepdescription"), { QStringLiteral("dtstamp") } },
        { QStringLiteral("showRecurrence"), rule },
        { QStringLiteral("recurrenceOrInvitationImage"), rule },
        { QStringLiteral("hasNote"), { QStringLiteral("note") } },
    };
    return keys;
}

const WBRKDependentKeys *WBRKEvent::dependentKeys() const
{
    return &eventDependentKeys();
}

QSet<QString> WBRKEvent::keyPathsForValuesAffectingValueForKey(const QString &key)
{
    return eventDependentKeys().affecting(key);
}

QVariant WBRKEvent::valueForKey(const QString &key) const
{
    if (key == QLatin1String("showRecurrence"))
        return showRecurrence();
    if (key == QLatin1String("duration"))
        return duration();
    if (key == QLatin1String("durationAsString"))
        return durationAsString();
    if (key == QLatin1String("durationAsPrettyPrintString"))
        return durationAsPrettyPrintString();
    // For key paths of predicates (a source list's category and attendee
    // rows ask "ANY showCategories.uniqueId == ...", "ANY
    // showAttendees.uniqueId == ..."): an occurrence answers with its
    // series' categories and attendees.
    if (key == QLatin1String("showCategories"))
        return showCategories();
    if (key == QLatin1String("showAttendees"))
        return attendeeObjects(showAttendees());
    return WBRKCalendarElement::valueForKey(key);
}

// --- Life cycle and consistency ---------------------------------------------------------------

void WBRKEvent::awakeFromInsert()
{
    WBRKCalendarElement::awakeFromInsert();
    // A generated occurrence takes all of these from its source and its
    // expansion; minting a unique id for each would be wasted.
    if (WBRKGeneratedOccurrences::isInserting())
        return;
    WBRKSetInsertDefaults(*this);
}

void WBRKEvent::prepareForDeletion()
{
    WBRKCalendarElement::prepareForDeletion();
    m_pendingMetadataDeletion = WBRKElementMetadataFile::deletionRequest(*this);
    if (isRecurrence()) {
        if (!isIcsDetached()) {
            if (WBRKEvent *source = event())
                source->removeOccurencesObject(this);
            setSourceObjectID({});
        }
        return;
    }
    if (!isRuleSet(recurrence()) && !hasExtraInstances())
        return;
    auto *context = calendarContext();
    if (!context)
        return;
    for (WBRKEvent *occurrence : madeOccurences())
        context->deleteObject(occurrence);
    m_occurences.reset();
}

bool WBRKEvent::validateConsistency(ObjectStoreError *error, int fixInconsistency)
{
    const bool answer = WBRKCalendarElement::validateConsistency(error, fixInconsistency);
    const auto describe = [this]() {
        return QStringLiteral(
            "(UniqueId:%1 summary:%2 isIcsDetached:%3 isInserted:%4 isUpdated:%5 persistentStore:%6)")
            .arg(uniqueId(), summary())
            .arg(int(isIcsDetached()))
            .arg(int(isInserted()))
            .arg(int(isUpdated()))
            .arg(WBRKConsistency::storeTypeName(this));
    };
    const QString method = QStringLiteral("-[WBRKEvent validateConsistency:fixInconsistency:]");
    if (isRecurrence() && !isDeleted()) {
        const WBRKEvent *source = event();
        QString fault;
        if (!source)
            fault = QStringLiteral("must have a non-nil source!");
        else if (source == this)
            fault = QStringLiteral("uses self as source!");
        else if (source->isIcsDetached())
            fault = QStringLiteral("has a ics detached source!");
        const auto timing
            = WBRKConsistency::timingForFixMode(fixInconsistency, WBRKConsistency::isContextSaving(this));
        if (!fault.isEmpty() && isIcsDetached() && recurrenceId().isValid() && !isInserted()) {
            // A stored detached occurrence holds what the user made of it: it
            // is kept as a plain event rather than removed with its lost
            // source. (One being read without its source is not taken.)
            // Flag repairs are safe in the middle of a save: made at once.
            if (timing != WBRKConsistency::Timing::Never) {
                log(QStringLiteral("%1 An occurence %2 %3, the occurence becomes a simple event!")
                        .arg(method, describe(), fault));
                withoutStamping([&] {
                    if (WBRKEvent *lost = event())
                        lost->removeRecureventsObject(this);
                    setEvent(nullptr);
                    setIsIcsDetached(false);
                    setIsRecurrence(false);
                    setRecurrenceId(QDateTime());
                });
            }
        } else if (!fault.isEmpty()) {
            const QString head = QStringLiteral("%1 An occurence %2 %3, the occurence will be deleted ")
                                     .arg(method, describe(), fault);
            WBRKConsistency::removeBrokenRecord(this,
                fixInconsistency < 0 ? WBRKConsistency::Timing::Never : timing,
                head + QStringLiteral("immediately!"), head + QStringLiteral("after delay:0.0!"));
        }
    }
    if (allDay() && !isDeleted()) {
        withoutStamping([&] {
            if (dtstartTimezone() != kWBRKGMTZoneName) {
                log(QStringLiteral(
                    "%1 An Event %2 is AllDay but DTSTART TIMEZONE is not GMT! Fixing this on the fly!")
                        .arg(method, describe()));
                setDtstart(dtstart(), QTimeZone(), true);
            }
            if (dtendTimezone() != kWBRKGMTZoneName) {
                log(QStringLiteral(
                    "%1 An Event %2 is AllDay but DTEND TIMEZONE is not GMT! Fixing this on the fly!")
                        .arg(method, describe()));
                setDtend(dtend(), QTimeZone(), true);
            }
        });
    }
    return answer;
}

// --- iCalendar: the form is WBRKElementIcal's -------------------------------------------------

WBRKIcalComponentPtr WBRKEvent::_createCoreComponent() const
{
    return WBRKElementIcal::writeCore(*this);
}

void WBRKEvent::loadFromComponent(icalcomponent *component, platform::PersistentStore *store, bool withAlarms,
    bool withAttendees, bool withCategory, bool enableLog)
{
    WBRKElementIcal::read(*this, component, store, { withAlarms, withAttendees, withCategory, enableLog });
}

QString WBRKEvent::summaryFromComponent(icalcomponent *component)
{
    return WBRKElementIcal::summary(component);
}

QString WBRKEvent::locationFromComponent(icalcomponent *component)
{
    return WBRKElementIcal::location(component);
}

QString WBRKEvent::noteFromComponent(icalcomponent *component)
{
    return WBRKElementIcal::note(component);
}

bool WBRKEvent::csvExportEvents(
    const QList<WBRKEvent *> &events, const QStringList &keys, const QString &separator, const QString &path)
{
    return !WBRKElementCsv::writeFile(events, keys, separator, path);
}

// --- Metadata files: WBRKElementMetadataFile's -------------------------------------------------

WBRKSpotlightQueue &WBRKEvent::spotlightQueue()
{
    return WBRKElementMetadataFile::eventQueue();
}

const QSet<QString> &WBRKEvent::metadataPropertyKeys()
{
    return WBRKElementMetadataFile::eventPropertyKeys();
}

QVariantMap WBRKEvent::metaDataRepresentation() const
{
    return WBRKElementMetadataFile::representation(*this);
}

void WBRKEvent::updateSpotlightMetadata()
{
    WBRKElementMetadataFile::requestUpdate(*this);
}

void WBRKEvent::didTurnIntoFault()
{
    WBRKCalendarElement::didTurnIntoFault();
    m_occurences.reset();
}

void WBRKEvent::didSave()
{
    WBRKCalendarElement::didSave();
    // A deleted event has left its context once the deletion is saved.
    if (!managedObjectContext() && !m_pendingMetadataDeletion.isEmpty()) {
        spotlightQueue().enqueue(m_pendingMetadataDeletion);
        m_pendingMetadataDeletion.clear();
    }
}

// --- Sync dictionary form: WBRKElementSyncDictionary's ------------------------------------------

const QSet<QString> &WBRKEvent::attributeNamesForSync()
{
    return WBRKElementSyncDictionary::eventNames().attributes;
}

const QSet<QString> &WBRKEvent::flagNamesForSync()
{
    return WBRKElementSyncDictionary::eventNames().flags;
}

const QSet<QString> &WBRKEvent::relationshipNamesForSync()
{
    return WBRKElementSyncDictionary::eventNames().relationships;
}

const QSet<QString> &WBRKEvent::propertyNamesForSync()
{
    return WBRKElementSyncDictionary::eventNames().all;
}






