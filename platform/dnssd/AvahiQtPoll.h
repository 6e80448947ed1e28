#pragma once

#include <avahi-common/watch.h>

namespace platform {

// The event loop interface Avahi asks for, served by the Qt event loop of
// the thread that makes the object: watches are socket notifiers, time-outs
// are single-shot timers. Avahi's objects made with it must be freed before it.
class AvahiQtPoll
{
public:
    AvahiQtPoll();
    ~AvahiQtPoll();
    AvahiQtPoll(const AvahiQtPoll &) = delete;
    AvahiQtPoll &operator=(const AvahiQtPoll &) = delete;

    const AvahiPoll *poll() const { return &m_poll; }

private:
    AvahiPoll m_poll;
};

} // namespace platform
