#include "WBRKTimeZoneAdditions.h"

#include "WBRKTimeZoneNames.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace WBRKTimeZoneAdditions {

bool createZoneDirectory()
{
    static QMutex lock;
    static bool done = false;
    QMutexLocker locker(&lock);
    if (done)
        return true;
    const QString path = WBRKTimeZoneNames::systemZoneDirectory();
    if (!QFileInfo(path).isDir()) {
        platform::log(QStringLiteral("%1 zoneinfo directory can't be found!")
                          .arg(QLatin1String(Q_FUNC_INFO)));
        return false;
    }
    set_zone_directory(QFile::encodeName(path).constData());
    done = true;
    return true;
}

QTimeZone timeZoneFromComponent(::icaltimezone *zone)
{
    if (!zone)
        return {};
    const char *rawTzid = icaltimezone_get_tzid(zone);
    const QString tzid = rawTzid ? QString::fromUtf8(rawTzid) : QString();
    if (tzid.isEmpty()) {
        platform::log(QStringLiteral("A time zone without TZID cannot be used"));
        return {};
    }
    if (QTimeZone system = WBRKTimeZoneNames::systemTimeZoneNamed(tzid); system.isValid())
        return system;
    QString slashed = tzid;
    slashed.replace(QLatin1Char('-'), QLatin1Char('/'));
    if (QTimeZone system = WBRKTimeZoneNames::systemTimeZoneNamed(slashed); system.isValid())
        return system;
    // libical's own zones carry a TZID prefix ("/freeassociation.sourceforge.net/")
    // and the plain name as their location.
    if (const char *location = icaltimezone_get_location(zone)) {
        if (QTimeZone system = WBRKTimeZoneNames::systemTimeZoneNamed(QString::fromUtf8(location));
            system.isValid())
            return system;
    }
    return WBRKTimeZoneNames::resolveTimeZoneId(tzid).zone;
}

::icaltimezone *icaltimezone(const QTimeZone &zone)
{
    if (!zone.isValid())
        return nullptr;
    const QByteArray name = zone.id();
    if (name.isEmpty())
        return nullptr;
    createZoneDirectory();
    if (name == "UTC" || name == "GMT" || name == "Etc/UTC" || name == "Etc/GMT")
        return icaltimezone_get_utc_timezone();
    return icaltimezone_get_builtin_timezone(name.constData());
}

icalcomponent *timeZoneComponent(const QTimeZone &zone)
{
    ::icaltimezone *builtin = icaltimezone(zone);
    return builtin ? icaltimezone_get_component(builtin) : nullptr;
}

} // namespace WBRKTimeZoneAdditions
