#include "WBRKDateComponentsAdditions.h"

namespace WBRKDateComponentsAdditions {

namespace {

std::optional<Components> componentsOfProperty(icalcomponent *component, icalproperty_kind kind)
{
    icalcomponent *inner = component ? icalcomponent_get_inner(component) : nullptr;
    return dateComponentsOfProperty(inner ? icalcomponent_get_first_property(inner, kind) : nullptr);
}

} // namespace

std::optional<Components> dateComponentsOfProperty(icalproperty *property)
{
    if (!property)
        return std::nullopt;
    icalvalue *value = icalproperty_get_value(property);
    if (!value)
        return std::nullopt;
    return dateComponentsWithIcaltime(icalvalue_get_datetime(value));
}

std::optional<Components> dtstartDateComponentsFromComponent(icalcomponent *component)
{
    return componentsOfProperty(component, ICAL_DTSTART_PROPERTY);
}

std::optional<Components> dtendDateComponentsFromComponent(icalcomponent *component)
{
    return componentsOfProperty(component, ICAL_DTEND_PROPERTY);
}

std::optional<Components> recurrenceIdDateComponentsFromComponent(icalcomponent *component)
{
    return componentsOfProperty(component, ICAL_RECURRENCEID_PROPERTY);
}

icaltimetype convertToIcaltime(const Components &components)
{
    icaltimetype time = icaltime_null_time();
    time.year = components.year;
    time.month = components.month;
    time.day = components.day;
    time.hour = components.hour;
    time.minute = components.minute;
    time.second = components.second;
    return time;
}

Components dateComponentsWithIcaltime(const icaltimetype &time)
{
    // A date-only value keeps -1 in its time fields.
    const auto clamp = [&](int v) { return time.is_date || v < 0 ? 0 : v; };
    Components c;
    c.year = time.year;
    c.month = time.month;
    c.day = time.day;
    c.hour = clamp(time.hour);
    c.minute = clamp(time.minute);
    c.second = clamp(time.second);
    return c;
}

QString prettyPrint(const Components &c)
{
    return QStringLiteral("DateComponents, year:%1, month:%2, day:%3, hour:%4, minute:%5, second:%6")
        .arg(c.year)
        .arg(c.month)
        .arg(c.day)
        .arg(c.hour)
        .arg(c.minute)
        .arg(c.second);
}

} // namespace WBRKDateComponentsAdditions
