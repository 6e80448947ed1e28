// Discovery against a real avahi-daemon of the test's own: the owner's
// service is published with its TXT record and address, the client finds,
// resolves and connects to it, and neither lists its own service.

#include "SharingFixture.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/AvahiEnvironment.h"

#include "WABHalvernPreferenceController.h"

#include "platform/dnssd/DnsSdClient.h"
#include "platform/dnssd/DnsSdPublisher.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Alert.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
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

    // What the main window hears of the owner's service, in order.
    const QList<bool> &recordAnnouncements()
    {
        platform::NotificationCenter::defaultCenter().addObserver(&m_listener, QStringLiteral("WABSharingServiceNotification"),
            nullptr, [this](const platform::Notification &note) {
                m_announced << note.userInfo.value(QStringLiteral("SharingServiceActivated")).toBool();
            });
        return m_announced;
    }

    // The owner shares with its pane built, with no password; the
    // publication then waits its 5 s. (The pane is not loaded: that reads
    // the keychain, whose daemon the preference tests start themselves.)
    void startSharingWithThePane(WABHalvernPreferenceController *pane)
    {
        testDefaults().setBool(false, WABHalvernDefaults::sharing.requirePassword);
        pane->preferencesClientView();
        owner->controller->startSharingServer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return owner->controller->isPublishPending(); }, kSharingWaitMs));
    }

private:
    QObject m_listener;
    QList<bool> m_announced;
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

// A stop within the 5 s before the publication cancels it: the service never
// goes out, and the main window hears that it stopped.
TEST_F(HalvernDiscoveryTest, AStopBeforeThePublicationKeepsTheServiceOffTheNetwork)
{
    const QList<bool> &announced = recordAnnouncements();
    WABHalvernPreferenceController *pane = owner->controller->prefController();
    ASSERT_NO_FATAL_FAILURE(startSharingWithThePane(pane));
    EXPECT_EQ(pane->statusServerTextField()->text(),
        QStringLiteral("Sharing all events is active. Please stop sharing if you want to modify sharing settings."));
    owner->controller->stopSharingServer();
    EXPECT_FALSE(owner->controller->isPublishPending());
    EXPECT_EQ(announced, QList<bool>({true, false}));
    EXPECT_EQ(pane->statusServerTextField()->text(), QStringLiteral("Events Sharing is not active."));
}

// The name is taken on the network when the service goes out: the user is
// told, sharing stops, the pane says the start failed and unlocks, and the
// main window hears that no service runs.
TEST_F(HalvernDiscoveryTest, APublicationThatFailsIsToldAndStopsSharing)
{
    QList<platform::AlertRequest> alerts;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        alerts.append(request);
        return platform::AlertAnswer{0, false};
    });
    const auto restore = qScopeGuard([] { platform::Alert::setResponder({}); });
    const QList<bool> &announced = recordAnnouncements();
    WABHalvernPreferenceController *pane = owner->controller->prefController();
    ASSERT_NO_FATAL_FAILURE(startSharingWithThePane(pane));
    EXPECT_EQ(pane->shareEventsButton()->text(), QStringLiteral("Stop Events Sharing"));

    // Another program publishes the owner's service name first. Its record
    // may outlive the test in the daemon's cache; asking no password, it
    // makes no later browser read the keychain for it.
    platform::dnssd::DnsSdClient otherClient;
    ASSERT_TRUE(otherClient.isRunning()) << qPrintable(otherClient.error());
    platform::dnssd::DnsSdPublisher squatter(otherClient);
    QSignalSpy squatted(&squatter, &platform::dnssd::DnsSdPublisher::published);
    ASSERT_TRUE(squatter.publish(owner->peer()->sharingServerServiceName(), WABHalvernController::serviceType, 9,
        {{QStringLiteral("uniqueId"), "someone else"}, {QStringLiteral("password"), "0"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return squatted.count() > 0; }, kSharingWaitMs));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 20000));
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("Sharing your events failed!"));
    EXPECT_EQ(alerts.first().informativeText, QStringLiteral("You should try again in few minutes."));
    EXPECT_FALSE(owner->controller->sharingStatus() & WABHalvernSharingStatus::sharing);
    EXPECT_FALSE(owner->controller->isPublishPending());
    EXPECT_EQ(pane->statusServerTextField()->text(), QStringLiteral("Sharing did fail to start!"));
    EXPECT_EQ(pane->shareEventsButton()->text(), QStringLiteral("Start Events Sharing"));
    EXPECT_TRUE(pane->serviceNameTextField()->isEnabled());
    ASSERT_FALSE(announced.isEmpty());
    EXPECT_EQ(announced.first(), true);
    EXPECT_EQ(announced.last(), false);

    // A new start is a new service under a new name, which goes out.
    const QString failedName = owner->peer()->sharingServerServiceName();
    alerts.clear();
    owner->controller->startSharingServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner->controller->isPublishPending(); }, kSharingWaitMs));
    EXPECT_NE(owner->peer()->sharingServerServiceName(), failedName);
    owner->controller->stopSharingServer();
}
