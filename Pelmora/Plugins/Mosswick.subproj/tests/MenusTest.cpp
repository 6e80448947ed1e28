// The menus of the shared tasks browser: the application's items validated
// against the selection and the peer, the label menu of the peer's
// categories, and the plug-in's menu of sharing peers.

#include "BrowserFixture.h"

#include "WABMosswickDetailsViewController.h"

#include "WABCategoryPanelController.h"

#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QMenu>

namespace {

QStringList titles(const QMenu &menu)
{
    QStringList list;
    for (QAction *item : menu.actions())
        list << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return list;
}

} // namespace

class MosswickMenusTest : public MosswickBrowserTest
{
protected:
    bool enabled(const QByteArray &selector, const QVariant &data = {})
    {
        QAction item;
        item.setCheckable(true);
        item.setData(data);
        platform::ResponderChain::bindAction(&item, selector);
        return browser()->validateMenuItem(&item);
    }
};

TEST_F(MosswickMenusTest, ItemsFollowTheSelectionAndThePeer)
{
    ASSERT_TRUE(showOwner());
    select({});
    for (const QByteArray selector : {"edit:", "delete:", "completeTask:", "openInSeparateWindow:", "insertInLocalTasks:"})
        EXPECT_FALSE(enabled(selector)) << selector.constData();
    select({QStringLiteral("t1")});
    for (const QByteArray selector : {"edit:", "delete:", "completeTask:", "openInSeparateWindow:", "insertInLocalTasks:"})
        EXPECT_TRUE(enabled(selector)) << selector.constData();
    // The label of the task is ticked.
    QAction work;
    work.setCheckable(true);
    work.setData(QStringLiteral("work"));
    platform::ResponderChain::bindAction(&work, "markTaskWithLabelActivated:");
    EXPECT_TRUE(browser()->validateMenuItem(&work));
    EXPECT_TRUE(work.isChecked());
    // Not while the details pane quick-edits it.
    browser()->detailsController()->quickEdit();
    ASSERT_TRUE(browser()->detailsController()->isQuickEditing());
    EXPECT_FALSE(enabled("completeTask:"));
    browser()->detailsController()->finishEditing();
}

TEST_F(MosswickMenusTest, AReadOnlyPeerRefusesTheItemsThatChangeItsTasks)
{
    testDefaults().setBool(false, WABMosswickDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t1")});
    for (const QByteArray selector : {"edit:", "delete:", "completeTask:", "changePriority:"})
        EXPECT_FALSE(enabled(selector, 2)) << selector.constData();
    for (const QByteArray selector : {"openInSeparateWindow:", "copy:", "insertInLocalTasks:"})
        EXPECT_TRUE(enabled(selector)) << selector.constData();
    // Nor does a priority from the menu change it.
    QAction priority;
    priority.setData(1);
    browser()->changePriority(&priority);
    settle();
    EXPECT_EQ(ownerTask(QStringLiteral("t1"))->priority().toInt(), 4);
}

TEST_F(MosswickMenusTest, TheLabelMenuListsThePeersCategoriesAndSendsTheChoice)
{
    ASSERT_TRUE(showOwner());
    QMenu labels;
    browser()->fillLabelMenu(&labels);
    // "No Category" first, then the peer's categories by name.
    EXPECT_EQ(titles(labels), (QStringList{QStringLiteral("No Category"), QStringLiteral("Home"), QStringLiteral("Work")}));
    QAction *home = labels.actions().at(1);
    EXPECT_EQ(platform::ResponderChain::selectorOfAction(home), QByteArray("markTaskWithLabelActivated:"));
    select({QStringLiteral("t1"), QStringLiteral("t4")});
    browser()->markTaskWithLabelActivated(home);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return ownerTask(QStringLiteral("t1"))->primaryCategoryId() == QLatin1String("home")
            && ownerTask(QStringLiteral("t4"))->primaryCategoryId() == QLatin1String("home");
    }, kSharingWaitMs));
    // The categories window shows the labelled selection.
    WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentResponder(), browser()->tableView());
    // It never acts on a peer's tasks: the shared table offers it none.
    EXPECT_TRUE(panel->model().records().isEmpty());
}

TEST_F(MosswickMenusTest, ThePluginMenuListsTheSharingPeers)
{
    QMenu menu;
    client->controller->fillPluginMenu(&menu);
    EXPECT_EQ(titles(menu), QStringList{QStringLiteral("None (off)")});
    ASSERT_TRUE(showOwner());
    client->controller->fillPluginMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    const WFKNodePtr node = client->controller->pluginTaskNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(menu.actions().first()->data().toString(), node->nodeData().toMap().value(QStringLiteral("UID")).toString());
    EXPECT_EQ(menu.actions().first()->text(), node->nodeData().toMap().value(QStringLiteral("Name")).toString());
    // Choosing it gives the peer's node; an item of a peer gone gives none.
    EXPECT_EQ(client->controller->pluginMenuAction(menu.actions().first()), node);
    QAction gone(QStringLiteral("Gone"));
    gone.setData(QStringLiteral("no-such-peer"));
    EXPECT_EQ(client->controller->pluginMenuAction(&gone), nullptr);
}

// "t6" repeats daily in the category "home": its occurrences are labelled
// by their series.
class MosswickLabelledSeriesMenusTest : public MosswickDailyTaskTest
{
protected:
    QStringList moreTasks() const override
    {
        return {MosswickDailyTaskTest::moreTasks().first() + QStringLiteral("\nX-CATEGORYID:home")};
    }
};

TEST_F(MosswickLabelledSeriesMenusTest, AnOccurrenceTicksTheLabelOfItsSeries)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *occurrence = this->occurrence();
    ASSERT_NE(occurrence, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(occurrence)});
    for (const auto &[category, ticked] : {std::pair{"home", true}, {"work", false}}) {
        QAction item;
        item.setCheckable(true);
        item.setData(QString::fromLatin1(category));
        platform::ResponderChain::bindAction(&item, "markTaskWithLabelActivated:");
        EXPECT_TRUE(browser()->validateMenuItem(&item)) << category;
        EXPECT_EQ(item.isChecked(), ticked) << category;
    }
}
