#include "platform/foundation/ShortDateText.h"

#include <QHash>
#include <QLocale>

namespace platform {

namespace {

constexpr qsizetype kRemembered = 4096;

struct Texts
{
    QLocale locale;
    QHash<qint64, QString> moments; // by local wall-clock milliseconds
    QHash<qint64, QString> days;    // by Julian day

    // The texts were made for the default locale of their time.
    void followLocale()
    {
        const QLocale now;
        if (now != locale) {
            locale = now;
            moments.clear();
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
    // Keyed by the local wall clock, so that a change of the system's zone
    // gives new texts rather than those of the former zone.
    const QDateTime local = moment.toLocalTime();
    const qint64 key = local.date().toJulianDay() * 86400000 + local.time().msecsSinceStartOfDay();
    Texts &cache = texts();
    return remembered(cache.moments, key, [&] { return cache.locale.toString(local, QLocale::ShortFormat); });
}

QString shortDateText(const QDate &day)
{
    if (!day.isValid())
        return {};
    Texts &cache = texts();
    return remembered(cache.days, day.toJulianDay(), [&] { return cache.locale.toString(day, QLocale::ShortFormat); });
}

} // namespace platform
