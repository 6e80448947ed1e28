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
    // A format that does not parse is kept as tried too: every fetch reads
    // the filter, and the problem is logged once for the day, not each time.
    if (!m_format.isEmpty() && m_format == format && m_day == day)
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
