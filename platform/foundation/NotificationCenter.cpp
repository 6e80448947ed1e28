#include "platform/foundation/NotificationCenter.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>

namespace platform {

namespace {

struct Observer {
    ObserverToken token = 0;
    QObject *contextKey = nullptr;
    QPointer<QObject> context;
    QString name;
    const void *sender = nullptr;
    NotificationCenter::Handler handler;
    // Cleared on removal, so a delivery already queued or under way is skipped.
    std::atomic<bool> alive{true};
    QMetaObject::Connection destroyedConnection;

    bool matches(const QString &postedName, const void *postedSender) const
    {
        return (name.isEmpty() || name == postedName) && (!sender || sender == postedSender);
    }
    bool matches(const Notification &n) const { return matches(n.name, n.sender); }
};

using ObserverPtr = std::shared_ptr<Observer>;

} // namespace

struct NotificationCenter::Private {
    QMutex lock;
    std::vector<ObserverPtr> observers;
    ObserverToken lastToken = 0;

    // Takes the matching observers out under the lock; answers what to disconnect.
    std::vector<ObserverPtr> takeIf(const std::function<bool(const Observer &)> &predicate)
    {
        std::vector<ObserverPtr> taken;
        QMutexLocker locker(&lock);
        auto kept = observers.begin();
        for (auto &observer : observers) {
            if (predicate(*observer))
                taken.push_back(std::move(observer));
            else
                *kept++ = std::move(observer);
        }
        observers.erase(kept, observers.end());
        return taken;
    }

    static void retire(const std::vector<ObserverPtr> &observers)
    {
        for (const ObserverPtr &observer : observers) {
            observer->alive = false;
            QObject::disconnect(observer->destroyedConnection);
        }
    }
};

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter()
    : d(std::make_unique<Private>())
{
}

NotificationCenter::~NotificationCenter()
{
    Private::retire(d->takeIf([](const Observer &) { return true; }));
}

ObserverToken NotificationCenter::addObserver(QObject *context, const QString &name, const void *sender,
                                              Handler handler)
{
    if (!context || !handler)
        return 0;
    auto observer = std::make_shared<Observer>();
    observer->contextKey = context;
    observer->context = context;
    observer->name = name;
    observer->sender = sender;
    observer->handler = std::move(handler);
    {
        QMutexLocker locker(&d->lock);
        observer->token = ++d->lastToken;
        d->observers.push_back(observer);
    }
    const ObserverToken token = observer->token;
    Private *p = d.get();
    observer->destroyedConnection = QObject::connect(context, &QObject::destroyed, [p, token] {
        Private::retire(p->takeIf([token](const Observer &o) { return o.token == token; }));
    });
    return token;
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    if (token == 0)
        return;
    Private::retire(d->takeIf([token](const Observer &o) { return o.token == token; }));
}

void NotificationCenter::removeObserver(QObject *context)
{
    if (!context)
        return;
    Private::retire(d->takeIf([context](const Observer &o) { return o.contextKey == context; }));
}

bool NotificationCenter::isObserved(const QString &name, const void *sender) const
{
    QMutexLocker locker(&d->lock);
    return std::any_of(d->observers.cbegin(), d->observers.cend(),
                       [&](const ObserverPtr &observer) { return observer->matches(name, sender); });
}

void NotificationCenter::postNotification(const QString &name, const void *sender, const QVariant &object,
                                          const QVariantMap &userInfo)
{
    postNotification(Notification{name, sender, object, userInfo});
}

void NotificationCenter::postNotification(const Notification &notification)
{
    std::vector<ObserverPtr> targets;
    {
        QMutexLocker locker(&d->lock);
        for (const ObserverPtr &observer : d->observers) {
            if (observer->matches(notification))
                targets.push_back(observer);
        }
    }
    // Handlers run without the lock: they may post, add or remove observers.
    for (const ObserverPtr &observer : targets) {
        QObject *context = observer->context.data();
        if (!context || !observer->alive)
            continue;
        if (context->thread() == QThread::currentThread()) {
            observer->handler(notification);
        } else {
            QMetaObject::invokeMethod(
                context,
                [observer, notification] {
                    if (observer->alive)
                        observer->handler(notification);
                },
                Qt::QueuedConnection);
        }
    }
}

} // namespace platform
