#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include "WFKCalendar.h"

#include <libical/ical.h>

#include <QString>

#include <optional>

// Date components (year ... second, no zone) to and from libical's times,
// for the floating dates of events.
namespace WBRKDateComponentsAdditions {

using Components = WFKCalendar::Components;

// Year ... second of the first DTSTART, DTEND or RECURRENCE-ID of the inner
// component, as written: no zone or UTC mark is applied, a date value gives
// 00:00:00. No value without the property.
std::optional<Components> dtstartDateComponentsFromComponent(icalcomponent *component);
std::optional<Components> dtendDateComponentsFromComponent(icalcomponent *component);
std::optional<Components> recurrenceIdDateComponentsFromComponent(icalcomponent *component);
// The same read of a date property already found.
std::optional<Components> dateComponentsOfProperty(icalproperty *property);

// A floating date-time: not UTC, not date-only, no zone.
icaltimetype convertToIcaltime(const Components &components);
Components dateComponentsWithIcaltime(const icaltimetype &time);
QString prettyPrint(const Components &components);

} // namespace WBRKDateComponentsAdditions
