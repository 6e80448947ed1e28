#pragma once

#include <QHash>

#include <functional>
#include <memory>
#include <mutex>

class QThread;
class MessagePort;
enum class InterThreadResult;

// The process-wide registry of the threads that take inter-thread messages:
// one message port per thread. Made on first use and never destroyed, so it
// outlives every thread that may still post to it. Internal to the library;
// callers use InterThreadMessaging.
class InterThreadManager
{
public:
    static InterThreadManager &instance();

    // The port of the calling thread, made when missing.
    void prepareCurrentThread();
    void disableCurrentThread();
    bool isPrepared(QThread *thread);

    // What a call to the calling thread itself does when the sender does not
    // wait: run at once (the messaging rule), or wait its turn in the
    // thread's event loop (the blocks, as a queued call to one's own thread).
    enum class CallingThread { RunAtOnce, QueueUnlessWaiting };

    // Hands the call to the thread's port and, when asked, waits until it ran
    // or the thread ended. adoptUnprepared makes a port for a thread that has
    // none yet. A waiting call to the calling thread always runs at once.
    InterThreadResult post(std::function<void()> call, QThread *thread, bool waitUntilDone,
                           bool adoptUnprepared, CallingThread callingThread = CallingThread::RunAtOnce);
    // Queues the call on the calling thread's own port, to run from its event
    // loop after the caller returns; the thread must have prepared itself.
    InterThreadResult postToCallingThread(std::function<void()> call);

private:
    InterThreadManager() = default;
    std::shared_ptr<MessagePort> portFor(QThread *thread, bool create);
    // Removes the port from the registry (if it is still there) and fails its
    // pending messages.
    void closePort(const std::shared_ptr<MessagePort> &port, bool deleteReceiverNow);
    // Ties the port to the end of the calling thread, which must be its own.
    void closeAtThreadExit(const std::shared_ptr<MessagePort> &port);

    std::mutex m_gate; // guards m_ports only; never held while sending or running a call
    QHash<QThread *, std::shared_ptr<MessagePort>> m_ports;
};
