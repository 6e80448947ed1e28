#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// The system's time zones as the selector offers them: sorted by name, with
// a readable name ("America/New York") for each.
namespace WCLKTimeZoneList {

// The IANA names the system knows, sorted; each one a valid zone.
const QList<QByteArray> &zoneIds();
// "Europe/Paris" -> "Europe/Paris", "America/New_York" -> "America/New York".
QString displayName(const QByteArray &id);
// The names whose display name or id contains every word of the search
// (case and underscores ignored), in list order; all of them for an empty
// search.
QList<QByteArray> matching(const QString &search);
// The zone a typed or chosen text names: an id or a display name, exact up
// to case; nothing when no zone has that name.
std::optional<QTimeZone> zoneNamed(const QString &text);

} // namespace WCLKTimeZoneList
