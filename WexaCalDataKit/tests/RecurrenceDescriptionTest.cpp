#include "CalDataTestSupport.h"
#include "WBRKRecurrenceDescription.h"
#include "WBRKIcalTimeAdditions.h"
#include "WFKDateFormatter.h"

#include <gtest/gtest.h>

namespace {

using namespace WBRKRecurrenceDescription;

QString sentence(const char *rule)
{
    return defaultPrettyPrintRecurrenceRule(recurrenceRuleFromString(QString::fromLatin1(rule)));
}

TEST(RecurrenceDescription, sentences)
{
    const struct {
        const char *rule;
        const char *text;
    } cases[] = {
        {"FREQ=DAILY", "Every day"},
        {"FREQ=DAILY;INTERVAL=3", "Every 3 days"},
        {"FREQ=WEEKLY", "Every week"},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR", "Every 2 weeks on Monday, Wednesday and Friday"},
        {"FREQ=WEEKLY;BYDAY=MO,FR", "Every week on Monday and Friday"},
        {"FREQ=WEEKLY;BYDAY=SU", "Every week on Sunday"},
        {"FREQ=MONTHLY;INTERVAL=6", "Every 6 months"},
        {"FREQ=MONTHLY;BYDAY=1MO,-1FR", "Every month on the first Monday on the last Friday"},
        {"FREQ=MONTHLY;BYMONTHDAY=1,15", "Every month each 1st and 15th"},
        {"FREQ=MONTHLY;BYDAY=MO;BYMONTHDAY=13", "Every month on the 0 Monday each 13th"},
        {"FREQ=MONTHLY;BYMONTHDAY=11,21,22,23,31", "Every month each 11th, 21st, 22nd, 23rd and 31st"},
        {"FREQ=YEARLY", "Every year"},
        {"FREQ=YEARLY;INTERVAL=4", "Every 4 years"},
        {"FREQ=YEARLY;BYMONTH=3,4", "Every year in March and April"},
        {"FREQ=YEARLY;BYDAY=2SU;BYMONTH=5", "Every year on the second Sunday of May"},
        {"FREQ=YEARLY;BYDAY=MO", "Every year on the 0 Monday"},
        {"FREQ=HOURLY", ""},
        {"FREQ=MINUTELY;INTERVAL=5", ""},
        {"FREQ=NONE", "None"},
        {"", "None"},
        {"this is no rule", "None"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(sentence(c.rule), QString::fromLatin1(c.text));
    }

    // libical refuses INTERVAL=0 in a text, but a rule built in memory may
    // carry it: only an interval of 1 reads in the singular.
    icalrecurrencetype zero = recurrenceRuleFromString(QStringLiteral("FREQ=WEEKLY"));
    zero.interval = 0;
    EXPECT_EQ(defaultPrettyPrintRecurrenceRule(zero), QStringLiteral("Every 0 weeks"));
}

TEST(RecurrenceDescription, endsInTheThreeForms)
{
    const struct {
        const char *rule;
        const char *plain;
        const char *html;
        const char *display;
    } cases[] = {
        {"FREQ=DAILY;COUNT=10", "Every day, end after 10 time(s)", "Every day<br>End after 10 time(s)",
         "Every day\nEnd after 10 time(s)"},
        {"FREQ=WEEKLY;BYDAY=MO,FR;COUNT=2", "Every week on Monday and Friday, end after 2 time(s)",
         "Every week on Monday and Friday<br>End after 2 time(s)",
         "Every week on Monday and Friday\nEnd after 2 time(s)"},
        {"FREQ=DAILY", "Every day", "Every day", "Every day"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        const icalrecurrencetype rule = recurrenceRuleFromString(QString::fromLatin1(c.rule));
        EXPECT_EQ(prettyPrintRecurrenceRule(rule), QString::fromLatin1(c.plain));
        EXPECT_EQ(prettyPrintHtmlRecurrenceRule(rule), QString::fromLatin1(c.html));
        EXPECT_EQ(prettyPrintDisplayRecurrenceRule(rule), QString::fromLatin1(c.display));
    }
}

TEST(RecurrenceDescription, untilIsTheRightDayInEveryZone)
{
    for (const char *zone : {"Europe/Paris", "America/Los_Angeles", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(zone);
        DefaultTimeZoneScope scope(zone);
        const WFKDateFormatter *formatter = WFKDateFormatter::noTimeAndShortDateFormatter();
        const QTimeZone local(zone);

        // A date UNTIL is that calendar day wherever the reader is.
        const icalrecurrencetype byDate = recurrenceRuleFromString(QStringLiteral("FREQ=DAILY;UNTIL=20250131"));
        EXPECT_EQ(prettyPrintRecurrenceRule(byDate),
                  QStringLiteral("Every day, end on date ")
                      + formatter->stringFromDate(QDateTime(QDate(2025, 1, 31), QTime(0, 0), local)));

        // A UTC UNTIL is an instant, shown as the local day it falls on.
        const icalrecurrencetype byTime =
            recurrenceRuleFromString(QStringLiteral("FREQ=DAILY;UNTIL=20250131T233000Z"));
        const QDateTime instant = utc(2025, 1, 31, 23, 30);
        EXPECT_EQ(prettyPrintDisplayRecurrenceRule(byTime),
                  QStringLiteral("Every day\nEnd on date ") + formatter->stringFromDate(instant));
    }
}

TEST(RecurrenceDescription, alarmTriggers)
{
    const struct {
        const char *duration;
        const char *text;
    } cases[] = {
        {"-P1DT2H", "1 day(s), 2 hour(s) before"},
        {"PT15M", "15 minute(s) after"},
        {"-PT15M", "15 minute(s) before"},
        {"-PT1H30M", "1 hour(s), 30 minute(s) before"},
        // Weeks read as the days the alarm fires by; seconds have no word.
        {"P1W", "7 day(s) after"},
        {"-P2W", "14 day(s) before"},
        {"P1W2DT3H", "9 day(s), 3 hour(s) after"},
        {"-PT30S", " before"},
        {"-PT1M30S", "1 minute(s) before"},
        {"PT0S", " after"},
        {"-garbage", " before"},
        {"", " after"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.duration);
        EXPECT_EQ(prettyPrintAlarmTriggerDuration(QString::fromLatin1(c.duration)), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(prettyPrintAlarmTriggerDuration(WBRKIcalTimeAdditions::TriggerDuration{}), QStringLiteral(" after"));
    WBRKIcalTimeAdditions::TriggerDuration before;
    before.negative = true;
    before.weeks = 1;
    before.days = 2;
    before.minutes = 5;
    before.seconds = 9;
    EXPECT_EQ(prettyPrintAlarmTriggerDuration(before), QStringLiteral("9 day(s), 5 minute(s) before"));
}

} // namespace
