#include "BrowserModules.h"

#include "WABArrayController.h"
#include "WABBlueGroupView.h"
#include "WABCategorySortDescriptor.h"
#include "WABFilterRowDelegate.h"
#include "WABFilterTableAnswers.h"
#include "WABTaskFilterController.h"

#include "WBRKCalendarElementGroup.h"
#include "WFKCalendar.h"
#include "WFKColorAdditions.h"
#include "WTKEnhancedCalendarController.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKPopUpButton.h"
#include "WTKTableView.h"

#include "platform/testmain/GalleryHelper.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "WTKMetalRollOverButton.h"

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

// Whether the icon area (the first 24 points) of a row of the grabbed list
// holds any colour.
bool iconColoured(const QImage &shot, const QTableView &table, int row)
{
    const QRect rect = table.visualRect(table.model()->index(row, 0));
    const QRect area(rect.topLeft(), QSize(24, rect.height()));
    const qreal ratio = shot.devicePixelRatio();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixelColor(QPoint(x, y) * ratio).saturation() > 60)
                return true;
    return false;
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

    // The all row's name in each period mode, of each kind (All keeps the
    // last period's name until the all rows are set up).
    const auto periodNames = [](WABCalendarBrowser &module, WABCalendarFilterController *pane) {
        QStringList names;
        for (const char *mode : {"Month", "Week", "Day", "All"}) {
            module.modeActivated(QString::fromLatin1(mode));
            pane->filterArrayController()->setSelectionIndex(0);
            pane->setupPeriodAndFilters();
            names << pane->baseRows().all->name();
            EXPECT_EQ(pane->filterArrayController()->selectionIndex(), 1) << "the header is never left selected";
        }
        return names;
    };
    EXPECT_EQ(periodNames(tasks, filter), (QStringList{"Month Tasks", "Week Tasks", "Day Tasks", "Day Tasks"}));
    filter->setupAllAndFilters();
    EXPECT_EQ(filter->baseRows().all->name(), QStringLiteral("All Tasks"));

    EventModule events(stores.events.get());
    EXPECT_EQ(rowNames(events.filterController()), (QStringList{"FILTER", "All Events"}));
    EXPECT_EQ(periodNames(events, events.filterController()),
              (QStringList{"Month Events", "Week Events", "Day Events", "Day Events"}));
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
    // One date is the last day, week and month shown, so a later switch of
    // period returns to it.
    for (const QList<QDateTime> *recorded :
         {&events.calls.recordedDates, &events.calls.recordedWeekDates, &events.calls.recordedMonthDates}) {
        ASSERT_FALSE(recorded->isEmpty());
        EXPECT_EQ(recorded->constLast().date(), QDate(2026, 3, 3));
    }
    QStringList shown;
    for (WBRKEvent *event : recordsOf<WBRKEvent>(events.arrangedObjects()))
        shown << event->summary();
    EXPECT_EQ(shown, QStringList{"Standup"});

    calendar->calendarController()->setDoubleClickCalendarDate(QDateTime(QDate(2026, 3, 12), QTime(12, 0)));
    events.filterController()->calendarDoubleActivated();
    EXPECT_EQ(calendar->activateMode(), QStringLiteral("Day"));
    EXPECT_EQ(events.calls.recordedMonthDates.constLast().date(), QDate(2026, 3, 12));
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
    // The metal button hugs its title, at most 200 wide.
    EXPECT_EQ(events.tzButton()->maxLength(), 200);
    EXPECT_EQ(events.tzButton()->width(),
              wtkMetalRollOverWidth(0, QFontMetricsF(events.tzButton()->cell().titleFont()).horizontalAdvance(
                                           QStringLiteral("Europe/Paris")),
                                    200));
    defaults.setBool(false, QStringLiteral("3_EventTimeZoneSupport"));
    events.shouldApplyEventsPreferences(true);
    EXPECT_TRUE(events.tzButton()->isHidden());
    defaults.removeObjectForKey(QStringLiteral("3_LocalTimeZone"));
}

// The module's rows as the list shows them: category rows in one block in
// the category store's order (ties by name) wherever the order, reference
// and name sort put the first of them; the rows drawn with their icons;
// headers never selected.
TEST_F(FilterPaneTest, ModuleRowsArrangedDrawnAndHeadersRefused)
{
    WABCategorySortDescriptor::setCategoryOrder([](qint16 type) {
        EXPECT_EQ(type, 4) << "the task category type";
        return QStringList{QStringLiteral("0"), QStringLiteral("a-id"), QStringLiteral("c-id"), QStringLiteral("b-id")};
    });
    TaskModule tasks(stores.tasks.get());
    WABCalendarFilterController *filter = tasks.filterController();
    WBRKManagedObjectContext *context = stores.tasks->managedObjectContext();
    const auto add = [&](const char *name, int order, const char *reference, bool selectable = true) {
        auto *row = context->insertNewObject<WBRKCalendarElementGroup>(QStringLiteral("TodoGroup"));
        row->setName(QString::fromUtf8(name));
        row->setOrder(qint16(order));
        row->setReference(QString::fromUtf8(reference));
        row->setIsSelectable(selectable);
        context->assignObjectToPersistentStore(row, stores.tasks->inMemoryStore());
        return row;
    };
    add("Work", 2, "b-id");
    add("Ann", 0, "p");
    add("Home", 2, "a-id");
    add("Late", 4, "")->setSearch(QStringLiteral("late"));
    add("Garden", 2, "c-id");
    add("Attic", 2, "c-id");
    add("CONTACTS", 1, "", false);
    add("Acme", 0, "c");
    filter->filterArrayController()->fetch();
    QCoreApplication::processEvents();
    EXPECT_EQ(rowNames(filter), (QStringList{"FILTER", "All Tasks", "Late", "Home", "Attic", "Garden", "Work",
                                             "CONTACTS", "Ann", "Acme"}));
    WABCategorySortDescriptor::setCategoryOrder({});

    auto *table = static_cast<WTKTableView *>(filter->filterTableView());
    QWidget *pane = filter->filterView();
    pane->resize(245, 620);
    pane->show();
    QCoreApplication::processEvents();
    const QImage shot = galleryGrab(*table->viewport());
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("task-filter-list"), shot));
    const auto rowRect = [&](int row) { return table->visualRect(table->model()->index(row, 0)); };
    EXPECT_TRUE(iconColoured(shot, *table, 2)) << "smart filter icon";
    EXPECT_TRUE(iconColoured(shot, *table, 8)) << "person icon";
    EXPECT_TRUE(iconColoured(shot, *table, 9)) << "company icon";
    EXPECT_FALSE(iconColoured(shot, *table, 3)) << "category rows have no icon";
    EXPECT_EQ(rowRect(7).height(), 24) << "a header below the first row";

    // A click on a header, or an arrow key onto one, leaves it unselected.
    filter->filterArrayController()->setSelectionIndex(6);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowRect(7).center());
    EXPECT_EQ(filter->filterArrayController()->selectionIndex(), 6);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(filter->filterArrayController()->selectionIndex(), 8);
    pane->hide();
}

// Under the list, a 40-point bar across the pane holds the actions
// pull-down 8 points in from its left edge and 2 above its bottom edge; the
// list keeps the room between the calendar and the bar.
TEST_F(FilterPaneTest, ActionsBarUnderTheList)
{
    TaskModule tasks(stores.tasks.get());
    WABCalendarFilterController *filter = tasks.filterController();
    QWidget *pane = filter->filterView();
    pane->resize(245, 392);
    pane->show();
    QCoreApplication::processEvents();
    WTKPopUpButton *actions = filter->actionsButton();
    ASSERT_NE(actions, nullptr);
    QWidget *bar = actions->parentWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 40);
    EXPECT_EQ(bar->width(), pane->width());
    const QRect barInPane(bar->mapTo(pane, QPoint(0, 0)), bar->size());
    EXPECT_EQ(barInPane.bottom(), pane->height() - 1) << "the bar ends the pane";
    EXPECT_EQ(actions->x(), 8);
    EXPECT_EQ(actions->geometry().bottom(), bar->height() - 1 - 2);
    QTableView *table = filter->filterTableView();
    EXPECT_NE(qobject_cast<WABBlueGroupView *>(table->parentWidget()), nullptr) << "the list's untitled group view";
    const QRect tableInPane(table->mapTo(pane, QPoint(0, 0)), table->size());
    const QRect calendarInPane(filter->calendarView()->mapTo(pane, QPoint(0, 0)), filter->calendarView()->size());
    EXPECT_LE(tableInPane.bottom(), barInPane.top()) << "the list stays above the bar";
    EXPECT_GE(tableInPane.top(), calendarInPane.bottom()) << "and under the calendar";
    EXPECT_GE(table->height(), 80);
    const QImage shot = galleryGrab(*pane);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("task-filter-pane-bar"), shot));
    // Below its two rows the list shows the mail-like list colour (paler
    // while the window is inactive), not a white page.
    const QPoint belowRows = table->mapTo(pane, QPoint(table->width() / 2, table->height() - 5));
    const QColor under = shot.pixelColor(belowRows * shot.devicePixelRatio());
    EXPECT_TRUE(under == WFKColorAdditions::mailLikeBackgroundColor()
                || under == WFKColorAdditions::mailInactiveLikeBackgroundColor())
        << under.name().toStdString();
    pane->hide();
}

// The all row shows the module's image; of the row buttons only the small
// one of a contact row reaches the filter, the Find button of a row with a
// search is the module's.
TEST_F(FilterPaneTest, AllRowImageAndTheContactButton)
{
    class Filter : public WABTaskFilterController
    {
    public:
        int buttonClicks = 0;
        void clickActionActivated(QObject *) override { ++buttonClicks; }

    protected:
        QString allImageName() const override { return QStringLiteral("SmartFilterEvent16.tiff"); }
    };
    auto owned = std::make_unique<Filter>();
    Filter *filter = owned.get();
    TaskModule tasks(stores.tasks.get(), std::move(owned));
    WBRKManagedObjectContext *context = stores.tasks->managedObjectContext();
    auto *ann = context->insertNewObject<WBRKCalendarElementGroup>(QStringLiteral("TodoGroup"));
    ann->setName(QStringLiteral("Ann"));
    ann->setOrder(0);
    ann->setReference(QStringLiteral("p"));
    ann->setSearch(QStringLiteral("ann"));
    ann->setIsSelectable(true);
    context->assignObjectToPersistentStore(ann, stores.tasks->inMemoryStore());
    filter->filterArrayController()->fetch();
    ASSERT_EQ(rowNames(filter), (QStringList{"FILTER", "All Tasks", "Ann"}));

    auto *table = static_cast<WTKTableView *>(filter->filterTableView());
    QWidget *pane = filter->filterView();
    pane->resize(245, 392);
    pane->show();
    QCoreApplication::processEvents();
    const QImage shot = galleryGrab(*table->viewport());
    const auto rowRect = [&](int row) { return table->visualRect(table->model()->index(row, 0)); };
    EXPECT_TRUE(iconColoured(shot, *table, 1)) << "the all row's image";

    // Where the cell puts the buttons of Ann's row.
    auto *delegate = qobject_cast<WABFilterRowDelegate *>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem option;
    option.rect = rowRect(2);
    option.widget = table;
    QImage scratch(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    delegate->paint(&painter, option, table->model()->index(2, 0));
    painter.end();
    const auto frames = delegate->cell().accessoryFrames(QRectF(option.rect));
    ASSERT_FALSE(frames.rightButton.isEmpty()) << "a row with a search shows the Find button";
    ASSERT_FALSE(frames.secondButton.isEmpty()) << "a person row shows the small button";

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, frames.rightButton.center().toPoint());
    EXPECT_EQ(filter->buttonClicks, 0) << "the Find button is not the filter's";
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, frames.secondButton.center().toPoint());
    EXPECT_EQ(filter->buttonClicks, 1) << "the small button reaches the filter";
    pane->hide();
}
