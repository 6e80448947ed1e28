// A peer whose events the browser shows goes away and comes back: the
// browser and its filter pane let go of the peer's store when it goes (its
// groups and events die with it) and show the new store once it is back.

#include "BrowserFixture.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/FilterListHeadings.h"

#include "WABHalvernFilterController.h"

#include "WBRKEventGroup.h"
#include "WTKEnhancedCalendarView.h"

#include <QPointer>
#include <QTableView>

namespace {

QStringList groupNames(WABHalvernFilterController *filter)
{
    QStringList names;
    for (WBRKEventGroup *group : filter->groups())
        names << group->name();
    return names;
}

} // namespace

class HalvernReconnectionTest : public HalvernBrowserTest
{
protected:
    WABHalvernFilterController *filter() const { return browser()->halvernFilterController(); }

    // The pane on screen, so that every change is drawn as a user would see it.
    void showPane()
    {
        QWidget *pane = filter()->filterView();
        pane->resize(245, 520);
        pane->show();
        settle();
    }

    // What the pane and the browser show of a peer that went: nothing, and
    // nothing of it is read (drawing the list reads every row).
    void expectNothingShown()
    {
        EXPECT_TRUE(filter()->groups().isEmpty());
        EXPECT_EQ(filter()->filterTableView()->model()->rowCount(), 0);
        EXPECT_TRUE(drawnHeadings(filter()->filterTableView()).isEmpty());
        EXPECT_FALSE(filter()->filterView()->grab().isNull());
        EXPECT_TRUE(browser()->arrangedEvents().isEmpty());
        // A new date on the navigation calendar fetches nothing.
        filter()->calendarView()->setActivateMode(kWTKEnhancedCalendarMonthMode);
        filter()->calendarChanged();
        settle();
        EXPECT_TRUE(browser()->arrangedEvents().isEmpty());
        filter()->calendarView()->setActivateMode(kWTKEnhancedCalendarAllMode);
    }

    // The owner's groups are listed again and filter the new copy.
    void expectGroupsOfTheNewStore()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedEvents().size() == 5; }, kSharingWaitMs));
        settle();
        const QStringList names = groupNames(filter());
        EXPECT_TRUE(names.contains(QStringLiteral("Work"))) << names.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("Home")));
        EXPECT_TRUE(drawnHeadings(filter()->filterTableView()).contains(QStringLiteral("SHARED CATEGORIES")));
        for (WBRKEventGroup *group : filter()->groups()) {
            EXPECT_EQ(group->managedObjectContext(), clientCopy()->managedObjectContext()) << group->name().toStdString();
            if (group->name() == QLatin1String("Work")) {
                ASSERT_TRUE(filter()->selectGroup(group));
            }
        }
        EXPECT_EQ(summaries(browser()->arrangedEvents()), QStringList{QStringLiteral("Team meeting")});
        EXPECT_FALSE(filter()->filterView()->grab().isNull());
    }
};

TEST_F(HalvernReconnectionTest, APeerReleasedWhileShownLeavesAnEmptyPaneAndIsListedAgainWhenItIsBack)
{
    ASSERT_TRUE(showOwner());
    showPane();
    ASSERT_TRUE(groupNames(filter()).contains(QStringLiteral("Work")));

    // Nothing holds the owner's record: its model, store and groups go.
    QPointer<WABHalvernModel> model = ownerAtClient()->eventModel().get();
    ownerGoesAway();
    ASSERT_TRUE(model.isNull());
    expectNothingShown();

    ownerComesBack();
    expectGroupsOfTheNewStore();
}

TEST_F(HalvernReconnectionTest, ALostPeersStoreGoesFromThePaneAndItsNextStoreIsListed)
{
    ASSERT_TRUE(showOwner());
    showPane();
    const WABHalvernPeerMetadataPtr record = ownerAtClient();
    QPointer<QObject> store = clientCopy();

    // Two silent ticks of the ping: the peer is lost and its store dropped.
    record->setStatus(WDOPKPeerMetadata::Lost);
    client->controller->peerDidLostPeerConnectionWithPeerMetadatas(client->peer(), record);
    ASSERT_TRUE(store.isNull());
    expectNothingShown();

    // A late pong: the same record is connected again and its events asked
    // for when its node is shown.
    record->setStatus(WDOPKPeerMetadata::Answered);
    client->controller->peerDidConnectToPeerWithPeerMetadatas(client->peer(), record);
    ASSERT_TRUE(QMetaObject::invokeMethod(client->controller.get(), "pluginEventNodeSelectionDidChange",
                                          Qt::DirectConnection, Q_ARG(WFKNodePtr, record->pluginEventNode())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientCopy() && clientCopy()->isValid(); }, kSharingWaitMs));
    expectGroupsOfTheNewStore();
}
