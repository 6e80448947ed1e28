#include "InterThreadMessaging.h"

#include "InterThreadManager.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// The thread that loaded the library: the main thread when no application
// object exists (yet) to tell.
QThread *const loadingThread = QThread::currentThread();

} // namespace

bool InterThreadMessaging::inMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return QThread::currentThread() == (app ? app->thread() : loadingThread);
}

void InterThreadMessaging::prepareForInterThreadMessages()
{
    InterThreadManager::instance().prepareCurrentThread();
}

void InterThreadMessaging::disableInterThreadMessages()
{
    InterThreadManager::instance().disableCurrentThread();
}

bool InterThreadMessaging::isPreparedForInterThreadMessages(QThread *thread)
{
    return InterThreadManager::instance().isPrepared(thread);
}

InterThreadResult InterThreadMessaging::performInThread(std::function<void()> call, QThread *thread,
                                                        bool waitUntilDone)
{
    return InterThreadManager::instance().post(std::move(call), thread, waitUntilDone, true);
}

InterThreadResult InterThreadMessaging::performInThreadBeforeDate(std::function<void()> call,
                                                                  QThread *thread,
                                                                  const QDateTime &date,
                                                                  bool waitUntilDone)
{
    Q_UNUSED(date); // the hand-over never blocks: queues have no limit
    return InterThreadManager::instance().post(std::move(call), thread, waitUntilDone, false);
}

InterThreadResult InterThreadMessaging::postNotification(platform::NotificationCenter &center,
                                                         const platform::Notification &notification,
                                                         QThread *thread)
{
    if (thread == QThread::currentThread()) {
        center.postNotification(notification);
        return InterThreadResult::Performed;
    }
    auto deliver = [notification] { platform::NotificationCenter::defaultCenter().postNotification(notification); };
    // No thread names the calling one, reached through its own port: the
    // notification is posted from its event loop once the caller returns.
    if (!thread)
        return InterThreadManager::instance().postToCallingThread(std::move(deliver));
    return InterThreadManager::instance().post(std::move(deliver), thread, false, false);
}

InterThreadResult InterThreadMessaging::postNotificationName(platform::NotificationCenter &center,
                                                             const QString &name, const void *object,
                                                             QThread *thread)
{
    return postNotificationName(center, name, object, {}, thread);
}

InterThreadResult InterThreadMessaging::postNotificationName(platform::NotificationCenter &center,
                                                             const QString &name, const void *object,
                                                             const QVariantMap &userInfo,
                                                             QThread *thread)
{
    platform::Notification notification;
    notification.name = name;
    notification.sender = object;
    notification.userInfo = userInfo;
    return postNotification(center, notification, thread);
}
