// Publishing, browsing and resolving against a real avahi-daemon of the
// test's own: its own system bus, and a network namespace with a multicast
// interface. Where the machine does not allow that, the test says why it
// skipped.

#include "platform/dnssd/DnsSdBrowser.h"
#include "platform/dnssd/DnsSdClient.h"
#include "platform/dnssd/DnsSdPublisher.h"
#include "platform/testmain/AvahiDaemon.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::dnssd;

namespace {

const QString kType = QStringLiteral("_nvhalvern3._tcp");
constexpr int kWaitMs = 15000;

class AvahiDaemonTest : public ::testing::Test
{
protected:
    AvahiDaemon daemon;

    void SetUp() override
    {
        if (const QString why = daemon.start(kWaitMs); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
};

} // namespace

TEST_F(AvahiDaemonTest, PublishBrowseResolveAndTellOwnServicesApart)
{
    DnsSdClient ours;
    DnsSdClient theirs;
    ASSERT_TRUE(ours.isRunning()) << qPrintable(ours.error());
    ASSERT_TRUE(theirs.isRunning()) << qPrintable(theirs.error());

    DnsSdPublisher ownService(ours);
    QSignalSpy ownPublished(&ownService, &DnsSdPublisher::published);
    ASSERT_TRUE(ownService.publish(QStringLiteral("NV Event Sharing_own"), kType, 6303, {{QStringLiteral("uniqueId"), "own"}}));
    DnsSdPublisher otherService(theirs);
    QSignalSpy otherPublished(&otherService, &DnsSdPublisher::published);
    ASSERT_TRUE(otherService.publish(QStringLiteral("NV Event Sharing_other"), kType, 6304,
        {{QStringLiteral("uniqueId"), "other - id"}, {QStringLiteral("password"), "1"}, {QStringLiteral("protocolVersion"), "1"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownPublished.count() && otherPublished.count(); }, kWaitMs));

    DnsSdBrowser browser(ours);
    QList<DnsSdService> found;
    QObject::connect(&browser, &DnsSdBrowser::serviceFound, [&](const DnsSdService &s) { found.append(s); });
    ASSERT_TRUE(browser.browse(kType));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        int names = 0;
        for (const DnsSdService &s : found)
            names += s.name.endsWith(QStringLiteral("_own")) || s.name.endsWith(QStringLiteral("_other"));
        return names >= 2;
    }, kWaitMs));
    DnsSdService other;
    for (const DnsSdService &s : found) {
        if (s.name == QStringLiteral("NV Event Sharing_own")) {
            EXPECT_TRUE(s.isOwnService);
        }
        if (s.name == QStringLiteral("NV Event Sharing_other")) {
            EXPECT_FALSE(s.isOwnService);
            other = s;
        }
    }
    ASSERT_FALSE(other.name.isEmpty());

    QSignalSpy resolved(&browser, &DnsSdBrowser::resolved);
    browser.resolve(other);
    ASSERT_TRUE(resolved.wait(kWaitMs));
    const auto service = resolved.first().first().value<DnsSdService>();
    EXPECT_EQ(service.port, 6304);
    EXPECT_EQ(service.txt.value(QStringLiteral("uniqueId")), QByteArray("other - id"));
    EXPECT_EQ(service.txt.value(QStringLiteral("password")), QByteArray("1"));
    EXPECT_FALSE(service.address.isNull());

    // A service that leaves is reported gone.
    QSignalSpy removed(&browser, &DnsSdBrowser::serviceRemoved);
    otherService.unpublish();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QList<QVariant> &args : removed)
            if (args.first().value<DnsSdService>().name == QStringLiteral("NV Event Sharing_other"))
                return true;
        return false;
    }, kWaitMs));
}
