// The controller on the shared sharing core with the task plug-in's keys:
// the saved status restarts what ran, discovery connects only to services
// that name a peer, and the source-list node follows the sharing peers.

#include "SharingFixture.h"

class MosswickControllerTest : public SharingFixture
{
};

TEST_F(MosswickControllerTest, TheSavedStatusMaskRestartsWhatRanAtQuit)
{
    const struct
    {
        qint64 mask;
        bool peerRuns;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mask);
        testDefaults().setInteger(c.mask, WABMosswickDefaults::sharingStatusMask);
        SharingCopy copy(QStringLiteral("127.0.0.4"), QStringLiteral("mask-%1").arg(c.mask));
        copy.controller->applicationIsStarting();
        EXPECT_TRUE(QTest::qWaitFor([&] { return copy.controller->sharingStatus() == c.mask; }, kSharingWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return copy.peer()->isStarted() == c.peerRuns; }, kSharingWaitMs));
        copy.controller->applicationIsTerminating();
        EXPECT_EQ(testDefaults().integerForKey(WABMosswickDefaults::sharingStatusMask), c.mask);
        EXPECT_FALSE(copy.peer()->isStarted());
    }
}

TEST_F(MosswickControllerTest, DiscoveryConnectsOnlyToAServiceThatNamesAnotherPeerOverIPv4)
{
    owner->controller->startSharingServer();
    ASSERT_TRUE(owner->peer()->isStarted());
    client->controller->startSharingBrowser();
    const QByteArray ownerId = owner->id().toUtf8();
    const struct
    {
        const char *name;
        platform::dnssd::TxtRecord txt;
        QString address;
        bool connects;
    } cases[] = {
        {"no uniqueId", {{QStringLiteral("password"), "0"}}, QStringLiteral("127.0.0.2"), false},
        {"an IPv6 address", {{QStringLiteral("uniqueId"), ownerId}, {QStringLiteral("password"), "0"}}, QStringLiteral("::1"), false},
        {"our own id", {{QStringLiteral("uniqueId"), client->id().toUtf8()}, {QStringLiteral("password"), "0"}}, QStringLiteral("127.0.0.2"), false},
        {"another peer, no password", {{QStringLiteral("uniqueId"), ownerId}, {QStringLiteral("password"), "0"}}, QStringLiteral("127.0.0.2"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform::dnssd::DnsSdService service;
        service.name = QStringLiteral("NV Task Sharing_") + QLatin1String(c.name);
        service.type = WABMosswickController::serviceType;
        service.address = QHostAddress(c.address);
        service.port = owner->port;
        service.txt = c.txt;
        client->controller->serviceFound(service);
        client->controller->serviceResolved(service);
        if (c.connects) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return ownerAtClient() != nullptr; }, kSharingWaitMs));
        } else {
            QTest::qWait(200);
            EXPECT_FALSE(ownerAtClient());
        }
    }
    // The owner's node is the plug-in's top node, named by its service name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->controller->pluginTaskNode() != nullptr; }, kSharingWaitMs));
    const QVariantMap data = client->controller->pluginTaskNode()->nodeData().toMap();
    EXPECT_EQ(data.value(QStringLiteral("UID")).toString(), owner->id());
    EXPECT_EQ(data.value(QStringLiteral("Name")).toString(), QStringLiteral("Owner's Tasks"));
    EXPECT_EQ(data.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABMosswickController"));
    // The owner stops sharing: no node is left.
    owner->controller->stopSharingServer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->controller->pluginTaskNode() == nullptr; }, kSharingWaitMs));
}
