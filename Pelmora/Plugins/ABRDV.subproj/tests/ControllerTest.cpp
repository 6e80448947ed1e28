// The controller: its saved status, discovery of other copies and the
// password the local metadata carries.

#include "ContactSharingFixture.h"

#include "platform/keychain/Keychain.h"
#include "platform/testmain/KeyringDaemon.h"
#include "WABSHPreferenceController.h"

#include "platform/dnssd/DnsSdBrowser.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/LogCapture.h"
#include "platform/ui/Alert.h"

#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// Stands for the program's contacts source list and sharing pane (by name):
// it records the rows it is asked to redraw, and refuses the pane.
class ControllerTestProgram : public QObject
{
    Q_OBJECT
public:
    QList<WFKNodePtr> redrawn;
    Q_INVOKABLE void reloadContactPluginNode(const WFKNodePtr &node) { redrawn << node; }
    Q_INVOKABLE bool addSharingPreferenceClient(QObject *) { return false; }
    WFKNodePtr selected;
    Q_INVOKABLE WFKNodePtr selectedNode() const { return selected; }
    int localSelections = 0;
    Q_INVOKABLE void selectLocalPluginNode() { ++localSelections; }
};

struct ControllerTestRegistration
{
    QString name;
    ControllerTestRegistration(QObject *object, const QString &className)
        : name(className)
    {
        platform::ClassRegistry::registerClass(name, [object] { return object; });
    }
    ~ControllerTestRegistration() { platform::ClassRegistry::unregisterClass(name); }
};

} // namespace

TEST(ContactSharingControllerTest, TheStatusComesFromTheMaskOrElseFromTheOlderKeys)
{
    auto &d = testDefaults();
    const struct
    {
        const char *name;
        QVariant mask;
        bool shareOwn, scanShared;
        qint64 status;
    } cases[] = {
        {"mask wins over the older keys", 1, true, false, 1},
        {"ShareOwnAB alone", QVariant(), true, false, 2},
        {"ScanSharedAB alone", QVariant(), false, true, 1},
        {"both", QVariant(), true, true, 3},
        {"neither", QVariant(), false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mask.isValid())
            d.setInteger(c.mask.toLongLong(), WABRDVDefaults::sharing.sharingStatusMask);
        else
            d.removeObjectForKey(WABRDVDefaults::sharing.sharingStatusMask);
        d.setBool(c.shareOwn, WABRDVDefaults::shareOwnAB);
        d.setBool(c.scanShared, WABRDVDefaults::scanSharedAB);
        EXPECT_EQ(WABRDVController::savedSharingStatus(), c.status);
    }
    d.removeObjectForKey(WABRDVDefaults::shareOwnAB);
    d.removeObjectForKey(WABRDVDefaults::scanSharedAB);
    d.setInteger(0, WABRDVDefaults::sharing.sharingStatusMask);
}

// A first launch of this release, with only the older keys stored: what
// they said runs again at launch (browsing here; the delayed start stores
// the status it starts).
TEST(ContactSharingControllerTest, ALaunchWithOnlyTheOlderKeysStartsWhatTheySaid)
{
    auto &d = testDefaults();
    d.removeObjectForKey(WABRDVDefaults::sharing.sharingStatusMask);
    d.setBool(false, WABRDVDefaults::shareOwnAB);
    d.setBool(true, WABRDVDefaults::scanSharedAB);
    {
        WABRDVController controller(QStringLiteral("older-keys-peer"));
        EXPECT_EQ(controller.sharingStatus(), 1);
        controller.applicationIsStarting();
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.objectForKey(WABRDVDefaults::sharing.sharingStatusMask).isValid(); },
                                    kSharingWaitMs));
        EXPECT_EQ(d.integerForKey(WABRDVDefaults::sharing.sharingStatusMask), 1);
        controller.stopSharingBrowser();
    }
    d.removeObjectForKey(WABRDVDefaults::scanSharedAB);
    d.removeObjectForKey(WABRDVDefaults::shareOwnAB);
    d.setInteger(0, WABRDVDefaults::sharing.sharingStatusMask);
}

TEST_F(ContactSharingFixture, DiscoveryIgnoresAServiceWithoutUniqueIdAndConnectsToAnother)
{
    owner->controller->startSharingServer();
    ASSERT_TRUE(owner->peer()->isStarted());
    client->controller->startSharingBrowser();
    platform::dnssd::DnsSdService service;
    service.name = WABRDVController::serviceNamePrefix + QStringLiteral("_nameless");
    service.type = WABRDVController::serviceType;
    service.address = QHostAddress(owner->address);
    service.port = owner->port;
    // The id finds the remembered password: a service that asks one is set
    // aside without it (one that asks none is connected without one).
    service.txt = {{QStringLiteral("password"), "1"}};
    client->controller->serviceFound(service);
    client->controller->serviceResolved(service);
    EXPECT_FALSE(client->controller->sharingServices().contains(service.name)) << "set aside, not kept";
    // Nothing comes of it within the wait: a service set aside is never connected to.
    QTest::qWait(200);
    EXPECT_FALSE(ownerAtClient());

    service.name = WABRDVController::serviceNamePrefix + QStringLiteral("_owner");
    service.txt = {{QStringLiteral("uniqueId"), owner->id().toUtf8()}, {QStringLiteral("password"), "0"}};
    client->controller->serviceFound(service);
    client->controller->serviceResolved(service);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->controller->pluginContactNode() != nullptr; }, kSharingWaitMs));
    const QVariantMap data = client->controller->pluginContactNode()->nodeData().toMap();
    EXPECT_EQ(data.value(QStringLiteral("UID")).toString(), owner->id());
    EXPECT_EQ(data.value(QStringLiteral("Name")).toString(), QStringLiteral("Owner's Contacts"));
    EXPECT_EQ(data.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABRDVController"));
}

// Two owners sharing: one "Shared AddressBooks" node, titled so in its
// windows too, counting them, with one child each.
TEST_F(ContactSharingFixture, TwoSharingPeersShowUnderOneSharedAddressBooksNode)
{
    ASSERT_TRUE(connect());
    const std::unique_ptr<ContactSharingCopy> second = connectedCopy(QStringLiteral("127.0.0.4"), QStringLiteral("second-"), true);
    ASSERT_TRUE(second);
    ASSERT_TRUE(waitForSharers(2));
    const WFKNodePtr node = client->controller->pluginContactNode();
    const QVariantMap data = node->nodeData().toMap();
    EXPECT_EQ(data.value(QStringLiteral("Name")).toString(), QStringLiteral("Shared AddressBooks"));
    EXPECT_EQ(data.value(QStringLiteral("WindowTitle")).toString(), QStringLiteral("Shared AddressBooks"));
    EXPECT_EQ(data.value(QStringLiteral("Tooltip")).toString(), QStringLiteral("List of shared address books"));
    EXPECT_EQ(data.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABRDVController"));
    EXPECT_EQ(node->children().size(), 2);
    client->peer()->stopPeer();
    second->peer()->stopPeer();
}

// A peer that only browses is connected but is no child of the "Shared
// AddressBooks" node; its node is filled all the same, ready for the day it
// shares.
TEST_F(ContactSharingFixture, APeerThatOnlyBrowsesGetsItsNodeFilledButIsNoChild)
{
    ASSERT_TRUE(connect());
    const std::unique_ptr<ContactSharingCopy> browsing = connectedCopy(QStringLiteral("127.0.0.5"), QStringLiteral("browsing-"), false);
    ASSERT_TRUE(browsing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->peer()->peerMetadatasForUniqueId(browsing->id()) != nullptr; }, kSharingWaitMs));
    EXPECT_EQ(client->controller->pluginContactNode(), ownerAtClient()->pluginNode()) << "one sharer: its own node";

    const std::unique_ptr<ContactSharingCopy> second = connectedCopy(QStringLiteral("127.0.0.4"), QStringLiteral("second-"), true);
    ASSERT_TRUE(second);
    ASSERT_TRUE(waitForSharers(2));
    const WFKNodePtr group = client->controller->pluginContactNode();
    ASSERT_EQ(group->children().size(), 2);
    const WABRDVPeerMetadataPtr browser = rdvMetadata(client->peer()->peerMetadatasForUniqueId(browsing->id()));
    ASSERT_TRUE(browser);
    for (const WFKNodePtr &child : group->children())
        EXPECT_NE(child, browser->pluginNode());
    const QVariantMap data = browser->pluginNode()->nodeData().toMap();
    EXPECT_EQ(data.value(QStringLiteral("UID")).toString(), browsing->id());
    EXPECT_EQ(data.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABRDVController"));
    EXPECT_FALSE(data.value(QStringLiteral("Name")).toString().isEmpty());
    client->peer()->stopPeer();
    second->peer()->stopPeer();
    browsing->peer()->stopPeer();
}

// A pong redraws the sharing peer's row with its new status; the source
// list is not rebuilt (it would close what the user opened in it).
TEST_F(ContactSharingFixture, APongRedrawsThePeersRowWithItsStatusAlone)
{
    ASSERT_TRUE(connect());
    ControllerTestProgram sources;
    ControllerTestRegistration registered(&sources, QStringLiteral("WABContactPluginController"));
    int rebuilt = 0;
    auto &center = platform::NotificationCenter::defaultCenter();
    const platform::ObserverToken token = center.addObserver(&sources, QStringLiteral("WABContactNodeChangedNotification"), nullptr,
        [&rebuilt](const platform::Notification &) { ++rebuilt; });

    client->peer()->pingPeers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sources.redrawn.isEmpty(); }, kSharingWaitMs));
    const WFKNodePtr node = ownerAtClient()->pluginNode();
    EXPECT_EQ(sources.redrawn, QList<WFKNodePtr>{node});
    EXPECT_EQ(node->nodeData().toMap().value(QStringLiteral("Status")).toInt(), int(WDOPKPeerMetadata::Answered));
    EXPECT_EQ(rebuilt, 0);
    center.removeObserver(token);
}

// What the controller hears of its peers is logged in the forms of its
// other messages: the connected peer's metadata, the reason of a disconnection.
TEST_F(ContactSharingFixture, ConnectionsAndDisconnectionsAreLogged)
{
    LogCapture log;
    ASSERT_TRUE(connect());
    EXPECT_TRUE(log.contains(QStringLiteral("WABRDVController: peer:didConnectToPeerWithPeerMetadatas: metadatas:<")));
    owner->peer()->stopPeer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ownerAtClient(); }, kSharingWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return log.contains(QStringLiteral("WABRDVController: peer:didDisconnectPeerWithPeerMetadatas:reason: reason:")
            + WDOPKDisconnectionReasonRemotePeerIsStopping);
    }, kSharingWaitMs));
}

// An owner that asks for a password: the request names the peer and its
// address, and our own contacts take the place of the peer's empty list
// while the sheet asks (only when the peer's node is the one shown). A
// lost sharing peer keeps its node selected.
TEST_F(ContactSharingFixture, APeerAskingForItsPasswordGivesTheSelectionBackToOurContacts)
{
    owner->controller->setSharingPassword(QStringLiteral("s3cret"));
    testDefaults().setBool(true, WABRDVDefaults::sharing.requirePassword);
    ASSERT_TRUE(connect());
    testDefaults().setBool(false, WABRDVDefaults::sharing.requirePassword);
    ControllerTestProgram sources;
    ControllerTestRegistration registered(&sources, QStringLiteral("WABContactPluginController"));
    QSignalSpy asked(client->controller.get(), &WABSHController::passwordRequested);
    const WFKNodePtr node = client->controller->pluginContactNode();

    const struct
    {
        const char *name;
        bool shown;
        int localSelections;
    } cases[] = {
        {"the peer's node shown", true, 1},
        {"another node shown", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        sources.localSelections = 0;
        sources.selected = c.shown ? node : WFKNodePtr();
        client->controller->pluginNodeSelectionDidChange(node);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, kSharingWaitMs));
        EXPECT_EQ(asked.first().at(1).toString(),
                  QStringLiteral("The peer \"Owner's Contacts\" (127.0.0.2:%1) requires a password to access shared contacts:").arg(owner->port));
        EXPECT_EQ(sources.localSelections, c.localSelections);
        EXPECT_FALSE(clientSnapshot());
        // Cancelled, the sheet leaves the peer's password and the selection alone.
        client->controller->passwordSheetDidEnd(ownerAtClient(), QString(), false, false);
        EXPECT_TRUE(ownerAtClient()->password().isEmpty());
        EXPECT_EQ(sources.localSelections, c.localSelections);
    }

    sources.localSelections = 0;
    sources.selected = node;
    client->controller->peerDidLostPeerConnectionWithPeerMetadatas(client->peer(), ownerAtClient());
    EXPECT_EQ(sources.localSelections, 0);
    EXPECT_EQ(client->controller->pluginContactNode(), node);
}

// The application refusing the pane is logged, and the pane serves all the same.
TEST_F(ContactSharingFixture, ARefusedPreferencesPaneIsLoggedAndKept)
{
    ControllerTestProgram sharingPane;
    ControllerTestRegistration registered(&sharingPane, QStringLiteral("WABSharingPreferenceController"));
    LogCapture log;
    client->controller->setupPreferences();
    EXPECT_TRUE(log.contains(QStringLiteral(
        "WABRDVController,setupPreferences can not register the contacts sharing preferences controller to WABSharingPreferenceController!")));
    EXPECT_TRUE(client->controller->prefController());
}

TEST_F(ContactSharingFixture, DroppingThePasswordRequirementClearsThePassword)
{
    owner->controller->setSharingPassword(QStringLiteral("secret"));
    testDefaults().setBool(true, WABRDVDefaults::sharing.requirePassword);
    owner->controller->startSharingServer();
    ASSERT_TRUE(owner->peer()->isStarted());
    const WABRDVPeerMetadataPtr local = rdvMetadata(owner->peer()->peerMetadata());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->password(), QStringLiteral("secret"));
    EXPECT_EQ(local->serviceTXTRecordData().value(QStringLiteral("password")), QByteArray("1"));
    testDefaults().setBool(false, WABRDVDefaults::sharing.requirePassword);
    owner->controller->peerDidCreateItsPeerMetadatas(owner->peer(), local);
    EXPECT_TRUE(local->password().isEmpty());
    EXPECT_EQ(local->serviceTXTRecordData().value(QStringLiteral("password")), QByteArray("0"));
}

// Sharing started again at launch, before anybody showed the pane: a
// required password is read from the keychain before the share opens, so
// peers are asked for it from the first moment.
TEST_F(ContactSharingFixture, ARequiredPasswordIsReadBeforeTheShareOpens)
{
    KeyringDaemon::startShared();
    const QString account = testDefaults().stringForKey(QStringLiteral("WDOPKPeerUniqueId"));
    QObject context;
    bool written = false;
    platform::Keychain::writePassword(QStringLiteral("Pelmora Contacts Sharing"), account, QStringLiteral("secret"), &context,
        [&written](const platform::Keychain::Result &result) { written = result.ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return written; }, kSharingWaitMs));
    testDefaults().setBool(true, WABRDVDefaults::sharing.requirePassword);
    owner->controller->startSharingServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner->peer()->isStarted(); }, kSharingWaitMs));
    const WABRDVPeerMetadataPtr local = rdvMetadata(owner->peer()->peerMetadata());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->password(), QStringLiteral("secret"));
    EXPECT_EQ(local->serviceTXTRecordData().value(QStringLiteral("password")), QByteArray("1"));
    bool deleted = false;
    platform::Keychain::deletePassword(QStringLiteral("Pelmora Contacts Sharing"), account, &context,
        [&deleted](const platform::Keychain::Result &) { deleted = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return deleted; }, kSharingWaitMs));
}

// An owner that withdraws its service stays connected but sends no more
// change sets: its snapshot goes, and its contacts are asked for again, as
// they are then, once it shares anew.
TEST_F(ContactSharingFixture, AWithdrawnServiceDropsTheSnapshotUntilTheOwnerSharesAgain)
{
    ASSERT_TRUE(connect());
    owner->controller->startSharingBrowser(); // the owner's peer runs on without sharing
    ASSERT_TRUE(loadOwnerContacts());
    const WCKRemotePersonPtr shownAnn = clientPerson(ann);
    ASSERT_TRUE(shownAnn);
    platform::dnssd::DnsSdService service;
    service.name = WABRDVController::serviceNamePrefix + QStringLiteral("_owner");
    service.type = WABRDVController::serviceType;
    service.address = QHostAddress(owner->address);
    service.port = owner->port;
    service.txt = {{QStringLiteral("uniqueId"), owner->id().toUtf8()}, {QStringLiteral("password"), "0"}};
    client->controller->serviceFound(service);

    owner->controller->stopSharingServer();
    ASSERT_TRUE(owner->peer()->isStarted());
    client->controller->serviceRemoved(service);
    ASSERT_TRUE(ownerAtClient()) << "still connected";
    EXPECT_FALSE(clientSnapshot());
    EXPECT_FALSE(ownerAtClient()->categoryController());
    EXPECT_FALSE(shownAnn->attachedRemoteAB()) << "the dropped snapshot's records are detached";
    EXPECT_FALSE(client->controller->pluginContactNode());

    // Changed while nobody could hear of it.
    ASSERT_TRUE(ann->setValueForProperty(QStringLiteral("Anna"), kABFirstNameProperty));
    ASSERT_TRUE(store->save());
    owner->controller->startSharingServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->controller->pluginContactNode() != nullptr; }, kSharingWaitMs));
    ASSERT_TRUE(loadOwnerContacts());
    ASSERT_TRUE(clientPerson(ann));
    EXPECT_EQ(clientPerson(ann)->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Anna"));
}

// A peer the pings marked lost is connected again when its node is shown,
// and is a fresh peer for the pings from then on.
TEST_F(ContactSharingFixture, ShowingALostPeerConnectsItAgainAndMakesItFresh)
{
    ASSERT_TRUE(connect());
    ownerAtClient()->setStatus(WDOPKPeerMetadata::Lost);
    ASSERT_TRUE(loadOwnerContacts());
    EXPECT_NE(ownerAtClient()->status(), WDOPKPeerMetadata::Lost);
    EXPECT_TRUE(clientPerson(ann));
}

TEST_F(ContactSharingFixture, APeerGoneBeforeTheSelectionShowsTheEmptyState)
{
    auto gone = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("UID"), QStringLiteral("no-such-peer")}});
    EXPECT_FALSE(client->controller->pluginNodeSelectionDidChange(gone));
    EXPECT_EQ(client->controller->selectedNode(), gone);
}

TEST(ContactSharingControllerTest, TheSharedNameIsTheOwnCardsName)
{
    // Without a card of one's own, the account's name: never an empty name.
    EXPECT_EQ(WABRDVController::defaultServerSharedName(nullptr),
              WABSHPreferenceController::ownerName(static_cast<const WCKAddressBook *>(nullptr)) + QStringLiteral("'s Shared Contacts"));
    EXPECT_FALSE(WABSHPreferenceController::ownerName(static_cast<const WCKAddressBook *>(nullptr)).isEmpty());
}


// The plug-in's status text is the name of the node the contacts source
// list shows; it has no status picture.
TEST_F(ContactSharingFixture, TheStatusTextNamesTheNodeTheSourceListShows)
{
    WABRDVController *controller = client->controller.get();
    const auto statusText = [controller] {
        QString text = QStringLiteral("unanswered");
        EXPECT_TRUE(QMetaObject::invokeMethod(controller, "statusContactString", Qt::DirectConnection, Q_RETURN_ARG(QString, text)));
        return text;
    };
    EXPECT_EQ(statusText(), QString());
    ControllerTestProgram sources;
    ControllerTestRegistration registered(&sources, QStringLiteral("WABContactPluginController"));
    EXPECT_EQ(statusText(), QString());
    sources.selected = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), QStringLiteral("Owner's Contacts")}});
    EXPECT_EQ(statusText(), QStringLiteral("Owner's Contacts"));
    QImage image(1, 1, QImage::Format_ARGB32);
    EXPECT_TRUE(QMetaObject::invokeMethod(controller, "statusContactImage", Qt::DirectConnection, Q_RETURN_ARG(QImage, image)));
    EXPECT_TRUE(image.isNull());
}

// The first start of sharing asks, in the contacts' own words, whether
// connected people may edit: either answer stores the choice and shares,
// disarming the question once the peer runs; Cancel leaves sharing off and
// the question armed.
TEST_F(ContactSharingFixture, TheFirstSharingQuestionNamesContactsAndCancelKeepsItArmed)
{
    const platform::AlertRequest expected = [] {
        platform::AlertRequest r;
        r.messageText = QStringLiteral("You are going to share your contacts to other people on the network.");
        r.informativeText = QStringLiteral(
            "By default, connected people are not allowed to modify your contacts remotely. This option can be changed in the "
            "Application \"Sharing\" Preferences.\n\nDo you want to allow connected people to edit your shared contacts?\n");
        r.buttons = {QStringLiteral("Don't Allow Edition"), QStringLiteral("Cancel"), QStringLiteral("Allow Edition")};
        return r;
    }();
    struct Case
    {
        const char *name;
        int button;
        bool shares;
        bool editing;
    };
    const Case cases[] = {{"cancel", 1, false, true}, {"don't allow", 0, true, false}, {"allow", 2, true, true}};
    int questions = 0;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        ++questions;
        EXPECT_EQ(request.messageText, expected.messageText);
        EXPECT_EQ(request.informativeText, expected.informativeText);
        EXPECT_EQ(request.buttons, expected.buttons);
        return platform::AlertAnswer{cases[questions - 1].button, false};
    });
    const auto noResponder = qScopeGuard([] { platform::Alert::setResponder({}); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testDefaults().setBool(true, WABRDVDefaults::sharing.firstSharing);
        testDefaults().setBool(true, WABRDVDefaults::sharing.allowEditing);
        const int before = questions;
        owner->controller->startSharingServer();
        EXPECT_EQ(questions, before + 1);
        EXPECT_EQ(bool(owner->controller->sharingStatus() & WABSHSharingStatus::sharing), c.shares);
        EXPECT_EQ(testDefaults().boolForKey(WABRDVDefaults::sharing.allowEditing), c.editing);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return owner->peer()->isStarted() == c.shares
                && testDefaults().boolForKey(WABRDVDefaults::sharing.firstSharing) == !c.shares;
        }, kSharingWaitMs));
        owner->controller->stopSharingServer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !owner->peer()->isStarted(); }, kSharingWaitMs));
    }
}

#include "ControllerTest.moc"
