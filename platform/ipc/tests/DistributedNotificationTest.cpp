// Notifications between programs of one user over the session bus.

#include "platform/ipc/DistributedNotificationCenter.h"

#include <QDBusConnection>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using platform::DistributedNotificationCenter;

TEST(DistributedNotifications, ReachObserversOfTheNameWithTheirValues)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    const QString connectionName = QStringLiteral("poster-") + QUuid::createUuid().toString(QUuid::Id128);
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    {
        DistributedNotificationCenter receiver;
        DistributedNotificationCenter poster(other);
        QObject context;
        QList<std::pair<QString, QVariantMap>> got;
        QStringList all;
        receiver.addObserver(&context, QStringLiteral("PHWantsSunslateNotification"),
                             [&](const QString &name, const QVariantMap &info) { got.append({name, info}); });
        receiver.addObserver(&context, QString(), [&](const QString &name, const QVariantMap &) { all.append(name); });

        ASSERT_TRUE(poster.postNotification(QStringLiteral("PHWantsSunslateNotification"),
                                            {{QStringLiteral("tag"), 3}, {QStringLiteral("text"), QStringLiteral("x")}}));
        ASSERT_TRUE(poster.postNotification(QStringLiteral("PHOtherNotification")));
        QTRY_COMPARE_WITH_TIMEOUT(all.size(), 2, 5000);
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got.first().first, QStringLiteral("PHWantsSunslateNotification"));
        EXPECT_EQ(got.first().second.value(QStringLiteral("tag")).toInt(), 3);
        EXPECT_EQ(got.first().second.value(QStringLiteral("text")).toString(), QStringLiteral("x"));
        EXPECT_EQ(all, QStringList({QStringLiteral("PHWantsSunslateNotification"), QStringLiteral("PHOtherNotification")}));

        // An observer whose context is gone hears nothing more.
        receiver.removeObserver(&context);
        ASSERT_TRUE(poster.postNotification(QStringLiteral("PHOtherNotification")));
        QTest::qWait(300);
        EXPECT_EQ(all.size(), 2);
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

} // namespace
