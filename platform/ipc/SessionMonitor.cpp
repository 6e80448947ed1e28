#include "SessionMonitor.h"

#include "SleepMonitor.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>

namespace platform {

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

SessionMonitor::SessionMonitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage ask = QDBusMessage::createMethodCall(QString::fromLatin1(SleepMonitor::serviceName),
                                                      QString::fromLatin1(SleepMonitor::objectPath),
                                                      QString::fromLatin1(SleepMonitor::interfaceName),
                                                      QStringLiteral("GetSessionByPID"));
    ask << quint32(QCoreApplication::applicationPid());
    // Asked without waiting: logind may be slow, or served by this process.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> session = *call;
        if (session.isError() || session.value().path().isEmpty())
            return;
        if (m_bus.connect(QString::fromLatin1(SleepMonitor::serviceName), session.value().path(), propertiesInterface,
                          QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)))) {
            m_sessionPath = session.value().path();
            Q_EMIT listening();
        }
    });
}

SessionMonitor::~SessionMonitor()
{
    if (!m_sessionPath.isEmpty())
        m_bus.disconnect(QString::fromLatin1(SleepMonitor::serviceName), m_sessionPath, propertiesInterface,
                         QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
}

void SessionMonitor::propertiesChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).toString() != QLatin1String(sessionInterfaceName))
        return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1));
    if (changed.contains(QStringLiteral("Active"))) {
        setActive(changed.value(QStringLiteral("Active")).toBool());
        return;
    }
    // Announced without its value: asked for.
    const QStringList invalidated = arguments.size() > 2 ? qdbus_cast<QStringList>(arguments.at(2)) : QStringList();
    if (!invalidated.contains(QStringLiteral("Active")))
        return;
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(SleepMonitor::serviceName), m_sessionPath,
                                                      propertiesInterface, QStringLiteral("Get"));
    get << QString::fromLatin1(sessionInterfaceName) << QStringLiteral("Active");
    const QDBusReply<QDBusVariant> active = m_bus.call(get, QDBus::Block, 2000);
    if (active.isValid())
        setActive(active.value().variant().toBool());
}

void SessionMonitor::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        Q_EMIT activated();
    else
        Q_EMIT deactivated();
}

} // namespace platform
