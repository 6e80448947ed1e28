#pragma once

// The multi-valued property of a phone person as its callers see it: an
// ordered list of (identifier, label, value) entries with one primary entry,
// shaped like the address book's multi-value so that each converts into the
// other. A person keeps the entries as property rows; this object is the
// view built from them (or handed to the person to be written as rows).
//
// Multi-values are shared objects (WCKiPhoneMultiValuePtr): a person keeps
// the very object it was given, so later edits of it show through the
// person's getter until the property is written again.
//
// Argument conditions are assertion failures (WCKiPhoneException).

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <memory>

namespace platform {
class ABMultiValue;
}
class WCKiPhoneMultiValue;
class WCKiPhonePerson;
class WCKiPhoneProperty;

using WCKiPhoneMultiValuePtr = std::shared_ptr<WCKiPhoneMultiValue>;

class WCKiPhoneMultiValue
{
public:
    // The answer of indexForIdentifier for an identifier no entry has.
    static constexpr qint64 NotFound = std::numeric_limits<qint64>::max();

    // An empty multi-value without a type; the first value added gives it one.
    WCKiPhoneMultiValue();
    WCKiPhoneMultiValue(const WCKiPhoneMultiValue &) = delete;
    WCKiPhoneMultiValue &operator=(const WCKiPhoneMultiValue &) = delete;

    static WCKiPhoneMultiValuePtr create();
    // The entries, primary entry and type of another multi-value (a type of
    // 0 is an assertion failure).
    static WCKiPhoneMultiValuePtr initWithMultiValue(const WCKiPhoneMultiValue &other);
    static WCKiPhoneMultiValuePtr initWithMultiValue(const platform::ABMultiValue &other);
    // The entries of property rows in the order of their index; the type is
    // the kind of the first value (the rows' own type only when that kind is
    // 0). No rows, or no type, is an assertion failure. Its entries were
    // appended one by one, so it has changed.
    static WCKiPhoneMultiValuePtr initWithPersistentValues(const QList<WCKiPhoneProperty *> &rows);
    static WCKiPhoneMultiValuePtr initWithPerson(const WCKiPhonePerson *person, const QString &persistentMultiValueKeyPath);
    // A new multi-value with the same entries and primary entry; its type is
    // the kind of its last value and it has not changed.
    WCKiPhoneMultiValuePtr copy() const;

    // The multi-value a QVariant holds (phone multi-values travel in
    // QVariants as WCKiPhoneMultiValuePtr), or nullptr.
    static WCKiPhoneMultiValuePtr fromVariant(const QVariant &value);
    static QVariant toVariant(const WCKiPhoneMultiValuePtr &multiValue);
    // The phone multi-value a QVariant holds, or one made from the address
    // book multi-value it holds; nullptr for anything else.
    static WCKiPhoneMultiValuePtr fromAnyMultiValue(const QVariant &value);
    // The address book form: same identifiers, labels, values and primary entry.
    platform::ABMultiValue toABMultiValue() const;

    // Reading; an index at or past count() is an assertion failure.
    qint64 count() const { return m_identifiers.size(); }
    QVariant valueAtIndex(qint64 index) const;
    QString labelAtIndex(qint64 index) const;
    QString identifierAtIndex(qint64 index) const;
    qint64 indexForIdentifier(const QString &identifier) const;
    QString primaryIdentifier() const { return m_primaryIdentifier; }
    QVariant primaryValue() const;
    QString primaryLabel() const;
    qint64 propertyType() const { return m_propertyType; }
    QStringList allIdentifiers() const { return m_identifiers; }
    QVariantList values() const { return m_values; }
    QStringList labels() const { return m_labels; }
    QString description() const;

    // Changes; each sets hasChanged. A value whose kind differs from the
    // multi-value's type raises an invalid-argument exception and is not added.
    QString addValue(const QVariant &value, const QString &label);
    QString insertValue(const QVariant &value, const QString &label, qint64 index);
    bool removeValueAndLabelAtIndex(qint64 index);
    bool replaceValueAtIndex(qint64 index, const QVariant &value);
    bool replaceLabelAtIndex(qint64 index, const QString &label);
    // NO (and no change) when no entry has the identifier.
    bool setPrimaryIdentifier(const QString &identifier);

    // Groups the entries by the given labels, in that order, keeping their
    // order within a label; entries of other labels follow as they were.
    void _sortLabelsUsing(const QStringList &labels);
    void _moveContentsAt(qint64 from, qint64 to);
    // Appends keeping the identifier, without type check; the first entry of
    // a multi-value without entries gives it the kind of its value as type.
    void _appendValue(const QVariant &value, const QString &label, const QString &identifier);

    bool hasChanged() const { return m_hasChanged; }
    void setHasChanged(bool changed) { m_hasChanged = changed; }

    // Same entries (identifiers, labels, values) and primary identifier.
    bool isEqualTo(const WCKiPhoneMultiValue &other) const;

    // The property type code of a value's kind: 1 string, 2 integer, 3 real,
    // 4 date, 5 array, 6 dictionary, 7 data, 0 anything else (booleans too).
    static qint64 typeOfValue(const QVariant &value);

private:
    void checkValueKind(const QVariant &value);

    QStringList m_identifiers;
    QStringList m_labels;
    QVariantList m_values;
    bool m_hasArrays = false;
    QString m_primaryIdentifier;
    qint64 m_propertyType = 0;
    bool m_hasChanged = false;
};

Q_DECLARE_METATYPE(WCKiPhoneMultiValuePtr)
