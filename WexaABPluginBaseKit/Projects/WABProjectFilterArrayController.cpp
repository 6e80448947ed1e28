#include "WABProjectFilterArrayController.h"

#include "WABCategoryBlock.h"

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
    return WABGatherCategoryBlock(platform::SortDescriptor::sortedArray(objects, m_rowSortDescriptors),
                                  m_categorySortDescriptor, [](const QVariant &row) { return orderOf(row) == 2; });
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
