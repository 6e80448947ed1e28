#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class QObject;

namespace platform {

struct Notification {
    QString name;
    const void *sender = nullptr;
    QVariant object;
    QVariantMap userInfo;
};

// Identifies one observer; 0 is never handed out.
using ObserverToken = quint64;

// Named notifications inside the process. Thread-safe.
//
// An observer is tied to a context object: its handler runs on the context's
// thread (called directly when the notification is posted on that thread,
// queued to it otherwise), and it is dropped when the context is destroyed.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    // An empty name observes every notification; a null sender any sender.
    // Answers 0 (and observes nothing) without a context or a handler.
    ObserverToken addObserver(QObject *context, const QString &name, const void *sender, Handler handler);
    void removeObserver(ObserverToken token);
    void removeObserver(QObject *context);

    // Whether a notification of `name` from `sender` would reach an observer
    // now: a poster whose notification is costly to build may skip it when
    // not (an observer added meanwhile is as one added just after the post).
    bool isObserved(const QString &name, const void *sender) const;

    // Observers on the posting thread have run when this returns.
    void postNotification(const QString &name, const void *sender, const QVariant &object = {},
                          const QVariantMap &userInfo = {});
    void postNotification(const Notification &notification);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
