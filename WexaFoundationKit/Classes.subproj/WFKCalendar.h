#pragma once

#include <QDateTime>
#include <QTimeZone>

// A Gregorian calendar: a time zone and a first weekday, for reading the
// calendar fields of an instant and for calendar arithmetic. A plain value,
// cheap to copy and safe to use from any thread.
//
// Weekdays are numbered 1 = Sunday ... 7 = Saturday throughout.
class WFKCalendar
{
public:
    struct Components {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int weekday = 0; // 1 = Sunday ... 7 = Saturday
    };

    explicit WFKCalendar(const QTimeZone &timeZone = defaultTimeZone(), int firstWeekday = 1);

    QTimeZone timeZone() const { return m_timeZone; }
    void setTimeZone(const QTimeZone &timeZone) { m_timeZone = timeZone; }
    int firstWeekday() const { return m_firstWeekday; }
    void setFirstWeekday(int weekday);

    Components components(const QDateTime &date) const;
    // The instant of that wall-clock reading in the calendar's zone; invalid
    // for an impossible date. A reading the clocks skip where they jump
    // forward is read with the offset in force before the jump: 02:30 on a
    // day whose clocks go from 02:00 to 03:00 is 03:30. Of a reading the
    // clocks show twice, the zone's own choice.
    QDateTime dateFromComponents(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0) const;
    // The same for a day and a time of day.
    QDateTime dateAt(const QDate &day, const QTime &time) const;
    // Years, months and days move the wall-clock date in the calendar's zone
    // (so a day step across a daylight-saving change keeps the time of day);
    // hours, minutes and seconds then move the instant.
    QDateTime dateByAdding(const QDateTime &date, qint64 years, qint64 months, qint64 days,
                           qint64 hours, qint64 minutes, qint64 seconds) const;
    // 1 ... 366.
    int ordinalityOfDayInYear(const QDateTime &date) const;
    QDateTime startOfDay(const QDateTime &date) const;

    // The process's default time zone: the system zone (which follows TZ)
    // until setDefaultTimeZone is called. Setting it also moves the shared
    // calendars and every shared date formatter to the new zone.
    static QTimeZone defaultTimeZone();
    static void setDefaultTimeZone(const QTimeZone &timeZone);

private:
    QTimeZone m_timeZone;
    int m_firstWeekday;
};
