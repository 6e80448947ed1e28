// The user's session switched away and back, as logind announces it, on the
// test's own session bus.

#include "FakeLogind.h"
#include "platform/testmain/EventuallyChecks.h"

#include "platform/ipc/SessionMonitor.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(SessionMonitor, FollowsItsSessionsActivePropertyFromLogindOnly)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    FakeLogind impostor(false);
    FakeLogind logind;
    ASSERT_TRUE(logind.ownsName());
    platform::SessionMonitor monitor(QDBusConnection::sessionBus());
    EXPECT_EVENTUALLY_WITH_TIMEOUT(monitor.isListening(), 5000);
    EXPECT_EQ(monitor.sessionPath(), FakeLogind::sessionPath());
    QSignalSpy away(&monitor, &platform::SessionMonitor::deactivated);
    QSignalSpy back(&monitor, &platform::SessionMonitor::activated);

    ASSERT_TRUE(impostor.setSessionActive(false));
    ASSERT_TRUE(logind.setSessionActive(false));
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(away.size(), 1, 5000);
    // The same value again is no new switch.
    ASSERT_TRUE(logind.setSessionActive(false));
    ASSERT_TRUE(logind.setSessionActive(true));
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(back.size(), 1, 5000);
    ASSERT_TRUE(impostor.setSessionActive(false));
    // Nothing is heard within the wait from a peer that does not own logind's name.
    QTest::qWait(200);
    EXPECT_EQ(away.size(), 1) << "only logind's own announcements count";
    EXPECT_EQ(back.size(), 1);
}

TEST(SessionMonitor, WithoutLogindNothingListens)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    platform::SessionMonitor alone(QDBusConnection::sessionBus());
    platform::SessionMonitor unconnected(QDBusConnection(QStringLiteral("no-such-connection")));
    // Nothing starts listening within the wait.
    QTest::qWait(300);
    EXPECT_FALSE(alone.isListening());
    EXPECT_FALSE(unconnected.isListening());
}
