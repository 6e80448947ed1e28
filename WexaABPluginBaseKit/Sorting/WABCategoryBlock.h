#pragma once

#include <QVariantList>

#include <functional>

class WABCategorySortDescriptor;

// Filter lists keep their category rows together: the rows, already in the
// list's order, with the category rows taken out, ordered by the category
// descriptor (the category store's order, then its fallback key) and put
// back as one block where the first of them stood.
QVariantList WABGatherCategoryBlock(const QVariantList &sortedRows, const WABCategorySortDescriptor &descriptor,
                                    const std::function<bool(const QVariant &)> &isCategoryRow);
