#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>
#include <utility>

class QThread;

// What became of a call handed to another thread.
enum class InterThreadResult {
    Performed,       // ran before the call returned (on the calling or the target thread)
    Queued,          // handed to the target thread; the caller did not wait
    Ignored,         // no target object: nothing to do
    NotPrepared,     // the target thread does not take inter-thread messages
    ThreadEnded,     // the target thread ended, or stopped taking messages, before the call ran
    InvalidArgument, // no thread or nothing to call
};

// True for the results that mean the call ran or will run.
inline bool succeeded(InterThreadResult result)
{
    return result == InterThreadResult::Performed || result == InterThreadResult::Queued;
}

// Calls handed from one thread to another over the Qt event loop.
//
// A thread receives messages while it runs its event loop (QThread::exec(),
// or the application's loop on the main thread). Messages to one thread run
// there one at a time, in the order they were sent. A call on the calling
// thread itself runs at once, whatever the wait flag says.
//
// Waiting senders are never left blocked: when the target thread ends (or
// calls disableInterThreadMessages()) every message not yet run is dropped
// and each waiting sender returns ThreadEnded.
class InterThreadMessaging
{
public:
    InterThreadMessaging() = delete;

    // True when called on the process's main thread.
    static bool inMainThread();

    // Makes the calling thread take messages; calling it again changes
    // nothing.
    static void prepareForInterThreadMessages();
    // The calling thread takes no more messages; waiting senders are
    // released with ThreadEnded.
    static void disableInterThreadMessages();
    static bool isPreparedForInterThreadMessages(QThread *thread);

    // Runs the call on the thread. Any thread that runs an event loop can be
    // the target, prepared or not (reaching it does not prepare it).
    static InterThreadResult performInThread(std::function<void()> call, QThread *thread,
                                             bool waitUntilDone);
    // The same, but only to a thread that prepared itself: otherwise
    // NotPrepared. The date bounds the hand-over only, never the wait for
    // the call to run; the queue of a thread has no limit, so the hand-over
    // never times out.
    static InterThreadResult performInThreadBeforeDate(std::function<void()> call, QThread *thread,
                                                       const QDateTime &date, bool waitUntilDone);

    // Posts the notification on the thread without waiting: at once on the
    // given centre when the thread is the calling one, otherwise on the
    // default centre from the target thread, which must have prepared itself
    // (NotPrepared otherwise). A null thread stands for the calling thread
    // reached through its own port: the notification is posted on the
    // default centre from its event loop, after this call returns.
    static InterThreadResult postNotification(platform::NotificationCenter &center,
                                              const platform::Notification &notification,
                                              QThread *thread);
    static InterThreadResult postNotificationName(platform::NotificationCenter &center,
                                                  const QString &name, const void *object,
                                                  QThread *thread);
    static InterThreadResult postNotificationName(platform::NotificationCenter &center,
                                                  const QString &name, const void *object,
                                                  const QVariantMap &userInfo, QThread *thread);

    // A member function performed on a target with zero to three objects.
    // Target and objects are copied into the message, so objects held by
    // std::shared_ptr stay alive until the call ran; a QObject target that
    // is destroyed before the call runs is skipped. A null target does
    // nothing (Ignored).
    template <class Target, class Selector>
    static InterThreadResult performSelector(Target target, Selector selector, QThread *thread,
                                             bool waitUntilDone)
    {
        if (!target)
            return InterThreadResult::Ignored;
        return performInThread(bind(target, selector), thread, waitUntilDone);
    }
    template <class Target, class Selector, class A1>
    static InterThreadResult performSelector(Target target, Selector selector, A1 object1,
                                             QThread *thread, bool waitUntilDone)
    {
        if (!target)
            return InterThreadResult::Ignored;
        return performInThread(bind(target, selector, std::move(object1)), thread, waitUntilDone);
    }
    template <class Target, class Selector, class A1, class A2>
    static InterThreadResult performSelector(Target target, Selector selector, A1 object1,
                                             A2 object2, QThread *thread, bool waitUntilDone)
    {
        if (!target)
            return InterThreadResult::Ignored;
        return performInThread(bind(target, selector, std::move(object1), std::move(object2)),
                               thread, waitUntilDone);
    }
    template <class Target, class Selector, class A1, class A2, class A3>
    static InterThreadResult performSelector(Target target, Selector selector, A1 object1,
                                             A2 object2, A3 object3, QThread *thread,
                                             bool waitUntilDone)
    {
        if (!target)
            return InterThreadResult::Ignored;
        return performInThread(bind(target, selector, std::move(object1), std::move(object2),
                                    std::move(object3)),
                               thread, waitUntilDone);
    }

    // The dated forms: the target thread must have prepared itself. Named
    // apart from performSelector so that a one-object call whose object is a
    // thread can never be taken for one of them.
    template <class Target, class Selector, class... Objects>
    static InterThreadResult performSelectorBeforeDate(Target target, Selector selector,
                                                       QThread *thread, const QDateTime &date,
                                                       bool waitUntilDone, Objects... objects)
    {
        if (!target)
            return InterThreadResult::Ignored;
        return performInThreadBeforeDate(bind(target, selector, std::move(objects)...), thread,
                                         date, waitUntilDone);
    }

private:
    template <class Target, class Selector, class... Objects>
    static std::function<void()> bind(Target target, Selector selector, Objects... objects)
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<Target>>;
        if constexpr (std::is_pointer_v<Target> && std::is_base_of_v<QObject, Pointee>) {
            QPointer<std::remove_pointer_t<Target>> guard(target);
            return [guard, selector, ... objects = std::move(objects)]() mutable {
                if (guard)
                    std::invoke(selector, guard.data(), objects...);
            };
        } else {
            return [target = std::move(target), selector,
                    ... objects = std::move(objects)]() mutable {
                std::invoke(selector, target, objects...);
            };
        }
    }
};
