// Dates and times read with calendar formats.

#include "WFKCalendarFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarFormat, ReadsDatesAndTimesOfTheImportFormats)
{
    const QDate today(2026, 12, 14);
    struct Case
    {
        const char *text;
        const char *format;
        QDateTime expected; // invalid: nothing
    };
    const QList<Case> cases{
        {"12/31/09 14:30", "%m/%d/%y %H:%M", QDateTime(QDate(2009, 12, 31), QTime(14, 30))},
        {"12/31/09 02:30 PM", "%m/%d/%y %I:%M %p", QDateTime(QDate(2009, 12, 31), QTime(14, 30))},
        {"12/31/09 2:30 pm", "%m/%d/%y %I:%M %p", QDateTime(QDate(2009, 12, 31), QTime(14, 30))},
        {"1/2/09 12:05 AM", "%m/%d/%y %I:%M %p", QDateTime(QDate(2009, 1, 2), QTime(0, 5))},
        {"1/2/09 12:05 PM", "%m/%d/%y %I:%M %p", QDateTime(QDate(2009, 1, 2), QTime(12, 5))},
        {"31-12-2009 08:00", "%d-%m-%Y %H:%M", QDateTime(QDate(2009, 12, 31), QTime(8, 0))},
        {"20091231 23:59", "%Y%m%d %H:%M", QDateTime(QDate(2009, 12, 31), QTime(23, 59))},
        {" 4/1/75 ", "%m/%d/%y", QDateTime(QDate(1975, 4, 1), QTime(0, 0))},
        {"50% 1/1/26", "50%% %m/%d/%y", QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
        // Two-digit years never land after this year.
        {"1/1/27", "%m/%d/%y", QDateTime(QDate(1927, 1, 1), QTime(0, 0))},
        // Digits of other scripts read as their values (Arabic-Indic here).
        {"\u0661\u0662/\u0663\u0661/\u0660\u0669 \u0661\u0664:\u0663\u0660", "%m/%d/%y %H:%M",
         QDateTime(QDate(2009, 12, 31), QTime(14, 30))},
        // Nothing: a date without its time, a time past the clock, a 12-hour
        // time without designator, an impossible day, text left over, an
        // unknown specifier.
        {"12/31/09", "%m/%d/%y %H:%M", {}},
        {"12/31/09 24:30", "%m/%d/%y %H:%M", {}},
        {"12/31/09 13:30 PM", "%m/%d/%y %I:%M %p", {}},
        {"12/31/09 02:30", "%m/%d/%y %I:%M %p", {}},
        {"02/30/09 10:00", "%m/%d/%y %H:%M", {}},
        {"12/31/09 10:00x", "%m/%d/%y %H:%M", {}},
        {"12/31/09", "%m/%d/%q", {}},
        {"", "%m/%d/%y", {}},
    };
    for (const Case &c : cases) {
        const auto read = WFKCalendarFormat::parse(QString::fromUtf8(c.text), QString::fromUtf8(c.format), today);
        if (c.expected.isValid()) {
            ASSERT_TRUE(read) << c.text;
            EXPECT_EQ(*read, c.expected) << c.text;
            EXPECT_EQ(read->timeSpec(), Qt::LocalTime) << c.text;
        } else {
            EXPECT_FALSE(read) << c.text;
        }
    }
}

} // namespace
