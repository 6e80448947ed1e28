#include "platform/foundation/SortDescriptor.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/ValueComparison.h"
#include "platform/foundation/ValueComparison_p.h"

#include <QDateTime>

#include <algorithm>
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

QVariantList SortDescriptor::sortedArray(const QVariantList &objects, const QList<SortDescriptor> &descriptors)
{
    // Each object's sort values are read once, not at every comparison; the
    // descriptors then compare those values (an empty key compares the value
    // itself).
    QList<SortDescriptor> byValue = descriptors;
    for (SortDescriptor &descriptor : byValue)
        descriptor.key.clear();
    struct Entry {
        qsizetype index;
        QVariantList values;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(objects.size()));
    for (qsizetype i = 0; i < objects.size(); ++i) {
        Entry entry{i, {}};
        entry.values.reserve(descriptors.size());
        for (const SortDescriptor &descriptor : descriptors)
            entry.values.append(descriptor.key.isEmpty() ? objects[i] : valueForKeyPath(objects[i], descriptor.key));
        entries.push_back(std::move(entry));
    }
    // A key whose values are all strings is compared on strings prepared
    // once per object (folded, or the collation's sort key) instead of
    // folding and collating both strings at every comparison.
    std::vector<std::vector<PreparedString>> prepared(std::size_t(descriptors.size()));
    for (qsizetype d = 0; d < descriptors.size(); ++d) {
        const bool strings = std::all_of(entries.cbegin(), entries.cend(), [d](const Entry &entry) {
            return entry.values[d].typeId() == QMetaType::QString;
        });
        if (!strings || entries.size() < 2)
            continue;
        const ComparisonOptions options = optionsFor(descriptors[d].comparison);
        std::vector<PreparedString> &column = prepared[std::size_t(d)];
        column.reserve(entries.size());
        for (const Entry &entry : entries)
            column.emplace_back(entry.values[d].toString(), options);
    }
    // Likewise a key whose values are all dates (or nil) is compared on each
    // date's moment, read once: nil first, then the moments in order, as
    // compareObject orders them.
    std::vector<std::vector<std::optional<qint64>>> moments(std::size_t(descriptors.size()));
    for (qsizetype d = 0; d < descriptors.size(); ++d) {
        if (!prepared[std::size_t(d)].empty() || entries.size() < 2)
            continue;
        const auto isDateOrNil = [d](const Entry &entry) {
            const int type = entry.values[d].typeId();
            return type == QMetaType::QDateTime || type == QMetaType::QDate || isNil(entry.values[d]);
        };
        if (!std::all_of(entries.cbegin(), entries.cend(), isDateOrNil))
            continue;
        std::vector<std::optional<qint64>> &column = moments[std::size_t(d)];
        column.reserve(entries.size());
        for (const Entry &entry : entries) {
            const QVariant &value = entry.values[d];
            if (isNil(value))
                column.emplace_back();
            else if (value.typeId() == QMetaType::QDate)
                column.emplace_back(value.toDate().startOfDay().toMSecsSinceEpoch());
            else
                column.emplace_back(value.toDateTime().toMSecsSinceEpoch());
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [&byValue, &prepared, &moments](const Entry &a, const Entry &b) {
        for (qsizetype i = 0; i < byValue.size(); ++i) {
            const std::vector<PreparedString> &column = prepared[std::size_t(i)];
            const std::vector<std::optional<qint64>> &times = moments[std::size_t(i)];
            int result;
            if (!column.empty()) {
                result = column[std::size_t(a.index)].compare(column[std::size_t(b.index)]);
                result = byValue[i].ascending ? result : -result;
            } else if (!times.empty()) {
                const std::optional<qint64> &x = times[std::size_t(a.index)], &y = times[std::size_t(b.index)];
                if (!x || !y)
                    result = !x == !y ? 0 : (!x ? -1 : 1);
                else
                    result = *x < *y ? -1 : (*x > *y ? 1 : 0);
                result = byValue[i].ascending ? result : -result;
            } else {
                result = byValue[i].compareObject(a.values[i], b.values[i]);
            }
            if (result)
                return result < 0;
        }
        return false;
    });
    QVariantList sorted;
    sorted.reserve(objects.size());
    for (const Entry &entry : entries)
        sorted.append(objects[entry.index]);
    return sorted;
}

} // namespace platform
