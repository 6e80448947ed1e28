#include "CalDataTestSupport.h"
#include "CalendarFixture.h"

#include "WBRKIcalTimeAdditions.h"

#include "platform/testmain/ZoneAndLocale.h"

#include <optional>

namespace {

using namespace WBRKIcalTimeAdditions;

// Runs the process under another TZ for the life of the scope.
class TzEnvironmentScope
{
public:
    explicit TzEnvironmentScope(const QByteArray &zone)
    {
        m_zone.emplace(zone);
        // The default zone follows the system's, and the shared calendars
        // and formatters move with it, as after a change of the system zone.
        WFKCalendar::setDefaultTimeZone(QTimeZone());
    }
    // The formatters follow the zone put back.
    ~TzEnvironmentScope()
    {
        m_zone.reset();
        WFKCalendar::setDefaultTimeZone(QTimeZone());
    }

private:
    std::optional<testsupport::ZoneScope> m_zone;
};

// West of GMT, east of it, and fourteen hours east, where noon GMT is
// already the next day.
// Instants compared in a readable form.
std::string iso(const QDateTime &date)
{
    return date.isValid() ? date.toUTC().toString(Qt::ISODate).toStdString() : std::string("none");
}

const char *const kZones[] = { "Europe/Paris", "America/Los_Angeles", "Pacific/Kiritimati" };

class TimeZoneEnvironmentTest : public CalendarFixture
{
protected:
    static QDateTime wallClock(const char *zone, int y, int mo, int d, int h, int mi)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(zone));
    }

    WBRKAlarm *relativeAlarm(const QString &duration)
    {
        WBRKAlarm *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
        alarm->setTriggerDuration(duration);
        return alarm;
    }
};

TEST_F(TimeZoneEnvironmentTest, SettersGiveTheRightInstantsAndDaysInEveryZone)
{
    const QByteArray zoneBefore = qgetenv("TZ");
    const QDateTime noonGmt(QDate(2030, 3, 10), QTime(12, 0), QTimeZone::utc());
    for (const char *zone : kZones) {
        SCOPED_TRACE(zone);
        TzEnvironmentScope tz(zone);
        ASSERT_EQ(QDateTime(QDate(2030, 1, 15), QTime(10, 0)).offsetFromUtc(),
            wallClock(zone, 2030, 1, 15, 10, 0).offsetFromUtc());

        // All-day: the stored noon GMT stands for its GMT day everywhere; an
        // alarm counts from local midnight of that day.
        WBRKEvent *allDay = newEvent(QStringLiteral("all-day-%1").arg(zone));
        allDay->setDtstart(noonGmt);
        allDay->setAllDay(true);
        WBRKAlarm *dayAlarm = relativeAlarm(QStringLiteral("-PT15M"));
        dayAlarm->setEvent(allDay);
        EXPECT_EQ(iso(dayAlarm->fireDateTime()), iso(wallClock(zone, 2030, 3, 9, 23, 45)));
        icaltimetype day = icaltime_null_date();
        day.year = 2030, day.month = 3, day.day = 10;
        EXPECT_EQ(iso(gmtDateWithIcaltime(day)), iso(noonGmt));
        EXPECT_EQ(convertToGMTAllDayIcaltime(noonGmt).day, 10);

        // A task's due day, stored the same way.
        WBRKTodo *task = newTodo(QStringLiteral("task-%1").arg(zone));
        task->setDue(QDateTime(QDate(2030, 1, 15), QTime(12, 0), QTimeZone::utc()));
        WBRKAlarm *taskAlarm = relativeAlarm(QStringLiteral("PT9H"));
        taskAlarm->setTodo(task);
        EXPECT_EQ(iso(taskAlarm->fireDateTime()), iso(wallClock(zone, 2030, 1, 15, 9, 0)));

        // Floating: wall-clock time of whatever zone the process runs in.
        const icaltimetype floating = icaltime_from_string("20300115T100000");
        EXPECT_EQ(iso(dateWithIcaltime(floating)), iso(wallClock(zone, 2030, 1, 15, 10, 0)));
        EXPECT_EQ(iso(instantWithIcaltime(floating)), iso(wallClock(zone, 2030, 1, 15, 10, 0)));
        WBRKEvent *timed = newEvent(QStringLiteral("timed-%1").arg(zone));
        timed->setDtstart(wallClock(zone, 2030, 1, 15, 10, 0));
        const icaltimetype start = timed->dtstartAsIcaltime();
        EXPECT_EQ(start.hour, 10);
        EXPECT_EQ(start.day, 15);
        EXPECT_FALSE(icaltime_is_utc(start));

        // UTC: the same instant in every zone, written in UTC.
        EXPECT_EQ(
            iso(instantWithIcaltime(icaltime_from_string("20300115T100000Z"))), iso(utc(2030, 1, 15, 10, 0)));
        timed->setDtstamp(utc(2030, 1, 15, 10, 0));
        EXPECT_EQ(iso(timed->dtstamp()), iso(utc(2030, 1, 15, 10, 0)));
        const icaltimetype stamp = timed->dtstampAsIcaltime();
        EXPECT_TRUE(icaltime_is_utc(stamp));
        EXPECT_EQ(stamp.hour, 10);

        // Zoned: the wall-clock time of the named zone, whatever the local one.
        const WBRKIcalComponentPtr component
            = eventWith(QStringLiteral("DTSTART;TZID=America/New_York:20300115T100000"));
        EXPECT_EQ(readDateProperty(component.get(), ICAL_DTSTART_PROPERTY).date, utc(2030, 1, 15, 15, 0));
        WBRKAlarm *zoned = insert<WBRKAlarm>(QStringLiteral("Alarm"));
        zoned->setTriggerDateTime(wallClock(zone, 2030, 1, 15, 10, 0), QTimeZone("America/New_York"));
        EXPECT_EQ(iso(zoned->triggerDateTime()), iso(utc(2030, 1, 15, 15, 0)));
        EXPECT_EQ(iso(zoned->fireDateTime()), iso(utc(2030, 1, 15, 15, 0)));
    }
    // The zone the test began in is back.
    EXPECT_EQ(qgetenv("TZ"), zoneBefore);
}

} // namespace
