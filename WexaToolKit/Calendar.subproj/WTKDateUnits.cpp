#include "WTKDateUnits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace WTKDateUnits {

namespace {

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

bool isLeapYear(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int monthLength(qint64 month, qint64 year)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const qint64 m = std::clamp<qint64>(month, 1, 12);
    if (m == 2 && isLeapYear(year))
        return 29;
    return lengths[m - 1];
}

qint64 integerValue(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        value = value * 10 + (text.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}

qint64 integerValue(const QVariant &number)
{
    if (!number.isValid() || number.isNull())
        return 0;
    switch (number.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // QVariant rounds when it converts; a stored amount counts whole units.
        const double value = std::trunc(number.toDouble());
        if (!std::isfinite(value))
            return 0;
        return qint64(std::clamp(value, -9.0e18, 9.0e18));
    }
    case QMetaType::QString: return integerValue(number.toString());
    default: return number.toLongLong();
    }
}

QString twoDigits(qint64 value)
{
    return QString::asprintf("%02lld", static_cast<long long>(value));
}

QString fourDigits(qint64 value)
{
    return QString::asprintf("%04lld", static_cast<long long>(value));
}

qint64 hourOn24HourClock(qint64 shownHour, const QString &ampm)
{
    if (ampm == QLatin1String("AM"))
        return shownHour == 12 ? 0 : shownHour;
    if (ampm == QLatin1String("PM"))
        return shownHour == 12 ? 12 : shownHour + 12;
    return shownHour;
}

qint64 hourOn12HourClock(qint64 hour)
{
    const qint64 h = ((hour % 12) + 12) % 12;
    return h == 0 ? 12 : h;
}

QString ampmOfHour(qint64 hour)
{
    return hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

QDateTime dateWithRollover(const WFKCalendar &calendar, qint64 year, qint64 month, qint64 day,
                           qint64 hour, qint64 minute, qint64 second)
{
    // Keep the values inside what QDate can carry; a calendar far outside it
    // means nothing to anyone.
    year = std::clamp<qint64>(year, -100000, 100000);
    month = std::clamp<qint64>(month, -1200000, 1200000);
    day = std::clamp<qint64>(day, -40000000, 40000000);
    const qint64 seconds = std::clamp<qint64>(hour, -1000000, 1000000) * 3600
                         + std::clamp<qint64>(minute, -60000000, 60000000) * 60
                         + std::clamp<qint64>(second, -3600000000LL, 3600000000LL);
    const qint64 dayShift = floorDiv(seconds, 86400);
    const qint64 secondOfDay = seconds - dayShift * 86400;

    const QDate first(int(year == 0 ? 1 : year), 1, 1);
    const QDate date = first.addMonths(int(month - 1)).addDays(day - 1 + dayShift);
    const QTime time(int(secondOfDay / 3600), int(secondOfDay / 60 % 60), int(secondOfDay % 60));
    return QDateTime(date, time, calendar.timeZone());
}

} // namespace WTKDateUnits
