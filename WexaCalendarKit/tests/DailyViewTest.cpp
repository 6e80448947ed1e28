#include "WTKPLSButton.h"
#include "CalendarViewsFixture.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"
#include "platform/foundation/DebugFlag.h"
#include "DragTestSupport.h"
#include "MouseSupport.h"
#include "RecordingDelegate.h"
#include "WeekDataSource.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKAllDayFeedback.h"
#include "WBRKSubscribeInfo.h"
#include "WCLKCategoryController.h"
#include "WCLKEventCalendarAllDaysView.h"
#include "WCLKEventCalendarDailyView.h"
#include "WTKScroller.h"
#include "WCLKEventCalendarDaysView.h"
#include "WCLKEventCalendarHeaderView.h"
#include "WCLKTitleCanvas.h"
#include "WCLKDrawingStyle.h"
#include "WTKTableHeaderCell.h"

#include "platform/ui/ArrayController.h"

#include <QDrag>
#include <functional>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QScrollBar>
#include <QApplication>
#include "WFKColorAdditions.h"
#include "platform/ui/Painting.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

class DailyViewTest : public CalendarViewsFixture
{
protected:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        controller.setAvoidsEmptySelection(false);
        view = std::make_unique<WCLKEventCalendarDailyView>();
        view->resize(900, 700);
        view->show();
        view->setDataSource(&source);
        view->setDelegate(&delegate);
        view->bindEvents(&controller);
        view->reloadDailyView();
        view->unlockDataReloading();
    }
    void TearDown() override
    {
        view.reset();
        CalendarViewsFixture::TearDown();
    }
    void show(const QList<WBRKEvent *> &events)
    {
        QVariantList content;
        for (WBRKEvent *e : events)
            content << QVariant::fromValue<QObject *>(e);
        controller.setContent(content);
        controller.setSelectionIndexes({});
        delegate.requests.clear();
    }
    QDate day(int i) const { return source.first.addDays(i); }
    // A sample week: overlaps, a long event, all-day bars.
    QList<WBRKEvent *> sampleWeek()
    {
        QList<WBRKEvent *> events;
        auto add = [&](WBRKEvent *e, const char *category) {
            e->setValueForKey(QString::fromLatin1(category), QStringLiteral("primaryCategoryId"));
            events << e;
            return e;
        };
        add(timed("Team meeting", paris(day(0), 9), paris(day(0), 10, 30)), "work#3875D7");
        add(timed("Design review", paris(day(0), 9, 30), paris(day(0), 11)), "review#D0473A");
        add(timed("Call with Ann", paris(day(0), 10), paris(day(0), 10, 45)), "calls#3FA34D");
        add(timed("Lunch", paris(day(1), 12, 30), paris(day(1), 13, 30)), "home#E39A26")->setLocation("Canteen");
        add(timed("Standup", paris(day(2), 9), paris(day(2), 9, 15)), "work#3875D7");
        WBRKEvent *review = add(timed("Quarterly planning", paris(day(2), 14), paris(day(2), 17)), "work#3875D7");
        review->setStatus(10030);
        add(timed("Night shift", paris(day(3), 22), paris(day(4), 6)), "review#D0473A");
        add(timed("Dentist", paris(day(4), 16), paris(day(4), 16, 20)), "home#E39A26");
        add(allDay("Conference", day(1), day(3)), "work#3875D7");
        add(allDay("Holiday", day(5), day(6)), "home#E39A26");
        add(allDay("Ann's birthday", day(2), day(2)), "calls#3FA34D");
        return events;
    }

    WeekDataSource source;
    platform::ArrayController controller;
    RecordingDelegate delegate;
    std::unique_ptr<WCLKEventCalendarDailyView> view;
};

// Counts pixels close to a colour.
int countNear(const QImage &image, const QRect &area, const QColor &color, int tolerance = 40)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green())
                    + std::abs(c.blue() - color.blue()) <= tolerance)
                ++n;
        }
    }
    return n;
}

} // namespace

TEST_F(DailyViewTest, ReloadFillsThePartsAndTheStripFollowsItsLanes)
{
    EXPECT_EQ(view->headerView()->numberOfDays(), 7);
    EXPECT_EQ(view->headerView()->title(), QStringLiteral("December 2026"));
    EXPECT_EQ(view->daysView()->columnWithDate(20261209), 2);
    EXPECT_EQ(view->daysView()->selectedColumn(), 2);
    EXPECT_EQ(view->allDaysView()->height(), 24);
    const int scrollHeight = view->scrollView()->height();
    QList<WBRKEvent *> three;
    for (int i = 0; i < 3; ++i)
        three << allDay(QString::number(i), day(1), day(2));
    show(three);
    EXPECT_EQ(view->allDaysView()->numberOfLanes(), 3);
    EXPECT_EQ(view->allDaysView()->height(), 96);
    EXPECT_EQ(view->scrollView()->height(), scrollHeight - 72);

    // Titles follow the column width: a narrow view takes shorter ones.
    view->resize(500, 700);
    EXPECT_EQ(view->headerView()->dayTitle(0).size() <= 5, true);
    view->resize(1400, 700);
    EXPECT_EQ(view->headerView()->dayTitle(0), QStringLiteral("Monday 7 December"));
}

// A reload without a data source, or with no year of days, changes
// nothing past what it has already given the parts.
TEST_F(DailyViewTest, ReloadStopsWithoutADataSourceOrAYear)
{
    struct NoYear : WeekDataSource {
        QString title() const override { return QStringLiteral("January 2027"); }
        QString yearOfDays() const override { return QString(); }
    } noYear;
    noYear.first = QDate(2027, 1, 4);
    noYear.related = 5;
    view->setSelectedColumn(1);
    delegate.requests.clear();

    {
        const LogCapture log;
        view->setDataSource(nullptr);
        view->reloadDailyView();
        EXPECT_TRUE(log.contains(QStringLiteral("*** Error in WCLKEventCalendarDailyView, no data source provided ***")));
    }
    EXPECT_EQ(view->headerView()->title(), QStringLiteral("December 2026"));

    // The day count and the title are taken; the year, the selection and
    // the other settings stay.
    view->setDataSource(&noYear);
    view->reloadDailyView();
    EXPECT_EQ(view->headerView()->title(), QStringLiteral("January 2027"));
    EXPECT_EQ(view->headerView()->yearOfDays(), QStringLiteral("2026"));
    EXPECT_FALSE(view->daysView()->columnWithDate(20270104).has_value());
    EXPECT_EQ(view->selectedColumn(), 1);
    EXPECT_EQ(view->headerView()->selectedColumn(), 1);
    EXPECT_EQ(delegate.changes(), QStringList());
}

// The host hears of a new selected column only when it shows more than one
// day; the three parts always select the same column.
TEST_F(DailyViewTest, SelectedColumnIsSharedAndReportedOnlyForSeveralDays)
{
    struct ColumnDelegate : RecordingDelegate {
        void selectedColumnDidChange() override { requests << QStringLiteral("column"); }
    } host;
    view->setDelegate(&host);
    const struct {
        int days;
        int column;
        QStringList heard;
    } cases[] = {
        {7, 4, {QStringLiteral("column")}},
        {2, 1, {QStringLiteral("column")}},
        {1, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.days);
        source.days = c.days;
        source.related = 0;
        view->reloadDailyView();
        host.requests.clear();
        view->setSelectedColumn(c.column);
        EXPECT_EQ(host.requests, c.heard);
        EXPECT_EQ(view->headerView()->selectedColumn(), c.column);
        EXPECT_EQ(view->allDaysView()->selectedColumn(), c.column);
        EXPECT_EQ(view->daysView()->selectedColumn(), c.column);
    }
    // A reload selects the related day without a notice.
    source.days = 7;
    source.related = 3;
    host.requests.clear();
    view->reloadDailyView();
    EXPECT_EQ(view->selectedColumn(), 3);
    EXPECT_FALSE(host.requests.contains(QStringLiteral("column")));
    view->setDelegate(&delegate);
}

TEST_F(DailyViewTest, StripGestures)
{
    WBRKEvent *conference = allDay("Conference", day(1), day(2));
    show({conference});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    // A double click on the empty band below the lanes creates a one-day event.
    mouse::doubleClick(strip, QPointF(g.originX() + 2.5 * c, 30));
    EXPECT_EQ(delegate.changes(), QStringList{"create 1 2 0 3 0 contacts= files= links="});
    EXPECT_EQ(view->selectedColumn(), 2);

    delegate.requests.clear();
    mouse::click(strip, QPointF(g.originX() + 1.5 * c, 10));
    EXPECT_EQ(strip->selectedEvents(), QList<WBRKEvent *>{conference});
    mouse::drag(strip, QPointF(g.originX() + 1.5 * c, 10), QPointF(g.originX() + 4.5 * c, 10));
    EXPECT_EQ(delegate.changes(), QStringList{"move 1 Conference 4 0"});

    delegate.requests.clear();
    mouse::drag(strip, QPointF(g.originX() + 1.5 * c, 10), QPointF(g.originX() + 0.5 * c, 10), Qt::AltModifier);
    EXPECT_EQ(delegate.changes(), QStringList{"duplicate 1 Conference 0 0"});

    // Resizing a selected bar: its end never passes its start.
    delegate.requests.clear();
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(conference)});
    const qreal right = g.originX() + 3 * c - 3; // the grip of the bar over columns 1 and 2
    mouse::send(strip, QEvent::MouseMove, QPointF(right, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(strip->cursor().shape(), Qt::SizeHorCursor);
    // The press alone hands the bar to the resize feedback.
    mouse::send(strip, QEvent::MouseButtonPress, QPointF(right, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(strip->isHiddenByDragFeedback(conference));
    mouse::send(strip, QEvent::MouseButtonRelease, QPointF(right, 10), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(strip->isHiddenByDragFeedback(conference));
    delegate.requests.clear();
    mouse::drag(strip, QPointF(right, 10), QPointF(g.originX() + 5.5 * c, 10));
    mouse::drag(strip, QPointF(right, 10), QPointF(g.originX() + 0.5 * c, 10));
    EXPECT_EQ(delegate.changes(), (QStringList{"edit 1 Conference 1 0 6 0", "edit 1 Conference 1 0 2 0"}));
    controller.setSelectedObjects({});
    mouse::send(strip, QEvent::MouseMove, QPointF(right, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(strip->cursor().shape(), Qt::ArrowCursor);

    // A mouse-up with nothing being moved is a click.
    delegate.requests.clear();
    mouse::release(strip, QPointF(g.originX() + 5.5 * c, 30));
    EXPECT_TRUE(delegate.changes().isEmpty());
    EXPECT_TRUE(strip->selectedEvents().isEmpty());
    // A click on the ruler empties the selection and selects the first column.
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(conference)});
    mouse::click(strip, QPointF(20, 10));
    EXPECT_TRUE(strip->selectedEvents().isEmpty());
    EXPECT_EQ(view->selectedColumn(), 0);
    // Released below the strip, a click chooses its column and keeps the selection.
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(conference)});
    mouse::press(strip, QPointF(g.originX() + 4.5 * c, 30));
    mouse::release(strip, QPointF(g.originX() + 4.5 * c, strip->height() + 20));
    EXPECT_EQ(strip->selectedEvents(), QList<WBRKEvent *>{conference});
    EXPECT_EQ(view->selectedColumn(), 4);
}

// An Option-drag asking to duplicate a bar says so in the log while the
// debug flag is on, before the host is asked; a plain move, a host with no
// say, or the flag off write nothing.
TEST_F(DailyViewTest, StripDuplicationAskedIsLoggedWhileDebugging)
{
    WBRKEvent *conference = allDay("Conference", day(1), day(2));
    show({conference});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    const auto restore = qScopeGuard([this] {
        platform::setDebugEnabled(false);
        delegate.decides = true;
    });
    const QString line =
        QStringLiteral("-> should duplicate the event %1").arg(conference->objectID().URIString());
    struct Case
    {
        bool debug;
        Qt::KeyboardModifiers modifiers;
        bool hostDecides;
        bool logged;
    } cases[] = {
        {true, Qt::AltModifier, true, true},
        {false, Qt::AltModifier, true, false},
        {true, Qt::NoModifier, true, false},
        {true, Qt::AltModifier, false, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.debug << ' ' << int(k.modifiers) << ' ' << k.hostDecides);
        platform::setDebugEnabled(k.debug);
        delegate.decides = k.hostDecides;
        const LogCapture log;
        mouse::drag(strip, QPointF(g.originX() + 1.5 * c, 10), QPointF(g.originX() + 3.5 * c, 10), k.modifiers);
        // Once for the gesture, not for every step of the drag.
        EXPECT_EQ(LogCapture::lines().filter(line).size(), k.logged ? 1 : 0);
    }
}

TEST_F(DailyViewTest, StripEdgesOfAnyBarTheRulerAndTheBorderBand)
{
    WBRKEvent *bar = allDay("Bar", day(2), day(3)); // columns 2 and 3
    show({bar});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    auto x = [&](qreal column) { return g.originX() + column * g.columnWidth(); };
    // Either end of a bar nobody selected stretches it.
    controller.setSelectedObjects({});
    mouse::drag(strip, QPointF(x(4) - 2, 10), QPointF(x(5.5), 10));
    controller.setSelectedObjects({});
    mouse::drag(strip, QPointF(x(2) + 1, 10), QPointF(x(0.5), 10));
    EXPECT_EQ(delegate.changes(), (QStringList{"edit 1 Bar 2 0 6 0", "edit 1 Bar 0 0 4 0"}));
    // A double click on the ruler's labels makes no event; one on the
    // border band at the bottom does, in the column under it.
    delegate.requests.clear();
    mouse::doubleClick(strip, QPointF(30, 30));
    EXPECT_TRUE(delegate.changes().isEmpty());
    mouse::doubleClick(strip, QPointF(x(1.5), strip->height() - 2));
    EXPECT_EQ(delegate.changes(), QStringList{"create 1 1 0 2 0 contacts= files= links="});
    // A click there empties the selection and selects its column.
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(bar)});
    mouse::click(strip, QPointF(x(5.5), strip->height() - 2));
    EXPECT_TRUE(strip->selectedEvents().isEmpty());
    EXPECT_EQ(view->selectedColumn(), 5);
}

// A click finds a bar anywhere in its lane's 21-point band over its days,
// the 3 points above the drawn bar too; on the line two bands share, the
// upper lane's. Over the scroller's margin it finds none: the selection
// empties and the selected column stays.
TEST_F(DailyViewTest, StripClicksFindBarsByTheirWholeBand)
{
    WBRKEvent *upper = allDay("Upper", day(1), day(2)); // lane 0, columns 1 and 2
    WBRKEvent *lower = allDay("Lower", day(1), day(2)); // lane 1
    show({upper, lower});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    ASSERT_EQ(strip->numberOfLanes(), 2);
    const auto g = strip->gridGeometry();
    const qreal inside = g.originX() + 1.5 * g.columnWidth();
    const qreal margin = strip->width() - 2; // over the hour grid's scroller
    struct Case {
        const char *name;
        QPointF at;
        WBRKEvent *selected;
        int column;
    } cases[] = {
        {"gap above the first lane's bar", {inside, 1}, upper, 1},
        {"gap above the second lane's bar", {inside, 22}, lower, 1},
        {"line shared by the two bands", {inside, 21}, upper, 1},
        {"scroller margin", {margin, 10}, nullptr, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view->setSelectedColumn(4);
        controller.setSelectedObjects({QVariant::fromValue<QObject *>(c.selected == upper ? lower : upper)});
        delegate.requests.clear();
        mouse::click(strip, c.at);
        EXPECT_EQ(strip->selectedEvents(), c.selected ? QList<WBRKEvent *>{c.selected} : QList<WBRKEvent *>{});
        EXPECT_EQ(view->selectedColumn(), c.column);
        EXPECT_TRUE(delegate.requests.contains(QStringLiteral("selection")));
    }
}

TEST_F(DailyViewTest, HeaderDoubleClick)
{
    view->headerView()->resize(745, 49);
    mouse::send(view->headerView(), QEvent::MouseButtonDblClick, QPointF(727, 40), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
    mouse::send(view->headerView(), QEvent::MouseButtonDblClick, QPointF(300, 10), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
    EXPECT_EQ(delegate.requests.filter("header"), QStringList{"header 6"});
    // Flat mode shows Previous, Today and Next; HUD mode hides them.
    int today = 0;
    QObject::connect(view->headerView(), &WCLKEventCalendarHeaderView::todayActivated, [&] { ++today; });
    const auto buttons = view->headerView()->findChildren<WTKPLSButton *>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons[1]->isVisibleTo(view->headerView()));
    buttons[1]->click();
    EXPECT_EQ(today, 1);
    view->headerView()->setHUDMode(true);
    EXPECT_FALSE(buttons[1]->isVisibleTo(view->headerView()));
}

TEST(DayHeader, CellsFollowTheModeAndTheDayCount)
{
    WCLKEventCalendarHeaderView header;
    // No cells before the first day count: a year given then is dropped.
    header.setYearOfDays(QStringLiteral("2025"));
    EXPECT_EQ(header.yearCell(), nullptr);
    header.setNumberOfDays(7);
    ASSERT_NE(header.yearCell(), nullptr);
    ASSERT_NE(header.scrollCell(), nullptr);
    EXPECT_EQ(header.yearOfDays(), QString());
    header.setYearOfDays(QStringLiteral("2026"));
    header.setYearOfDays(QString());
    EXPECT_EQ(header.yearOfDays(), QStringLiteral("2026"));
    for (int i = 0; i < 7; ++i)
        header.setDayTitle(QStringLiteral("D%1").arg(i), i);
    header.setDayTitle(QString(), 6);
    // New day cells are centred and carry their top line outside HUD mode.
    EXPECT_EQ(header.dayCell(0)->headerStyle(), WTKTableHeaderStyleTopLine);
    EXPECT_EQ(header.dayCell(0)->alignment(), Qt::AlignCenter);
    // Fewer days drop cells from the front: the last title stays.
    header.setNumberOfDays(1);
    EXPECT_EQ(header.dayTitle(0), QStringLiteral("D6"));
    // HUD mode reaches every cell, and cells made later are HUD cells too;
    // leaving it keeps the mode.
    header.setHUDMode(true);
    EXPECT_EQ(header.dayCell(0)->headerStyle(), WTKTableHeaderStyleHUD);
    EXPECT_EQ(header.yearCell()->headerStyle(), WTKTableHeaderStyleHUD);
    header.setNumberOfDays(3);
    EXPECT_EQ(header.dayCell(2)->headerStyle(), WTKTableHeaderStyleHUD);
    header.setHUDMode(false);
    EXPECT_EQ(header.mode(), WCLKEventCalendarHeaderView::Mode::HUD);
    // Flat mode's colours have their defaults and setters.
    EXPECT_EQ(header.columnColor(), QColor::fromRgbF(0.8, 0.8, 0.8));
    EXPECT_EQ(header.selectedColor(), QColor(242, 242, 242));
    header.setColumnColor(Qt::red);
    header.setSelectedColor(Qt::blue);
    EXPECT_EQ(header.columnColor(), QColor(Qt::red));
    EXPECT_EQ(header.selectedColor(), QColor(Qt::blue));
}

TEST(DayHeader, FlatModeKeepsItsButtonsUntilHudMode)
{
    WCLKEventCalendarHeaderView header;
    header.resize(745, 49);
    header.setFlatMode(true);
    EXPECT_EQ(header.title(), QStringLiteral("Header View"));
    // Entering flat mode shows the placeholder again, whatever was named
    // before; the next title replaces it.
    header.setTitle(QStringLiteral("March 2026"));
    header.setFlatMode(true);
    EXPECT_EQ(header.title(), QStringLiteral("Header View"));
    header.setTitle(QStringLiteral("April 2026"));
    EXPECT_EQ(header.title(), QStringLiteral("April 2026"));
    const auto buttons = header.findChildren<WTKPLSButton *>();
    ASSERT_EQ(buttons.size(), 3);
    header.setHUDMode(false);
    EXPECT_EQ(header.mode(), WCLKEventCalendarHeaderView::Mode::Flat);
    EXPECT_TRUE(buttons[0]->isVisibleTo(&header));
    header.setHUDMode(true);
    EXPECT_EQ(header.mode(), WCLKEventCalendarHeaderView::Mode::HUD);
    for (WTKPLSButton *button : buttons)
        EXPECT_FALSE(button->isVisibleTo(&header));
}

// Flat mode on a header 745 wide with a 15-point scroller and seven days:
// columns 97 wide from x 51 (the 6 points left over widen the ruler), each
// filled white, today's in the highlight colour, the selected one's grey;
// today wins when both fall on one column.
TEST(DayHeader, FlatModeFillsTodayAndTheSelectedDayOnTheirColours)
{
    struct Case
    {
        const char *name;
        int today;
        int selected;
        QColor todayColor, selectedColor, columnColor; // invalid: the header's default
    };
    const Case cases[] = {
        {"defaults", 2, 4, {}, {}, {}},
        {"today on the selected day", 2, 2, {}, {}, {}},
        {"colours of the owner", 0, 6, QColor(250, 240, 120), QColor(180, 220, 250), QColor(200, 60, 60)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WCLKEventCalendarHeaderView header;
        header.resize(745, 49);
        header.setScrollerWidth(15);
        header.setFlatMode(true);
        header.setTitle(QStringLiteral("December 2026"));
        header.setNumberOfDays(7);
        header.setYearOfDays(QStringLiteral("2026"));
        for (int i = 0; i < 7; ++i)
            header.setDayTitle(QStringLiteral("Mo %1").arg(7 + i), i);
        header.highlightAtIndex(c.today);
        header.setSelectedColumn(c.selected);
        if (c.todayColor.isValid()) {
            header.setHighlightedColor(c.todayColor);
            header.setSelectedColor(c.selectedColor);
            header.setColumnColor(c.columnColor);
        }
        const QColor todayColor = header.highlightedColor(), selectedColor = header.selectedColor(),
                     lineColor = header.columnColor();
        const QImage shot = galleryGrab(header);
        if (c.todayColor.isValid())
            ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-day-header-flat"), shot));
        const auto near = [&shot](int x, int y, const QColor &expected) {
            return countNear(shot, QRect(x, y, 1, 1), expected, 6) == 1;
        };
        // The day row is the bottom 22 points: y 27 to 48.
        const int rowY = 29;
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            const int x = 51 + 97 * i;
            const QColor fill = i == c.today ? todayColor : i == c.selected ? selectedColor : QColor(Qt::white);
            EXPECT_TRUE(near(x, rowY, fill)) << shot.pixelColor(x, rowY).name().toStdString();
            EXPECT_TRUE(near(x + 95, rowY, fill));
            EXPECT_TRUE(near(x + 96, rowY, lineColor)) << "separator at the column's right edge";
        }
        // Today's title is black and bold, the others dark grey.
        const auto darkestIn = [&shot](const QRect &area) {
            int least = 255;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    least = std::min(least, shot.pixelColor(x, y).lightness());
            return least;
        };
        const auto darkest = [&](int column) { return darkestIn(QRect(51 + 97 * column + 2, 27, 92, 21)); };
        const int other = (c.today + 3) % 7 == c.selected ? (c.today + 4) % 7 : (c.today + 3) % 7;
        EXPECT_LT(darkest(c.today), 40);
        EXPECT_GE(darkest(other), 60);
        // The ruler area (51 wide, with its line) and the scroller area are
        // white; the year stands in the ruler.
        EXPECT_TRUE(near(3, rowY, Qt::white));
        EXPECT_TRUE(near(50, rowY, lineColor));
        EXPECT_LT(darkestIn(QRect(2, 27, 46, 21)), 160) << "no year in the ruler";
        EXPECT_TRUE(near(731, rowY, Qt::white));
        EXPECT_TRUE(near(743, 40, Qt::white));
        // Lines: dark grey at the top, 0.523 grey over the day row, the
        // column colour at the bottom; the title line's band is lighter at
        // its top.
        EXPECT_TRUE(near(5, 0, platform::namedDarkGray()));
        EXPECT_TRUE(near(5, 26, QColor::fromRgbF(0.523, 0.523, 0.523)));
        EXPECT_TRUE(near(200, 48, lineColor));
        EXPECT_GT(shot.pixelColor(5, 2).lightness(), shot.pixelColor(5, 24).lightness() + 10);
    }
    // The titles keep the Helvetica face whatever the Neue setting says.
    for (bool bold : {false, true}) {
        const QFont font = WCLKEventCalendarHeaderView::flatTitleFont(bold);
        EXPECT_EQ(font, WCLKDrawingStyle::detailsFont(11, bold, false));
        EXPECT_EQ(font.pixelSize(), 11);
        EXPECT_EQ(font.bold(), bold);
    }
}

// A double click names the column under it: right of the ruler, left of the
// scroller area, and in flat mode only in the day row under the title line.
// A single click names none.
TEST(DayHeader, ADoubleClickNamesTheColumnUnderIt)
{
    using Mode = WCLKEventCalendarHeaderView::Mode;
    struct Case
    {
        const char *name;
        Mode mode;
        QPointF at;
        int column; // -1: none
    };
    const Case cases[] = {
        {"flat: title line", Mode::Flat, {300, 10}, -1},
        {"flat: day row", Mode::Flat, {300, 40}, 2},
        {"normal: near the top", Mode::Normal, {300, 10}, 2},
        {"HUD: near the top", Mode::HUD, {300, 5}, 2},
        {"ruler", Mode::Normal, {40, 40}, -1},
        {"points left over beside the ruler", Mode::Normal, {48, 40}, 0},
        {"last column's right edge", Mode::Normal, {729, 40}, 6},
        {"scroller area", Mode::Normal, {736, 40}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WCLKEventCalendarHeaderView header;
        header.resize(745, 49);
        header.setScrollerWidth(15);
        header.setNumberOfDays(7);
        header.setFlatMode(c.mode == Mode::Flat);
        header.setHUDMode(c.mode == Mode::HUD);
        QList<int> columns;
        QObject::connect(&header, &WCLKEventCalendarHeaderView::doubleClickedColumn,
                         [&columns](int column) { columns << column; });
        mouse::click(&header, c.at);
        EXPECT_TRUE(columns.isEmpty());
        mouse::doubleClick(&header, c.at);
        EXPECT_EQ(columns, c.column < 0 ? QList<int>{} : QList<int>{c.column});
    }
}

TEST_F(DailyViewTest, RenderedWeek)
{
    const QList<WBRKEvent *> events = sampleWeek();
    show(events);
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(events[1]), QVariant::fromValue<QObject *>(events[8])});
    view->daysView()->setClock([] { return QDateTime(QDate(2026, 12, 9), QTime(15, 25), QTimeZone("Europe/Paris")); });
    view->setShowCurrentTime(true);
    view->resize(980, 760);
    view->scrollView()->verticalScrollBar()->setValue(480);
    const QImage week = galleryGrab(*view);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-week"), week));

    // Today's column is tinted, the boxes of Monday stand in three lanes,
    // the current-time line crosses the grid at 15:25.
    WCLKEventCalendarDaysView *grid = view->daysView();
    const auto g = grid->gridGeometry();
    const QPoint gridOrigin = grid->mapTo(view.get(), QPoint(0, 0));
    const int nowY = gridOrigin.y() + 15 * 60 + 25;
    EXPECT_GT(countNear(week, QRect(int(g.originX() + 4 * g.columnWidth()), nowY - 1, 60, 2),
                        QColor(0x4D, 0x8B, 0xE0), 120), 20);
    const int tenY = gridOrigin.y() + 10 * 60 + 15;
    const int c0 = int(g.originX());
    EXPECT_GT(countNear(week, QRect(c0 + 2, tenY, int(g.columnWidth()) - 4, 1), QColor(0x38, 0x75, 0xD7), 200), 0);
    // Working hours are shaded: 8:00 darker than 10:00 in an empty column.
    const int c6 = int(g.originX() + 5.5 * g.columnWidth());
    EXPECT_LT(week.pixelColor(c6, gridOrigin.y() + 8 * 60 + 10).lightness(),
              week.pixelColor(c6, gridOrigin.y() + 10 * 60 + 10).lightness());

    // A new event being drawn shows its feedback.
    mouse::press(grid, QPointF(g.originX() + 5.5 * g.columnWidth(), 660));
    mouse::move(grid, QPointF(g.originX() + 5.5 * g.columnWidth(), 670));
    mouse::move(grid, QPointF(g.originX() + 5.5 * g.columnWidth(), 700));
    mouse::move(grid, QPointF(g.originX() + 5.5 * g.columnWidth(), 750));
    const QImage tracking = galleryGrab(*view);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-week-drawing"), tracking));
    EXPECT_GT(countNear(tracking, QRect(c6 - 30, gridOrigin.y() + 680, 60, 40), platform::namedGray(), 90),
              countNear(week, QRect(c6 - 30, gridOrigin.y() + 680, 60, 40), platform::namedGray(), 90) + 200);
    mouse::release(grid, QPointF(g.originX() + 5.5 * g.columnWidth(), 750));

    WCLKEventCalendarDailyView hud(nullptr, true);
    hud.resize(980, 600);
    hud.show();
    hud.setDataSource(&source);
    hud.setDelegate(&delegate);
    hud.bindEvents(&controller);
    hud.reloadDailyView();
    hud.unlockDataReloading();
    hud.reloadData();
    hud.scrollView()->verticalScrollBar()->setValue(480);
    QImage dark(hud.size(), QImage::Format_ARGB32_Premultiplied);
    dark.fill(QColor(30, 30, 30));
    hud.render(&dark, QPoint(), QRegion(), QWidget::DrawChildren);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-week-hud"), dark));
    EXPECT_LT(dark.pixelColor(c6, 17 + 24 * 3 + 100).lightness(), 80);
    // The HUD's hours scroll with the HUD skinned scroller; the plain view
    // keeps the platform's.
    auto *skinned = qobject_cast<WTKScroller *>(hud.scrollView()->verticalScrollBar());
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->scrollStyle(), WTKScrollStyleHUD);
    EXPECT_EQ(qobject_cast<WTKScroller *>(view->scrollView()->verticalScrollBar()), nullptr);
}

// The current-time line and its badge cast a soft shadow 3 points to the
// left and 2 down: below the line in the columns, and left of the badge.
TEST_F(DailyViewTest, TheCurrentTimeLineCastsItsShadowLeftAndDown)
{
    show({});
    WCLKEventCalendarDaysView *grid = view->daysView();
    grid->setClock([] { return QDateTime(QDate(2026, 12, 9), QTime(15, 25), QTimeZone("Europe/Paris")); });
    const QImage without = grid->grab().toImage();
    view->setShowCurrentTime(true);
    const QImage with = grid->grab().toImage();
    const auto g = grid->gridGeometry();
    const int y = 15 * 60 + 25;
    const int column = int(g.originX() + 5.5 * g.columnWidth());
    const auto darker = [&](int x, int atY) {
        return with.pixelColor(x, atY).lightness() < without.pixelColor(x, atY).lightness();
    };
    EXPECT_TRUE(darker(column, y + 2)) << "no shadow under the line";
    EXPECT_TRUE(darker(3, y)) << "no shadow left of the badge";
    EXPECT_FALSE(darker(column, y - 5)) << "a shadow above the line";
}

// The badge of the current-time line writes the time in white, right-aligned
// to 37 points from the left: the badge's round right end stays blue.
TEST_F(DailyViewTest, TheCurrentTimeIsWrittenRightAlignedInItsBadge)
{
    show({});
    WCLKEventCalendarDaysView *grid = view->daysView();
    grid->setClock([] { return QDateTime(QDate(2026, 12, 9), QTime(15, 25), QTimeZone("Europe/Paris")); });
    view->setShowCurrentTime(true);
    const QImage shot = grid->grab().toImage();
    const int y = 15 * 60 + 25;
    // Text: pixels well lighter than the badge's gradient at their row.
    const auto white = [&](int left, int right) {
        int count = 0;
        for (int row = y - 5; row <= y + 3; ++row)
            for (int x = left; x <= right; ++x)
                count += shot.pixelColor(x, row).lightness() > shot.pixelColor(10, row).lightness() + 40;
        return count;
    };
    EXPECT_GT(white(20, 37), 5) << "the time's last digits end at 37";
    EXPECT_EQ(white(38, 42), 0) << "text in the badge's right end";
}

TEST_F(DailyViewTest, StripDrops)
{
    using namespace WCLKCalendarDrag;
    show({});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const QPointF column3(g.originX() + 3.5 * g.columnWidth(), 10);
    const QByteArray uri = R"(["x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p7"])";
    auto twoDays = makeDragData({{kUidEventType, "e"}, {kUriEventType, uri}, {kDurationType, "2"}});
    auto noDuration = makeDragData({{kUidEventType, "e"}, {kUriEventType, uri}});
    auto contacts = makeDragData({{kPeopleUidsType, R"(["ann:ABPerson"])"}});
    auto ics = makeDragData({}, {"/tmp/party.vcs"});
    EXPECT_EQ(strip->dragOperation(twoDays.get(), column3), Qt::CopyAction);
    strip->concludeDrop(twoDays.get(), column3, false);
    strip->concludeDrop(noDuration.get(), column3, false);
    strip->concludeDrop(contacts.get(), column3, false);
    strip->concludeDrop(ics.get(), column3, true);
    EXPECT_EQ(delegate.changes(),
              (QStringList{"editURI 1 x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p7 3 0 5 0",
                           "editURI 1 x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p7 3 0 4 0",
                           "create 1 3 0 4 0 contacts=ann:ABPerson files= links=", "import /tmp/party.vcs"}));
    // A foreign event that passed over the strip and left: the next
    // mouse-up with nothing dragged is a plain click.
    delegate.requests.clear();
    strip->dragOperation(twoDays.get(), column3);
    strip->abortDragging();
    mouse::release(strip, QPointF(g.originX() + 1.5 * g.columnWidth(), 30));
    EXPECT_TRUE(delegate.changes().isEmpty());
    EXPECT_EQ(view->selectedColumn(), 1);
}

// A drag over the 45-point hour ruler, or over the strip's margin above the
// hour grid's scroller, is offered to neither part; just inside the columns
// it is, and so are the points the columns leave over right of the ruler.
TEST_F(DailyViewTest, DragsOverTheRulerOrTheScrollerMarginReachNoPart)
{
    using namespace WCLKCalendarDrag;
    // Seven 120-point columns and 3 points left over, which widen the ruler.
    view->resize(int(45 + view->scrollerWidth() + 7 * 120 + 3), 700);
    show({});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    WCLKEventCalendarDaysView *grid = view->daysView();
    ASSERT_EQ(strip->gridGeometry().leftover(), 3);
    auto contacts = makeDragData({{kPeopleUidsType, R"(["ann:ABPerson"])"}});
    const qreal stripEnd = strip->width() - view->scrollerWidth();
    const struct {
        const char *name;
        QWidget *part;
        qreal x;
        Qt::DropAction expected;
    } cases[] = {
        {"strip ruler", strip, 20, Qt::IgnoreAction},
        {"strip ruler's last point", strip, 44.5, Qt::IgnoreAction},
        {"strip points left over", strip, 46, Qt::CopyAction},
        {"strip first column", strip, strip->gridGeometry().originX() + 1, Qt::CopyAction},
        {"strip last column", strip, stripEnd - 1, Qt::CopyAction},
        {"strip scroller margin", strip, stripEnd + 1, Qt::IgnoreAction},
        {"grid ruler", grid, 20, Qt::IgnoreAction},
        {"grid last column", grid, grid->width() - 1.0, Qt::CopyAction},
    };
    for (const auto &c : cases) {
        const QPointF point(c.x, 10);
        const Qt::DropAction answer = c.part == strip ? strip->dragOperation(contacts.get(), point)
                                                      : grid->dragOperation(contacts.get(), point);
        EXPECT_EQ(answer, c.expected) << c.name;
        strip->abortDragging();
        grid->abortDragging();
    }
    // A drop there creates nothing; in the points left over it makes an
    // event of the first day.
    strip->concludeDrop(contacts.get(), QPointF(stripEnd + 1, 10), false);
    EXPECT_TRUE(delegate.changes().isEmpty());
    strip->concludeDrop(contacts.get(), QPointF(46, 10), false);
    EXPECT_EQ(delegate.changes(), QStringList{"create 1 0 0 1 0 contacts=ann:ABPerson files= links="});
}

// A drag moved on from a day to the hour ruler, or to the strip's margin
// above the scroller, is over no day: the feedback it showed there goes,
// and the strip's own bar dragged back in counts as dragged out again.
TEST_F(DailyViewTest, ADragMovedOntoTheRulerOrTheScrollerMarginTakesBackItsFeedback)
{
    using namespace WCLKCalendarDrag;
    using WCLKAllDayFeedback::Kind;
    view->setShowCurrentTime(false);
    show({});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    WCLKEventCalendarDaysView *grid = view->daysView();
    auto contacts = makeDragData({{kPeopleUidsType, R"(["ann:ABPerson"])"}});
    // Qt's drag events as they come: an enter when the drag reaches a
    // part, then moves over it.
    QWidget *entered = nullptr;
    auto moveOver = [&entered](QWidget *part, const QMimeData *data, QPointF point) {
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        if (part != entered) {
            QDragEnterEvent enter(point.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(part, &enter);
            entered = part;
        }
        QDragMoveEvent move(point.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(part, &move);
        return move.isAccepted();
    };
    const auto g = strip->gridGeometry();
    auto at = [&](qreal column) { return QPointF(g.originX() + column * g.columnWidth(), 10); };
    const struct {
        const char *name;
        qreal x;
    } offDays[] = {{"strip ruler", 20}, {"strip scroller margin", strip->width() - view->scrollerWidth() + 1}};
    QList<QImage> sheet;
    for (const auto &off : offDays) {
        EXPECT_TRUE(moveOver(strip, contacts.get(), at(2.5))) << off.name;
        EXPECT_EQ(strip->feedbackKind(), Kind::Attendees) << off.name;
        sheet << galleryGrab(*strip);
        EXPECT_FALSE(moveOver(strip, contacts.get(), QPointF(off.x, 10))) << off.name;
        EXPECT_EQ(strip->feedbackKind(), Kind::None) << off.name;
        sheet << galleryGrab(*strip);
    }
    saveGalleryImage(QStringLiteral("calendar-strip-drag-off-the-days"), galleryRow(sheet));

    // The hour grid draws just what it drew before the drag came.
    const QPointF gridDay(grid->width() / 2.0, grid->height() / 2.0);
    const QImage before = grid->grab().toImage();
    EXPECT_TRUE(moveOver(grid, contacts.get(), gridDay));
    EXPECT_NE(grid->grab().toImage(), before);
    EXPECT_FALSE(moveOver(grid, contacts.get(), QPointF(20, gridDay.y())));
    EXPECT_EQ(grid->grab().toImage(), before);

    // The strip's own bar, back over a day and then over the ruler.
    show({allDay("Conference", day(1), day(2))});
    entered = nullptr;
    int played = 0;
    {
        DragRunnerScope runner([&](QDrag &drag) {
            ++played;
            EXPECT_TRUE(moveOver(strip, drag.mimeData(), at(3.5)));
            EXPECT_FALSE(strip->isDraggedOut());
            EXPECT_FALSE(moveOver(strip, drag.mimeData(), QPointF(20, 10)));
            EXPECT_TRUE(strip->isDraggedOut());
            return Qt::IgnoreAction;
        });
        mouse::press(strip, at(1.5));
        mouse::move(strip, at(2.2));
        mouse::move(strip, QPointF(at(2.2).x(), strip->height() + 10));
    }
    mouse::release(strip, QPointF(at(2.2).x(), strip->height() + 10));
    EXPECT_EQ(played, 1);
    EXPECT_TRUE(delegate.changes().isEmpty());
}

// Whatever lane the pointer is over, a drop's ghost lies one day wide (or
// as wide as the dragged event lasts) in the strip's bottom row, labelled
// by what is dropped.
TEST_F(DailyViewTest, StripDropFeedbackLiesInTheBottomRowLabelledByWhatIsDropped)
{
    using namespace WCLKCalendarDrag;
    using WCLKAllDayFeedback::Kind;
    show({allDay("Conference", day(1), day(3)), allDay("Workshop", day(2), day(4)), allDay("Fair", day(2), day(2))});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    ASSERT_EQ(strip->numberOfLanes(), 3);
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    const QByteArray uri = R"(["x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p7"])";
    struct Case {
        const char *what;
        std::unique_ptr<QMimeData> data;
        Kind kind;
        int days;
        QString label;
    };
    Case cases[] = {
        {"contacts", makeDragData({{kPeopleUidsType, R"(["ann:ABPerson"])"}, {kVCardType, "BEGIN:VCARD"}}),
         Kind::Attendees, 1, "New Meeting..."},
        {"foreign event", makeDragData({{kUidEventType, "e"}, {kUriEventType, uri}, {kDurationType, "2"}}),
         Kind::ForeignEvent, 2, "Moving Event..."},
        {"task", makeDragData({{kUriTaskType, R"(["x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Todo/p3"])"}}),
         Kind::Links, 1, "New Event..."},
        {"file", makeDragData({}, {"/tmp/notes.txt"}), Kind::Attachments, 1, "New Event..."},
    };
    for (Case &drop : cases) {
        SCOPED_TRACE(drop.what);
        // Over the top lane of column 3.
        ASSERT_EQ(strip->dragOperation(drop.data.get(), QPointF(g.originX() + 3.5 * c, 8)), Qt::CopyAction);
        EXPECT_EQ(strip->draggedRect(), QRectF(g.originX() + 3 * c, strip->height() - 5 - 18, drop.days * c, 18));
        EXPECT_EQ(strip->feedbackKind(), drop.kind);
        EXPECT_EQ(WCLKAllDayFeedback::label(strip->feedbackKind(), nullptr), drop.label);
        strip->abortDragging();
        EXPECT_EQ(strip->feedbackKind(), Kind::None);
    }

    // Drawn: the contacts' outline has both side edges under its round corners.
    strip->dragOperation(cases[0].data.get(), QPointF(g.originX() + 5.5 * c, 8));
    const QImage picture = galleryGrab(*strip);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-strip-drop-contacts"), picture));
    const QRect r = strip->draggedRect().toRect();
    const int middle = r.y() + r.height() / 2;
    const QColor edge = picture.pixelColor(r.x(), middle);
    const QColor rightEdge = picture.pixelColor(r.x() + r.width() - 2, middle);
    const QColor inside = picture.pixelColor(r.x() + 3, middle);
    EXPECT_LT(edge.lightness(), inside.lightness() - 40);
    EXPECT_LT(rightEdge.lightness(), inside.lightness() - 40);
    EXPECT_GT(picture.pixelColor(r.x(), r.y()).lightness(), edge.lightness() + 40) << "round corner";
    strip->abortDragging();
}

// The strip's two grey border lines, and the lines of a drop's outline,
// are the mid grey of white 0.5; the rows between them a lighter grey.
TEST_F(DailyViewTest, StripBorderAndDropLinesAreMidGrey)
{
    using namespace WCLKCalendarDrag;
    show({});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    auto contacts = makeDragData({{kPeopleUidsType, R"(["ann:ABPerson"])"}});
    ASSERT_EQ(strip->dragOperation(contacts.get(), QPointF(g.originX() + 2.5 * g.columnWidth(), 8)), Qt::CopyAction);
    const QImage picture = galleryGrab(*strip);
    const int h = strip->height();
    const int x = int(g.originX() + 5.5 * g.columnWidth());
    const QColor midGrey(128, 128, 128);
    EXPECT_EQ(picture.pixelColor(x, h - 2), midGrey);
    EXPECT_EQ(picture.pixelColor(x, h - 5), midGrey);
    EXPECT_EQ(picture.pixelColor(x, h - 3), QColor(230, 230, 230));
    const QRect r = strip->draggedRect().toRect();
    EXPECT_EQ(picture.pixelColor(r.x() + r.width() / 2, r.y()), midGrey) << "upper line";
    EXPECT_EQ(picture.pixelColor(r.x() + r.width() / 2, r.y() + r.height() - 1), midGrey) << "lower line";
    strip->abortDragging();
}

// A light bar being moved: its outline's lines are drawn darker, its body
// in the bar's own colour at 0.4 over the strip.
TEST_F(DailyViewTest, StripMovedLightBarFillsWithItsLightenedColour)
{
    WBRKEvent *fair = allDay("Fair", day(1), day(1));
    fair->setValueForKey(QStringLiteral("light#F5E66E"), QStringLiteral("primaryCategoryId"));
    show({fair});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    mouse::press(strip, QPointF(g.originX() + 1.5 * c, 10));
    mouse::move(strip, QPointF(g.originX() + 3.5 * c, 10));
    ASSERT_EQ(strip->feedbackKind(), WCLKAllDayFeedback::Kind::Moving);
    const QImage picture = galleryGrab(*strip);
    const QRect r = strip->draggedRect().toRect();
    const QColor body = picture.pixelColor(r.right() - 5, r.y() + 4);
    // The category's colour lightened by 0.2, at 0.4.
    const QColor light = WFKColorAdditions::highlightWithLevel(QColor(0xF5, 0xE6, 0x6E), 0.2);
    EXPECT_NEAR(body.red(), 0.6 * 255 + 0.4 * light.red(), 6);
    EXPECT_NEAR(body.green(), 0.6 * 255 + 0.4 * light.green(), 6);
    EXPECT_NEAR(body.blue(), 0.6 * 255 + 0.4 * light.blue(), 6);
    EXPECT_LT(picture.pixelColor(r.x(), r.y() + r.height() / 2).lightness(), light.lightness() - 30);
    mouse::release(strip, QPointF(g.originX() + 3.5 * c, 10));
}

// The outline's shape follows the draw modes of the bar being dragged; any
// drop is closed all round.
TEST(AllDayFeedback, OutlineEdgesAndCornersFollowTheDrawModes)
{
    using WCLKAllDayFeedback::Kind;
    const QRectF r(100, 40, 60, 18);
    struct Case {
        Kind kind;
        qint64 start, end;
        bool left, right;
    };
    const Case cases[] = {
        {Kind::Attendees, WCLKDrawMode::OpenStart, WCLKDrawMode::OpenEnd, true, true},
        {Kind::Attachments, WCLKDrawMode::ClosedStart, WCLKDrawMode::ClosedEnd, true, true},
        {Kind::Moving, WCLKDrawMode::ClosedStart, WCLKDrawMode::OpenEnd, true, false},
        {Kind::Moving, WCLKDrawMode::ClosedStart, WCLKDrawMode::ClosedEnd, true, true},
        {Kind::Duplicating, WCLKDrawMode::OpenStart, WCLKDrawMode::OpenEnd, false, false},
        {Kind::ForeignEvent, WCLKDrawMode::OpenStart, WCLKDrawMode::ClosedEnd, false, true},
    };
    for (const Case &shape : cases) {
        SCOPED_TRACE(testing::Message() << int(shape.kind) << " " << shape.start << " " << shape.end);
        const WCLKAllDayFeedback::Outline o = WCLKAllDayFeedback::outline(shape.kind, r, shape.start, shape.end);
        EXPECT_EQ(o.leftEdge.has_value(), shape.left);
        EXPECT_EQ(o.rightEdge.has_value(), shape.right);
        // A closed side has round corners, an open one square corners.
        EXPECT_EQ(o.body.contains(QPointF(r.left() + 0.2, r.top() + 0.2)), !shape.left);
        EXPECT_EQ(o.body.contains(QPointF(r.right() - 0.2, r.bottom() - 0.2)), !shape.right);
        // The lines stop short of a round corner.
        EXPECT_EQ(o.upperLine, QRectF(r.x() + (shape.left ? 1 : 0), r.y(), r.width() - shape.left - shape.right, 1));
        EXPECT_EQ(o.lowerLine.y(), r.bottom() - 1);
        EXPECT_EQ(o.labelRect.width(), r.width() - (WCLKAllDayFeedback::isDrop(shape.kind) ? 18 : 12));
    }
}

// The outline's lines and label: a light RGB colour is drawn in its 0.3
// shadow; a dark one, and a light one given in another colour space, as
// they are.
TEST(AllDayFeedback, LinesDarkenOnlyALightRgbColour)
{
    const QColor lightRgb(240, 240, 200);
    const struct {
        const char *name;
        QColor tracking, line;
    } cases[] = {
        {"light RGB", lightRgb, WFKColorAdditions::shadowWithLevel(lightRgb, 0.3)},
        {"dark RGB", QColor(40, 60, 120), QColor(40, 60, 120)},
        {"mid grey", platform::namedGray(), platform::namedGray()},
        {"light HSV", lightRgb.toHsv(), lightRgb.toHsv()},
        {"light HSL", lightRgb.toHsl(), lightRgb.toHsl()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WCLKDrawingStyle::feedbackLineColor(c.tracking), c.line);
    }
    EXPECT_NE(WFKColorAdditions::shadowWithLevel(lightRgb, 0.3), lightRgb);
}

// A bar of the strip dragged shows its own title, even an empty one; without
// the event at hand the move and the copy say so.
TEST_F(DailyViewTest, StripFeedbackLabelOfItsOwnBar)
{
    using WCLKAllDayFeedback::Kind;
    using WCLKAllDayFeedback::label;
    WBRKEvent *titled = newEvent(QStringLiteral("Conference"));
    WBRKEvent *untitled = newEvent(QString());
    EXPECT_EQ(label(Kind::Moving, titled), QStringLiteral("Conference"));
    EXPECT_EQ(label(Kind::Duplicating, titled), QStringLiteral("Conference"));
    EXPECT_EQ(label(Kind::Moving, untitled), QString());
    EXPECT_EQ(label(Kind::Moving, nullptr), QStringLiteral("Moving Event..."));
    EXPECT_EQ(label(Kind::Duplicating, nullptr), QStringLiteral("Duplicating Event..."));
}

// Tab goes from event to event in the grid, and past the last one (or the
// first, backwards) to the next control of the window; without events it
// leaves at once.
TEST_F(DailyViewTest, TabLeavesTheGridPastItsLastEvent)
{
    WBRKEvent *a = timed("a", paris(day(0), 9), paris(day(0), 10));
    WBRKEvent *b = timed("b", paris(day(1), 9), paris(day(1), 10));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit;
    auto *after = new QLineEdit;
    layout->addWidget(before);
    layout->addWidget(view.get());
    layout->addWidget(after);
    const auto giveBack = qScopeGuard([this] { view->setParent(nullptr); });
    window.show();
    QApplication::setActiveWindow(&window);

    const struct
    {
        QList<WBRKEvent *> events;
        WBRKEvent *selected;
        Qt::Key key;
        QWidget *focus;
        WBRKEvent *selectedAfter;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    } cases[] = {
        {{a, b}, a, Qt::Key_Tab, view.get(), b},
        {{a, b}, b, Qt::Key_Tab, after, b},
        {{a, b}, b, Qt::Key_Backtab, view.get(), a},
        {{a, b}, a, Qt::Key_Backtab, before, a},
        {{}, nullptr, Qt::Key_Tab, after, nullptr},
        // Shift+Tab as Tab with Shift held goes back, as Back-Tab does.
        {{a, b}, b, Qt::Key_Tab, view.get(), a, Qt::ShiftModifier},
        {{a, b}, a, Qt::Key_Tab, before, a, Qt::ShiftModifier},
    };
    for (const auto &c : cases) {
        show(c.events);
        if (c.selected)
            controller.setSelectedObjects({QVariant::fromValue<QObject *>(c.selected)});
        view->setFocus();
        ASSERT_TRUE(view->hasFocus());
        QTest::keyClick(view.get(), c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.key;
        const QList<WBRKEvent *> selected = view->daysView()->selectedEvents();
        EXPECT_EQ(selected, c.selectedAfter ? QList<WBRKEvent *>{c.selectedAfter} : QList<WBRKEvent *>{}) << c.key;
    }
}

TEST_F(DailyViewTest, KeysActionsAndContextMenu)
{
    WBRKEvent *a = timed("a", paris(day(0), 9), paris(day(0), 10));
    WBRKEvent *b = timed("b", paris(day(1), 9), paris(day(1), 10));
    show({a, b});
    WCLKEventCalendarDaysView *grid = view->daysView();
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(a)});
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_EQ(grid->selectedEvents(), QList<WBRKEvent *>{b});
    QTest::keyClick(view.get(), Qt::Key_Backtab);
    EXPECT_EQ(grid->selectedEvents(), QList<WBRKEvent *>{a});
    QTest::keyClick(view.get(), Qt::Key_Delete);
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(delegate.changes(), (QStringList{"action delete", "action delete"}));

    // Read-only: cut, paste, delete and duplicate stay; copy and select all go on.
    delegate.requests.clear();
    view->setReadOnly(true);
    EXPECT_TRUE(view->isReadOnly());
    for (const char *action : {"cut", "copy", "paste", "delete", "duplicate", "selectAll", "mailEvent"})
        grid->performEditingAction(QString::fromLatin1(action));
    EXPECT_EQ(delegate.changes(), (QStringList{"action copy", "action selectAll"}));

    // The context menu selects the event under the pointer. Without a
    // delegate the grid's own menu is made, every item off; a delegate that
    // gives no menu keeps it, its unanswered actions disabled.
    const auto g = grid->gridGeometry();
    const QPointF overB(g.originX() + 1.5 * g.columnWidth(), 570);
    grid->setDelegate(nullptr);
    QMenu *own = grid->menuAtPoint(overB, QPoint());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(menuItemTitles(own),
              (QStringList{"Cut (off)", "Copy (off)", "Paste (off)", "Duplicate (off)", "Mail Event (off)"}));
    grid->setDelegate(&delegate);
    QMenu *menu = grid->menuAtPoint(overB, QPoint());
    ASSERT_EQ(menu, own);
    EXPECT_EQ(grid->selectedEvents(), QList<WBRKEvent *>{b});
    // Over empty time the selection stays as it was and no notice goes out.
    delegate.requests.clear();
    EXPECT_EQ(grid->menuAtPoint(QPointF(g.originX() + 3.5 * g.columnWidth(), 900), QPoint()), own);
    EXPECT_EQ(grid->selectedEvents(), QList<WBRKEvent *>{b});
    EXPECT_FALSE(delegate.requests.contains(QStringLiteral("selection")));
    QStringList enabled;
    for (QAction *item : menu->actions())
        if (!item->isSeparator() && item->isEnabled())
            enabled << item->text();
    EXPECT_EQ(enabled, (QStringList{"Cut", "Copy", "Paste", "Duplicate"}));
}

TEST_F(DailyViewTest, StripBarDraggedOutAndBack)
{
    using namespace WCLKCalendarDrag;
    WBRKEvent *conference = allDay("Conference", day(1), day(2));
    WBRKEvent *festival = allDay("Festival", day(5), day(9)); // five days, two of them shown
    festival->setValueForKey(QStringLiteral("home#E39A26"), QStringLiteral("primaryCategoryId"));
    show({conference, festival});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    auto at = [&](qreal column) { return QPointF(g.originX() + column * c, 10); };

    // Dragged out and dropped elsewhere: the drag carries the shown span,
    // the strip asks nothing more and its state is cleared.
    QStringList durations;
    {
        DragRunnerScope runner([&](QDrag &drag) {
            durations << string(drag.mimeData(), kDurationType);
            EXPECT_TRUE(strip->isDraggedOut());
            return Qt::IgnoreAction;
        });
        mouse::press(strip, at(5.5));
        mouse::move(strip, at(6.2));
        mouse::move(strip, QPointF(at(6.2).x(), -20));
    }
    EXPECT_EQ(durations, QStringList{"2"});
    EXPECT_FALSE(strip->isDraggedOut());
    EXPECT_TRUE(delegate.changes().isEmpty());
    mouse::release(strip, QPointF(at(6.2).x(), -20));
    EXPECT_TRUE(delegate.changes().isEmpty());

    // Out and back: over the strip the bar follows the pointer in its own
    // lane; moving on to the hour grid makes it dragged out again; the drop
    // is the move an ordinary drag would send. With Option, a duplication.
    QImage back;
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        delegate.requests.clear();
        DragRunnerScope runner([&](QDrag &drag) {
            EXPECT_EQ(strip->dragOperation(drag.mimeData(), at(3.5)), Qt::MoveAction);
            strip->abortDragging();
            EXPECT_TRUE(strip->isDraggedOut());
            EXPECT_EQ(strip->dragOperation(drag.mimeData(), at(4.5)), Qt::MoveAction);
            EXPECT_FALSE(strip->isDraggedOut());
            EXPECT_EQ(strip->draggedRect().x(), g.originX() + 4 * c);
            // Past the last day the bar stays where it fitted.
            strip->dragOperation(drag.mimeData(), at(6.5));
            EXPECT_EQ(strip->draggedRect().x(), g.originX() + 4 * c);
            if (back.isNull())
                back = galleryGrab(*strip);
            strip->concludeDrop(drag.mimeData(), at(6.5), false);
            return Qt::MoveAction;
        });
        mouse::press(strip, at(1.5), modifiers);
        mouse::move(strip, at(2.2), modifiers);
        mouse::move(strip, QPointF(at(2.2).x(), strip->height() + 10), modifiers);
    }
    EXPECT_EQ(delegate.changes(), QStringList{"duplicate 1 Conference 4 0"});
    EXPECT_FALSE(strip->isDraggedOut());

    // The picture while the bar is back: its feedback over columns 4 and 5,
    // its old place over columns 1 and 2 empty.
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-strip-drag-back"), back));
    const QColor feedback = back.pixelColor(int(g.originX() + 4.5 * c), 14);
    const QColor oldPlace = back.pixelColor(int(g.originX() + 1.5 * c), 14);
    EXPECT_LT(feedback.lightness(), 230);
    EXPECT_GT(oldPlace.lightness(), 240);
}

TEST_F(DailyViewTest, StripTitleEditing)
{
    WBRKEvent *conference = allDay("Conference", day(1), day(2));
    WBRKEvent *holiday = allDay("Holiday", day(4), day(4));
    WBRKEvent *early = allDay("Early", day(-2), day(0)); // began before the first shown day
    show({conference, holiday, early});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();

    // A double click the host does not take retitles the bar in place.
    mouse::doubleClick(strip, QPointF(g.originX() + 1.5 * c, 10));
    WCLKTitleCanvas *editor = strip->titleEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisibleTo(strip));
    EXPECT_EQ(editor->text(), QStringLiteral("Conference"));
    EXPECT_EQ(editor->geometry().x(), int(g.originX() + c + 4));
    // After a double click the title is black while texts keep their own colour.
    EXPECT_EQ(editor->palette().color(QPalette::Text), QColor(Qt::black));
    const QImage editing = galleryGrab(*view);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-strip-title-editor"), editing));
    editor->setText(QStringLiteral("Summit"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisibleTo(strip));
    EXPECT_EQ(delegate.changes(), QStringList{"retitle Conference Summit"});
    EXPECT_TRUE(delegate.requests.contains("will Conference"));

    // The host asks for another event than the selected one: the editor
    // takes that event, with its own title.
    delegate.requests.clear();
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(conference)});
    strip->editEvent(holiday);
    EXPECT_EQ(editor->text(), QStringLiteral("Holiday"));
    // Asked by the host, the editor writes white over a bar without a light colour.
    EXPECT_EQ(editor->palette().color(QPalette::Text), QColor(Qt::white));
    editor->setText(QStringLiteral("Rest"));
    QTest::keyClick(editor, Qt::Key_Return);
    // A refused edit, an open start and Escape change nothing.
    delegate.consent = false;
    strip->editEvent(conference);
    delegate.consent = true;
    mouse::doubleClick(strip, QPointF(g.originX() + 0.5 * c, 10));
    EXPECT_FALSE(editor->isVisibleTo(strip));
    strip->editEvent(conference);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(delegate.changes(), QStringList{"retitle Holiday Rest"});
    // An event the strip has no bar for is logged by its record id, not its
    // title, and opens no editor.
    {
        WBRKEvent *hidden = allDay("Hidden trip", day(20), day(21));
        const LogCapture log;
        strip->editEvent(hidden);
        EXPECT_EQ(LogCapture::lines().size(), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("Cannot find node related to event ") + hidden->objectID().URIString()));
        EXPECT_FALSE(log.contains(QStringLiteral("Hidden trip")));
        EXPECT_FALSE(editor->isVisibleTo(strip));
    }

    // A host that takes the double click gets it instead.
    delegate.requests.clear();
    delegate.takesDoubleClick = true;
    mouse::doubleClick(strip, QPointF(g.originX() + 4.5 * c, 10));
    EXPECT_EQ(delegate.changes(), QStringList{"doubleClick Holiday"});
    EXPECT_FALSE(editor->isVisibleTo(strip));
}

// The view marks the event whose title a part edits: the part opens its
// editor on the event at its next full layout, once, and not before.
TEST_F(DailyViewTest, AMarkedEventIsRetitledAtThePartsNextFullLayout)
{
    WBRKEvent *conference = allDay("Conference", day(1), day(2));
    WBRKEvent *meeting = timed("Team meeting", paris(day(0), 9), paris(day(0), 10, 30));
    show({conference, meeting});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    WCLKEventCalendarDaysView *grid = view->daysView();
    const struct {
        const char *part;
        bool allDaysView;
        WBRKEvent *event;
        QString title;
    } cases[] = {
        {"all-day strip", true, conference, QStringLiteral("Conference")},
        {"hour grid", false, meeting, QStringLiteral("Team meeting")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        const auto editorOf = [&]() -> WCLKTitleCanvas * {
            return c.allDaysView ? strip->titleEditor() : grid->titleEditor();
        };
        const auto editing = [&] { return editorOf() && editorOf()->isVisible(); };
        view->editEvent(c.event, c.allDaysView);
        EXPECT_FALSE(editing()) << "opened before the layout";
        if (c.allDaysView)
            strip->reloadData();
        else
            grid->reloadData();
        ASSERT_TRUE(editing());
        EXPECT_EQ(editorOf()->text(), c.title);
        QTest::keyClick(editorOf(), Qt::Key_Escape);
        ASSERT_FALSE(editing());
        // Consumed: the next layout leaves the title alone.
        strip->reloadData();
        grid->reloadData();
        EXPECT_FALSE(editing());
    }
}

TEST_F(DailyViewTest, StripContextMenuAndLinkDrops)
{
    using namespace WCLKCalendarDrag;
    WBRKEvent *conference = allDay("Conference", day(1), day(2));
    show({conference});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    // The menu selects the bar under the pointer (the drawn bar, as a click
    // finds it). A delegate that gives no menu shows none until the strip's
    // own was made without a delegate.
    const QPointF overConference(g.originX() + 2.9 * c, 10);
    EXPECT_EQ(strip->menuAtPoint(overConference, QPoint()), nullptr);
    strip->setDelegate(nullptr);
    ASSERT_NE(strip->menuAtPoint(overConference, QPoint()), nullptr);
    strip->setDelegate(&delegate);
    QMenu *menu = strip->menuAtPoint(overConference, QPoint());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(strip->selectedEvents(), QList<WBRKEvent *>{conference});
    EXPECT_EQ(menuItemTitles(menu), (QStringList{"Cut", "Copy", "Paste", "Duplicate", "Mail Event (off)"}));
    strip->setReadOnly(true);
    EXPECT_FALSE(strip->performEditingAction("cut"));
    EXPECT_TRUE(strip->performEditingAction("copy"));
    strip->setReadOnly(false);

    // A task with a mail message makes one new event with both links; a
    // calendar file dragged inside the program is a plain attachment.
    delegate.requests.clear();
    auto taskAndMail = makeDragData({{kUriTaskType, R"(["x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Todo/p3"])"},
                                     {kMailBundleType, R"([{"persistentID":"m1","sender":"ann@example.org"}])"}});
    auto insideIcs = makeDragData({}, {"/tmp/party.ics"});
    strip->concludeDrop(taskAndMail.get(), QPointF(g.originX() + 5.5 * c, 10), false);
    strip->concludeDrop(insideIcs.get(), QPointF(g.originX() + 0.5 * c, 10), false);
    EXPECT_EQ(delegate.changes(),
              (QStringList{"create 1 5 0 6 0 contacts= files= links=NVMailBundlePasteboardType,WABURITask",
                           "create 1 0 0 1 0 contacts= files=/tmp/party.ics links="}));
}

TEST_F(DailyViewTest, StripResizesAndMovesStayInTheShownDays)
{
    WBRKEvent *bar = allDay("Bar", day(2), day(4)); // columns 2 to 4
    show({bar});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    auto x = [&](qreal column) { return g.originX() + column * c; };
    struct Case
    {
        const char *what;
        qreal from;                // where the bar is grabbed, in columns
        QList<qreal> pointer;      // the drag's steps
        const char *request;
    } cases[] = {
        {"left grip to the last column: nothing", 2.01, {6.5}, "edit 1 Bar 2 0 5 0"},
        {"left grip to column 0", 2.01, {0.5}, "edit 1 Bar 0 0 5 0"},
        {"right grip before the first day: nothing", 4.99, {1.5}, "edit 1 Bar 2 0 5 0"},
        {"right grip out of the days, then back", 4.99, {7.5, 5.5}, "edit 1 Bar 2 0 6 0"},
        {"a move past the last day is refused", 3.5, {4.5, 5.5}, "move 1 Bar 4 0"},
        {"the first day follows the pointer", 4.5, {0.5}, "move 1 Bar 0 0"},
    };
    for (const Case &k : cases) {
        delegate.requests.clear();
        controller.setSelectedObjects({QVariant::fromValue<QObject *>(bar)});
        mouse::press(strip, QPointF(x(k.from), 10));
        // A first step inside the grabbed column starts the gesture.
        mouse::move(strip, QPointF(x(k.from) + (k.from - int(k.from) > 0.5 ? -4 : 4), 10));
        for (const qreal column : k.pointer)
            mouse::move(strip, QPointF(x(column), 10));
        mouse::release(strip, QPointF(x(k.pointer.last()), 10));
        EXPECT_EQ(delegate.changes(), QStringList{QString::fromLatin1(k.request)}) << k.what;
    }
}

// A read-only day view's strip asks for no change: pressing and dragging a
// bar or its grips start no gesture, and a double click is a click, on a
// bar as on an empty band. A click still selects what is under it.
TEST_F(DailyViewTest, AReadOnlyStripOnlySelects)
{
    WBRKEvent *bar = allDay("Bar", day(2), day(3)); // columns 2 and 3
    show({bar});
    view->setReadOnly(true);
    delegate.takesDoubleClick = true;
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    ASSERT_TRUE(strip->isReadOnly());
    const auto g = strip->gridGeometry();
    auto at = [&](qreal column, qreal y = 10) { return QPointF(g.originX() + column * g.columnWidth(), y); };
    struct Case
    {
        const char *what;
        std::function<void()> gesture;
        bool barSelected; // after the gesture, from an empty selection
    } cases[] = {
        {"a drag of the body", [&] { mouse::drag(strip, at(2.5), at(3.5)); }, true},
        {"an Option-drag of the body", [&] { mouse::drag(strip, at(2.5), at(3.5), Qt::AltModifier); }, true},
        {"a drag of the right grip", [&] { mouse::drag(strip, at(4) - QPointF(2, 0), at(3.9)); }, true},
        {"a drag of the left grip", [&] { mouse::drag(strip, at(2) + QPointF(1, 0), at(2.2)); }, true},
        {"a double click on the bar", [&] { mouse::doubleClick(strip, at(2.5)); }, true},
        {"a double click on the empty band", [&] { mouse::doubleClick(strip, at(1.5, 30)); }, false},
    };
    // A press on a grip hands no bar to the resize feedback.
    mouse::press(strip, at(4) - QPointF(2, 0));
    EXPECT_FALSE(strip->isHiddenByDragFeedback(bar));
    EXPECT_TRUE(strip->draggedRect().isNull());
    mouse::release(strip, at(4) - QPointF(2, 0));
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        controller.setSelectedObjects({});
        delegate.requests.clear();
        k.gesture();
        EXPECT_TRUE(delegate.changes().isEmpty()) << delegate.changes().join(QLatin1String("; ")).toStdString();
        EXPECT_FALSE(strip->isHiddenByDragFeedback(bar));
        EXPECT_TRUE(strip->draggedRect().isNull());
        EXPECT_TRUE(!strip->titleEditor() || strip->titleEditor()->isHidden());
        EXPECT_EQ(strip->selectedEvents(), k.barSelected ? QList<WBRKEvent *>{bar} : QList<WBRKEvent *>{});
        EXPECT_TRUE(delegate.requests.contains(QStringLiteral("selection")));
    }
}

TEST_F(DailyViewTest, HostMayWriteTheDragDataOfABarDraggedOut)
{
    using namespace WCLKCalendarDrag;
    show({allDay("Conference", day(1), day(2))});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    auto at = [&](qreal column) { return QPointF(g.originX() + column * g.columnWidth(), 10); };
    // The host's data stands alone; the strip adds the shown days.
    delegate.dragWriter = [](QMimeData *data) {
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Conference.ics"))});
        return true;
    };
    CarriedDrag carried;
    DragRunnerScope runner(recordDrag(carried));
    mouse::press(strip, at(1.5));
    mouse::move(strip, at(2.2));
    mouse::move(strip, QPointF(at(2.2).x(), -20));
    EXPECT_EQ(delegate.requests.filter("writeDrag"), QStringList{"writeDrag 1 Conference"});
    EXPECT_TRUE(carried.uid.isEmpty());
    EXPECT_EQ(carried.files, QStringList{"/tmp/Conference.ics"});
    EXPECT_EQ(carried.columns, 2);
}

namespace {
class DailyStripCategories : public WCLKCategoryController
{
public:
    QColor colorForCategoryId(const QString &id) const override
    {
        return QColor(QLatin1Char('#') + id.section(QLatin1Char('#'), -1));
    }
};
} // namespace

// A bar dragged out is pictured in its category's colour when the host
// offers categories; a subscribed event, or any without the host's
// categories, in mid grey (white 0.5).
TEST_F(DailyViewTest, StripDragOutPictureTakesTheCategoryColourOfAnOwnEvent)
{
    WBRKEvent *festival = allDay("Festival", day(1), day(1));
    festival->setValueForKey(QStringLiteral("home#E39A26"), QStringLiteral("primaryCategoryId"));
    WBRKEvent *match = allDay("Match", day(3), day(3));
    match->setValueForKey(QStringLiteral("home#E39A26"), QStringLiteral("primaryCategoryId"));
    auto *context = manager->managedObjectContext();
    auto *info = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    context->assignObjectToPersistentStore(info, manager->primaryStore());
    info->setValueForKey(QStringLiteral("#00A000"), QStringLiteral("note"));
    match->setSubscribeInfo(info);
    show({festival, match});
    DailyStripCategories categories;
    const auto restore = qScopeGuard([&] { delegate.categories = nullptr; });
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    const struct {
        WBRKEvent *event;
        int column;
        bool offersCategories;
        QColor picture;
    } cases[] = {
        {festival, 1, true, QColor(0xE3, 0x9A, 0x26)},
        {festival, 1, false, QColor::fromRgbF(0.5, 0.5, 0.5)},
        {match, 3, true, QColor::fromRgbF(0.5, 0.5, 0.5)},
    };
    for (const auto &e : cases) {
        SCOPED_TRACE(e.event->summary().toStdString() + (e.offersCategories ? "" : " without categories"));
        delegate.categories = e.offersCategories ? &categories : nullptr;
        QImage dragged;
        {
            DragRunnerScope runner([&](QDrag &drag) {
                dragged = drag.pixmap().toImage();
                return Qt::IgnoreAction;
            });
            const QPointF on(g.originX() + (e.column + 0.5) * c, 10);
            mouse::press(strip, on);
            mouse::move(strip, on + QPointF(c * 0.4, 0));
            mouse::move(strip, QPointF(on.x(), -20));
            mouse::release(strip, QPointF(on.x(), -20));
        }
        ASSERT_FALSE(dragged.isNull());
        const QImage expected = WBRKEventCalendarExtensions::dragImageWithColor(*e.event, e.picture);
        EXPECT_EQ(dragged.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    }
}

// A foreign event whose drag gives no day count: its ghost is as wide as the
// event lasts by the host's reckoning, the days its drop is sent with.
TEST_F(DailyViewTest, StripGhostOfAForeignEventSpansTheDaysItsDropGets)
{
    using namespace WCLKCalendarDrag;
    show({});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    const QPointF column2(g.originX() + 2.5 * c, 10);
    const QByteArray uri = R"(["x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p7"])";
    auto noDuration = makeDragData({{kUidEventType, "e"}, {kUriEventType, uri}});
    const auto restore = qScopeGuard([&] { delegate.ownDuration.reset(); });
    const struct {
        std::optional<int> minutes;
        int days;
    } cases[] = {{std::nullopt, 1}, {3 * 1440, 3}, {90, 1}, {1441, 2}};
    for (const auto &e : cases) {
        SCOPED_TRACE(e.minutes.value_or(-1));
        delegate.ownDuration = e.minutes;
        delegate.requests.clear();
        ASSERT_EQ(strip->dragOperation(noDuration.get(), column2), Qt::CopyAction);
        EXPECT_EQ(strip->draggedRect().width(), e.days * c);
        strip->concludeDrop(noDuration.get(), column2, false);
        EXPECT_EQ(delegate.changes(),
                  QStringList{QStringLiteral("editURI 1 x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p7 2 0 %1 0")
                                  .arg(2 + e.days)});
    }
}

// While a title is edited in place no selected bar writes its title, also
// one the editor is not over; a drop that makes a new event ends the edit,
// leaving the title as it was, and the titles come back.
TEST_F(DailyViewTest, StripTitleEditorHidesTheSelectedBarsTitlesUntilADropEndsIt)
{
    using namespace WCLKCalendarDrag;
    WBRKEvent *conference = allDay("Conference", day(1), day(2));
    WBRKEvent *holiday = allDay("Holiday", day(4), day(5));
    show({conference, holiday});
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(conference), QVariant::fromValue<QObject *>(holiday)});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    const auto holidayPicture = [&] {
        QImage image(strip->size(), QImage::Format_ARGB32);
        strip->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground); // not the editor
        return image.copy(QRect(int(g.originX() + 4 * c), 0, int(2 * c), strip->height()));
    };
    const QImage withTitle = holidayPicture();

    strip->editEvent(conference);
    WCLKTitleCanvas *editor = strip->titleEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisibleTo(strip));
    EXPECT_NE(holidayPicture(), withTitle);
    editor->setText(QStringLiteral("typed"));

    delegate.requests.clear();
    auto contacts = makeDragData({{kPeopleUidsType, R"(["ann:ABPerson"])"}});
    strip->concludeDrop(contacts.get(), QPointF(g.originX() + 6.5 * c, 10), false);
    EXPECT_FALSE(editor->isVisibleTo(strip));
    EXPECT_EQ(delegate.changes(), QStringList{"create 1 6 0 7 0 contacts=ann:ABPerson files= links="});
    EXPECT_EQ(holidayPicture(), withTitle);
}

// Switching the look resets the strip's colours: the separators' to the
// mode's, today's and the selected colour to their defaults.
TEST_F(DailyViewTest, StripHudModeResetsItsColours)
{
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    strip->setHighlightedColor(Qt::red);
    strip->setSelectedColor(Qt::blue);
    for (const bool hud : {true, false}) {
        SCOPED_TRACE(hud ? "HUD" : "plain");
        strip->setHUDMode(hud);
        EXPECT_EQ(strip->columnColor(), hud ? QColor(234, 234, 234) : QColor(204, 204, 204));
        EXPECT_EQ(strip->highlightedColor(), QColor(233, 243, 250));
        EXPECT_EQ(strip->selectedColor(), QColor(242, 242, 242));
    }
}

// Each column of the strip: today's filled with the highlight colour, the
// related day tinted with the separators' colour (0.2, 0.1 in a HUD), a
// separator at its left; one more closes the last column before the
// scroller. The separators stop at the border band. A HUD lets what lies
// beneath show through.
TEST_F(DailyViewTest, StripColumnsShowTodayTheRelatedDayAndTheirSeparators)
{
    show({});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const QColor beneath(30, 30, 30);
    const struct {
        const char *mode;
        bool hud;
        QColor freeColumn, separator, related, bottomLine, bandLines;
    } cases[] = {
        // White under 204 grey at 0.2; the dark beneath under 234 grey at 0.1.
        {"plain", false, Qt::white, QColor(204, 204, 204), QColor(245, 245, 245), QColor(190, 190, 190),
         QColor(128, 128, 128)},
        {"HUD", true, beneath, QColor(234, 234, 234), QColor(50, 50, 50), QColor(113, 113, 113), Qt::white},
    };
    const auto near = [](const QColor &seen, const QColor &wanted) {
        return std::abs(seen.red() - wanted.red()) <= 1 && std::abs(seen.green() - wanted.green()) <= 1
            && std::abs(seen.blue() - wanted.blue()) <= 1;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        strip->setHUDMode(c.hud);
        strip->highlightAtIndex(1);
        strip->setSelectedColumn(3);
        QImage picture(strip->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(beneath);
        strip->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        const auto g = strip->gridGeometry();
        const qreal cw = g.columnWidth();
        const auto mid = [&](int column) { return int(g.originX() + (column + 0.5) * cw); };
        const int separator = int(g.originX() + 5 * cw - 1);
        const int closing = int(g.originX() + 7 * cw - 1);
        const int h = strip->height();
        const struct {
            const char *what;
            QPoint at;
            QColor wanted;
        } pixels[] = {
            {"today", {mid(1), 10}, QColor(233, 243, 250)},
            {"the related day", {mid(3), 10}, c.related},
            {"another day", {mid(5), 10}, c.freeColumn},
            {"a separator", {separator, 10}, c.separator},
            {"right of a separator", {separator + 1, 10}, c.freeColumn},
            {"the closing separator", {closing, 10}, c.separator},
            {"a separator's foot", {separator, h - 6}, c.separator},
            {"the border band under a separator", {separator, h - 3}, QColor(230, 230, 230)},
            // The band's lines run the whole width, the ruler too.
            {"the bottom line", {10, h - 1}, c.bottomLine},
            {"the band's lower line", {10, h - 2}, c.bandLines},
            {"the band's upper line", {mid(5), h - 5}, c.bandLines},
            {"the band between its lines", {10, h - 4}, QColor(230, 230, 230)},
        };
        for (const auto &pixel : pixels) {
            SCOPED_TRACE(pixel.what);
            const QColor seen = picture.pixelColor(pixel.at);
            EXPECT_TRUE(near(seen, pixel.wanted)) << seen.name().toStdString() << " for "
                                                  << pixel.wanted.name().toStdString();
        }
    }
    strip->setHUDMode(false);
}

// The strip lays its bars out again on a change of the list or of an
// event's all-day flag, and on a change of an end by the end-date rules (a
// one-day-long bar from the last column is closed there); a start change
// alone waits for the next layout. While locked nothing changes, and
// unlocking does not catch up.
TEST_F(DailyViewTest, StripLaysOutAgainOnTheChangesItObservesUnlessLocked)
{
    WBRKEvent *fair = allDay("Fair", day(6), day(6)); // the last column
    show({fair});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto noon = [this](int i) { return QDateTime(day(i), QTime(12, 0), QTimeZone::utc()); };
    const auto bars = [strip] {
        const auto g = strip->gridGeometry();
        QStringList seen;
        for (const QVariant &value : strip->drawnShapes()) {
            const QVariantMap shape = value.toMap();
            const int column = qRound((shape.value(QStringLiteral("rect")).toList().value(0).toReal() - g.originX())
                                      / g.columnWidth());
            seen << QStringLiteral("%1 from %2 end %3")
                        .arg(shape.value(QStringLiteral("title")).toString())
                        .arg(column)
                        .arg(shape.value(QStringLiteral("endMode")).toInt());
        }
        return seen;
    };
    const struct {
        const char *what;
        std::function<void()> change;
        QStringList wanted;
    } steps[] = {
        {"its end goes past the week", [&] { fair->setDtendInstant(noon(7), QTimeZone::utc(), true); },
         {"Fair from 6 end 2"}},
        {"a full layout", [&] { strip->reloadData(); }, {"Fair from 6 end 1"}},
        {"its start moves", [&] { fair->setDtstartInstant(noon(5), QTimeZone::utc(), true); },
         {"Fair from 6 end 1"}},
        {"a full layout again", [&] { strip->reloadData(); }, {"Fair from 5 end 1"}},
        {"no longer all-day", [&] { fair->setAllDay(false); }, {}},
        {"all-day again, locked",
         [&] {
             strip->lockDataReloading();
             fair->setAllDay(true);
         },
         {}},
        {"a full layout while locked", [&] { strip->reloadData(); }, {}},
        {"unlocked", [&] { strip->unlockDataReloading(); }, {}},
        {"a full layout unlocked", [&] { strip->reloadData(); }, {"Fair from 5 end 1"}},
        {"the list empties", [&] { show({}); }, {}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(bars(), step.wanted);
    }
}

// Up and Down in the hour grid, or at the view itself, scroll its hours a
// line; Shift with them, Left and Right scroll nothing.
TEST_F(DailyViewTest, ArrowKeysInTheHourGridScrollOnlyUpAndDown)
{
    show({});
    WCLKEventCalendarDaysView *grid = view->daysView();
    QScrollBar *bar = view->findChild<QScrollArea *>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_GT(bar->singleStep(), 0);
    bar->setValue(bar->maximum() / 2);
    const int middle = bar->value();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int lines;
    } cases[] = {
        {Qt::Key_Down, Qt::NoModifier, 1}, {Qt::Key_Up, Qt::NoModifier, -1},
        {Qt::Key_Down, Qt::ShiftModifier, 0}, {Qt::Key_Up, Qt::ShiftModifier, 0},
        {Qt::Key_Right, Qt::NoModifier, 0}, {Qt::Key_Left, Qt::NoModifier, 0},
    };
    // The keys reach the grid, or stay with the view itself (after a click
    // on the strip): the hours scroll the same.
    for (QWidget *target : {static_cast<QWidget *>(grid), static_cast<QWidget *>(view.get())}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString() + " to "
                         + target->metaObject()->className());
            bar->setValue(middle);
            QTest::keyClick(target, c.key, c.modifiers);
            EXPECT_EQ(bar->value(), middle + c.lines * bar->singleStep());
        }
    }
}

// The resize cursor areas lie 1 point inside a selected bar's closed ends,
// 2 points wide and as high as the drawn bar; none on an open end nor in
// read-only mode. With several bars selected, each area is the last one's
// (in lane order) that has such an end; none is left where a bar no longer
// is selected.
TEST_F(DailyViewTest, StripResizeCursorAreasLieJustInsideTheClosedEnds)
{
    WBRKEvent *bar = allDay("Bar", day(2), day(3));       // columns 2 and 3
    WBRKEvent *onward = allDay("Onward", day(5), day(9)); // columns 5 and 6, goes on after the week
    show({bar, onward});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    const qreal left = g.originX() + 2 * c, drawnRight = g.originX() + 4 * c - 1;
    const qreal onwardLeft = g.originX() + 5 * c, onwardEnd = g.originX() + 7 * c - 1;
    const QList<WBRKEvent *> justBar{bar}, both{bar, onward}, none;
    const struct {
        const char *where;
        const QList<WBRKEvent *> &selected;
        QPointF at;
        bool readOnly;
        bool resize;
    } cases[] = {
        {"start edge", justBar, {left, 10}, false, false},
        {"1 in from the start", justBar, {left + 1, 10}, false, true},
        {"2 in from the start", justBar, {left + 2, 10}, false, true},
        {"3 in from the start", justBar, {left + 3, 10}, false, false},
        {"3 in from the drawn end", justBar, {drawnRight - 3, 10}, false, true},
        {"2 in from the drawn end", justBar, {drawnRight - 2, 10}, false, true},
        {"1 in from the drawn end", justBar, {drawnRight - 1, 10}, false, false},
        {"the middle", justBar, {left + c, 10}, false, false},
        {"the gap above the bar", justBar, {left + 1, 2}, false, false},
        {"the bar's last row", justBar, {left + 1, 20.5}, false, true},
        {"read-only", justBar, {left + 1, 10}, true, false},
        {"the later bar's start", both, {onwardLeft + 1, 10}, false, true},
        {"the earlier bar's start, taken over", both, {left + 1, 10}, false, false},
        {"the earlier bar's end, the later's being open", both, {drawnRight - 3, 10}, false, true},
        {"an open end", both, {onwardEnd - 2, 10}, false, false},
        {"no bar selected", none, {left + 1, 10}, false, false},
    };
    for (const auto &e : cases) {
        SCOPED_TRACE(e.where);
        QVariantList selection;
        for (WBRKEvent *event : e.selected)
            selection << QVariant::fromValue<QObject *>(event);
        controller.setSelectedObjects(selection);
        strip->setReadOnly(e.readOnly);
        mouse::send(strip, QEvent::MouseMove, e.at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        EXPECT_EQ(strip->cursor().shape(), e.resize ? Qt::SizeHorCursor : Qt::ArrowCursor);
    }
    strip->setReadOnly(false);
}

// The pointer tells the gesture under way: the resize arrows on a grip, a
// closed hand moving a bar, the copy pointer duplicating it; the arrow again
// once the button is up.
TEST_F(DailyViewTest, StripGesturesShowTheirPointerUntilTheMouseUp)
{
    WBRKEvent *bar = allDay("Bar", day(2), day(3)); // columns 2 and 3
    show({bar});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    auto x = [&](qreal column) { return g.originX() + column * g.columnWidth(); };
    const struct {
        const char *gesture;
        qreal from;
        qreal to;
        Qt::KeyboardModifiers modifiers;
        Qt::CursorShape during;
        const char *request;
    } cases[] = {
        {"right grip", x(4) - 2, x(5.5), Qt::NoModifier, Qt::SizeHorCursor, "edit 1 Bar 2 0 6 0"},
        {"left grip", x(2) + 1, x(1.5), Qt::NoModifier, Qt::SizeHorCursor, "edit 1 Bar 1 0 4 0"},
        {"body", x(2.5), x(4.5), Qt::NoModifier, Qt::ClosedHandCursor, "move 1 Bar 4 0"},
        {"body with Alt", x(2.5), x(0.5), Qt::AltModifier, Qt::DragCopyCursor, "duplicate 1 Bar 0 0"},
    };
    for (const auto &e : cases) {
        SCOPED_TRACE(e.gesture);
        delegate.requests.clear();
        controller.setSelectedObjects({});
        mouse::press(strip, QPointF(e.from, 10), e.modifiers);
        mouse::move(strip, QPointF((e.from + e.to) / 2, 10), e.modifiers);
        mouse::move(strip, QPointF(e.to, 10), e.modifiers);
        EXPECT_EQ(strip->cursor().shape(), e.during);
        mouse::release(strip, QPointF(e.to, 10), e.modifiers);
        EXPECT_EQ(strip->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(delegate.changes(), QStringList{QString::fromLatin1(e.request)});
    }
}

// The title editor is one 13-point line inside the bar. Asked by the host,
// it opens even when the delegate has no say on edits; a double click then
// edits nothing, as every edit of the mouse needs a yes.
TEST_F(DailyViewTest, StripTitleEditorFrameAndConsentOfTheHost)
{
    WBRKEvent *conference = allDay("Conference", day(1), day(2)); // columns 1 and 2
    show({conference});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    const qreal c = g.columnWidth();
    const QRectF bar = WCLKAllDayGeometry::barRect(g, 1, 3, 0, true);

    strip->editEvent(conference);
    WCLKTitleCanvas *editor = strip->titleEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisibleTo(strip));
    EXPECT_EQ(editor->geometry(), QRectF(bar.x() + 4, bar.y() + 2, 2 * c - 12, 13).toAlignedRect());
    QTest::keyClick(editor, Qt::Key_Escape);

    delegate.decides = false;
    delegate.requests.clear();
    strip->editEvent(conference);
    EXPECT_TRUE(editor->isVisibleTo(strip));
    EXPECT_EQ(delegate.requests, QStringList{"will Conference"});
    QTest::keyClick(editor, Qt::Key_Escape);
    mouse::doubleClick(strip, QPointF(g.originX() + 1.5 * c, 10));
    EXPECT_FALSE(editor->isVisibleTo(strip));
}

// A new width moves the bars from under the title editor: the editor goes
// and the title stays as it was, typed text and all.
TEST_F(DailyViewTest, StripResizeHidesTheTitleEditorLeavingTheTitle)
{
    WBRKEvent *conference = allDay("Conference", day(1), day(2));
    show({conference});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    strip->editEvent(conference);
    WCLKTitleCanvas *editor = strip->titleEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisibleTo(strip));
    editor->setText(QStringLiteral("Summit"));
    delegate.requests.clear();
    view->resize(view->width() + 140, view->height());
    QTRY_COMPARE(strip->width(), view->width());
    EXPECT_FALSE(editor->isVisibleTo(strip));
    EXPECT_TRUE(delegate.changes().isEmpty());
    EXPECT_EQ(conference->summary(), QStringLiteral("Conference"));
}

// A click on a bar of the all-day strip gives the keys to the day and week
// view: Tab then goes on to the hour grid's events, not out of the view.
TEST_F(DailyViewTest, AClickOnTheStripLeavesTheKeysWithTheView)
{
    WBRKEvent *trip = allDay("Trip", day(1), day(2));
    WBRKEvent *meeting = timed("Meeting", paris(day(0), 9), paris(day(0), 10));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *after = new QLineEdit;
    layout->addWidget(view.get());
    layout->addWidget(after);
    const auto giveBack = qScopeGuard([this] { view->setParent(nullptr); });
    window.show();
    QApplication::setActiveWindow(&window);
    show({trip, meeting});
    WCLKEventCalendarAllDaysView *strip = view->allDaysView();
    const auto g = strip->gridGeometry();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPointF(g.originX() + 1.5 * g.columnWidth(), 10).toPoint());
    ASSERT_EQ(strip->selectedEvents(), QList<WBRKEvent *>{trip});
    EXPECT_EQ(QApplication::focusWidget(), view.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.get());
    EXPECT_EQ(view->daysView()->selectedEvents(), QList<WBRKEvent *>{meeting});
}
