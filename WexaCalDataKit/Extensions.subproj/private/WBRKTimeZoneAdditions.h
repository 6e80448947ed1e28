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

#include <QString>
#include <QTimeZone>

// Bridges between system time zones and libical's built-in zones, which
// libical reads from the system's zoneinfo folder.
namespace WBRKTimeZoneAdditions {

// Points libical at the system's zoneinfo folder
// (WBRKTimeZoneNames::systemZoneDirectory), once per process; a later call does
// nothing. When the folder is missing it is logged and a later call tries
// again. Answers whether libical has its folder.
bool createZoneDirectory();

// The system zone a libical zone stands for: its TZID as a zone name, then
// with "-" read as "/" (as some programs join area and city), then its
// location, then the names other programs use (WBRKTimeZoneNames). None, and
// a log line, for a null zone, a zone without TZID or one nothing resolves:
// an unknown zone is never taken silently for the default one.
QTimeZone timeZoneFromComponent(icaltimezone *zone);

// libical's built-in zone named like `zone` (null when there is none) and its
// VTIMEZONE component. Both belong to libical and are not freed by the caller.
icaltimezone *icaltimezone(const QTimeZone &zone);
icalcomponent *timeZoneComponent(const QTimeZone &zone);

} // namespace WBRKTimeZoneAdditions
