#include "WFKApplicationAdditions.h"

#include "LoginItems.h"
#include "PathComponents.h"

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
    bool ok = true;
    // Backwards, so the indexes still to visit stay valid.
    for (long index = GetCountOfLoginItems(kLoginItemsCurrentUser) - 1; index >= 0; --index) {
        if (ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemName, index) == name)
            ok = RemoveLoginItemAtIndex(kLoginItemsCurrentUser, index) && ok;
    }
    if (flag)
        ok = AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, path, true) && ok;
    return ok;
}
