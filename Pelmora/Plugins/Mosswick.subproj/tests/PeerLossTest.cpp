// What the tasks source list and the browser see of a peer whose tasks are
// fetched, that stops answering or that goes: the node's progress mark, the
// selection leaving a lost peer's node, a lost peer that is not listed
// disconnected, and a quick edit of a gone peer's task ended unsaved.

#include "BrowserFixture.h"

#include "platform/foundation/NotificationCenter.h"

#include "WABMosswickDetailsViewController.h"

#include <QScopeGuard>
#include <QSignalSpy>

// The tasks source list, as the controller reaches it by name: it records
// the calls and answers the node a test says is selected.
class PeerLossSourceList : public QObject
{
    Q_OBJECT

public:
    WFKNodePtr shown;
    QStringList calls;
    Q_INVOKABLE WFKNodePtr selectedNode() const { return shown; }
    Q_INVOKABLE void selectLocalPluginNode()
    {
        calls << QStringLiteral("local");
        shown.reset();
    }
    Q_INVOKABLE void startProgressAnimationForNode(const WFKNodePtr &node) { calls << QStringLiteral("start ") + nameOf(node); }
    Q_INVOKABLE void stopProgressAnimationForNode(const WFKNodePtr &node) { calls << QStringLiteral("stop ") + nameOf(node); }
    Q_INVOKABLE void reloadTaskPluginNode(const WFKNodePtr &node) { calls << QStringLiteral("redraw ") + nameOf(node); }
    static QString nameOf(const WFKNodePtr &node) { return node ? node->nodeData().toMap().value(QStringLiteral("Name")).toString() : QString(); }
};

class MosswickPeerLossTest : public MosswickBrowserTest
{
protected:
    PeerLossSourceList sources;

    void SetUp() override
    {
        MosswickBrowserTest::SetUp();
        platform::ClassRegistry::registerClass(QStringLiteral("WABTaskPluginController"), [this] { return &sources; });
    }
    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskPluginController"));
        MosswickBrowserTest::TearDown();
    }
    bool progressShown(const WABMosswickPeerMetadataPtr &peer) const
    {
        return peer->pluginTaskNode()->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool();
    }
};

TEST_F(MosswickPeerLossTest, TheNodeShowsItsProgressWhileThePeersTasksAreFetched)
{
    ASSERT_TRUE(connect());
    const WABMosswickPeerMetadataPtr record = ownerAtClient();
    ASSERT_TRUE(loadOwnerTasks());
    EXPECT_EQ(sources.calls, (QStringList{QStringLiteral("start Owner's Tasks"), QStringLiteral("stop Owner's Tasks")}));
    EXPECT_FALSE(progressShown(record));
}

// A pong comes every ping period: it redraws the peer's row with its status
// and rebuilds nothing, so what the user opened in the list stays open.
TEST_F(MosswickPeerLossTest, APongRedrawsThePeersRowAlone)
{
    ASSERT_TRUE(connect());
    int rebuilt = 0;
    QObject context;
    platform::NotificationCenter::defaultCenter().addObserver(&context, QStringLiteral("WABTaskNodeChangedNotification"), nullptr,
        [&rebuilt](const platform::Notification &) { ++rebuilt; });
    sources.calls.clear();
    client->peer()->pingPeers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sources.calls.contains(QStringLiteral("redraw Owner's Tasks")); }, kSharingWaitMs));
    EXPECT_EQ(ownerAtClient()->pluginTaskNode()->nodeData().toMap().value(QStringLiteral("Status")).toInt(),
              int(WDOPKPeerMetadata::Answered));
    EXPECT_EQ(rebuilt, 0);
}

TEST_F(MosswickPeerLossTest, ALostSharerKeepsItsNodeAndTheSelectionLeavesItOnlyWhenShown)
{
    ASSERT_TRUE(showOwner());
    const WABMosswickPeerMetadataPtr record = ownerAtClient();
    struct Case
    {
        const char *name;
        bool nodeShown;
        QStringList calls;
    };
    const Case cases[] = {
        {"another source selected", false, {QStringLiteral("stop Owner's Tasks")}},
        {"the peer's node selected", true, {QStringLiteral("stop Owner's Tasks"), QStringLiteral("local")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sources.calls.clear();
        sources.shown = c.nodeShown ? record->pluginTaskNode() : nullptr;
        record->setStatus(WDOPKPeerMetadata::Lost);
        client->controller->peerDidLostPeerConnectionWithPeerMetadatas(client->peer(), record);
        EXPECT_EQ(sources.calls, c.calls);
        // Still connected and listed, greyed as lost.
        EXPECT_EQ(ownerAtClient(), record);
        EXPECT_EQ(client->controller->pluginTaskNode(), record->pluginTaskNode());
        EXPECT_EQ(record->pluginTaskNode()->nodeData().toMap().value(QStringLiteral("Status")).toInt(), int(WDOPKPeerMetadata::Lost));
    }

    // Selecting the lost peer's node connects again and asks for its tasks.
    ASSERT_TRUE(loadOwnerTasks());
    EXPECT_NE(record->status(), WDOPKPeerMetadata::Lost);
}

TEST_F(MosswickPeerLossTest, ALostPeerThatIsNotListedIsDisconnected)
{
    ASSERT_TRUE(connect());
    // At the owner, the client only browses: nothing of it is listed.
    const WABMosswickPeerMetadataPtr browsing = clientAtOwner();
    ASSERT_NE(browsing, nullptr);
    ASSERT_FALSE(browsing->isSharing());
    browsing->setStatus(WDOPKPeerMetadata::Lost);
    owner->controller->peerDidLostPeerConnectionWithPeerMetadatas(owner->peer(), browsing);
    EXPECT_EQ(clientAtOwner(), nullptr);
    EXPECT_FALSE(sources.calls.contains(QStringLiteral("local")));
}

TEST_F(MosswickPeerLossTest, AQuickEditOfAGonePeersTaskEndsUnsaved)
{
    ASSERT_TRUE(showOwner());
    WABMosswickDetailsViewController *pane = browser()->detailsController();
    select({QStringLiteral("t2")});
    pane->quickEdit();
    ASSERT_TRUE(pane->isQuickEditing());
    auto *copy = qobject_cast<WBRKTodo *>(pane->editedOwner());
    ASSERT_NE(copy, nullptr);
    copy->setSummary(QStringLiteral("Groceries and bread"));

    owner->controller->stopSharingServer();
    // The browser lets go of the gone peer's tasks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ownerAtClient() && browser()->arrangedTasks().isEmpty(); }, kSharingWaitMs));
    EXPECT_FALSE(pane->isQuickEditing());
    EXPECT_EQ(pane->editedOwner(), nullptr);
    EXPECT_EQ(pane->editionStore(), nullptr);
    settle();
    EXPECT_EQ(pane->owner(), nullptr);
    EXPECT_EQ(ownerTask(QStringLiteral("t2"))->summary(), QStringLiteral("Groceries"));
}

// A peer that refuses a call for lack of the password: its node stops its
// progress mark and, when shown, is left for the local tasks while the
// password is asked for. The peer stays listed.
TEST_F(MosswickPeerLossTest, ARefusedCallStopsTheProgressAndGivesTheSelectionBackWhileThePasswordIsAsked)
{
    ASSERT_TRUE(showOwner());
    const WABMosswickPeerMetadataPtr record = ownerAtClient();
    QSignalSpy asked(client->controller.get(), &WABSHController::passwordRequested);
    const struct
    {
        const char *name;
        bool nodeShown;
        QStringList calls;
    } cases[] = {
        {"another source selected", false, {QStringLiteral("stop Owner's Tasks")}},
        {"the peer's node selected", true, {QStringLiteral("stop Owner's Tasks"), QStringLiteral("local")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sources.calls.clear();
        asked.clear();
        sources.shown = c.nodeShown ? record->pluginTaskNode() : nullptr;
        client->controller->authenticationDidFailWhenInvoking(client->peer(), WDOPKMessage{}, record);
        EXPECT_EQ(sources.calls, c.calls);
        EXPECT_FALSE(progressShown(record));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.first().at(1).toString().contains(QStringLiteral("requires a password to access shared tasks")));
        EXPECT_EQ(ownerAtClient(), record);
        EXPECT_EQ(client->controller->pluginTaskNode(), record->pluginTaskNode());
    }
}

#include "PeerLossTest.moc"
