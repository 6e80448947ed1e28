#include "WFKCalendar.h"
#include "WFKRelativeDateFormatter.h"

#include "TestTimeZones.h"

#include <gtest/gtest.h>

namespace {

class RelativeDateFormatterTest : public ::testing::Test
{
protected:
    void SetUp() override { WFKCalendar::setDefaultTimeZone(kParis); }
    void TearDown() override { WFKCalendar::setDefaultTimeZone(QTimeZone()); }

    static QDateTime at(int y, int m, int d, int h = 12, int mi = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, mi), kParis);
    }
};

} // namespace

TEST_F(RelativeDateFormatterTest, DayWordsAcrossMonthAndYearEnds)
{
    struct Case {
        QDateTime date;
        QDateTime now;
        const char *key;
    } cases[] = {
        {at(2024, 5, 10, 0, 0), at(2024, 5, 10, 23, 59), "today"},
        {at(2024, 5, 11), at(2024, 5, 10), "tomorrow"},
        {at(2024, 5, 9), at(2024, 5, 10), "yesterday"},
        {at(2024, 6, 1), at(2024, 5, 31), "tomorrow"},
        {at(2024, 2, 29), at(2024, 3, 1), "yesterday"},
        {at(2025, 1, 1), at(2024, 12, 31), "tomorrow"},
        {at(2024, 12, 31), at(2025, 1, 1), "yesterday"},
        {at(2024, 5, 12), at(2024, 5, 10), ""},
        {at(2023, 5, 10), at(2024, 5, 10), ""},
        // Midnight in Paris is still the day before in UTC: the default zone decides.
        {QDateTime(QDate(2024, 5, 10), QTime(22, 30), QTimeZone::utc()), at(2024, 5, 11), "today"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WFKRelativeDateFormatter::relativeDayKey(c.date, c.now), QLatin1String(c.key))
            << c.date.toString(Qt::ISODate).toStdString() << " from " << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(RelativeDateFormatterTest, WordsTimesAndFallbacks)
{
    const QDateTime now = at(2024, 5, 10, 9);
    const QDateTime today = at(2024, 5, 10, 14, 30);

    auto *shortTime = WFKRelativeDateFormatter::shortTimeAndRelativeShortDateFormatter();
    const QString time = WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(today);
    EXPECT_EQ(shortTime->stringFromDate(today, now), QStringLiteral("Today ") + time);
    EXPECT_EQ(WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(today, now),
              QStringLiteral("Today"));
    EXPECT_EQ(WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(at(2024, 5, 11), now),
              QStringLiteral("Tomorrow"));
    EXPECT_EQ(WFKRelativeDateFormatter::noTimeAndRelativeLongDateFormatter()->stringFromDate(at(2024, 5, 9), now),
              QStringLiteral("Yesterday"));

    const QDateTime later = at(2024, 5, 12);
    EXPECT_EQ(WFKRelativeDateFormatter::noTimeAndRelativeLongDateFormatter()->stringFromDate(later, now),
              WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(later));
    EXPECT_EQ(WFKRelativeDateFormatter::longTimeAndRelativeMediumDateFormatter()->stringFromDate(later, now),
              WFKDateFormatter::longTimeAndMediumDateFormatter()->stringFromDate(later));

    // A medium time style writes the date in the relative style and the time.
    WFKRelativeDateFormatter medium;
    medium.setTimeStyle(WFKDateFormatter::MediumStyle);
    medium.setRelativeDateStyle(1);
    const QString text = medium.stringFromDate(later, now);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.startsWith(WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(later)))
        << text.toStdString();

    // Without a relative style only the words are written.
    WFKRelativeDateFormatter bare;
    EXPECT_EQ(bare.stringFromDate(later, now), QString());
    EXPECT_EQ(bare.stringFromDate(today, now), QStringLiteral("Today"));
}

TEST_F(RelativeDateFormatterTest, OwnZoneDoesNotMoveToday)
{
    WFKRelativeDateFormatter formatter;
    formatter.setRelativeDateStyle(1);
    formatter.setTimeZone(QTimeZone("Pacific/Kiritimati")); // UTC+14
    // 20:00 in Paris is already tomorrow in Kiritimati; the default zone decides.
    EXPECT_EQ(formatter.stringFromDate(at(2024, 5, 10, 20), at(2024, 5, 10, 9)), QStringLiteral("Today"));

    auto *shared = WFKRelativeDateFormatter::shortTimeAndRelativeMediumDateFormatter();
    WFKCalendar::setDefaultTimeZone(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(shared->timeZone(), QTimeZone("Asia/Tokyo"));
}
