#include "InterThreadManager.h"

#include "InterThreadMessaging.h"
#include "MessagePort.h"

#include "platform/foundation/Log.h"

#include <QThread>

#include <vector>

namespace {

QString describeThread(const QThread *thread)
{
    const QString address = QStringLiteral("0x%1").arg(quintptr(thread), 0, 16);
    if (thread->objectName().isEmpty())
        return QStringLiteral("<QThread: %1>").arg(address);
    return QStringLiteral("<QThread: %1>{name = %2}").arg(address, thread->objectName());
}

// The ports of one thread, closed when the thread exits. Thread-local
// destructors run on every kind of thread, after its event loop and its
// QThread::finished signal are over, so nothing queued can run any more.
// (Connecting to QThread::finished from other threads is avoided: Qt 6.4
// can free a connection twice when one is added or cut while the signal is
// being emitted.)
struct ThreadExitGuard {
    std::vector<std::weak_ptr<MessagePort>> ports;
    std::function<void(const std::shared_ptr<MessagePort> &)> close;
    ~ThreadExitGuard()
    {
        for (const auto &weak : ports) {
            if (const auto port = weak.lock())
                close(port);
        }
    }
};

thread_local ThreadExitGuard threadExitGuard;

void logNotPrepared(const QThread *thread)
{
    platform::log(QStringLiteral("Thread %1 is not prepared to receive inter-thread messages.  "
                                 "You must invoke +prepareForInterThreadMessages first.")
                      .arg(describeThread(thread)));
}

} // namespace

InterThreadManager &InterThreadManager::instance()
{
    // Never destroyed: threads may still post while static objects are torn down.
    static InterThreadManager *const manager = new InterThreadManager;
    return *manager;
}

std::shared_ptr<MessagePort> InterThreadManager::portFor(QThread *thread, bool create)
{
    std::shared_ptr<MessagePort> stale;
    std::shared_ptr<MessagePort> port;
    {
        std::lock_guard lock(m_gate);
        port = m_ports.value(thread);
        // A port left by an ended thread whose loop never ran; its address
        // may now belong to another thread object.
        if (port && !port->threadAlive()) {
            stale = std::move(port);
            m_ports.remove(thread);
        }
        if (!port && create) {
            port = std::make_shared<MessagePort>(thread);
            m_ports.insert(thread, port);
        }
    }
    if (stale)
        stale->close(MessagePort::Disposal::Now);
    return port;
}

void InterThreadManager::closePort(const std::shared_ptr<MessagePort> &port, bool deleteReceiverNow)
{
    {
        std::lock_guard lock(m_gate);
        const auto it = m_ports.constFind(port->thread());
        if (it != m_ports.cend() && *it == port)
            m_ports.erase(it);
    }
    port->close(deleteReceiverNow ? MessagePort::Disposal::Now : MessagePort::Disposal::Later);
}

void InterThreadManager::closeAtThreadExit(const std::shared_ptr<MessagePort> &port)
{
    auto &guard = threadExitGuard;
    if (!guard.close)
        guard.close = [this](const std::shared_ptr<MessagePort> &ended) { closePort(ended, true); };
    std::erase_if(guard.ports, [](const std::weak_ptr<MessagePort> &weak) { return weak.expired(); });
    guard.ports.push_back(port);
}

void InterThreadManager::prepareCurrentThread()
{
    const auto port = portFor(QThread::currentThread(), true);
    port->prepared = true;
    if (!port->tiedToThreadExit.exchange(true))
        closeAtThreadExit(port);
}

void InterThreadManager::disableCurrentThread()
{
    if (const auto port = portFor(QThread::currentThread(), false))
        closePort(port, false);
}

bool InterThreadManager::isPrepared(QThread *thread)
{
    std::lock_guard lock(m_gate);
    const auto port = m_ports.value(thread);
    return port && port->prepared;
}

InterThreadResult InterThreadManager::post(std::function<void()> call, QThread *thread,
                                           bool waitUntilDone, bool adoptUnprepared,
                                           CallingThread callingThread)
{
    if (!thread || !call)
        return InterThreadResult::InvalidArgument;
    if (thread == QThread::currentThread()
        && (waitUntilDone || callingThread == CallingThread::RunAtOnce)) {
        call();
        return InterThreadResult::Performed;
    }
    // A finished thread runs no event loop until it is started again.
    if (thread->isFinished())
        return InterThreadResult::ThreadEnded;

    std::shared_ptr<MessagePort> port = portFor(thread, adoptUnprepared);
    if (port && !port->prepared) {
        if (!adoptUnprepared) {
            port.reset(); // made a target by senders only
        } else if (!port->tiedToThreadExit.exchange(true)) {
            // The first message of an adopted port ties it to the thread's end.
            std::weak_ptr<MessagePort> weak = port;
            port->post([this, weak] {
                if (const auto adopted = weak.lock())
                    closeAtThreadExit(adopted);
            }, nullptr);
        }
    }
    if (!port) {
        logNotPrepared(thread);
        return InterThreadResult::NotPrepared;
    }
    std::shared_ptr<MessageCompletion> completion;
    if (waitUntilDone)
        completion = std::make_shared<MessageCompletion>();
    if (!port->post(std::move(call), completion))
        return InterThreadResult::ThreadEnded;
    if (!waitUntilDone)
        return InterThreadResult::Queued;
    const auto state = completion->wait([&] {
        // Safety net for a thread that ended before its port was tied to it.
        if (!port->threadAlive())
            closePort(port, true);
    });
    return state == MessageCompletion::State::Done ? InterThreadResult::Performed
                                                   : InterThreadResult::ThreadEnded;
}

InterThreadResult InterThreadManager::postToCallingThread(std::function<void()> call)
{
    if (!call)
        return InterThreadResult::InvalidArgument;
    QThread *thread = QThread::currentThread();
    const std::shared_ptr<MessagePort> port = portFor(thread, false);
    if (!port || !port->prepared) {
        logNotPrepared(thread);
        return InterThreadResult::NotPrepared;
    }
    return port->post(std::move(call), nullptr) ? InterThreadResult::Queued : InterThreadResult::ThreadEnded;
}
