// A peer whose events are shown stops answering: the events source list
// leaves its node for the local events; shown elsewhere, the selection stays.

#include "BrowserFixture.h"

#include "platform/foundation/ClassRegistry.h"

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
    Q_INVOKABLE void startProgressAnimationForNode(const WFKNodePtr &) {}
    Q_INVOKABLE void stopProgressAnimationForNode(const WFKNodePtr &) {}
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

TEST_F(HalvernLostPeerTest, AShownLostPeerGivesTheSelectionBackToTheLocalEvents)
{
    ASSERT_TRUE(showOwner());
    const WABHalvernPeerMetadataPtr record = ownerAtClient();
    const struct
    {
        const char *name;
        bool nodeShown;
        QStringList calls;
    } cases[] = {
        {"another source selected", false, {}},
        {"the peer's node selected", true, {QStringLiteral("local")}},
    };
    for (const auto &c : cases) {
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

#include "LostPeerTest.moc"
