#include "WABBrowserState.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using Kind = WABBrowserState::Kind;
using Page = WABBrowserState::Page;

struct Expected
{
    int page;
    bool monthLocked, weekLocked, dayLocked;
    bool buttonsEnabled;
};

struct ModeCase
{
    const char *name;
    std::function<void(WABBrowserState &)> before;
    const char *mode;
    Expected expected;
};

void expectState(const WABBrowserState &state, const Expected &expected, const std::string &label)
{
    EXPECT_EQ(state.page(), expected.page) << label;
    EXPECT_EQ(state.isLocked(WABBrowserState::MonthPage), expected.monthLocked) << label << " month";
    EXPECT_EQ(state.isLocked(WABBrowserState::WeekPage), expected.weekLocked) << label << " week";
    EXPECT_EQ(state.isLocked(WABBrowserState::DayPage), expected.dayLocked) << label << " day";
    EXPECT_EQ(state.table().enabled, expected.buttonsEnabled) << label;
    EXPECT_EQ(state.calendar().enabled, expected.buttonsEnabled) << label;
}

} // namespace

// Each period command of the event browser keeps the shown view live and
// holds the others; the day mode leaves the week view live too and the
// month view as it was. The page never changes with the mode.
TEST(BrowserState, EventModeCommandsSetLocksAndButtons)
{
    const auto nothing = [](WABBrowserState &) {};
    const auto fromMonth = [](WABBrowserState &s) { s.modeActivated(QStringLiteral("Month")); };
    const auto fromWeekOnCalendar = [](WABBrowserState &s) {
        s.modeActivated(QStringLiteral("Week"));
        s.calendarButtonActivated();
    };
    const ModeCase cases[] = {
        {"all from start", nothing, "All", {0, true, true, true, false}},
        {"month from start", nothing, "Month", {0, false, true, true, true}},
        {"week from start", nothing, "Week", {0, true, false, true, true}},
        {"day from start keeps month locked", nothing, "Day", {0, true, false, false, true}},
        {"day after month keeps month live", fromMonth, "Day", {0, false, false, false, true}},
        {"week after month", fromMonth, "Week", {0, true, false, true, true}},
        {"all after month locks everything", fromMonth, "All", {0, true, true, true, false}},
        {"month while the week page shows", fromWeekOnCalendar, "Month", {2, false, true, true, true}},
        {"unknown mode changes nothing", fromMonth, "Year", {0, false, true, true, true}},
    };
    for (const ModeCase &c : cases) {
        WABBrowserState state(Kind::Events);
        c.before(state);
        state.modeActivated(QString::fromLatin1(c.mode));
        expectState(state, c.expected, c.name);
    }
}

// The list/calendar toggles: the button that is on is locked against
// clicks, the calendar button shows the page of the mode.
TEST(BrowserState, ToggleCommandsChoosePagesByMode)
{
    struct Case
    {
        Kind kind;
        const char *mode;
        int page;
    } cases[] = {
        {Kind::Events, "Month", 1}, {Kind::Events, "Week", 2}, {Kind::Events, "Day", 3},
        {Kind::Tasks, "Month", 1},  {Kind::Tasks, "Week", 1},  {Kind::Tasks, "Day", 1},
    };
    for (const Case &c : cases) {
        WABBrowserState state(c.kind);
        state.modeActivated(QString::fromLatin1(c.mode));
        EXPECT_EQ(state.calendarButtonActivated(), c.page) << c.mode;
        EXPECT_EQ(state.table(), (WABBrowserState::Toggle{false, false, true})) << c.mode;
        EXPECT_EQ(state.calendar(), (WABBrowserState::Toggle{true, true, true})) << c.mode;
        EXPECT_FALSE(state.isLocked(Page(c.page))) << "the shown view is live";

        state.tableButtonActivated();
        EXPECT_EQ(state.page(), 0);
        EXPECT_EQ(state.table(), (WABBrowserState::Toggle{true, true, true}));
        EXPECT_EQ(state.calendar(), (WABBrowserState::Toggle{false, false, true}));

        state.switchShowAsMode();
        EXPECT_EQ(state.page(), c.page) << "switching from the list shows the calendar";
        state.switchShowAsMode();
        EXPECT_EQ(state.page(), 0);
    }
}

// In "All" there is no calendar to show: the toggles change, the list stays,
// and nothing is unlocked.
TEST(BrowserState, TogglesInAllModeKeepTheList)
{
    for (Kind kind : {Kind::Events, Kind::Tasks}) {
        WABBrowserState state(kind);
        state.modeActivated(QStringLiteral("All"));
        EXPECT_EQ(state.calendarButtonActivated(), 0);
        EXPECT_TRUE(state.calendar().on);
        EXPECT_TRUE(state.calendar().locked);
        EXPECT_FALSE(state.table().on);
        EXPECT_FALSE(state.table().locked);
        state.unlockForMode();
        EXPECT_TRUE(state.isLocked(WABBrowserState::MonthPage));
        EXPECT_TRUE(state.isLocked(WABBrowserState::WeekPage));
        EXPECT_TRUE(state.isLocked(WABBrowserState::DayPage));
    }
    // The event browser's toggles are disabled in All; the task browser's
    // mode commands only change the mode.
    WABBrowserState events(Kind::Events);
    events.modeActivated(QStringLiteral("All"));
    EXPECT_FALSE(events.table().enabled);
    WABBrowserState tasks(Kind::Tasks);
    tasks.modeActivated(QStringLiteral("All"));
    EXPECT_TRUE(tasks.table().enabled);
    EXPECT_EQ(tasks.mode(), QStringLiteral("All"));
}

TEST(BrowserState, UnlockFollowsTheCurrentModeOnly)
{
    WABBrowserState state(Kind::Events);
    state.modeActivated(QStringLiteral("Week"));
    state.lockAll();
    state.unlockForMode();
    EXPECT_FALSE(state.isLocked(WABBrowserState::WeekPage));
    EXPECT_TRUE(state.isLocked(WABBrowserState::MonthPage));
    EXPECT_TRUE(state.isLocked(WABBrowserState::DayPage));
}

// Each kind keeps its own display defaults: a task calendar shown never
// changes what the events module opens on.
TEST(BrowserState, DisplayDefaultsBelongToTheirKind)
{
    const struct
    {
        Kind kind;
        WABBrowserState::Page page;
        const char *key;
    } cases[] = {
        {Kind::Events, WABBrowserState::MonthPage, "3_EventLocalMonthDisplayIndex"},
        {Kind::Events, WABBrowserState::WeekPage, "3_EventLocalWeekDisplayIndex"},
        {Kind::Events, WABBrowserState::DayPage, "3_EventLocalDayDisplayIndex"},
        {Kind::Events, WABBrowserState::TablePage, ""},
        {Kind::Tasks, WABBrowserState::MonthPage, "3.8_TaskLocalMonthDisplayIndex"},
        {Kind::Tasks, WABBrowserState::WeekPage, "3.8_TaskLocalMonthDisplayIndex"},
        {Kind::Tasks, WABBrowserState::DayPage, "3.8_TaskLocalMonthDisplayIndex"},
        {Kind::Tasks, WABBrowserState::TablePage, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABBrowserState::displayDefaultsKey(c.kind, c.page), QLatin1String(c.key))
            << int(c.kind) << " " << int(c.page);
}
