// A helper started for a session ends with its session bus: a bus daemon of
// the test's own, this test program as the helper, the daemon stopped.

#include "platform/ipc/SessionBusWatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr char kChildVariable[] = "PELMORA_BUS_WATCH_CHILD";
constexpr int kStillRunning = 3;

} // namespace

// The helper's part, run only as the child of the test below: it watches its
// bus, and leaves with kStillRunning if nothing stopped it within 20 s.
TEST(SessionBusWatch, ChildWatchesItsBus)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "run by SessionBusWatch.AHelperEndsWithItsBus";
    QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("watched"));
    ASSERT_TRUE(bus.isConnected());
    platform::quitWhenBusIsGone(bus, 100);
    QTimer::singleShot(20000, [] { QCoreApplication::exit(kStillRunning); });
    std::fputs("watching\n", stdout);
    std::fflush(stdout);
    const int code = QCoreApplication::exec();
    std::_Exit(code);
}

TEST(SessionBusWatch, AHelperEndsWithItsBus)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());

    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    helper.setProcessEnvironment(environment);
    helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SessionBusWatch.ChildWatchesItsBus")});
    ASSERT_TRUE(helper.waitForStarted(5000));
    QElapsedTimer clock;
    clock.start();
    while (!helper.readAllStandardOutput().contains("watching") && clock.elapsed() < 10000)
        helper.waitForReadyRead(100);

    bus.terminate();
    ASSERT_TRUE(bus.waitForFinished(5000));
    clock.restart();
    const bool ended = helper.waitForFinished(10000);
    if (!ended)
        helper.kill();
    ASSERT_TRUE(ended) << "the helper kept running without its bus";
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_LT(clock.elapsed(), 5000);
}
