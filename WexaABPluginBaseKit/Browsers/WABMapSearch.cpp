#include "WABMapSearch.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>
#include <QObject>

QVariantMap WABMapAddress(const QString &location)
{
    return {{platform::kABAddressStreetKey, location}};
}

bool WABSearchMapAddress(const QString &location)
{
    QObject *maps = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMapController"));
    if (!maps)
        return false;
    if (QObject *application = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(application, "contactButtonActivated", Q_ARG(QObject *, nullptr));
    return QMetaObject::invokeMethod(maps, "searchMapAddress", Q_ARG(QVariantMap, WABMapAddress(location)));
}
