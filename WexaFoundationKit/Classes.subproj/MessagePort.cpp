#include "MessagePort.h"

#include <chrono>

namespace {

// How often a waiting sender checks that its target thread still exists; only
// a safety net for a thread that ended without its port being closed.
constexpr std::chrono::milliseconds kAliveCheckInterval{50};

bool isFinal(MessageCompletion::State state)
{
    return state == MessageCompletion::State::Done || state == MessageCompletion::State::Failed;
}

} // namespace

void MessageCompletion::setState(State state)
{
    {
        std::lock_guard lock(m_mutex);
        if (isFinal(m_state))
            return;
        m_state = state;
    }
    m_changed.notify_all();
}

MessageCompletion::State MessageCompletion::wait(const std::function<void()> &onIdle)
{
    std::unique_lock lock(m_mutex);
    while (!m_changed.wait_for(lock, kAliveCheckInterval, [this] { return isFinal(m_state); })) {
        if (m_state != State::Pending || !onIdle)
            continue;
        lock.unlock();
        onIdle();
        lock.lock();
    }
    return m_state;
}

MessagePort::MessagePort(QThread *thread)
    : m_threadKey(thread)
    , m_thread(thread)
    , m_receiver(new QObject)
{
    if (m_receiver->thread() != thread)
        m_receiver->moveToThread(thread);
}

MessagePort::~MessagePort()
{
    if (m_receiver)
        m_receiver->deleteLater();
}

bool MessagePort::threadAlive() const
{
    const QThread *thread = m_thread.data();
    return thread && !thread->isFinished();
}

bool MessagePort::post(std::function<void()> call, std::shared_ptr<MessageCompletion> completion)
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    m_queue.push_back({std::move(call), std::move(completion)});
    // One queued event per message; each event runs the oldest message, so
    // messages run in the order they were sent.
    QMetaObject::invokeMethod(
        m_receiver, [port = shared_from_this()] { port->deliverOne(); }, Qt::QueuedConnection);
    return true;
}

void MessagePort::deliverOne()
{
    Message message;
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return;
        message = std::move(m_queue.front());
        m_queue.pop_front();
    }
    if (message.completion)
        message.completion->setState(MessageCompletion::State::Running);
    struct MarkDone {
        MessageCompletion *completion;
        ~MarkDone()
        {
            if (completion)
                completion->setState(MessageCompletion::State::Done);
        }
    } markDone{message.completion.get()};
    message.call();
}

void MessagePort::close(Disposal disposal)
{
    std::deque<Message> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return;
        m_closed = true;
        dropped.swap(m_queue);
        if (disposal == Disposal::Now)
            delete m_receiver;
        else
            m_receiver->deleteLater();
        m_receiver = nullptr;
    }
    for (const Message &message : dropped) {
        if (message.completion)
            message.completion->setState(MessageCompletion::State::Failed);
    }
}

bool MessagePort::isClosed()
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}
