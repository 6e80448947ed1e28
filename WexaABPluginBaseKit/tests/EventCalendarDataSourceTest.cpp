#include "WABEventCalendarAnswers.h"
#include "WABEventCalendarDataSource.h"
#include "WABMonthCalendarAnswers.h"

#include "ParisTimeZone.h"
#include "WCLKWeekPreferences.h"
#include "WFKCalendar.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/testmain/ZoneAndLocale.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace WABEventCalendarData;

namespace {

QDateTime paris(int month, int day, int hour = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0), kParis);
}

// The week of Monday 9 March 2026, navigation on the Wednesday.
WABNavigationState week()
{
    WABNavigationState state;
    state.mode = QStringLiteral("Week");
    for (int day = 9; day <= 15; ++day)
        state.periodDates << paris(3, day);
    state.navigationDate = paris(3, 11, 10);
    state.dayText = QStringLiteral("week 11 of MARCH");
    return state;
}

class EventCalendarDataSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = WFKCalendar::defaultTimeZone();
        WFKCalendar::setDefaultTimeZone(kParis);
    }
    void TearDown() override { WFKCalendar::setDefaultTimeZone(m_previous); }

private:
    QTimeZone m_previous;
    // The titles are checked in English: the formatters, made at their first
    // use in the suite, take the default locale of then.
    testsupport::LocaleScope m_english { QLocale::c() };
};

} // namespace

TEST_F(EventCalendarDataSourceTest, TodayAndRelatedDayIndexes)
{
    const WABNavigationState state = week();
    struct Case {
        WABCalendarViewRole role;
        QDateTime now;
        qint64 today;
    };
    const Case cases[] = {
        {WABCalendarViewRole::Week, paris(3, 10, 23), 1},          // the week began yesterday
        {WABCalendarViewRole::Week, paris(3, 9, 0), 0},
        {WABCalendarViewRole::Week, paris(3, 15, 23), 6},
        {WABCalendarViewRole::Week, paris(3, 16, 0), kNotFound},   // the week does not hold today
        {WABCalendarViewRole::Week, paris(3, 8, 23), kNotFound},
        {WABCalendarViewRole::Day, paris(3, 11, 1), 0},
        {WABCalendarViewRole::Day, paris(3, 12, 1), kNotFound},
        {WABCalendarViewRole::Month, paris(3, 11, 1), kNotFound},
        {WABCalendarViewRole::Other, paris(3, 11, 1), kNotFound},
    };
    for (const Case &c : cases)
        EXPECT_EQ(indexOfToday(c.role, state, c.now), c.today) << c.now.toString().toStdString();

    EXPECT_EQ(indexOfRelatedDay(WABCalendarViewRole::Week, state), 2);
    EXPECT_EQ(indexOfRelatedDay(WABCalendarViewRole::Day, state), 0);
    EXPECT_EQ(indexOfRelatedDay(WABCalendarViewRole::Month, state), kNotFound);
    // An empty period finds nothing.
    EXPECT_EQ(indexOfToday(WABCalendarViewRole::Week, WABNavigationState{}, paris(3, 10)), kNotFound);
}

TEST_F(EventCalendarDataSourceTest, ColumnDatesTitlesAndYears)
{
    const WABNavigationState state = week();
    EXPECT_EQ(numberOfDays(WABCalendarViewRole::Week), 7);
    EXPECT_EQ(numberOfDays(WABCalendarViewRole::Day), 1);
    EXPECT_EQ(numberOfDays(WABCalendarViewRole::Other), 1);

    EXPECT_EQ(title(WABCalendarViewRole::Week, state), "Week 11 Of March");
    EXPECT_EQ(title(WABCalendarViewRole::Day, state), "Wednesday 11 March");
    EXPECT_EQ(title(WABCalendarViewRole::QuickDay, state, paris(3, 1)), "Sunday 1 March");
    EXPECT_EQ(title(WABCalendarViewRole::Other, state), "no date");

    const std::optional<QDateTime> thursday = columnDate(WABCalendarViewRole::Week, state, 3);
    struct Case {
        TitleLength length;
        const char *text;
    };
    for (const Case &c : {Case{TitleLength::Full, "Thursday 12 March"}, Case{TitleLength::Short, "Thursday 12 Mar"},
                          Case{TitleLength::VeryShort, "Thu 12 Mar"}, Case{TitleLength::VeryVeryShort, "Thu 12 03"},
                          Case{TitleLength::VeryVeryVeryShort, "Thu 12"}, Case{TitleLength::Shortest, "12"}})
        EXPECT_EQ(dayTitle(thursday, c.length), c.text);
    EXPECT_EQ(dayTitle(columnDate(WABCalendarViewRole::Week, state, 7), TitleLength::Full), "no date");

    EXPECT_EQ(dayAsInt(thursday), 20260312);
    // Late in the evening in GMT is already the next day in Paris.
    EXPECT_EQ(dayAsInt(QDateTime(QDate(2026, 12, 31), QTime(23, 30), QTimeZone::utc())), 20270101);
    EXPECT_EQ(dayAsInt(std::nullopt), 0);
    EXPECT_EQ(yearOfDays(WABCalendarViewRole::Week, state), "2026");
    EXPECT_EQ(yearOfDays(WABCalendarViewRole::Week, WABNavigationState{}), "---");
    EXPECT_EQ(yearOfDays(WABCalendarViewRole::Other, state), "---");
}

TEST_F(EventCalendarDataSourceTest, HourAndStepFallbacks)
{
    struct Case {
        qint64 preference;
        int start, end, step;
    };
    const Case cases[] = {
        {12, 12, 12, 12}, {13, 8, 13, 13}, {-5, 8, 19, 15}, {0, 0, 19, 15},
        {23, 8, 23, 23},  {24, 8, 24, 24}, {25, 8, 19, 25}, {11, 11, 19, 11},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(startHour(c.preference), c.start) << c.preference;
        EXPECT_EQ(endHour(c.preference), c.end) << c.preference;
        EXPECT_EQ(minutesOffset(c.preference), c.step) << c.preference;
    }
}

TEST_F(EventCalendarDataSourceTest, MonthRowsTagsAndColumnNames)
{
    struct Rows {
        qint64 location, length;
        int rows;
    };
    // February 2026 starting in the first cell fills exactly four rows.
    for (const Rows &c : {Rows{0, 28, 4}, Rows{1, 28, 5}, Rows{4, 31, 5}, Rows{5, 31, 6}, Rows{6, 30, 6}})
        EXPECT_EQ(WABMonthRowCount(c.location, c.length), c.rows) << c.location << "+" << c.length;

    // March 2026 starts on a Sunday: with Monday first it sits in cell 6.
    // The month view's answers and the day the browser moves to agree.
    WTKEnhancedCalendarView calendar;
    calendar.setWeekStartsOn(1);
    calendar.setCalendarDate(paris(3, 11, 10));
    calendar.setActivateMode(QStringLiteral("Month"));
    const WABEventMonthAnswers answers(&calendar);
    const WABNavigationState month = WABNavigationState::of(&calendar);
    ASSERT_EQ(month.monthRangeLocation, 6);
    ASSERT_EQ(month.monthRangeLength, 31);
    const struct {
        int tag;
        int day;
    } tags[] = {{6, 20260301}, {0, 20260223}, {36, 20260331}, {37, 20260401}};
    for (const auto &c : tags) {
        EXPECT_EQ(answers.dayAsInt(c.tag), c.day) << c.tag;
        EXPECT_EQ(dayAsInt(dayOfTag(month, c.tag)), c.day) << c.tag;
    }
    EXPECT_EQ(answers.numberOfRows(), 6);
    EXPECT_EQ(answers.monthTitle(), "March 2026");
    EXPECT_TRUE(dayEnabled(month, 6));
    EXPECT_FALSE(dayEnabled(month, 5));
    EXPECT_FALSE(dayEnabled(month, 37));

    EXPECT_EQ(WCLKColumnWeekStart(1, 3), 1);
    EXPECT_EQ(WCLKColumnWeekStart(0, 3), 3);
}

TEST_F(EventCalendarDataSourceTest, HeaderDoubleClickSwitchesTheNavigationCalendarToDay)
{
    WTKEnhancedCalendarView calendar;
    calendar.setCalendarDate(paris(3, 11, 10));
    calendar.setActivateMode(QStringLiteral("Week"));
    const WABNavigationState state = WABNavigationState::of(&calendar);
    ASSERT_EQ(state.periodDates.size(), 7);

    EXPECT_FALSE(dayForHeaderDoubleClick(WABCalendarViewRole::Day, state, 0));
    const std::optional<QDateTime> day = dayForHeaderDoubleClick(WABCalendarViewRole::Week, state, 4);
    ASSERT_TRUE(day);
    switchToDay(&calendar, *day);
    EXPECT_EQ(calendar.activateMode(), "Day");
    EXPECT_EQ(dayAsInt(calendar.calendarDate()), dayAsInt(state.periodDates.at(4)));

    // From the month grid: the tag's day.
    calendar.setActivateMode(QStringLiteral("Month"));
    const WABNavigationState month = WABNavigationState::of(&calendar);
    const std::optional<QDateTime> first = dayForMonthHeaderDoubleClick(month, month.monthRangeLocation);
    ASSERT_TRUE(first);
    switchToDay(&calendar, *first);
    EXPECT_EQ(calendar.activateMode(), "Day");
    EXPECT_EQ(dayAsInt(calendar.calendarDate()), 20260301);
}
