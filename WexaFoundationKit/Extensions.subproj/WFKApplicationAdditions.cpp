#include "WFKApplicationAdditions.h"

#include "LoginItems.h"
#include "PathComponents.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>

QString WFKApplicationAdditions::applicationNameForPath(const QString &path)
{
    return lastPathComponent(path);
}

QString WFKApplicationAdditions::applicationName()
{
    return applicationNameForPath(QCoreApplication::applicationFilePath());
}

bool WFKApplicationAdditions::autoLaunch()
{
    return autoLaunchForApp(applicationName());
}

bool WFKApplicationAdditions::autoLaunchForApp(const QString &name)
{
    const long count = GetCountOfLoginItems(kLoginItemsCurrentUser);
    for (long index = 0; index < count; ++index) {
        if (ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemName, index) == name)
            return true;
    }
    return false;
}

bool WFKApplicationAdditions::setAutoLaunch(bool flag)
{
    return setAutoLaunch(flag, QCoreApplication::applicationFilePath());
}

bool WFKApplicationAdditions::setAutoLaunch(bool flag, const QString &path)
{
    const QString name = applicationNameForPath(path);
    // Backwards, so the indexes still to visit stay valid. An item that cannot
    // be removed stops the change there: adding the path beside it would open
    // the application twice at login.
    for (long index = GetCountOfLoginItems(kLoginItemsCurrentUser) - 1; index >= 0; --index) {
        if (ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemName, index) != name)
            continue;
        if (!RemoveLoginItemAtIndex(kLoginItemsCurrentUser, index)) {
            const QString reason = QStringLiteral("the login item %1 at index %2 could not be removed")
                                       .arg(name, QString::number(index));
            platform::log(QStringLiteral("%1 - catched exception:%2\ncan't set autolaunch:%3 forPath:%4")
                              .arg(QStringLiteral("WFKApplicationAdditions::setAutoLaunch"), reason,
                                   QString::number(0), path));
            return false;
        }
    }
    // Only the running program is known to understand the argument.
    const QStringList arguments =
        path == QCoreApplication::applicationFilePath() ? QStringList{hiddenLaunchArgument()} : QStringList();
    return !flag || AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, path, true, arguments);
}

QString WFKApplicationAdditions::hiddenLaunchArgument()
{
    return QStringLiteral("--hidden");
}

bool WFKApplicationAdditions::launchedHidden()
{
    return QCoreApplication::arguments().mid(1).contains(hiddenLaunchArgument());
}
