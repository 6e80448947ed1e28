#include "BrowserModules.h"

#include "WABArrayController.h"
#include "WABFilterRowDelegate.h"

#include "WBRKCalendarElementGroup.h"
#include "WFKCalendar.h"
#include "WTKEnhancedCalendarController.h"

#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class FilterPaneTest : public ::testing::Test
{
protected:
    BrowserDefaults defaults{false};
    BrowserStores stores;
};

QStringList rowNames(WABCalendarFilterController *filter)
{
    QStringList names;
    for (const QVariant &row : filter->filterArrayController()->arrangedObjects())
        names << dynamic_cast<WBRKCalendarElementGroup *>(row.value<QObject *>())->name();
    return names;
}

} // namespace

// The header and the all row are made once, in the in-memory store, and
// the all row is selected; it is named after the period on demand.
TEST_F(FilterPaneTest, BaseRowsAndTheirNames)
{
    TaskModule tasks(stores.tasks.get());
    WABCalendarFilterController *filter = tasks.filterController();
    EXPECT_EQ(rowNames(filter), (QStringList{"FILTER", "All Tasks"}));
    EXPECT_EQ(filter->filterArrayController()->selectionIndex(), 1);
    // The header at the top and the all row are 20 points high.
    QTableView *table = filter->filterTableView();
    for (int row : {0, 1})
        EXPECT_EQ(table->itemDelegate()->sizeHint(QStyleOptionViewItem(), table->model()->index(row, 0)).height(), 20);
    EXPECT_EQ(WABFilterRowDelegate::rowOf(filter->baseRows().header).selectable, false);
    EXPECT_EQ(WABFilterRowDelegate::rowOf(filter->baseRows().all).order, 9);
    filter->setupFilterNodes();
    EXPECT_EQ(rowNames(filter).size(), 2) << "set up twice, made once";
    EXPECT_EQ(filter->baseRows().all->persistentStore(), stores.tasks->inMemoryStore());

    struct Case
    {
        const char *mode;
        const char *name;
    } cases[] = {{"Month", "Month Tasks"}, {"Week", "Week Tasks"}, {"Day", "Day Tasks"}, {"All", "Day Tasks"}};
    for (const Case &c : cases) {
        tasks.modeActivated(QString::fromLatin1(c.mode));
        filter->filterArrayController()->setSelectionIndex(0);
        filter->setupPeriodAndFilters();
        EXPECT_EQ(filter->baseRows().all->name(), QString::fromLatin1(c.name)) << c.mode;
        EXPECT_EQ(filter->filterArrayController()->selectionIndex(), 1) << "the header is never left selected";
    }
    filter->setupAllAndFilters();
    EXPECT_EQ(filter->baseRows().all->name(), QStringLiteral("All Tasks"));

    EventModule events(stores.events.get());
    EXPECT_EQ(rowNames(events.filterController()), (QStringList{"FILTER", "All Events"}));
}

// A double click on a week number or a day switches the calendar to that
// period, records the date and so fetches it.
TEST_F(FilterPaneTest, DoubleClicksSwitchThePeriod)
{
    stores.event("Standup", QDate(2026, 3, 3), 9);
    stores.event("Review", QDate(2026, 3, 12), 9);
    ASSERT_TRUE(stores.save());
    EventModule events(stores.events.get());
    events.monthEventsActivated();
    WTKEnhancedCalendarView *calendar = events.navigationCalendar();
    calendar->setCalendarDate(QDateTime(QDate(2026, 3, 20), QTime(12, 0)));

    calendar->calendarController()->setDoubleClickCalendarDate(QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    events.filterController()->weekDoubleActivated();
    EXPECT_EQ(calendar->activateMode(), QStringLiteral("Week"));
    EXPECT_EQ(events.calls.recordedDates.constLast().date(), QDate(2026, 3, 3));
    QStringList shown;
    for (WBRKEvent *event : recordsOf<WBRKEvent>(events.arrangedObjects()))
        shown << event->summary();
    EXPECT_EQ(shown, QStringList{"Standup"});

    calendar->calendarController()->setDoubleClickCalendarDate(QDateTime(QDate(2026, 3, 12), QTime(12, 0)));
    events.filterController()->calendarDoubleActivated();
    EXPECT_EQ(calendar->activateMode(), QStringLiteral("Day"));
    ASSERT_EQ(events.arrangedObjects()->size(), 1);
    EXPECT_EQ(recordsOf<WBRKEvent>(events.arrangedObjects())[0]->summary(), QStringLiteral("Review"));
}

TEST_F(FilterPaneTest, StartModesAndSilentNavigationDate)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const char *modes[] = {"All", "Month", "Week", "Day", "All"};
    for (int index = 0; index <= 4; ++index) {
        defaults.setInteger(index, QStringLiteral("EventPeriodeIndex"));
        EventModule events(stores.events.get());
        events.filterController()->applicationIsStarting();
        EXPECT_EQ(events.navigationCalendar()->activateMode(), QString::fromLatin1(modes[index])) << index;
    }
    TaskModule tasks(stores.tasks.get());
    tasks.modeActivated(QStringLiteral("Month"));
    tasks.filterController()->applicationIsStarting();
    EXPECT_EQ(tasks.navigationCalendar()->activateMode(), QStringLiteral("All"));

    EventModule events(stores.events.get());
    events.monthEventsActivated();
    auto *filter = static_cast<WABEventFilterController *>(events.filterController());
    filter->setNavigationDate(QDateTime(QDate(2026, 7, 14), QTime(12, 0)));
    EXPECT_EQ(events.navigationCalendar()->calendarDate().date(), QDate(2026, 7, 14));
    EXPECT_EQ(events.calls.recordedDates.constLast().date(), QDate(2026, 7, 14));
    EXPECT_FALSE(events.arrangedObjects()->size() > 0) << "moved silently: nothing fetched";
}

// The time-zone button follows the event preferences.
TEST_F(FilterPaneTest, TimeZoneButtonFollowsThePreferences)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, QStringLiteral("3_EventTimeZoneSupport"));
    defaults.removeObjectForKey(QStringLiteral("3_LocalTimeZone"));
    EventModule events(stores.events.get());
    events.shouldApplyEventsPreferences(true);
    EXPECT_FALSE(events.tzButton()->isHidden());
    EXPECT_EQ(events.tzButton()->text(), QString::fromUtf8(WFKCalendar::defaultTimeZone().id()));
    defaults.setObject(QStringLiteral("Europe/Paris"), QStringLiteral("3_LocalTimeZone"));
    events.shouldApplyEventsPreferences(true);
    EXPECT_EQ(events.tzButton()->text(), QStringLiteral("Europe/Paris"));
    defaults.setBool(false, QStringLiteral("3_EventTimeZoneSupport"));
    events.shouldApplyEventsPreferences(true);
    EXPECT_TRUE(events.tzButton()->isHidden());
    defaults.removeObjectForKey(QStringLiteral("3_LocalTimeZone"));
}
