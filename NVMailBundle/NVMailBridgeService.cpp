#include "NVMailBridgeService.h"

#include "platform/ipc/MailBridgeProtocol.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace bridge = platform::mailbridge;

NVMailBridgeService::NVMailBridgeService(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus)
{
}

NVMailBridgeService::~NVMailBridgeService()
{
    if (m_claimed) {
        m_bus.unregisterService(QString::fromLatin1(bridge::serviceName));
        m_bus.unregisterObject(QString::fromLatin1(bridge::objectPath));
    }
}

bool NVMailBridgeService::claim()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    // The object first: a caller that sees the name finds it answering.
    if (!m_bus.registerObject(QString::fromLatin1(bridge::objectPath), this, QDBusConnection::ExportScriptableSlots))
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        QString::fromLatin1(bridge::serviceName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_bus.unregisterObject(QString::fromLatin1(bridge::objectPath));
        return false;
    }
    m_claimed = true;
    return true;
}

QString NVMailBridgeService::Version() const
{
    return QStringLiteral(NVMAIL_BRIDGE_VERSION);
}
