#pragma once

#include <QHash>
#include <QString>

#include <functional>

// The order of the record sort functions over keys: the records (or record
// dictionaries) are looked up in the context; two found ones compare with
// `first`, then by unique id; a key with a record comes before a key without
// one; keys without records are equivalent.
template <class Value, class Compare>
int WCMKCompareUsingUID(const QString &a, const QString &b, const QHash<QString, Value> &context,
    Compare first, const std::function<QString(const Value &)> &uid)
{
    const auto ia = context.constFind(a);
    const auto ib = context.constFind(b);
    const bool hasA = ia != context.cend();
    const bool hasB = ib != context.cend();
    if (hasA && hasB) {
        if (const int result = first(*ia, *ib))
            return result;
    } else if (hasA) {
        return -1;
    } else if (hasB) {
        return 1;
    } else {
        return 0;
    }
    const int result = uid(*ia).compare(uid(*ib));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}
