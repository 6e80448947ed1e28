#include "WABProjectGroup.h"

using namespace platform;

namespace {

bool same(const Predicate &a, const Predicate &b)
{
    return a.isValid() == b.isValid() && a.predicateFormat() == b.predicateFormat();
}

} // namespace

void WABProjectGroup::setSearch(const QString &text)
{
    setValueForKey(text.isEmpty() ? QVariant() : QVariant(text), QStringLiteral("search"));
}

Predicate WABProjectGroup::filterPredicate() const
{
    return filterPredicateAt(QDateTime::currentDateTime());
}

Predicate WABProjectGroup::filterPredicateAt(const QDateTime &) const
{
    return m_filter;
}

void WABProjectGroup::setFilterPredicate(const Predicate &predicate)
{
    if (same(m_filter, predicate))
        return;
    m_filter = predicate;
    announce(QStringLiteral("filterPredicate"));
    announce(QStringLiteral("predicate"));
}

void WABProjectGroup::setSearchPredicate(const Predicate &predicate)
{
    if (same(m_search, predicate))
        return;
    m_search = predicate;
    announce(QStringLiteral("searchPredicate"));
    announce(QStringLiteral("predicate"));
}

void WABProjectGroup::setStatusPredicate(const Predicate &predicate)
{
    if (same(m_status, predicate))
        return;
    m_status = predicate;
    announce(QStringLiteral("statusPredicate"));
    announce(QStringLiteral("predicate"));
}

void WABProjectGroup::setBoxIndexPredicate(const Predicate &predicate)
{
    if (same(m_box, predicate))
        return;
    m_box = predicate;
    announce(QStringLiteral("boxIndexPredicate"));
    announce(QStringLiteral("predicate"));
}

Predicate WABProjectGroup::predicateForBoxIndex(int box)
{
    return Predicate::predicateWithFormat(QStringLiteral("boxIndex == %d"), { box });
}

Predicate WABProjectGroup::predicate() const
{
    return predicateAt(QDateTime::currentDateTime());
}

Predicate WABProjectGroup::predicateAt(const QDateTime &now) const
{
    QList<Predicate> parts;
    for (const Predicate &part : { filterPredicateAt(now), m_search, m_status, m_box }) {
        if (part.isValid())
            parts.append(part);
    }
    if (parts.isEmpty())
        return {};
    if (parts.size() == 1)
        return parts.first();
    return Predicate::andPredicateWithSubpredicates(parts);
}

Predicate WABProjectGroup::createSearchPredicate() const
{
    const QString text = search();
    if (text.isEmpty())
        return {};
    return Predicate::predicateWithFormat(QStringLiteral("summary CONTAINS[cd] %@ OR location CONTAINS[cd] "
                                                         "%@ OR url CONTAINS[cd] %@ OR note CONTAINS[cd] %@"),
        { text, text, text, text });
}

void WABProjectGroup::didTurnIntoFault()
{
    m_filter = m_search = m_status = m_box = Predicate();
    m_count = 0;
    ManagedObject::didTurnIntoFault();
}

QStringList WABProjectGroup::keyPathsForValuesAffectingValueForKey(const QString &key)
{
    if (key == QLatin1String("predicate"))
        return { QStringLiteral("filterPredicate"), QStringLiteral("searchPredicate"),
            QStringLiteral("statusPredicate"), QStringLiteral("boxIndexPredicate") };
    return {};
}
