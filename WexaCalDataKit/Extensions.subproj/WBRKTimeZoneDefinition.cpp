#include "WBRKTimeZoneDefinition.h"

#include "WBRKIcalTimeAdditions.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <optional>

namespace WBRKTimeZoneDefinition {

namespace {

struct Observance {
    icaltimetype start = icaltime_null_time();
    int offsetTo = 0;
    std::optional<icalrecurrencetype> rule;
};

// The observance of that kind with the latest start: the rule in force now.
std::optional<Observance> latestObservance(icalcomponent *vtimezone, icalcomponent_kind kind)
{
    std::optional<Observance> latest;
    for (icalcomponent *c = icalcomponent_get_first_component(vtimezone, kind); c;
         c = icalcomponent_get_next_component(vtimezone, kind)) {
        icalproperty *offset = icalcomponent_get_first_property(c, ICAL_TZOFFSETTO_PROPERTY);
        if (!offset)
            continue;
        Observance o;
        o.start = icalcomponent_get_dtstart(c);
        o.offsetTo = icalproperty_get_tzoffsetto(offset);
        if (icalproperty *rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY))
            o.rule = icalproperty_get_rrule(rrule);
        if (!latest || icaltime_compare(latest->start, o.start) < 0)
            latest = o;
    }
    return latest;
}

// "<+0530>-05:30:00": the name in angle brackets, then the offset west of
// UTC, as POSIX counts it.
QByteArray zonePart(int offsetEast)
{
    const int minutes = qAbs(offsetEast) / 60;
    const char *sign = offsetEast < 0 ? "-" : "+";
    const QByteArray name = QByteArray("<") + sign
        + QByteArray::number(minutes / 60).rightJustified(2, '0')
        + QByteArray::number(minutes % 60).rightJustified(2, '0') + ">";
    const int seconds = qAbs(offsetEast);
    return name + (offsetEast > 0 ? "-" : "+") + QByteArray::number(seconds / 3600).rightJustified(2, '0') + ':'
        + QByteArray::number(seconds / 60 % 60).rightJustified(2, '0') + ':'
        + QByteArray::number(seconds % 60).rightJustified(2, '0');
}

// ",Mm.w.d/hh:mm:ss" for a yearly rule on the n-th (or last) weekday of a
// month, at the observance's local start time; none for other rules.
std::optional<QByteArray> transition(const Observance &o)
{
    if (!o.rule || o.rule->freq != ICAL_YEARLY_RECURRENCE || !icaltime_is_null_time(o.rule->until))
        return std::nullopt;
    const icalrecurrencetype &r = *o.rule;
    const short month = r.by_month[0];
    const short day = r.by_day[0];
    if (month == ICAL_RECURRENCE_ARRAY_MAX || day == ICAL_RECURRENCE_ARRAY_MAX
        || r.by_month[1] != ICAL_RECURRENCE_ARRAY_MAX || r.by_day[1] != ICAL_RECURRENCE_ARRAY_MAX)
        return std::nullopt;
    const int weekday = int(icalrecurrencetype_day_day_of_week(day)) - 1; // 0 = Sunday
    int week = icalrecurrencetype_day_position(day);
    if (week == 0 && r.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX && r.by_month_day[0] > 0) {
        // The older form: BYDAY=SU;BYMONTHDAY=8,9,...,14 is the second Sunday.
        week = (r.by_month_day[0] - 1) / 7 + 1;
    }
    if (week == -1)
        week = 5;
    if (weekday < 0 || weekday > 6 || week < 1 || week > 5)
        return std::nullopt;
    const auto two = [](int v) { return QByteArray::number(qMax(v, 0)).rightJustified(2, '0'); };
    return QByteArray(",M") + QByteArray::number(month) + '.' + QByteArray::number(week) + '.'
        + QByteArray::number(weekday) + '/' + two(o.start.hour) + ':' + two(o.start.minute) + ':'
        + two(o.start.second);
}

} // namespace

std::shared_ptr<icaltimezone> storedZone(const QString &definitions, const QByteArray &zoneId)
{
    if (definitions.isEmpty() || zoneId.isEmpty())
        return nullptr;
    constexpr qsizetype kKept = 32;
    thread_local QHash<QString, std::shared_ptr<icaltimezone>> parsed;
    const QString key = QString::fromLatin1(zoneId) + QChar(0) + definitions;
    const auto found = parsed.constFind(key);
    if (found != parsed.cend())
        return *found;
    if (parsed.size() >= kKept)
        parsed.clear();
    std::shared_ptr<icaltimezone> zone;
    if (icalcomponent *vtimezone = definitionForZoneId(definitions, zoneId)) {
        icaltimezone *made = icaltimezone_new();
        if (made && icaltimezone_set_component(made, vtimezone))
            zone = std::shared_ptr<icaltimezone>(made, [](icaltimezone *z) { icaltimezone_free(z, 1); });
        else if (made)
            icaltimezone_free(made, 1);
        else
            icalcomponent_free(vtimezone);
        icalerror_clear_errno();
    }
    parsed.insert(key, zone);
    return zone;
}

icaltimezone *definedZoneForProperty(icalproperty *property, const QString &tzid)
{
    icalcomponent *root = property ? icalproperty_get_parent(property) : nullptr;
    while (root && icalcomponent_get_parent(root))
        root = icalcomponent_get_parent(root);
    if (!root || tzid.isEmpty())
        return nullptr;
    // The calendar's own table of zones: walking its components here would
    // move the iterator of the reader that walks the calendar's records.
    return icalcomponent_get_timezone(root, tzid.toUtf8().constData());
}

icalcomponent *vtimezoneForProperty(icalproperty *property, const QString &tzid)
{
    icaltimezone *zone = definedZoneForProperty(property, tzid);
    return zone ? icaltimezone_get_component(zone) : nullptr;
}

QDateTime dateInDefinedZone(const icaltimetype &local, icaltimezone *defined, const QTimeZone &zone)
{
    if (icaltime_is_null_time(local) || !defined)
        return {};
    icaltimetype time = local;
    time.is_date = 0;
    time.zone = nullptr;
    time.hour = qMax(time.hour, 0);
    time.minute = qMax(time.minute, 0);
    time.second = qMax(time.second, 0);
    icaltimezone_convert_time(&time, defined, icaltimezone_get_utc_timezone());
    const QDateTime utc(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second), Qt::UTC);
    return zone.isValid() ? utc.toTimeZone(zone) : utc;
}

icaltimetype icaltimeInDefinedZone(const QDateTime &date, icaltimezone *defined)
{
    if (!date.isValid() || !defined)
        return icaltime_null_time();
    icaltimetype time = WBRKIcalTimeAdditions::convertToGMTIcaltime(date);
    icaltimezone_convert_time(&time, icaltimezone_get_utc_timezone(), defined);
    // Written to the minute, as every wall-clock time is.
    time.second = 0;
    time.zone = nullptr;
    return time;
}

QDateTime dateInZone(const icaltimetype &local, const QTimeZone &zone, const QString &definitions)
{
    if (const std::shared_ptr<icaltimezone> defined = storedZone(definitions, zone.id()))
        return dateInDefinedZone(local, defined.get(), zone);
    return WBRKIcalTimeAdditions::dateWithIcaltimeWithTimeZone(local, zone);
}

icaltimetype icaltimeInZone(const QDateTime &date, const QTimeZone &zone, const QString &definitions)
{
    if (const std::shared_ptr<icaltimezone> defined = storedZone(definitions, zone.id()))
        return icaltimeInDefinedZone(date, defined.get());
    return WBRKIcalTimeAdditions::convertToIcaltimeWithTimeZone(date, zone);
}

QByteArray posixRule(icalcomponent *vtimezone)
{
    if (!vtimezone)
        return {};
    const std::optional<Observance> standard = latestObservance(vtimezone, ICAL_XSTANDARD_COMPONENT);
    const std::optional<Observance> daylight = latestObservance(vtimezone, ICAL_XDAYLIGHT_COMPONENT);
    if (!standard && !daylight)
        return {};
    if (!standard || !daylight)
        return zonePart((standard ? standard : daylight)->offsetTo);
    const std::optional<QByteArray> toDaylight = transition(*daylight);
    const std::optional<QByteArray> toStandard = transition(*standard);
    if (!toDaylight || !toStandard || daylight->offsetTo == standard->offsetTo)
        return zonePart(standard->offsetTo);
    return zonePart(standard->offsetTo) + zonePart(daylight->offsetTo) + *toDaylight + *toStandard;
}

QTimeZone zone(icalcomponent *vtimezone)
{
    const QByteArray rule = posixRule(vtimezone);
    return rule.isEmpty() ? QTimeZone() : QTimeZone(rule);
}

QString tzid(icalcomponent *vtimezone)
{
    icalproperty *property = vtimezone ? icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY) : nullptr;
    const char *text = property ? icalproperty_get_tzid(property) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

icalcomponent *definitionForZoneId(const QString &definitions, const QByteArray &zoneId)
{
    if (definitions.isEmpty() || zoneId.isEmpty())
        return nullptr;
    const QByteArray text = "BEGIN:VCALENDAR\r\n" + definitions.toUtf8() + "\r\nEND:VCALENDAR\r\n";
    icalcomponent *root = icalparser_parse_string(text.constData());
    if (!root)
        return nullptr;
    icalcomponent *found = nullptr;
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); c && !found;
         c = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        if (posixRule(c) == zoneId)
            found = c;
    }
    if (found)
        icalcomponent_remove_component(root, found);
    icalcomponent_free(root);
    return found;
}

void addDefinitions(icalcomponent *calendar, const QStringList &definitions)
{
    QSet<QString> tzids;
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT))
        tzids.insert(tzid(c));
    for (const QString &definition : definitions) {
        if (definition.isEmpty())
            continue;
        const QByteArray text = "BEGIN:VCALENDAR\r\n" + definition.toUtf8() + "\r\nEND:VCALENDAR\r\n";
        icalcomponent *parsed = icalparser_parse_string(text.constData());
        if (!parsed)
            continue;
        while (icalcomponent *vtimezone = icalcomponent_get_first_component(parsed, ICAL_VTIMEZONE_COMPONENT)) {
            icalcomponent_remove_component(parsed, vtimezone);
            const QString id = tzid(vtimezone);
            if (id.isEmpty() || tzids.contains(id)) {
                icalcomponent_free(vtimezone);
                continue;
            }
            tzids.insert(id);
            icalcomponent_add_component(calendar, vtimezone);
        }
        icalcomponent_free(parsed);
    }
}

void addSystemZones(icalcomponent *calendar, const QStringList &zoneNames)
{
    if (zoneNames.isEmpty())
        return;
    QSet<QString> tzids;
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT))
        tzids.insert(tzid(c));
    for (const QString &name : zoneNames) {
        if (name.isEmpty() || tzids.contains(name) || name == QLatin1String("UTC") || name == QLatin1String("GMT"))
            continue;
        tzids.insert(name);
        const QByteArray id = name.toUtf8();
        icaltimezone *zone = icaltimezone_get_builtin_timezone(id.constData());
        icalcomponent *builtin = zone ? icaltimezone_get_component(zone) : nullptr;
        if (!builtin)
            continue;
        // libical names its own zones with a prefix of its own: the copy
        // takes the name the events use.
        icalcomponent *copy = icalcomponent_new_clone(builtin);
        icalproperty *property = icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY);
        if (property)
            icalproperty_set_tzid(property, id.constData());
        else
            icalcomponent_add_property(copy, icalproperty_new_tzid(id.constData()));
        icalcomponent_add_component(calendar, copy);
    }
    icalerror_clear_errno();
}

} // namespace WBRKTimeZoneDefinition
