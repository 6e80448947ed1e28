// The listener every test program runs with gives back, at a test's end, the
// process-wide state the test changed, so the next test starts from what the
// one before it started from.

#include "platform/testmain/TestIsolation.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(TestIsolation, ATestsDefaultsClassesWindowsEnvironmentAndQueuedCallsAreSettledAtItsEnd)
{
    const ::testing::TestInfo &test = *::testing::UnitTest::GetInstance()->current_test_info();
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("TestIsolationProbe");
    const QString kept = QStringLiteral("TestIsolationKept");
    defaults.setObject(QStringLiteral("before"), kept);
    auto shownBefore = std::make_unique<QWidget>();
    shownBefore->show();
    qputenv("PELMORA_ISOLATION_CHANGED", "before");
    qputenv("PELMORA_ISOLATION_REMOVED", "before");
    qunsetenv("PELMORA_ISOLATION_ADDED");

    testsupport::TestIsolation isolation;
    isolation.OnTestStart(test);
    defaults.setObject(QStringLiteral("left behind"), key);
    defaults.setObject(QStringLiteral("changed"), kept);
    platform::ClassRegistry::registerClass(QStringLiteral("TestIsolationProbeClass"), [] { return nullptr; });
    auto shownDuring = std::make_unique<QWidget>();
    shownDuring->show();
    bool delivered = false;
    QMetaObject::invokeMethod(qApp, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    QPointer<QObject> dropped = new QObject;
    dropped->deleteLater();
    qputenv("PELMORA_ISOLATION_CHANGED", "during");
    qunsetenv("PELMORA_ISOLATION_REMOVED");
    qputenv("PELMORA_ISOLATION_ADDED", "during");
    isolation.OnTestEnd(test);

    EXPECT_TRUE(delivered) << "a call the test queued must not reach the next test";
    EXPECT_TRUE(dropped.isNull());
    EXPECT_FALSE(defaults.objectForKey(key).isValid());
    EXPECT_EQ(defaults.objectForKey(kept).toString(), QStringLiteral("before"));
    EXPECT_FALSE(platform::ClassRegistry::isRegistered(QStringLiteral("TestIsolationProbeClass")));
    EXPECT_FALSE(shownDuring->isVisible());
    EXPECT_TRUE(shownBefore->isVisible());
    // Programs a later test starts inherit the environment.
    EXPECT_EQ(qgetenv("PELMORA_ISOLATION_CHANGED"), QByteArray("before"));
    EXPECT_EQ(qgetenv("PELMORA_ISOLATION_REMOVED"), QByteArray("before"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("PELMORA_ISOLATION_ADDED"));
    qunsetenv("PELMORA_ISOLATION_CHANGED");
    qunsetenv("PELMORA_ISOLATION_REMOVED");
    defaults.removeObjectForKey(kept);
}

} // namespace
