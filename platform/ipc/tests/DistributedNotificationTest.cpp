// Notifications between programs of one user over the session bus.

#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/testmain/EventuallyChecks.h"

#include <QDBusConnection>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace {

using platform::DistributedNotificationCenter;

// A receiving center as a program has one, and a sender on a connection of
// its own whose user the receiver has still to check.
class DistributedNotifications : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus: run under dbus-run-session";
        poster = std::make_unique<DistributedNotificationCenter>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, posterName));
    }
    void TearDown() override
    {
        poster.reset();
        QDBusConnection::disconnectFromBus(posterName);
    }

    const QString posterName = QStringLiteral("poster-") + QUuid::createUuid().toString(QUuid::Id128);
    std::unique_ptr<DistributedNotificationCenter> poster;
    DistributedNotificationCenter receiver;
    QObject context;
};

// A sender's notifications reach the observers in the order it posted them,
// also many in a row from a sender whose user is still to be checked, posted
// before the program's event loop has first run: they come in while the
// program's bus connection begins to deliver. First of its suite, so that
// connection is as fresh as a starting program's. The order is broken only
// on some runs, more often on a loaded machine.
TEST_F(DistributedNotifications, KeepTheOrderOfEachSender)
{
    QList<int> got;
    receiver.addObserver(&context, QStringLiteral("PHStepNotification"), [&](const QString &, const QVariantMap &info) {
        got.append(info.value(QStringLiteral("step")).toInt());
    });

    constexpr int count = 1000;
    for (int step = 0; step < count; ++step)
        ASSERT_TRUE(poster->postNotification(QStringLiteral("PHStepNotification"), {{QStringLiteral("step"), step}}));
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(got.size(), count, 60000);
    QList<int> inOrder(count);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(got, inOrder);
}

TEST_F(DistributedNotifications, ReachObserversOfTheNameWithTheirValues)
{
    QList<std::pair<QString, QVariantMap>> got;
    QStringList all;
    receiver.addObserver(&context, QStringLiteral("PHWantsSunslateNotification"),
                         [&](const QString &name, const QVariantMap &info) { got.append({name, info}); });
    receiver.addObserver(&context, QString(), [&](const QString &name, const QVariantMap &) { all.append(name); });

    ASSERT_TRUE(poster->postNotification(QStringLiteral("PHWantsSunslateNotification"),
                                         {{QStringLiteral("tag"), 3}, {QStringLiteral("text"), QStringLiteral("x")}}));
    ASSERT_TRUE(poster->postNotification(QStringLiteral("PHOtherNotification")));
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(all.size(), 2, 5000);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first().first, QStringLiteral("PHWantsSunslateNotification"));
    EXPECT_EQ(got.first().second.value(QStringLiteral("tag")).toInt(), 3);
    EXPECT_EQ(got.first().second.value(QStringLiteral("text")).toString(), QStringLiteral("x"));
    EXPECT_EQ(all, QStringList({QStringLiteral("PHWantsSunslateNotification"), QStringLiteral("PHOtherNotification")}));

    // An observer whose context is gone hears nothing more.
    receiver.removeObserver(&context);
    ASSERT_TRUE(poster->postNotification(QStringLiteral("PHOtherNotification")));
    // Nothing is heard within the wait.
    QTest::qWait(300);
    EXPECT_EQ(all.size(), 2);
}

} // namespace
