#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace platform {

// Orders objects by the value of a key path. Nil sorts before every value
// when ascending (after, descending).
struct SortDescriptor
{
    enum Comparison {
        Default,                  // numbers by value, strings literally (case-sensitive)
        CaseInsensitive,
        LocalizedCaseInsensitive, // the current locale's collation, case ignored
        LocalizedStandard,        // as a file browser: localized, case ignored, digits by value
    };

    QString key;
    bool ascending = true;
    Comparison comparison = Default;

    SortDescriptor() = default;
    SortDescriptor(const QString &key, bool ascending = true, Comparison comparison = Default)
        : key(key), ascending(ascending), comparison(comparison) {}

    // This descriptor's order of the two objects' values: <0, 0, >0.
    int compareObject(const QVariant &a, const QVariant &b) const;

    // The first descriptor that tells the objects apart decides.
    static int compare(const QVariant &a, const QVariant &b, const QList<SortDescriptor> &descriptors);

    // A stable sort of the objects by the descriptors.
    static QVariantList sortedArray(const QVariantList &objects, const QList<SortDescriptor> &descriptors);
};

} // namespace platform
