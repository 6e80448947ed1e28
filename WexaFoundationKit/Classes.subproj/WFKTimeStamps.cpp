#include "WFKTimeStamps.h"

#include "WFKDateFormatter.h"

#include <QTimeZone>

#include <array>

namespace WFKTimeStamps {

QStringList titles(const QDateTime &now)
{
    const std::array<WFKDateFormatter *, 5> formatters{
        WFKDateFormatter::noTimeAndShortDateFormatter(), WFKDateFormatter::noTimeAndLongDateFormatter(),
        WFKDateFormatter::shortTimeAndShortDateFormatter(), WFKDateFormatter::shortTimeAndLongDateFormatter(),
        WFKDateFormatter::longTimeAndLongDateFormatter()};
    QStringList out;
    for (WFKDateFormatter *formatter : formatters) {
        formatter->setTimeZone(QTimeZone::systemTimeZone());
        out << formatter->stringFromDate(now);
    }
    WFKDateFormatter::resetDateFormatterDefaultTimeZone();
    out.insert(2, QString());
    return out;
}

} // namespace WFKTimeStamps
