// The controller: starting and stopping, the first-sharing question, the
// source-list nodes and menu, and what discovery does with found services.

#include "SharingFixture.h"

#include "WDOPKTlsIdentity.h"

#include "platform/ui/Alert.h"

#include <QMenu>
#include <QSignalSpy>

namespace {

struct ResponderScope
{
    int asked = 0;
    explicit ResponderScope(int answer)
    {
        platform::Alert::setResponder([this, answer](const platform::AlertRequest &) {
            ++asked;
            return platform::AlertAnswer{answer, false};
        });
    }
    ~ResponderScope() { platform::Alert::setResponder({}); }
};

} // namespace

class HalvernControllerTest : public SharingFixture
{
};

TEST_F(HalvernControllerTest, TheFirstSharingQuestionSetsEditingOrCancelsTheStart)
{
    const struct
    {
        const char *name;
        bool firstSharing;
        int answer;
        bool starts;
        bool allowsEditing;
        int asked;
    } cases[] = {
        {"allow", true, 2, true, true, 1},
        {"don't allow", true, 0, true, false, 1},
        {"cancel", true, 1, false, true, 1},
        {"asked once already", false, 0, true, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SharingCopy copy(QStringLiteral("127.0.0.4"), QStringLiteral("first-") + QLatin1String(c.name));
        testDefaults().setBool(c.firstSharing, WABHalvernDefaults::sharing.firstSharing);
        testDefaults().setBool(true, WABHalvernDefaults::sharing.allowEditing);
        ResponderScope responder(c.answer);
        copy.controller->startSharingServer();
        EXPECT_EQ(responder.asked, c.asked);
        EXPECT_EQ(copy.peer()->isStarted(), c.starts);
        EXPECT_EQ(bool(copy.controller->sharingStatus() & WABHalvernSharingStatus::sharing), c.starts);
        EXPECT_EQ(testDefaults().boolForKey(WABHalvernDefaults::sharing.allowEditing), c.allowsEditing);
        // Once the server started, the question is not asked again.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return testDefaults().boolForKey(WABHalvernDefaults::sharing.firstSharing) == (c.firstSharing && !c.starts);
        }, kSharingWaitMs));
        copy.controller->stopSharingServer();
    }
}

TEST_F(HalvernControllerTest, ThePeerRunsWhileEitherBitIsSetAndTheStatusIsRestoredAtStart)
{
    WABHalvernController &controller = *owner->controller;
    controller.startSharingServer();
    controller.startSharingBrowser();
    EXPECT_EQ(controller.sharingStatus(), 3);
    controller.stopSharingServer();
    EXPECT_EQ(controller.sharingStatus(), WABHalvernSharingStatus::browsing);
    EXPECT_TRUE(owner->peer()->isStarted());
    controller.stopSharingBrowser();
    EXPECT_EQ(controller.sharingStatus(), 0);
    EXPECT_FALSE(owner->peer()->isStarted());

    // Quitting saves the status; the next launch starts the browser after
    // 1 s and the server after 2 s.
    controller.startSharingServer();
    controller.startSharingBrowser();
    controller.applicationIsTerminating();
    EXPECT_EQ(testDefaults().integerForKey(WABHalvernDefaults::sharing.sharingStatusMask), 3);
    EXPECT_FALSE(owner->peer()->isStarted());
    controller.applicationIsStarting();
    // Within the browser's 1 s delay nothing has started yet.
    QTest::qWait(300);
    EXPECT_EQ(controller.sharingStatus(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.sharingStatus() == WABHalvernSharingStatus::browsing; }, 1500));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.sharingStatus() == 3; }, 2000));
    controller.applicationIsTerminating();

    testDefaults().setInteger(0, WABHalvernDefaults::sharing.sharingStatusMask);
    controller.applicationIsStarting();
    // Past both delays (1 s and 2 s): with nothing chosen nothing starts.
    QTest::qWait(2300);
    EXPECT_EQ(controller.sharingStatus(), 0);
}

TEST_F(HalvernControllerTest, TheTopNodeAndTheSubmenuFollowTheSharingPeers)
{
    // The client browses three copies: two share, one only browses.
    SharingCopy second(QStringLiteral("127.0.0.4"), QStringLiteral("second"));
    SharingCopy browser(QStringLiteral("127.0.0.5"), QStringLiteral("browser"));
    testDefaults().setObject(QStringLiteral("Shared Calendar"), WABHalvernDefaults::sharing.serverSharedName);
    WABHalvernController &c = *client->controller;
    QMenu menu;
    c.fillPluginMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("None"));
    EXPECT_FALSE(menu.actions().first()->isEnabled());

    ASSERT_TRUE(connect());
    // The owner's sharing status reaches the client with its metadata, maybe
    // after the connection itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.pluginEventNode() != nullptr; }, kSharingWaitMs));
    c.fillPluginMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().first()->data().toString(), owner->id());

    second.controller->startSharingServer();
    ASSERT_TRUE(client->peer()->connectToPeerAtAddress(second.address, second.port));
    // A copy that only browses serves nothing; it comes to the client,
    // whose peer its own connection to the owner started.
    browser.controller->startSharingBrowser();
    ASSERT_TRUE(client->peer()->isStarted());
    ASSERT_TRUE(browser.peer()->connectToPeerAtAddress(client->address, client->port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->peer()->connectedPeersMetadatas().size() == 3; }, kSharingWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return c.pluginEventNode() && c.pluginEventNode()->numberOfChildren() == 2;
    }, kSharingWaitMs));
    const QVariantMap group = c.pluginEventNode()->nodeData().toMap();
    EXPECT_EQ(group.value(QStringLiteral("Number")).toString(), QStringLiteral("2"));
    EXPECT_EQ(group.value(QStringLiteral("Name")).toString(), QStringLiteral("Shared Events"));
    c.fillPluginMenu(&menu);
    EXPECT_EQ(menu.actions().size(), 2);
    QStringList uids;
    for (const WFKNodePtr &child : c.pluginEventNode()->children())
        uids.append(child->nodeData().toMap().value(QStringLiteral("UID")).toString());
    EXPECT_TRUE(uids.contains(owner->id()));
    EXPECT_TRUE(uids.contains(second.id()));

    // A sharing peer that stops leaves one node; its copy is dropped.
    ASSERT_TRUE(loadOwnerCalendar());
    // The record (and so its model) is held here past its disconnection.
    const WABHalvernPeerMetadataPtr ownerRecord = ownerAtClient();
    WBRKRemoteEventManager *copy = clientCopy();
    owner->controller->stopSharingServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.pluginEventNode() && c.pluginEventNode()->numberOfChildren() == 0; }, kSharingWaitMs));
    EXPECT_EQ(c.pluginEventNode()->nodeData().toMap().value(QStringLiteral("UID")).toString(), second.id());
    EXPECT_FALSE(copy->isValid());
    second.controller->stopSharingServer();
    browser.controller->stopSharingBrowser();
}

// A browser that stops searching by itself takes the peers' nodes out of
// the source list.
TEST_F(HalvernControllerTest, ABrowserThatStopsSearchingTakesTheTopNodeAway)
{
    WABHalvernController &c = *client->controller;
    ASSERT_TRUE(connect());
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.pluginEventNode() != nullptr; }, kSharingWaitMs));
    QSignalSpy changes(&c, &WABSHController::pluginNodeChanged);
    c.sharingBrowserDidStopSearch();
    EXPECT_EQ(c.pluginEventNode(), nullptr);
    EXPECT_EQ(changes.count(), 1);
}

// Services the browser withdraws in one burst (a network gone) make the top
// node again once, after the burst, not once per service.
TEST_F(HalvernControllerTest, ServicesWithdrawnInABurstMakeTheTopNodeOnce)
{
    WABHalvernController &c = *client->controller;
    QSignalSpy changes(&c, &WABSHController::pluginNodeChanged);
    for (const char *name : {"first", "second", "third"}) {
        platform::dnssd::DnsSdService service;
        service.name = QStringLiteral("NV Event Sharing_") + QLatin1String(name);
        c.serviceFound(service);
    }
    ASSERT_EQ(c.sharingServices().size(), 3);
    changes.clear();
    for (const char *name : {"first", "second", "third"}) {
        platform::dnssd::DnsSdService service;
        service.name = QStringLiteral("NV Event Sharing_") + QLatin1String(name);
        c.serviceWithdrawn(service);
    }
    EXPECT_TRUE(c.sharingServices().isEmpty());
    EXPECT_EQ(changes.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() > 0; }, kSharingWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(HalvernControllerTest, AResolvedServiceIsConnectedByItsTxtRecordWhichIsNotTrusted)
{
    struct Case
    {
        const char *name;
        platform::dnssd::TxtRecord txt;
        QString address;
        bool connects;
        int level;
    };
    const QString ownerId = QStringLiteral("owner-") + QString::number(quintptr(this), 16);
    const QList<Case> cases{
        {"no unique id: set aside", {{QStringLiteral("password"), "1"}}, QStringLiteral("127.0.0.2"), false, 0},
        {"an IPv6 address", {{QStringLiteral("uniqueId"), ownerId.toUtf8()}, {QStringLiteral("password"), "1"}}, QStringLiteral("::1"), false, 0},
        {"our own id", {{QStringLiteral("uniqueId"), client->id().toUtf8()}, {QStringLiteral("password"), "0"}}, QStringLiteral("127.0.0.2"), false, 0},
        {"no password asked: none given", {{QStringLiteral("uniqueId"), ownerId.toUtf8()}, {QStringLiteral("password"), "0"}}, QStringLiteral("127.0.0.2"), true, 1},
        // The id only finds a remembered password: without one asked, none is needed.
        {"no password asked and no unique id: none given", {{QStringLiteral("password"), "0"}}, QStringLiteral("127.0.0.2"), true, 1},
        {"a password asked: the remembered one", {{QStringLiteral("uniqueId"), ownerId.toUtf8()}, {QStringLiteral("password"), "1"}}, QStringLiteral("127.0.0.2"), true, 2},
        // A server that shows another certificate than the pinned one gets no proof.
        {"the remembered one, its own certificate", {{QStringLiteral("uniqueId"), ownerId.toUtf8()}, {QStringLiteral("password"), "1"}}, QStringLiteral("127.0.0.2"), true, 2},
        {"the remembered one, another certificate", {{QStringLiteral("uniqueId"), ownerId.toUtf8()}, {QStringLiteral("password"), "1"}}, QStringLiteral("127.0.0.2"), true, 1},
    };
    testDefaults().setBool(true, WABHalvernDefaults::sharing.requirePassword);
    owner->controller->setSharingPassword(QStringLiteral("s3cret"));
    owner->controller->startSharingServer();
    testDefaults().setBool(false, WABHalvernDefaults::sharing.requirePassword);
    client->controller->startSharingBrowser();
    client->controller->setRememberedPassword(ownerId, QStringLiteral("s3cret"));
    client->controller->setPinnedCertificate(ownerId, QByteArray());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name).contains("its own certificate"))
            client->controller->setPinnedCertificate(ownerId, WDOPKTlsIdentity::loadOrCreate(owner->peer()->identityPath())->fingerprint());
        if (QByteArray(c.name).contains("another certificate"))
            client->controller->setPinnedCertificate(ownerId, QByteArray(32, 'x'));
        platform::dnssd::DnsSdService service;
        service.name = QStringLiteral("NV Event Sharing_") + QLatin1String(c.name);
        service.address = QHostAddress(c.address);
        service.port = owner->port;
        service.txt = c.txt;
        client->controller->serviceFound(service);
        client->controller->serviceResolved(service);
        if (c.connects) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return clientAtOwner() && clientAtOwner()->authenticationLevel() == c.level; }, kSharingWaitMs));
            // A sender below level 2 cannot drop itself at the owner: both sides let go.
            owner->peer()->disconnectFromPeer(clientAtOwner(), QString());
            client->peer()->disconnectFromPeer(ownerAtClient(), QString());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !clientAtOwner() && !ownerAtClient(); }, kSharingWaitMs));
        } else {
            // Nothing comes of it within the wait: the service is never connected to.
            QTest::qWait(300);
            EXPECT_FALSE(ownerAtClient());
        }
    }
}
