#include "InterThreadMessaging.h"
#include "WFKBlocks.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace {

// A thread running its event loop; it prepares itself for messages when
// asked, before anything else runs on it.
class Worker
{
public:
    explicit Worker(bool prepare = true)
    {
        if (prepare) {
            QObject::connect(
                &thread, &QThread::started, &thread,
                [] { InterThreadMessaging::prepareForInterThreadMessages(); },
                Qt::DirectConnection);
        }
        thread.start();
    }
    ~Worker()
    {
        thread.quit();
        thread.wait();
    }
    QThread thread;
};

struct Recorder : QObject {
    void note(std::shared_ptr<int> a, std::shared_ptr<int> b)
    {
        ranOn = QThread::currentThread();
        sum = *a + *b;
    }
    void touch() { ++calls; }
    std::atomic<QThread *> ranOn = nullptr;
    std::atomic<int> sum = 0;
    std::atomic<int> calls = 0;
};

struct Counted : QObject {
    void hit() { ++hits; }
    static inline std::atomic<int> hits = 0;
};

QStringList *capturedLog = nullptr;
void captureLog(const QString &line)
{
    if (capturedLog)
        capturedLog->append(line);
}

} // namespace

TEST(InterThreadMessaging, callOnTheCallingThreadRunsAtOnceWhateverTheWaitFlag)
{
    for (bool wait : {false, true}) {
        bool ran = false;
        EXPECT_EQ(InterThreadMessaging::performInThread([&] { ran = true; }, QThread::currentThread(), wait),
                  InterThreadResult::Performed);
        EXPECT_TRUE(ran) << "wait=" << wait;
    }
}

TEST(InterThreadMessaging, performAndWaitReturnsOnlyAfterTheCallRanOnTheTarget)
{
    Worker worker;
    Recorder recorder;
    auto a = std::make_shared<int>(2);
    auto b = std::make_shared<int>(40);
    const auto result = InterThreadMessaging::performSelector(&recorder, &Recorder::note, a, b,
                                                              &worker.thread, true);
    EXPECT_EQ(result, InterThreadResult::Performed);
    // Checked right after the return, without any event processing here.
    EXPECT_EQ(recorder.ranOn.load(), &worker.thread);
    EXPECT_EQ(recorder.sum.load(), 42);
}

TEST(InterThreadMessaging, queuedCallsRunInOrderAndKeepTheirObjectsAlive)
{
    Worker worker;
    QSemaphore release;
    InterThreadMessaging::performInThread([&] { release.acquire(); }, &worker.thread, false);
    std::vector<int> order;
    std::weak_ptr<int> watched;
    {
        auto object = std::make_shared<int>(7);
        watched = object;
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(InterThreadMessaging::performInThread(
                          [&order, i, object] { order.push_back(i * *object / 7); }, &worker.thread, false),
                      InterThreadResult::Queued);
        }
    }
    // The sender dropped its reference; the queued calls still hold one.
    EXPECT_FALSE(watched.expired());
    release.release();
    EXPECT_EQ(InterThreadMessaging::performInThread([] {}, &worker.thread, true), InterThreadResult::Performed);
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(watched.expired());
}

TEST(InterThreadMessaging, everyWaitingSenderIsReleasedWhenTheTargetThreadEnds)
{
    Worker worker;
    QSemaphore blockerStarted, releaseBlocker;
    InterThreadMessaging::performInThread(
        [&] {
            blockerStarted.release();
            releaseBlocker.acquire();
            QThread::currentThread()->quit(); // the loop stops before running what is queued
        },
        &worker.thread, false);
    blockerStarted.acquire();

    constexpr int senderCount = 4;
    std::atomic<int> ranCount = 0;
    std::vector<InterThreadResult> results(senderCount, InterThreadResult::Performed);
    std::vector<std::thread> senders;
    for (int i = 0; i < senderCount; ++i) {
        senders.emplace_back([&, i] {
            results[i] = InterThreadMessaging::performInThread([&] { ++ranCount; }, &worker.thread, true);
        });
    }
    QThread::msleep(50); // lets the senders queue their calls and block
    releaseBlocker.release();
    for (auto &sender : senders)
        sender.join();
    ASSERT_TRUE(worker.thread.wait(5000));

    for (InterThreadResult result : results)
        EXPECT_EQ(result, InterThreadResult::ThreadEnded);
    EXPECT_EQ(ranCount.load(), 0);
    // A thread that has ended fails at once instead of blocking.
    EXPECT_EQ(InterThreadMessaging::performInThread([&] { ++ranCount; }, &worker.thread, true),
              InterThreadResult::ThreadEnded);
    EXPECT_EQ(ranCount.load(), 0);
}

TEST(InterThreadMessaging, disablingReleasesWaitersAndRefusesDatedSends)
{
    Worker worker;
    ASSERT_TRUE(QTest::qWaitFor([&] { return InterThreadMessaging::isPreparedForInterThreadMessages(&worker.thread); }));
    QSemaphore blockerStarted, releaseBlocker;
    InterThreadMessaging::performInThread(
        [&] {
            blockerStarted.release();
            releaseBlocker.acquire();
            InterThreadMessaging::disableInterThreadMessages();
        },
        &worker.thread, false);
    blockerStarted.acquire();

    std::atomic<bool> ran = false;
    InterThreadResult result = InterThreadResult::Performed;
    std::thread sender([&] {
        result = InterThreadMessaging::performInThreadBeforeDate([&] { ran = true; }, &worker.thread,
                                                                 QDateTime(), true);
    });
    // Lets the sender queue its call and block.
    QThread::msleep(30);
    releaseBlocker.release();
    sender.join();
    EXPECT_EQ(result, InterThreadResult::ThreadEnded);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(InterThreadMessaging::isPreparedForInterThreadMessages(&worker.thread));

    QStringList log;
    capturedLog = &log;
    platform::setLogSink(captureLog);
    EXPECT_EQ(InterThreadMessaging::performInThreadBeforeDate([&] { ran = true; }, &worker.thread,
                                                              QDateTime(), true),
              InterThreadResult::NotPrepared);
    platform::setLogSink(nullptr);
    capturedLog = nullptr;
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(
        "is not prepared to receive inter-thread messages.  You must invoke +prepareForInterThreadMessages first."));

    // The undated forms still reach a running thread that is not prepared.
    EXPECT_EQ(InterThreadMessaging::performInThread([&] { ran = true; }, &worker.thread, true),
              InterThreadResult::Performed);
    EXPECT_TRUE(ran);
    // Being reached that way does not prepare the thread.
    EXPECT_FALSE(InterThreadMessaging::isPreparedForInterThreadMessages(&worker.thread));
    EXPECT_EQ(InterThreadMessaging::performInThreadBeforeDate([] {}, &worker.thread, QDateTime(), true),
              InterThreadResult::NotPrepared);
    EXPECT_EQ(performBlockOnThread(&worker.thread, true, [] { InterThreadMessaging::prepareForInterThreadMessages(); }),
              InterThreadResult::Performed);
    EXPECT_EQ(InterThreadMessaging::performInThreadBeforeDate([] {}, &worker.thread, QDateTime(), true),
              InterThreadResult::Performed);
}

TEST(InterThreadMessaging, preparingTwiceKeepsOnePortAndDeliversOnce)
{
    Worker worker;
    Recorder recorder;
    EXPECT_EQ(performBlockOnThread(&worker.thread, true,
                                   [] { InterThreadMessaging::prepareForInterThreadMessages(); }),
              InterThreadResult::Performed);
    for (int i = 0; i < 3; ++i)
        InterThreadMessaging::performSelector(&recorder, &Recorder::touch, &worker.thread, false);
    EXPECT_EQ(InterThreadMessaging::performSelectorBeforeDate(&recorder, &Recorder::touch, &worker.thread,
                                                              QDateTime::currentDateTime().addSecs(1), true),
              InterThreadResult::Performed);
    EXPECT_EQ(recorder.calls.load(), 4);
}

TEST(InterThreadMessaging, missingTargetsAndArguments)
{
    Worker worker;
    Recorder *none = nullptr;
    EXPECT_EQ(InterThreadMessaging::performSelector(none, &Recorder::touch, &worker.thread, true),
              InterThreadResult::Ignored);
    EXPECT_EQ(InterThreadMessaging::performInThread({}, &worker.thread, true), InterThreadResult::InvalidArgument);
    EXPECT_EQ(InterThreadMessaging::performInThread([] {}, nullptr, true), InterThreadResult::InvalidArgument);

    // A QObject target destroyed before its queued call runs is skipped.
    QSemaphore release;
    InterThreadMessaging::performInThread([&] { release.acquire(); }, &worker.thread, false);
    Counted::hits = 0;
    auto *doomed = new Counted;
    InterThreadMessaging::performSelector(doomed, &Counted::hit, &worker.thread, false);
    delete doomed;
    release.release();
    EXPECT_EQ(InterThreadMessaging::performInThread([] {}, &worker.thread, true), InterThreadResult::Performed);
    EXPECT_EQ(Counted::hits.load(), 0);
}

TEST(InterThreadMessaging, blocksRunInTheBackgroundAndOnTheMainThread)
{
    EXPECT_TRUE(InterThreadMessaging::inMainThread());
    std::atomic<bool> backgroundWasMain = true;
    std::atomic<bool> mainBlockWasMain = false;
    std::atomic<InterThreadResult> mainResult = InterThreadResult::InvalidArgument;
    std::atomic<bool> done = false;
    performBlockInBackground([&] {
        backgroundWasMain = InterThreadMessaging::inMainThread();
        mainResult = performBlockOnMainThread(true, [&] { mainBlockWasMain = InterThreadMessaging::inMainThread(); });
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    EXPECT_FALSE(backgroundWasMain);
    EXPECT_EQ(mainResult.load(), InterThreadResult::Performed);
    EXPECT_TRUE(mainBlockWasMain);
}

// A block a thread hands to itself without waiting waits its turn in the
// event loop, behind what was queued before it; a waiting one runs at once.
// A performed selector, by contrast, runs at once either way.
TEST(InterThreadMessaging, aBlockForTheCallingThreadRunsLaterUnlessItWaits)
{
    Worker worker;
    QStringList order;
    std::atomic<bool> done = false;
    EXPECT_EQ(performBlockOnThread(&worker.thread, true, [&] {
                  performBlockOnThread(QThread::currentThread(), false, [&] {
                      order << "own block";
                      done = true;
                  });
                  order << "after the call";
                  performBlockOnThread(QThread::currentThread(), true, [&] { order << "waited block"; });
                  Recorder recorder;
                  InterThreadMessaging::performSelector(&recorder, &Recorder::touch, QThread::currentThread(), false);
                  order << QStringLiteral("selector ran %1 time(s)").arg(recorder.calls.load());
              }),
              InterThreadResult::Performed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    EXPECT_EQ(order, (QStringList{"after the call", "waited block", "selector ran 1 time(s)", "own block"}));

    // The main thread alike, through its own form.
    bool ran = false;
    EXPECT_EQ(performBlockOnMainThread(false, [&] { ran = true; }), InterThreadResult::Queued);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    EXPECT_EQ(performBlockOnMainThread(true, [&] { ran = false; }), InterThreadResult::Performed);
    EXPECT_FALSE(ran);
}

TEST(InterThreadMessaging, notificationsArePostedFromThePreparedTargetWithoutWaiting)
{
    Worker worker;
    ASSERT_TRUE(QTest::qWaitFor([&] { return InterThreadMessaging::isPreparedForInterThreadMessages(&worker.thread); }));
    auto &center = platform::NotificationCenter::defaultCenter();
    auto context = std::make_unique<QObject>(); // observer living on the worker thread
    context->moveToThread(&worker.thread);
    std::atomic<QThread *> deliveredOn = nullptr;
    QVariantMap received;
    QSemaphore delivered;
    int sender = 0;
    const auto token = center.addObserver(context.get(), QStringLiteral("WFKTestNotification"), &sender,
                                          [&](const platform::Notification &n) {
                                              deliveredOn = QThread::currentThread();
                                              received = n.userInfo;
                                              delivered.release();
                                          });
    QSemaphore release;
    InterThreadMessaging::performInThread([&] { release.acquire(); }, &worker.thread, false);
    // The worker is busy: the post must still return at once.
    EXPECT_EQ(InterThreadMessaging::postNotificationName(center, QStringLiteral("WFKTestNotification"), &sender,
                                                         {{"key", 1}}, &worker.thread),
              InterThreadResult::Queued);
    EXPECT_EQ(deliveredOn.load(), nullptr);
    release.release();
    ASSERT_TRUE(delivered.tryAcquire(1, 5000));
    EXPECT_EQ(deliveredOn.load(), &worker.thread);
    EXPECT_EQ(received.value("key").toInt(), 1);
    center.removeObserver(token);
    InterThreadMessaging::performInThread([&] { context.reset(); }, &worker.thread, true);

    Worker unprepared(false);
    EXPECT_EQ(InterThreadMessaging::postNotificationName(center, QStringLiteral("WFKTestNotification"), &sender,
                                                         &unprepared.thread),
              InterThreadResult::NotPrepared);
}

// Without a thread the notification goes to the calling thread through its own
// port: posted from its event loop after the call returned, never at once.
TEST(InterThreadMessaging, notificationWithoutAThreadIsPostedLaterOnTheCallingThread)
{
    Worker worker;
    ASSERT_TRUE(QTest::qWaitFor([&] { return InterThreadMessaging::isPreparedForInterThreadMessages(&worker.thread); }));
    auto &center = platform::NotificationCenter::defaultCenter();
    auto context = std::make_unique<QObject>();
    context->moveToThread(&worker.thread);
    std::atomic<QThread *> deliveredOn = nullptr;
    QSemaphore delivered;
    int sender = 0;
    const auto token = center.addObserver(context.get(), QStringLiteral("WFKTestOwnThread"), &sender,
                                          [&](const platform::Notification &) {
                                              deliveredOn = QThread::currentThread();
                                              delivered.release();
                                          });
    std::atomic<InterThreadResult> result = InterThreadResult::InvalidArgument;
    std::atomic<bool> deliveredBeforeReturn = true;
    InterThreadMessaging::performInThread(
        [&] {
            result = InterThreadMessaging::postNotificationName(center, QStringLiteral("WFKTestOwnThread"), &sender,
                                                                nullptr);
            deliveredBeforeReturn = deliveredOn.load() != nullptr;
        },
        &worker.thread, true);
    EXPECT_EQ(result.load(), InterThreadResult::Queued);
    EXPECT_FALSE(deliveredBeforeReturn.load());
    ASSERT_TRUE(delivered.tryAcquire(1, 5000));
    EXPECT_EQ(deliveredOn.load(), &worker.thread);
    center.removeObserver(token);
    InterThreadMessaging::performInThread([&] { context.reset(); }, &worker.thread, true);

    // A thread that never prepared itself has no port to take it.
    QStringList log;
    capturedLog = &log;
    platform::setLogSink(captureLog);
    Worker unprepared(false);
    InterThreadMessaging::performInThread(
        [&] {
            result = InterThreadMessaging::postNotificationName(center, QStringLiteral("WFKTestOwnThread"), &sender,
                                                                nullptr);
        },
        &unprepared.thread, true);
    platform::setLogSink(nullptr);
    capturedLog = nullptr;
    EXPECT_EQ(result.load(), InterThreadResult::NotPrepared);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(
        "is not prepared to receive inter-thread messages.  You must invoke +prepareForInterThreadMessages first."));
}
