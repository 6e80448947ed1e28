#include "BrowserModules.h"

#include "WABCategoryPanelController.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventTableView.h"
#include "WABMapSearch.h"
#include "WABTaskCalendarMonthlyView.h"
#include "WABTaskTableView.h"

#include "WCLKEventCalendarAllDaysView.h"
#include "WCLKEventCalendarDaysView.h"
#include "WTKSplitView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include "MapStandIns.h"

namespace {

class GlueViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stores.event("Standup", QDate(2026, 3, 3), 9);
        ASSERT_TRUE(stores.save());
    }
    BrowserDefaults defaults{false};
    BrowserStores stores;
};

} // namespace

// A command from the hour grid climbs to the day/week view, which hands it
// to the browser, which hands navigation to its filter pane.
TEST_F(GlueViewsTest, NextMonthFromTheHourGridMovesTheNavigationCalendar)
{
    // In Month mode the calendar's arrows step by months; the browser may
    // still show its week page.
    EventModule browser(stores.events.get());
    browser.monthEventsActivated();
    browser.navigationCalendar()->setCalendarDate(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    browser.displayWeekActivated();

    QWidget *grid = browser.weekCalendarView()->daysView();
    EXPECT_EQ(platform::ResponderChain::targetForAction("nextMonth:", grid), browser.weekCalendarView());
    ASSERT_TRUE(platform::ResponderChain::sendAction("nextMonth:", nullptr, grid));
    EXPECT_EQ(browser.navigationCalendar()->calendarDate().date().month(), 4);

    // The all-day strip's commands go the same way; the browser's empty
    // hooks make a command it leaves to the module do nothing.
    QWidget *strip = browser.weekCalendarView()->allDaysView();
    ASSERT_TRUE(platform::ResponderChain::sendAction("previousMonth:", nullptr, strip));
    EXPECT_EQ(browser.navigationCalendar()->calendarDate().date().month(), 3);
    EXPECT_TRUE(platform::ResponderChain::sendAction("changeStatus:", nullptr, strip));
    ASSERT_TRUE(platform::ResponderChain::sendAction("delete:", nullptr, grid));
    EXPECT_EQ(browser.calls.deletes, 1);
}

// The calendar views retitle the export items for their kind; the lists
// leave them alone. Items the browser does not answer are disabled.
TEST_F(GlueViewsTest, ExportItemsAreRetitledByTheCalendarViews)
{
    EventModule events(stores.events.get());
    TaskModule tasks(stores.tasks.get());
    struct Case
    {
        const char *name;
        QWidget *view;
        const char *selected;
        const char *all;
    } cases[] = {
        {"event month", events.monthCalendarView(), "Selected Event(s)...", "All Event(s)..."},
        {"hour grid", events.weekCalendarView()->daysView(), "Selected Event(s)...", "All Event(s)..."},
        {"day strip", events.dayCalendarView()->allDaysView(), "Selected Event(s)...", "All Event(s)..."},
        {"task month", tasks.monthCalendarTaskView(), "Selected Task(s)...", "All Task(s)..."},
        {"event list", events.tableView(), "Export", "Export All"},
        {"task list", tasks.tableView(), "Export", "Export All"},
    };
    for (const Case &c : cases) {
        QAction exportItem(QStringLiteral("Export"));
        QAction exportAllItem(QStringLiteral("Export All"));
        platform::ResponderChain::bindAction(&exportItem, "export:");
        platform::ResponderChain::bindAction(&exportAllItem, "exportAll:");
        EXPECT_TRUE(platform::ResponderChain::validateAction(&exportItem, c.view)) << c.name;
        EXPECT_TRUE(platform::ResponderChain::validateAction(&exportAllItem, c.view)) << c.name;
        EXPECT_EQ(exportItem.text(), QString::fromLatin1(c.selected)) << c.name;
        EXPECT_EQ(exportAllItem.text(), QString::fromLatin1(c.all)) << c.name;
    }
    QAction label(QStringLiteral("Label"));
    platform::ResponderChain::bindAction(&label, "markTaskWithLabelActivated:");
    EXPECT_TRUE(platform::ResponderChain::validateAction(&label, tasks.monthCalendarTaskView()));
    // The event month view does not pass task labelling on.
    EXPECT_FALSE(platform::ResponderChain::validateAction(&label, events.monthCalendarView()));
}

// The category panel shows the browser's selected events while a calendar
// view has the focus and empties when the focus leaves it.
TEST_F(GlueViewsTest, CategoryPanelFollowsTheFocus)
{
    EventModule browser(stores.events.get());
    browser.monthEventsActivated();
    browser.navigationCalendar()->setCalendarDate(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    ASSERT_EQ(browser.arrangedObjects()->size(), 1);
    browser.setSelectedObjects(*browser.arrangedObjects());

    WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance();
    ASSERT_NE(panel, nullptr);
    QWidget window;
    auto *field = new QLineEdit(&window);
    browser.mainView()->setParent(&window);
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    browser.calendarButtonActivated();
    ASSERT_EQ(QApplication::focusWidget(), browser.monthCalendarView());
    EXPECT_EQ(panel->currentResponder(), browser.monthCalendarView());
    EXPECT_EQ(panel->model().records().size(), 1);
    EXPECT_EQ(panel->model().categoryType(), 16);

    field->setFocus();
    EXPECT_EQ(panel->currentResponder(), nullptr);
    EXPECT_TRUE(panel->model().records().isEmpty());

    // The event list takes part unless its browser says otherwise.
    browser.tableButtonActivated();
    EXPECT_EQ(panel->currentResponder(), static_cast<QObject *>(browser.tableView()));
    browser.mainView()->setParent(nullptr);
}

namespace {

class FakeDetails : public QObject
{
    Q_OBJECT
public:
    int quickEdits = 0;
    Q_INVOKABLE void quickEdit(QObject *) { ++quickEdits; }
};

} // namespace

// quickEdit: goes to the details pane while it shows; the details toggle
// lets the module collapse the pane a moment later.
TEST_F(GlueViewsTest, DetailsPaneHooks)
{
    TaskModule browser(stores.tasks.get());
    browser.quickEdit(nullptr); // no pane: a beep, nothing else
    FakeDetails details;
    auto *pane = new QWidget;
    browser.setDetailsViewController(&details, pane);
    EXPECT_EQ(browser.mainView()->widget(1), pane);
    ASSERT_TRUE(platform::ResponderChain::sendAction("quickEdit:", nullptr, browser.tableView()));
    EXPECT_EQ(details.quickEdits, 1);
    browser.setDetailsViewIsDisplayed(false);
    browser.quickEdit(nullptr);
    EXPECT_EQ(details.quickEdits, 1);

    browser.showHideDetailsActivated();
    EXPECT_EQ(browser.calls.collapses, 0);
    for (int wait = 0; wait < 40 && browser.calls.collapses == 0; ++wait)
        QTest::qWait(50);
    EXPECT_EQ(browser.calls.collapses, 1);
}

// The maps component is optional and found by name.
TEST(MapSearch, HandsTheLocationToTheComponentWhenPresent)
{
    EXPECT_FALSE(WABSearchMapAddress(QStringLiteral("1 Main Street")));

    FakeMaps maps;
    FakeMainWindow window;
    platform::ClassRegistry::registerClass(QStringLiteral("WABMapController"), [&maps] { return &maps; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [&window] { return &window; });
    EXPECT_TRUE(WABSearchMapAddress(QStringLiteral("1 Main Street")));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABMapController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABController"));
    EXPECT_EQ(window.contactsShown, 1);
    ASSERT_EQ(maps.searched.size(), 1);
    EXPECT_EQ(maps.searched[0], (QVariantMap{{QStringLiteral("Street"), QStringLiteral("1 Main Street")}}));
}

#include "GlueViewsTest.moc"
