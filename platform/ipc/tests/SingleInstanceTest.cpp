// The single instance on the session bus (run under dbus-run-session): the
// first claim wins, a second connection forwards Open and Quit to it.

#include "platform/ipc/SingleInstance.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <future>

#include <gtest/gtest.h>

namespace {

using platform::SingleInstance;

// A second process is stood in for by a private connection to the same bus.
QDBusConnection secondConnection()
{
    const QString name = QStringLiteral("second-") + QUuid::createUuid().toString(QUuid::Id128);
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

// Runs call on another thread and keeps this thread's loop running until it ends.
bool whileAnswering(const std::function<bool()> &call)
{
    auto result = std::async(std::launch::async, call);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(10);
    return result.get();
}

QString uniqueServiceName()
{
    return QStringLiteral("com.norvale.PelmoraTest.i") + QUuid::createUuid().toString(QUuid::Id128);
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus: run under dbus-run-session";
    }
};

TEST_F(SingleInstanceTest, SecondLaunchForwardsFilesAndUrlsToTheFirst)
{
    const QString service = uniqueServiceName();
    SingleInstance first(QDBusConnection::sessionBus(), service);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::Primary);
    EXPECT_TRUE(first.isPrimary());
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    QSignalSpy quit(&first, &SingleInstance::quitRequested);

    QDBusConnection other = secondConnection();
    SingleInstance second(other, service);
    ASSERT_EQ(second.claim(), SingleInstance::Claim::AlreadyRunning);
    EXPECT_FALSE(second.isPrimary());

    // The second launch blocks on its call; here it calls from another
    // thread while this one answers.
    QString error;
    const QStringList files{QStringLiteral("/tmp/a b.vcf")};
    const QStringList urls{QStringLiteral("task://X?edit")};
    EXPECT_TRUE(whileAnswering([&] { return second.forwardOpen(files, urls, &error); })) << error.toStdString();
    ASSERT_TRUE(opened.count() == 1 || opened.wait(5000));
    EXPECT_EQ(opened.at(0).at(0).toStringList(), files);
    EXPECT_EQ(opened.at(0).at(1).toStringList(), urls);

    EXPECT_TRUE(whileAnswering([&] { return second.forwardQuit(&error); })) << error.toStdString();
    EXPECT_TRUE(quit.count() == 1 || quit.wait(5000));
    EXPECT_EQ(quit.count(), 1);
    QDBusConnection::disconnectFromBus(other.name());
}

// What a request starts (an import, a dialog) runs after the caller has its
// answer: each request's handler here waits for the caller's answer, which
// would never come while the handler held the call.
TEST_F(SingleInstanceTest, TheCallerIsAnsweredBeforeTheRequestRuns)
{
    const QString service = uniqueServiceName();
    SingleInstance first(QDBusConnection::sessionBus(), service);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::Primary);
    QDBusConnection other = secondConnection();
    SingleInstance second(other, service);
    ASSERT_EQ(second.claim(), SingleInstance::Claim::AlreadyRunning);

    std::atomic<bool> answered{false};
    QList<bool> ranAfterAnswer;
    const auto handler = [&] {
        QElapsedTimer timer;
        timer.start();
        while (!answered.load() && timer.elapsed() < 3000)
            QThread::msleep(5);
        ranAfterAnswer.append(answered.load());
    };
    QObject::connect(&first, &SingleInstance::openRequested, &first, handler);
    QObject::connect(&first, &SingleInstance::quitRequested, &first, handler);

    const std::function<bool(QString *)> requests[] = {
        [&](QString *error) { return second.forwardOpen({QStringLiteral("/tmp/big.vcs")}, {}, error); },
        [&](QString *error) { return second.forwardQuit(error); },
    };
    for (const auto &request : requests) {
        answered = false;
        const qsizetype before = ranAfterAnswer.size();
        QString error;
        EXPECT_TRUE(whileAnswering([&] {
            const bool ok = request(&error);
            answered = true;
            return ok;
        })) << error.toStdString();
        QElapsedTimer timer;
        timer.start();
        while (ranAfterAnswer.size() == before && timer.elapsed() < 5000)
            QTest::qWait(10);
        ASSERT_EQ(ranAfterAnswer.size(), before + 1);
        EXPECT_TRUE(ranAfterAnswer.last());
    }
    QDBusConnection::disconnectFromBus(other.name());
}

// A request that comes while the program is busy (an import holding the
// main thread) is checked and answered as it arrives: the caller need not
// wait until the program is free, and may be gone by then, its user no
// longer known to the bus. The request runs once the program is free.
TEST_F(SingleInstanceTest, ARequestWhileTheProgramIsBusyIsTakenFromACallerGoneSince)
{
    const QString service = uniqueServiceName();
    SingleInstance first(QDBusConnection::sessionBus(), service);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::Primary);
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    QSignalSpy quit(&first, &SingleInstance::quitRequested);

    const struct {
        const char *name;
        std::function<bool(SingleInstance &, QString *)> forward;
        QSignalSpy &told;
    } requests[] = {
        {"Open", [](SingleInstance &s, QString *e) { return s.forwardOpen({QStringLiteral("/tmp/a.ics")}, {}, e); },
         opened},
        {"Quit", [](SingleInstance &s, QString *e) { return s.forwardQuit(e); }, quit},
    };
    for (const auto &request : requests) {
        SCOPED_TRACE(request.name);
        // This thread stays busy, its loop not running, until the caller has
        // its answer (or gives up) and has left the bus.
        QString error;
        const bool answered = std::async(std::launch::async, [&] {
                                  QDBusConnection other = secondConnection();
                                  bool ok = false;
                                  {
                                      SingleInstance caller(other, service);
                                      ok = caller.claim() == SingleInstance::Claim::AlreadyRunning
                                          && request.forward(caller, &error);
                                  }
                                  QDBusConnection::disconnectFromBus(other.name());
                                  return ok;
                              }).get();
        EXPECT_TRUE(answered) << error.toStdString();
        EXPECT_TRUE(request.told.count() == 1 || request.told.wait(5000));
    }
}

TEST_F(SingleInstanceTest, ForwardingWithoutAnInstanceFails)
{
    SingleInstance nobody(QDBusConnection::sessionBus(), uniqueServiceName());
    QString error;
    EXPECT_FALSE(nobody.forwardOpen({}, {QStringLiteral("task://X")}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SingleInstanceTest, TheNameIsFreeAgainWhenTheInstanceEnds)
{
    const QString service = uniqueServiceName();
    {
        SingleInstance first(QDBusConnection::sessionBus(), service);
        ASSERT_EQ(first.claim(), SingleInstance::Claim::Primary);
    }
    QDBusConnection other = secondConnection();
    SingleInstance next(other, service);
    EXPECT_EQ(next.claim(), SingleInstance::Claim::Primary);
    QDBusConnection::disconnectFromBus(other.name());
}

TEST(SingleInstanceWithoutBus, SaysThereIsNoBus)
{
    const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                               QStringLiteral("no-bus"));
    SingleInstance instance(none, uniqueServiceName());
    QString error;
    EXPECT_EQ(instance.claim(&error), SingleInstance::Claim::NoBus);
    EXPECT_FALSE(error.isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

} // namespace
