#pragma once

#include "platform/foundation/SortDescriptor.h"

#include <QVariantList>

#include <functional>
#include <vector>

namespace platform {

// Orders two objects themselves, already in its descriptor's direction:
// <0, 0 or >0.
using ObjectComparison = std::function<int(const QVariant &a, const QVariant &b)>;

// SortDescriptor::sortedArray, where the descriptor at an index that has a
// comparison in `comparisons` orders the objects with it in place of its
// key's values (a missing or empty entry: the values, read once per object).
QVariantList sortedArray(const QVariantList &objects, const QList<SortDescriptor> &descriptors,
                         const std::vector<ObjectComparison> &comparisons);

} // namespace platform
