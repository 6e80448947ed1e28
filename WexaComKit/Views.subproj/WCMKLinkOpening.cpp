#include "WCMKLinkOpening.h"

#include "WCMKCoreRecord.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"

#include <QList>
#include <QMetaObject>

namespace WCMKLinkOpening {

void openLinkedRecord(QObject *record)
{
    auto *object = qobject_cast<platform::ManagedObject *>(record);
    if (!object)
        return;
    const QString entity = object->entity() ? object->entity()->name() : QString();
    if (entity == QLatin1String("Todo")) {
        if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalWindowController")))
            QMetaObject::invokeMethod(windows, "openInSeparateWindowWithTask", Q_ARG(QObject *, object));
    } else if (entity == QLatin1String("Event")) {
        if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalWindowController")))
            QMetaObject::invokeMethod(windows, "openInSeparateWindowWithEvent", Q_ARG(QObject *, object));
    } else if (qobject_cast<WCMKCoreRecord *>(object)) {
        if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"))) {
            QList<QObject *> cards;
            QMetaObject::invokeMethod(windows, "openInSeparateWindow", Q_RETURN_ARG(QList<QObject *>, cards),
                                      Q_ARG(QList<QObject *>, QList<QObject *>{object}));
        }
    }
}

} // namespace WCMKLinkOpening
