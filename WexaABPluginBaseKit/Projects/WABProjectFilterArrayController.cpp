#include "WABProjectFilterArrayController.h"

#include "WABProjectGroup.h"

namespace {

int orderOf(const QVariant &row)
{
    auto *group = qobject_cast<WABProjectGroup *>(row.value<QObject *>());
    return group ? group->order() : 0;
}

} // namespace

WABProjectFilterArrayController::WABProjectFilterArrayController(QObject *parent)
    : platform::ArrayController(parent), m_categorySortDescriptor(QStringLiteral("reference"), true, 64)
{
    m_categorySortDescriptor.setFallbackComparisonKey(QStringLiteral("name"));
}

WABProjectFilterArrayController::~WABProjectFilterArrayController() = default;

void WABProjectFilterArrayController::setRowSortDescriptors(const QList<platform::SortDescriptor> &descriptors)
{
    m_rowSortDescriptors = descriptors;
    rearrange();
}

QVariantList WABProjectFilterArrayController::arrangeObjects(const QVariantList &objects) const
{
    QVariantList arranged = platform::SortDescriptor::sortedArray(objects, m_rowSortDescriptors);
    QVariantList categories;
    qsizetype firstAt = -1;
    QVariantList others;
    for (const QVariant &row : std::as_const(arranged)) {
        if (orderOf(row) == 2) {
            if (firstAt < 0)
                firstAt = others.size();
            categories.append(row);
        } else {
            others.append(row);
        }
    }
    if (categories.isEmpty())
        return arranged;
    const QVariantList block = m_categorySortDescriptor.sortedArray(categories);
    QVariantList result = others.mid(0, firstAt);
    result += block;
    result += others.mid(firstAt);
    return result;
}

void WABProjectFilterArrayController::setContent(const QVariantList &content)
{
    m_rows = content;
    platform::ArrayController::setContent(arrangeObjects(content));
}

void WABProjectFilterArrayController::rearrange()
{
    setContent(m_rows);
}
