#pragma once

#include <functional>

class QObject;

// Work that lets the event loop run from inside itself (an import that keeps
// its progress panel and cancel button alive) holds one of these while it
// runs. A quit that arrives meanwhile must not run inside that work: it asks
// every running operation to cancel and runs once the last one has returned
// to the event loop.
class WABLongOperation
{
public:
    // cancel is called (from the event loop, inside the operation's own
    // event processing) when something asks every operation to stop.
    explicit WABLongOperation(std::function<void()> cancel);
    ~WABLongOperation();
    WABLongOperation(const WABLongOperation &) = delete;
    WABLongOperation &operator=(const WABLongOperation &) = delete;

    static bool isAnyRunning();
    // Asks every running operation to stop.
    static void cancelAll();
    // Runs call now when no operation runs; else from the event loop once
    // the last one has returned (calls run in the order they came).
    static void whenNoneRunning(std::function<void()> call);
    // Runs call from the event loop after ms, or once no operation runs
    // when one runs then (work of the program that comes due, such as what
    // a start leaves for later, never runs inside an import); never once
    // context is gone.
    static void later(int ms, QObject *context, std::function<void()> call);

private:
    std::function<void()> m_cancel;
};
