#pragma once

// A stand-in for logind on a test's own session bus: a connection of its own
// that owns logind's name and announces sleep and wake as logind does, and
// the switch of the user's session away and back (its "Active" property).

#include "platform/ipc/SessionMonitor.h"
#include "platform/ipc/SleepMonitor.h"

#include <QDBusVirtualObject>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QTest>
#include <QUuid>

class FakeLogind
{
    // The manager's GetSessionByPID: every process is in the one session.
    class Manager : public QDBusVirtualObject
    {
    public:
        QString introspect(const QString &) const override { return {}; }
        bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
        {
            if (message.member() != QLatin1String("GetSessionByPID"))
                return false;
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(FakeLogind::sessionPath()))));
            return true;
        }
    };

public:
    static QString sessionPath() { return QStringLiteral("/org/freedesktop/login1/session/_31"); }

    // With ownName false the connection announces without owning the name:
    // a peer impersonating logind.
    explicit FakeLogind(bool ownName = true)
        : m_name(QStringLiteral("fake-logind-") + QUuid::createUuid().toString(QUuid::Id128))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name))
    {
        // Tests of one run share a session bus: the name is waited for in
        // the bus's queue while another test's stand-in holds it.
        if (ownName && m_bus.isConnected()) {
            const QString name = QString::fromLatin1(platform::SleepMonitor::serviceName);
            m_bus.interface()->registerService(name, QDBusConnectionInterface::QueueService,
                                               QDBusConnectionInterface::DontAllowReplacement);
            QElapsedTimer waited;
            waited.start();
            while (!(m_owns = m_bus.interface()->serviceOwner(name).value() == m_bus.baseService())
                   && waited.elapsed() < 120000)
                QTest::qWait(50);
            if (!m_owns)
                m_bus.interface()->unregisterService(name);
        }
        m_bus.registerVirtualObject(QString::fromLatin1(platform::SleepMonitor::objectPath), &m_manager);
    }
    ~FakeLogind()
    {
        m_bus.unregisterObject(QString::fromLatin1(platform::SleepMonitor::objectPath));
        if (m_owns)
            m_bus.interface()->unregisterService(QString::fromLatin1(platform::SleepMonitor::serviceName));
        QDBusConnection::disconnectFromBus(m_name);
    }
    bool ownsName() const { return m_owns; }
    bool prepareForSleep(bool start) { return announce(QStringLiteral("PrepareForSleep"), start); }
    // The power-off is coming (true) or was called off (false).
    bool prepareForShutdown(bool start) { return announce(QStringLiteral("PrepareForShutdown"), start); }
    bool announce(const QString &member, bool start)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(platform::SleepMonitor::objectPath),
                                                         QString::fromLatin1(platform::SleepMonitor::interfaceName),
                                                         member);
        signal << start;
        return m_bus.send(signal);
    }

    // The session is switched away from (false) or back to (true).
    bool setSessionActive(bool active)
    {
        QDBusMessage signal = QDBusMessage::createSignal(sessionPath(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << QString::fromLatin1(platform::SessionMonitor::sessionInterfaceName)
               << QVariantMap{{QStringLiteral("Active"), active}} << QStringList();
        return m_bus.send(signal);
    }

private:
    Manager m_manager;
    QString m_name;
    QDBusConnection m_bus;
    bool m_owns = false;
};
