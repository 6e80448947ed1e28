#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/ObjectSort.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/ValueComparison.h"
#include "platform/foundation/ValueComparison_p.h"

#include <QDateTime>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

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

namespace {

// One descriptor's values of every object, read when a comparison first
// needs them: a later key is read only if an earlier one leaves two objects
// equal (a unique title never reaches the tie-breaking key).
class SortColumn
{
public:
    // Without a comparison of the objects, by their values.
    SortColumn(const QVariantList &objects, const SortDescriptor &descriptor, const ObjectComparison *objectOrder)
        : m_objects(objects), m_descriptor(descriptor), m_objectOrder(objectOrder && *objectOrder ? objectOrder : nullptr)
    {
        m_byValue.key.clear();
    }

    // <0, 0 or >0 in the descriptor's direction, as compareObject orders the
    // objects' values.
    int compare(qsizetype a, qsizetype b)
    {
        if (m_objectOrder)
            return (*m_objectOrder)(m_objects[a], m_objects[b]);
        if (!m_read)
            read();
        int result;
        if (!m_prepared.empty()) {
            result = m_prepared[std::size_t(a)].compare(m_prepared[std::size_t(b)]);
        } else if (!m_moments.empty()) {
            const std::optional<qint64> &x = m_moments[std::size_t(a)], &y = m_moments[std::size_t(b)];
            if (!x || !y)
                result = !x == !y ? 0 : (!x ? -1 : 1);
            else
                result = *x < *y ? -1 : (*x > *y ? 1 : 0);
        } else {
            return m_byValue.compareObject(m_values[a], m_values[b]);
        }
        return m_descriptor.ascending ? result : -result;
    }

private:
    void read()
    {
        m_read = true;
        m_values = m_descriptor.key.isEmpty() ? m_objects : valuesForKeyPath(m_objects, m_descriptor.key);
        // Values that are all strings are compared prepared once per object
        // (folded, or the collation's sort key) instead of folding and
        // collating both strings at every comparison.
        if (std::all_of(m_values.cbegin(), m_values.cend(),
                        [](const QVariant &value) { return value.typeId() == QMetaType::QString; })) {
            const ComparisonOptions options = optionsFor(m_descriptor.comparison);
            m_prepared.reserve(std::size_t(m_values.size()));
            for (const QVariant &value : std::as_const(m_values))
                m_prepared.emplace_back(value.toString(), options);
            return;
        }
        // Likewise values that are all dates (or nil) compare each date's
        // moment, read once: nil first, then the moments in order.
        const auto isDateOrNil = [](const QVariant &value) {
            const int type = value.typeId();
            return type == QMetaType::QDateTime || type == QMetaType::QDate || isNil(value);
        };
        if (!std::all_of(m_values.cbegin(), m_values.cend(), isDateOrNil))
            return;
        m_moments.reserve(std::size_t(m_values.size()));
        for (const QVariant &value : std::as_const(m_values)) {
            if (isNil(value))
                m_moments.emplace_back();
            else if (value.typeId() == QMetaType::QDate)
                m_moments.emplace_back(value.toDate().startOfDay().toMSecsSinceEpoch());
            else
                m_moments.emplace_back(value.toDateTime().toMSecsSinceEpoch());
        }
    }

    const QVariantList &m_objects;
    const SortDescriptor &m_descriptor;
    const ObjectComparison *m_objectOrder;
    SortDescriptor m_byValue = m_descriptor; // compares values already read
    bool m_read = false;
    QVariantList m_values;
    std::vector<PreparedString> m_prepared;
    std::vector<std::optional<qint64>> m_moments;
};

} // namespace

QVariantList SortDescriptor::sortedArray(const QVariantList &objects, const QList<SortDescriptor> &descriptors)
{
    return platform::sortedArray(objects, descriptors, {});
}

QVariantList sortedArray(const QVariantList &objects, const QList<SortDescriptor> &descriptors,
                         const std::vector<ObjectComparison> &comparisons)
{
    if (objects.size() < 2 || descriptors.isEmpty())
        return objects;
    // Each object's values are read once, not at every comparison, and only
    // for the keys the comparisons reach; the objects' places are sorted.
    std::vector<SortColumn> columns;
    columns.reserve(std::size_t(descriptors.size()));
    for (qsizetype i = 0; i < descriptors.size(); ++i)
        columns.emplace_back(objects, descriptors[i],
                             std::size_t(i) < comparisons.size() ? &comparisons[std::size_t(i)] : nullptr);
    std::vector<qsizetype> order(std::size_t(objects.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&columns](qsizetype a, qsizetype b) {
        for (SortColumn &column : columns)
            if (const int result = column.compare(a, b))
                return result < 0;
        return false;
    });
    QVariantList sorted;
    sorted.reserve(objects.size());
    for (const qsizetype index : order)
        sorted.append(objects[index]);
    return sorted;
}

} // namespace platform
