#include "WABFilterArrayController.h"

#include "WABCategoryBlock.h"

#include "WBRKCalendarElementGroup.h"

#include "platform/foundation/SortDescriptor.h"

WABFilterArrayController::WABFilterArrayController(WABFilterKind kind, QObject *parent)
    : WABArrayController(parent)
    , m_categorySortDescriptor(QStringLiteral("reference"), true, kind == WABFilterKind::Tasks ? 4 : 16)
{
    m_categorySortDescriptor.setFallbackComparisonKey(QStringLiteral("name"));
}

WABFilterArrayController::~WABFilterArrayController() = default;

QVariantList WABFilterArrayController::arrangeObjects(const QVariantList &objects) const
{
    using platform::SortDescriptor;
    // Not a function-local static: the rows are rearranged when a store is
    // torn down at exit, after such a static would already be destroyed.
    const QList<SortDescriptor> rowOrder { SortDescriptor(QStringLiteral("order"), false),
                                           SortDescriptor(QStringLiteral("reference"), false),
                                           SortDescriptor(QStringLiteral("name"), true) };
    return WABGatherCategoryBlock(SortDescriptor::sortedArray(objects, rowOrder), m_categorySortDescriptor,
                                  [](const QVariant &row) {
                                      auto *group = qobject_cast<WBRKCalendarElementGroup *>(row.value<QObject *>());
                                      return group && group->order() == 2;
                                  });
}

void WABFilterArrayController::setContent(const QVariantList &content)
{
    WABArrayController::setContent(arrangeObjects(content));
}

void WABFilterArrayController::rearrange()
{
    setContent(content());
}
