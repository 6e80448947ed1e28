#include "WABCategoryBlock.h"

#include "WABCategorySortDescriptor.h"

QVariantList WABGatherCategoryBlock(const QVariantList &sortedRows, const WABCategorySortDescriptor &descriptor,
                                    const std::function<bool(const QVariant &)> &isCategoryRow)
{
    QVariantList categories;
    QVariantList others;
    qsizetype firstAt = -1;
    for (const QVariant &row : sortedRows) {
        if (isCategoryRow(row)) {
            if (firstAt < 0)
                firstAt = others.size();
            categories.append(row);
        } else {
            others.append(row);
        }
    }
    if (categories.isEmpty())
        return sortedRows;
    QVariantList result = others.mid(0, firstAt);
    result += descriptor.sortedArray(categories);
    result += others.mid(firstAt);
    return result;
}
