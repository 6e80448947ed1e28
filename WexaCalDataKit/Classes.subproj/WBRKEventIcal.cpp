// The iCalendar form of an event: the VEVENT it writes and how it reads one
// back. Properties are made with libical's constructors; values never go
// through hand-made property text.

#include "WBRKEvent.h"

#include "WBRKIcalSupport.h"
#include "WBRKIcalPropertyIndex.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKDateComponentsAdditions.h"
#include "WBRKElementIcalReading.h"
#include "WBRKIcalPropertySink.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTimeZoneDefinition.h"

#include "WFKDateAdditions.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/Log.h"


#include <algorithm>
#include <optional>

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
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

// Whether `wall`, the wall-clock time of `date` in `zone`, was already shown
// by an earlier instant: `date` falls in the repeated hour after the clocks
// went back, on its second pass. Readers take such a local time as the first
// pass (RFC 5545, 3.3.5), so it cannot name `date`.
bool isLaterPassOfRepeatedTime(const QDateTime &date, const icaltimetype &wall, const QTimeZone &zone,
    const QString &definitions)
{
    constexpr qint64 window = 7200;
    const icaltimetype before = WBRKTimeZoneDefinition::icaltimeInZone(date.addSecs(-window), zone, definitions);
    // Two hours earlier reads two hours earlier on the clock: no change of
    // offset in between, the common case, settled with one conversion.
    icaltimetype expected = wall;
    icaltime_adjust(&expected, 0, 0, 0, -int(window));
    if (sameWallClock(before, expected))
        return false;
    // Clocks go back by half an hour, an hour or two.
    for (const qint64 back : {qint64(1800), qint64(3600), window}) {
        if (sameWallClock(WBRKTimeZoneDefinition::icaltimeInZone(date.addSecs(-back), zone, definitions), wall))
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

icalproperty_status statusForCode(int code, bool *known)
{
    *known = true;
    switch (code) {
    case WBRKStatusX:
    case WBRKStatusNone:
        return ICAL_STATUS_NONE;
    case WBRKStatusTentative:
        return ICAL_STATUS_TENTATIVE;
    case WBRKStatusConfirmed:
        return ICAL_STATUS_CONFIRMED;
    case WBRKStatusCompleted:
        return ICAL_STATUS_COMPLETED;
    case WBRKStatusNeedsAction:
        return ICAL_STATUS_NEEDSACTION;
    case WBRKStatusCancelled:
        return ICAL_STATUS_CANCELLED;
    case WBRKStatusInProcess:
        return ICAL_STATUS_INPROCESS;
    case WBRKStatusDraft:
        return ICAL_STATUS_DRAFT;
    case WBRKStatusFinal:
        return ICAL_STATUS_FINAL;
    default:
        *known = false;
        return ICAL_STATUS_NONE;
    }
}

int codeForStatus(icalproperty_status status)
{
    switch (status) {
    case ICAL_STATUS_TENTATIVE:
        return WBRKStatusTentative;
    case ICAL_STATUS_CONFIRMED:
        return WBRKStatusConfirmed;
    case ICAL_STATUS_COMPLETED:
        return WBRKStatusCompleted;
    case ICAL_STATUS_NEEDSACTION:
        return WBRKStatusNeedsAction;
    case ICAL_STATUS_CANCELLED:
        return WBRKStatusCancelled;
    case ICAL_STATUS_INPROCESS:
        return WBRKStatusInProcess;
    case ICAL_STATUS_DRAFT:
        return WBRKStatusDraft;
    case ICAL_STATUS_FINAL:
        return WBRKStatusFinal;
    case ICAL_STATUS_NONE:
        return WBRKStatusNone;
    default:
        return -1;
    }
}

// The X-CATEGORYID text of a category id, with the name and colour the
// store's category lookup gives for it (when it has one).
std::optional<QString> categoryText(const WBRKEvent *event, const QString &categoryId)
{
    auto *context = qobject_cast<WBRKManagedObjectContext *>(event->managedObjectContext());
    auto *manager = context ? qobject_cast<WBRKEventManager *>(context->calendarElementManager()) : nullptr;
    std::optional<WBRKCategoryInfo> category;
    if (manager && manager->categoryController())
        category = manager->categoryController()(categoryId);
    return wbrkCategoryIdText(categoryId, category);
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

WBRKIcalComponentPtr WBRKEvent::_createCoreComponent() const
{
    WBRKIcalComponentPtr holder(icalcomponent_new_vevent());
    WBRKIcalPropertySink sink(holder.get());
    writeCoreComponent(sink);
    return holder;
}

void WBRKEvent::writeComponent(WBRKIcalPropertySink &sink) const
{
    writeCoreComponent(sink);
    writeAttendees(sink);
}

void WBRKEvent::writeCoreComponent(WBRKIcalPropertySink &sink) const
{
    // What several properties below depend on is read once.
    const bool fromSeries = isRecurrence();
    const bool wholeDay = allDay();
    const bool floating = isFloating();
    const QDateTime start = dtstart();
    const QDateTime end = dtend();

    if (fromSeries) {
        const WBRKEvent *source = event();
        const QString sourceId = source ? source->uniqueId() : uniqueId();
        sink.addText(ICAL_UID_PROPERTY, sourceId);
        sink.addX("X-UID", uniqueId());
    } else {
        sink.addText(ICAL_UID_PROPERTY, uniqueId());
    }

    if (!primitiveValueForKey(QStringLiteral("location")).isNull())
        sink.addText(ICAL_LOCATION_PROPERTY, location());
    if (const QString text = summary(); !text.isEmpty())
        sink.addText(ICAL_SUMMARY_PROPERTY, text);
    if (const QString address = url(); !address.isEmpty()) {
        icalproperty *property = icalproperty_new_url(address.toUtf8().constData());
        icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_URI));
        sink.addProperty(property);
    }
    if (const QString text = note(); !text.isEmpty())
        sink.addText(ICAL_DESCRIPTION_PROPERTY, text);
    if (const QVariant code = status(); code.isValid()) {
        bool known = false;
        const icalproperty_status value = statusForCode(code.toInt(), &known);
        // "No status" is left out: libical would print an empty STATUS,
        // which readers refuse; no STATUS reads back as no status.
        if (known && value != ICAL_STATUS_NONE)
            sink.addProperty(icalproperty_new_status(value));
    }

    // Start and end.
    const WBRKEvent *source = fromSeries ? event() : nullptr;
    const bool occurrence = fromSeries && recurrenceId().isValid();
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
        const bool series = !occurrence && isRuleSet(recurrence()) && recurrenceRule().freq != ICAL_NO_RECURRENCE;
        if (start.isValid())
            addZonedDate(sink, ICAL_DTSTART_PROPERTY, start, dtstartTimezone(), this, -1, !series);
        if (end.isValid())
            addZonedDate(sink, ICAL_DTEND_PROPERTY, end, dtendTimezone(), this, -1, true);
    }
    // The recurrence id in the form of the series' starts, which an instance
    // made all-day (or timed) out of its series no longer shares.
    if (occurrence) {
        const WBRKEvent *series = source ? source : this;
        if (series->allDay()) {
            if (source && source->isFloating())
                addTime(sink, ICAL_RECURRENCEID_PROPERTY, floatingFrom(recurrenceId()));
            else
                addTime(sink, ICAL_RECURRENCEID_PROPERTY, dateOnly(recurrenceId().toUTC().date()));
        } else if (series->isFloating()) {
            addTime(sink, ICAL_RECURRENCEID_PROPERTY, floatingFrom(recurrenceId()));
        } else {
            addZonedDate(sink, ICAL_RECURRENCEID_PROPERTY, recurrenceId(), series->dtstartTimezone(), series, -1, true);
        }
    }

    // The change stamp is an instant: written in UTC.
    if (const QDateTime stamped = dtstamp(); stamped.isValid()) {
        icaltimetype stamp = convertToGMTIcaltime(stamped);
        stamp.second = 0;
        stamp.zone = icaltimezone_get_utc_timezone();
        sink.addDateTime(ICAL_DTSTAMP_PROPERTY, stamp);
    }

    if (const QString categoryId = primaryCategoryId(); !categoryId.isEmpty()) {
        if (const std::optional<QString> text = categoryText(this, categoryId))
            sink.addX("X-CATEGORYID", *text);
    }
    if (isInvitation())
        sink.addX("X-INVIT", QStringLiteral("1"));
    if (isPrivate().isValid())
        sink.addX("X-PRIVATE", QString::number(isPrivate().toInt()));
    if (const QVariant storedType = primitiveValueForKey(QStringLiteral("type")); storedType.isValid()) {
        const QString stored = type();
        const QString token = stored.isEmpty() ? kWBRKTypeNone : stored;
        sink.addX("X-TYPE2", token);
        sink.addX("X-TYPE", typeFamily(token));
    }
    if (primitiveValueForKey(QStringLiteral("allDay")).isValid())
        sink.addX("X-ALLDAY", QString::number(int(wholeDay)));

    for (const WBRKAlarm *alarm : alarms()) {
        if (WBRKIcalComponentPtr valarm = alarm->alarm())
            sink.addComponent(valarm.release());
    }

    if (isRuleSet(recurrence())) {
        const icalrecurrencetype rule = recurrenceRule();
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
            addZonedDate(sink, kind, date, dtstartTimezone(), this, seconds);
        }
    };
    // Most events have no extra instances: their stored list is not parsed.
    if (hasExtraInstances()) {
        for (const ExtraInstance &instance : extraInstances())
            addInstanceDate(ICAL_RDATE_PROPERTY, instance.start, instance.seconds);
    }
    for (const WBRKDate *exdate : exdates())
        addInstanceDate(ICAL_EXDATE_PROPERTY, exdate->date());
}

// --- Reading: texts ------------------------------------------------------------------------------

QString WBRKEvent::summaryFromComponent(icalcomponent *component)
{
    return WBRKIcalSupport::textFromComponent(component, ICAL_SUMMARY_PROPERTY);
}
QString WBRKEvent::locationFromComponent(icalcomponent *component)
{
    return WBRKIcalSupport::textFromComponent(component, ICAL_LOCATION_PROPERTY);
}
QString WBRKEvent::noteFromComponent(icalcomponent *component)
{
    return WBRKIcalSupport::textFromComponent(component, ICAL_DESCRIPTION_PROPERTY);
}

// --- Reading: the event -------------------------------------------------------------------------

void WBRKEvent::loadFromComponent(icalcomponent *component, platform::PersistentStore *store, bool withAlarms,
    bool withAttendees, bool withCategory, bool enableLog)
{
    if (!component)
        return;
    if (icalcomponent_isa(component) == ICAL_VCALENDAR_COMPONENT)
        component = icalcomponent_get_first_component(component, ICAL_VEVENT_COMPONENT);
    if (!component)
        return;

    const bool ownTransaction = beginTransaction();
    // The component is only read here: its properties are found in one walk.
    const WBRKIcalPropertyIndex properties(component);

    if (icalproperty *uid = properties.first(ICAL_UID_PROPERTY))
        setUniqueId(QString::fromUtf8(icalproperty_get_uid(uid)));
    setSummary(WBRKIcalSupport::textFromProperty(properties.first(ICAL_SUMMARY_PROPERTY)));
    if (enableLog)
        log(QStringLiteral("*** Loading %1 ... ***\n %2")
                .arg(summary(), QString::fromUtf8(icalcomponent_as_ical_string(component))));
    if (icalproperty *sequence = properties.first(ICAL_SEQUENCE_PROPERTY)) {
        if (const int value = icalproperty_get_sequence(sequence))
            setSequence(value);
    }
    if (icalproperty *statusProperty = properties.first(ICAL_STATUS_PROPERTY)) {
        if (const int code = codeForStatus(icalproperty_get_status(statusProperty)); code > 0)
            setStatus(code);
    } else {
        setStatus(int(WBRKStatusNone));
    }
    if (withCategory)
        setPrimaryCategoryId(QStringLiteral("0"));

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
            setType(value);
        } else if (name == "X-TYPE") {
            if (type() == kWBRKTypeNone)
                setType(value);
        } else if (name == "X-INVIT") {
            setIsInvitation(value == QLatin1String("1"));
        } else if (name == "X-ALLDAY") {
            allDayHint = value == QLatin1String("1");
            setAllDay(allDayHint);
        } else if (name == "X-MICROSOFT-CDO-ALLDAYEVENT") {
            allDayHint = value == QLatin1String("TRUE");
            setAllDay(allDayHint);
        } else if (name == "X-PRIVATE") {
            setIsPrivate(value == QLatin1String("1"));
        } else if (name == "X-UID") {
            setUniqueId(value);
        } else if (name == "X-CATEGORYID" && withCategory) {
            WBRKElementIcalReading::readCategory(this, value.section(QStringLiteral("<!["), 0, 0));
        }
    }

    setNote(WBRKIcalSupport::textFromProperty(properties.first(ICAL_DESCRIPTION_PROPERTY)));

    // The rule and its derived flags, worked out again at every read.
    QString rule = QStringLiteral("FREQ=NONE");
    if (icalproperty *rrule = properties.first(ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype value = icalproperty_get_rrule(rrule);
        char *text = icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype *>(&value));
        if (text)
            rule = QString::fromUtf8(text);
        icalmemory_free_buffer(text);
    }
    setRecurrence(rule);
    // Read back: the setter may keep the rule in another form.
    rule = recurrence();
    const bool hasRule = isRuleSet(rule);
    setHasRecurrenceRule(hasRule);
    setIsInfiniteRecurrenceRule(hasRule && isRuleInfinite(rule));

    readDates(properties, allDayHint, enableLog);

    setLocation(WBRKIcalSupport::textFromProperty(properties.first(ICAL_LOCATION_PROPERTY)));
    if (icalproperty *urlProperty = properties.first(ICAL_URL_PROPERTY)) {
        if (const char *text = icalproperty_get_url(urlProperty))
            setUrl(QString::fromUtf8(text));
    } else {
        setUrl(QString());
    }
    WBRKElementIcalReading::readOrganizer(this, component, store, WBRKElementIcalReading::OrganizerRow::InPlace);
    if (withAttendees)
        WBRKElementIcalReading::readAttendees(this, component, store, Qt::CaseInsensitive);
    readExdates(properties, store);
    readRdates(properties);
    if (!hasRecurrenceRule() && !rdates().isEmpty())
        setHasRecurrenceRule(true);
    WBRKElementIcalReading::readAlarms(this, component, store, withAlarms,
        { .absoluteTrigger = WBRKElementIcalReading::AlarmRules::AbsoluteTrigger::FieldsAsUtc,
            .soundName = WBRKElementIcalReading::AlarmRules::SoundName::RefusePaths,
            .procedureNeedsAttachment = true });

    // Recurrence id, in the form of the series' starts: an instance made
    // all-day out of a timed series (or timed out of an all-day one) still
    // names the series' instance it replaces.
    const IcalDateValue rid
        = readDateValue(properties.first(ICAL_RECURRENCEID_PROPERTY), ICAL_RECURRENCEID_PROPERTY, enableLog);
    const WBRKEvent *series = isRecurrence() ? event() : nullptr;
    const bool seriesAllDay = series ? series->allDay() : allDay();
    if (rid.kind == IcalDateValue::Kind::Missing) {
        setRecurrenceId(QDateTime());
    } else if (seriesAllDay && rid.kind != IcalDateValue::Kind::Utc) {
        // The day as written: programs name an all-day instance by its
        // date, or by midnight of the day in a zone, which is the day
        // before in UTC east of Greenwich.
        setRecurrenceIdInstant(
            QDateTime(QDate(rid.time.year, rid.time.month, rid.time.day), QTime(12, 0), QTimeZone::utc()), true);
    } else if (series && !seriesAllDay && rid.kind == IcalDateValue::Kind::Date) {
        // A day naming an instance of a timed series: its instance that day.
        const QTimeZone zone(series->dtstartTimezone().toUtf8());
        const QDateTime seriesStart = zone.isValid() ? series->dtstart().toTimeZone(zone) : series->dtstart();
        setRecurrenceIdInstant(QDateTime(QDate(rid.time.year, rid.time.month, rid.time.day), seriesStart.time(),
                                   zone.isValid() ? zone : seriesStart.timeZone()),
            false);
    } else if ((series ? series->isFloating() : isFloating()) && !seriesAllDay) {
        setFloatingRecurrenceIdDateComponents(
            WBRKDateComponentsAdditions::dateComponentsOfProperty(properties.first(ICAL_RECURRENCEID_PROPERTY)));
    } else {
        setRecurrenceIdInstant(rid.date, seriesAllDay);
    }

    const IcalDateValue stamp = readDateValue(properties.first(ICAL_DTSTAMP_PROPERTY), ICAL_DTSTAMP_PROPERTY);
    const QDateTime stampDate = stamp.date.isValid() ? stamp.date : QDateTime::currentDateTimeUtc();
    // The text's stamp is the element's last one: an own transaction ends
    // with it rather than with the current time set just before it.
    if (ownTransaction)
        endTransactionWithStamp(stampDate);
    else
        withoutStamping([&] { setDtstamp(stampDate); });
}

void WBRKEvent::readDates(const WBRKIcalPropertyIndex &properties, bool allDayHint, bool enableLog)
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
    setTimezoneDefinition(definitions);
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
        setDtstart(gmtNoon(first), QTimeZone(), true);
        QDate last = first;
        if (endFields)
            last = end.kind == Kind::Date ? dayOf(*endFields).addDays(-1) : dayOf(*endFields);
        else if (hasDuration)
            last = withDuration(gmtNoon(first), true).toUTC().date();
        if (last < first)
            last = first;
        // The exclusive end written after the last day stays a writable date.
        last = qMin(last, WBRKIcalTimeAdditions::latestWritableDay().addDays(-1));
        setDtend(gmtNoon(last), QTimeZone(), true);
        return;
    }

    // Floating: the wall-clock fields stand as they are (stored as the
    // instants of those GMT fields). Without DTEND the event lasts its
    // DURATION, or ends when it starts.
    if (startFields && floatingLike(start.kind) && (end.kind == Kind::Missing || floatingLike(end.kind))) {
        setAllDay(false);
        setFloatingStartDateComponents(*startFields);
        QDateTime stop = dtstart();
        if (endFields)
            stop = QDateTime(dayOf(*endFields), QTime(endFields->hour, endFields->minute, endFields->second),
                WFKDateAdditions::utc());
        else if (hasDuration)
            stop = withDuration(dtstart(), false);
        if (stop < dtstart())
            stop = dtstart();
        // A valid end already stands as the GMT fields it would be made
        // of (whole seconds): it is stored without that round trip.
        if (stop.isValid()) {
            setDtend(stop);
            setDtendTimezone({});
        } else {
            setFloatingEndDateComponents(WFKDateAdditions::gregorianGMT().components(stop));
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
        setAllDay(false);
        setDtstart(QDateTime());
        return;
    }
    setDtstartInstant(sd, start.timeZone, false);
    if (ed.isValid()) {
        setDtendInstant(ed, end.timeZone.isValid() ? end.timeZone : start.timeZone, false);
        return;
    }
    if (enableLog)
        log(QStringLiteral("--> must find a duration for the end date"));
    const QDateTime stop = hasDuration ? withDuration(sd, false) : sd.addSecs(3600);
    setDtendInstant(stop, start.timeZone, false);
    if (enableLog)
        log(QStringLiteral("*** Finally event %1 has dtstart %2 and dtend %3 ***")
                .arg(summary(), dtstart().toString(Qt::ISODate), dtend().toString(Qt::ISODate)));
}

void WBRKEvent::readExdates(const WBRKIcalPropertyIndex &properties, platform::PersistentStore *store)
{
    icalcomponent *component = properties.component();
    auto *context = managedObjectContext();
    if (!context)
        return;
    const QList<WBRKDate *> old = exdates();
    if (!old.isEmpty()) {
        removeExdates(old);
        for (WBRKDate *exdate : old)
            context->deleteObject(exdate);
    }
    // The list is walked only when it holds one: most events have none.
    for (icalproperty *property = properties.first(ICAL_EXDATE_PROPERTY)
             ? icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY)
             : nullptr;
         property; property = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        const IcalDateValue value = readDateValue(property, ICAL_EXDATE_PROPERTY);
        if (value.kind == IcalDateValue::Kind::Missing)
            continue;
        const QDateTime date = instanceDateInEventForm(value);
        auto *exdate = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
        if (!exdate)
            continue;
        if (store)
            context->assignObjectToPersistentStore(exdate, store);
        exdate->setDate(date);
        addExdatesObject(exdate);
    }
}

// Each date names an instant: its own zone when it has one, the start's zone
// when it is floating in a zoned event, the event's own form for all-day and
// floating events.
QDateTime WBRKEvent::instanceDateInEventForm(const IcalDateValue &value) const
{
    const QDate day(value.time.year, value.time.month, value.time.day);
    if (allDay())
        return gmtNoon(day);
    if (value.kind != IcalDateValue::Kind::Floating && value.kind != IcalDateValue::Kind::UnresolvedZone)
        return value.date;
    if (isFloating())
        return QDateTime(day, QTime(qMax(value.time.hour, 0), qMax(value.time.minute, 0), qMax(value.time.second, 0)),
            WFKDateAdditions::utc());
    return WBRKTimeZoneDefinition::dateInZone(value.time, QTimeZone(dtstartTimezone().toUtf8()), zoneDefinitions());
}

void WBRKEvent::readRdates(const WBRKIcalPropertyIndex &properties)
{
    icalcomponent *component = properties.component();
    QList<ExtraInstance> instances;
    for (icalproperty *property = properties.first(ICAL_RDATE_PROPERTY)
             ? icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY)
             : nullptr;
         property; property = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
        const IcalDateValue value = readDateValue(property, ICAL_RDATE_PROPERTY);
        if (value.kind == IcalDateValue::Kind::Missing)
            continue;
        const QDateTime date = instanceDateInEventForm(value);
        if (!date.isValid()
            || std::any_of(instances.cbegin(), instances.cend(), [&](const ExtraInstance &i) { return i.start == date; }))
            continue;
        instances.append({ date, allDay() ? -1 : periodSeconds(icalproperty_get_value(property)) });
    }
    std::sort(instances.begin(), instances.end(),
        [](const ExtraInstance &a, const ExtraInstance &b) { return a.start < b.start; });
    setExtraInstances(instances);
}
