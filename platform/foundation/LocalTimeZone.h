#pragma once

#include <QByteArray>
#include <QString>

class QObject;

// The local time zone of a program that was started without TZ.
//
// Without TZ, the C library looks at the system's zone file again on every
// conversion to or from local time (a stat of /etc/localtime per call), and
// a list of a thousand dates pays for a thousand. Naming that same file in TZ
// lets the library keep what it read: Qt and the C library both take
// ":/etc/localtime" to mean the system's zone.
namespace platform::localtimezone {

inline constexpr char kSystemZoneFile[] = "/etc/localtime";

// TZ's value while the zone is the system's (`zoneFile` stands for
// /etc/localtime in tests).
QByteArray pinnedValue(const QString &zoneFile = QString::fromLatin1(kSystemZoneFile));

// Whether TZ names the system's zone: unset, or pinned to its file.
bool followsSystemZone();
// The same question of a value of TZ already read (null when unset).
bool namesSystemZone(const QByteArray &tz);

// Sets TZ to the pinned value when it is unset; a TZ the user gave is kept.
// Call at the start of main(), before any thread runs. Answers whether TZ
// was set.
bool pin(const QString &zoneFile = QString::fromLatin1(kSystemZoneFile));

// Watches the zone file of a pinned TZ and has the C library read it again
// when it changes (the system's zone was changed while the program runs).
// The watcher is a child of `owner`. Does nothing when TZ is not pinned.
void follow(QObject *owner, const QString &zoneFile = QString::fromLatin1(kSystemZoneFile));

} // namespace platform::localtimezone
