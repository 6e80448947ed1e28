#include "WABCategoryArrayController.h"

#include "WABCategory.h"

#include <algorithm>

void WABCategoryArrayController::setContent(const QList<WABCategory *> &content)
{
    m_content = content;
    rearrangeObjects();
}

void WABCategoryArrayController::addObject(WABCategory *category)
{
    if (category && !m_content.contains(category)) {
        m_content.append(category);
        rearrangeObjects();
    }
}

void WABCategoryArrayController::removeObject(WABCategory *category)
{
    if (m_content.removeAll(category) > 0)
        rearrangeObjects();
}

void WABCategoryArrayController::setSorter(const WABCategorySorter &sorter)
{
    m_sorter = sorter;
    m_descending = false;
    rearrangeObjects();
}

void WABCategoryArrayController::setDescending(bool descending)
{
    if (m_descending == descending)
        return;
    m_descending = descending;
    rearrangeObjects();
}

qsizetype WABCategoryArrayController::indexOfArrangedObject(const WABCategory *category) const
{
    return m_arranged.indexOf(category);
}

void WABCategoryArrayController::rearrangeObjects()
{
    m_arranged = m_content;
    m_arranged.removeIf([](WABCategory *category) { return !category || category->isDeleted(); });
    m_sorter.sort(m_arranged);
    if (m_descending) {
        // The sorter put "No Category" first: the rest turns round.
        const bool noneFirst = !m_arranged.isEmpty() && m_arranged.first()->isNoneCategory();
        std::reverse(m_arranged.begin() + (noneFirst ? 1 : 0), m_arranged.end());
    }
    Q_EMIT arrangedObjectsChanged();
}

void WABCategoryArrayController::moveObjectsInArrangedObjectsFromIndexes(const QList<qsizetype> &rows,
                                                                         qsizetype destination)
{
    QList<qsizetype> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QList<WABCategory *> objects = m_arranged;
    QList<WABCategory *> moved;
    for (qsizetype row : std::as_const(sorted)) {
        if (row >= 0 && row < objects.size())
            moved.append(objects.at(row));
    }
    // Rows above the destination that leave shift it up by one each.
    const qsizetype above = std::count_if(sorted.begin(), sorted.end(),
                                          [&](qsizetype row) { return row >= 0 && row < destination; });
    for (WABCategory *category : std::as_const(moved))
        objects.removeOne(category);
    qsizetype at = std::clamp<qsizetype>(destination - above, 0, objects.size());
    for (WABCategory *category : std::as_const(moved))
        objects.insert(at++, category);
    // "No Category" stays first whatever was dropped above it.
    const auto none = std::find_if(objects.begin(), objects.end(),
                                   [](WABCategory *category) { return category->isNoneCategory(); });
    if (none != objects.end() && none != objects.begin())
        std::rotate(objects.begin(), none, none + 1);
    for (qsizetype position = 0; position < objects.size(); ++position)
        objects.at(position)->setIndex(qint16(position));
    rearrangeObjects();
}
