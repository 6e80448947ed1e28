#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusMessage;

namespace platform {

// The user's session being switched away from and back to, as logind
// announces it: the "Active" property of this process's session object
// (found by Manager.GetSessionByPID) changing on the system bus. Only the
// owner of "org.freedesktop.login1" is listened to.
class SessionMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *sessionInterfaceName = "org.freedesktop.login1.Session";

    explicit SessionMonitor(const QDBusConnection &bus = QDBusConnection::systemBus(), QObject *parent = nullptr);
    ~SessionMonitor() override;

    // Once logind has named this process's session (asked at construction,
    // answered later; never without a bus or a session): then listening()
    // is sent.
    bool isListening() const { return !m_sessionPath.isEmpty(); }
    QString sessionPath() const { return m_sessionPath; }

Q_SIGNALS:
    void listening();
    // Another session took the seat; ours is back.
    void deactivated();
    void activated();

private Q_SLOTS:
    void propertiesChanged(const QDBusMessage &message);

private:
    void setActive(bool active);

    QDBusConnection m_bus;
    QString m_sessionPath;
    bool m_active = true;
};

} // namespace platform
