// What the events pane answers its calendar views: consent to a change,
// the editing actions of their menus, their context menu and what a double
// click on an event opens; and the rules behind them.

#include "EventsModulePaneFixture.h"

#include "WABEventCalendarDailyView.h"
#include "WABEventCalendarGestures.h"
#include "WABEventInsertion.h"

#include "WCLKTaskKeyNoteController.h"

#include "WCLKEventCalendarAllDaysView.h"
#include "WCLKEventCalendarDaysView.h"
#include "WTKEnhancedCalendarView.h"
#include "WABBrowserGroupView.h"
#include "WFKDateFormatter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>

namespace {

using namespace WABEventCalendarGestures;

TEST(EventsCalendarGestureRules, ActionsFollowTheSelectionAndTheClipboard)
{
    const struct
    {
        const char *action;
        Situation situation;
        bool enabled;
    } cases[] = {
        {"copy", {0, 3, true}, false},     {"copy", {1, 3, false}, true},    {"cut", {2, 3, false}, true},
        {"delete", {0, 3, false}, false},  {"duplicate", {1, 1, false}, true}, {"paste", {1, 1, false}, false},
        {"paste", {0, 0, true}, true},     {"selectAll", {0, 0, false}, false}, {"selectAll", {0, 2, false}, true},
        {"deselectAll", {0, 2, false}, false}, {"mailEvent", {1, 1, false}, true}, {"mailEvent", {0, 1, false}, false},
        {"find", {1, 1, false}, false},
    };
    for (const auto &k : cases)
        EXPECT_EQ(actionEnabled(QString::fromLatin1(k.action), k.situation), k.enabled) << k.action;
    EXPECT_TRUE(answersAction(QStringLiteral("mailEvent")));
    EXPECT_FALSE(answersAction(QStringLiteral("find")));
    EXPECT_TRUE(answersAction(QStringLiteral("duplicate")));
}

TEST(EventsCalendarGestureRules, DoubleClickOpeningsAndTheNewEventDay)
{
    EXPECT_EQ(doubleClickOpening(false, true, false), Opening::InPlace);
    EXPECT_EQ(doubleClickOpening(true, true, true), Opening::QuickEdit);
    // Quick edition needs the details pane shown.
    EXPECT_EQ(doubleClickOpening(true, false, true), Opening::FullEdit);
    EXPECT_EQ(doubleClickOpening(true, false, false), Opening::InPlace);

    const NavigationDates dates{QDateTime(QDate(2026, 3, 4), QTime(0, 0)), QDateTime(QDate(2026, 3, 9), QTime(0, 0)),
                                QDateTime(QDate(2026, 5, 1), QTime(0, 0))};
    const QDate today(2026, 12, 17);
    EXPECT_EQ(newEventDay(kWTKEnhancedCalendarDayMode, true, dates, today), QDate(2026, 3, 4));
    EXPECT_EQ(newEventDay(kWTKEnhancedCalendarWeekMode, true, dates, today), QDate(2026, 3, 9));
    EXPECT_EQ(newEventDay(kWTKEnhancedCalendarMonthMode, true, dates, today), QDate(2026, 5, 1));
    // The All mode, another module and a period never navigated start today.
    EXPECT_EQ(newEventDay(kWTKEnhancedCalendarAllMode, true, dates, today), today);
    EXPECT_EQ(newEventDay(kWTKEnhancedCalendarWeekMode, false, dates, today), today);
    EXPECT_EQ(newEventDay(kWTKEnhancedCalendarDayMode, true, NavigationDates{}, today), today);
}

class EventsModuleCalendarGestures : public EventsModulePane
{
protected:
    void SetUp() override
    {
        EventsModulePane::SetUp();
        pane->localFilterController()->calendarView()->setActivateMode(kWTKEnhancedCalendarWeekMode);
        settle();
        const std::optional<QDate> first = pane->columnDay(0);
        ASSERT_TRUE(first.has_value());
        monday = *first;
    }
    void TearDown() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(
            QStringLiteral("3.8_EventFullEditWhenEditingEventEnabled"));
        EventsModulePane::TearDown();
    }

    WBRKEvent *shown(const QString &summary, int column)
    {
        WBRKEvent *event = add(summary, QDateTime(monday.addDays(column), QTime(10, 0)));
        model->saveDataSource();
        settle();
        return event;
    }

    QDate monday;
};

TEST_F(EventsModuleCalendarGestures, ConsentRefusesReadOnlyEventsWithTheirAlert)
{
    WBRKEvent *mine = shown(QStringLiteral("Mine"), 1);
    WBRKEvent *subscribed = shown(QStringLiteral("Subscribed"), 2);
    subscribe(subscribed);
    WCLKCalendarViewDelegate *week = pane.get();
    WCLKMonthViewDelegate *month = pane.get();
    EXPECT_TRUE(week->answersShouldEditDocument());
    EXPECT_TRUE(month->answersShouldEditDocument());
    EXPECT_TRUE(week->shouldEditDocument(nullptr)) << "a new event";
    EXPECT_TRUE(week->shouldEditDocument(mine));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(month->shouldEditDocument(static_cast<QObject *>(subscribed)));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Read-only Event")});
}

TEST_F(EventsModuleCalendarGestures, TheContextMenuCopiesAndPastesTheSelection)
{
    WBRKEvent *mine = shown(QStringLiteral("Mine"), 1);
    QApplication::clipboard()->clear();
    QMenu *menu = pane->menuForEvent(pane->weekCalendarView()->allDaysView(), QPoint());
    ASSERT_NE(menu, nullptr);
    const auto item = [menu](const QString &data) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->data().toString() == data)
                return action;
        return nullptr;
    };
    ASSERT_NE(item(QStringLiteral("copy")), nullptr);
    pane->setSelectedObjects({QVariant::fromValue<QObject *>(mine)});
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(item(QStringLiteral("copy"))->isEnabled());
    EXPECT_TRUE(item(QStringLiteral("duplicate"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("paste"))->isEnabled());
    // The list's actions follow the editing items.
    bool edits = false;
    for (QAction *action : menu->actions())
        edits = edits || action->objectName() == QLatin1String("edit:");
    EXPECT_TRUE(edits);

    item(QStringLiteral("copy"))->trigger();
    EXPECT_TRUE(WABEventInsertion::readPasteboard(QApplication::clipboard()->mimeData()).has_value());
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(item(QStringLiteral("paste"))->isEnabled());
    // Duplicate puts a copy on the same day, with an id of its own.
    item(QStringLiteral("duplicate"))->trigger();
    settle();
    ASSERT_EQ(pane->selectedEvents().size(), 1);
    WBRKEvent *copy = pane->selectedEvents().first();
    EXPECT_NE(copy, mine);
    EXPECT_NE(copy->uniqueId(), mine->uniqueId());
    EXPECT_EQ(copy->dtstart(), mine->dtstart());
    EXPECT_EQ(copy->summary(), mine->summary());
}

TEST_F(EventsModuleCalendarGestures, ADoubleClickOpensTheWindowOrLeavesTheTitleToTheView)
{
    WBRKEvent *mine = shown(QStringLiteral("Mine"), 1);
    QWidget *grid = pane->weekCalendarView()->daysView();
    // Without a preference the view types the title in place.
    EXPECT_FALSE(pane->calendarViewPerformDoubleClick(grid, mine));
    EXPECT_EQ(pane->selectedEvents(), QList<WBRKEvent *>{mine});
    EXPECT_EQ(windows()->windowControllerFor(mine), nullptr);
    platform::UserDefaults::standardUserDefaults().setBool(true,
                                                           QStringLiteral("3.8_EventFullEditWhenEditingEventEnabled"));
    EXPECT_TRUE(pane->performDoubleClick(mine));
    ASSERT_NE(windows()->windowControllerFor(mine), nullptr);
    EXPECT_TRUE(windows()->windowControllerFor(mine)->isEdited());
}

TEST_F(EventsModuleCalendarGestures, PeriodModesShowTheirCalendarOrTheList)
{
    WTKEnhancedCalendarView *navigation = pane->localFilterController()->calendarView();
    pane->calendarButtonActivated();
    settle();
    EXPECT_EQ(pane->calendarTabView()->currentWidget(), static_cast<QWidget *>(pane->weekCalendarView()));
    // The month was last shown as the list; the day as its calendar.
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(false, QStringLiteral("3_EventLocalMonthDisplayIndex"));
    defaults.setBool(true, QStringLiteral("3_EventLocalDayDisplayIndex"));
    navigation->setActivateMode(kWTKEnhancedCalendarMonthMode);
    settle();
    EXPECT_EQ(pane->calendarTabView()->currentWidget(), static_cast<QWidget *>(pane->tableView()));
    navigation->setActivateMode(kWTKEnhancedCalendarDayMode);
    settle();
    EXPECT_EQ(pane->calendarTabView()->currentWidget(), static_cast<QWidget *>(pane->dayCalendarView()));
    // All shows the list, with the list/calendar buttons off.
    navigation->setActivateMode(kWTKEnhancedCalendarAllMode);
    settle();
    EXPECT_EQ(pane->calendarTabView()->currentWidget(), static_cast<QWidget *>(pane->tableView()));
    EXPECT_FALSE(pane->state().calendar().enabled);
    // Back in the day mode, the list chosen there is kept for it.
    navigation->setActivateMode(kWTKEnhancedCalendarDayMode);
    pane->tableButtonActivated();
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("3_EventLocalDayDisplayIndex")));
}

} // namespace

namespace {

// Another module shown: the month held while the events are away, then
// released (and reloaded) as they show again; another mode is left alone.
TEST_F(EventsModuleCalendarGestures, TheMonthHoldsItsReloadingWhileAnotherModuleShows)
{
    WTKEnhancedCalendarView *navigation = pane->localFilterController()->calendarView();
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("3_EventLocalMonthDisplayIndex"));
    navigation->setActivateMode(kWTKEnhancedCalendarMonthMode);
    settle();
    ASSERT_FALSE(pane->monthCalendarView()->isLocked());
    pane->willEscapeMainController();
    EXPECT_TRUE(pane->monthCalendarView()->isLocked());
    pane->willBecomeMainController();
    EXPECT_FALSE(pane->monthCalendarView()->isLocked());

    navigation->setActivateMode(kWTKEnhancedCalendarWeekMode);
    settle();
    const bool monthLockedInWeeks = pane->monthCalendarView()->isLocked();
    const bool weekLocked = pane->weekCalendarView()->isLocked();
    pane->willEscapeMainController();
    EXPECT_EQ(pane->monthCalendarView()->isLocked(), monthLockedInWeeks);
    EXPECT_EQ(pane->weekCalendarView()->isLocked(), weekLocked);
    pane->willBecomeMainController();
    EXPECT_EQ(pane->monthCalendarView()->isLocked(), monthLockedInWeeks);
}

} // namespace

namespace {

// The title of the block of the list and calendars.
TEST(EventsModuleBoxTitle, NamesThePeriodTheListShows)
{
    const QDateTime first(QDate(2026, 3, 2), QTime(0, 0)), last(QDate(2026, 3, 8), QTime(23, 59));
    const QString firstDay = WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(first);
    const QString lastDay = WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(last);
    const struct {
        bool listShown;
        QString mode;
        std::optional<WABDateBounds> bounds;
        QString title;
    } cases[] = {
        {true, kWTKEnhancedCalendarWeekMode, WABDateBounds{first, last}, QStringLiteral("Events (%1 - %2)").arg(firstDay, lastDay)},
        {true, kWTKEnhancedCalendarDayMode, WABDateBounds{first, last}, QStringLiteral("Events (%1)").arg(firstDay)},
        {true, kWTKEnhancedCalendarAllMode, std::nullopt, QStringLiteral("Events")},
        {false, kWTKEnhancedCalendarWeekMode, WABDateBounds{first, last}, QStringLiteral("Events")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABEventLocalController::boxTitle(c.listShown, c.mode, c.bounds), c.title) << c.mode.toStdString();
}

TEST_F(EventsModuleCalendarGestures, TheListOrCalendarChosenRetitlesTheBlock)
{
    WTKEnhancedCalendarView *navigation = pane->localFilterController()->calendarView();
    navigation->setActivateMode(kWTKEnhancedCalendarWeekMode);
    settle();
    pane->calendarButtonActivated();
    EXPECT_EQ(pane->groupView()->title(), QStringLiteral("Events"));
    pane->tableButtonActivated();
    const std::optional<WABDateBounds> week = pane->localFilterController()->filteredDatesBounds();
    ASSERT_TRUE(week.has_value());
    EXPECT_EQ(pane->groupView()->title(), WABEventLocalController::boxTitle(true, kWTKEnhancedCalendarWeekMode, week));
    EXPECT_NE(pane->groupView()->title(), QStringLiteral("Events"));
    pane->calendarButtonActivated();
    EXPECT_EQ(pane->groupView()->title(), QStringLiteral("Events"));
}

// The list of another week, reached on the navigation calendar, names that
// week in the block's title.
TEST_F(EventsModuleCalendarGestures, TheListOfAnotherWeekNamesThatWeek)
{
    WTKEnhancedCalendarView *navigation = pane->localFilterController()->calendarView();
    navigation->setActivateMode(kWTKEnhancedCalendarWeekMode);
    settle();
    pane->tableButtonActivated();
    const std::optional<WABDateBounds> before = pane->localFilterController()->filteredDatesBounds();
    ASSERT_TRUE(before.has_value());
    navigation->setCalendarDate(before->first.addDays(10));
    settle();
    const std::optional<WABDateBounds> after = pane->localFilterController()->filteredDatesBounds();
    ASSERT_TRUE(after.has_value());
    ASSERT_NE(after->first, before->first);
    EXPECT_EQ(pane->groupView()->title(), WABEventLocalController::boxTitle(true, kWTKEnhancedCalendarWeekMode, after));
}

} // namespace
