#include "AvahiQtPoll.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/time.h>

#include <memory>

// Avahi names these types and leaves them to the poll implementation. They
// are QObjects so that a watch or time-out freed from inside its own callback
// goes only when control is back in the event loop.
struct AvahiWatch : public QObject
{
    int fd = -1;
    AvahiWatchCallback callback = nullptr;
    void *userdata = nullptr;
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QSocketNotifier> writable;
    bool freed = false;

    void fire(AvahiWatchEvent event)
    {
        if (freed)
            return;
        happened = event;
        callback(this, fd, event, userdata);
        happened = AvahiWatchEvent(0);
    }

    void setEvents(AvahiWatchEvent events)
    {
        if (events & AVAHI_WATCH_IN) {
            if (!readable) {
                readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
                QObject::connect(readable.get(), &QSocketNotifier::activated, this, [this] { fire(AVAHI_WATCH_IN); });
            }
            readable->setEnabled(true);
        } else if (readable) {
            readable->setEnabled(false);
        }
        if (events & AVAHI_WATCH_OUT) {
            if (!writable) {
                writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
                QObject::connect(writable.get(), &QSocketNotifier::activated, this, [this] { fire(AVAHI_WATCH_OUT); });
            }
            writable->setEnabled(true);
        } else if (writable) {
            writable->setEnabled(false);
        }
    }
};

struct AvahiTimeout : public QObject
{
    AvahiTimeoutCallback callback = nullptr;
    void *userdata = nullptr;
    QTimer timer;
    bool freed = false;

    void arm(const struct timeval *tv)
    {
        timer.stop();
        if (!tv)
            return;
        struct timeval now;
        gettimeofday(&now, nullptr);
        const qint64 ms = (qint64(tv->tv_sec) - now.tv_sec) * 1000 + (qint64(tv->tv_usec) - now.tv_usec) / 1000;
        timer.start(int(qBound(qint64(0), ms, qint64(24) * 3600 * 1000)));
    }
};

namespace platform {

namespace {

AvahiWatch *watchNew(const AvahiPoll *, int fd, AvahiWatchEvent event, AvahiWatchCallback callback, void *userdata)
{
    auto *watch = new AvahiWatch;
    watch->fd = fd;
    watch->callback = callback;
    watch->userdata = userdata;
    watch->setEvents(event);
    return watch;
}

void watchUpdate(AvahiWatch *watch, AvahiWatchEvent event)
{
    if (!watch->freed)
        watch->setEvents(event);
}

AvahiWatchEvent watchGetEvents(AvahiWatch *watch)
{
    return watch->happened;
}

void watchFree(AvahiWatch *watch)
{
    watch->freed = true;
    watch->setEvents(AvahiWatchEvent(0));
    watch->deleteLater();
}

AvahiTimeout *timeoutNew(const AvahiPoll *, const struct timeval *tv, AvahiTimeoutCallback callback, void *userdata)
{
    auto *timeout = new AvahiTimeout;
    timeout->callback = callback;
    timeout->userdata = userdata;
    timeout->timer.setSingleShot(true);
    QObject::connect(&timeout->timer, &QTimer::timeout, timeout, [timeout] {
        if (!timeout->freed)
            timeout->callback(timeout, timeout->userdata);
    });
    timeout->arm(tv);
    return timeout;
}

void timeoutUpdate(AvahiTimeout *timeout, const struct timeval *tv)
{
    if (!timeout->freed)
        timeout->arm(tv);
}

void timeoutFree(AvahiTimeout *timeout)
{
    timeout->freed = true;
    timeout->timer.stop();
    timeout->deleteLater();
}

} // namespace

AvahiQtPoll::AvahiQtPoll()
{
    m_poll.userdata = this;
    m_poll.watch_new = watchNew;
    m_poll.watch_update = watchUpdate;
    m_poll.watch_get_events = watchGetEvents;
    m_poll.watch_free = watchFree;
    m_poll.timeout_new = timeoutNew;
    m_poll.timeout_update = timeoutUpdate;
    m_poll.timeout_free = timeoutFree;
}

AvahiQtPoll::~AvahiQtPoll() = default;

} // namespace platform
