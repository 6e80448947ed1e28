#pragma once

#include <QObject>

#include <functional>

// Calls run once after a delay on the main loop, behind an interface so that
// tests can move time by hand. A call whose context object is gone does not run.
class WABDelayedCalls
{
public:
    using Id = quint64; // 0 is never handed out

    virtual ~WABDelayedCalls() = default;
    virtual Id after(int milliseconds, QObject *context, std::function<void()> call) = 0;
    // Forgets a call that has not run; unknown ids are ignored.
    virtual void cancel(Id id) = 0;

    // The real timers of the main loop.
    static WABDelayedCalls *timers();
};
