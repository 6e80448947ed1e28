#include "WABProjectSmartGroup.h"

#include "WFKPredicateAdditions.h"

#include "platform/foundation/Log.h"

using namespace platform;

void WABProjectSmartGroup::setFilterPredicateFormat(const QString &format)
{
    setValueForKey(format.isEmpty() ? QVariant() : QVariant(format), QStringLiteral("filterPredicateFormat"));
    m_resolved = Predicate();
    m_resolvedDay = QDate();
    // A rule set by hand gives way to the new format.
    setFilterPredicate(Predicate());
}

Predicate WABProjectSmartGroup::filterPredicateAt(const QDateTime &now) const
{
    // A rule set by hand (setFilterPredicate) stands until the format is
    // changed or the group is turned into a fault.
    const Predicate set = WABProjectGroup::filterPredicateAt(now);
    const QString format = filterPredicateFormat();
    if (set.isValid() || format.isEmpty())
        return set;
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
