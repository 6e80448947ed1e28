#include "WABKCategoryAssignment.h"

WABKCategoryAssignment::WABKCategoryAssignment(QStringList offered)
    : m_offered(std::move(offered))
{
    assignNoneOnly();
}

void WABKCategoryAssignment::assignNoneOnly()
{
    m_assigned = {noneId()};
    m_primary = noneId();
}

void WABKCategoryAssignment::add(const QString &id)
{
    if (m_assigned.contains(id))
        return;
    m_assigned << id;
    std::stable_sort(m_assigned.begin(), m_assigned.end(),
                     [this](const QString &a, const QString &b) { return rank(a) < rank(b); });
}

int WABKCategoryAssignment::rank(const QString &id) const
{
    const qsizetype offered = m_offered.indexOf(id);
    return int(offered >= 0 ? offered : m_offered.size() + m_kept.indexOf(id));
}

void WABKCategoryAssignment::load(const QStringList &categoryIds, const QString &primaryId, const QStringList &kept)
{
    m_kept.clear();
    for (const QString &id : kept)
        if (id != noneId() && !m_offered.contains(id) && !m_kept.contains(id))
            m_kept << id;
    m_assigned.clear();
    for (const QString &id : categoryIds) {
        if (id != noneId() && (m_offered.contains(id) || m_kept.contains(id)))
            add(id);
    }
    if (m_assigned.isEmpty()) {
        assignNoneOnly();
        return;
    }
    m_primary = m_assigned.contains(primaryId) ? primaryId : m_assigned.first();
}

void WABKCategoryAssignment::choose(const QString &id)
{
    if (!m_offered.contains(id))
        return;
    if (id == noneId()) {
        assignNoneOnly();
        return;
    }
    m_assigned.removeAll(noneId());
    add(id);
    m_primary = id;
}

void WABKCategoryAssignment::setTicked(const QString &id, bool on)
{
    if (!m_offered.contains(id))
        return;
    if (on) {
        if (id == noneId()) {
            assignNoneOnly();
            return;
        }
        m_assigned.removeAll(noneId());
        if (m_assigned.isEmpty())
            m_primary = id;
        add(id);
        return;
    }
    if (id == noneId())
        return; // the entry goes only when a real category comes
    m_assigned.removeAll(id);
    if (m_assigned.isEmpty())
        assignNoneOnly();
    else if (m_primary == id)
        m_primary = m_assigned.first();
}

void WABKCategoryAssignment::makePrimary(const QString &id)
{
    if (id == noneId() || !m_offered.contains(id))
        return;
    m_assigned.removeAll(noneId());
    add(id);
    m_primary = id;
}

void WABKCategoryAssignment::setOffered(const QStringList &offered, const QStringList &kept)
{
    m_offered = offered;
    const QStringList previous = m_assigned;
    const QString primary = m_primary;
    load(previous, primary, kept);
}

int WABKCategoryAssignment::popupIndex() const
{
    return qMax(0, int(m_offered.indexOf(m_primary)));
}

WABKCategoryAssignment::Save WABKCategoryAssignment::save() const
{
    Save result;
    result.primary = m_primary;
    if (!(m_assigned.size() == 1 && m_assigned.first() == noneId()))
        result.added = m_assigned;
    return result;
}
