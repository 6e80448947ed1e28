#include "WABFilterDateChange.h"
#include "WABFilterPeriod.h"
#include "WABFilterRows.h"

#include <QHash>

#include "WFKCalendar.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The calendar's state for a month, laid out as the 6 × 7 grid with the
// given first weekday (1 Monday ... 7 Sunday).
WABFilterPeriodState monthState(int year, int month, int firstWeekday)
{
    const QDate first(year, month, 1);
    WABFilterPeriodState state;
    state.mode = QStringLiteral("Month");
    state.calendarDate = first.addDays(9);
    for (int d = 0; d < first.daysInMonth(); ++d)
        state.periodDates << first.addDays(d);
    state.monthLocation = (first.dayOfWeek() - firstWeekday + 7) % 7;
    state.monthLength = first.daysInMonth();
    return state;
}

class FilterPeriodTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = WFKCalendar::defaultTimeZone();
        WFKCalendar::setDefaultTimeZone(QTimeZone("America/New_York"));
    }
    void TearDown() override { WFKCalendar::setDefaultTimeZone(m_previous); }

private:
    QTimeZone m_previous;
};

} // namespace

TEST_F(FilterPeriodTest, MonthCoversTheGridRowsTheMonthTouches)
{
    const struct {
        int year, month, firstWeekday;
        QDate first, last;
    } cases[] = {
        // 28-day February filling rows 0 to 3 exactly.
        { 2021, 2, 1, QDate(2021, 2, 1), QDate(2021, 2, 28) },
        { 2026, 2, 7, QDate(2026, 2, 1), QDate(2026, 2, 28) },
        // The same February with Monday first spills into a fifth row.
        { 2026, 2, 1, QDate(2026, 1, 26), QDate(2026, 3, 1) },
        // Last day in row 4: the end of that row.
        { 2026, 3, 7, QDate(2026, 3, 1), QDate(2026, 4, 4) },
        // Six rows: the whole grid.
        { 2026, 8, 7, QDate(2026, 7, 26), QDate(2026, 9, 5) },
        { 2026, 3, 1, QDate(2026, 2, 23), QDate(2026, 4, 5) },
        // Saturday first.
        { 2026, 5, 6, QDate(2026, 4, 25), QDate(2026, 6, 5) },
    };
    for (const auto &c : cases) {
        const auto bounds = WABFilteredDatesBounds(monthState(c.year, c.month, c.firstWeekday), QDate(2030, 1, 1));
        ASSERT_TRUE(bounds);
        EXPECT_EQ(bounds->first.date(), c.first) << c.year << "-" << c.month << " first weekday " << c.firstWeekday;
        EXPECT_EQ(bounds->second.date(), c.last) << c.year << "-" << c.month << " first weekday " << c.firstWeekday;
        EXPECT_EQ(bounds->first.time(), QTime(0, 0, 0));
        EXPECT_EQ(bounds->second.time(), QTime(23, 59, 59));
        EXPECT_EQ(bounds->first.timeZone(), QTimeZone("America/New_York"));
    }
}

TEST_F(FilterPeriodTest, DayWeekAllAndUnknownModes)
{
    WABFilterPeriodState week;
    week.mode = QStringLiteral("Week");
    week.calendarDate = QDate(2026, 12, 30);
    for (int d = 0; d < 7; ++d)
        week.periodDates << QDate(2026, 12, 28).addDays(d); // across the year's end
    auto bounds = WABFilteredDatesBounds(week, {});
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->first, QDateTime(QDate(2026, 12, 28), QTime(0, 0), QTimeZone("America/New_York")));
    EXPECT_EQ(bounds->second, QDateTime(QDate(2027, 1, 3), QTime(23, 59, 59), QTimeZone("America/New_York")));

    WABFilterPeriodState day = week;
    day.mode = QStringLiteral("Day");
    bounds = WABFilteredDatesBounds(day, {});
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->first.date(), QDate(2026, 12, 30));
    EXPECT_EQ(bounds->second.date(), QDate(2026, 12, 30));

    WABFilterPeriodState all = week;
    all.mode = QStringLiteral("All");
    EXPECT_FALSE(WABFilteredDatesBounds(all, {}));

    WABFilterPeriodState odd = week;
    odd.mode = QStringLiteral("Fortnight");
    bounds = WABFilteredDatesBounds(odd, QDate(2026, 6, 1));
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->first.date(), QDate(2026, 6, 1));
    EXPECT_EQ(bounds->second.date(), QDate(2026, 6, 1));
}

TEST_F(FilterPeriodTest, GmtFormKeepsTheCalendarDays)
{
    // Late evening in New York is already the next day in GMT; the GMT form
    // keeps the calendar days, not the instants.
    const WABDateBounds local = WABLocalDayBounds(QDate(2026, 3, 2), QDate(2026, 3, 8));
    const WABDateBounds gmt = WABGmtDateBounds(local);
    EXPECT_EQ(gmt.first, QDateTime(QDate(2026, 3, 2), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(gmt.second, QDateTime(QDate(2026, 3, 8), QTime(23, 59, 59), QTimeZone::utc()));
    EXPECT_NE(gmt.second, local.second);
}

TEST(FilterDateChange, WhatEachModeDoes)
{
    const struct {
        const char *mode;
        WABFilterDateChange task;
        WABFilterDateChange event;
    } cases[] = {
        { "All", {}, { true, false, false, {} } },
        { "Day", { false, true, true, {} }, { true, true, true, QStringLiteral("dayCalendarView") } },
        // A week of any length is fetched and its view unlocked again.
        { "Week", { false, true, true, {} }, { true, true, true, QStringLiteral("weekCalendarView") } },
        { "Month", { false, true, true, {} }, { true, true, true, QStringLiteral("monthCalendarView") } },
        { "Other", { false, true, true, {} }, { true, false, true, {} } },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WABTaskFilterDateChange(QString::fromLatin1(c.mode)), c.task) << c.mode;
        EXPECT_EQ(WABEventFilterDateChange(QString::fromLatin1(c.mode)), c.event) << c.mode;
    }
}

TEST(FilterRows, LookAndHeightByKind)
{
    auto row = [](int order, const char *reference, bool selectable = true, bool search = false) {
        return WABFilterRow { order, QString::fromLatin1(reference), QStringLiteral("Row"), selectable, search };
    };
    const QString all = QStringLiteral("AllTasks16");
    const struct {
        WABFilterRow row;
        int index;
        WABFilterKind kind;
        const char *image;
        bool second, find, header;
    } cases[] = {
        { row(10, "", false), 0, WABFilterKind::Tasks, "", false, false, true },
        { row(9, ""), 1, WABFilterKind::Tasks, "AllTasks16", false, false, false },
        { row(4, "", true, true), 2, WABFilterKind::Tasks, "SmartFilterTask16.tiff", false, true, false },
        { row(4, ""), 2, WABFilterKind::Events, "SmartFilterEvent16.tiff", false, false, false },
        { row(2, "cat-1"), 3, WABFilterKind::Events, "", false, false, false },
        { row(0, "p"), 4, WABFilterKind::Tasks, "Person16.tiff", true, false, false },
        { row(0, "c", true, true), 4, WABFilterKind::Tasks, "Company16.tiff", true, true, false },
        { row(0, "x"), 4, WABFilterKind::Tasks, "unknownPerson.tiff", false, false, false },
        { row(7, ""), 4, WABFilterKind::Tasks, "", false, false, false },
    };
    for (const auto &c : cases) {
        const WABFilterRowLook look = WABFilterRowLookFor(c.row, c.index, c.kind, all);
        EXPECT_EQ(look.imageName, QString::fromLatin1(c.image)) << c.row.order;
        EXPECT_EQ(look.showSecondAction, c.second) << c.row.order;
        EXPECT_EQ(look.showFindButton, c.find) << c.row.order;
        EXPECT_EQ(look.groupPattern, c.header) << c.row.order;
    }
    EXPECT_EQ(WABFilterRowLookFor(row(10, "", false), 0, WABFilterKind::Tasks, all).topOffset, 5);
    EXPECT_EQ(WABFilterRowLookFor(row(3, "", false), 6, WABFilterKind::Tasks, all).topOffset, 10);

    EXPECT_EQ(WABFilterRowHeight(true, 1), 20);
    EXPECT_EQ(WABFilterRowHeight(false, 0), 20);
    EXPECT_EQ(WABFilterRowHeight(false, 3), 24);
    EXPECT_EQ(WABFilterRowHeight(false, 99), 24);
}
