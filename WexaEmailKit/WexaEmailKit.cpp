#include "WexaEmailKit.h"

#include "WEMKSendEmailWithSMTPController.h"

#include "platform/foundation/ClassRegistry.h"

#include <QCoreApplication>
#include <QPointer>

#include <mutex>

void WexaEmailKitInitialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The message editor asks the shared instance's class to tell SMTP
        // controllers from the others (QObject::inherits with its class name).
        platform::ClassRegistry::registerClass(QStringLiteral("WEMKSendEmailWithSMTPController"), []() -> QObject * {
            static QPointer<WEMKSendEmailWithSMTPController> shared;
            if (!shared)
                shared = new WEMKSendEmailWithSMTPController(QCoreApplication::instance());
            return shared.data();
        });
    });
}
