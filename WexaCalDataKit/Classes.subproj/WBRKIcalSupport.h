#pragma once

#include "WBRKIcalPointers.h"

#include <libical/ical.h>

#include <QDateTime>
#include <QString>

// Conversions for the libical objects the calendar records build.
// Components and properties are made with libical's constructors; their text
// always comes from libical's own formatter.

namespace WBRKIcalSupport {

// The instant as a UTC date-time ("Z" form); libical's null time for no date.
icaltimetype utcTime(const QDateTime &date);
// A UTC (or floating, read as UTC) libical time as an instant.
QDateTime dateFromUtcTime(const icaltimetype &time);

// The text of a component or property as libical writes it; empty when
// there is nothing.
QString componentText(const icalcomponent *component);
QString propertyText(const icalproperty *property);

// The text of the first property of `kind` (SUMMARY, DESCRIPTION, LOCATION),
// its escapes undone; older clients' quoted-printable text ("ENCODING=UTF-8",
// "ISO-8859-1" or "ISO-8859-2" with "ENCODING=QUOTED-PRINTABLE") is decoded.
// Null when the property or its value is absent or not valid UTF-8.
QString textFromComponent(icalcomponent *component, icalproperty_kind kind);

} // namespace WBRKIcalSupport
