#include "WBRKTodoGroup.h"

using namespace platform;

WBRKTodoGroup::WBRKTodoGroup(QObject *parent)
    : WBRKCalendarElementGroup(parent)
{ }

WBRKTodoGroup::~WBRKTodoGroup() = default;

Predicate WBRKTodoGroup::filterPredicate() const
{
    return m_filterPredicate;
}

void WBRKTodoGroup::setFilterPredicate(const Predicate &predicate)
{
    storePredicate(m_filterPredicate, predicate, QStringLiteral("filterPredicate"));
}

Predicate WBRKTodoGroup::searchPredicate() const
{
    return m_searchPredicate;
}

void WBRKTodoGroup::setSearchPredicate(const Predicate &predicate)
{
    storePredicate(m_searchPredicate, predicate, QStringLiteral("searchPredicate"));
}

Predicate WBRKTodoGroup::statusPredicate() const
{
    return m_statusPredicate;
}

void WBRKTodoGroup::setStatusPredicate(const Predicate &predicate)
{
    storePredicate(m_statusPredicate, predicate, QStringLiteral("statusPredicate"));
}

void WBRKTodoGroup::storePredicate(Predicate &slot, const Predicate &predicate, const QString &key)
{
    // The same predicate again keeps what is held, but observers still hear
    // of the change.
    if (slot.root() != predicate.root())
        slot = predicate;
    didChangeValueForKey(key);
    didChangeValueForKey(QStringLiteral("predicate"));
}

void WBRKTodoGroup::didTurnIntoFault()
{
    WBRKCalendarElementGroup::didTurnIntoFault();
    setFilterPredicate({});
    setSearchPredicate({});
    setStatusPredicate({});
    m_nbElements = 0;
}

Predicate WBRKTodoGroup::predicate() const
{
    QList<Predicate> set;
    for (const Predicate &p : { filterPredicate(), searchPredicate(), statusPredicate() }) {
        if (p.isValid())
            set.append(p);
    }
    if (set.isEmpty())
        return {};
    if (set.size() == 1)
        return set.first();
    return Predicate::andPredicateWithSubpredicates(set);
}

QSet<QString> WBRKTodoGroup::keyPathsForValuesAffectingValueForKey(const QString &key)
{
    if (key == QLatin1String("predicate"))
        return { QStringLiteral("filterPredicate"), QStringLiteral("searchPredicate"),
            QStringLiteral("statusPredicate") };
    return {};
}

Predicate WBRKTodoGroup::searchPredicateForText(const QString &text)
{
    if (text.isEmpty())
        return {};
    return Predicate::predicateWithFormat(
        QStringLiteral("(summary CONTAINS[cd] %@) OR (location CONTAINS[cd] %@) OR (url CONTAINS[cd] %@) OR "
                       "(note CONTAINS[cd] %@)"),
        { text, text, text, text });
}

Predicate WBRKTodoGroup::createSearchPredicate() const
{
    return searchPredicateForText(search());
}
