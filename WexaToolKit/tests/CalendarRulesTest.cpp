// The calendar widgets' rules: month fill, hit tests, weeks, periods,
// navigation and the reading of typed titles and dates.

#include "WTKCalendarRules.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace WTKCalendarRules;

namespace {

QDateTime midnight(int y, int m, int d)
{
    return WFKDateAdditions::gregorian().dateFromComponents(y, m, d);
}

QDate localDay(const QDateTime &date)
{
    return date.toTimeZone(WFKCalendar::defaultTimeZone()).date();
}

// Runs a test with the default time zone at UTC+13, where 12:00 GMT is
// already the next day: every date read must be the local day.
class CalendarRulesFarEastZone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = WFKCalendar::defaultTimeZone();
        WFKCalendar::setDefaultTimeZone(QTimeZone(13 * 3600));
    }
    void TearDown() override { WFKCalendar::setDefaultTimeZone(saved); }
    QTimeZone saved;
};

} // namespace

TEST(CalendarRules, MonthFillPlacesTheMonthAndItsNeighbours)
{
    struct Case {
        int year, month; qint64 weekStart; bool wholeGrid;
        int offset, length, lastTag;
        int probeTag; const char *probeTitle;
    };
    const Case cases[] = {
        // February 2009 starts on a Sunday: four full rows, then March 1...7.
        {2009, 2, 0, false, 0, 28, 34, 28, "1"},
        {2009, 2, 0, false, 0, 28, 34, 34, "7"},
        {2009, 2, 0, false, 0, 28, 34, 35, ""},
        // The same month from Monday: six leading days of January.
        {2009, 2, 1, false, 6, 28, 34, 0, "26"},
        {2009, 2, 1, false, 6, 28, 34, 34, "1"},
        {2000, 2, 0, false, 2, 29, 34, 30, "29"},
        {1900, 2, 0, false, 4, 28, 34, 31, "28"},
        {2100, 2, 0, false, 1, 28, 34, 29, "1"},
        // 31 days at offset 6 reach the sixth row.
        {2011, 1, 0, false, 6, 31, 41, 36, "31"},
        {2011, 1, 0, false, 6, 31, 41, 41, "5"},
        // 30 days at offset 5 end at tag 34 and stop after five rows.
        {2011, 4, 0, false, 5, 30, 34, 34, "30"},
        {2011, 4, 0, false, 5, 30, 34, 35, ""},
        // The navigable calendar fills all six rows.
        {2011, 4, 0, true, 5, 30, 41, 41, "7"},
        // A first weekday outside 0...6 counts as Monday.
        {2009, 2, 9, false, 6, 28, 34, 0, "26"},
    };
    for (const Case &c : cases) {
        const MonthFill fill = monthFill(c.year, c.month, c.weekStart, c.wholeGrid);
        const std::string what = std::to_string(c.year) + "-" + std::to_string(c.month) + " s" +
                                 std::to_string(c.weekStart) + " tag " + std::to_string(c.probeTag);
        EXPECT_EQ(fill.offset, c.offset) << what;
        EXPECT_EQ(fill.length, c.length) << what;
        EXPECT_EQ(fill.lastTag, c.lastTag) << what;
        ASSERT_EQ(fill.titles.size(), kCells);
        EXPECT_EQ(fill.titles.at(c.probeTag), QLatin1String(c.probeTitle)) << what;
        EXPECT_EQ(fill.titles.at(c.offset), "1") << what;
    }
}

TEST(CalendarRules, WeekdayNamesStartOnTheFirstWeekday)
{
    const QStringList keys{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    EXPECT_EQ(rotatedWeekdayKeys(keys, 0), keys);
    EXPECT_EQ(rotatedWeekdayKeys(keys, 1), (QStringList{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}));
    EXPECT_EQ(rotatedWeekdayKeys(keys, 6).first(), "Sa");
    EXPECT_EQ(rotatedWeekdayKeys(keys, -3).first(), "Mo");
}

TEST(CalendarRules, HitTestsCountTheSpacingAndRefuseOutsideTheGrid)
{
    // The navigable grid: 31 × 24 cells one point apart, 223 × 149.
    const QSizeF regular(31, 24), spacing(1, 1);
    struct Case { QPointF point; int tag; };
    const Case cases[] = {
        {{0, 0}, 0},
        {{31.5, 0}, 0},        // the gap after a cell is still that cell
        {{32, 0}, 1},
        {{222.9, 10}, 6},      // the right edge of the last column stays in its row
        {{224, 10}, -1},       // a seventh column is refused
        {{10, 149.9}, 35},
        {{10, 150}, -1},       // a seventh row is refused
        {{-1, 5}, -1},
        {{5 * 32 + 3, 3 * 25 + 3}, 26},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cellAt(c.point, regular, spacing, 6, 7), c.tag) << c.point.x() << "," << c.point.y();
    // The mini calendar: 21 × 18, no horizontal gap, one point between rows.
    EXPECT_EQ(cellAt({146, 0}, {21, 18}, {0, 1}, 6, 7), 6);
    EXPECT_EQ(cellAt({147, 0}, {21, 18}, {0, 1}, 6, 7), -1);
    EXPECT_EQ(cellAt({0, 18.5}, {21, 18}, {0, 1}, 6, 7), 0);
    EXPECT_EQ(cellAt({0, 19}, {21, 18}, {0, 1}, 6, 7), 7);
    // The week column: one column of six.
    EXPECT_EQ(cellAt({5, 24 * 1 + 1 + 3}, {22, 24}, {1, 1}, 6, 1), 1);
    EXPECT_EQ(cellAt({5, 151}, {22, 24}, {1, 1}, 6, 1), -1);
}

TEST(CalendarRules, WeeksAcrossTheTurnOfTheYear)
{
    struct Case { QDate day; bool iso; qint64 start; Week week; QDate first; };
    const Case cases[] = {
        {QDate(2010, 1, 1), true, 1, {53, 2009}, QDate(2009, 12, 28)},
        {QDate(2008, 12, 29), true, 1, {1, 2009}, QDate(2008, 12, 29)},
        {QDate(2010, 1, 4), true, 1, {1, 2010}, QDate(2010, 1, 4)},
        // With weeks from Sunday the last day of 2000 lies in the week that
        // holds 1 January 2001: week 1 of 2001.
        {QDate(2000, 12, 31), false, 0, {1, 2001}, QDate(2000, 12, 31)},
        // The week holding 1 January 2000 (a Saturday) is week 1 of 2000.
        {QDate(2000, 12, 30), false, 0, {53, 2000}, QDate(2000, 12, 24)},
    };
    for (const Case &c : cases) {
        const Week week = weekOfDate(midnight(c.day.year(), c.day.month(), c.day.day()), c.iso, c.start);
        EXPECT_EQ(week.week, c.week.week) << c.day.toString().toStdString();
        EXPECT_EQ(week.year, c.week.year) << c.day.toString().toStdString();
        const QList<QDateTime> period = weekDates(week, c.iso, c.start);
        ASSERT_EQ(period.size(), 7) << c.day.toString().toStdString();
        EXPECT_EQ(localDay(period.first()), c.first);
        EXPECT_EQ(localDay(period.last()), c.first.addDays(6));
        EXPECT_EQ(period.first().time(), QTime(0, 0));
    }
    EXPECT_TRUE(weekDates({54, 2000}, false, 0).isEmpty());
    EXPECT_TRUE(weekDates({3, 0}, true, 1).isEmpty());
}

TEST(CalendarRules, GridWeekNumbersAndTheWeekBand)
{
    EXPECT_EQ(rowWeekNumbers(2010, 1, true, 1), (QList<qint64>{53, 1, 2, 3, 4, 5}));
    EXPECT_EQ(rowWeekNumbers(2009, 12, true, 1), (QList<qint64>{49, 50, 51, 52, 53, 1}));

    const QList<QDateTime> period = weekDates({53, 2009}, true, 1);
    struct Case { QDate shown; int location; int length; };
    const Case cases[] = {
        {QDate(2010, 1, 1), 4, 3},    // the week began in December: the band starts at 7 − n
        {QDate(2009, 12, 30), 0, 4},
    };
    for (const Case &c : cases) {
        const Band band = weekBand(period, midnight(c.shown.year(), c.shown.month(), c.shown.day()));
        EXPECT_EQ(band.location, c.location);
        EXPECT_EQ(band.length, c.length);
    }
    // Today drawn as part of a selected week band: its cells only, not the
    // cell after its last day.
    struct InBand { qint64 tag, row, location, length; bool in; };
    const InBand inBand[] = {
        {14, 2, 0, 7, true},  {20, 2, 0, 7, true},  {21, 2, 0, 7, false}, {13, 2, 0, 7, false},
        {32, 4, 4, 3, true},  {31, 4, 4, 3, false}, {35, 4, 4, 3, false}, // a band that starts in the row
        {38, 5, 0, 3, false}, {37, 5, 0, 3, true},                       // one that ends in it
        {0, -1, 0, 7, false}, {3, 0, 0, 0, false},                       // no band
    };
    for (const InBand &c : inBand)
        EXPECT_EQ(isInWeekBand(c.tag, c.row, c.location, c.length), c.in)
            << c.tag << " in row " << c.row << " from " << c.location << " for " << c.length;

    // The month names are the running locale's.
    WFKDateFormatter *months = WFKDateFormatter::fullMonthDateFormatter();
    const QString december = months->stringFromDate(midnight(2008, 12, 15));
    const QString january = months->stringFromDate(midnight(2009, 1, 15));
    EXPECT_EQ(weekStatus(weekDates({1, 2009}, true, 1)), december + QStringLiteral(" - ") + january);
    EXPECT_EQ(weekStatus(weekDates({2, 2009}, true, 1)), january);
}

TEST(CalendarRules, MonthPeriods)
{
    EXPECT_EQ(monthDates(2, 2000).size(), 29);
    EXPECT_EQ(monthDates(2, 2100).size(), 28);
    EXPECT_EQ(localDay(monthDates(2, 2100).last()), QDate(2100, 2, 28));
    EXPECT_TRUE(monthDates(-1, -1).isEmpty());
    EXPECT_TRUE(monthDates(13, 2000).isEmpty());
}

TEST(CalendarRules, ArrowsMoveByMode)
{
    using A = Arrow;
    struct Case { qint64 mode; Arrow arrow; Step step; };
    const Case cases[] = {
        {DayMode, A::NextMonth, {0, 0, 1}},   {DayMode, A::PreviousMonth, {0, 0, -1}},
        {DayMode, A::NextYear, {0, 0, 7}},    {DayMode, A::PreviousYear, {0, 0, -7}},
        {WeekMode, A::NextMonth, {0, 0, 7}},  {WeekMode, A::PreviousMonth, {0, 0, -7}},
        {WeekMode, A::NextYear, {1, 0, 0}},   {WeekMode, A::PreviousYear, {-1, 0, 0}},
        {MonthMode, A::NextMonth, {0, 1, 0}}, {MonthMode, A::PreviousMonth, {0, -1, 0}},
        {MonthMode, A::NextYear, {1, 0, 0}},  {MonthMode, A::PreviousYear, {-1, 0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(navigationStep(c.mode, c.arrow), c.step) << c.mode << " " << int(c.arrow);
    EXPECT_EQ(localDay(navigate(midnight(2010, 1, 31), MonthMode, A::NextMonth)), QDate(2010, 2, 28));
}

TEST_F(CalendarRulesFarEastZone, TypedTitlesAreReadAsLocalDays)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime shown = WFKDateAdditions::gregorian().dateFromComponents(2010, 1, 1, 15);

    struct Word { const char *text; int days; };
    for (const Word &w : {Word{"today", 0}, Word{"TODAY", 0}, Word{"Yesterday", -1}, Word{"tomorrow", 1}}) {
        const TitleResult r = readTypedTitle(w.text, DayMode, shown, true, 1, now);
        ASSERT_EQ(r.kind, TitleResult::NewDate) << w.text;
        EXPECT_EQ(localDay(r.date), localDay(now).addDays(w.days)) << w.text;
    }

    // A short date as the user's formatter writes it gives that local day.
    const QString typed = WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(
        WFKDateAdditions::gregorian().dateFromComponents(2010, 3, 4, 12));
    TitleResult r = readTypedTitle(typed, DayMode, shown, true, 1, now);
    ASSERT_EQ(r.kind, TitleResult::NewDate) << typed.toStdString();
    EXPECT_EQ(localDay(r.date), QDate(2010, 3, 4));

    // A month as the user's formatter writes it ("Mar 2010" in English).
    const QString typedMonth = WFKDateFormatter::shortMonthFullYearDateFormatter()->stringFromDate(
        WFKDateAdditions::gregorian().dateFromComponents(2010, 3, 15, 12));
    r = readTypedTitle(typedMonth, MonthMode, shown, true, 1, now);
    ASSERT_EQ(r.kind, TitleResult::NewDate) << typedMonth.toStdString();
    EXPECT_EQ(localDay(r.date), QDate(2010, 3, 1));
    EXPECT_EQ(readTypedTitle(typedMonth, WeekMode, shown, true, 1, now).kind, TitleResult::BeepAndRestore);

    // A week title keeps the weekday and the time of the shown date.
    r = readTypedTitle("Week 5 2010", WeekMode, shown, true, 1, now);
    ASSERT_EQ(r.kind, TitleResult::NewDate);
    EXPECT_EQ(localDay(r.date), QDate(2010, 2, 5));
    EXPECT_EQ(r.date.toTimeZone(WFKCalendar::defaultTimeZone()).time(), QTime(15, 0));
    r = readTypedTitle("Week 52 2009", WeekMode, shown, true, 1, now);
    EXPECT_EQ(localDay(r.date), QDate(2009, 12, 25));

    EXPECT_EQ(readTypedTitle("Week 60 2010", WeekMode, shown, true, 1, now).kind, TitleResult::Restore);
    EXPECT_EQ(readTypedTitle("Week 5 0", WeekMode, shown, true, 1, now).kind, TitleResult::Restore);
    EXPECT_EQ(readTypedTitle("Week 5", WeekMode, shown, true, 1, now).kind, TitleResult::Beep);
    EXPECT_EQ(readTypedTitle("Week  5 2010", WeekMode, shown, true, 1, now).kind, TitleResult::Beep);
    EXPECT_EQ(readTypedTitle("soon", DayMode, shown, true, 1, now).kind, TitleResult::BeepAndRestore);
}

TEST_F(CalendarRulesFarEastZone, TypedDatesOfTheComboBox)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case { const char *text; const char *pattern; QDate expected; };
    const Case cases[] = {
        {"3/4/2010", "dd/MM/yyyy", QDate(2010, 4, 3)},
        {"3/4/2010", "MM/dd/yyyy", QDate(2010, 3, 4)},
        {"2010/04/03", "yyyy/MM/dd", QDate(2010, 4, 3)},
        {"3-4-2010", "dd-MM-yyyy", QDate(2010, 4, 3)},
        {"29/2/2000", "dd/MM/yyyy", QDate(2000, 2, 29)},
        // Refused: dashes with a slashed pattern, impossible days and months,
        // fewer than three numbers.
        {"3-4-2010", "dd/MM/yyyy", QDate()},
        {"31/2/2010", "dd/MM/yyyy", QDate()},
        {"3/13/2010", "dd/MM/yyyy", QDate()},
        {"12/2010", "dd/MM/yyyy", QDate()},
        {"2010/04/03", "dd/MM/yyyy", QDate()},
        // Numbers are read only with the field's own six patterns.
        {"3-4-2010", "d-M-yyyy", QDate()},
        {"3/4/2010", "d/M/yy", QDate()},
        {"2010-4-3", "yyyy-MM-dd", QDate(2010, 4, 3)},
        {"4-3-2010", "MM-dd-yyyy", QDate(2010, 4, 3)},
        {"whenever", "dd/MM/yyyy", QDate()},
    };
    for (const Case &c : cases) {
        const auto date = readTypedDate(c.text, c.pattern, now);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(date.has_value()) << c.text << " " << c.pattern;
            continue;
        }
        ASSERT_TRUE(date.has_value()) << c.text << " " << c.pattern;
        const QDateTime local = date->toTimeZone(WFKCalendar::defaultTimeZone());
        EXPECT_EQ(local.date(), c.expected) << c.text << " " << c.pattern;
        EXPECT_EQ(local.time(), QTime(12, 0)) << c.text;
    }
    for (const char *word : {"TODAY", "today", "Today"}) {
        const auto date = readTypedDate(word, "dd/MM/yyyy", now);
        ASSERT_TRUE(date.has_value()) << word;
        EXPECT_EQ(*date, now);
    }
    EXPECT_EQ(localDay(*readTypedDate("Tomorrow", "dd/MM/yyyy", now)), localDay(now).addDays(1));
    // The pattern itself reads its own text.
    EXPECT_EQ(localDay(*readTypedDate("04.03.2010", "dd.MM.yyyy", now)), QDate(2010, 3, 4));

    EXPECT_EQ(comboPatternForShortDatePattern("d/M/yy"), "dd/MM/yyyy");
    EXPECT_EQ(comboPatternForShortDatePattern("M/d/yy"), "MM/dd/yyyy");
    EXPECT_EQ(comboPatternForShortDatePattern("y-MM-dd"), "yyyy/MM/dd");
}
