#include "WFKCalendar.h"

#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include <QElapsedTimer>
#include <QMutex>

#include <optional>

namespace {

QMutex &defaultZoneMutex()
{
    static QMutex mutex;
    return mutex;
}

std::optional<QTimeZone> &chosenDefaultZone()
{
    static std::optional<QTimeZone> zone;
    return zone;
}

} // namespace

WFKCalendar::WFKCalendar(const QTimeZone &timeZone, int firstWeekday)
    : m_timeZone(timeZone.isValid() ? timeZone : QTimeZone::utc())
    , m_firstWeekday(1)
{
    setFirstWeekday(firstWeekday);
}

void WFKCalendar::setFirstWeekday(int weekday)
{
    m_firstWeekday = (weekday >= 1 && weekday <= 7) ? weekday : 1;
}

WFKCalendar::Components WFKCalendar::components(const QDateTime &date) const
{
    Components c;
    if (!date.isValid())
        return c;
    const QDateTime local = date.toTimeZone(m_timeZone);
    const QDate d = local.date();
    const QTime t = local.time();
    c.year = d.year();
    c.month = d.month();
    c.day = d.day();
    c.hour = t.hour();
    c.minute = t.minute();
    c.second = t.second();
    c.weekday = d.dayOfWeek() % 7 + 1; // Qt counts 1 = Monday ... 7 = Sunday
    return c;
}

QDateTime WFKCalendar::dateFromComponents(int year, int month, int day, int hour, int minute,
                                          int second) const
{
    return dateAt(QDate(year, month, day), QTime(hour, minute, second));
}

QDateTime WFKCalendar::dateAt(const QDate &day, const QTime &time) const
{
    if (!day.isValid() || !time.isValid())
        return QDateTime();
    const QDateTime exact(day, time, m_timeZone);
    if (exact.isValid()) {
        // In the hour repeated when the clocks go back, Qt answers the second
        // pass of the reading; a wall-clock reading names the first (as
        // iCalendar reads local times). An offset larger two hours earlier
        // means the clocks went back since: the same reading at that offset
        // is the first pass when it still lies before the change.
        const int offset = exact.offsetFromUtc();
        const int earlier = m_timeZone.offsetFromUtc(exact.addSecs(-7200));
        if (earlier > offset) {
            const QDateTime first = exact.addSecs(offset - earlier).toTimeZone(m_timeZone);
            if (first.date() == day && first.time() == time)
                return first;
        }
        return exact;
    }
    // A reading inside a forward jump. The offsets on either side of the jump
    // are found from the reading taken as UTC: the instant that far from it
    // lies on one side, and moving by that side's offset reaches the other.
    // The smaller offset is the one before the jump.
    const QDateTime asUtc(day, time, QTimeZone::utc());
    const int near = m_timeZone.offsetFromUtc(asUtc);
    const int across = m_timeZone.offsetFromUtc(asUtc.addSecs(-near));
    return asUtc.addSecs(-qMin(near, across)).toTimeZone(m_timeZone);
}

QDateTime WFKCalendar::dateByAdding(const QDateTime &date, qint64 years, qint64 months,
                                    qint64 days, qint64 hours, qint64 minutes,
                                    qint64 seconds) const
{
    if (!date.isValid())
        return QDateTime();
    QDateTime local = date.toTimeZone(m_timeZone);
    if (years != 0 || months != 0 || days != 0) {
        const QDate moved = local.date()
                                .addMonths(int(years * 12 + months))
                                .addDays(days);
        local = dateAt(moved, local.time());
    }
    return local.addSecs(hours * 3600 + minutes * 60 + seconds);
}

int WFKCalendar::ordinalityOfDayInYear(const QDateTime &date) const
{
    return date.isValid() ? date.toTimeZone(m_timeZone).date().dayOfYear() : 0;
}

QDateTime WFKCalendar::startOfDay(const QDateTime &date) const
{
    if (!date.isValid())
        return QDateTime();
    return date.toTimeZone(m_timeZone).date().startOfDay(m_timeZone);
}

QTimeZone WFKCalendar::defaultTimeZone()
{
    QMutexLocker lock(&defaultZoneMutex());
    const auto &chosen = chosenDefaultZone();
    if (chosen)
        return *chosen;
    // Making a zone reads its rules from disk: the system zone is made again
    // only when its name changes, not on every date conversion. Without TZ
    // the name itself is found by looking at the system's zone files (three
    // file looks at each call, a date conversion asking several times): it is
    // read again when TZ changes, and otherwise at most once a second.
    static QByteArray systemId;
    static QTimeZone systemZone;
    static QByteArray tzSeen;
    static QElapsedTimer idChecked;
    const QByteArray tz = qgetenv("TZ");
    const bool fromFiles = tz.isEmpty() || tz == ":/etc/localtime";
    if (!systemZone.isValid() || !idChecked.isValid() || tz != tzSeen || (fromFiles && idChecked.elapsed() >= 1000)) {
        idChecked.start();
        tzSeen = tz;
        const QByteArray id = QTimeZone::systemTimeZoneId();
        if (id != systemId || !systemZone.isValid()) {
            systemZone = QTimeZone::systemTimeZone();
            systemId = id;
        }
    }
    return systemZone;
}

void WFKCalendar::setDefaultTimeZone(const QTimeZone &timeZone)
{
    {
        QMutexLocker lock(&defaultZoneMutex());
        auto &chosen = chosenDefaultZone();
        if (timeZone.isValid())
            chosen = timeZone;
        else
            chosen.reset(); // back to following the system zone
    }
    WFKDateAdditions::resetGregorianDefaultTimeZone();
    WFKDateFormatter::resetDateFormatterDefaultTimeZone();
}
