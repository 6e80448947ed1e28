#include "WBRKSmartGroupFilter.h"

#include "WFKPredicateAdditions.h"

#include "platform/foundation/Log.h"

using namespace platform;

Predicate WBRKSmartGroupFilter::predicateFor(const QString &format, const QDateTime &now)
{
    if (format.isEmpty()) {
        reset();
        return {};
    }
    const QDate day = now.toLocalTime().date();
    if (m_built.isValid() && m_format == format && m_day == day)
        return m_built;
    QString problem;
    m_built = WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
        format, {}, now, &problem);
    if (!m_built.isValid())
        log(QStringLiteral("WBRKSmartGroup,filterPredicate the format \"%1\" does not parse: %2")
                .arg(format, problem));
    m_format = format;
    m_day = day;
    return m_built;
}

void WBRKSmartGroupFilter::reset()
{
    m_format.clear();
    m_day = {};
    m_built = {};
}
