// A peer whose tasks the browser shows goes away and comes back: the
// browser and its filter pane let go of the peer's store when it goes (its
// groups and tasks die with it) and show the new store once it is back.

#include "BrowserFixture.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/FilterListHeadings.h"

#include "WABMosswickFilterController.h"

#include "WBRKTodoGroup.h"

#include <QPointer>
#include <QTableView>

class MosswickReconnectionTest : public MosswickBrowserTest
{
protected:
    void SetUp() override
    {
        MosswickBrowserTest::SetUp();
        testDefaults().setBool(true, WABMosswickDefaults::showCategoriesFilter);
    }

    WABMosswickFilterController *filter() const { return browser()->mosswickFilterController(); }

    // Shows the owner's tasks with the pane on screen, so that every change
    // is drawn as a user would see it.
    ::testing::AssertionResult showOwnerAndPane()
    {
        if (::testing::AssertionResult shown = showOwner(); !shown)
            return shown;
        if (!QTest::qWaitFor([&] { return filter()->groups().size() >= 6; }, kSharingWaitMs))
            return ::testing::AssertionFailure() << "the pane lists " << filter()->groups().size() << " rows";
        QWidget *pane = filter()->filterView();
        pane->resize(245, 520);
        pane->show();
        settle();
        return ::testing::AssertionSuccess();
    }

    // What the pane and the browser show of a peer that went: nothing, and
    // nothing of it is read (drawing the list reads every row).
    void expectNothingShown()
    {
        EXPECT_TRUE(filter()->groups().isEmpty());
        EXPECT_EQ(filter()->filterTableView()->model()->rowCount(), 0);
        EXPECT_TRUE(drawnHeadings(filter()->filterTableView()).isEmpty());
        EXPECT_FALSE(filter()->filterView()->grab().isNull());
        EXPECT_TRUE(browser()->arrangedTasks().isEmpty());
        EXPECT_EQ(rows()->rowCount(), 0);
    }

    // The owner's groups are listed again and filter the new copy.
    void expectGroupsOfTheNewStore()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedTasks().size() == 5; }, kSharingWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return filter()->groups().size() >= 6; }, kSharingWaitMs));
        WBRKTodoGroup *work = nullptr;
        for (WBRKTodoGroup *group : filter()->groups()) {
            EXPECT_EQ(group->managedObjectContext(), clientCopy()->managedObjectContext()) << group->name().toStdString();
            if (group->refUID() == QLatin1String("work"))
                work = group;
        }
        ASSERT_NE(work, nullptr);
        ASSERT_TRUE(filter()->selectGroup(work));
        EXPECT_EQ(summaries(browser()->arrangedTasks()), (QStringList{QStringLiteral("File the taxes"), QStringLiteral("Write the report")}));
        EXPECT_FALSE(filter()->filterView()->grab().isNull());
    }
};

TEST_F(MosswickReconnectionTest, APeerReleasedWhileShownLeavesAnEmptyPaneAndIsListedAgainWhenItIsBack)
{
    ASSERT_TRUE(showOwnerAndPane());

    // Nothing holds the owner's record: its model, store and groups go.
    QPointer<WABMosswickModel> model = ownerAtClient()->taskModel().get();
    owner->controller->stopSharingServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ownerAtClient() && !client->controller->pluginTaskNode(); }, kSharingWaitMs));
    settle();
    ASSERT_TRUE(model.isNull());
    expectNothingShown();

    owner->controller->startSharingServer();
    ASSERT_TRUE(client->peer()->connectToPeerAtAddress(owner->address, owner->port, QString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->controller->pluginTaskNode() != nullptr; }, kSharingWaitMs));
    ASSERT_TRUE(loadOwnerTasks());
    expectGroupsOfTheNewStore();
}

TEST_F(MosswickReconnectionTest, ALostPeersStoreGoesFromThePaneAndItsNextStoreIsListed)
{
    ASSERT_TRUE(showOwnerAndPane());
    const WABMosswickPeerMetadataPtr record = ownerAtClient();
    QPointer<QObject> store = clientCopy();

    // Two silent ticks of the ping: the peer is lost and its store dropped.
    record->setStatus(WDOPKPeerMetadata::Lost);
    client->controller->peerDidLostPeerConnectionWithPeerMetadatas(client->peer(), record);
    ASSERT_TRUE(store.isNull());
    settle();
    expectNothingShown();

    // A late pong: the same record is connected again and its tasks asked
    // for when its node is shown.
    record->setStatus(WDOPKPeerMetadata::Answered);
    client->controller->peerDidConnectToPeerWithPeerMetadatas(client->peer(), record);
    ASSERT_TRUE(loadOwnerTasks());
    expectGroupsOfTheNewStore();
}
