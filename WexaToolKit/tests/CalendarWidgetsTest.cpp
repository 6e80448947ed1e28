// The calendar widgets driven as a user drives them: the day grid, the week
// column, the small and navigable calendars and the print calendar.

#include "WTKCalendarBuilder.h"
#include "WTKCalendarController.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "WTKCalendarMatrix.h"
#include "WTKCalendarRules.h"
#include "WTKEnhancedCalendarActionTextField.h"
#include "WTKEnhancedCalendarController.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKLocalizedString.h"
#include "WTKPrintCalendarView.h"
#include "WTKWeekMatrix.h"

#include "WTKTRNavigationBar.h"

#include "WFKCalendar.h"
#include "WFKColorAdditions.h"
#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Painting.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

using namespace WTKCalendarRules;

namespace {

QDateTime day(int y, int m, int d, int h = 0)
{
    return WFKDateAdditions::gregorian().dateFromComponents(y, m, d, h);
}

QDate dayInDefaultZone(const QDateTime &date)
{
    return date.toTimeZone(WFKCalendar::defaultTimeZone()).date();
}

QList<QDate> localDates(const QList<QDateTime> &dates)
{
    QList<QDate> out;
    for (const QDateTime &d : dates)
        out.append(dayInDefaultZone(d));
    return out;
}

// A small calendar in its start state, showing `shown` when given, its view
// owned here (the view keeps the controller).
struct SmallCalendar {
    explicit SmallCalendar(const QDateTime &shown = {})
        : controller(new WTKCalendarController)
        , view(controller->calendarView())
    {
        controller->setupDisplay();
        if (shown.isValid())
            controller->setCalendarDate(shown);
    }
    WTKCalendarController *controller;
    std::unique_ptr<CalendarBackgroundView> view;
};

// Counts the notifications of one name from one sender.
struct NotificationCounter {
    NotificationCounter(const QString &name, const void *sender)
    {
        platform::NotificationCenter::defaultCenter().addObserver(&context, name, sender,
                                                                  [this](const platform::Notification &) { ++count; });
    }
    QObject context;
    int count = 0;
};

// A grid showing February 2009 from Sunday (four full rows).
void fillFebruary2009(WTKCalendarMatrix &grid)
{
    const MonthFill fill = monthFill(2009, 2, 0, true);
    grid.setMonthRange({fill.offset, fill.length});
    for (int tag = 0; tag < kCells; ++tag)
        grid.setTitleOfCell(tag, fill.titles.at(tag));
}

QPoint centreOf(const WTKCalendarMatrix &grid, int tag)
{
    return grid.cellFrame(tag).center();
}

} // namespace

// A record that announces the changes of its keys, as managed objects do.
class DateRecord : public QObject, public platform::KeyValueCodable
{
    Q_OBJECT
public:
    QVariantMap values;
    // When valid, a date is kept as its day at this time (as contacts keep
    // their dates at noon).
    QTime keptAt;
    QVariant valueForKey(const QString &key) const override { return values.value(key); }
    bool setValueForKey(const QVariant &value, const QString &key) override
    {
        if (keptAt.isValid() && value.metaType() == QMetaType::fromType<QDateTime>()) {
            const QDate date = value.toDateTime().toTimeZone(WFKCalendar::defaultTimeZone()).date();
            values.insert(key, QDateTime(date, keptAt, WFKCalendar::defaultTimeZone()));
        } else {
            values.insert(key, value);
        }
        Q_EMIT valueChanged(key);
        return true;
    }
Q_SIGNALS:
    void valueChanged(const QString &key);
};

class PeriodDelegate : public QObject, public WTKEnhancedCalendarViewDelegate
{
    Q_OBJECT
public:
    QStringList modes;
    void calendarPeriodModeDidChange(const QString &mode) override { modes.append(mode); }
};

TEST(CalendarMatrix, ClicksSelectDaysOfTheMonthOnlyAndActAfterAPause)
{
    WTKCalendarMatrix grid;
    grid.resize(grid.sizeHint());
    fillFebruary2009(grid);
    int actions = 0;
    grid.setAction([&] { ++actions; });

    // A day of March (after the month) is refused.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, centreOf(grid, 30));
    EXPECT_EQ(grid.selectedTag(), -1);
    EXPECT_FALSE(grid.hasPendingAction());

    // The right edge of the last column stays in its own row.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(grid.width() - 1, grid.cellFrame(7).center().y()));
    EXPECT_EQ(grid.selectedTag(), 13);
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(grid.hasPendingAction());
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(actions, 1, 1000);

    // The last day still counts; a double click gives one action.
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, centreOf(grid, 27));
    EXPECT_EQ(grid.selectedTag(), 27);
    // The pause ends in one action, and none is left to come.
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(actions, 2, 1000);
    EXPECT_FALSE(grid.hasPendingAction());
    EXPECT_EQ(actions, 2);
}

TEST(CalendarMatrix, DisabledGridReportsOnlyDoubleClicks)
{
    WTKCalendarMatrix grid;
    grid.resize(grid.sizeHint());
    fillFebruary2009(grid);
    grid.setEnabled(false);
    QStringList days;
    int doubles = 0;
    grid.setDayDoubleClickHandler([&](const QString &d) { days.append(d); });
    grid.setDoubleAction([&] { ++doubles; });

    QTest::mouseClick(&grid, Qt::LeftButton, {}, centreOf(grid, 9));
    EXPECT_EQ(grid.selectedTag(), -1);
    EXPECT_TRUE(days.isEmpty());
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, centreOf(grid, 9));
    EXPECT_EQ(days, QStringList{"10"});
    EXPECT_EQ(doubles, 1);
    EXPECT_FALSE(grid.hasPendingAction());

    // No double action keeps the one set before.
    grid.setDoubleAction({});
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, centreOf(grid, 27));
    EXPECT_EQ(days, QStringList({"10", "28"}));
    EXPECT_EQ(doubles, 2);
}

TEST(WeekMatrix, PicksWeeksWhenEnabledAndReportsDoubleClicksWhenNot)
{
    WTKWeekMatrix weeks;
    weeks.resize(22, 149);
    for (int row = 0; row < 6; ++row)
        weeks.setTitleOfCell(row, QString::number(10 + row));
    weeks.setCellEnabled(5, false);
    int picks = 0;
    weeks.setAction([&] { ++picks; });
    QTest::mouseClick(&weeks, Qt::LeftButton, {}, QPoint(10, 2 * 25 + 5));
    EXPECT_EQ(weeks.selectedRow(), 2);
    QTest::mouseClick(&weeks, Qt::LeftButton, {}, QPoint(10, 5 * 25 + 5));
    EXPECT_EQ(weeks.selectedRow(), 2);
    EXPECT_EQ(picks, 1);
    // The last points of a row's cell belong to that row, not the next (the
    // rows lie 25 points apart, one of them the gap under each cell).
    QTest::mouseClick(&weeks, Qt::LeftButton, {}, QPoint(10, 3 * 25 + 23));
    EXPECT_EQ(weeks.selectedRow(), 3);
    QTest::mouseClick(&weeks, Qt::LeftButton, {}, QPoint(10, 4 * 25 + 24));
    EXPECT_EQ(weeks.selectedRow(), 4);
    EXPECT_EQ(picks, 3);

    weeks.setEnabled(false);
    QStringList reported;
    weeks.setWeekDoubleClickHandler([&](const QString &w) { reported.append(w); });
    QTest::mouseClick(&weeks, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(picks, 3);
    QTest::mouseDClick(&weeks, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(reported.isEmpty()); // no double action: nothing is reported
    int doubles = 0;
    weeks.setDoubleAction([&] { ++doubles; });
    QTest::mouseDClick(&weeks, Qt::LeftButton, {}, QPoint(10, 25 + 5));
    EXPECT_EQ(reported, QStringList{"11"});
    EXPECT_EQ(doubles, 1);

    weeks.setControlSize(1);
    EXPECT_EQ(weeks.cellSize(), QSize(21, 18));
    EXPECT_EQ(weeks.intercellSpacing(), QSize(0, 1));
    // Small rows lie 19 apart: the foot of row 2's cell is still row 2.
    weeks.setEnabled(true);
    QTest::mouseClick(&weeks, Qt::LeftButton, {}, QPoint(10, 2 * 19 + 17));
    EXPECT_EQ(weeks.selectedRow(), 2);
}

// The builder's views come ready: plain or HUD, showing the moment they were
// made, and each keeps its controller for exactly as long as it lives.
TEST(CalendarBuilder, HandsOutReadyViewsThatKeepTheirControllers)
{
    for (const bool hud : {false, true}) {
        SCOPED_TRACE(hud);
        const QDateTime before = QDateTime::currentDateTime();
        std::unique_ptr<CalendarBackgroundView> view(hud ? WTKCalendarBuilder::hudCalendarView()
                                                         : WTKCalendarBuilder::plainCalendarView());
        const QDateTime after = QDateTime::currentDateTime();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->isHUD(), hud);
        QPointer<WTKCalendarController> controller = view->findChild<WTKCalendarController *>();
        ASSERT_TRUE(controller);
        EXPECT_GE(controller->calendarDate().date(), before.date());
        EXPECT_LE(controller->calendarDate().date(), after.date());
        view.reset();
        EXPECT_TRUE(controller.isNull());
    }

    WTKCalendarBuilder builder(true);
    const QDateTime date = WFKDateAdditions::gregorian().dateFromComponents(2010, 3, 17);
    builder.setCalendarDate(date);
    EXPECT_EQ(builder.calendarDate().date(), QDate(2010, 3, 17));
    EXPECT_EQ(builder.delegate()->calendarView(), builder.calendarView());
    delete builder.calendarView();
}

TEST(CalendarController, FillsTheMonthAndPostsEveryDate)
{
    SmallCalendar calendar;
    WTKCalendarController *controller = calendar.controller;
    NotificationCounter changed(QStringLiteral("WTKCalendarDateChanged"), controller);

    controller->setCalendarDate(day(2009, 2, 14, 10));
    controller->setCalendarDate(day(2009, 2, 14, 10));
    EXPECT_EQ(changed.count, 2);
    WTKCalendarMatrix *grid = controller->dayNumbersMatrix();
    EXPECT_EQ(grid->monthRange(), (WTKRange{0, 28}));
    EXPECT_EQ(grid->titleOfCell(28), "1");
    EXPECT_EQ(grid->titleOfCell(35), "");
    EXPECT_EQ(grid->selectedTag(), 13);
    EXPECT_EQ(grid->highlightedTodayTag(), -1);
    EXPECT_EQ(grid->highlightedRelatedDayTag(), -1);
    EXPECT_EQ(controller->dayNamesMatrix()->titleOfCell(0), "Su");

    controller->setWeekStartsOn(1);
    controller->setCalendarDate(day(2010, 12, 31));
    EXPECT_EQ(controller->dayNamesMatrix()->titleOfCell(0), "Mo");
    EXPECT_EQ(controller->yearTextField()->text(), "2010");
    // The month is named as the navigable calendar's month title names it.
    const QString monthTitle = WFKDateFormatter::shortMonthFullYearDateFormatter()->stringFromDate(day(2010, 12, 31));
    EXPECT_FALSE(controller->dateField()->text().isEmpty());
    EXPECT_TRUE(monthTitle.startsWith(controller->dateField()->text())) << monthTitle.toStdString();
    EXPECT_EQ(grid->monthRange().location, 2);

    // The controller reads the clock itself: a midnight passing between the
    // two readings starts the check again.
    for (;;) {
        const QDateTime now = QDateTime::currentDateTime();
        controller->setCalendarDate(now);
        const int todayTag = grid->highlightedTodayTag();
        if (QDate::currentDate() != now.date())
            continue;
        const auto c = WFKDateAdditions::gregorian().components(now);
        EXPECT_EQ(todayTag, grid->monthRange().location + c.day - 1);
        break;
    }
}

TEST(CalendarController, PickingADaySetsItAndAsksThePopUpToClose)
{
    SmallCalendar calendar(day(2009, 2, 14, 10));
    WTKCalendarController *controller = calendar.controller;
    NotificationCounter closed(QStringLiteral("WTKCalendarPopupClosed"), controller);

    WTKCalendarMatrix *grid = controller->dayNumbersMatrix();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellFrame(20).center());
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(closed.count, 1, 1000);
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2009, 2, 21));

    controller->nextYearActivated();
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2010, 2, 21));
}

// The first weekday shows at the next date set, names and days alike; ISO
// numbering starts weeks on Monday until another first weekday is set.
TEST(CalendarController, TheFirstWeekdayMovesNamesAndDaysTogether)
{
    SmallCalendar calendar;
    WTKCalendarController *controller = calendar.controller;
    EXPECT_EQ(controller->weekStartsOn(), 0);
    WTKCalendarMatrix *grid = controller->dayNumbersMatrix();
    WTKMatrix *names = controller->dayNamesMatrix();

    // 1 March 2009 is a Sunday.
    struct Case { qint64 weekStart; const char *firstName; qint64 offset; };
    const Case cases[] = {{0, "Su", 0}, {1, "Mo", 6}, {3, "We", 4}, {6, "Sa", 1}, {7, "Mo", 6}, {-2, "Mo", 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.weekStart);
        // The new first weekday waits for the next date set.
        const QString shownName = names->titleOfCell(0);
        const WTKRange shownRange = grid->monthRange();
        controller->setWeekStartsOn(c.weekStart);
        EXPECT_EQ(names->titleOfCell(0), shownName);
        EXPECT_EQ(grid->monthRange(), shownRange);
        controller->setCalendarDate(day(2009, 3, 10, 9));
        EXPECT_EQ(names->titleOfCell(0), c.firstName);
        EXPECT_EQ(grid->monthRange(), (WTKRange{c.offset, 31}));
        EXPECT_EQ(grid->titleOfCell(int(c.offset)), "1");
        EXPECT_EQ(grid->selectedTag(), c.offset + 9);
        // The weekday of the first column is the one named above it.
        const QDate firstColumn = QDate(2009, 3, 1).addDays(-c.offset);
        EXPECT_EQ(grid->titleOfCell(0), QString::number(firstColumn.day()));
    }

    controller->setUseISOWeekNumber(true);
    EXPECT_EQ(controller->weekStartsOn(), 1);
    controller->setWeekStartsOn(0);
    controller->setCalendarDate(day(2009, 3, 10, 9));
    EXPECT_TRUE(controller->useISOWeekNumber());
    EXPECT_EQ(names->titleOfCell(0), "Su");
    EXPECT_EQ(grid->monthRange().location, 0);
}

// The arrows add calendar months and years to the shown date; a day the
// target month lacks becomes its last day.
TEST(CalendarController, ArrowsMoveByMonthsAndYears)
{
    SmallCalendar calendar;
    WTKCalendarController *controller = calendar.controller;
    struct Case { QDate from; void (WTKCalendarController::*arrow)(); QDate to; };
    const Case cases[] = {
        {{2009, 1, 31}, &WTKCalendarController::nextMonthActivated, {2009, 2, 28}},
        {{2012, 3, 31}, &WTKCalendarController::prevMonthActivated, {2012, 2, 29}},
        {{2012, 2, 29}, &WTKCalendarController::nextYearActivated, {2013, 2, 28}},
        {{2010, 1, 15}, &WTKCalendarController::prevYearActivated, {2009, 1, 15}},
        {{2009, 12, 31}, &WTKCalendarController::nextMonthActivated, {2010, 1, 31}},
    };
    NotificationCounter changed(QStringLiteral("WTKCalendarDateChanged"), controller);
    int expected = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        controller->setCalendarDate(day(c.from.year(), c.from.month(), c.from.day(), 10));
        (controller->*c.arrow)();
        expected += 2;
        EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), c.to);
        EXPECT_EQ(controller->yearTextField()->text(), QString::number(c.to.year()));
        EXPECT_EQ(controller->dayNumbersMatrix()->selectedTag(),
                  controller->dayNumbersMatrix()->monthRange().location + c.to.day() - 1);
    }
    EXPECT_EQ(changed.count, expected);

    // The buttons send the same actions.
    controller->setCalendarDate(day(2009, 1, 31, 10));
    controller->nextMonthButton()->click();
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2009, 2, 28));
    controller->prevYearButton()->click();
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2008, 2, 28));

    // With no date shown yet the grid stays empty, and an arrow starts from
    // now (read before and after, for a midnight in between).
    auto *bare = new WTKCalendarController;
    std::unique_ptr<CalendarBackgroundView> bareView(bare->calendarView());
    EXPECT_FALSE(bare->calendarDate().isValid());
    EXPECT_EQ(bare->dayNumbersMatrix()->titleOfCell(10), "");
    EXPECT_TRUE(bare->yearTextField()->text().isEmpty());
    const QDate before = dayInDefaultZone(QDateTime::currentDateTime());
    bare->nextMonthActivated();
    const QDate after = dayInDefaultZone(QDateTime::currentDateTime());
    const QDate shown = dayInDefaultZone(bare->calendarDate());
    EXPECT_TRUE(shown == before.addMonths(1) || shown == after.addMonths(1)) << shown.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(bare->yearTextField()->text(), QString::number(shown.year()));
}

// Disabled (the contact dates tab with no date selected), the calendar
// takes no clicks and shows no ring; enabled again, a click picks a day.
TEST(CalendarController, ADisabledCalendarTakesNoPicks)
{
    SmallCalendar calendar(day(2009, 2, 14, 10));
    WTKCalendarController *controller = calendar.controller;
    NotificationCounter closed(QStringLiteral("WTKCalendarPopupClosed"), controller);
    WTKCalendarMatrix *grid = controller->dayNumbersMatrix();
    const QImage enabledLook = calendar.view->grab().toImage();

    controller->disableCalendarView();
    EXPECT_FALSE(grid->isEnabled());
    for (QToolButton *b : {controller->prevMonthButton(), controller->nextMonthButton(),
                           controller->prevYearButton(), controller->nextYearButton()})
        EXPECT_FALSE(b->isEnabled());
    // The ring around the 14th goes with the grid's enabled state.
    const QImage disabledLook = calendar.view->grab().toImage();
    const QRect ring = grid->cellFrame(grid->selectedTag()).translated(grid->pos()).adjusted(-2, -2, 2, 2);
    EXPECT_NE(enabledLook.copy(ring), disabledLook.copy(ring));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellFrame(20).center());
    QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->cellFrame(20).center());
    EXPECT_FALSE(grid->hasPendingAction());
    EXPECT_EQ(grid->selectedTag(), 13);
    EXPECT_EQ(closed.count, 0);

    // A pick enables the month arrows again; an empty cell picks nothing.
    controller->enableCalendarView();
    controller->prevMonthButton()->setEnabled(false);
    grid->selectCellWithTag(40);
    controller->numberSelected();
    EXPECT_FALSE(controller->prevMonthButton()->isEnabled());
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2009, 2, 14));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellFrame(20).center());
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(closed.count, 1, 1000);
    EXPECT_TRUE(controller->prevMonthButton()->isEnabled());
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2009, 2, 21));
}

TEST(CalendarController, ValueBindingBothWays)
{
    SmallCalendar calendar;
    WTKCalendarController *controller = calendar.controller;
    controller->setCalendarDate(day(2020, 5, 5, 12));
    DateRecord record;
    record.values.insert(QStringLiteral("birthday"), day(2009, 2, 14));
    NotificationCounter changed(QStringLiteral("WTKCalendarDateChanged"), controller);

    controller->bind(QStringLiteral("other"), QVariant::fromValue<QObject *>(&record), QStringLiteral("birthday"));
    EXPECT_FALSE(controller->isBound());
    // Binding observes changes: the date shown stays until the value changes.
    controller->bind(QStringLiteral("value"), QVariant::fromValue<QObject *>(&record), QStringLiteral("birthday"));
    ASSERT_TRUE(controller->isBound());
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2020, 5, 5));
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(record.values.value(QStringLiteral("birthday")).toDateTime(), day(2009, 2, 14));

    record.setValueForKey(day(2011, 7, 1), QStringLiteral("birthday"));
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2011, 7, 1));

    // A picked day goes into the record first; the calendar then shows the
    // value the record kept, and whoever hears of the new date finds the
    // record already holding it.
    record.keptAt = QTime(12, 0);
    QList<QDateTime> heldWhenPosted;
    QObject listener;
    platform::NotificationCenter::defaultCenter().addObserver(
        &listener, QStringLiteral("WTKCalendarDateChanged"), controller,
        [&](const platform::Notification &) { heldWhenPosted.append(record.values.value(QStringLiteral("birthday")).toDateTime()); });
    WTKCalendarMatrix *grid = controller->dayNumbersMatrix();
    grid->selectCellWithTag(grid->monthRange().location + 9);
    controller->numberSelected();
    const QDateTime kept = record.values.value(QStringLiteral("birthday")).toDateTime();
    EXPECT_EQ(dayInDefaultZone(kept), QDate(2011, 7, 10));
    EXPECT_EQ(kept.toTimeZone(WFKCalendar::defaultTimeZone()).time(), QTime(12, 0));
    EXPECT_EQ(controller->calendarDate(), kept);
    EXPECT_EQ(heldWhenPosted, QList<QDateTime>{kept});
    platform::NotificationCenter::defaultCenter().removeObserver(&listener);
    record.keptAt = QTime();

    controller->unbind(QStringLiteral("value"));
    EXPECT_FALSE(controller->isBound());
    record.setValueForKey(day(2001, 1, 1), QStringLiteral("birthday"));
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2011, 7, 10));

    // Bound again, to another record: only that record's changes are shown.
    DateRecord other;
    other.values.insert(QStringLiteral("start"), day(2012, 3, 3));
    controller->bind(QStringLiteral("value"), QVariant::fromValue<QObject *>(&record), QStringLiteral("birthday"));
    controller->bind(QStringLiteral("value"), QVariant::fromValue<QObject *>(&other), QStringLiteral("start"));
    record.setValueForKey(day(2002, 2, 2), QStringLiteral("birthday"));
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2011, 7, 10));
    other.setValueForKey(day(2013, 4, 4), QStringLiteral("start"));
    EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), QDate(2013, 4, 4));
}

// The small calendar's view keeps one controller alive: a second one set in
// its place takes over, the first goes once the event loop has turned, and
// the day grid it leaves in the view then sends it nothing.
TEST(CalendarController, AnotherControllerTakesTheViewAndTheFirstGoes)
{
    auto *first = new WTKCalendarController;
    std::unique_ptr<CalendarBackgroundView> view(first->calendarView());
    first->setupDisplay();
    first->setCalendarDate(day(2009, 2, 14, 10));
    EXPECT_EQ(view->delegate(), first);
    WTKCalendarMatrix *grid = first->dayNumbersMatrix();
    NotificationCounter closed(QStringLiteral("WTKCalendarPopupClosed"), first);

    QPointer<WTKCalendarController> gone(first);
    QPointer<WTKCalendarController> second(new WTKCalendarController);
    std::unique_ptr<CalendarBackgroundView> secondView(second->calendarView());
    view->setDelegate(second);
    EXPECT_EQ(view->delegate(), second.data());
    EXPECT_EQ(second->parent(), view.get());
    view->setDelegate(second); // the same one again changes nothing
    EXPECT_FALSE(second.isNull());
    EXPECT_FALSE(gone.isNull()); // not before the current event is handled
    EXPECT_EVENTUALLY_WITH_TIMEOUT(gone.isNull(), 1000);

    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellFrame(20).center());
    EXPECT_TRUE(grid->hasPendingAction());
    EXPECT_EVENTUALLY_WITH_TIMEOUT(!grid->hasPendingAction(), 1000);
    EXPECT_EQ(closed.count, 0);

    // The view takes its second controller with it.
    view.reset();
    EXPECT_TRUE(second.isNull());
}

TEST(EnhancedCalendar, IsoWeeksAcrossTheTurnOfTheYear)
{
    WTKEnhancedCalendarView view;
    view.setUseISOWeekNumber(true);
    view.setActivateMode(kWTKEnhancedCalendarWeekMode);
    WTKEnhancedCalendarController *controller = view.calendarController();

    view.setCalendarDate(day(2010, 1, 1, 9));
    EXPECT_EQ(controller->weekNumber(), 53);
    EXPECT_EQ(controller->weekYear(), 2009);
    const QList<QDate> period = localDates(view.periodeCalendarDate());
    ASSERT_EQ(period.size(), 7);
    EXPECT_EQ(period.first(), QDate(2009, 12, 28));
    EXPECT_EQ(period.last(), QDate(2010, 1, 3));
    QStringList weeks;
    for (int row = 0; row < 6; ++row)
        weeks.append(view.weekMatrix()->titleOfCell(row));
    EXPECT_EQ(weeks, (QStringList{"53", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(view.weekMatrix()->selectedRow(), 0);
    EXPECT_EQ(view.calendarMatrix()->selectedRow(), 0);
    EXPECT_EQ(view.calendarMatrix()->selectedRange(), (WTKRange{4, 3}));
    EXPECT_EQ(view.dayTextField()->unchangedStringValue(), "Week 53 2009");
    // The month names are the running locale's.
    WFKDateFormatter *months = WFKDateFormatter::fullMonthDateFormatter();
    const QString decemberToJanuary = months->stringFromDate(day(2009, 12, 15)) + QStringLiteral(" - ")
        + months->stringFromDate(day(2010, 1, 15));
    EXPECT_EQ(view.statusTextField()->text(), decemberToJanuary);

    view.setCalendarDate(day(2008, 12, 29));
    EXPECT_EQ(controller->weekNumber(), 1);
    EXPECT_EQ(controller->weekYear(), 2009);
    EXPECT_EQ(view.statusTextField()->text(), decemberToJanuary);
    EXPECT_EQ(view.calendarMatrix()->selectedRange(), (WTKRange{0, 3}));
}

TEST(EnhancedCalendar, LastDayOfALeapYearWithWeeksFromSunday)
{
    WTKEnhancedCalendarView view;
    view.setWeekStartsOn(0);
    view.setActivateMode(kWTKEnhancedCalendarWeekMode);
    view.setCalendarDate(day(2000, 12, 31));
    EXPECT_EQ(view.calendarController()->weekNumber(), 1);
    EXPECT_EQ(view.calendarController()->weekYear(), 2001);
    const QList<QDate> period = localDates(view.periodeCalendarDate());
    ASSERT_EQ(period.size(), 7);
    EXPECT_TRUE(period.contains(QDate(2000, 12, 31)));
    EXPECT_TRUE(period.contains(QDate(2001, 1, 1)));
    EXPECT_EQ(view.weekMatrix()->titleOfCell(5), "1");
    EXPECT_EQ(view.weekMatrix()->selectedRow(), 5);
}

// A first weekday or a numbering chosen after the calendar shows a week
// numbers that week again: the week of 28 December 2026 is 53 of 2026 from
// Monday but 1 of 2027 from Sunday, and the arrows come back to the same title.
TEST(EnhancedCalendar, AChangedNumberingNumbersTheShownWeekAgain)
{
    struct Case {
        qint64 weekStartsOn;
        bool iso;
        QString title;
        QString row;
        QDate first;
    };
    const Case cases[] = {
        {0, false, QStringLiteral("Week 1 2027"), QStringLiteral("1"), QDate(2026, 12, 27)},
        {1, true, QStringLiteral("Week 53 2026"), QStringLiteral("53"), QDate(2026, 12, 28)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        WTKEnhancedCalendarView view;
        view.setActivateMode(kWTKEnhancedCalendarWeekMode);
        // Shown first with the other numbering, then switched, as the
        // browsers apply the dates preferences to a calendar already shown.
        view.setUseISOWeekNumber(!c.iso);
        view.setWeekStartsOn(c.weekStartsOn == 0 ? 1 : 0);
        view.setCalendarDate(day(2026, 12, 28, 10));
        if (c.iso) {
            view.setUseISOWeekNumber(true);
            // ISO weeks run from Monday: the grid's rows and the weekday
            // names start there, whatever first weekday was set before.
            EXPECT_EQ(view.weekStartsOn(), 1);
            EXPECT_EQ(view.daysMatrix()->titleOfCell(0), toolkitString("Mon"));
            EXPECT_EQ(view.calendarController()->offset(), 1); // 1 December 2026, a Tuesday
        } else {
            view.setUseISOWeekNumber(false);
            view.setWeekStartsOn(c.weekStartsOn);
        }
        EXPECT_EQ(view.dayTextField()->unchangedStringValue(), c.title);
        const int row = view.weekMatrix()->selectedRow();
        ASSERT_GE(row, 0);
        EXPECT_EQ(view.weekMatrix()->titleOfCell(row), c.row);
        const QList<QDate> period = localDates(view.periodeCalendarDate());
        ASSERT_EQ(period.size(), 7);
        EXPECT_EQ(period.first(), c.first);
        view.nextMonth();
        view.previousMonth();
        EXPECT_EQ(view.dayTextField()->unchangedStringValue(), c.title);
    }
}

TEST(EnhancedCalendar, ArrowsMoveByModeAndSwitchingModeGivesAWholePeriod)
{
    WTKEnhancedCalendarView view;
    view.setActivateMode(kWTKEnhancedCalendarDayMode);
    const QDateTime start = day(2010, 3, 10, 8);
    struct Case { const QString *mode; void (WTKEnhancedCalendarView::*arrow)(); QDate expected; };
    const Case cases[] = {
        {&kWTKEnhancedCalendarDayMode, &WTKEnhancedCalendarView::nextMonth, QDate(2010, 3, 11)},
        {&kWTKEnhancedCalendarDayMode, &WTKEnhancedCalendarView::previousYear, QDate(2010, 3, 3)},
        {&kWTKEnhancedCalendarWeekMode, &WTKEnhancedCalendarView::previousMonth, QDate(2010, 3, 3)},
        {&kWTKEnhancedCalendarWeekMode, &WTKEnhancedCalendarView::nextYear, QDate(2011, 3, 10)},
        {&kWTKEnhancedCalendarMonthMode, &WTKEnhancedCalendarView::nextMonth, QDate(2010, 4, 10)},
        {&kWTKEnhancedCalendarMonthMode, &WTKEnhancedCalendarView::previousYear, QDate(2009, 3, 10)},
    };
    for (const Case &c : cases) {
        view.setActivateMode(*c.mode);
        view.setCalendarDate(start);
        (view.*c.arrow)();
        EXPECT_EQ(dayInDefaultZone(view.calendarDate()), c.expected) << c.mode->toStdString();
    }

    // Day-mode navigation leaves no week or month behind; the next mode
    // still gets the whole period of the shown day.
    view.setActivateMode(kWTKEnhancedCalendarDayMode);
    view.setCalendarDate(start);
    view.nextYear();
    EXPECT_TRUE(view.periodeCalendarDate().isEmpty());
    view.setActivateMode(kWTKEnhancedCalendarWeekMode);
    QList<QDate> period = localDates(view.periodeCalendarDate());
    ASSERT_EQ(period.size(), 7);
    EXPECT_TRUE(period.contains(QDate(2010, 3, 17)));
    view.setActivateMode(kWTKEnhancedCalendarDayMode);
    view.nextMonth();
    view.setActivateMode(kWTKEnhancedCalendarMonthMode);
    period = localDates(view.periodeCalendarDate());
    ASSERT_EQ(period.size(), 31);
    EXPECT_EQ(period.first(), QDate(2010, 3, 1));
}

// A date set only to be marked (another view navigated) moves the related
// day and leaves the grid, the selection and the title as they were: in the
// shown month its own cell, in the month before the leading cell of that
// day, in a later month or without a period nothing.
TEST(EnhancedCalendar, ADateSetWithoutDisplayOnlyMarksItsDay)
{
    WTKEnhancedCalendarView view;
    view.setActivateMode(kWTKEnhancedCalendarMonthMode);
    view.setCalendarDate(day(2010, 4, 10, 9)); // April 2010 starts on a Thursday: cell 3
    WTKEnhancedCalendarController *controller = view.calendarController();
    WTKCalendarMatrix *grid = view.calendarMatrix();
    ASSERT_EQ(grid->monthRange().location, 3);
    ASSERT_EQ(view.periodeCalendarDate().size(), 30);
    const QString title = view.dayTextField()->unchangedStringValue();
    NotificationCounter changed(QStringLiteral("WTKCalendarDateChanged"), controller);

    struct Case {
        QDateTime date;
        qint64 related;
    };
    const Case cases[] = {
        {day(2010, 4, 20, 9), 3 + 19},
        {day(2010, 3, 30, 9), 1},     // leading cells 29, 30, 31 March
        {day(2010, 5, 2, 9), 1},      // a later month marks nothing new
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        controller->setCalendarDate(c.date, false, false);
        EXPECT_EQ(grid->highlightedRelatedDayTag(), c.related);
        EXPECT_EQ(grid->selectedTag(), 3 + 9);
        EXPECT_EQ(grid->titleOfCell(3), "1");
        EXPECT_EQ(view.dayTextField()->unchangedStringValue(), title);
        EXPECT_EQ(dayInDefaultZone(controller->calendarDate()), dayInDefaultZone(c.date));
    }
    EXPECT_EQ(changed.count, 0);

    controller->setCalendarDate(day(2010, 4, 5, 9), false, true);
    EXPECT_EQ(grid->highlightedRelatedDayTag(), 3 + 4);
    EXPECT_EQ(changed.count, 1);

    controller->clearPeriodeCalendarDate();
    controller->setCalendarDate(day(2010, 4, 25, 9), false, false);
    EXPECT_EQ(grid->highlightedRelatedDayTag(), 3 + 4);
}

// A week number stands only beside a row that holds a day of the month:
// months of four, five and six rows from Monday, one after the other, each
// enable their own rows again.
TEST(EnhancedCalendar, WeekNumbersAreEnabledForTheRowsOfTheMonth)
{
    WTKEnhancedCalendarView view;
    view.setActivateMode(kWTKEnhancedCalendarMonthMode);
    const struct {
        QDateTime shown;
        std::array<bool, 6> enabled;
    } months[] = {
        {day(2010, 2, 10), {true, true, true, true, false, false}}, // starts on Monday, 28 days
        {day(2009, 3, 10), {true, true, true, true, true, true}},   // starts on Sunday, 31 days
        {day(2009, 2, 10), {true, true, true, true, true, false}},  // starts on Sunday, 28 days
        {day(2009, 3, 10), {true, true, true, true, true, true}},
    };
    for (const auto &month : months) {
        SCOPED_TRACE(month.shown.toString(Qt::ISODate).toStdString());
        view.setCalendarDate(month.shown);
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(view.weekMatrix()->isCellEnabled(row), month.enabled[row]) << row;
    }
}

// The month arrows step a week in week mode and say so; the year arrows keep
// their tips in every mode.
TEST(EnhancedCalendar, TheArrowsTipsFollowTheMode)
{
    WTKEnhancedCalendarView view;
    const struct {
        const QString *mode;
        const char *previous;
        const char *next;
    } cases[] = {
        {&kWTKEnhancedCalendarMonthMode, "Previous Month", "Next Month"},
        {&kWTKEnhancedCalendarWeekMode, "Previous Week", "Next Week"},
        {&kWTKEnhancedCalendarDayMode, "Previous Month", "Next Month"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode->toStdString());
        view.setActivateMode(*c.mode);
        EXPECT_EQ(view.prevMonthButton()->toolTip(), QLatin1String(c.previous));
        EXPECT_EQ(view.nextMonthButton()->toolTip(), QLatin1String(c.next));
        EXPECT_EQ(view.prevYearButton()->toolTip(), QStringLiteral("Previous Year"));
        EXPECT_EQ(view.nextYearButton()->toolTip(), QStringLiteral("Next Year"));
    }
}

TEST(EnhancedCalendar, ModeChangesTellTheDelegateOnce)
{
    WTKEnhancedCalendarView view;
    PeriodDelegate delegate;
    view.setDelegate(&delegate);
    view.setActivateMode(kWTKEnhancedCalendarWeekMode);
    view.setActivateMode(kWTKEnhancedCalendarWeekMode);
    view.setActivateMode(kWTKEnhancedCalendarYearMode);
    view.setActivateMode(QStringLiteral("Fortnight"));
    EXPECT_EQ(delegate.modes, QStringList{"Week"});
    EXPECT_EQ(view.activateMode(), kWTKEnhancedCalendarWeekMode);
    EXPECT_EQ(view.navigationBar()->selectedSegment(), 1);

    view.setActivateMode(kWTKEnhancedCalendarAllMode);
    EXPECT_FALSE(view.isEnabled());
    EXPECT_EQ(view.calendarController()->calMode(), WeekMode);
    view.setActivateMode(kWTKEnhancedCalendarMonthMode);
    EXPECT_TRUE(view.isEnabled());
    EXPECT_TRUE(view.calendarMatrix()->fullMonth());
    EXPECT_EQ(delegate.modes, (QStringList{"Week", "All", "Month"}));

    WTKEnhancedCalendarView threeSegments(QRect(0, 0, 248, 238), false, true);
    EXPECT_EQ(threeSegments.navigationBar()->numberOfButtons(), 3);
    PeriodDelegate threeDelegate;
    threeSegments.setDelegate(&threeDelegate);
    threeSegments.setActivateMode(kWTKEnhancedCalendarMonthMode);
    // Without an All segment the mode still switches the calendar off, and
    // the bar keeps the segment it had.
    threeSegments.setActivateMode(kWTKEnhancedCalendarAllMode);
    EXPECT_EQ(threeSegments.activateMode(), kWTKEnhancedCalendarAllMode);
    EXPECT_FALSE(threeSegments.isEnabled());
    EXPECT_TRUE(threeSegments.isEnabledAll());
    EXPECT_EQ(threeSegments.navigationBar()->selectedSegment(), 2);
    EXPECT_EQ(threeDelegate.modes, (QStringList{"Month", "All"}));
    threeSegments.setActivateMode(kWTKEnhancedCalendarDayMode);
    EXPECT_TRUE(threeSegments.isEnabled());
}

TEST(EnhancedCalendar, TheWheelStepsByMode)
{
    WTKEnhancedCalendarView view;
    const auto wheel = [&](QPoint delta) {
        QWheelEvent event(QPointF(50, 100), view.mapToGlobal(QPointF(50, 100)), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    };
    view.setActivateMode(kWTKEnhancedCalendarWeekMode);
    view.setCalendarDate(day(2010, 3, 10));
    wheel(QPoint(0, -120));
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(2010, 3, 17));
    // A larger horizontal delta is followed.
    wheel(QPoint(120, -30));
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(2010, 3, 10));
    view.setActivateMode(kWTKEnhancedCalendarDayMode);
    wheel(QPoint(0, 120));
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(2010, 3, 9));
    view.setEnabled(false);
    wheel(QPoint(0, 120));
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(2010, 3, 9));
}

TEST(EnhancedCalendar, TypedWeekTitleAndNotices)
{
    WTKEnhancedCalendarView view;
    view.setUseISOWeekNumber(true);
    view.setActivateMode(kWTKEnhancedCalendarWeekMode);
    view.setCalendarDate(day(2010, 1, 1, 15));
    NotificationCounter changed(QStringLiteral("WTKCalendarDateChanged"), view.calendarController());

    view.dayTextField()->setText(QStringLiteral("Week 5 2010"));
    Q_EMIT view.dayTextField()->returnPressed();
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(2010, 2, 5));
    EXPECT_EQ(view.dayTextField()->unchangedStringValue(), "Week 5 2010");
    EXPECT_EQ(changed.count, 1);

    // Week 60 writes the title back and moves nothing.
    view.dayTextField()->setText(QStringLiteral("Week 60 2010"));
    Q_EMIT view.dayTextField()->returnPressed();
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(2010, 2, 5));
    EXPECT_EQ(view.dayTextField()->text(), "Week 5 2010");
    const int afterWeek60 = changed.count;

    // A week title of two parts changes nothing, not even the typed text.
    view.dayTextField()->setText(QStringLiteral("Week 12"));
    Q_EMIT view.dayTextField()->returnPressed();
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(2010, 2, 5));
    EXPECT_EQ(view.dayTextField()->text(), "Week 12");
    EXPECT_EQ(view.calendarController()->weekNumber(), 5);
    EXPECT_EQ(changed.count, afterWeek60);

    // In month mode a month title names that month; text nobody understands
    // writes the title back.
    view.setActivateMode(kWTKEnhancedCalendarMonthMode);
    WFKDateFormatter *monthTitles = WFKDateFormatter::shortMonthFullYearDateFormatter();
    view.dayTextField()->setText(monthTitles->stringFromDate(day(2011, 4, 1)));
    Q_EMIT view.dayTextField()->returnPressed();
    EXPECT_EQ(view.calendarController()->monthNumber(), 4);
    EXPECT_EQ(view.calendarController()->monthYear(), 2011);
    EXPECT_EQ(view.periodeCalendarDate().size(), 30);
    const QDate shown = dayInDefaultZone(view.calendarDate());
    view.dayTextField()->setText(QStringLiteral("no such day"));
    Q_EMIT view.dayTextField()->returnPressed();
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), shown);
    EXPECT_EQ(view.dayTextField()->unchangedStringValue(), monthTitles->stringFromDate(day(2011, 4, 1)));
}

// In week mode a day picked in the grid or a row picked in the week column
// shows that week: the shown weekday moves by whole weeks to the picked row,
// and each pick posts one notice.
TEST(EnhancedCalendar, PickingADayOrAWeekRowShowsThatWeek)
{
    WTKEnhancedCalendarView view;
    view.setUseISOWeekNumber(true);
    view.setActivateMode(kWTKEnhancedCalendarWeekMode);
    view.setCalendarDate(day(2010, 3, 10, 9)); // Wednesday of week 10; March 2010 starts on a Monday
    view.show();
    WTKWeekMatrix *weeks = view.weekMatrix();
    WTKCalendarMatrix *grid = view.calendarMatrix();
    NotificationCounter changed(QStringLiteral("WTKCalendarDateChanged"), view.calendarController());

    const int pitch = weeks->cellSize().height() + weeks->intercellSpacing().height();
    QTest::mouseClick(weeks, Qt::LeftButton, {}, QPoint(weeks->width() / 2, 3 * pitch + 5));
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(2010, 3, 24));
    EXPECT_EQ(view.dayTextField()->unchangedStringValue(), "Week 12 2010");
    EXPECT_EQ(weeks->selectedRow(), 3);
    EXPECT_EQ(grid->selectedRow(), 3);
    QList<QDate> period = localDates(view.periodeCalendarDate());
    ASSERT_EQ(period.size(), 7);
    EXPECT_EQ(period.first(), QDate(2010, 3, 22));
    EXPECT_EQ(changed.count, 1);

    // 2 March, in the first row: week 9.
    grid->selectCellWithTag(grid->monthRange().location + 1);
    view.calendarController()->numberSelected();
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(2010, 3, 2));
    EXPECT_EQ(view.dayTextField()->unchangedStringValue(), "Week 9 2010");
    EXPECT_EQ(weeks->selectedRow(), 0);
    period = localDates(view.periodeCalendarDate());
    ASSERT_EQ(period.size(), 7);
    EXPECT_EQ(period.first(), QDate(2010, 3, 1));
    EXPECT_EQ(changed.count, 2);
}

namespace {
QStringList calendarLog;
void collectCalendarLog(const QString &line) { calendarLog.append(line); }
} // namespace

// With the debug default set, a typed week title logs its parts and the
// dates of the week they name, and a period filled on demand logs itself;
// without it nothing is logged.
TEST(EnhancedCalendar, TheDebugDefaultLogsTypedWeeksAndRefilledPeriods)
{
    WTKEnhancedCalendarView view;
    view.setUseISOWeekNumber(true);
    view.setActivateMode(kWTKEnhancedCalendarWeekMode);
    view.setCalendarDate(day(2010, 1, 1, 15));
    calendarLog.clear();
    platform::setLogSink(collectCalendarLog);
    const auto typeAndRefill = [&view](const QString &title) {
        view.dayTextField()->setText(title);
        Q_EMIT view.dayTextField()->returnPressed();
        view.clearPeriodeCalendarDate();
        return view.periodeCalendarDate();
    };
    typeAndRefill(QStringLiteral("Week 5 2010"));
    EXPECT_TRUE(calendarLog.isEmpty()) << calendarLog.join(u'|').toStdString();

    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, "WTKEnhancedControllerRelatedRefEnabled");
    const QList<QDateTime> period = typeAndRefill(QStringLiteral("Week 6 2010"));
    defaults.removeObjectForKey("WTKEnhancedControllerRelatedRefEnabled");
    platform::setLogSink(nullptr);
    ASSERT_EQ(period.size(), 7);
    const auto logged = [](const QString &part) {
        return std::any_of(calendarLog.cbegin(), calendarLog.cend(), [&part](const QString &line) { return line.contains(part); });
    };
    EXPECT_TRUE(logged(QStringLiteral("tmpArray (Week, 6, 2010)"))) << calendarLog.join(u'|').toStdString();
    EXPECT_TRUE(logged(QStringLiteral("tmpCalendarArray (") + period.first().toString(Qt::ISODate)));
    EXPECT_TRUE(logged(QStringLiteral("[periodeCalendarDate] should fill again...")));
    EXPECT_TRUE(logged(QStringLiteral("[periodeCalendarDate] calendarArray (") + period.first().toString(Qt::ISODate)));
    // The refill for Friday 12 February 2010 names its related cell (the
    // month starts on Monday, the first weekday).
    EXPECT_TRUE(logged(QStringLiteral("highlight 11"))) << calendarLog.join(u'|').toStdString();
}

TEST(EnhancedCalendar, DoubleClicksGiveADateInDayAndMonthModes)
{
    WTKEnhancedCalendarView view;
    view.setUseISOWeekNumber(true);
    int dayDoubles = 0, weekDoubles = 0;
    view.setDoubleActionForCalendarMatrix([&] { ++dayDoubles; });
    view.setDoubleActionForWeekMatrix([&] { ++weekDoubles; });
    view.setActivateMode(kWTKEnhancedCalendarMonthMode);
    view.setCalendarDate(day(2010, 3, 10));
    view.show();

    WTKCalendarMatrix *grid = view.calendarMatrix();
    QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->cellFrame(grid->monthRange().location + 19).center());
    EXPECT_EQ(dayDoubles, 1);
    EXPECT_EQ(dayInDefaultZone(view.calendarDateFromDoubleClick()), QDate(2010, 3, 20));

    // The first row of March 2010 is week 9: its Monday is 1 March.
    QTest::mouseDClick(view.weekMatrix(), Qt::LeftButton, {}, QPoint(8, 5));
    EXPECT_EQ(weekDoubles, 1);
    EXPECT_EQ(dayInDefaultZone(view.calendarDateFromWeekDoubleClick()), QDate(2010, 3, 1));
}

// A week number double-clicked at the turn of the year names the week of its
// row, in the year that week belongs to.
TEST(EnhancedCalendar, AWeekDoubleClickedAtTheTurnOfTheYearIsItsRowsWeek)
{
    struct Case {
        qint64 weekStartsOn;
        bool iso;
        QDate shown;
        int row;
        QString number;
        QDate expected;
    };
    const Case cases[] = {
        // From Sunday, December 2026 ends with week 1 of 2027 (27 December - 2 January).
        {0, false, QDate(2026, 12, 10), 4, QStringLiteral("1"), QDate(2026, 12, 27)},
        // ISO, January 2027 starts with week 53 of 2026 (28 December - 3 January).
        {1, true, QDate(2027, 1, 20), 0, QStringLiteral("53"), QDate(2027, 1, 3)},
        // ISO, January 2010 starts with week 53 of 2009.
        {1, true, QDate(2010, 1, 20), 0, QStringLiteral("53"), QDate(2010, 1, 3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toString(Qt::ISODate).toStdString());
        WTKEnhancedCalendarView view;
        view.setUseISOWeekNumber(c.iso);
        view.setWeekStartsOn(c.weekStartsOn);
        int weekDoubles = 0;
        view.setDoubleActionForWeekMatrix([&] { ++weekDoubles; });
        view.setActivateMode(kWTKEnhancedCalendarMonthMode);
        view.setCalendarDate(day(c.shown.year(), c.shown.month(), c.shown.day(), 10));
        view.show();
        WTKWeekMatrix *weeks = view.weekMatrix();
        ASSERT_EQ(weeks->titleOfCell(c.row), c.number);
        const int pitch = weeks->cellSize().height() + weeks->intercellSpacing().height();
        QTest::mouseDClick(weeks, Qt::LeftButton, {}, QPoint(weeks->width() / 2, c.row * pitch + 5));
        EXPECT_EQ(weekDoubles, 1);
        EXPECT_EQ(dayInDefaultZone(view.calendarDateFromWeekDoubleClick()), c.expected);
    }
}

// The title becomes a field to type in while the mouse is over it, 3 points
// in from its edges; leaving it while typing keeps the editing going.
TEST(EnhancedCalendar, TheTitleTakesTypingWhileTheMouseIsOverIt)
{
    WTKEnhancedCalendarView view;
    view.show();
    WTKEnhancedCalendarActionTextField *title = view.dayTextField();
    const auto moveTo = [title](const QPointF &point) {
        QMouseEvent move(QEvent::MouseMove, point, title->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(title, &move);
    };
    const QPointF centre = QRectF(title->rect()).center();
    moveTo(QPointF(centre.x(), 1));
    EXPECT_FALSE(title->isEditing());
    moveTo(centre);
    EXPECT_TRUE(title->isEditing());
    moveTo(QPointF(title->width() - 2, centre.y()));
    EXPECT_FALSE(title->isEditing());

    view.activateWindow();
    if (!QTest::qWaitForWindowActive(&view))
        GTEST_SKIP() << "no active window on this platform";
    // Clicked into, typed in or not, the field keeps editing when the mouse
    // leaves; once validated, leaving ends the editing.
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "not typed");
        moveTo(centre);
        title->setFocus();
        if (typed)
            QTest::keyClick(title, Qt::Key_X);
        moveTo(QPointF(1, centre.y()));
        EXPECT_TRUE(title->isEditing());
        moveTo(centre);
        title->setFocus();
        QTest::keyClick(title, Qt::Key_Return);
        moveTo(QPointF(1, centre.y()));
        EXPECT_TRUE(QTest::qWaitFor([title] { return !title->isEditing(); }));
    }

    // A click on the calendar's background (the status line) gives it the
    // keyboard.
    QWidget *status = view.statusTextField();
    QTest::mouseClick(view.window()->childAt(status->mapTo(view.window(), status->rect().center())), Qt::LeftButton,
                      Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(QTest::qWaitFor([&view] { return view.hasFocus(); }));
}

// The title's left button, "Go to today", brings back today's day in the
// mode shown, in either size; with All chosen the button is off with the
// rest of the calendar.
TEST(EnhancedCalendar, TheTitlesTodayButtonGoesToToday)
{
    WTKEnhancedCalendarView view;
    view.show();
    QToolButton *today = view.dayTextField()->todayButton();
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->toolTip(), "Go to today");
    const QDateTime far = day(1999, 6, 15);
    for (const int size : {0, 1}) {
        SCOPED_TRACE(size);
        view.setControlSize(size);
        for (const QString &mode : {kWTKEnhancedCalendarDayMode, kWTKEnhancedCalendarWeekMode, kWTKEnhancedCalendarMonthMode}) {
            SCOPED_TRACE(mode.toStdString());
            view.setActivateMode(mode);
            view.setCalendarDate(far);
            const QDate before = QDate::currentDate();
            QTest::mouseClick(today, Qt::LeftButton);
            const QDate after = QDate::currentDate();
            const QDate shown = dayInDefaultZone(view.calendarDate());
            EXPECT_TRUE(shown >= before && shown <= after) << shown.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(view.activateMode(), mode);
        }
    }
    view.setActivateMode(kWTKEnhancedCalendarAllMode);
    view.setCalendarDate(far);
    EXPECT_FALSE(today->isEnabled());
    QTest::mouseClick(today, Qt::LeftButton);
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(1999, 6, 15));
}

// Switched off whole (bar included) and on again, the calendar takes back
// the mode it had, its segment and its selection, and the delegate hears of
// no new mode.
TEST(EnhancedCalendar, SwitchedOffAndOnWholeItKeepsItsMode)
{
    WTKEnhancedCalendarView view;
    PeriodDelegate delegate;
    view.setDelegate(&delegate);
    view.setActivateMode(kWTKEnhancedCalendarWeekMode);
    view.setCalendarDate(day(2010, 3, 17));
    const qint64 band = view.calendarMatrix()->selectedRow();
    const int week = view.weekMatrix()->selectedRow();
    ASSERT_GE(band, 0);
    ASSERT_EQ(week, band);

    view.setEnabledAll(false);
    EXPECT_FALSE(view.isEnabledAll());
    EXPECT_FALSE(view.isEnabled());
    EXPECT_FALSE(view.nextMonthButton()->isEnabled());
    EXPECT_FALSE(view.dayTextField()->isEnabled());
    EXPECT_EQ(view.weekMatrix()->selectedRow(), -1);

    view.setEnabledAll(true);
    EXPECT_TRUE(view.isEnabledAll());
    EXPECT_TRUE(view.isEnabled());
    EXPECT_TRUE(view.weekMatrix()->isEnabled());
    EXPECT_TRUE(view.calendarMatrix()->isEnabled());
    EXPECT_FALSE(view.calendarMatrix()->fullMonth());
    EXPECT_EQ(view.navigationBar()->selectedSegment(), 1);
    EXPECT_EQ(view.calendarMatrix()->selectedRow(), band);
    EXPECT_EQ(view.weekMatrix()->selectedRow(), week);
    EXPECT_EQ(dayInDefaultZone(view.calendarDate()), QDate(2010, 3, 17));
    EXPECT_EQ(delegate.modes, QStringList{"Week"});
}

TEST(EnhancedCalendar, SizesAndTheNavigationBar)
{
    WTKEnhancedCalendarView view;
    EXPECT_TRUE(view.showsNavigationBar());
    EXPECT_FALSE(view.navigationBar()->isHidden());
    view.setShowsNavigationBar(false);
    EXPECT_TRUE(view.navigationBar()->isHidden());
    view.setShowsNavigationBar(true);
    EXPECT_FALSE(view.navigationBar()->isHidden());

    view.resize(300, 238);
    view.setControlSize(1);
    EXPECT_EQ(view.size(), QSize(300, 192));
    EXPECT_EQ(view.calendarMatrix()->cellSize(), QSize(25, 18));
    view.setControlSize(1);
    EXPECT_EQ(view.size(), QSize(300, 192));
    view.setControlSize(0);
    EXPECT_EQ(view.size(), QSize(248, 238));
}

// The parts of the navigable calendar where its two layouts put them (in the
// inside view, y from its bottom), and a view made wider keeps the period bar
// across its width and the calendar centred under it.
TEST(EnhancedCalendar, LayoutInBothSizesAndWhenWidened)
{
    struct Case {
        int size;
        QRect weeks, grid, days;
        QRect prevYear, prevMonth, nextMonth, nextYear;
        int insideHeight;
        bool boldStatus;
    };
    const Case cases[] = {
        {0, QRect(-1, 25, 17, 149), QRect(15, 25, 223, 149), QRect(18, 174, 223, 18), QRect(5, 195, 16, 10),
         QRect(26, 195, 10, 10), QRect(209, 195, 10, 10), QRect(224, 195, 16, 10), 218, true},
        {1, QRect(0, 18, 22, 113), QRect(17, 18, 181, 113), QRect(17, 129, 181, 18), QRect(8, 145, 16, 16),
         QRect(24, 145, 16, 16), QRect(166, 145, 16, 16), QRect(184, 145, 16, 16), 172, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        WTKEnhancedCalendarView view;
        view.setControlSize(c.size);
        const auto fromBottom = [&](const QRect &r) {
            return WTKCalendarRules::frameFromBottom(c.insideHeight, r.x(), r.y(), r.width(), r.height());
        };
        EXPECT_EQ(view.weekMatrix()->geometry(), fromBottom(c.weeks));
        EXPECT_EQ(view.calendarMatrix()->geometry(), fromBottom(c.grid));
        EXPECT_EQ(view.daysMatrix()->geometry(), fromBottom(c.days));
        EXPECT_EQ(view.statusTextField()->font().bold(), c.boldStatus);
        EXPECT_EQ(view.prevYearButton()->geometry(), fromBottom(c.prevYear));
        EXPECT_EQ(view.prevMonthButton()->geometry(), fromBottom(c.prevMonth));
        EXPECT_EQ(view.nextMonthButton()->geometry(), fromBottom(c.nextMonth));
        EXPECT_EQ(view.nextYearButton()->geometry(), fromBottom(c.nextYear));
        // The arrows' pictures fit their buttons.
        for (QToolButton *arrow : {view.prevYearButton(), view.prevMonthButton(), view.nextMonthButton(),
                                   view.nextYearButton()}) {
            EXPECT_LE(arrow->iconSize().width(), arrow->width());
            EXPECT_LE(arrow->iconSize().height(), arrow->height());
        }

        // The separators beside the grid lie on the gaps between its rows
        // and along its top, the right ones also along its foot, and fill
        // the margins from the inside view's edges to the grid.
        const QRect gridFrame = view.calendarMatrix()->geometry();
        const QRect insideFrame(QPoint(0, 0), view.calendarMatrix()->parentWidget()->size());
        const int cell = view.calendarMatrix()->cellSize().height();
        const int pitch = cell + view.calendarMatrix()->intercellSpacing().height();
        const GridSeparators separators = gridSeparators(insideFrame, gridFrame, cell);
        QList<int> expected;
        for (int row = 4; row >= 0; --row)
            expected.append(gridFrame.y() + row * pitch + cell);
        expected.append(gridFrame.y());
        QList<int> leftYs, rightYs;
        for (const QRect &r : separators.left) {
            leftYs.append(r.y());
            EXPECT_EQ(r.height(), 2);
            EXPECT_EQ(r.x(), 0);
            EXPECT_EQ(r.x() + r.width(), gridFrame.x());
        }
        for (const QRect &r : separators.right) {
            rightYs.append(r.y());
            EXPECT_EQ(r.x(), gridFrame.x() + gridFrame.width());
            EXPECT_EQ(r.x() + r.width(), insideFrame.width());
        }
        EXPECT_EQ(leftYs, expected);
        expected.append(gridFrame.y() + gridFrame.height() - 1);
        EXPECT_EQ(rightYs, expected);

        QWidget *inside = view.calendarMatrix()->parentWidget();
        view.show();
        view.resize(view.width() + 60, view.height());
        EXPECT_EQ(view.navigationBar()->geometry(), QRect(0, 0, view.width(), 23));
        EXPECT_EQ(inside->x(), (view.width() - inside->width()) / 2);
    }
}

// The weekday names take 10 points from a change of look and their size's
// font from the next layout: 9 (Leopard) or 11 points, 8 or 9 when small.
TEST(EnhancedCalendar, WeekdayFontsFollowTheLookThenTheSize)
{
    WTKEnhancedCalendarView view;
    EXPECT_EQ(view.daysMatrix()->cellFont().pixelSize(), 9); // made in the Leopard look, regular
    struct Step {
        std::optional<bool> leopard;
        std::optional<int> size;
        int pixelSize;
        bool bold;
    };
    const Step steps[] = {
        {true, std::nullopt, 10, true}, {std::nullopt, 1, 8, true}, {false, std::nullopt, 10, false},
        {std::nullopt, 0, 11, false},   {std::nullopt, 1, 9, false}, {true, std::nullopt, 10, true},
    };
    for (const Step &step : steps) {
        if (step.leopard)
            view.setLeopardInterface(*step.leopard);
        if (step.size)
            view.setControlSize(*step.size);
        SCOPED_TRACE(QStringLiteral("leopard %1 size %2").arg(view.leopardInterface()).arg(view.controlSize()).toStdString());
        EXPECT_EQ(view.daysMatrix()->cellFont().pixelSize(), step.pixelSize);
        EXPECT_EQ(view.daysMatrix()->cellFont().bold(), step.bold);
    }
}

// The status line under the month is drawn in the platform's gray in the
// plain look and in the group text colour in the Leopard look.
TEST(EnhancedCalendar, StatusLineColourFollowsTheLook)
{
    const struct {
        bool leopard;
        QColor ink;
    } cases[] = {
        {false, platform::namedGray()},
        {true, WFKColorAdditions::groupTextColor()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.leopard ? "leopard" : "plain");
        WTKEnhancedCalendarView view;
        view.setLeopardInterface(c.leopard);
        QLabel *status = view.statusTextField();
        status->setText(QStringLiteral("December - January"));
        const QColor darkest = darkestPixel(status->grab().toImage());
        EXPECT_NEAR(darkest.red(), c.ink.red(), 8) << darkest.name().toStdString();
        EXPECT_NEAR(darkest.green(), c.ink.green(), 8) << darkest.name().toStdString();
        EXPECT_NEAR(darkest.blue(), c.ink.blue(), 8) << darkest.name().toStdString();
    }
}

TEST(PrintCalendar, ModesPresetsAndTheMonth)
{
    WTKPrintCalendarView print;
    EXPECT_EQ(print.controlSize(), 0);
    EXPECT_EQ(print.size(), QSize(227, 238));
    EXPECT_EQ(print.statusTextField()->geometry(), QRect(52, 238 - 190 - 12, 223, 12));
    print.setControlSize(1);
    EXPECT_EQ(print.size(), QSize(182, 192));

    print.setCalMode(2);
    print.setCalendarDate(day(2000, 2, 10));
    EXPECT_TRUE(print.calendarMatrix()->fullMonth());
    const QList<QDate> month = localDates(print.periodeCalendarDate());
    ASSERT_EQ(month.size(), 29);
    EXPECT_EQ(month.last(), QDate(2000, 2, 29));
    print.setCalendarDate(day(2100, 2, 10));
    EXPECT_EQ(print.periodeCalendarDate().size(), 28);
    EXPECT_TRUE(print.calendarMatrix()->isCellEnabled(0));   // 1 February 2100, a Monday
    EXPECT_FALSE(print.calendarMatrix()->isCellEnabled(28)); // 1 March

    QString temporary = QStringLiteral("Week");
    print.setActivateMode(temporary);
    temporary[0] = QLatin1Char('X');
    EXPECT_EQ(print.activateMode(), "Week");
    EXPECT_EQ(print.calMode(), 1);
    print.setActivateMode(QStringLiteral("Sometimes"));
    EXPECT_EQ(print.calMode(), 1);
    EXPECT_EQ(print.activateMode(), "Sometimes");

    PeriodDelegate other;
    print.setDelegate(&other);
    EXPECT_NE(static_cast<QObject *>(print.delegate()), &other);

    // The presets colour the grid's background, selection, today and the
    // days outside the month; the second selection colour stays the grid's.
    const QColor second = print.calendarMatrix()->otherColor();
    print.setIsMainCalendar();
    EXPECT_TRUE(print.weekMatrix()->isHidden());
    EXPECT_EQ(print.calendarMatrix()->outsideMonthColor(), QColor(Qt::black));
    EXPECT_EQ(print.calendarMatrix()->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(print.calendarMatrix()->selectionColor(), QColor::fromRgbF(0.9098f, 0.9098f, 0.9098f));
    EXPECT_EQ(print.calendarMatrix()->otherColor(), second);
    EXPECT_EQ(print.calendarMatrix()->todayColor(), QColor(128, 128, 128));
    print.setIsRightCalendar();
    EXPECT_TRUE(print.weekMatrix()->isHidden());
    EXPECT_EQ(print.calendarMatrix()->outsideMonthColor(), QColor(170, 170, 170));
    print.setIsLeftCalendar();
    EXPECT_FALSE(print.weekMatrix()->isHidden());
    EXPECT_EQ(print.calendarMatrix()->outsideMonthColor(), QColor(170, 170, 170));
}

// A print calendar keeps the frame it is made with, laid out for the regular
// size; setting a size sizes it.
TEST(PrintCalendar, KeepsItsFrameUntilASizeIsSet)
{
    WTKPrintCalendarView print(QRect(0, 0, 182, 192));
    EXPECT_EQ(print.size(), QSize(182, 192));
    EXPECT_EQ(print.controlSize(), 0);
    EXPECT_EQ(print.calendarMatrix()->geometry(), QRect(33, 192 - 18 - 149, 188, 149));
    print.setControlSize(0);
    EXPECT_EQ(print.size(), QSize(182, 192));
    print.setControlSize(1);
    EXPECT_EQ(print.size(), QSize(182, 192));
    EXPECT_EQ(print.calendarMatrix()->geometry(), QRect(30, 192 - 18 - 113, 146, 113));
    EXPECT_EQ(print.statusTextField()->geometry(), QRect(42, 192 - 149 - 12, 173, 12));
    print.setControlSize(0);
    EXPECT_EQ(print.size(), QSize(227, 238));
    EXPECT_EQ(print.statusTextField()->geometry().y(), 238 - 192 - 12);
}

#include "CalendarWidgetsTest.moc"
