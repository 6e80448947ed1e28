#include "WBRKCalendarLabels.h"
#include "WBRKTypeTokens.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarLabels, typeDisplay)
{
    const struct {
        QString value;
        const char *text;
    } cases[] = {
        {kWBRKTypeMeeting, "Meeting"},
        {kWBRKTypeMeeting + QStringLiteral("Board review"), "Board review (Meeting)"},
        {kWBRKTypeFaxInvoice, "Fax invoice"},
        {kWBRKTypeFaxInvoice + QStringLiteral("Q3"), "Q3 (Fax invoice)"},
        {kWBRKTypeFax + QStringLiteral("x"), "x (Fax)"},
        {kWBRKTypeNoneFlag + QStringLiteral("Urgent"), "Urgent"},
        {kWBRKTypeNoneFlag, "Flag"},
        {kWBRKTypeNone, "No type"},
        {kWBRKTypeNone + QStringLiteral("dropped"), "No type"},
        {QStringLiteral("plain text"), "No type"},
        {QString(), "No type"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(WBRKLocalizedTypeGlobal(c.value), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(WBRKLocalizedType(kWBRKTypeChatVideo), QStringLiteral("Video chat"));
    EXPECT_EQ(WBRKLocalizedTypeRef(kWBRKTypeBirthday), QStringLiteral("Birthday"));
}

TEST(CalendarLabels, codes)
{
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {10029, "Tentative"}, {20021, "Tentative"},  {10031, "Completed"},    {20018, "Needs Action"},
        {10037, "None"},      {20025, "None"},       {20040, "Chair"},        {20043, "Not Required"},
        {10035, "*** Unknow Property 10035 ***"},    {10036, "*** Unknow Property 10036 ***"},
        {20030, "*** Unknow Property 20030 ***"},    {-4, "*** Unknow Property -4 ***"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(WBRKLocalizedPropertyOrLabel(c.code), QString::fromLatin1(c.text));
    }
    const struct {
        int code;
        const char *text;
    } modes[] = {{10001, "Message & sound"}, {10002, "Message"}, {10003, "Email"}, {10004, "File"}, {10005, "Message"}};
    for (const auto &m : modes)
        EXPECT_EQ(WBRKLocalizedAlarmMode(m.code), QString::fromLatin1(m.text)) << m.code;
}

TEST(CalendarLabels, daysMonthsAndPositions)
{
    EXPECT_EQ(WBRKLocalizedDay(1), QStringLiteral("Sunday"));
    EXPECT_EQ(WBRKLocalizedDay(7), QStringLiteral("Saturday"));
    EXPECT_EQ(WBRKLocalizedDay(0), QStringLiteral("Monday"));
    EXPECT_EQ(WBRKLocalizedDay(8), QStringLiteral("Monday"));
    EXPECT_EQ(WBRKDay(4), QStringLiteral("wednesday"));
    EXPECT_EQ(WBRKDay(9), QStringLiteral("monday"));
    EXPECT_EQ(WBRKLocalizedMonth(12), QStringLiteral("December"));
    EXPECT_EQ(WBRKLocalizedMonth(0), QStringLiteral("January"));
    EXPECT_EQ(WBRKLocalizedMonth(13), QStringLiteral("January"));
    EXPECT_EQ(WBRKLocalizedPositionDay(-1), QStringLiteral("last"));
    EXPECT_EQ(WBRKLocalizedPositionDay(4), QStringLiteral("fourth"));
    EXPECT_TRUE(WBRKLocalizedPositionDay(0).isNull());
    EXPECT_TRUE(WBRKLocalizedPositionDay(5).isNull());
    EXPECT_EQ(WBRKDayNameStartOnAndTag(1, 0), QStringLiteral("Monday"));
    EXPECT_EQ(WBRKDayNameStartOnAndTag(0, 6), QStringLiteral("Saturday"));
    EXPECT_EQ(WBRKShortDayNameStartOnAndTag(6, 1), QStringLiteral("Sun"));
    // A key without an entry is shown as itself.
    EXPECT_EQ(WBRKDayNameStartOnAndTag(9, 9), QStringLiteral("DAYNAME-9-9"));
}

TEST(CalendarLabels, ordinals)
{
    const struct {
        int day;
        const char *text;
    } cases[] = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},   {12, "12th"},
        {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {31, "31st"},   {-1, "-1st"},
        {111, "111th"}, {101, "101st"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WBRKLocalizedMonthDay(c.day), QString::fromLatin1(c.text)) << c.day;
}

} // namespace
