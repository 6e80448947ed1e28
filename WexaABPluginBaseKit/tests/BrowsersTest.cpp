#include "BrowserModules.h"

#include "WABArrayController.h"
#include "WABBrowserGroupView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABExportPanel.h"
#include "WABHBox.h"
#include "WABMetalButton.h"
#include "WABMetalToggleButton.h"
#include "WABTaskCalendarMonthlyView.h"

#include "WTKCalendarMatrix.h"
#include "WTKColumnsManagement.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKMetalTextField.h"
#include "WTKPopUpButton.h"
#include "WTKSplitView.h"
#include "WTKTableView.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include "platform/testmain/GalleryHelper.h"

#include <libical/ical.h>

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QToolButton>

#include "WTKMetalRollOverButton.h"
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class BrowsersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stores.task("Write report", QDate(2026, 3, 3));
        stores.task("Call plumber", QDate(2026, 3, 5));
        stores.task("April taxes", QDate(2026, 4, 20));
        stores.event("Standup", QDate(2026, 3, 3), 9);
        stores.event("Lunch", QDate(2026, 3, 5), 12, 2);
        stores.event("Dentist", QDate(2026, 3, 20), 15);
        ASSERT_TRUE(stores.save());
    }

    // Moves the navigation calendar to a mode and date; the filter pane then
    // fetches that period into the browser.
    static void showPeriod(WABCalendarBrowser &browser, const QString &mode, const QDate &date = kMarch4)
    {
        browser.modeActivated(mode);
        browser.navigationCalendar()->setCalendarDate(QDateTime(date, QTime(12, 0)));
    }

    static QStringList summaries(const WABCalendarBrowser &browser)
    {
        QStringList names;
        for (WBRKCalendarElement *record : recordsOf<WBRKCalendarElement>(browser.arrangedObjects()))
            names << record->summary();
        names.sort();
        return names;
    }

    BrowserDefaults defaults{true};
    BrowserStores stores;
};

} // namespace

TEST_F(BrowsersTest, BarHoldsTheRemoveButtonOnlyWhenEnabled)
{
    for (bool enabled : {true, false}) {
        BrowserDefaults set(enabled);
        TaskModule tasks(stores.tasks.get());
        EventModule events(stores.events.get());
        for (WABCalendarBrowser *browser : {static_cast<WABCalendarBrowser *>(&tasks),
                                            static_cast<WABCalendarBrowser *>(&events)}) {
            EXPECT_EQ(browser->removeButton() != nullptr, enabled);
            QList<QWidget *> bar;
            for (QObject *child : browser->hbox()->children())
                if (child->isWidgetType())
                    bar << static_cast<QWidget *>(child);
            QList<QWidget *> expected{browser->addButton()};
            if (enabled)
                expected << browser->removeButton();
            expected << browser->actionsButton() << browser->searchFoundTextField();
            EXPECT_EQ(bar, expected) << "enabled " << enabled;
            EXPECT_FALSE(browser->addButton()->isEnabled());
            if (enabled) {
                EXPECT_FALSE(browser->removeButton()->isEnabled());
            }
        }
    }
}

TEST_F(BrowsersTest, ViewTreeAndStatusSegments)
{
    EventModule events(stores.events.get());
    EXPECT_EQ(events.mainView()->widget(0), events.middleSplitView());
    EXPECT_EQ(events.calendarTabView()->count(), 4);
    EXPECT_EQ(events.pageView(1), events.monthCalendarView());
    EXPECT_EQ(events.pageView(2), events.weekCalendarView());
    EXPECT_EQ(events.pageView(3), events.dayCalendarView());
    EXPECT_EQ(events.groupView()->leftButtons(),
              (QList<QWidget *>{events.tableButton(), events.calendarButton()}));
    EXPECT_EQ(events.groupView()->rightButtons(),
              (QList<QWidget *>{events.hideDetailsButton(), static_cast<QWidget *>(events.tzButton())}));
    EXPECT_EQ(events.searchTextFieldPlaceHolderString(), QStringLiteral("Search Events"));

    TaskModule tasks(stores.tasks.get());
    EXPECT_EQ(tasks.calendarTabView()->count(), 2);
    EXPECT_EQ(tasks.pageView(1), tasks.monthCalendarTaskView());
    EXPECT_EQ(tasks.pageView(2), nullptr);

    // Without the task month view the list stands alone and the toggles
    // do nothing.
    BrowserDefaults noMonth(true, false);
    TaskModule listOnly(stores.tasks.get());
    EXPECT_EQ(listOnly.calendarTabView(), nullptr);
    EXPECT_EQ(listOnly.tableButton(), nullptr);
    EXPECT_EQ(listOnly.groupView()->contentView(), static_cast<QWidget *>(listOnly.tableView()));
    listOnly.calendarButtonActivated();
    listOnly.displayMonthActivated();
    EXPECT_EQ(listOnly.state().page(), 0);
}

// The list's box: its title drawn in the 16-point title row between the
// list/calendar toggles (left) and the details and time-zone buttons
// (right), the status segments in the 22-point strip under it, the list
// or calendar below.
TEST_F(BrowsersTest, TheBoxDrawsItsTitleAboveTheStripOfStatusSegments)
{
    EventModule events(stores.events.get());
    WABBrowserGroupView *box = events.groupView();
    const auto frame = [box](QWidget *view) { return QRect(view->mapTo(box, QPoint(0, 0)), view->size()); };
    EXPECT_EQ(frame(events.tableButton()).topLeft(), QPoint(0, 0));
    EXPECT_EQ(frame(events.calendarButton()).left(), events.tableButton()->width());
    EXPECT_EQ(frame(events.hideDetailsButton()).right(), box->width() - 1) << "the first right button is the rightmost";
    const QRect segments = frame(events.statusSegmentControl());
    EXPECT_EQ(segments.left(), 6);
    EXPECT_GE(segments.top(), 17);
    EXPECT_LE(segments.bottom(), 17 + WABBrowserGroupView::kHeaderHeight);
    // Over the strip's bottom line, as the group view places it.
    EXPECT_EQ(frame(box->contentView()).top(), 16 + WABBrowserGroupView::kHeaderHeight);

    // The title is drawn in the row, centred: dark ink there only once set.
    const auto inkInTitle = [box] {
        const QImage image = box->grab().toImage();
        int ink = 0;
        for (int y = 1; y < 15; ++y)
            for (int x = box->width() / 2 - 60; x < box->width() / 2 + 60; ++x)
                ink += qGray(image.pixel(x, y)) < 150;
        return ink;
    };
    box->setTitle(QString());
    EXPECT_EQ(inkInTitle(), 0);
    box->setTitle(QStringLiteral("Events (3/2/26 - 3/8/26)"));
    EXPECT_GT(inkInTitle(), 20);
    EXPECT_EQ(box->accessibleDescription(), QStringLiteral("Events (3/2/26 - 3/8/26)"));
}

// The period commands drive the real views: the page, the toggles, the
// navigation calendar's mode and every calendar view's reload lock.
TEST_F(BrowsersTest, EventModeCommandsLockAndShowTheViews)
{
    EventModule browser(stores.events.get());
    struct Case
    {
        const char *name;
        void (EventModule::*command)();
        int page;
        bool month, week, day; // locked
        const char *mode;
    } cases[] = {
        {"month mode", &EventModule::monthEventsActivated, 0, false, true, true, "Month"},
        {"calendar shows the month", nullptr, 1, false, true, true, "Month"},
        {"week mode", &EventModule::weekEventsActivated, 1, true, false, true, "Week"},
        {"day mode", &EventModule::dayEventsActivated, 1, true, false, false, "Day"},
        {"all mode", &EventModule::allEventsActivated, 1, true, true, true, "All"},
    };
    for (const Case &c : cases) {
        if (c.command)
            (browser.*c.command)();
        else
            browser.calendarButtonActivated();
        EXPECT_EQ(browser.calendarTabView()->currentIndex(), c.page) << c.name;
        EXPECT_EQ(browser.monthCalendarView()->isLocked(), c.month) << c.name;
        EXPECT_EQ(browser.weekCalendarView()->isLocked(), c.week) << c.name;
        EXPECT_EQ(browser.dayCalendarView()->isLocked(), c.day) << c.name;
        EXPECT_EQ(browser.navigationCalendar()->activateMode(), QString::fromLatin1(c.mode)) << c.name;
        const bool enabled = QLatin1String(c.mode) != QLatin1String("All");
        EXPECT_EQ(browser.tableButton()->isEnabled(), enabled) << c.name;
        EXPECT_EQ(browser.calendarButton()->isEnabled(), enabled) << c.name;
    }

    // Showing a calendar page writes its display default.
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(QStringLiteral("3_EventLocalWeekDisplayIndex"));
    browser.weekEventsActivated();
    browser.displayWeekActivated();
    EXPECT_EQ(browser.calendarTabView()->currentIndex(), 2);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("3_EventLocalWeekDisplayIndex")));
    EXPECT_TRUE(browser.calendarButton()->isChecked());
    EXPECT_TRUE(browser.calendarButton()->isMouseDownLocked());
    EXPECT_FALSE(browser.tableButton()->isMouseDownLocked());
    browser.switchShowAsMode();
    EXPECT_EQ(browser.calendarTabView()->currentIndex(), 0);
    EXPECT_TRUE(browser.tableButton()->isChecked());
    EXPECT_TRUE(browser.tableButton()->isMouseDownLocked());
}

TEST_F(BrowsersTest, CalendarToggleInAllModeKeepsTheList)
{
    TaskModule tasks(stores.tasks.get());
    EventModule events(stores.events.get());
    for (WABCalendarBrowser *browser : {static_cast<WABCalendarBrowser *>(&tasks),
                                        static_cast<WABCalendarBrowser *>(&events)}) {
        browser->modeActivated(QStringLiteral("All"));
        browser->calendarButtonActivated();
        EXPECT_EQ(browser->calendarTabView()->currentIndex(), 0);
        EXPECT_TRUE(browser->calendarButton()->isChecked());
        EXPECT_FALSE(browser->tableButton()->isChecked());
        EXPECT_TRUE(browser->calendarButton()->isMouseDownLocked());
    }
    EXPECT_TRUE(events.monthCalendarView()->isLocked());
    EXPECT_TRUE(events.weekCalendarView()->isLocked());
    EXPECT_TRUE(events.dayCalendarView()->isLocked());
    // The task browser shows its month view for every calendar mode.
    tasks.weekTasksActivated();
    tasks.calendarButtonActivated();
    EXPECT_EQ(tasks.calendarTabView()->currentIndex(), 1);
    EXPECT_FALSE(tasks.monthCalendarTaskView()->isLocked());
}

// The filter pane turns the calendar's period into the browser's fetch.
TEST_F(BrowsersTest, DateChangesFetchThePeriod)
{
    TaskModule tasks(stores.tasks.get());
    showPeriod(tasks, QStringLiteral("Month"));
    EXPECT_EQ(summaries(tasks), (QStringList{"Call plumber", "Write report"}));
    ASSERT_FALSE(tasks.calls.recordedDates.isEmpty());
    EXPECT_EQ(tasks.calls.recordedDates.constLast().date(), kMarch4);
    EXPECT_EQ(tasks.recordsMatchingFetchPredicate().size(), 2);
    ASSERT_TRUE(tasks.affectedStores());
    EXPECT_EQ(*tasks.affectedStores(),
              (QList<platform::PersistentStore *>{stores.tasks->primaryStore(), stores.tasks->inMemoryStore()}));

    EventModule events(stores.events.get());
    showPeriod(events, QStringLiteral("Week"));
    EXPECT_EQ(summaries(events), (QStringList{"Lunch", "Standup"}));
    EXPECT_FALSE(events.weekCalendarView()->isLocked()) << "the shown period's view is released after the fetch";
    EXPECT_TRUE(events.monthCalendarView()->isLocked());
    EXPECT_TRUE(events.dayCalendarView()->isLocked());

    showPeriod(events, QStringLiteral("Month"), QDate(2026, 3, 20));
    EXPECT_EQ(summaries(events), (QStringList{"Dentist", "Lunch", "Standup"}));
    EXPECT_FALSE(events.monthCalendarView()->isLocked());

    // In All mode a new date only holds the views; nothing is refetched.
    events.allEventsActivated();
    const QStringList before = summaries(events);
    events.navigationCalendar()->setCalendarDate(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
    EXPECT_EQ(summaries(events), before);
    EXPECT_TRUE(events.monthCalendarView()->isLocked());
    EXPECT_TRUE(events.weekCalendarView()->isLocked());
}

// Held fetches wait for their release, which fetches the last period asked
// for once; a release without a hold fetches nothing.
TEST_F(BrowsersTest, HeldFetchesRunTheLastPeriodOnRelease)
{
    EventModule events(stores.events.get());
    events.holdFetches();
    showPeriod(events, QStringLiteral("Week"));
    showPeriod(events, QStringLiteral("Month"), QDate(2026, 3, 20));
    EXPECT_TRUE(summaries(events).isEmpty()) << "nothing fetched while held";
    EXPECT_TRUE(events.fetchesHeld());
    events.releaseFetches();
    EXPECT_FALSE(events.fetchesHeld());
    EXPECT_EQ(summaries(events), (QStringList{"Dentist", "Lunch", "Standup"}));

    // Released, the next period fetches at once; a second release is nothing.
    showPeriod(events, QStringLiteral("Week"));
    EXPECT_EQ(summaries(events), (QStringList{"Lunch", "Standup"}));
    events.setContent({});
    events.releaseFetches();
    EXPECT_TRUE(summaries(events).isEmpty());
}

// Only the two-argument setter asked for an immediate fetch fetches at once;
// the plain setter always turns the immediate fetch off again, so the list
// fetches its new predicate from the event loop.
TEST_F(BrowsersTest, OnlyAnImmediateFetchPredicateFetchesAtOnce)
{
    TaskModule tasks(stores.tasks.get());
    tasks.setFetchPredicate(platform::Predicate::predicateWithFormat(QStringLiteral("summary BEGINSWITH 'W'")), true);
    EXPECT_TRUE(tasks.arrayController()->shouldFetchImmediatly());
    EXPECT_EQ(summaries(tasks), (QStringList{"Write report"}));

    tasks.setFetchPredicate(platform::Predicate::predicateWithFormat(QStringLiteral("summary BEGINSWITH 'C'")));
    EXPECT_FALSE(tasks.arrayController()->shouldFetchImmediatly());
    tasks.fetch();
    EXPECT_EQ(summaries(tasks), (QStringList{"Write report"})) << "a plain predicate is not fetched at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(summaries(tasks), (QStringList{"Call plumber"}));

    tasks.setFetchPredicate(platform::Predicate::predicateWithFormat(QStringLiteral("summary BEGINSWITH 'A'")), false);
    EXPECT_FALSE(tasks.arrayController()->shouldFetchImmediatly());
    tasks.setFetchPredicate(platform::Predicate::predicateWithFormat(QStringLiteral("summary BEGINSWITH 'A'")), true);
    EXPECT_EQ(summaries(tasks), (QStringList{"April taxes"}));
}

// The records of the last content are kept as a set and, each once, in the
// order the content gave them.
TEST_F(BrowsersTest, MatchingRecordsKeepTheContentOrderOnce)
{
    TaskModule tasks(stores.tasks.get());
    QObject a, b, c;
    const auto v = [](QObject *object) { return QVariant::fromValue(object); };
    tasks.arrayControllerContentDidChange(nullptr, {v(&c), v(&a), v(&c), QVariant(), v(&b), v(&a)});
    EXPECT_EQ(tasks.orderedRecordsMatchingFetchPredicate(), (QList<QObject *>{&c, &a, &b}));
    EXPECT_EQ(tasks.recordsMatchingFetchPredicate(), (QSet<QObject *>{&a, &b, &c}));
    tasks.arrayControllerContentDidChange(nullptr, {v(&b)});
    EXPECT_EQ(tasks.orderedRecordsMatchingFetchPredicate(), (QList<QObject *>{&b}));
    EXPECT_EQ(tasks.recordsMatchingFetchPredicate(), (QSet<QObject *>{&b}));
}

TEST_F(BrowsersTest, NavigationMovesTheCalendarExceptInAllMode)
{
    EventModule events(stores.events.get());
    showPeriod(events, QStringLiteral("Month"));
    events.nextMonth(nullptr);
    EXPECT_EQ(events.navigationCalendar()->calendarDate().date().month(), 4);
    events.previousYear(nullptr);
    EXPECT_EQ(events.navigationCalendar()->calendarDate().date().year(), 2025);
    events.allEventsActivated();
    events.nextYear(nullptr);
    EXPECT_EQ(events.navigationCalendar()->calendarDate().date().year(), 2025);
}

// With nothing selected every shown record is selected, then printed.
TEST_F(BrowsersTest, PrintWithoutSelectionPrintsEveryShownRecord)
{
    EventModule events(stores.events.get());
    showPeriod(events, QStringLiteral("Month"));
    ASSERT_EQ(events.arrangedObjects()->size(), 3);
    events.setSelectedObjects({});
    events.print(nullptr);
    ASSERT_EQ(events.calls.printed.size(), 1);
    EXPECT_EQ(events.calls.printed[0].size(), 3);
    EXPECT_EQ(events.selectedObjects()->size(), 3) << "the printed records are selected";

    const QVariant one = events.arrangedObjects()->at(1);
    events.setSelectedObjects({one});
    events.print(nullptr);
    EXPECT_EQ(events.calls.printed.constLast(), QVariantList{one});

    // An empty list still opens the print window, with nothing in it.
    TaskModule tasks(stores.tasks.get());
    tasks.setContent({});
    tasks.print(nullptr);
    ASSERT_EQ(tasks.calls.printed.size(), 1);
    EXPECT_TRUE(tasks.calls.printed[0].isEmpty());

    // The filter pane passes print: on.
    events.filterController()->print(nullptr);
    EXPECT_EQ(events.calls.printed.size(), 3);
}

TEST_F(BrowsersTest, CutCopiesThenDeletes)
{
    TaskModule tasks(stores.tasks.get());
    tasks.cut(nullptr);
    EXPECT_EQ(tasks.calls.copies, 1);
    EXPECT_EQ(tasks.calls.deletes, 1);
}

TEST_F(BrowsersTest, PriorityOfOccurrencesGoesToTheirSource)
{
    TaskModule browser(stores.tasks.get());
    WBRKTodo *source = stores.task("Water plants", kMarch4, 1);
    QVariantList occurrences;
    for (int i = 0; i < 2; ++i) {
        WBRKTodo *occurrence = stores.task("Water plants", kMarch4.addDays(7 * (i + 1)), 1);
        occurrence->setIsRecurrence(true);
        occurrence->setTodo(source);
        occurrences << QVariant::fromValue<QObject *>(occurrence);
    }
    WBRKTodo *plain = stores.task("Plain", kMarch4, 1);
    const QVariantList content = occurrences + QVariantList{QVariant::fromValue<QObject *>(plain)};
    browser.setContent(content);
    browser.setSelectedObjects(content);
    QAction highest;
    highest.setData(5);
    browser.changePriority(&highest);
    EXPECT_EQ(source->priority().toInt(), 5);
    EXPECT_EQ(plain->priority().toInt(), 5);
    for (WBRKTodo *occurrence : recordsOf<WBRKTodo>(occurrences))
        EXPECT_EQ(occurrence->priority().toInt(), 1) << "the occurrence itself is left alone";
}

TEST(MonthCalendarAnswers, RowsAndCellDates)
{
    struct Case
    {
        qint64 location, length;
        int rows;
    } cases[] = {{0, 28, 4}, {1, 28, 5}, {6, 29, 5}, {5, 31, 6}, {4, 31, 5}, {0, 29, 5}, {6, 30, 6}};
    for (const Case &c : cases)
        EXPECT_EQ(WABMonthRowCount(c.location, c.length), c.rows) << c.location << "+" << c.length;

    // A leading cell lies before the month's first day.
    const QDate first(2026, 3, 1);
    EXPECT_EQ(WABDateOfCell(first, 6, 6), first);
    EXPECT_EQ(WABDateOfCell(first, 6, 0), QDate(2026, 2, 23));
    EXPECT_EQ(WABDayAsInt(QDate(2026, 2, 23)), 20260223);
    EXPECT_EQ(WABDayAsInt(QDate()), 0);
}

TEST_F(BrowsersTest, TaskMonthViewAnswersFromTheNavigationCalendar)
{
    TaskModule tasks(stores.tasks.get());
    showPeriod(tasks, QStringLiteral("Month"));
    WTKEnhancedCalendarView *calendar = tasks.navigationCalendar();
    const qint64 location = calendar->calendarMatrix()->monthRange().location;
    EXPECT_EQ(tasks.dayAsInt(int(location)), 20260301);
    EXPECT_EQ(tasks.dayValue(int(location)), QStringLiteral("1"));
    EXPECT_TRUE(tasks.dayEnabled(int(location)));
    if (location > 0) {
        EXPECT_EQ(tasks.dayAsInt(int(location) - 1), 20260228);
        EXPECT_FALSE(tasks.dayEnabled(int(location) - 1));
    }
    EXPECT_EQ(tasks.numberOfRows(), WABMonthRowCount(location, 31));
    EXPECT_TRUE(tasks.monthTitle().contains(QStringLiteral("2026")));

    // A double click on a day's header shows that day.
    tasks.doubleClickHeaderAtTag(int(location) + 9);
    EXPECT_EQ(calendar->activateMode(), QStringLiteral("Day"));
    EXPECT_EQ(calendar->calendarDate().date(), QDate(2026, 3, 10));
    EXPECT_EQ(summaries(tasks), QStringList());
}

TEST_F(BrowsersTest, ExportSheetWritesTheChosenRecords)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("3.8_RemoveButtonEnabled"));
    EventModule events(stores.events.get());
    showPeriod(events, QStringLiteral("Month"));
    events.setSelectedObjects({events.arrangedObjects()->at(0)});
    events.export_(nullptr);
    auto *panel = events.mainView()->findChild<WABExportPanel *>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->requiredFileType(), QStringLiteral("ics"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.ics"));
    panel->selectFile(path);
    QMetaObject::invokeMethod(panel, "accept");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    icalcomponent *calendar = icalparser_parse_string(file.readAll().constData());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT), 1);
    icalcomponent_free(calendar);

    // A cancelled sheet writes nothing.
    events.export_(nullptr);
    panel = nullptr;
    for (auto *candidate : events.mainView()->findChildren<WABExportPanel *>())
        if (candidate->isVisible())
            panel = candidate;
    ASSERT_NE(panel, nullptr);
    const QString cancelled = dir.filePath(QStringLiteral("cancelled.ics"));
    panel->selectFile(cancelled);
    panel->reject();
    EXPECT_FALSE(QFile::exists(cancelled));

    // exportAll: writes every event of the store, whatever is shown.
    events.exportAll(nullptr);
    panel = nullptr;
    for (auto *candidate : events.mainView()->findChildren<WABExportPanel *>())
        if (candidate->isVisible())
            panel = candidate;
    ASSERT_NE(panel, nullptr);
    const QString all = dir.filePath(QStringLiteral("all.csv"));
    panel->setRequiredFileType(QStringLiteral("csv"));
    panel->selectFile(all);
    QMetaObject::invokeMethod(panel, "accept");
    QFile csv(all);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(csv.readAll()).count(QStringLiteral("Dentist")), 1);
}

// The actions pull-down on the two bars that hold it: the browser's button
// bar (after add and remove) and the filter pane's bar (8 points in, 2 above
// the bottom). It fits inside each bar and shows its gear.
TEST_F(BrowsersTest, BarsShowTheActionsPullDown)
{
    TaskModule tasks(stores.tasks.get());
    QWidget *browserBar = tasks.hbox();
    browserBar->resize(245, browserBar->height());
    QWidget *filterPane = tasks.filterController()->filterView();
    filterPane->resize(245, 392);
    filterPane->show();
    QCoreApplication::processEvents();
    WTKPopUpButton *filterActions = tasks.filterController()->actionsButton();
    ASSERT_NE(filterActions, nullptr);
    QWidget *filterBar = filterActions->parentWidget();

    const struct
    {
        const char *bar;
        WTKPopUpButton *button;
        QWidget *parent;
    } cases[] = {{"browser", tasks.actionsButton(), browserBar}, {"filter", filterActions, filterBar}};
    QList<QImage> shots;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bar);
        ASSERT_EQ(c.button->parentWidget(), c.parent);
        const QImage shot = galleryGrab(*c.parent); // bars lay their buttons out as they draw
        EXPECT_EQ(c.button->size(), QSize(26, 20));
        EXPECT_TRUE(c.parent->rect().contains(c.button->geometry())) << c.parent->height();
        const QRect frame = c.button->geometry();
        int ink = 0;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x)
                ink += qGray(shot.pixel(x, y)) < 160 ? 1 : 0; // drawn at 0.6 while inactive
        EXPECT_GT(ink, 12) << "the gear is drawn";
        shots << shot.scaled(shot.size() * 2);
    }
    EXPECT_EQ(filterActions->x(), 8);
    EXPECT_EQ(filterBar->height() - filterActions->geometry().bottom() - 1, 2);
    EXPECT_GT(tasks.actionsButton()->x(), tasks.addButton()->geometry().right());
    QImage sheet = galleryCanvas(QSize(std::max(shots[0].width(), shots[1].width()) + 16,
                                       shots[0].height() + shots[1].height() + 24));
    QPainter painter(&sheet);
    painter.drawImage(8, 8, shots[0]);
    painter.drawImage(8, 16 + shots[0].height(), shots[1]);
    painter.end();
    saveGalleryImage(QStringLiteral("browser-bars-actions"), sheet);
}

// Type-select runs on the column the list is sorted by, only when that is a
// text column of the list, and compares the texts the cells show.
TEST_F(BrowsersTest, TypeSelectOnTheSortedTextColumnOnly)
{
    TaskModule tasks(stores.tasks.get());
    showPeriod(tasks, QStringLiteral("Month"));
    auto *table = qobject_cast<WTKTableView *>(tasks.tableView());
    ASSERT_NE(table, nullptr);
    table->setModel(new platform::ArrangedObjectsModel(tasks.arrayController(),
                                                       {QStringLiteral("summary"), QStringLiteral("due")}, table));
    tasks.arrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("summary"))});
    ASSERT_EQ(table->model()->rowCount(), 2); // Call plumber, Write report
    table->selectRow(0);
    EXPECT_EQ(tasks.tableViewNextTypeSelectMatch(table, QStringLiteral("wr")), 1);
    EXPECT_EQ(tasks.tableViewNextTypeSelectMatch(table, QStringLiteral("zz")), -1);
    tasks.arrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("due"))});
    table->selectRow(0);
    EXPECT_EQ(tasks.tableViewNextTypeSelectMatch(table, QStringLiteral("2")), -1) << "not on the due dates";
}

// The browser answers its list: the kind's lasting columns cannot be hidden
// (whether the model names them TASK_ or by their attribute), an added
// column comes into view, every cell shows the module's menu, and the
// Delete key deletes; another table gets no answers.
TEST_F(BrowsersTest, TheListsColumnsMenuAndDeleteKey)
{
    TaskModule tasks(stores.tasks.get());
    EventModule events(stores.events.get());
    showPeriod(tasks, QStringLiteral("Month"));
    showPeriod(events, QStringLiteral("Month"));
    const struct
    {
        WABCalendarBrowser *browser;
        QStringList columns;
        QList<bool> mayHide;
    } lists[] = {
        {&tasks,
         {QStringLiteral("summary"), QStringLiteral("due"), QStringLiteral("location"), QStringLiteral("url"),
          QStringLiteral("percentComplete"), QStringLiteral("dtstart")},
         {false, false, true, true, true, true}},
        {&events,
         {QStringLiteral("summary"), QStringLiteral("dtstart"), QStringLiteral("dtend"), QStringLiteral("location"),
          QStringLiteral("alarms"), QStringLiteral("url")},
         {false, false, false, true, true, true}},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.browser->searchTextFieldPlaceHolderString().toStdString());
        auto *table = qobject_cast<WTKTableView *>(list.browser->tableView());
        ASSERT_NE(table, nullptr);
        table->setModel(new platform::ArrangedObjectsModel(list.browser->arrayController(), list.columns, table));
        ASSERT_GE(table->model()->rowCount(), 2);
        for (int column = 0; column < list.columns.size(); ++column)
            EXPECT_EQ(list.browser->tableViewColumnShouldHide(table, column), list.mayHide.at(column))
                << list.columns.at(column).toStdString();
        WTKTableView other;
        EXPECT_FALSE(list.browser->tableViewColumnShouldHide(&other, 0).has_value());
        EXPECT_FALSE(list.browser->tableViewMenuForTableColumn(&other, 0, 0).has_value());
        EXPECT_FALSE(list.browser->deleteItemsForTableView(&other));

        // A column added through the header's menu is scrolled into view.
        list.browser->tableButtonActivated();
        QWidget *view = list.browser->mainView();
        view->resize(700, 300);
        view->show();
        for (int column = 0; column < list.columns.size(); ++column)
            table->setColumnWidth(column, 220);
        QApplication::processEvents();
        table->activateColumnsManagement(true, 1);
        table->setColumnHidden(3, true);
        QMenu *columnsMenu = table->columnsManagement().popupMenu();
        ASSERT_NE(columnsMenu, nullptr);
        table->columnsManagement().menuNeedsUpdate(columnsMenu, Qt::NoModifier);
        QAction *added = nullptr;
        for (QAction *item : columnsMenu->actions())
            if (item->data().isValid() && item->data().toInt() == 3)
                added = item;
        ASSERT_NE(added, nullptr);
        table->columnsManagement()._wtkMenuItemActivated(added, Qt::NoModifier);
        EXPECT_GT(table->columnViewportPosition(3), table->viewport()->width()) << "added at the far right";
        // Then scrolled into view.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const int left = table->columnViewportPosition(3);
            return left >= 0 && left + table->columnWidth(3) <= table->viewport()->width() + 1;
        }, 5000));
        EXPECT_FALSE(table->isColumnHidden(3));
        EXPECT_LE(table->columnViewportPosition(3) + table->columnWidth(3), table->viewport()->width() + 1);
        view->hide();

        // The module's menu on every cell; none before it has one.
        const QPoint cell = table->visualRect(table->model()->index(1, 1)).center();
        EXPECT_EQ(table->menuForEvent(cell), nullptr);
        QMenu menu;
        if (list.browser == &tasks)
            tasks.setPopTaskMenu(&menu);
        else
            events.setPopEventMenu(&menu);
        EXPECT_EQ(table->menuForEvent(cell), &menu);
        EXPECT_EQ(table->selectedRow(), 1) << "the row under the menu is selected";
    }

    auto *table = qobject_cast<WTKTableView *>(tasks.tableView());
    table->selectRow(0);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(tasks.calls.deletes, 1);
}

// A change of the task preferences reaches the task browser by name; one
// that asks for a reload announces the period mode to the filter pane again
// (which refetches in the modules).
TEST_F(BrowsersTest, TaskPreferencesReachTheBrowserAndReloadWhenAsked)
{
    class CountingFilter : public WABTaskFilterController
    {
    public:
        void calendarPeriodModeDidChange(const QString &mode) override { modes << mode; }
        QStringList modes;
    };
    auto filter = std::make_unique<CountingFilter>();
    CountingFilter *counting = filter.get();
    TaskModule tasks(stores.tasks.get(), std::move(filter));
    showPeriod(tasks, QStringLiteral("Month"));
    counting->modes.clear();
    ASSERT_TRUE(QMetaObject::invokeMethod(&tasks, "shouldApplyTasksPreferences", Q_ARG(bool, false)));
    EXPECT_TRUE(counting->modes.isEmpty());
    ASSERT_TRUE(QMetaObject::invokeMethod(&tasks, "shouldApplyTasksPreferences", Q_ARG(bool, true)));
    EXPECT_EQ(counting->modes, QStringList{QStringLiteral("Month")});
}
