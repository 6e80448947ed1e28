#pragma once

// A search over records: either one test of a property (optionally limited
// to entries of a label and to a key of dictionary values) or a conjunction
// (kABSearchAnd / kABSearchOr) of other elements. Value type.

#include <QSharedPointer>
#include <QVariant>

#include <optional>

namespace platform {

class ABRecord;

class ABSearchElement
{
public:
    ABSearchElement() = default;

    // recordClass is "ABPerson", "ABGroup" or "ABSmartGroup"; a record of
    // another class never matches (smart groups match the "ABGroup" class).
    static ABSearchElement searchElementForProperty(const QString &recordClass, const QString &property,
                                                    const QString &label, const QString &key,
                                                    const QVariant &value, int comparison);
    static ABSearchElement searchElementForConjunction(int conjunction, const QList<ABSearchElement> &children);

    bool isNull() const { return !d; }
    bool matchesRecord(const ABRecord *record) const;

    // Stored form (plain maps and lists of basic values).
    QVariantMap toMap() const;
    static std::optional<ABSearchElement> fromMap(const QVariantMap &map, int depth = 0);

    // Decides one comparison between a stored value and the searched value.
    static bool compareValues(const QVariant &stored, const QVariant &searched, int comparison);

private:
    struct Data;
    QSharedPointer<const Data> d;
};

} // namespace platform
