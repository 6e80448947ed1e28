#pragma once

#include <QByteArray>
#include <QString>
#include <QTimeZone>
#include <QVariant>

// A time zone kept in the user defaults as a keyed archive: one "NSTimeZone"
// object holding the zone's IANA id under "NS.name".
namespace WFKTimeZoneArchive {

// The archive of the zone; empty, with *error set, for a zone that has no
// id to write (an invalid zone).
QByteArray archivedTimeZone(const QTimeZone &zone, QString *error = nullptr);

// The zone a stored value names: an archive made by archivedTimeZone, or the
// plain IANA id (text or bytes) earlier versions of the program stored. An invalid zone
// for anything else (nothing stored, a damaged archive, an unknown id).
QTimeZone unarchivedTimeZone(const QVariant &stored);

} // namespace WFKTimeZoneArchive
