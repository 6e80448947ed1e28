// The iCalendar form of an event: the VEVENT it writes and how it reads one
// back (WBRKElementIcal's event side).

#include "WBRKElementIcal.h"
#include "WBRKElementIcal_p.h"

#include "WBRKEvent.h"

#include "WBRKIcalPropertyIndex.h"
#include "WBRKIcalSupport.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKDateComponentsAdditions.h"
#include "WBRKElementIcalReading.h"
#include "WBRKEventManager.h"
#include "WBRKIcalPropertySink.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTimeZoneDefinition.h"

#include "WFKDateAdditions.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <optional>
#include <variant>

using platform::log;
using namespace WBRKIcalTimeAdditions;
using WBRKIcalSupport::makePeriod;
using WBRKIcalSupport::periodSeconds;
using WBRKIcalSupport::typeFamily;

namespace {

icaltimetype dateOnly(const QDate &day)
{
    icaltimetype time = icaltime_null_date();
    time.year = day.year();
    time.month = day.month();
    time.day = day.day();
    time.is_date = 1;
    return time;
}

icaltimetype floatingFrom(const QDateTime &gmtFieldDate)
{
    return WBRKDateComponentsAdditions::convertToIcaltime(
        WFKDateAdditions::gregorianGMT().components(gmtFieldDate));
}

bool sameWallClock(const icaltimetype &a, const icaltimetype &b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour
        && a.minute == b.minute;
}

// Whether `wall`, the wall-clock time of `date` in `zone`, was already shown
// by an earlier instant: `date` falls in the repeated hour after the clocks
// went back, on its second pass. Readers take such a local time as the first
// pass (RFC 5545, 3.3.5), so it cannot name `date`.
bool isLaterPassOfRepeatedTime(
    const QDateTime &date, const icaltimetype &wall, const QTimeZone &zone, const QString &definitions)
{
    constexpr qint64 window = 7200;
    const icaltimetype before
        = WBRKTimeZoneDefinition::icaltimeInZone(date.addSecs(-window), zone, definitions);
    // Two hours earlier reads two hours earlier on the clock: no change of
    // offset in between, the common case, settled with one conversion.
    icaltimetype expected = wall;
    icaltime_adjust(&expected, 0, 0, 0, -int(window));
    if (sameWallClock(before, expected))
        return false;
    // Clocks go back by half an hour, an hour or two.
    for (const qint64 back : { qint64(1800), qint64(3600), window }) {
        if (sameWallClock(
                WBRKTimeZoneDefinition::icaltimeInZone(date.addSecs(-back), zone, definitions), wall))
            return true;
    }
    return false;
}

// A date property in the zone named: UTC for "GMT", else the wall-clock time
// in that zone with its TZID (the default zone, without TZID, when the name
// is empty or unknown). A zone the event's file defined itself is written
// under the TZID of its definition. With `utcWhenRepeated`, a time on the
// second pass of a repeated hour is written in UTC, the only form that names
// that instant.
void addZonedDate(WBRKIcalPropertySink &sink, icalproperty_kind kind, const QDateTime &date,
    const QString &zoneName, const WBRKEvent *event, qint64 periodSeconds = -1, bool utcWhenRepeated = false)
{
    icaltimetype time;
    QString tzid;
    const bool gmt = zoneName == kWBRKGMTZoneName || zoneName == QLatin1String("UTC");
    const QTimeZone zone = gmt ? QTimeZone() : QTimeZone(zoneName.toUtf8());
    if (!gmt) {
        time = WBRKTimeZoneDefinition::icaltimeInZone(date, zone, event->zoneDefinitions());
        if (zone.isValid() && !zoneName.isEmpty())
            tzid = event->tzidForZoneName(zoneName);
    }
    if (gmt
        || (utcWhenRepeated && !tzid.isEmpty()
            && isLaterPassOfRepeatedTime(date, time, zone, event->zoneDefinitions()))) {
        time = convertToGMTIcaltime(date);
        if (!gmt)
            time.second = 0; // to the minute, as its wall-clock form was
        time.zone = icaltimezone_get_utc_timezone();
        tzid.clear();
    }
    if (tzid.isEmpty() && periodSeconds < 0) {
        sink.addDateTime(kind, time);
        return;
    }
    icalproperty *property = icalproperty_new(kind);
    if (periodSeconds >= 0)
        makePeriod(property, WBRKIcalTimeAdditions::writableTime(time), periodSeconds);
    else
        icalproperty_set_value(property, icalvalue_new_datetime(WBRKIcalTimeAdditions::writableTime(time)));
    if (!tzid.isEmpty())
        icalproperty_add_parameter(property, icalparameter_new_tzid(tzid.toUtf8().constData()));
    sink.addProperty(property);
}

void addTime(WBRKIcalPropertySink &sink, icalproperty_kind kind, const icaltimetype &time)
{
    if (!time.is_date) {
        sink.addDateTime(kind, time);
        return;
    }
    icalproperty *property = icalproperty_new(kind);
    icalproperty_set_value(property, icalvalue_new_date(WBRKIcalTimeAdditions::writableTime(time)));
    icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_DATE));
    sink.addProperty(property);
}

QDate dayOf(const WFKCalendar::Components &c)
{
    return QDate(c.year, c.month, c.day);
}

QDateTime gmtNoon(const QDate &day)
{
    return QDateTime(day, QTime(12, 0), WFKDateAdditions::utc());
}

// Whether a date property holds a plain date-time without a zone (no TZID,
// not UTC, not a date): what the date readers read as a floating time.
bool isPlainFloating(icalproperty *property)
{
    if (!property || icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER))
        return false;
    icalvalue *value = icalproperty_get_value(property);
    if (!value || icalvalue_isa(value) != ICAL_DATETIME_VALUE)
        return false;
    const icaltimetype time = icalvalue_get_datetime(value);
    return !icaltime_is_null_time(time) && !time.is_date && !icaltime_is_utc(time) && !time.zone;
}

} // namespace

// --- Writing ------------------------------------------------------------------------------------

namespace {

// Why an event has no component: the UID it would be written under is
// missing (an occurrence goes under its source's unique id, with its own in
// X-UID, so both must be known).
enum class UnwritableEvent { NoSourceId, NoOwnOccurrenceId, NoUniqueId };

// The UID the event is written under and, for an occurrence, its source.
struct EventUid
{
    QString uid;
    const WBRKEvent *source = nullptr;
};

std::variant<EventUid, UnwritableEvent> eventUid(const WBRKEvent &event)
{
    if (!event.isRecurrence()) {
        if (event.uniqueId().isEmpty())
            return UnwritableEvent::NoUniqueId;
        return EventUid { event.uniqueId() };
    }
    const WBRKEvent *source = event.event();
    if (!source || source->uniqueId().isEmpty())
        return UnwritableEvent::NoSourceId;
    if (event.uniqueId().isEmpty())
        return UnwritableEvent::NoOwnOccurrenceId;
    return EventUid { source->uniqueId(), source };
}

void logUnwritable(UnwritableEvent reason)
{
    const char *what = reason == UnwritableEvent::NoSourceId ? "sourceID"
        : reason == UnwritableEvent::NoOwnOccurrenceId       ? "propertyString"
                                                             : "uniqueId";
    log(QStringLiteral("-[WBRKEvent _createCoreComponent] Can't get %1 UTF8String representation!")
            .arg(QLatin1String(what)));
}

void writeEventCore(const WBRKEvent &event, const EventUid &written, WBRKIcalPropertySink &sink)
{
    // What several properties below depend on is read once.
    const bool fromSeries = event.isRecurrence();
    const bool wholeDay = event.allDay();
    const bool floating = event.isFloating();
    const QDateTime start = event.dtstart();
    const QDateTime end = event.dtend();

    sink.addText(ICAL_UID_PROPERTY, written.uid);
    if (fromSeries)
        sink.addX("X-UID", event.uniqueId());

    if (!event.primitiveValueForKey(QStringLiteral("location")).isNull())
        sink.addText(ICAL_LOCATION_PROPERTY, event.location());
    if (const QString text = event.summary(); !text.isEmpty())
        sink.addText(ICAL_SUMMARY_PROPERTY, text);
    WBRKElementIcalCore::addUrl(sink, event.url());
    if (const QString text = event.note(); !text.isEmpty())
        sink.addText(ICAL_DESCRIPTION_PROPERTY, text);
    // No STATUS reads back as no status.
    if (const QVariant code = event.status(); code.isValid())
        WBRKElementIcalCore::addStatus(sink, code.toInt());

    // Start and end.
    const WBRKEvent *source = written.source;
    const bool occurrence = fromSeries && event.recurrenceId().isValid();
    if (wholeDay) {
        if (start.isValid())
            addTime(sink, ICAL_DTSTART_PROPERTY, dateOnly(start.toUTC().date()));
        if (end.isValid())
            addTime(sink, ICAL_DTEND_PROPERTY, dateOnly(end.toUTC().date().addDays(1)));
    } else if (floating) {
        if (start.isValid())
            addTime(sink, ICAL_DTSTART_PROPERTY, floatingFrom(start));
        if (end.isValid())
            addTime(sink, ICAL_DTEND_PROPERTY, floatingFrom(end));
    } else {
        // A series keeps its start's zone, which its rule expands in.
        const bool series = !occurrence && WBRKCalendarElement::isRuleSet(event.recurrence())
            && event.recurrenceRule().freq != ICAL_NO_RECURRENCE;
        if (start.isValid())
            addZonedDate(sink, ICAL_DTSTART_PROPERTY, start, event.dtstartTimezone(), &event, -1, !series);
        if (end.isValid())
            addZonedDate(sink, ICAL_DTEND_PROPERTY, end, event.dtendTimezone(), &event, -1, true);
    }
    // The recurrence id in the form of the series' starts, which an instance
    // made all-day (or timed) out of its series no longer shares.
    if (occurrence) {
        const WBRKEvent *series = source ? source : &event;
        if (series->allDay()) {
            if (source && source->isFloating())
                addTime(sink, ICAL_RECURRENCEID_PROPERTY, floatingFrom(event.recurrenceId()));
            else
                addTime(sink, ICAL_RECURRENCEID_PROPERTY, dateOnly(event.recurrenceId().toUTC().date()));
        } else if (series->isFloating()) {
            addTime(sink, ICAL_RECURRENCEID_PROPERTY, floatingFrom(event.recurrenceId()));
        } else {
            addZonedDate(sink, ICAL_RECURRENCEID_PROPERTY, event.recurrenceId(), series->dtstartTimezone(),
                series, -1, true);
        }
    }

    // The change stamp is an instant: written in UTC.
    if (const QDateTime stamped = event.dtstamp(); stamped.isValid()) {
        icaltimetype stamp = convertToGMTIcaltime(stamped);
        stamp.second = 0;
        stamp.zone = icaltimezone_get_utc_timezone();
        sink.addDateTime(ICAL_DTSTAMP_PROPERTY, stamp);
    }

    WBRKElementIcalCore::addCategory(
        sink, event, WBRKElementIcalCore::categoryLookup<WBRKEventManager>(event));
    if (event.isInvitation())
        sink.addX("X-INVIT", QStringLiteral("1"));
    if (event.isPrivate().isValid())
        sink.addX("X-PRIVATE", QString::number(event.isPrivate().toInt()));
    if (const QVariant storedType = event.primitiveValueForKey(QStringLiteral("type"));
        storedType.isValid()) {
        const QString stored = event.type();
        const QString token = stored.isEmpty() ? kWBRKTypeNone : stored;
        sink.addX("X-TYPE2", token);
        sink.addX("X-TYPE", typeFamily(token));
    }
    if (event.primitiveValueForKey(QStringLiteral("allDay")).isValid())
        sink.addX("X-ALLDAY", QString::number(int(wholeDay)));

    WBRKElementIcalCore::addAlarms(sink, event);

    if (WBRKCalendarElement::isRuleSet(event.recurrence())) {
        const icalrecurrencetype rule = event.recurrenceRule();
        if (rule.freq != ICAL_NO_RECURRENCE)
            sink.addProperty(icalproperty_new_rrule(rule));
    }

    // Extra instances and exception dates take the value type and zone of
    // DTSTART, so that they name the same instants wherever they are read.
    const auto addInstanceDate = [&](icalproperty_kind kind, const QDateTime &date, qint64 seconds = -1) {
        if (!date.isValid())
            return;
        if (wholeDay) {
            addTime(sink, kind, dateOnly(date.toUTC().date()));
        } else if (floating && seconds >= 0) {
            icalproperty *property = icalproperty_new(kind);
            makePeriod(property, floatingFrom(date), seconds);
            sink.addProperty(property);
        } else if (floating) {
            addTime(sink, kind, floatingFrom(date));
        } else {
            addZonedDate(sink, kind, date, event.dtstartTimezone(), &event, seconds);
        }
    };
    // Most events have no extra instances: their stored list is not parsed.
    if (event.hasExtraInstances()) {
        for (const WBRKEvent::ExtraInstance &instance : event.extraInstances())
            addInstanceDate(ICAL_RDATE_PROPERTY, instance.start, instance.seconds);
    }
    for (const WBRKDate *exdate : event.exdates())
        addInstanceDate(ICAL_EXDATE_PROPERTY, exdate->date());
}

// --- Reading: the event -------------------------------------------------------------------------

void readEventDates(
    WBRKEvent &event, const WBRKIcalPropertyIndex &properties, bool allDayHint, bool enableLog);
void readEventExdates(
    WBRKEvent &event, const WBRKIcalPropertyIndex &properties, platform::PersistentStore *store);
void readEventRdates(WBRKEvent &event, const WBRKIcalPropertyIndex &properties);

} // namespace

namespace WBRKElementIcal {

WBRKIcalComponentPtr writeCore(const WBRKEvent &event)
{
    const auto uid = eventUid(event);
    if (const UnwritableEvent *reason = std::get_if<UnwritableEvent>(&uid)) {
        logUnwritable(*reason);
        return nullptr;
    }
    WBRKIcalComponentPtr holder(icalcomponent_new_vevent());
    WBRKIcalPropertySink sink(holder.get());
    writeEventCore(event, std::get<EventUid>(uid), sink);
    return holder;
}

bool canWrite(const WBRKEvent &event)
{
    return std::holds_alternative<EventUid>(eventUid(event));
}

WBRKIcalComponentPtr write(const WBRKEvent &event)
{
    WBRKIcalComponentPtr holder = writeCore(event);
    if (holder) {
        WBRKIcalPropertySink sink(holder.get());
        WBRKElementIcalCore::addAttendees(sink, event);
    }
    return holder;
}

void write(const WBRKEvent &event, WBRKIcalPropertySink &sink)
{
    const auto uid = eventUid(event);
    Q_ASSERT_X(std::holds_alternative<EventUid>(uid), "WBRKElementIcal::write", "an event that cannot be written");
    const EventUid *written = std::get_if<EventUid>(&uid);
    if (!written)
        return;
    writeEventCore(event, *written, sink);
    WBRKElementIcalCore::addAttendees(sink, event);
}

std::optional<ReadError> read(
    WBRKEvent &event, icalcomponent *component, platform::PersistentStore *store, const ReadOptions &options)
{
    const bool withAlarms = options.withAlarms;
    const bool withAttendees = options.withAttendees;
    const bool withCategory = options.withCategory;
    const bool enableLog = options.enableLog;
    if (component && icalcomponent_isa(component) == ICAL_VCALENDAR_COMPONENT)
        component = icalcomponent_get_first_component(component, ICAL_VEVENT_COMPONENT);
    if (!component)
        return ReadError::NoComponent;

    const bool ownTransaction = event.beginTransaction();
    // The component is only read here: its properties are found in one walk.
    const WBRKIcalPropertyIndex properties(component);

    if (icalproperty *uid = properties.first(ICAL_UID_PROPERTY))
        event.setUniqueId(QString::fromUtf8(icalproperty_get_uid(uid)));
    event.setSummary(WBRKIcalSupport::textFromProperty(properties.first(ICAL_SUMMARY_PROPERTY)));
    if (enableLog)
        log(QStringLiteral("*** Loading %1 ... ***\n %2")
                .arg(event.summary(), QString::fromUtf8(icalcomponent_as_ical_string(component))));
    WBRKElementIcalCore::readSequence(event, properties.first(ICAL_SEQUENCE_PROPERTY));
    if (icalproperty *statusProperty = properties.first(ICAL_STATUS_PROPERTY)) {
        if (const std::optional<int> code
            = WBRKElementIcalCore::statusCode(icalproperty_get_status(statusProperty)))
            event.setStatus(*code);
    } else {
        event.setStatus(int(WBRKStatusNone));
    }
    if (withCategory)
        event.setPrimaryCategoryId(QStringLiteral("0"));

    // X- properties in the order of the component. Those not handled leave
    // everything alone, the category included.
    bool allDayHint = false;
    for (icalproperty *x = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); x;
         x = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const QByteArrayView name(icalproperty_get_x_name(x));
        const char *raw = icalproperty_get_x(x);
        if (!raw || !*raw)
            continue;
        const QString value = QString::fromUtf8(raw);
        if (name == "X-TYPE2") {
            event.setType(value);
        } else if (name == "X-TYPE") {
            if (event.type() == kWBRKTypeNone)
                event.setType(value);
        } else if (name == "X-INVIT") {
            event.setIsInvitation(value == QLatin1String("1"));
        } else if (name == "X-ALLDAY") {
            allDayHint = value == QLatin1String("1");
            event.setAllDay(allDayHint);
        } else if (name == "X-MICROSOFT-CDO-ALLDAYEVENT") {
            allDayHint = value == QLatin1String("TRUE");
            event.setAllDay(allDayHint);
        } else if (name == "X-PRIVATE") {
            event.setIsPrivate(value == QLatin1String("1"));
        } else if (name == "X-UID") {
            event.setUniqueId(value);
        } else if (name == "X-CATEGORYID" && withCategory) {
            WBRKElementIcalReading::readCategory(&event, WBRKElementIcalReading::categoryIdFromText(value));
        }
    }

    event.setNote(WBRKIcalSupport::textFromProperty(properties.first(ICAL_DESCRIPTION_PROPERTY)));

    // The rule and its derived flags, worked out again at every read.
    QString rule = QStringLiteral("FREQ=NONE");
    if (icalproperty *rrule = properties.first(ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype value = icalproperty_get_rrule(rrule);
        char *text = icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype *>(&value));
        if (text)
            rule = QString::fromUtf8(text);
        icalmemory_free_buffer(text);
    }
    event.setRecurrence(rule);
    // Read back: the setter may keep the rule in another form.
    rule = event.recurrence();
    const bool hasRule = WBRKCalendarElement::isRuleSet(rule);
    event.setHasRecurrenceRule(hasRule);
    event.setIsInfiniteRecurrenceRule(hasRule && WBRKCalendarElement::isRuleInfinite(rule));

    readEventDates(event, properties, allDayHint, enableLog);

    event.setLocation(WBRKIcalSupport::textFromProperty(properties.first(ICAL_LOCATION_PROPERTY)));
    if (icalproperty *urlProperty = properties.first(ICAL_URL_PROPERTY)) {
        if (const char *text = icalproperty_get_url(urlProperty))
            event.setUrl(QString::fromUtf8(text));
    } else {
        event.setUrl(QString());
    }
    WBRKElementIcalReading::readOrganizer(
        &event, component, store, WBRKElementIcalReading::OrganizerRow::InPlace);
    if (withAttendees)
        WBRKElementIcalReading::readAttendees(&event, component, store, Qt::CaseInsensitive);
    readEventExdates(event, properties, store);
    readEventRdates(event, properties);
    if (!event.hasRecurrenceRule() && !event.rdates().isEmpty())
        event.setHasRecurrenceRule(true);
    WBRKElementIcalReading::readAlarms(&event, component, store, withAlarms,
        { .absoluteTrigger = WBRKElementIcalReading::AlarmRules::AbsoluteTrigger::FieldsAsUtc,
            .soundName = WBRKElementIcalReading::AlarmRules::SoundName::RefusePaths,
            .procedureNeedsAttachment = true });

    // Recurrence id, in the form of the series' starts: an instance made
    // all-day out of a timed series (or timed out of an all-day one) still
    // names the series' instance it replaces.
    const IcalDateValue rid
        = readDateValue(properties.first(ICAL_RECURRENCEID_PROPERTY), ICAL_RECURRENCEID_PROPERTY, enableLog);
    const WBRKEvent *series = event.isRecurrence() ? event.event() : nullptr;
    const bool seriesAllDay = series ? series->allDay() : event.allDay();
    if (rid.kind == IcalDateValue::Kind::Missing) {
        event.setRecurrenceId(QDateTime());
    } else if (seriesAllDay && rid.kind != IcalDateValue::Kind::Utc) {
        // The day as written: programs name an all-day instance by its
        // date, or by midnight of the day in a zone, which is the day
        // before in UTC east of Greenwich.
        event.setRecurrenceIdInstant(
            QDateTime(QDate(rid.time.year, rid.time.month, rid.time.day), QTime(12, 0), QTimeZone::utc()),
            true);
    } else if (series && !seriesAllDay && rid.kind == IcalDateValue::Kind::Date) {
        // A day naming an instance of a timed series: its instance that day.
        const QTimeZone zone(series->dtstartTimezone().toUtf8());
        const QDateTime seriesStart = zone.isValid() ? series->dtstart().toTimeZone(zone) : series->dtstart();
        event.setRecurrenceIdInstant(QDateTime(QDate(rid.time.year, rid.time.month, rid.time.day),
                                         seriesStart.time(), zone.isValid() ? zone : seriesStart.timeZone()),
            false);
    } else if ((series ? series->isFloating() : event.isFloating()) && !seriesAllDay) {
        event.setFloatingRecurrenceIdDateComponents(WBRKDateComponentsAdditions::dateComponentsOfProperty(
            properties.first(ICAL_RECURRENCEID_PROPERTY)));
    } else {
        event.setRecurrenceIdInstant(rid.date, seriesAllDay);
    }

    const IcalDateValue stamp = readDateValue(properties.first(ICAL_DTSTAMP_PROPERTY), ICAL_DTSTAMP_PROPERTY);
    const QDateTime stampDate = stamp.date.isValid() ? stamp.date : QDateTime::currentDateTimeUtc();
    // The text's stamp is the element's last one: an own transaction ends
    // with it rather than with the current time set just before it. Inside
    // the caller's transaction nothing is stamped: the stamp is set as it is.
    if (ownTransaction)
        event.endTransactionWithStamp(stampDate);
    else
        event.setDtstamp(stampDate);
    return std::nullopt;
}

} // namespace WBRKElementIcal

namespace {

// An exception or extra instance's date in the event's own form.
QDateTime eventInstanceDate(const WBRKEvent &event, const IcalDateValue &value);

// Each date value of the properties of that kind, in the component's order;
// the list is walked only when it holds one (most events have none).
template <class F>
void forEachInstanceDate(const WBRKIcalPropertyIndex &properties, icalproperty_kind kind, F f)
{
    if (!properties.first(kind))
        return;
    icalcomponent *component = properties.component();
    for (icalproperty *property = icalcomponent_get_first_property(component, kind); property;
         property = icalcomponent_get_next_property(component, kind)) {
        const IcalDateValue value = readDateValue(property, kind);
        if (value.kind != IcalDateValue::Kind::Missing)
            f(property, value);
    }
}

// With logging on: the dates the reading ends with.
void logFinalDates(const WBRKEvent &event, bool enableLog)
{
    if (enableLog)
        log(QStringLiteral("*** Finally event %1 has dtstart %2 and dtend %3 ***")
                .arg(event.summary(), event.dtstart().toString(Qt::ISODate), event.dtend().toString(Qt::ISODate)));
}

void readEventDates(
    WBRKEvent &event, const WBRKIcalPropertyIndex &properties, bool allDayHint, bool enableLog)
{
    using Kind = IcalDateValue::Kind;
    icalproperty *startProperty = properties.first(ICAL_DTSTART_PROPERTY);
    icalproperty *endProperty = properties.first(ICAL_DTEND_PROPERTY);
    const auto startFields = WBRKDateComponentsAdditions::dateComponentsOfProperty(startProperty);
    const auto endFields = WBRKDateComponentsAdditions::dateComponentsOfProperty(endProperty);
    // A floating start and end are kept as their wall-clock fields below:
    // the local instants the date readers would make of them go unused, so
    // they are not made (nor logged: with logging on they are read as ever).
    IcalDateValue start;
    IcalDateValue end;
    if (!enableLog && !allDayHint && startFields && isPlainFloating(startProperty)
        && (!endProperty || isPlainFloating(endProperty))) {
        start.kind = Kind::Floating;
        end.kind = endProperty ? Kind::Floating : Kind::Missing;
    } else {
        start = readDateValue(startProperty, ICAL_DTSTART_PROPERTY, enableLog);
        end = readDateValue(endProperty, ICAL_DTEND_PROPERTY, enableLog);
    }
    // Zones the file defined itself are kept to be written back.
    QString definitions = start.definition;
    if (end.definition != start.definition)
        definitions += end.definition;
    event.setTimezoneDefinition(definitions);
    icalproperty *durationProperty = properties.first(ICAL_DURATION_PROPERTY);
    const icaldurationtype duration
        = durationProperty ? icalproperty_get_duration(durationProperty) : icaldurationtype_null_duration();
    const bool hasDuration = durationProperty && !icaldurationtype_is_null_duration(duration)
        && !icaldurationtype_is_bad_duration(duration);
    const auto withDuration = [&](const QDateTime &from, bool allDayEvent) {
        const qint64 days = qint64(duration.weeks) * 7 + duration.days;
        const bool dayOnly = !duration.hours && !duration.minutes && !duration.seconds;
        const int sign = duration.is_neg ? -1 : 1;
        QDateTime to = from.addDays(sign * (days - ((allDayEvent && dayOnly && days > 0) ? 1 : 0)));
        // A duration of millions of weeks ends within what can be written back.
        return WBRKIcalTimeAdditions::boundedToWritable(
            to.addSecs(sign * (qint64(duration.hours) * 3600 + duration.minutes * 60 + duration.seconds)));
    };
    const auto floatingLike
        = [](Kind kind) { return kind == Kind::Floating || kind == Kind::UnresolvedZone; };

    // All-day: a date value, or the all-day hint of the X- properties. The
    // days are the calendar dates as written, never moved through a zone.
    const bool allDayEvent = start.kind == Kind::Date || (allDayHint && start.kind != Kind::Missing);
    if (allDayEvent && startFields) {
        const QDate first = dayOf(*startFields);
        event.setDtstart(gmtNoon(first), QTimeZone(), true);
        QDate last = first;
        if (endFields)
            last = end.kind == Kind::Date ? dayOf(*endFields).addDays(-1) : dayOf(*endFields);
        else if (hasDuration)
            last = withDuration(gmtNoon(first), true).toUTC().date();
        if (last < first)
            last = first;
        // The exclusive end written after the last day stays a writable date.
        last = qMin(last, WBRKIcalTimeAdditions::latestWritableDay().addDays(-1));
        event.setDtend(gmtNoon(last), QTimeZone(), true);
        logFinalDates(event, enableLog);
        return;
    }

    // Floating: the wall-clock fields stand as they are (stored as the
    // instants of those GMT fields). Without DTEND the event lasts its
    // DURATION, or ends when it starts.
    if (startFields && floatingLike(start.kind) && (end.kind == Kind::Missing || floatingLike(end.kind))) {
        event.setAllDay(false);
        event.setFloatingStartDateComponents(*startFields);
        QDateTime stop = event.dtstart();
        if (endFields)
            stop = QDateTime(dayOf(*endFields), QTime(endFields->hour, endFields->minute, endFields->second),
                WFKDateAdditions::utc());
        else if (hasDuration)
            stop = withDuration(event.dtstart(), false);
        if (stop < event.dtstart())
            stop = event.dtstart();
        // A valid end already stands as the GMT fields it would be made
        // of (whole seconds): it is stored without that round trip.
        if (stop.isValid()) {
            event.setDtend(stop);
            event.setDtendTimezone({});
        } else {
            event.setFloatingEndDateComponents(WFKDateAdditions::gregorianGMT().components(stop));
        }
        return;
    }

    QDateTime sd = start.date;
    QDateTime ed = end.date;
    if (sd.isValid() && ed.isValid() && sd > ed)
        std::swap(sd, ed);
    if (enableLog && (!sd.isValid() || !ed.isValid()))
        log(QStringLiteral("Cant load dates start %1, end %2")
                .arg(sd.toString(Qt::ISODate), ed.toString(Qt::ISODate)));
    if (!sd.isValid()) {
        event.setAllDay(false);
        event.setDtstart(QDateTime());
        return;
    }
    event.setDtstartInstant(sd, start.timeZone, false);
    if (ed.isValid()) {
        event.setDtendInstant(ed, end.timeZone.isValid() ? end.timeZone : start.timeZone, false);
        logFinalDates(event, enableLog);
        return;
    }
    if (enableLog)
        log(QStringLiteral("--> must find a duration for the end date"));
    const QDateTime stop = hasDuration ? withDuration(sd, false) : sd.addSecs(3600);
    if (enableLog && hasDuration) {
        log(QStringLiteral("dtstartAsDate %1 + DURATION = %2")
                .arg(sd.toString(Qt::ISODate), stop.toString(Qt::ISODate)));
        char *text = icaldurationtype_as_ical_string_r(duration);
        log(QStringLiteral("we got an end date thanks to duration %1 : %2")
                .arg(QString::fromUtf8(text ? text : ""), stop.toString(Qt::ISODate)));
        icalmemory_free_buffer(text);
    } else if (enableLog) {
        log(QStringLiteral(
            ">> cannot find dtend date and no duration... so we add 1 day for allDay Event or 1 hour"));
    }
    event.setDtendInstant(stop, start.timeZone, false);
    logFinalDates(event, enableLog);
}

void readEventExdates(
    WBRKEvent &event, const WBRKIcalPropertyIndex &properties, platform::PersistentStore *store)
{
    auto *context = event.managedObjectContext();
    if (!context)
        return;
    const QList<WBRKDate *> old = event.exdates();
    if (!old.isEmpty()) {
        event.removeExdates(old);
        for (WBRKDate *exdate : old)
            context->deleteObject(exdate);
    }
    forEachInstanceDate(properties, ICAL_EXDATE_PROPERTY, [&](icalproperty *, const IcalDateValue &value) {
        const QDateTime date = eventInstanceDate(event, value);
        auto *exdate = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
        if (!exdate)
            return;
        if (store)
            context->assignObjectToPersistentStore(exdate, store);
        exdate->setDate(date);
        event.addExdatesObject(exdate);
    });
}

// Each date names an instant: its own zone when it has one, the start's zone
// when it is floating in a zoned event, the event's own form for all-day and
// floating events.
QDateTime eventInstanceDate(const WBRKEvent &event, const IcalDateValue &value)
{
    const QDate day(value.time.year, value.time.month, value.time.day);
    if (event.allDay())
        return gmtNoon(day);
    if (value.kind != IcalDateValue::Kind::Floating && value.kind != IcalDateValue::Kind::UnresolvedZone)
        return value.date;
    if (event.isFloating())
        return QDateTime(day,
            QTime(qMax(value.time.hour, 0), qMax(value.time.minute, 0), qMax(value.time.second, 0)),
            WFKDateAdditions::utc());
    return WBRKTimeZoneDefinition::dateInZone(
        value.time, QTimeZone(event.dtstartTimezone().toUtf8()), event.zoneDefinitions());
}

void readEventRdates(WBRKEvent &event, const WBRKIcalPropertyIndex &properties)
{
    QList<WBRKCalendarElement::ExtraInstance> instances;
    forEachInstanceDate(
        properties, ICAL_RDATE_PROPERTY, [&](icalproperty *property, const IcalDateValue &value) {
            WBRKElementIcalCore::addExtraInstance(instances,
                { eventInstanceDate(event, value),
                    event.allDay() ? -1 : periodSeconds(icalproperty_get_value(property)) });
        });
    WBRKElementIcalCore::setExtraInstancesInOrder(event, std::move(instances));
}

} // namespace
