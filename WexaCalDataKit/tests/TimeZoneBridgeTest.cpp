#include "CalDataTestSupport.h"
#include "WBRKDateComponentsAdditions.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKTimeZoneAdditions.h"
#include "WBRKTimeZoneNames.h"
#include "WexaCalDataKitInitialize.h"

#include <gtest/gtest.h>

namespace {

using WBRKTimeZoneNames::Match;

TEST(TimeZoneNames, tzidResolution)
{
    const WBRKTimeZoneNames::ConverterDictionary dictionary = {
        {QStringLiteral("Romance Standard Time"), QStringLiteral("Europe/Paris")},
        {QStringLiteral("Pacific Standard Time"), QStringLiteral("America/Los_Angeles")},
        {QStringLiteral("Pacific Standard Time (Mexico)"), QStringLiteral("America/Tijuana")},
        {QStringLiteral("Pacific"), QStringLiteral("Pacific/Auckland")},
        {QStringLiteral("Broken"), QStringLiteral("No/Such_Zone")},
    };
    const struct {
        const char *tzid;
        Match match;
        QByteArray zone;
        int offset; // checked for fixed offsets
    } cases[] = {
        {"Europe/Paris", Match::Exact, "Europe/Paris", 0},
        {"America/Argentina/Buenos_Aires", Match::Exact, "America/Argentina/Buenos_Aires", 0},
        {"Romance Standard Time", Match::Table, "Europe/Paris", 0},
        // The longest contained key wins, whatever the dictionary's order.
        {"Microsoft/Pacific Standard Time (Mexico)", Match::TableSubstring, "America/Tijuana", 0},
        {"Outlook Pacific Standard Time", Match::TableSubstring, "America/Los_Angeles", 0},
        {"South Pacific", Match::TableSubstring, "Pacific/Auckland", 0},
        {"GMT +0100 (Standard) / GMT +0200 (Daylight)", Match::GmtOffset, {}, 3600},
        {"GMT -0530 (Standard) / GMT -0430 (Daylight)", Match::GmtOffset, {}, -19800},
        {"GMT +0100 (Daylight)", Match::Unknown, {}, 0},
        {"Broken", Match::Unknown, {}, 0},
        {"Mars/Olympus", Match::Unknown, {}, 0},
        {"Nowhere", Match::Unknown, {}, 0},
        {"EST5EDT,M3.2.0,M11.1.0", Match::Unknown, {}, 0},
        {"../../../etc/passwd", Match::Unknown, {}, 0},
        {"", Match::Unknown, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tzid);
        const auto resolution = WBRKTimeZoneNames::resolveTimeZoneId(QString::fromLatin1(c.tzid), dictionary);
        EXPECT_EQ(resolution.match, c.match);
        if (c.match == Match::Unknown) {
            EXPECT_FALSE(resolution.zone.isValid());
        } else if (c.match == Match::GmtOffset) {
            EXPECT_EQ(resolution.zone.offsetFromUtc(utc(2008, 7, 1, 0, 0)), c.offset);
        } else {
            EXPECT_EQ(resolution.zone.id(), c.zone);
        }
    }
}

TEST(TimeZoneNames, libraryTablesAnswerWithoutASetupCall)
{
    const struct {
        const char *tzid;
        QByteArray zone;
    } cases[] = {
        {"W. Europe Standard Time", "Europe/Berlin"},
        {"(GMT+01:00) Brussels, Copenhagen, Madrid, Paris", "Europe/Paris"},
        {"Eastern Time (US & Canada)", "America/New_York"},
        {"Line Islands Standard Time", "Pacific/Kiritimati"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tzid);
        EXPECT_EQ(WBRKTimeZoneNames::resolveTimeZoneId(QString::fromLatin1(c.tzid)).zone.id(), c.zone);
    }
    // Every entry names a zone this system knows.
    const auto dictionary = WBRKTimeZoneNames::timezoneConverterDictionary();
    EXPECT_GT(dictionary.size(), 100);
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it)
        EXPECT_TRUE(WBRKTimeZoneNames::systemTimeZoneNamed(it.value()).isValid()) << it.value().toStdString();
}

TEST(TimeZoneNames, laterTablesReplaceEarlierEntriesAndMissingOnesAddNothing)
{
    const auto dictionary = WBRKTimeZoneNames::loadConverterDictionary(
        {QStringLiteral(":/WexaCalDataKit/timezones/WindowsTimeZones.plist"), QStringLiteral(":/no/such.plist")});
    EXPECT_EQ(dictionary.value(QStringLiteral("(GMT+01:00) Brussels, Copenhagen, Madrid, Paris")),
              QStringLiteral("Europe/Paris"));
    EXPECT_FALSE(dictionary.contains(QStringLiteral("Romance Standard Time")));
}

TEST(TimeZoneNames, utcByAnotherNameBecomesUtc)
{
    const struct {
        QByteArray id; // empty: an invalid zone
        bool utc;
    } cases[] = {
        {"GMT", true},       {"Etc/UTC", true},     {"UTC", true},   {"Zulu", true},
        {"Europe/London", false}, // GMT in winter only
        {"Etc/GMT-2", false},     // a fixed offset, but not zero
        {"Europe/Paris", false},  {{}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.constData());
        const QTimeZone zone = c.id.isEmpty() ? QTimeZone() : QTimeZone(c.id);
        const QTimeZone result = WBRKTimeZoneNames::utcIfEquivalent(zone);
        if (c.utc) {
            EXPECT_EQ(result, QTimeZone::utc());
            // Same wall clock and instant at both ends of the year.
            for (const QDate day : {QDate(2024, 1, 15), QDate(2024, 7, 15)}) {
                const QDateTime there(day, QTime(9, 0), zone);
                EXPECT_EQ(QDateTime(day, QTime(9, 0), result), there);
            }
        } else {
            EXPECT_EQ(result, zone);
        }
    }
}

TEST(TimeZoneNames, propertyZones)
{
    const struct {
        const char *line;
        QByteArray zone; // empty: none
    } cases[] = {
        {"DTSTART:20080101T100000Z", "GMT"},
        {"DTSTART:20080101T100000", {}},
        {"DTSTART;VALUE=DATE:20080101", {}},
        {"DTSTART;TZID=Asia/Tokyo:20080101T100000", "Asia/Tokyo"},
        {"DTSTART;TZID=Tokyo Standard Time:20080101T100000", "Asia/Tokyo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const WBRKIcalComponentPtr event = eventWith(QString::fromLatin1(c.line));
        const QTimeZone zone = WBRKIcalTimeAdditions::dtstartTimeZoneNameFromComponent(event.get());
        EXPECT_EQ(zone.id(), c.zone);
    }
    const WBRKIcalComponentPtr event = eventWith(QStringLiteral("DTSTART:20080101T100000Z"));
    EXPECT_FALSE(WBRKIcalTimeAdditions::dtendTimeZoneNameFromComponent(event.get()).isValid());
}

TEST(TimeZoneBridge, builtinZonesOfSystemZones)
{
    EXPECT_TRUE(WBRKTimeZoneAdditions::createZoneDirectory());
    EXPECT_TRUE(WBRKTimeZoneAdditions::createZoneDirectory());
    WexaCalDataKitInitialize();

    icaltimezone *paris = WBRKTimeZoneAdditions::icaltimezone(QTimeZone("Europe/Paris"));
    ASSERT_NE(paris, nullptr);
    EXPECT_NE(WBRKTimeZoneAdditions::timeZoneComponent(QTimeZone("Europe/Paris")), nullptr);
    EXPECT_EQ(WBRKTimeZoneAdditions::timeZoneFromComponent(paris).id(), QByteArray("Europe/Paris"));
    EXPECT_EQ(WBRKTimeZoneAdditions::icaltimezone(QTimeZone()), nullptr);
    EXPECT_EQ(WBRKTimeZoneAdditions::icaltimezone(QTimeZone(3600)), nullptr);
    EXPECT_EQ(WBRKTimeZoneAdditions::timeZoneFromComponent(nullptr), QTimeZone());
}

TEST(TimeZoneBridge, zonesOfVtimezoneComponents)
{
    const struct {
        const char *tzid;
        QByteArray zone; // empty: none, and reported
    } cases[] = {
        {"America/New_York", "America/New_York"},
        {"America-New_York", "America/New_York"},
        {"Romance Standard Time", "Europe/Paris"},
        {"Nowhere Standard Time", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tzid);
        LogCapture log;
        const WBRKIcalComponentPtr vtimezone = parseComponent(
            QStringLiteral("BEGIN:VTIMEZONE\nTZID:%1\nBEGIN:STANDARD\nDTSTART:19701101T020000\n"
                           "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\nEND:VTIMEZONE\n")
                .arg(QLatin1String(c.tzid)));
        icaltimezone *zone = icaltimezone_new();
        ASSERT_TRUE(icaltimezone_set_component(zone, icalcomponent_new_clone(vtimezone.get())));
        EXPECT_EQ(WBRKTimeZoneAdditions::timeZoneFromComponent(zone).id(), c.zone);
        if (c.zone.isEmpty()) {
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.tzid)));
        }
        icaltimezone_free(zone, 1);
    }
}

TEST(DateComponents, propertiesAsWrittenAndBack)
{
    using namespace WBRKDateComponentsAdditions;
    const WBRKIcalComponentPtr event = eventWith(QStringLiteral(
        "DTSTART;VALUE=DATE:20110304\nRECURRENCE-ID;TZID=Asia/Tokyo:20110305T063000"));
    const auto start = dtstartDateComponentsFromComponent(event.get());
    ASSERT_TRUE(start);
    EXPECT_EQ(std::tuple(start->year, start->month, start->day, start->hour, start->minute, start->second),
              std::tuple(2011, 3, 4, 0, 0, 0));
    EXPECT_FALSE(dtendDateComponentsFromComponent(event.get()));
    const auto recurrenceId = recurrenceIdDateComponentsFromComponent(event.get());
    ASSERT_TRUE(recurrenceId);
    EXPECT_EQ(recurrenceId->hour, 6);
    EXPECT_EQ(recurrenceId->minute, 30);

    Components components;
    components.year = 2011;
    components.month = 3;
    components.day = 4;
    components.hour = 10;
    components.minute = 30;
    const icaltimetype time = convertToIcaltime(components);
    EXPECT_STREQ(icaltime_as_ical_string(time), "20110304T103000");
    EXPECT_FALSE(icaltime_is_utc(time));
    EXPECT_FALSE(time.is_date);
    EXPECT_EQ(time.zone, nullptr);
    EXPECT_EQ(dateComponentsWithIcaltime(time).minute, 30);
    EXPECT_EQ(prettyPrint(components),
              QStringLiteral("DateComponents, year:2011, month:3, day:4, hour:10, minute:30, second:0"));
}

TEST(DateComponents, aCalendarIsReadThroughItsFirstElementNotItsZones)
{
    using namespace WBRKDateComponentsAdditions;
    // The zone definition comes first and has a DTSTART of its own; the
    // event's values are the ones read.
    const WBRKIcalComponentPtr calendar = parseComponent(QStringLiteral(
        "BEGIN:VCALENDAR\nVERSION:2.0\n"
        "BEGIN:VTIMEZONE\nTZID:Test/Zone\nBEGIN:STANDARD\nDTSTART:19701025T030000\n"
        "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\n"
        "BEGIN:VEVENT\nUID:a\nDTSTART;TZID=Test/Zone:20110304T103000\nDTEND:20110304T120000Z\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:b\nDTSTART:20220101T080000\nEND:VEVENT\n"
        "END:VCALENDAR\n"));
    ASSERT_TRUE(calendar);
    const auto start = dtstartDateComponentsFromComponent(calendar.get());
    ASSERT_TRUE(start);
    EXPECT_EQ(std::tuple(start->year, start->month, start->day, start->hour, start->minute, start->second),
              std::tuple(2011, 3, 4, 10, 30, 0));
    // A UTC value keeps its written hour: no zone is applied.
    const auto end = dtendDateComponentsFromComponent(calendar.get());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->hour, 12);
    EXPECT_FALSE(recurrenceIdDateComponentsFromComponent(calendar.get()));
    EXPECT_FALSE(dtstartDateComponentsFromComponent(nullptr));
}

} // namespace
