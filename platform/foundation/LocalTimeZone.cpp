#include "platform/foundation/LocalTimeZone.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QObject>

#include <ctime>

namespace platform::localtimezone {

QByteArray pinnedValue(const QString &zoneFile)
{
    return ':' + QFile::encodeName(zoneFile);
}

bool namesSystemZone(const QByteArray &tz)
{
    // Lists ask this for every date they show: the pinned value is made once.
    static const QByteArray pinned = pinnedValue();
    return tz.isNull() || tz == pinned;
}

bool followsSystemZone()
{
    return namesSystemZone(qgetenv("TZ"));
}

bool pin(const QString &zoneFile)
{
    if (qEnvironmentVariableIsSet("TZ"))
        return false;
    qputenv("TZ", pinnedValue(zoneFile));
    tzset();
    return true;
}

namespace {

// The library reads a zone file again only when TZ names another file than
// it last read, or names it differently: a second spelling of the same path
// makes it look at the file (and read it if it changed); the pinned name
// then finds that reading current.
void readZoneAgain(const QString &zoneFile)
{
    const QByteArray pinned = pinnedValue(zoneFile);
    if (qgetenv("TZ") != pinned)
        return;
    const QFileInfo file(zoneFile);
    qputenv("TZ", ':' + QFile::encodeName(file.absolutePath()) + "/./" + QFile::encodeName(file.fileName()));
    tzset();
    qputenv("TZ", pinned);
    tzset();
}

} // namespace

void follow(QObject *owner, const QString &zoneFile)
{
    if (qgetenv("TZ") != pinnedValue(zoneFile))
        return;
    // The zone is changed by replacing the file (a new link), which ends a
    // watch on the file itself: the folder is watched for that.
    auto *watcher = new QFileSystemWatcher(owner);
    const QString folder = QFileInfo(zoneFile).absolutePath();
    watcher->addPath(folder);
    if (QFileInfo::exists(zoneFile))
        watcher->addPath(zoneFile);
    const auto changed = [watcher, zoneFile] {
        readZoneAgain(zoneFile);
        if (QFileInfo::exists(zoneFile) && !watcher->files().contains(zoneFile))
            watcher->addPath(zoneFile);
    };
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, changed);
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher, changed);
}

} // namespace platform::localtimezone
