#include "WABCategoryPanelModel.h"

#include <algorithm>

WABCategoryPanelModel::WABCategoryPanelModel(Categories categories)
    : m_categories(std::move(categories))
{
}

void WABCategoryPanelModel::reload(const QList<WABCategoryPanelRecordPtr> &records)
{
    m_records = records;
    m_records.removeAll(nullptr);
    if (m_records.isEmpty()) {
        // No kind without a selection; the rows stay until the categories change.
        m_type = 0;
        tally();
        return;
    }
    m_type = m_records.last()->categoryType();
    reloadCategories();
}

void WABCategoryPanelModel::reloadCategories()
{
    m_rows = m_categories ? m_categories(m_type) : QList<Category>();
    tally();
}

void WABCategoryPanelModel::clear()
{
    m_records.clear();
    tally();
}

void WABCategoryPanelModel::tally()
{
    m_tallies.clear();
    m_uncategorised = 0;
    for (const Category &category : std::as_const(m_rows))
        m_tallies.insert(category.uniqueId, Tally());
    for (const WABCategoryPanelRecordPtr &record : std::as_const(m_records)) {
        bool categorised = false;
        const QSet<QString> ids = record->categoryIds();
        for (const QString &id : ids) {
            if (id == noneId)
                continue;
            const auto found = m_tallies.find(id);
            if (found == m_tallies.end())
                continue;
            ++found->holding;
            categorised = true;
        }
        if (!categorised)
            ++m_uncategorised;
        const auto primary = m_tallies.find(record->primaryCategoryId());
        if (primary != m_tallies.end())
            primary->primary = true;
    }
}

bool WABCategoryPanelModel::carries(const WABCategoryPanelRecordPtr &record, const QString &uniqueId) const
{
    const QSet<QString> ids = record->categoryIds();
    if (uniqueId != noneId)
        return ids.contains(uniqueId);
    // A record carries "No Category" when none of its ids names a category
    // of the list.
    return std::none_of(ids.begin(), ids.end(), [this](const QString &id) {
        return id != noneId && std::any_of(m_rows.begin(), m_rows.end(),
                                           [&](const Category &category) { return category.uniqueId == id; });
    });
}

WABCategoryPanelModel::State WABCategoryPanelModel::state(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_records.isEmpty())
        return State::Off;
    const QString &id = m_rows.at(row).uniqueId;
    const qsizetype holding = id == noneId ? m_uncategorised : m_tallies.value(id).holding;
    if (holding == 0)
        return State::Off;
    return holding == m_records.size() ? State::On : State::Mixed;
}

bool WABCategoryPanelModel::isEnabled(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_records.isEmpty())
        return false;
    const WABCategoryPanelRecordPtr &any = m_records.first();
    if (!any->canChangeCategories())
        return false;
    return !(m_rows.at(row).uniqueId == noneId && carries(any, noneId));
}

bool WABCategoryPanelModel::isPrimary(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return false;
    return m_tallies.value(m_rows.at(row).uniqueId).primary;
}

void WABCategoryPanelModel::setChecked(int row, bool checked)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QString id = m_rows.at(row).uniqueId;
    for (const WABCategoryPanelRecordPtr &record : std::as_const(m_records)) {
        if (!record->canChangeCategories())
            continue;
        if (!checked) {
            record->removeCategoriesIds({ id });
        } else if (id == noneId) {
            record->removeCategoriesIds(record->categoryIds());
        } else {
            record->removeCategoriesIds({ noneId });
            record->addCategoriesIds({ id });
        }
    }
    tally();
}

void WABCategoryPanelModel::setPrimary(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    for (const WABCategoryPanelRecordPtr &record : std::as_const(m_records)) {
        if (record->canChangeCategories())
            record->setPrimaryCategoryId(m_rows.at(row).uniqueId);
    }
    tally();
}
