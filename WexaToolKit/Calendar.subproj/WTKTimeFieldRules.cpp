#include "WTKTimeFieldRules.h"

#include "WTKDateUnits.h"

namespace WTKTimeFieldRules {

qint64 accumulate(qint64 oldValue, qint64 typed, qint64 min, qint64 max)
{
    const qint64 combined = oldValue * 10 + typed;
    if (combined >= min && combined <= max)
        return combined;
    if (typed >= min && typed <= max)
        return typed;
    return oldValue;
}

qint64 step(qint64 value, qint64 min, qint64 max, bool up)
{
    const qint64 v = up ? value + 1 : value - 1;
    if (up && v > max)
        return min;
    if (!up && v < min)
        return max;
    return v;
}

QString toggledAMPM(const QString &text)
{
    if (text == QLatin1String("AM") || text == QLatin1String("p") || text == QLatin1String("P"))
        return QStringLiteral("PM");
    return QStringLiteral("AM");
}

qint64 shownHour(qint64 hour, bool ampm)
{
    return ampm ? WTKDateUnits::hourOn12HourClock(hour) : hour;
}

qint64 hourOfStatus(qint64 shown, int status)
{
    const QString ampm = status == 0 ? QStringLiteral("AM") : status == 1 ? QStringLiteral("PM") : QString();
    return WTKDateUnits::hourOn24HourClock(shown, ampm);
}

} // namespace WTKTimeFieldRules
