// The single instance on the session bus (run under dbus-run-session): the
// first claim wins, a second connection forwards Open and Quit to it.

#include "platform/ipc/SingleInstance.h"
#include "platform/ipc/SingleInstance_p.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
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

// A caller that does not wait for an answer (a desktop session's Quit, a
// script's dbus-send) sends its request and leaves the bus at once, while
// the program's main thread is busy: the request is still the same user's
// and is taken.
TEST_F(SingleInstanceTest, ARequestFromACallerThatDoesNotWaitIsTaken)
{
    const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (dbusSend.isEmpty())
        GTEST_SKIP() << "dbus-send is not installed";
    const QString service = uniqueServiceName();
    SingleInstance first(QDBusConnection::sessionBus(), service);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::Primary);
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    QSignalSpy quit(&first, &SingleInstance::quitRequested);

    const QString method = QString::fromLatin1(SingleInstance::interfaceName) + QLatin1Char('.');
    const struct {
        const char *name;
        QStringList arguments;
        QSignalSpy &told;
    } requests[] = {
        {"Open", {method + QStringLiteral("Open"), QStringLiteral("array:string:/tmp/a.ics"), QStringLiteral("array:string:")},
         opened},
        {"Quit", {method + QStringLiteral("Quit")}, quit},
    };
    // A program at work has turned its loop since it took the bus (Qt
    // delivers a connection's first calls only once it has).
    QCoreApplication::processEvents();
    for (const auto &request : requests) {
        SCOPED_TRACE(request.name);
        // Without --print-reply dbus-send asks for no answer and exits once
        // the request is sent. This thread's loop does not run meanwhile.
        QProcess caller;
        caller.start(dbusSend, QStringList{QStringLiteral("--session"), QStringLiteral("--type=method_call"), QStringLiteral("--dest=") + service,
                                           QString::fromLatin1(SingleInstance::objectPath)}
                         + request.arguments);
        ASSERT_TRUE(caller.waitForFinished(10000));
        ASSERT_EQ(caller.exitCode(), 0) << caller.readAllStandardError().toStdString();
        EXPECT_TRUE(request.told.count() == 1 || request.told.wait(5000));
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/a.ics")});
}

// However soon a request is checked, the bus may have let a caller that
// did not wait go before it answers who the caller was. Here the object
// answering lives on this thread, which is busy until the caller's name is
// gone from the bus: the request is still taken, as the same user's.
TEST_F(SingleInstanceTest, ARequestCheckedAfterItsCallerLeftTheBusIsTaken)
{
    const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (dbusSend.isEmpty())
        GTEST_SKIP() << "dbus-send is not installed";
    const QString service = uniqueServiceName();
    QDBusConnection own = secondConnection();
    SingleInstance owner(own, service);
    platform::SingleInstanceAdaptor adaptor(&owner);
    ASSERT_TRUE(own.registerObject(QString::fromLatin1(SingleInstance::objectPath),
                                   QString::fromLatin1(SingleInstance::interfaceName), &adaptor,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(own.registerService(service));
    QSignalSpy quit(&owner, &SingleInstance::quitRequested);
    QCoreApplication::processEvents();

    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QStringList before = bus->registeredServiceNames().value();
    QProcess caller;
    caller.start(dbusSend, {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                            QStringLiteral("--dest=") + service, QString::fromLatin1(SingleInstance::objectPath),
                            QString::fromLatin1(SingleInstance::interfaceName) + QStringLiteral(".Quit")});
    ASSERT_TRUE(caller.waitForFinished(10000));
    ASSERT_EQ(caller.exitCode(), 0) << caller.readAllStandardError().toStdString();
    // Busy until the bus holds no name the caller had.
    QElapsedTimer timer;
    timer.start();
    const auto callerGone = [&] {
        const QStringList now = bus->registeredServiceNames().value();
        return std::all_of(now.begin(), now.end(), [&](const QString &name) { return before.contains(name); });
    };
    while (!callerGone() && timer.elapsed() < 10000)
        QThread::msleep(2);
    ASSERT_TRUE(callerGone());

    EXPECT_TRUE(quit.count() == 1 || quit.wait(5000));
    own.unregisterService(service);
    own.unregisterObject(QString::fromLatin1(SingleInstance::objectPath));
    QDBusConnection::disconnectFromBus(own.name());
}

// Who a request is taken from, as the bus tells it: the caller's own user
// while it is on the bus; the bus's user once the caller has left; nobody
// when the bus cannot tell.
TEST(SingleInstanceSender, IsTakenAsTheSameUserOnlyWhenTheBusSaysSo)
{
    constexpr uint me = 1000;
    constexpr uint other = 1001;
    const QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                            QStringLiteral("/org/freedesktop/DBus"),
                                                            QStringLiteral("org.freedesktop.DBus"),
                                                            QStringLiteral("GetConnectionUnixUser"));
    const auto user = [&](uint uid) { return QDBusReply<uint>(ask.createReply(QVariant::fromValue(uid))); };
    const auto failure = [&](const char *name) {
        return QDBusReply<uint>(ask.createErrorReply(QString::fromLatin1(name), QStringLiteral("no")));
    };
    const QDBusReply<uint> gone = failure("org.freedesktop.DBus.Error.NameHasNoOwner");
    const struct
    {
        const char *name;
        QDBusReply<uint> sender;
        std::optional<QDBusReply<uint>> bus; // none: the bus is not to be asked
        bool same;
    } cases[] = {
        {"a caller of this user", user(me), std::nullopt, true},
        {"a caller of another user", user(other), std::nullopt, false},
        {"a caller gone, the bus this user's", gone, user(me), true},
        {"a caller gone, the bus another user's", gone, user(other), false},
        {"a caller gone, the bus silent", gone, failure("org.freedesktop.DBus.Error.Timeout"), false},
        {"the bus refusing to tell", failure("org.freedesktop.DBus.Error.AccessDenied"), std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool busAsked = false;
        const bool same = platform::isSameUser(c.sender, [&] {
            busAsked = true;
            return c.bus.value_or(user(me));
        }, me);
        EXPECT_EQ(same, c.same);
        EXPECT_EQ(busAsked, c.bus.has_value());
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
