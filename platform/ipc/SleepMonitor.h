#pragma once

#include <QDBusConnection>
#include <QObject>

namespace platform {

// The computer going to sleep and waking up, as logind announces them: its
// PrepareForSleep signal (true before the suspend, false after the resume)
// on the system bus, and the computer about to power off (PrepareForShutdown:
// true before, false when the power-off was called off). Only the owner of
// "org.freedesktop.login1" is listened to.
class SleepMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *serviceName = "org.freedesktop.login1";
    static constexpr const char *objectPath = "/org/freedesktop/login1";
    static constexpr const char *interfaceName = "org.freedesktop.login1.Manager";

    explicit SleepMonitor(const QDBusConnection &bus = QDBusConnection::systemBus(), QObject *parent = nullptr);
    ~SleepMonitor() override;

    // False when the bus is not there: then nothing is ever announced.
    bool isListening() const { return m_listening; }

Q_SIGNALS:
    void willSleep();
    void didWake();
    void willPowerOff();
    void powerOffCancelled();

private Q_SLOTS:
    void prepareForSleep(bool start);
    void prepareForShutdown(bool start);

private:
    QDBusConnection m_bus;
    bool m_listening = false;
};

} // namespace platform
