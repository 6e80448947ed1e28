#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// Time-zone names found in TZID parameters, resolved to system time zones.
// Other calendar programs write Windows zone names ("Romance Standard Time"),
// Windows display names ("(GMT+01:00) Brussels, Copenhagen, Madrid, Paris")
// or Entourage names ("GMT +0100 (Standard) / GMT +0200 (Daylight)"); the
// converter dictionary maps the known ones to system zone names.
namespace WBRKTimeZoneNames {

using ConverterDictionary = QMap<QString, QString>;

enum class Match {
    Exact,          // the TZID is a system zone name
    Table,          // the TZID is a key of the converter dictionary
    TableSubstring, // the longest key of the dictionary that the TZID contains
    GmtOffset,      // "GMT +hhmm (Standard)...": a fixed offset
    Unknown,        // nothing resolves it
};

struct Resolution {
    QTimeZone zone; // invalid when Unknown
    Match match = Match::Unknown;
};

// Resolves a TZID: a system zone of that name, else the dictionary's entry
// for it, else the entry of the longest dictionary key the TZID contains
// (ties go to the key that sorts first, so the answer never depends on the
// dictionary's order), else the fixed standard-time offset of a
// "GMT +hhmm (Standard)" name. An empty TZID and anything unresolved answer
// Unknown.
Resolution resolveTimeZoneId(const QString &tzid, const ConverterDictionary &dictionary);
// The same with the process-wide dictionary; an unresolved TZID is logged.
Resolution resolveTimeZoneId(const QString &tzid);

// The system's zoneinfo folder: $TZDIR when set, else /usr/share/zoneinfo.
QString systemZoneDirectory();

// The system zone named `name`: a zone file of that name in the zoneinfo
// folder; an invalid zone otherwise (the time-zone library would take any
// other word for a POSIX rule). Only well-formed names are looked up
// ("Area/City": letters, digits, "_", "-", "+"), so a name from outside never
// reaches a file elsewhere.
QTimeZone systemTimeZoneNamed(const QString &name);

// The UTC zone in place of a system zone that is UTC under another name
// ("GMT", "Etc/UTC", "Zulu", ...): the same instants and wall-clock fields,
// without a zone-file lookup for every date made in it. Any other zone comes
// back as given.
QTimeZone utcIfEquivalent(const QTimeZone &zone);

// The standard-time offset in seconds named by "GMT <sign><hh><mm> (Standard)",
// as Entourage writes; no value when the text has no such part.
std::optional<int> standardOffsetFromGmtName(const QString &tzid);

// Merges the property-list dictionaries at the given resource paths in order,
// later entries replacing earlier ones; a missing or malformed file adds nothing.
ConverterDictionary loadConverterDictionary(const QStringList &paths);

// Builds the process-wide dictionary from the library's three tables
// ("WindowsTimeZones", "StandardTimeZonesForWindowsTimeZones",
// "StandardTimeZonesForEntourageTimeZones"), replacing any earlier one.
void setupTimezoneConverterDictionary();
// The process-wide dictionary; the first call without a setup before it
// builds it from the library's tables.
ConverterDictionary timezoneConverterDictionary();

} // namespace WBRKTimeZoneNames
