#include "platform/foundation/ShortDateText.h"

#include "platform/foundation/LocalTimeZone.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QTimeZone>

namespace platform {

namespace {

constexpr qsizetype kRemembered = 4096;

struct Texts
{
    QLocale locale;
    QHash<qint64, QString> moments;  // by local wall-clock milliseconds
    QHash<qint64, QString> instants; // by milliseconds since the epoch, for `zone`
    QHash<qint64, QString> days;     // by Julian day
    // The zone the texts by instant were made in: TZ, else the system's zone.
    QByteArray zone;
    QElapsedTimer zoneChecked;

    // Each conversion to local time asks the C library to read the zone
    // again, which without TZ means a look at the system's zone file: a list
    // of dates pays it once per cell. TZ is compared at every call instead;
    // the system's zone (TZ unset or pinned to its file), which changes
    // rarely, at most once a second.
    void followZone()
    {
        QByteArray now = qgetenv("TZ");
        if (now.isEmpty() || localtimezone::namesSystemZone(now)) {
            if (zoneChecked.isValid() && zoneChecked.elapsed() < 1000 && zone.startsWith('/'))
                return;
            zoneChecked.start();
            now = '/' + QTimeZone::systemTimeZoneId();
        }
        if (now != zone) {
            zone = now;
            instants.clear();
        }
    }

    // The texts were made for the default locale of their time.
    void followLocale()
    {
        const QLocale now;
        if (now != locale) {
            locale = now;
            moments.clear();
            instants.clear();
            days.clear();
        }
    }
};

Texts &texts()
{
    thread_local Texts cache;
    cache.followLocale();
    return cache;
}

template<typename Make>
QString remembered(QHash<qint64, QString> &table, qint64 key, Make make)
{
    const auto found = table.constFind(key);
    if (found != table.cend())
        return *found;
    if (table.size() >= kRemembered)
        table.clear();
    return *table.insert(key, make());
}

} // namespace

QString shortDateTimeText(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    Texts &cache = texts();
    cache.followZone();
    return remembered(cache.instants, moment.toMSecsSinceEpoch(), [&] {
        // Keyed by the local wall clock, so that a change of the system's zone
        // gives new texts rather than those of the former zone.
        const QDateTime local = moment.toLocalTime();
        const qint64 key = local.date().toJulianDay() * 86400000 + local.time().msecsSinceStartOfDay();
        return remembered(cache.moments, key, [&] { return cache.locale.toString(local, QLocale::ShortFormat); });
    });
}

QString shortDateText(const QDate &day)
{
    if (!day.isValid())
        return {};
    Texts &cache = texts();
    return remembered(cache.days, day.toJulianDay(), [&] { return cache.locale.toString(day, QLocale::ShortFormat); });
}

} // namespace platform
