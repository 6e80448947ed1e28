#include "SleepMonitor.h"

namespace platform {

SleepMonitor::SleepMonitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    m_listening = m_bus.isConnected()
        && m_bus.connect(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                         QString::fromLatin1(interfaceName), QStringLiteral("PrepareForSleep"), this,
                         SLOT(prepareForSleep(bool)))
        && m_bus.connect(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                         QString::fromLatin1(interfaceName), QStringLiteral("PrepareForShutdown"), this,
                         SLOT(prepareForShutdown(bool)));
}

SleepMonitor::~SleepMonitor()
{
    if (!m_listening)
        return;
    m_bus.disconnect(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                     QString::fromLatin1(interfaceName), QStringLiteral("PrepareForSleep"), this,
                     SLOT(prepareForSleep(bool)));
    m_bus.disconnect(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                     QString::fromLatin1(interfaceName), QStringLiteral("PrepareForShutdown"), this,
                     SLOT(prepareForShutdown(bool)));
}

void SleepMonitor::prepareForSleep(bool start)
{
    if (start)
        Q_EMIT willSleep();
    else
        Q_EMIT didWake();
}

void SleepMonitor::prepareForShutdown(bool start)
{
    if (start)
        Q_EMIT willPowerOff();
    else
        Q_EMIT powerOffCancelled();
}

} // namespace platform
