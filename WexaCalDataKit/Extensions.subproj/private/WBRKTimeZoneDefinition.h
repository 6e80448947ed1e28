#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include <libical/ical.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>

// Zones a calendar file defines itself: a VTIMEZONE whose TZID names no
// system zone ("Office Zone" at +05:30, a program's own daylight rules).
//
// Such a zone is named by a POSIX TZ rule built from the VTIMEZONE's latest
// standard and daylight observances (the time-zone library reads those
// rules); the rule is the zone's id wherever the element keeps a zone name.
// The VTIMEZONE's text is kept beside the element so that writing it back
// carries the same definition under the same TZID, and times in the zone
// are converted with the whole definition: a zone whose rules changed over
// the years keeps its earlier offsets, which a POSIX rule cannot hold.
namespace WBRKTimeZoneDefinition {

// The VTIMEZONE with that TZID in the calendar that holds `property`; none
// when the property stands in no calendar or the calendar has none.
icalcomponent *vtimezoneForProperty(icalproperty *property, const QString &tzid);

// The same zone as libical keeps it for the calendar; none as above. The
// calendar owns it.
icaltimezone *definedZoneForProperty(icalproperty *property, const QString &tzid);

// The instant of a wall-clock time in a zone a VTIMEZONE defines, in `zone`
// (UTC when `zone` is invalid); invalid for a null time.
QDateTime dateInDefinedZone(const icaltimetype &local, icaltimezone *defined, const QTimeZone &zone);

// The wall-clock time of an instant in a zone a VTIMEZONE defines, to the
// minute; a null time for an invalid date.
icaltimetype icaltimeInDefinedZone(const QDateTime &date, icaltimezone *defined);

// The zone `zoneId` names in an element's stored definitions, parsed once a
// thread; null when they do not define it.
std::shared_ptr<icaltimezone> storedZone(const QString &definitions, const QByteArray &zoneId);

// Conversions between instants and wall-clock times in `zone`. When
// `definitions` (an element's stored VTIMEZONE texts) define that zone, its
// whole history answers; otherwise the zone itself does.
QDateTime dateInZone(const icaltimetype &local, const QTimeZone &zone, const QString &definitions);
icaltimetype icaltimeInZone(const QDateTime &date, const QTimeZone &zone, const QString &definitions);

// The POSIX rule of a VTIMEZONE: "<+0530>-05:30" for a fixed offset,
// "<+0300>-03:00<+0400>-04:00,M3.2.0/02:00:00,M11.1.0/02:00:00" for yearly
// daylight rules. Daylight rules a POSIX rule cannot express leave the
// standard offset alone. Empty when the component has no observance.
QByteArray posixRule(icalcomponent *vtimezone);

// The zone of a VTIMEZONE (posixRule as a QTimeZone); invalid when it has none.
QTimeZone zone(icalcomponent *vtimezone);

// The TZID a VTIMEZONE carries.
QString tzid(icalcomponent *vtimezone);

// In a stored definition text (one or more VTIMEZONE components), the
// VTIMEZONE whose zone has `zoneId`, parsed; null when there is none. The
// caller owns the component.
icalcomponent *definitionForZoneId(const QString &definitions, const QByteArray &zoneId);

// Adds to `calendar` the VTIMEZONE components of the stored definition
// texts, once per TZID and before its other components go in; texts that do
// not parse add nothing.
void addDefinitions(icalcomponent *calendar, const QStringList &definitions);

// Adds to `calendar` a VTIMEZONE for each system zone named (an IANA name,
// "Europe/Berlin") that it does not define yet, under that name as TZID, so
// that a reader without the zone database still knows the offsets. UTC
// needs none and gets none; names libical does not know add nothing.
void addSystemZones(icalcomponent *calendar, const QStringList &zoneNames);

} // namespace WBRKTimeZoneDefinition
