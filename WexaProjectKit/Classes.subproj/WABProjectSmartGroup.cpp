#include "WABProjectSmartGroup.h"

#include "WFKPredicateAdditions.h"

#include "platform/foundation/Log.h"

using namespace platform;

void WABProjectSmartGroup::setFilterPredicateFormat(const QString &format)
{
    setValueForKey(format.isEmpty() ? QVariant() : QVariant(format), QStringLiteral("filterPredicateFormat"));
    m_resolved = Predicate();
    m_resolvedDay = QDate();
}

Predicate WABProjectSmartGroup::filterPredicateAt(const QDateTime &now) const
{
    const QString format = filterPredicateFormat();
    if (format.isEmpty())
        return WABProjectGroup::filterPredicateAt(now);
    const QDate day = now.toLocalTime().date();
    if (!m_resolved.isValid() || m_resolvedDay != day || m_resolvedFormat != format) {
        m_resolvedFormat = format;
        QString problem;
        m_resolved = WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
            format, {}, now, &problem);
        m_resolvedDay = day;
        if (!m_resolved.isValid())
            log(QStringLiteral("WABProjectSmartGroup,filterPredicate the rule \"%1\" does not parse: %2")
                    .arg(format, problem));
    }
    return m_resolved;
}

void WABProjectSmartGroup::didTurnIntoFault()
{
    m_resolved = Predicate();
    m_resolvedDay = QDate();
    m_resolvedFormat.clear();
    WABProjectGroup::didTurnIntoFault();
}
