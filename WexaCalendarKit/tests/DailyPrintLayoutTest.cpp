#include "WCLKDailyPrintLayout.h"

#include <gtest/gtest.h>

TEST(DailyPrintLayout, WeekPageColumns)
{
    const WCLKDailyPrintColumns week{523, 7};
    EXPECT_EQ(week.columnWidth(), 68);
    EXPECT_EQ(week.remainder(), 2);
    EXPECT_EQ(week.firstColumnX(), 47);
    EXPECT_EQ(week.columnRect(6, 500), QRectF(47 + 6 * 68, 0, 68, 500));
    const WCLKDailyPrintColumns day{523, 1};
    EXPECT_EQ(day.columnWidth(), 478);
    EXPECT_EQ(day.remainder(), 0);
}

TEST(DailyPrintLayout, DayTitleLengths)
{
    struct Case
    {
        qreal width;
        int days;
        WCLKDayTitleLength length;
    };
    const Case cases[] = {
        {523, 7, WCLKDayTitleLength::VeryVeryShort}, // 478 / 6 = 79
        {523, 1, WCLKDayTitleLength::Full},
        {400, 7, WCLKDayTitleLength::VeryVeryVeryShort},
        {345, 7, WCLKDayTitleLength::VeryVeryVeryVeryShort}, // exactly 50
        {800, 7, WCLKDayTitleLength::Short},
        {1000, 7, WCLKDayTitleLength::Full},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WCLKDayTitleLengthForHeader(c.width, c.days), c.length) << c.width << " " << c.days;
    EXPECT_EQ(WCLKAllDayStripHeight(0), 0);
    EXPECT_EQ(WCLKAllDayStripHeight(2), 29);
}

TEST(DailyPrintLayout, NightEventGivesOneBoxPerDay)
{
    // 22:00 to 02:00 the next day.
    const QList<WCLKTimedPiece> night = WCLKTimedPieces(2, 22 * 60, 3, 2 * 60, 7);
    ASSERT_EQ(night.size(), 2);
    EXPECT_EQ(night[0].column, 2);
    EXPECT_EQ(night[0].startMinute, 1320);
    EXPECT_EQ(night[0].endMinute, 1440);
    EXPECT_EQ(night[0].startMode, 0);
    EXPECT_EQ(night[0].endMode, 1);
    EXPECT_EQ(night[1].column, 3);
    EXPECT_EQ(night[1].startMinute, 0);
    EXPECT_EQ(night[1].endMinute, 120);
    EXPECT_EQ(night[1].startMode, 1);
    EXPECT_EQ(night[1].endMode, 2);

    // From before the page to after it: every column, open at both ends.
    const QList<WCLKTimedPiece> long_ = WCLKTimedPieces(-1, 600, -1, 600, 3);
    ASSERT_EQ(long_.size(), 3);
    EXPECT_EQ(long_[0].startMode, 1);
    EXPECT_EQ(long_[2].endMode, 1);
    // Sunday night on the last column of a week page: the Monday is on the next page.
    const QList<WCLKTimedPiece> sunday = WCLKTimedPieces(6, 1320, -1, 60, 7);
    ASSERT_EQ(sunday.size(), 1);
    EXPECT_EQ(sunday[0].endMode, 1);
}
