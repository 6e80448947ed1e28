// A peer whose events are shown stops answering: the events source list
// leaves its node for the local events; shown elsewhere, the selection stays.

#include "BrowserFixture.h"

#include "platform/foundation/ClassRegistry.h"

#include <QSignalSpy>

// The events source list, as the controller reaches it by name: it records
// the calls and answers the node a test says is selected.
class HalvernLostPeerSourceList : public QObject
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
    // The spinning asked of the list, in order: "start" or "stop" with the
    // node's name.
    QStringList progress;
    Q_INVOKABLE void startProgressAnimationForNode(const WFKNodePtr &node) { progress << QStringLiteral("start ") + nameOf(node); }
    Q_INVOKABLE void stopProgressAnimationForNode(const WFKNodePtr &node) { progress << QStringLiteral("stop ") + nameOf(node); }
    static QString nameOf(const WFKNodePtr &node)
    {
        return node ? node->nodeData().toMap().value(QStringLiteral("UID")).toString() : QString();
    }
};

class HalvernLostPeerTest : public HalvernBrowserTest
{
protected:
    HalvernLostPeerSourceList sources;

    void SetUp() override
    {
        HalvernBrowserTest::SetUp();
        platform::ClassRegistry::registerClass(QStringLiteral("WABEventPluginController"), [this] { return &sources; });
    }
    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventPluginController"));
        HalvernBrowserTest::TearDown();
    }
};

// Where the source list's selection is, and what the controller then asks
// of the list.
struct SelectionCase
{
    const char *name;
    bool nodeShown;
    QStringList calls;
};

QList<SelectionCase> selectionCases()
{
    return {
        {"another source selected", false, {}},
        {"the peer's node selected", true, {QStringLiteral("local")}},
    };
}

TEST_F(HalvernLostPeerTest, AShownLostPeerGivesTheSelectionBackToTheLocalEvents)
{
    ASSERT_TRUE(showOwner());
    const WABHalvernPeerMetadataPtr record = ownerAtClient();
    for (const SelectionCase &c : selectionCases()) {
        SCOPED_TRACE(c.name);
        sources.calls.clear();
        sources.shown = c.nodeShown ? record->pluginEventNode() : nullptr;
        record->setStatus(WDOPKPeerMetadata::Lost);
        client->controller->peerDidLostPeerConnectionWithPeerMetadatas(client->peer(), record);
        EXPECT_EQ(sources.calls, c.calls);
        // Still connected and listed.
        EXPECT_EQ(ownerAtClient(), record);
        EXPECT_EQ(client->controller->pluginEventNode(), record->pluginEventNode());
    }
}

// A peer that refuses our call for lack of the password stops spinning, and
// its node, when shown, is left for the local events while the sheet asks.
TEST_F(HalvernLostPeerTest, APeerWantingThePasswordGivesTheSelectionBackToTheLocalEvents)
{
    ASSERT_TRUE(showOwner());
    const WABHalvernPeerMetadataPtr record = ownerAtClient();
    QSignalSpy asked(client->controller.get(), &WABHalvernController::passwordRequested);
    WDOPKMessage refused;
    refused.type = QStringLiteral("peerWithPeerMetadatasAsksForPeerRemoteIcsData");
    for (const SelectionCase &c : selectionCases()) {
        SCOPED_TRACE(c.name);
        sources.calls.clear();
        sources.progress.clear();
        asked.clear();
        sources.shown = c.nodeShown ? record->pluginEventNode() : nullptr;
        client->controller->authenticationDidFailWhenInvoking(client->peer(), refused, record);
        EXPECT_EQ(sources.calls, c.calls);
        EXPECT_EQ(sources.progress, QStringList{QStringLiteral("stop ") + owner->id()});
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.first().at(1).toString().contains(QStringLiteral("requires a password")));
        // The peer stays connected and listed.
        EXPECT_EQ(ownerAtClient(), record);
        EXPECT_EQ(client->controller->pluginEventNode(), record->pluginEventNode());
    }
}

// A peer whose events have not come (here: a lost peer selected again)
// spins in the source list from the moment it is selected until they come.
// The list is told after its selection handler returned, never inside it.
TEST_F(HalvernLostPeerTest, APeerAwaitingItsEventsSpinsInTheSourceListUntilTheyCome)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientListsOwner() && client->controller->pluginNode(); }, kSharingWaitMs));
    const WABHalvernPeerMetadataPtr record = ownerAtClient();
    const WFKNodePtr node = record->pluginEventNode();
    sources.shown = node;
    sources.progress.clear();
    ASSERT_TRUE(QMetaObject::invokeMethod(client->controller.get(), "pluginEventNodeSelectionDidChange", Qt::DirectConnection,
                                          Q_ARG(WFKNodePtr, node)));
    EXPECT_TRUE(node->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
    EXPECT_TRUE(sources.progress.isEmpty()) << sources.progress.join(u'|').toStdString();

    const QStringList spun{QStringLiteral("start ") + owner->id(), QStringLiteral("stop ") + owner->id()};
    EXPECT_TRUE(QTest::qWaitFor([&] { return sources.progress.size() >= 2; }, kSharingWaitMs));
    EXPECT_EQ(sources.progress, spun);
    EXPECT_FALSE(node->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser()->isEditable(); }, kSharingWaitMs));
}

#include "LostPeerTest.moc"
