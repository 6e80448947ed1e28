#pragma once

#include "PHScheduler.h"
#include "PHStoreHost.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QMap>
#include <QUuid>

#include <functional>

// Time moved by hand: pending work runs when the clock passes it.
class ManualScheduler final : public PHScheduler
{
public:
    struct Pending
    {
        qint64 at;
        std::function<void()> work;
    };

    void schedule(const QString &name, qint64 msecs, std::function<void()> work) override
    {
        m_pending[name] = {m_now + msecs, std::move(work)};
    }
    void cancel(const QString &name) override { m_pending.remove(name); }
    bool isPending(const QString &name) const override { return m_pending.contains(name); }
    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(1'800'000'000'000 + m_now); }

    void advance(qint64 msecs)
    {
        m_now += msecs;
        for (bool ran = true; ran;) {
            ran = false;
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                if (it->at <= m_now) {
                    auto work = std::move(it->work);
                    m_pending.erase(it);
                    work();
                    ran = true;
                    break;
                }
            }
        }
    }

private:
    qint64 m_now = 0;
    QMap<QString, Pending> m_pending;
};

// Counts loads and unloads; holds no real store.
class CountingStoreHost final : public PHStoreHost
{
public:
    bool exist = true;
    int loads = 0;
    int unloads = 0;
    bool loaded = false;

    bool storesExist() const override { return exist; }
    PHStores load() override
    {
        ++loads;
        loaded = true;
        return stores();
    }
    void unload() override
    {
        if (loaded)
            ++unloads;
        loaded = false;
    }
    PHStores stores() const override
    {
        PHStores s;
        // Non-null markers only tell "loaded" apart; nobody dereferences them.
        if (loaded)
            s.taskModel = reinterpret_cast<PHSunslateTaskModel *>(quintptr(0x10));
        return s;
    }
};

// Spins the event loop until done() or the time is up.
inline bool waitFor(const std::function<bool()> &done, int msecs = 3000)
{
    const QDeadlineTimer deadline(msecs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Another program on the session bus (the main program, or a stranger).
struct BusPeer
{
    QString connectionName = QStringLiteral("peer-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);

    ~BusPeer() { QDBusConnection::disconnectFromBus(connectionName); }
    QString uniqueName() const { return bus.baseService(); }
    bool own(const QString &name)
    {
        return bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService).value()
            == QDBusConnectionInterface::ServiceRegistered;
    }
    void release(const QString &name) { bus.interface()->unregisterService(name); }
};
