// Sleep and wake as logind announces them, on the test's own session bus.

#include "FakeLogind.h"
#include "platform/testmain/EventuallyChecks.h"

#include "platform/ipc/SleepMonitor.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(SleepMonitor, HearsLogindAndNoImpostor)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    FakeLogind impostor(false);
    FakeLogind logind;
    ASSERT_TRUE(logind.ownsName());
    platform::SleepMonitor monitor(QDBusConnection::sessionBus());
    ASSERT_TRUE(monitor.isListening());
    QSignalSpy sleeps(&monitor, &platform::SleepMonitor::willSleep);
    QSignalSpy wakes(&monitor, &platform::SleepMonitor::didWake);

    ASSERT_TRUE(impostor.prepareForSleep(true));
    ASSERT_TRUE(logind.prepareForSleep(true));
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(sleeps.size(), 1, 5000);
    ASSERT_TRUE(logind.prepareForSleep(false));
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(wakes.size(), 1, 5000);
    ASSERT_TRUE(impostor.prepareForSleep(false));
    // Nothing is heard within the wait from a peer that does not own logind's name.
    QTest::qWait(200);
    EXPECT_EQ(sleeps.size(), 1);
    EXPECT_EQ(wakes.size(), 1) << "a peer that does not own logind's name is not listened to";
}

TEST(SleepMonitor, APowerOffAndItsCancellationAreHeard)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    FakeLogind logind;
    ASSERT_TRUE(logind.ownsName());
    platform::SleepMonitor monitor(QDBusConnection::sessionBus());
    QSignalSpy powerOffs(&monitor, &platform::SleepMonitor::willPowerOff);
    QSignalSpy cancellations(&monitor, &platform::SleepMonitor::powerOffCancelled);
    QSignalSpy sleeps(&monitor, &platform::SleepMonitor::willSleep);

    ASSERT_TRUE(logind.prepareForShutdown(true));
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(powerOffs.size(), 1, 5000);
    ASSERT_TRUE(logind.prepareForShutdown(false));
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(cancellations.size(), 1, 5000);
    EXPECT_EQ(sleeps.size(), 0) << "a power-off is not a sleep";
}

TEST(SleepMonitor, WithoutABusNothingListens)
{
    platform::SleepMonitor monitor(QDBusConnection(QStringLiteral("no-such-connection")));
    EXPECT_FALSE(monitor.isListening());
}
