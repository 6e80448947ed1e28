#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, DeliversSynchronouslyAndFiltersByNameAndSender)
{
    NotificationCenter center;
    QObject context;
    int senderA = 0;
    int senderB = 0;
    QStringList seen;
    center.addObserver(&context, QStringLiteral("Changed"), nullptr,
                       [&](const Notification &n) { seen << QStringLiteral("any:") + n.userInfo.value(QStringLiteral("k")).toString(); });
    center.addObserver(&context, QStringLiteral("Changed"), &senderA,
                       [&](const Notification &n) { seen << QStringLiteral("a:") + n.object.toString(); });
    center.addObserver(&context, QString(), nullptr, [&](const Notification &n) { seen << QStringLiteral("all:") + n.name; });

    center.postNotification(QStringLiteral("Changed"), &senderA, QStringLiteral("obj"), {{QStringLiteral("k"), QStringLiteral("v")}});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("any:v"), QStringLiteral("a:obj"), QStringLiteral("all:Changed")}));
    seen.clear();
    center.postNotification(QStringLiteral("Changed"), &senderB);
    center.postNotification(QStringLiteral("Other"), &senderA);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("any:"), QStringLiteral("all:Changed"), QStringLiteral("all:Other")}));
}

TEST(NotificationCenter, IsObservedAnswersWhetherAPostWouldReachAnObserver)
{
    NotificationCenter center;
    int senderA = 0;
    int senderB = 0;
    EXPECT_FALSE(center.isObserved(QStringLiteral("Changed"), &senderA)) << "no observers at all";

    auto named = std::make_unique<QObject>();
    center.addObserver(named.get(), QStringLiteral("Changed"), &senderA, [](const Notification &) {});
    QObject everything;
    const auto token = center.addObserver(&everything, QString(), &senderB, [](const Notification &) {});
    const struct
    {
        const char *name;
        const void *sender;
        bool observed;
    } cases[] = {
        {"Changed", &senderA, true},  // name and sender match
        {"Changed", &senderB, true},  // the observer of every name from B
        {"Changed", nullptr, false},  // an observer of one sender hears no other
        {"Other", &senderA, false},   // another name from A
        {"Other", &senderB, true},    // any name from B
    };
    for (const auto &c : cases)
        EXPECT_EQ(center.isObserved(QString::fromLatin1(c.name), c.sender), c.observed) << c.name << " " << c.sender;

    // Observers gone by destruction of their context and by token are no longer counted.
    named.reset();
    EXPECT_FALSE(center.isObserved(QStringLiteral("Changed"), &senderA));
    EXPECT_TRUE(center.isObserved(QStringLiteral("Changed"), &senderB));
    center.removeObserver(token);
    EXPECT_FALSE(center.isObserved(QStringLiteral("Changed"), &senderB));
}

TEST(NotificationCenter, WorkerThreadPostReachesMainThreadObserverOnMainThread)
{
    NotificationCenter center;
    QObject context;
    QThread *handlerThread = nullptr;
    QString received;
    center.addObserver(&context, QStringLiteral("Done"), nullptr, [&](const Notification &n) {
        handlerThread = QThread::currentThread();
        received = n.object.toString();
    });

    std::unique_ptr<QThread> worker(QThread::create([&center] {
        center.postNotification(QStringLiteral("Done"), nullptr, QStringLiteral("from worker"));
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_TRUE(received.isEmpty()); // queued, not run on the worker
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(handlerThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(received, QStringLiteral("from worker"));
}

TEST(NotificationCenter, ObserversAreRemovedByTokenContextAndDestruction)
{
    NotificationCenter center;
    int calls = 0;
    auto count = [&](const Notification &) { ++calls; };
    QObject kept;
    const auto token = center.addObserver(&kept, QStringLiteral("N"), nullptr, count);
    auto destroyed = std::make_unique<QObject>();
    center.addObserver(destroyed.get(), QStringLiteral("N"), nullptr, count);
    QObject removedByContext;
    center.addObserver(&removedByContext, QStringLiteral("N"), nullptr, count);
    center.addObserver(&removedByContext, QStringLiteral("N"), nullptr, count);
    EXPECT_EQ(center.addObserver(nullptr, QStringLiteral("N"), nullptr, count), 0u);

    center.postNotification(QStringLiteral("N"), nullptr);
    EXPECT_EQ(calls, 4);
    destroyed.reset();
    center.removeObserver(&removedByContext);
    calls = 0;
    center.postNotification(QStringLiteral("N"), nullptr);
    EXPECT_EQ(calls, 1);
    center.removeObserver(token);
    calls = 0;
    center.postNotification(QStringLiteral("N"), nullptr);
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, HandlersMayRemoveObserversWhileBeingDelivered)
{
    NotificationCenter center;
    QObject context;
    int laterCalls = 0;
    platform::ObserverToken later = 0;
    center.addObserver(&context, QStringLiteral("N"), nullptr, [&](const Notification &) { center.removeObserver(later); });
    later = center.addObserver(&context, QStringLiteral("N"), nullptr, [&](const Notification &) { ++laterCalls; });
    center.postNotification(QStringLiteral("N"), nullptr);
    EXPECT_EQ(laterCalls, 0);

    // A queued delivery to an observer removed meanwhile is dropped.
    std::atomic<int> queuedCalls{0};
    const auto token = center.addObserver(&context, QStringLiteral("Q"), nullptr, [&](const Notification &) { ++queuedCalls; });
    std::unique_ptr<QThread> worker(QThread::create([&center] { center.postNotification(QStringLiteral("Q"), nullptr); }));
    worker->start();
    worker->wait();
    center.removeObserver(token);
    QCoreApplication::processEvents();
    EXPECT_EQ(queuedCalls, 0);
}
