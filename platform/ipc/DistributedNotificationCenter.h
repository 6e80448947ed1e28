#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QDBusMessage;

namespace platform {

// Notifications between the programs of one user (the main program and its
// helper): a name and a map of plain values (texts, numbers, booleans, lists
// of texts), sent as a signal on the session bus. A notification whose
// sender belongs to another user is dropped.
class DistributedNotificationCenter : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const QString &name, const QVariantMap &userInfo)>;

    static constexpr const char *objectPath = "/com/norvale/Pelmora/DistributedNotifications";
    static constexpr const char *interfaceName = "com.norvale.Pelmora.DistributedNotifications";
    static constexpr const char *signalName = "Notification";

    static DistributedNotificationCenter &defaultCenter();

    // Posts on the program's shared session bus connection and listens on a
    // session bus connection of its own: Qt holds back what the shared one
    // receives until the event loop first runs and may then hand a later
    // signal out before the held ones (DistributedNotificationListener).
    explicit DistributedNotificationCenter(QObject *parent = nullptr);
    // Posts on connection and listens there, or on a connection of its own
    // when connection is the shared session bus connection.
    explicit DistributedNotificationCenter(const QDBusConnection &connection, QObject *parent = nullptr);
    ~DistributedNotificationCenter() override;

    // False when there is no bus or the signal could not be sent.
    bool postNotification(const QString &name, const QVariantMap &userInfo = {});

    // handler runs on context's thread for every notification of that name
    // (every notification for an empty name) until context is destroyed.
    void addObserver(QObject *context, const QString &name, Handler handler);
    void removeObserver(QObject *context);

private Q_SLOTS:
    void received(const QDBusMessage &message);

private:
    void deliver(const QDBusMessage &message);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
