#include "WCMKContactsModuleSelection.h"

#include "WCMKContactSource.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>
#include <QObject>

namespace WCMKContactsModuleSelection {

QStringList selectedContactIds()
{
    QObject *menus = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMenuController"));
    QObject *active = nullptr;
    if (!menus || !QMetaObject::invokeMethod(menus, "activeSubController", Q_RETURN_ARG(QObject *, active)) || !active)
        return {};
    if (qstrcmp(active->metaObject()->className(), "WABAddressBookController") != 0)
        return {};
    QStringList ids;
    if (!QMetaObject::invokeMethod(active, "selectedContactUniqueIds", Q_RETURN_ARG(QStringList, ids)))
        return {};
    ids.removeDuplicates();
    return ids;
}

QString offeredPhoneNumber(const QStringList &preferredLabels)
{
    const QStringList ids = selectedContactIds();
    if (ids.size() != 1)
        return {};
    return WCMKContactSource::shared()->phoneNumberToOffer(ids.first(), preferredLabels);
}

} // namespace WCMKContactsModuleSelection
