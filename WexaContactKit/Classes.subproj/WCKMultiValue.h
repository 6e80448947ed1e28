#pragma once

// Additions to the address book's multi-values (ordered, labelled entries
// with one primary entry): lookups by label, differences, cleaning, the
// orderings the contact views use, and the archived forms.
//
// Every operation keeps entry identifiers: copies and reorderings give the
// same entries the same identifiers, since group distribution lists and
// other records refer to entries by identifier.

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Coding.h"

#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {
class KeyedUnarchiver;
}

namespace WCKMultiValue {

using platform::ABMultiValue;
using platform::ABMutableMultiValue;

// The multi-value held by a value, or nullopt.
std::optional<ABMultiValue> fromVariant(const QVariant &value);

QVariant valueForLabel(const ABMultiValue &list, const QString &label);
QString identifierForLabel(const ABMultiValue &list, const QString &label);
// Empty when the list has no primary entry.
QVariant primaryValue(const ABMultiValue &list);
QString primaryLabel(const ABMultiValue &list);

// Appends an entry keeping its identifier when the list does not use it yet
// (a fresh one otherwise) and its label even when that is empty: stored lists
// and peers' archives hold entries without a label, which the editable list's
// own append refuses. Answers the identifier used, empty when the value is
// refused (wrong kind). The first entry of a list becomes primary.
QString appendEntry(ABMutableMultiValue &list, const QVariant &value, const QString &label,
                    const QString &identifier = {});

// The entries of other whose value (as text) equals none of list's values,
// in other's order, with their labels and identifiers.
ABMutableMultiValue differenceWithMultiValue(const ABMultiValue &list, const ABMultiValue &other);
// The same for dates compared by calendar day; nullopt instead of an empty list.
std::optional<ABMutableMultiValue> differenceDateWithMultiValue(const ABMultiValue &list, const ABMultiValue &other);

// Removes entries whose value is empty (text, data, list, map); answers how many.
int clean(ABMutableMultiValue &list);
void clear(ABMutableMultiValue &list);

// Reorderings: the non-primary entries in the order named, the primary entry
// last (still primary).
void rearrangeMultiValue(ABMutableMultiValue &list);
void rearrangeWorkHomeOtherMultiValue(ABMutableMultiValue &list);
void rearrangePhoneWorkHomeOtherMultiValue(ABMutableMultiValue &list);
// By value / by label, localized and case-insensitive, descending.
void rearrangeAphabeticallyMultiValue(ABMutableMultiValue &list);
void rearrangeAphabeticallyLabelsMultiValue(ABMutableMultiValue &list);

// An editable copy with the same identifiers, labels, values and primary entry.
ABMutableMultiValue deepMutableCopy(const ABMultiValue &list);

// Dictionary form ("identifiers", "labels", "values", "primaryIdentifier").
QVariantMap abDictionaryRepresentation(const ABMultiValue &list);
std::optional<ABMultiValue> initWithDictionaryRepresentation(const QVariantMap &dictionary);

// An editable copy of a property dictionary (values are copied; multi-values
// become editable copies with their identifiers).
QVariantMap wckpersonOptimizedDeepMutableCopy(const QVariantMap &dictionary);

} // namespace WCKMultiValue

// A multi-value as an archivable object: keyed ("WCK_identifiers",
// "WCK_labels", "WCK_values", "WCK_primaryIdentifier") or sequential (the
// same four values in that order, for peers).
class WCKMultiValueCoding : public platform::Coding
{
public:
    static constexpr int kMaxEntries = 10000;

    explicit WCKMultiValueCoding(const platform::ABMultiValue &list) : m_list(list) {}

    const platform::ABMultiValue &multiValue() const { return m_list; }

    QString archiveClassName() const override;
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    // Decodes either form; entries are checked (lengths, identifiers, value
    // kinds, count limit) and a bad list fails the archive.
    static platform::CodingPtr decode(platform::KeyedUnarchiver &coder);
    static void registerArchiveClass();
    static QString className();

    // Property dictionaries with multi-values turned into archivable objects
    // and back, for the record archives.
    static QVariantMap encodableDictionary(const QVariantMap &dictionary);
    static QVariantMap decodedDictionary(const QVariantMap &dictionary);

private:
    platform::ABMultiValue m_list;
};
