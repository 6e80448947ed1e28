#include "CalDataTestSupport.h"
#include "WBRKIcalTimeAdditions.h"

#include <gtest/gtest.h>

using namespace WBRKIcalTimeAdditions;
using Kind = IcalDateValue::Kind;

namespace {

// Every conversion is run once per default zone: west of GMT, east of it,
// and 14 hours east, where noon GMT is already the next day.
class IcalTimeConversionTest : public ::testing::TestWithParam<const char *>
{
protected:
    DefaultTimeZoneScope zone{GetParam()};
    QTimeZone local() const { return QTimeZone(GetParam()); }
    QDateTime localTime(int y, int mo, int d, int h, int mi, int s = 0) const
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), local());
    }
};

TEST_P(IcalTimeConversionTest, dateValuesReadAsTheRightInstants)
{
    struct Case {
        const char *line;
        Kind kind;
        QDateTime expected; // invalid: local wall-clock 2008-01-01 10:00
        const char *zoneId;
    };
    const Case cases[] = {
        {"DTSTART;VALUE=DATE:20080101", Kind::Date, utc(2008, 1, 1, 12, 0), nullptr},
        {"DTSTART:20080101T100000Z", Kind::Utc, utc(2008, 1, 1, 10, 0), "GMT"},
        {"DTSTART;TZID=America/New_York:20080101T100000", Kind::Zoned, utc(2008, 1, 1, 15, 0),
         "America/New_York"},
        {"DTSTART;TZID=Asia/Tokyo:20080101T100000", Kind::Zoned, utc(2008, 1, 1, 1, 0), "Asia/Tokyo"},
        {"DTSTART;TZID=Romance Standard Time:20080701T100000", Kind::Zoned, utc(2008, 7, 1, 8, 0),
         "Europe/Paris"},
        {"DTSTART:20080101T100000", Kind::Floating, QDateTime(), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const WBRKIcalComponentPtr event = eventWith(QString::fromLatin1(c.line));
        const IcalDateValue value = readDateProperty(event.get(), ICAL_DTSTART_PROPERTY);
        EXPECT_EQ(value.kind, c.kind);
        const QDateTime expected = c.expected.isValid() ? c.expected : localTime(2008, 1, 1, 10, 0);
        EXPECT_EQ(value.date, expected);
        EXPECT_EQ(dtstartDateFromComponent(event.get()), expected);
        if (c.zoneId) {
            EXPECT_EQ(value.timeZone.id(), QByteArray(c.zoneId));
        } else {
            EXPECT_FALSE(value.timeZone.isValid());
        }
    }
}

TEST_P(IcalTimeConversionTest, unknownTzidIsReportedAndReadAsLocalTime)
{
    LogCapture log;
    const WBRKIcalComponentPtr event = eventWith(QStringLiteral("DTSTART;TZID=Mars/Olympus:20080101T100000"));
    const IcalDateValue value = readDateProperty(event.get(), ICAL_DTSTART_PROPERTY);
    EXPECT_EQ(value.kind, Kind::UnresolvedZone);
    EXPECT_EQ(value.tzid, QStringLiteral("Mars/Olympus"));
    EXPECT_EQ(value.date, localTime(2008, 1, 1, 10, 0));
    EXPECT_FALSE(dtstartTimeZoneNameFromComponent(event.get()).isValid());
    EXPECT_TRUE(log.contains(QStringLiteral("Mars/Olympus")));
}

TEST_P(IcalTimeConversionTest, datesBecomeWallClockIcaltimes)
{
    const QDateTime date = localTime(2008, 3, 30, 10, 15, 42);
    const icaltimetype time = convertToIcaltime(date);
    EXPECT_EQ(time.year, 2008);
    EXPECT_EQ(time.month, 3);
    EXPECT_EQ(time.day, 30);
    EXPECT_EQ(time.hour, 10);
    EXPECT_EQ(time.minute, 15);
    EXPECT_EQ(time.second, 0);
    EXPECT_FALSE(icaltime_is_utc(time));
    EXPECT_EQ(time.zone, nullptr);
    EXPECT_EQ(dateWithIcaltime(time), localTime(2008, 3, 30, 10, 15));

    const icaltimetype gmt = convertToGMTIcaltime(utc(2008, 3, 30, 23, 30));
    EXPECT_EQ(gmt.day, 30);
    EXPECT_EQ(gmt.hour, 23);

    const icaltimetype inTokyo = convertToIcaltimeWithTimeZone(utc(2008, 3, 30, 23, 30), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(inTokyo.day, 31);
    EXPECT_EQ(inTokyo.hour, 8);
    EXPECT_EQ(dateWithIcaltimeWithTimeZone(inTokyo, QTimeZone("Asia/Tokyo")), utc(2008, 3, 30, 23, 30));

    const icaltimetype none = convertToIcaltime(QDateTime());
    EXPECT_TRUE(icaltime_is_null_time(none));
}

// Written GMT fields are the UTC wall clock of the instant, whatever form the
// date comes in and on either side of the epoch and of midnight.
TEST_P(IcalTimeConversionTest, gmtFieldsAreTheUtcWallClockOfTheInstant)
{
    const struct
    {
        const char *name;
        QDateTime date;
        int year, month, day, hour, minute;
    } rows[] = {
        {"a UTC date", utc(2008, 3, 30, 23, 59), 2008, 3, 30, 23, 59},
        {"local noon", localTime(2008, 3, 30, 12, 0), 0, 0, 0, 0, 0},
        {"an offset east, the day before in UTC",
            QDateTime(QDate(2024, 1, 1), QTime(0, 30), QTimeZone(3600)), 2023, 12, 31, 23, 30},
        {"a zone west, the day after in UTC", QDateTime(QDate(2024, 2, 28), QTime(23, 45, 59), QTimeZone("America/Los_Angeles")),
            2024, 2, 29, 7, 45},
        {"before the epoch, within a minute", QDateTime::fromMSecsSinceEpoch(-1, QTimeZone::utc()), 1969, 12, 31, 23, 59},
        {"the epoch", QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()), 1970, 1, 1, 0, 0},
        {"before the common era", QDateTime(QDate(-1, 12, 31), QTime(23, 0), QTimeZone::utc()), -1, 12, 31, 23, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Local noon is whatever UTC makes of it in this zone.
        const QDateTime inUtc = row.date.toUTC();
        const icaltimetype time = convertToGMTIcaltime(row.date);
        EXPECT_EQ(time.year, row.year ? row.year : inUtc.date().year());
        EXPECT_EQ(time.month, row.year ? row.month : inUtc.date().month());
        EXPECT_EQ(time.day, row.year ? row.day : inUtc.date().day());
        EXPECT_EQ(time.hour, row.year ? row.hour : inUtc.time().hour());
        EXPECT_EQ(time.minute, row.year ? row.minute : inUtc.time().minute());
        EXPECT_EQ(time.second, 0);
        EXPECT_FALSE(time.is_date);
        const icaltimetype day = convertToGMTAllDayIcaltime(row.date);
        EXPECT_TRUE(day.is_date);
        EXPECT_EQ(QDate(day.year, day.month, day.day), QDate(time.year, time.month, time.day));
    }
    EXPECT_TRUE(icaltime_is_null_time(convertToGMTIcaltime(QDateTime())));
    EXPECT_EQ(convertToGMTAllDayIcaltime(QDateTime()).year, 0);
}

TEST_P(IcalTimeConversionTest, allDayDatesKeepTheirCalendarDay)
{
    const icaltimetype allDay = convertToAllDayIcaltime(localTime(2008, 3, 30, 23, 50));
    EXPECT_TRUE(allDay.is_date);
    EXPECT_EQ(allDay.day, 30);
    EXPECT_EQ(allDay.hour, -1);
    EXPECT_EQ(allDay.minute, -1);
    EXPECT_EQ(allDay.second, -1);

    // The stored form of an all-day day is noon GMT; written back through the
    // GMT calendar it is the same day in every zone.
    icaltimetype day = icaltime_null_date();
    day.year = 2008;
    day.month = 3;
    day.day = 30;
    const QDateTime stored = gmtDateWithIcaltime(day);
    EXPECT_EQ(stored, utc(2008, 3, 30, 12, 0));
    const icaltimetype back = convertToGMTAllDayIcaltime(stored);
    EXPECT_EQ(back.day, 30);
    EXPECT_TRUE(back.is_date);
    EXPECT_EQ(dateWithIcaltime(day), localTime(2008, 3, 30, 0, 0));
}

TEST_P(IcalTimeConversionTest, icaltimeMarksAreHonouredOnlyByInstantReading)
{
    icaltimetype marked = icaltime_from_string("20080101T100000Z");
    EXPECT_EQ(dateWithIcaltime(marked), localTime(2008, 1, 1, 10, 0));
    EXPECT_EQ(instantWithIcaltime(marked), utc(2008, 1, 1, 10, 0));

    icaltimetype zoned = icaltime_from_string("20080101T100000");
    zoned.zone = icaltimezone_get_builtin_timezone("America/New_York");
    EXPECT_EQ(instantWithIcaltime(zoned), utc(2008, 1, 1, 15, 0));

    icaltimetype floating = icaltime_from_string("20080101T100000");
    EXPECT_EQ(instantWithIcaltime(floating), localTime(2008, 1, 1, 10, 0));
}

TEST_P(IcalTimeConversionTest, dayBoundsAreLocal)
{
    const QDateTime date = localTime(2008, 3, 30, 14, 20);
    EXPECT_EQ(leftDateFromDate(date), localTime(2008, 3, 30, 0, 0));
    EXPECT_EQ(rightDateFromDate(date), localTime(2008, 3, 30, 23, 59, 59));
    EXPECT_EQ(gmtLeftDateFromDate(date), utc(2008, 3, 30, 0, 0));
    EXPECT_EQ(gmtRightDateFromDate(date), utc(2008, 3, 30, 23, 59, 59));
}

TEST_P(IcalTimeConversionTest, openRulesRunForWholePeriodsToADayPastNow)
{
    // Late in the evening a day and a few minutes on passes two midnights:
    // only whole periods count.
    for (const QDateTime &now : { localTime(2009, 6, 15, 12, 0), localTime(2009, 6, 15, 23, 58) }) {
        SCOPED_TRACE(now.toString(Qt::ISODate).toStdString());
        const struct {
            icalrecurrencetype_frequency frequency;
            QDateTime start;
            int count;
        } rows[] = {
            { ICAL_DAILY_RECURRENCE, now.addDays(-10), 11 },
            { ICAL_DAILY_RECURRENCE, now.addDays(1), 1 },
            { ICAL_DAILY_RECURRENCE, now.addDays(-10).addSecs(-60), 11 },
            { ICAL_WEEKLY_RECURRENCE, now.addDays(-68), 9 },
            { ICAL_WEEKLY_RECURRENCE, now.addDays(-69), 10 },
            { ICAL_WEEKLY_RECURRENCE, now, 2 },
            { ICAL_MONTHLY_RECURRENCE, now.addMonths(-5), 5 },
            { ICAL_MONTHLY_RECURRENCE, now.addMonths(-1), 2 },
            { ICAL_YEARLY_RECURRENCE, now.addYears(-3), 10 },
            { ICAL_YEARLY_RECURRENCE, now.addYears(-12), 12 },
            { ICAL_HOURLY_RECURRENCE, now.addDays(-3), 100 },
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(int(row.frequency));
            SCOPED_TRACE(row.start.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(openRuleCount(row.start, row.frequency, now), row.count);
        }
    }
}

TEST_P(IcalTimeConversionTest, dateWithTimeZoneKeepsTheWallClock)
{
    EXPECT_EQ(dateWithTimeZone(localTime(2008, 1, 1, 10, 0), QTimeZone("America/New_York")),
              utc(2008, 1, 1, 15, 0));
}

TEST_P(IcalTimeConversionTest, triggerDurationsFollowRfc5545)
{
    const QDateTime base = localTime(2008, 3, 20, 10, 0);
    const struct {
        const char *duration;
        QDateTime expected;
    } cases[] = {
        {"-PT15M", localTime(2008, 3, 20, 9, 45)},
        {"P1DT2H", localTime(2008, 3, 21, 12, 0)},
        {"-P1D", localTime(2008, 3, 19, 10, 0)},
        {"PT1H30M", localTime(2008, 3, 20, 11, 30)},
        {"P1W", localTime(2008, 3, 27, 10, 0)},
        {"-P2W", localTime(2008, 3, 6, 10, 0)},
        {"-PT30S", localTime(2008, 3, 20, 9, 59, 30)},
        {"PT0S", base},
        // Refused by libical: read as the digits stand, as the alarm does.
        {"-PT15Mjunk", localTime(2008, 3, 20, 9, 45)},
        {"P1DT2H30", localTime(2008, 3, 21, 12, 0)},
        {"not a duration", base},
        {"", base},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.duration);
        EXPECT_EQ(dateByAddingTriggerDuration(base, QString::fromLatin1(c.duration)), c.expected);
    }
    // Days are calendar days: across a daylight-saving change (Europe and
    // North America both change in March 2008) the time of day stays.
    EXPECT_EQ(dateByAddingTriggerDuration(localTime(2008, 3, 8, 10, 0), QStringLiteral("P1W")),
              localTime(2008, 3, 15, 10, 0));
    EXPECT_EQ(dateByAddingTriggerDuration(localTime(2008, 3, 29, 10, 0), QStringLiteral("P2D")),
              localTime(2008, 3, 31, 10, 0));
}

INSTANTIATE_TEST_SUITE_P(Zones, IcalTimeConversionTest,
                         ::testing::Values("Europe/Paris", "America/Los_Angeles", "Pacific/Kiritimati"),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param);
                             name.replace(QLatin1Char('/'), QLatin1Char('_'));
                             return name.toStdString();
                         });

TEST(IcalDateProperties, missingAndEmptyPropertiesGiveNoDate)
{
    LogCapture log;
    const WBRKIcalComponentPtr event = eventWith(QStringLiteral("DTSTART:20080101T100000Z"));
    EXPECT_FALSE(dtendDateFromComponent(event.get(), true).isValid());
    EXPECT_TRUE(log.contains(QStringLiteral("No property found for DTEND")));
    EXPECT_FALSE(dueDateFromComponent(nullptr).isValid());
    EXPECT_FALSE(dtstartTimeZoneNameFromComponent(nullptr).isValid());
}

TEST(IcalDateProperties, propertiesOfACalendarAreReadFromItsInnerComponent)
{
    const WBRKIcalComponentPtr calendar = parseComponent(QStringLiteral(
        "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:t\nDUE:20080102T080000Z\n"
        "COMPLETED:20080103T090000Z\nDTSTAMP:20080104T100000Z\nRECURRENCE-ID;VALUE=DATE:20080105\n"
        "END:VTODO\nEND:VCALENDAR\n"));
    EXPECT_EQ(dueDateFromComponent(calendar.get()), utc(2008, 1, 2, 8, 0));
    EXPECT_EQ(completedDateFromComponent(calendar.get()), utc(2008, 1, 3, 9, 0));
    EXPECT_EQ(dtstampDateFromComponent(calendar.get()), utc(2008, 1, 4, 10, 0));
    EXPECT_EQ(recurrenceIdDateFromComponent(calendar.get()), utc(2008, 1, 5, 12, 0));
}

// UTC times read one after another, stamps among other dates as in a file's
// records, each name their own instant: a time differing from the one before
// in any one field, or the same as one read earlier, reads as it alone would.
TEST(IcalDateProperties, utcTimesReadInARowEachNameTheirOwnInstant)
{
    const struct
    {
        const char *line;
        QDateTime expected;
    } rows[] = {
        {"DTSTAMP:20080104T100000Z", utc(2008, 1, 4, 10, 0)},
        {"DTSTART:20080104T100000Z", utc(2008, 1, 4, 10, 0)},
        {"DTSTAMP:20080104T100000Z", utc(2008, 1, 4, 10, 0)},
        {"DTSTAMP:20080104T100001Z", utc(2008, 1, 4, 10, 0, 1)},
        {"DTSTAMP:20080104T100101Z", utc(2008, 1, 4, 10, 1, 1)},
        {"DTSTAMP:20080104T110101Z", utc(2008, 1, 4, 11, 1, 1)},
        {"DTSTAMP:20080105T110101Z", utc(2008, 1, 5, 11, 1, 1)},
        {"DTSTAMP:20080205T110101Z", utc(2008, 2, 5, 11, 1, 1)},
        {"DTSTAMP:20090205T110101Z", utc(2009, 2, 5, 11, 1, 1)},
        {"DTEND:20090205T110101Z", utc(2009, 2, 5, 11, 1, 1)},
        {"DTEND:20090205T110102Z", utc(2009, 2, 5, 11, 1, 2)},
        {"DTSTAMP:20090205T110101Z", utc(2009, 2, 5, 11, 1, 1)},
        {"DTSTART:20080104T100000Z", utc(2008, 1, 4, 10, 0)},
        {"DTSTAMP:20090205T110101Z", utc(2009, 2, 5, 11, 1, 1)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        const WBRKIcalComponentPtr event = eventWith(QString::fromLatin1(row.line));
        const QByteArray line(row.line);
        const QByteArray name = line.left(line.indexOf(':'));
        const IcalDateValue value = readDateProperty(event.get(), icalproperty_string_to_kind(name.constData()));
        EXPECT_EQ(value.date, row.expected);
    }
}

TEST(IcalDateProperties, triggerDurationComponentsReadEveryField)
{
    const auto parsed = triggerDurationComponents(QStringLiteral("-P1W2DT3H4M5S"));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->negative);
    EXPECT_EQ(parsed->weeks, 1);
    EXPECT_EQ(parsed->days, 2);
    EXPECT_EQ(parsed->hours, 3);
    EXPECT_EQ(parsed->minutes, 4);
    EXPECT_EQ(parsed->seconds, 5);
    EXPECT_FALSE(triggerDurationComponents(QStringLiteral("15 minutes")));
}

} // namespace
