#include "platform/foundation/SortDescriptor.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/ValueComparison.h"

#include <algorithm>

namespace platform {

namespace {

ComparisonOptions optionsFor(SortDescriptor::Comparison comparison)
{
    switch (comparison) {
    case SortDescriptor::Default:
        return ComparisonOption::None;
    case SortDescriptor::CaseInsensitive:
        return ComparisonOption::CaseInsensitive;
    case SortDescriptor::LocalizedCaseInsensitive:
        return ComparisonOption::Localized | ComparisonOption::CaseInsensitive;
    case SortDescriptor::LocalizedStandard:
        return ComparisonOption::Localized | ComparisonOption::CaseInsensitive | ComparisonOption::Numeric;
    }
    return ComparisonOption::None;
}

} // namespace

int SortDescriptor::compareObject(const QVariant &a, const QVariant &b) const
{
    const QVariant x = key.isEmpty() ? a : valueForKeyPath(a, key);
    const QVariant y = key.isEmpty() ? b : valueForKeyPath(b, key);
    int result = 0;
    const bool xNil = isNil(x), yNil = isNil(y);
    if (xNil || yNil) {
        result = xNil == yNil ? 0 : (xNil ? -1 : 1);
    } else if (const auto order = compareValues(x, y, optionsFor(comparison))) {
        result = *order;
    } else {
        // Values that do not compare (a string and a number) are kept apart
        // by kind, so the order is still total.
        result = x.typeId() < y.typeId() ? -1 : (x.typeId() > y.typeId() ? 1 : 0);
    }
    return ascending ? result : -result;
}

int SortDescriptor::compare(const QVariant &a, const QVariant &b, const QList<SortDescriptor> &descriptors)
{
    for (const SortDescriptor &descriptor : descriptors)
        if (const int result = descriptor.compareObject(a, b))
            return result;
    return 0;
}

QVariantList SortDescriptor::sortedArray(const QVariantList &objects, const QList<SortDescriptor> &descriptors)
{
    QVariantList sorted = objects;
    std::stable_sort(sorted.begin(), sorted.end(), [&descriptors](const QVariant &a, const QVariant &b) {
        return compare(a, b, descriptors) < 0;
    });
    return sorted;
}

} // namespace platform
