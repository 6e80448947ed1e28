#include "WTKTimeFieldRules.h"

#include "WTKDateUnits.h"

namespace WTKTimeFieldRules {

namespace {

// The decimal digits of a bound: 2 for 31, 4 for 9999.
int digitCount(qint64 value)
{
    int count = 1;
    for (; value >= 10; value /= 10)
        ++count;
    return count;
}

} // namespace

SectionTyping::Result SectionTyping::type(int digit, qint64 min, qint64 max)
{
    qint64 value = m_count > 0 ? m_value * 10 + digit : digit;
    if (m_count > 0 && value > max) {
        value = digit;
        m_count = 0;
    }
    m_value = value;
    ++m_count;
    Result result;
    result.value = value;
    result.complete = m_count >= digitCount(max) || value * 10 > max;
    result.inRange = value >= min && value <= max;
    if (result.complete)
        m_count = 0;
    return result;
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
