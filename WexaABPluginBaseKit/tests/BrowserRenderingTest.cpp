#include "BrowserModules.h"

#include "WABArrayController.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventQuickController.h"
#include "WABEventQuickDayController.h"
#include "HUDCornerView.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKTableHeaderView.h"
#include "WTKTableHeaderCell.h"
#include "WABEventQuickHeaderView.h"
#include "WABEventTableView.h"
#include "WABTaskCalendarMonthlyView.h"
#include "WABMetalToggleButton.h"
#include "WABTileView.h"

#include "WCLKEventCalendarDaysView.h"
#include "WTKScroller.h"
#include "WTKSplitView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>
#include "platform/testmain/GalleryHelper.h"

namespace {

void saveToGallery(const QImage &image, const char *name)
{
    QDir().mkpath(galleryDirectory());
    image.save(galleryDirectory() + QStringLiteral("/") + QString::fromLatin1(name));
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// A whole browser as the module shows it: the filter pane at the left.
QImage grabBrowser(WABCalendarBrowser &browser, QWidget &window)
{
    window.resize(1000, 600);
    browser.filterView()->setParent(&window);
    browser.filterView()->setGeometry(0, 0, 245, 600);
    browser.mainView()->setParent(&window);
    browser.mainView()->setGeometry(245, 0, 755, 600);
    window.show();
    QApplication::processEvents();
    return window.grab().toImage();
}

class BrowserRenderingTest : public ::testing::Test
{
protected:
    BrowserDefaults defaults{true};
    BrowserStores stores;
};

} // namespace

TEST_F(BrowserRenderingTest, TaskBrowserOnItsMonthPage)
{
    stores.task("Write report", QDate(2026, 3, 3), 3);
    stores.task("Call plumber", QDate(2026, 3, 5));
    stores.task("Quarterly review", QDate(2026, 3, 18));
    ASSERT_TRUE(stores.save());
    TaskModule browser(stores.tasks.get());
    browser.monthTasksActivated();
    browser.navigationCalendar()->setCalendarDate(QDateTime(kMarch4, QTime(12, 0)));
    browser.calendarButtonActivated();
    ASSERT_EQ(browser.calendarTabView()->currentWidget(), browser.monthCalendarTaskView());
    ASSERT_EQ(browser.arrangedObjects()->size(), 3);

    QWidget window;
    const QImage image = grabBrowser(browser, window);
    saveToGallery(image, "task-browser-month.png");
    const QImage withTasks = browser.monthCalendarTaskView()->grab().toImage();
    browser.setContent({});
    browser.monthCalendarTaskView()->reloadData();
    const QImage empty = browser.monthCalendarTaskView()->grab().toImage();
    EXPECT_GT(differingPixels(withTasks, empty), 200) << "the tasks are drawn on their days";
    // The calendar toggle is on, the list toggle off.
    EXPECT_TRUE(browser.calendarButton()->isChecked());
    EXPECT_FALSE(browser.tableButton()->isChecked());
}

TEST_F(BrowserRenderingTest, EventBrowserOnItsWeekPage)
{
    stores.event("Standup", QDate(2026, 3, 2), 9);
    stores.event("Design review", QDate(2026, 3, 4), 10, 2);
    stores.event("Lunch with Ana", QDate(2026, 3, 5), 12);
    stores.event("Release", QDate(2026, 3, 6), 15, 3);
    ASSERT_TRUE(stores.save());
    EventModule browser(stores.events.get());
    browser.weekEventsActivated();
    browser.navigationCalendar()->setCalendarDate(QDateTime(kMarch4, QTime(12, 0)));
    browser.calendarButtonActivated();
    ASSERT_EQ(browser.calendarTabView()->currentWidget(), browser.weekCalendarView());
    ASSERT_EQ(browser.arrangedObjects()->size(), 4);

    QWidget window;
    grabBrowser(browser, window);
    // The working day, as the user scrolls to it.
    browser.weekCalendarView()->scrollView()->verticalScrollBar()->setValue(
        browser.weekCalendarView()->daysView()->height() * 8 / 24);
    const QImage image = window.grab().toImage();
    saveToGallery(image, "event-browser-week.png");
    const QImage withEvents = browser.weekCalendarView()->grab().toImage();
    browser.setContent({});
    browser.weekCalendarView()->reloadData();
    const QImage empty = browser.weekCalendarView()->grab().toImage();
    EXPECT_GT(differingPixels(withEvents, empty), 500) << "the events are drawn in their columns";
}

TEST_F(BrowserRenderingTest, QuickListOrdersAllDayFirstAndSwitches)
{
    const QDate day(2026, 3, 4);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    QVariantList content;
    for (auto [summary, hour] : {std::pair{"Review", 15}, std::pair{"Breakfast", 8}, std::pair{"Call", 11}})
        content << QVariant::fromValue<QObject *>(stores.event(summary, day, hour));
    for (const char *summary : {"Holiday", "Conference"}) {
        WBRKEvent *event = stores.event(summary, day, 0);
        event->setDtstart(QDateTime(day, QTime(0, 0), zone), zone, true);
        event->setDtend(QDateTime(day.addDays(1), QTime(0, 0), zone), zone, true);
        content << QVariant::fromValue<QObject *>(event);
    }
    EventModule browser(stores.events.get());
    // The day's quick look as a browser shows it: the rows' flags and
    // schedules, the day in the list's header.
    WABEventQuickDayController quick(&browser);
    quick.eventsQuickArrayController()->setContent(content);
    quick.setListHeaderTitle(QStringLiteral("Wednesday 4 March"));
    QStringList order;
    for (const QVariant &record : quick.eventsQuickArrayController()->arrangedObjects())
        order << dynamic_cast<WBRKEvent *>(record.value<QObject *>())->summary();
    ASSERT_EQ(order.size(), 5);
    EXPECT_EQ(QSet<QString>(order.begin(), order.begin() + 2), (QSet<QString>{"Holiday", "Conference"}));
    EXPECT_EQ(order.mid(2), (QStringList{"Breakfast", "Call", "Review"}));

    // Every event of the day has the selected look in the day view.
    const QList<WBRKEvent *> selectedInGrid = quick.quickDayCalendarView()->daysView()->selectedEvents();
    const QList<WBRKEvent *> selectedInStrip = quick.quickDayCalendarView()->allDaysView()->selectedEvents();
    EXPECT_EQ(selectedInGrid.size(), 5);
    EXPECT_EQ(selectedInStrip.size(), 5);

    // Twice the switch is the day view again; the title alternates.
    EXPECT_EQ(quick.displayTag(), 0);
    EXPECT_EQ(quick.switchButton()->text(), QStringLiteral("Show As List"));
    quick.switchButtonActivated();
    EXPECT_EQ(quick.displayTag(), 1);
    EXPECT_EQ(quick.switchButton()->text(), QStringLiteral("Show As Day View"));
    QWidget *pane = quick.switchTileView()->parentWidget();
    pane->resize(298, 400);
    pane->show();
    QApplication::processEvents();
    const QImage list = pane->grab().toImage();
    saveToGallery(list, "quick-event-list.png");
    // Dark rows with light text.
    QTableView *tableView = quick.eventTableView();
    const QRect table(tableView->mapTo(pane, QPoint(0, 0)), tableView->size());
    const QColor background = list.pixelColor(table.left() + 4, table.bottom() - 4);
    EXPECT_LT(background.lightness(), 80);
    int light = 0;
    for (int x = table.left(); x < table.left() + 150; ++x)
        for (int y = table.top(); y < table.top() + 5 * 32 && y < list.height(); ++y)
            light += list.pixelColor(x, y).lightness() > 200;
    EXPECT_GT(light, 50) << "the summaries are written in white";

    // The list's one column has the dark header with the day's title, and
    // the HUD corner sits at its right end, as wide as the scroller.
    QHeaderView *header = tableView->horizontalHeader();
    ASSERT_TRUE(header->isVisible());
    EXPECT_EQ(tableView->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Wednesday 4 March"));
    auto *tableHeader = qobject_cast<WTKTableHeaderView *>(header);
    ASSERT_NE(tableHeader, nullptr);
    ASSERT_NE(tableHeader->headerCell(0), nullptr);
    EXPECT_EQ(tableHeader->headerCell(0)->headerStyle(), WTKTableHeaderStyleHUD);
    const QList<HUDCornerView *> corners = tableView->findChildren<HUDCornerView *>();
    ASSERT_EQ(corners.size(), 1);
    EXPECT_TRUE(corners.first()->isVisible());
    EXPECT_EQ(corners.first()->geometry(), QRect(header->geometry().right() + 1, header->geometry().top(),
                                                 tableView->verticalScrollBar()->width(), header->height()));
    const QRect headerShown(header->mapTo(pane, QPoint(0, 0)), header->size());
    EXPECT_LT(list.pixelColor(headerShown.center()).lightness(), 120) << "a dark header";
    // The rows are the toolkit's image-text cell in its HUD look: the flag
    // at the left, the summary over the schedule.
    auto *cells = qobject_cast<WTKImageTextCellDelegate *>(tableView->itemDelegate());
    ASSERT_NE(cells, nullptr);
    EXPECT_TRUE(cells->cell().hudMode());
    const QRect firstRow = tableView->visualRect(tableView->model()->index(2, 0))
                               .translated(tableView->viewport()->mapTo(pane, QPoint(0, 0)));
    const auto inkIn = [&](const QRect &area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += list.pixelColor(x, y).lightness() > 120;
        return ink;
    };
    EXPECT_GT(inkIn(QRect(firstRow.left(), firstRow.top(), 20, firstRow.height())), 0) << "the flag";
    EXPECT_GT(inkIn(QRect(firstRow.left() + 22, firstRow.top() + 2, 150, firstRow.height() / 2 - 2)), 0)
        << "the summary";
    EXPECT_GT(inkIn(QRect(firstRow.left() + 22, firstRow.center().y() + 1, 150, firstRow.height() / 2 - 2)), 0)
        << "the schedule under it";
    // The list of the dark pane scrolls with the HUD skinned scroller.
    auto *scroller = qobject_cast<WTKScroller *>(tableView->verticalScrollBar());
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->scrollStyle(), WTKScrollStyleHUD);
    // Editing a row is refused.
    EXPECT_EQ(quick.eventTableView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    quick.switchButtonActivated();
    EXPECT_EQ(quick.displayTag(), 0);
    EXPECT_EQ(quick.switchButton()->text(), QStringLiteral("Show As List"));

    // The close button at the left of the pane's bar, with the HUD close
    // picture, holds the day view's reloading and closes the popup.
    QAbstractButton *close = quick.closeButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
    EXPECT_LT(close->mapTo(pane, QPoint(0, 0)).x(), quick.switchButton()->mapTo(pane, QPoint(0, 0)).x());
    const QImage closeShown = close->grab().toImage();
    EXPECT_LT(closeShown.pixelColor(8, 8).lightness(), 80) << "the dark cross in the middle";
    EXPECT_EQ(closeShown.pixelColor(3, 8), QColor(170, 170, 170)) << "the grey disc";
    quick.quickDayCalendarView()->unlockDataReloading(); // as before a showing
    ASSERT_FALSE(quick.quickDayCalendarView()->isLocked());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(quick.quickDayCalendarView()->isLocked());
}

// The day's quick look works in the records of the browser that owns it;
// a popup without an owner has none.
TEST_F(BrowserRenderingTest, QuickLookAnswersItsBrowsersContext)
{
    EventModule browser(stores.events.get());
    WABEventQuickDayController quick(&browser);
    EXPECT_EQ(quick.owner(), static_cast<WCLKEventQuickOwner *>(&browser));
    ASSERT_NE(stores.events->managedObjectContext(), nullptr);
    EXPECT_EQ(quick.managedObjectContext(), stores.events->managedObjectContext());

    QWidget pane;
    WCLKEventQuickController ownerless(&pane);
    EXPECT_EQ(ownerless.owner(), nullptr);
    EXPECT_EQ(ownerless.managedObjectContext(), nullptr);
}

TEST(QuickHeaderView, CellsLeaveTheScrollerStrip)
{
    EXPECT_EQ(WABEventQuickHeaderView::mainCellRect(QSize(300, 17)), QRect(0, 0, 286, 17));
    EXPECT_EQ(WABEventQuickHeaderView::scrollCellRect(QSize(300, 17)), QRect(286, 0, 14, 17));
}

// Both cells are the toolkit's HUD header cells: the header draws exactly
// what a HUD column header of a list draws in the same frames.
TEST(QuickHeaderView, DrawsTheToolkitsHUDHeaderCells)
{
    WABEventQuickHeaderView header;
    header.resize(300, 17);
    header.setDayTitle(QStringLiteral("Wednesday"));
    EXPECT_EQ(header.dayTitle(), QStringLiteral("Wednesday"));
    const QImage drawn = header.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);

    QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        WTKTableHeaderCell::DrawContext context;
        context.view = &header;
        WTKTableHeaderCell main(QStringLiteral("Wednesday"));
        main.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        main.setHUDMode(true);
        main.drawWithFrame(painter, WABEventQuickHeaderView::mainCellRect(header.size()), context);
        WTKTableHeaderCell strip{QString()};
        strip.setHUDMode(true);
        strip.drawWithFrame(painter, WABEventQuickHeaderView::scrollCellRect(header.size()), context);
    }
    for (const QPoint &at : {QPoint(5, 8), QPoint(150, 8), QPoint(292, 8), QPoint(292, 16)})
        EXPECT_EQ(drawn.pixelColor(at), expected.pixelColor(at)) << at.x() << "," << at.y();
}
