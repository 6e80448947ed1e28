// The part of the iCalendar form both kinds share. The kinds' own readers
// and writers are in WBRKElementIcalEvent.cpp and WBRKElementIcalTodo.cpp.

#include "WBRKElementIcal.h"
#include "WBRKElementIcal_p.h"

#include "WBRKIcalSupport.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKIcalPropertySink.h"

#include <algorithm>

namespace {

struct WBRKElementIcalStatusPair
{
    int code;
    icalproperty_status status;
};

// The codes of "other" and "none" have no entry: libical writes its
// no-status value as an empty "STATUS:", which its own reader (and other
// programs) refuse with an error; no STATUS reads back as "none" all the same.
constexpr WBRKElementIcalStatusPair kElementIcalStatuses[] = {
    { WBRKStatusTentative, ICAL_STATUS_TENTATIVE },
    { WBRKStatusConfirmed, ICAL_STATUS_CONFIRMED },
    { WBRKStatusCompleted, ICAL_STATUS_COMPLETED },
    { WBRKStatusNeedsAction, ICAL_STATUS_NEEDSACTION },
    { WBRKStatusCancelled, ICAL_STATUS_CANCELLED },
    { WBRKStatusInProcess, ICAL_STATUS_INPROCESS },
    { WBRKStatusDraft, ICAL_STATUS_DRAFT },
    { WBRKStatusFinal, ICAL_STATUS_FINAL },
};

} // namespace

namespace WBRKElementIcalCore {

std::optional<icalproperty_status> icalStatus(int code)
{
    for (const WBRKElementIcalStatusPair &pair : kElementIcalStatuses) {
        if (pair.code == code)
            return pair.status;
    }
    return std::nullopt;
}

std::optional<int> statusCode(icalproperty_status status)
{
    if (status == ICAL_STATUS_NONE)
        return int(WBRKStatusNone);
    for (const WBRKElementIcalStatusPair &pair : kElementIcalStatuses) {
        if (pair.status == status)
            return pair.code;
    }
    return std::nullopt;
}

void addStatus(WBRKIcalPropertySink &sink, int code)
{
    if (const std::optional<icalproperty_status> value = icalStatus(code))
        sink.addProperty(icalproperty_new_status(*value));
}

void addUrl(WBRKIcalPropertySink &sink, const QString &address)
{
    if (address.isEmpty())
        return;
    icalproperty *property = icalproperty_new_url(address.toUtf8().constData());
    icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_URI));
    sink.addProperty(property);
}

void addCategory(
    WBRKIcalPropertySink &sink, const WBRKCalendarElement &element, const WBRKCategoryLookup *lookup)
{
    const QString categoryId = element.primaryCategoryId();
    if (categoryId.isEmpty())
        return;
    std::optional<WBRKCategoryInfo> category;
    if (lookup)
        category = (*lookup)(categoryId);
    if (const std::optional<QString> text = wbrkCategoryIdText(categoryId, category))
        sink.addX("X-CATEGORYID", *text);
}

void addAlarms(WBRKIcalPropertySink &sink, const WBRKCalendarElement &element)
{
    for (const WBRKAlarm *alarm : element.alarms()) {
        if (WBRKIcalComponentPtr valarm = alarm->alarm())
            sink.addComponent(valarm.release());
    }
}

void addAttendees(WBRKIcalPropertySink &sink, const WBRKCalendarElement &element)
{
    for (const WBRKAttendee *attendee : element.attendees()) {
        if (WBRKIcalPropertyPtr property = attendee->attendee())
            sink.addProperty(property.release());
    }
}

WBRKIcalComponentPtr withAttendees(const WBRKCalendarElement &element, WBRKIcalComponentPtr core)
{
    if (!core)
        return nullptr;
    WBRKIcalPropertySink sink(core.get());
    addAttendees(sink, element);
    return core;
}

WBRKIcalComponentPtr forReply(
    const WBRKCalendarElement &element, WBRKIcalComponentPtr core, const WBRKAttendee *attendee)
{
    if (!core)
        return nullptr;
    // One SEQUENCE only: the core form may carry the stored one.
    while (icalproperty *old = icalcomponent_get_first_property(core.get(), ICAL_SEQUENCE_PROPERTY)) {
        icalcomponent_remove_property(core.get(), old);
        icalproperty_free(old);
    }
    icalcomponent_add_property(core.get(), icalproperty_new_sequence(element.sequence().toInt() + 1));
    if (attendee) {
        if (WBRKIcalPropertyPtr property = attendee->attendee())
            icalcomponent_add_property(core.get(), property.release());
    }
    return core;
}

void readSequence(WBRKCalendarElement &element, icalproperty *sequence)
{
    if (!sequence)
        return;
    if (const int value = icalproperty_get_sequence(sequence))
        element.setSequence(value);
}

void addExtraInstance(
    QList<WBRKCalendarElement::ExtraInstance> &instances, const WBRKCalendarElement::ExtraInstance &instance)
{
    if (!instance.start.isValid()
        || std::any_of(instances.cbegin(), instances.cend(),
            [&](const WBRKCalendarElement::ExtraInstance &other) { return other.start == instance.start; }))
        return;
    instances.append(instance);
}

void setExtraInstancesInOrder(
    WBRKCalendarElement &element, QList<WBRKCalendarElement::ExtraInstance> instances)
{
    std::sort(instances.begin(), instances.end(),
        [](const WBRKCalendarElement::ExtraInstance &a, const WBRKCalendarElement::ExtraInstance &b) {
            return a.start < b.start;
        });
    element.setExtraInstances(instances);
}

} // namespace WBRKElementIcalCore

namespace WBRKElementIcal {

QString summary(icalcomponent *component)
{
    return WBRKIcalSupport::textFromComponent(component, ICAL_SUMMARY_PROPERTY);
}

QString location(icalcomponent *component)
{
    return WBRKIcalSupport::textFromComponent(component, ICAL_LOCATION_PROPERTY);
}

QString note(icalcomponent *component)
{
    return WBRKIcalSupport::textFromComponent(component, ICAL_DESCRIPTION_PROPERTY);
}

} // namespace WBRKElementIcal
