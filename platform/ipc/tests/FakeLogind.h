#pragma once

// A stand-in for logind on a test's own session bus: a connection of its own
// that owns logind's name and announces sleep and wake as logind does.

#include "platform/ipc/SleepMonitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUuid>

class FakeLogind
{
public:
    // With ownName false the connection announces without owning the name:
    // a peer impersonating logind.
    explicit FakeLogind(bool ownName = true)
        : m_name(QStringLiteral("fake-logind-") + QUuid::createUuid().toString(QUuid::Id128))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name))
    {
        if (ownName && m_bus.isConnected())
            m_owns = m_bus.registerService(QString::fromLatin1(platform::SleepMonitor::serviceName));
    }
    ~FakeLogind()
    {
        if (m_owns)
            m_bus.unregisterService(QString::fromLatin1(platform::SleepMonitor::serviceName));
        QDBusConnection::disconnectFromBus(m_name);
    }
    bool ownsName() const { return m_owns; }
    bool prepareForSleep(bool start)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(platform::SleepMonitor::objectPath),
                                                         QString::fromLatin1(platform::SleepMonitor::interfaceName),
                                                         QStringLiteral("PrepareForSleep"));
        signal << start;
        return m_bus.send(signal);
    }

private:
    QString m_name;
    QDBusConnection m_bus;
    bool m_owns = false;
};
