// Discovery against a real avahi-daemon of the test's own: the owner's
// service is published with its TXT record and address, the client finds,
// resolves and connects to it, and neither lists its own service.

#include "SharingFixture.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/AvahiEnvironment.h"

#include <QTcpServer>


class HalvernDiscoveryTest : public WithAvahi<SharingFixture>
{
protected:
    // The owner's service as the client found and resolved it.
    std::optional<platform::dnssd::DnsSdService> ownerService() const
    {
        for (const platform::dnssd::DnsSdService &service : client->controller->sharingServices())
            if (service.name == owner->peer()->sharingServerServiceName() && service.port != 0)
                return service;
        return std::nullopt;
    }
};

TEST_F(HalvernDiscoveryTest, TheOwnersServiceIsPublishedFoundResolvedToItsAddressAndConnected)
{
    testDefaults().setBool(false, WABHalvernDefaults::sharing.requirePassword);
    owner->controller->startSharingServer();
    ASSERT_TRUE(owner->peer()->isStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->controller->isPublishPending(); }, kSharingWaitMs));
    owner->controller->startSharingBrowser();
    client->controller->startSharingBrowser();

    // Published 5 s after the start, then found and resolved.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownerService().has_value(); }, 20000));
    const platform::dnssd::DnsSdService found = *ownerService();
    EXPECT_TRUE(found.name.startsWith(QStringLiteral("NV Event Sharing_")));
    EXPECT_EQ(found.port, owner->port);
    // The owner listens on its own address alone: that address is announced,
    // and the client connects to it.
    EXPECT_EQ(found.address, QHostAddress(owner->address));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerAtClient() && clientAtOwner(); }, kSharingWaitMs));
    EXPECT_EQ(found.txt.value(QStringLiteral("uniqueId")), owner->id().toUtf8());
    EXPECT_EQ(found.txt.value(QStringLiteral("password")), QByteArray("0"));
    // Sharing and browsing by the time the service went out.
    EXPECT_EQ(found.txt.value(QStringLiteral("sharingStatus")), QByteArray("3"));
    EXPECT_EQ(found.txt.value(QStringLiteral("remotePeerServiceName")), QByteArray("Owner's Events"));
    // The owner's own browser does not list its own service.
    QTest::qWait(500);
    EXPECT_FALSE(owner->controller->sharingServices().contains(owner->peer()->sharingServerServiceName()));

    // Stopping takes the service off the network.
    owner->controller->stopSharingServer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !client->controller->sharingServices().contains(found.name); }, 20000));
}

// Another program holds the owner's usual port: the owner listens on a free
// one, announces that one, and the client connects through it.
TEST_F(HalvernDiscoveryTest, AnOwnerWhosePortIsTakenAnnouncesThePortItListensOn)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress(owner->address), owner->port));
    testDefaults().setBool(false, WABHalvernDefaults::sharing.requirePassword);
    owner->controller->startSharingServer();
    ASSERT_TRUE(owner->peer()->isStarted());
    const qint32 listening = owner->peer()->listeningPortNumber();
    EXPECT_NE(listening, qint32(owner->port));
    client->controller->startSharingBrowser();

    ASSERT_TRUE(QTest::qWaitFor([&] { return ownerService().has_value(); }, 20000));
    EXPECT_EQ(ownerService()->port, listening);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerAtClient() && clientAtOwner(); }, kSharingWaitMs));
}
