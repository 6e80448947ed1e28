#pragma once

#include "platform/foundation/ValueComparison.h"

#include <QCollatorSortKey>

#include <optional>

namespace platform {

// A string made ready for many comparisons under one set of options, as a
// sort needs: folded once and, where the options collate, turned into the
// collation's sort key, so each comparison is a byte comparison. Two prepared
// strings compare as compareValues compares the strings themselves.
class PreparedString
{
public:
    PreparedString(const QString &text, ComparisonOptions options);
    // <0, 0 or >0; both prepared under the same options.
    int compare(const PreparedString &other) const;

private:
    QString m_folded;
    std::optional<QCollatorSortKey> m_key;
};

} // namespace platform
