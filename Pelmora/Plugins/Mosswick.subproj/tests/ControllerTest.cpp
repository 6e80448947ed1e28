// The controller on the shared sharing core with the task plug-in's keys:
// the saved status restarts what ran, discovery connects only to services
// that name a peer, and the source-list node follows the sharing peers.

#include "SharingFixture.h"

#include "WABMosswickArtwork.h"
#include "WDOPKHostNames.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Alert.h"

#include <QMenu>
#include <QScopeGuard>

class MosswickControllerTest : public SharingFixture
{
};

TEST_F(MosswickControllerTest, TheSavedStatusMaskRestartsWhatRanAtQuit)
{
    const struct
    {
        qint64 mask;
        bool peerRuns;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}}; // browsing alone serves nothing
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mask);
        testDefaults().setInteger(c.mask, WABMosswickDefaults::sharing.sharingStatusMask);
        SharingCopy copy(QStringLiteral("127.0.0.4"), QStringLiteral("mask-%1").arg(c.mask));
        copy.controller->applicationIsStarting();
        EXPECT_TRUE(QTest::qWaitFor([&] { return copy.controller->sharingStatus() == c.mask; }, kSharingWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return copy.peer()->isStarted() == c.peerRuns; }, kSharingWaitMs));
        copy.controller->applicationIsTerminating();
        EXPECT_EQ(testDefaults().integerForKey(WABMosswickDefaults::sharing.sharingStatusMask), c.mask);
        EXPECT_FALSE(copy.peer()->isStarted());
    }
}

TEST_F(MosswickControllerTest, DiscoveryConnectsOnlyToAServiceThatNamesAnotherPeerOverIPv4)
{
    owner->controller->startSharingServer();
    ASSERT_TRUE(owner->peer()->isStarted());
    client->controller->startSharingBrowser();
    // Browsing alone listens on no port: the first connection starts the peer.
    EXPECT_FALSE(client->peer()->isStarted());
    const QByteArray ownerId = owner->id().toUtf8();
    const struct
    {
        const char *name;
        platform::dnssd::TxtRecord txt;
        QString address;
        bool connects;
    } cases[] = {
        // The id finds the remembered password: a service that asks one is set aside without it.
        {"no uniqueId", {{QStringLiteral("password"), "1"}}, QStringLiteral("127.0.0.2"), false},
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
            // Nothing comes of it within the wait: the service is never connected to.
            QTest::qWait(200);
            EXPECT_FALSE(ownerAtClient());
        }
        EXPECT_EQ(client->peer()->isStarted(), c.connects);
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
    // The peer the connection started stops with the browser.
    client->controller->stopSharingBrowser();
    EXPECT_FALSE(client->peer()->isStarted());
}

// One sharing peer is listed by its own node; two or more under the group
// node "Shared Tasks" with their count, every node with the plug-in's image.
TEST_F(MosswickControllerTest, TheSourceListNodeIsThePeersOwnOrTheGroupOfSeveral)
{
    ASSERT_TRUE(connect());
    const QImage image = WABMosswickArtwork::image(WABMosswickArtwork::All16Mosswick);
    const auto expectPeerNode = [&](const WFKNodePtr &node, const QString &id, const QString &name) {
        ASSERT_NE(node, nullptr);
        const QVariantMap data = node->nodeData().toMap();
        EXPECT_EQ(data.value(QStringLiteral("UID")).toString(), id);
        for (const char *key : {"Name", "WindowTitle", "Tooltip"})
            EXPECT_EQ(data.value(QLatin1String(key)).toString(), name) << key;
        EXPECT_EQ(data.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABMosswickController"));
        EXPECT_EQ(data.value(QStringLiteral("Image")).value<QImage>(), image);
        EXPECT_EQ(data.value(QStringLiteral("Number")).toString(), QStringLiteral("0"));
        EXPECT_NE(data.value(QStringLiteral("Model")).value<QObject *>(), nullptr);
    };
    expectPeerNode(client->controller->pluginTaskNode(), owner->id(), QStringLiteral("Owner's Tasks"));

    // A second copy shares too.
    testDefaults().setObject(QStringLiteral("Second Tasks"), WABMosswickDefaults::sharing.serverSharedName);
    SharingCopy second(QStringLiteral("127.0.0.4"), QStringLiteral("second-") + QString::number(quintptr(this), 16));
    second.controller->startSharingServer();
    ASSERT_TRUE(client->peer()->connectToPeerAtAddress(second.address, second.port, QString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->controller->pluginTaskNode()
                                          && client->controller->pluginTaskNode()->numberOfChildren() == 2; },
                                kSharingWaitMs));
    const WFKNodePtr group = client->controller->pluginTaskNode();
    const QVariantMap data = group->nodeData().toMap();
    EXPECT_EQ(data.value(QStringLiteral("Name")).toString(), QStringLiteral("Shared Tasks"));
    EXPECT_EQ(data.value(QStringLiteral("Tooltip")).toString(), QStringLiteral("List computers sharing their tasks"));
    EXPECT_EQ(data.value(QStringLiteral("Number")).toInt(), 2);
    EXPECT_EQ(data.value(QStringLiteral("Number")).typeId(), QMetaType::Int);
    EXPECT_EQ(data.value(QStringLiteral("Search")).toString(), QString());
    EXPECT_FALSE(data.contains(QStringLiteral("UID")));
    EXPECT_EQ(data.value(QStringLiteral("Image")).value<QImage>(), image);
    QMap<QString, WFKNodePtr> children;
    for (const WFKNodePtr &child : group->children())
        children.insert(child->nodeData().toMap().value(QStringLiteral("Name")).toString(), child);
    ASSERT_EQ(children.keys(), (QStringList{QStringLiteral("Owner's Tasks"), QStringLiteral("Second Tasks")}));
    expectPeerNode(children.value(QStringLiteral("Second Tasks")), second.id(), QStringLiteral("Second Tasks"));
    // Selecting the group node asks nobody for tasks.
    EXPECT_EQ(client->controller->pluginTaskNodeSelectionDidChange(group), nullptr);
}

// The source list hears of each change of the controller's node from the
// controller itself: browsing stopped, the node is gone.
TEST_F(MosswickControllerTest, StoppingTheBrowserDropsTheNodeAndSaysSoAsTheController)
{
    ASSERT_TRUE(connect());
    QObject context;
    QList<std::pair<const void *, QObject *>> heard;
    platform::NotificationCenter::defaultCenter().addObserver(&context, QStringLiteral("WABTaskNodeChangedNotification"), nullptr,
        [&](const platform::Notification &note) { heard.append({note.sender, note.object.value<QObject *>()}); });
    client->controller->stopSharingBrowser();
    EXPECT_EQ(client->controller->pluginTaskNode(), nullptr);
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.last().first, client->controller.get());
    EXPECT_EQ(heard.last().second, client->controller.get());
}

// The first start of sharing asks whether peers may edit; browsing alone
// leaves the question armed, and Cancel keeps it armed.
TEST_F(MosswickControllerTest, TheFirstSharingQuestionWaitsForSharingItself)
{
    struct Case
    {
        const char *name;
        int button; // 0 "Don't Allow Edition", 1 "Cancel", 2 "Allow Edition"
        bool shares;
        bool editing;
    };
    const Case cases[] = {{"don't allow", 0, true, false}, {"cancel", 1, false, true}, {"allow", 2, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testDefaults().setBool(true, WABMosswickDefaults::sharing.firstSharing);
        testDefaults().setBool(true, WABMosswickDefaults::sharing.allowEditing);
        SharingCopy copy(QStringLiteral("127.0.0.4"), QStringLiteral("first-%1").arg(c.button));
        QStringList asked;
        platform::Alert::setResponder([&](const platform::AlertRequest &request) {
            asked << request.messageText;
            EXPECT_EQ(request.buttons, (QStringList{QStringLiteral("Don't Allow Edition"), QStringLiteral("Cancel"), QStringLiteral("Allow Edition")}));
            return platform::AlertAnswer{c.button, false};
        });
        const auto noResponder = qScopeGuard([] { platform::Alert::setResponder({}); });
        copy.controller->startSharingBrowser();
        EXPECT_FALSE(copy.peer()->isStarted()) << "browsing alone starts no server";
        EXPECT_TRUE(testDefaults().boolForKey(WABMosswickDefaults::sharing.firstSharing));
        copy.controller->startSharingServer();
        EXPECT_EQ(asked, QStringList{QStringLiteral("You are going to share your tasks to other people on the network.")});
        EXPECT_EQ(bool(copy.controller->sharingStatus() & WABSHSharingStatus::sharing), c.shares);
        EXPECT_EQ(copy.peer()->isStarted(), c.shares);
        EXPECT_EQ(testDefaults().boolForKey(WABMosswickDefaults::sharing.allowEditing), c.editing);
        // Disarmed once the peer has started, which it reports a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return testDefaults().boolForKey(WABMosswickDefaults::sharing.firstSharing) == !c.shares; },
            kSharingWaitMs));
        copy.controller->applicationIsTerminating();
    }
}

// A copy whose peer runs for browsing (its first connection started it)
// starts sharing on that same peer: the connection to the owner stays, and
// the owner hears the client's metadata refreshed from the settings of now.
// A connected peer whose service is withdrawn loses its sharing bit and its
// node, and stays connected.
TEST_F(MosswickControllerTest, SharingStartsOnThePeerBrowsingRunsAndAWithdrawnServiceDropsOnlyTheNode)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(client->peer()->isStarted());
    const WABMosswickPeerMetadataPtr clientRecord = clientAtOwner();
    ASSERT_TRUE(clientRecord);
    EXPECT_FALSE(clientRecord->isSharing());

    testDefaults().setObject(QStringLiteral("Client's Tasks"), WABMosswickDefaults::sharing.serverSharedName);
    testDefaults().setBool(false, WABMosswickDefaults::sharing.allowEditing);
    client->controller->startSharingServer();
    EXPECT_EQ(client->controller->sharingStatus(), WABSHSharingStatus::browsing | WABSHSharingStatus::sharing);
    const WABMosswickPeerMetadataPtr local = mosswickMetadata(client->peer()->peerMetadata());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->remotePeerServiceName(), QStringLiteral("Client's Tasks"));
    EXPECT_FALSE(local->remoteTodoManagerIsEditable());
    EXPECT_TRUE(local->isSharing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientAtOwner() && clientAtOwner()->isSharing(); }, kSharingWaitMs));
    EXPECT_EQ(clientAtOwner(), clientRecord) << "the peer was not restarted: the owner keeps its connection";
    EXPECT_EQ(clientAtOwner()->remotePeerServiceName(), QStringLiteral("Client's Tasks"));
    EXPECT_FALSE(clientAtOwner()->remoteTodoManagerIsEditable());

    // The owner's service goes from the network while its peer stays.
    platform::dnssd::DnsSdService service;
    service.name = QStringLiteral("NV Task Sharing_owner");
    service.type = WABMosswickController::serviceType;
    service.address = QHostAddress(owner->address);
    service.port = owner->port;
    service.txt = {{QStringLiteral("uniqueId"), owner->id().toUtf8()}, {QStringLiteral("password"), "0"}};
    client->controller->serviceFound(service);
    ASSERT_TRUE(client->controller->sharingServices().contains(service.name));
    ASSERT_TRUE(client->controller->pluginTaskNode());
    client->controller->serviceRemoved(service, true);
    EXPECT_FALSE(ownerAtClient()->isSharing());
    EXPECT_TRUE(client->controller->pluginTaskNode()) << "the node goes only when no more changes are coming";
    client->controller->serviceRemoved(service, false);
    EXPECT_FALSE(client->controller->pluginTaskNode());
    EXPECT_FALSE(client->controller->sharingServices().contains(service.name));
    ASSERT_TRUE(ownerAtClient()) << "still connected";

    // Sharing stops while browsing goes on: the peer keeps running.
    client->controller->stopSharingServer();
    EXPECT_TRUE(client->peer()->isStarted());
    client->controller->stopSharingBrowser();
    EXPECT_FALSE(client->peer()->isStarted());
}

// A peer's model makes its node before the peer's values fill it.
TEST(MosswickModelNode, AModelsNodeStartsAsSharedTasksWithThePluginsImage)
{
    WABMosswickModel model;
    const QVariantMap data = model.pluginNode()->nodeData().toMap();
    EXPECT_EQ(data.value(QStringLiteral("Name")).toString(), QStringLiteral("Shared Tasks"));
    EXPECT_EQ(data.value(QStringLiteral("Tooltip")).toString(), QStringLiteral("Shared Tasks"));
    EXPECT_EQ(data.value(QStringLiteral("Number")).toString(), QStringLiteral("0"));
    EXPECT_EQ(data.value(QStringLiteral("Image")).value<QImage>(), WABMosswickArtwork::image(WABMosswickArtwork::All16Mosswick));
    EXPECT_EQ(data.value(QStringLiteral("Model")).value<QObject *>(), &model);
    EXPECT_EQ(data.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABMosswickController"));
    EXPECT_EQ(model.pluginNode(), model.pluginNode());
}

// A peer that publishes no name is listed, in the source list and the
// plug-in's menu, by its host name once that is looked up, and by its address
// until then and when it has none. (Peers never connect to 127.0.0.1: the
// owner's record takes that address, which has a name, after connecting.)
TEST_F(MosswickControllerTest, APeerPublishingNoNameIsListedByItsHostName)
{
    ASSERT_TRUE(connect());
    const WABMosswickPeerMetadataPtr record = ownerAtClient();
    record->setRemotePeerServiceName(QString());
    const auto listedName = [&] {
        const WFKNodePtr node = client->controller->pluginTaskNode();
        return node ? node->nodeData().toMap().value(QStringLiteral("Name")).toString() : QString();
    };
    const auto menuName = [&] {
        QMenu menu;
        client->controller->fillPluginMenu(&menu);
        return menu.actions().isEmpty() ? QString() : menu.actions().first()->text();
    };
    const struct
    {
        QString address;
        QString named; // once looked up
    } cases[] = {
        {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.2")},
        {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        record->setIpAddress(c.address);
        client->controller->updatePluginNode();
        const QString first = listedName();
        EXPECT_TRUE(first == c.address || first == c.named) << first.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return WDOPKHostNames::sharedInstance()->isResolved(c.address); }, kSharingWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return listedName() == c.named; }, kSharingWaitMs)) << listedName().toStdString();
        EXPECT_EQ(menuName(), c.named);
    }
}
