#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

class QDBusMessage;

namespace platform {

// Receives the signals that carry the distributed notifications
// (DistributedNotificationCenter) as they come, sender and all, for those
// that check the sender themselves, in the order the bus sent them from the
// start. Qt holds back what the program's shared session bus connection
// receives until the event loop first runs, and may then hand a signal read
// meanwhile out before the held ones: on that connection the listener
// listens on a session bus connection of its own, which delivers at once.
// Once constructed, every notification posted afterwards reaches it.
class DistributedNotificationListener : public QObject
{
    Q_OBJECT

public:
    // Listens on bus, or on a connection of its own to the same bus when bus
    // is the shared session bus connection.
    explicit DistributedNotificationListener(const QDBusConnection &bus, QObject *parent = nullptr);
    ~DistributedNotificationListener() override;

    bool isListening() const;
    // The connection the notifications come in on.
    QDBusConnection connection() const;

Q_SIGNALS:
    void notificationReceived(const QDBusMessage &message);

private Q_SLOTS:
    void received(const QDBusMessage &message);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
