#pragma once

// An ordered list of (identifier, label, value) entries with one primary
// entry: phones, e-mail addresses, postal addresses, dates and the like.
// ABMultiValue is a value type (implicitly shared); ABMutableMultiValue adds
// the edits. Copies, mutable copies and reorderings keep every identifier:
// other records (group distribution lists) refer to entries by identifier.

#include <QMetaType>
#include <QSharedDataPointer>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {

class ABMutableMultiValue;

class ABMultiValue
{
public:
    ABMultiValue();
    ABMultiValue(const ABMultiValue &);
    ABMultiValue &operator=(const ABMultiValue &);
    ~ABMultiValue();

    // The four-part form: equal-length identifier, label and value lists plus
    // the primary identifier (empty for none). Answers nullopt when the
    // lists differ in length or an identifier is empty or repeated.
    static std::optional<ABMultiValue> fromParts(const QStringList &identifiers, const QStringList &labels,
                                                 const QVariantList &values, const QString &primaryIdentifier,
                                                 int propertyType = 0);
    // The dictionary form with the keys "identifiers", "labels", "values"
    // and "primaryIdentifier".
    static std::optional<ABMultiValue> fromDictionary(const QVariantMap &dictionary);
    QVariantMap dictionary() const;

    // A QVariant holding either class.
    static std::optional<ABMultiValue> fromVariant(const QVariant &value);
    static bool isMultiValue(const QVariant &value);
    QVariant toVariant() const;

    int count() const;
    bool isEmpty() const { return count() == 0; }
    QVariant valueAtIndex(int index) const;       // empty QVariant when out of range
    QString labelAtIndex(int index) const;
    QString identifierAtIndex(int index) const;
    int indexForIdentifier(const QString &identifier) const; // -1 when absent
    QString primaryIdentifier() const;
    QVariant primaryValue() const;
    QString primaryLabel() const;
    // kABMulti...Property of the values (0 while empty and untyped).
    int propertyType() const;

    QStringList identifiers() const;
    QStringList labels() const;
    QVariantList values() const;

    ABMutableMultiValue mutableCopy() const;

    bool operator==(const ABMultiValue &other) const;
    bool operator!=(const ABMultiValue &other) const { return !(*this == other); }

    // Property type of a single value (kABStringProperty, ...), 0 for none.
    static int typeOfValue(const QVariant &value);

protected:
    struct Data;
    QSharedDataPointer<Data> d;
};

class ABMutableMultiValue : public ABMultiValue
{
public:
    ABMutableMultiValue() = default;
    explicit ABMutableMultiValue(const ABMultiValue &other) : ABMultiValue(other) {}

    // Each answers the new entry's identifier (a fresh UUID string), or an
    // empty string when refused (empty label, invalid value, wrong type,
    // index out of range). The first entry added becomes primary.
    QString addValue(const QVariant &value, const QString &label);
    QString insertValue(const QVariant &value, const QString &label, int index);
    // Appends keeping a given identifier (refused when it is already used).
    bool appendValue(const QVariant &value, const QString &label, const QString &identifier);
    bool removeValueAndLabelAtIndex(int index);
    bool replaceValueAtIndex(int index, const QVariant &value);
    bool replaceLabelAtIndex(int index, const QString &label);
    bool setPrimaryIdentifier(const QString &identifier);
    // Leaves the list without a primary entry; the next entry added then
    // becomes primary, as the first one does.
    void clearPrimaryIdentifier();
    // Moves one entry; identifiers and the primary entry stay as they are.
    bool moveIndex(int from, int to);
    void removeAll();
};

} // namespace platform

// Only a shared pointer inside: a QVariant holds either class in place rather
// than in a block of its own.
Q_DECLARE_TYPEINFO(platform::ABMultiValue, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(platform::ABMutableMultiValue, Q_RELOCATABLE_TYPE);

Q_DECLARE_METATYPE(platform::ABMultiValue)
Q_DECLARE_METATYPE(platform::ABMutableMultiValue)
