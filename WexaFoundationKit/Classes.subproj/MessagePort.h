#pragma once

#include <QPointer>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// One message in flight and the state its sender may wait on. The receiving
// thread marks it done after running it; closing the port marks it failed.
// Each message has its own completion, so every waiting sender is woken.
class MessageCompletion
{
public:
    enum class State { Pending, Running, Done, Failed };

    void setState(State state);
    // Blocks until Done or Failed. While the message is still pending,
    // onIdle runs at intervals (without the lock) so the caller can check
    // that the target can still run it and fail it when not.
    State wait(const std::function<void()> &onIdle);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Pending;
};

// The queue of messages to one thread, drained by that thread's event loop
// through a receiver object that lives there.
class MessagePort : public std::enable_shared_from_this<MessagePort>
{
public:
    explicit MessagePort(QThread *thread);
    ~MessagePort();

    QThread *thread() const { return m_threadKey; }
    // Set when the thread itself asked for messages, rather than being made a
    // target by a sender.
    std::atomic<bool> prepared = false;
    // Set once the port is to be closed when its thread exits.
    std::atomic<bool> tiedToThreadExit = false;
    // False when the thread object is gone or has finished.
    bool threadAlive() const;

    // Queues the message; false when the port is closed.
    bool post(std::function<void()> call, std::shared_ptr<MessageCompletion> completion);
    // Stops taking messages and fails every message not yet run. The
    // receiver is deleted at once (Now) when its thread runs no event, or
    // later by its own event loop: close() may run inside one of its calls.
    enum class Disposal { Now, Later };
    void close(Disposal disposal);
    bool isClosed();

private:
    struct Message {
        std::function<void()> call;
        std::shared_ptr<MessageCompletion> completion;
    };
    void deliverOne();

    QThread *const m_threadKey;
    QPointer<QThread> m_thread;
    std::mutex m_mutex;
    std::deque<Message> m_queue;
    bool m_closed = false;
    QObject *m_receiver; // lives in the target thread; deleted when the port closes
};
