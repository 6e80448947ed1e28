#pragma once

#include <QFlags>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

// How strings are compared; the other kinds of value ignore these.
enum class ComparisonOption {
    None = 0,
    CaseInsensitive = 0x1,       // [c]: case folded
    DiacriticInsensitive = 0x2,  // [d]: combining marks dropped after NFD
    Localized = 0x4,             // collation of the current locale
    Numeric = 0x8,               // digit runs compared by value ("a2" < "a10")
};
Q_DECLARE_FLAGS(ComparisonOptions, ComparisonOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(ComparisonOptions)

// One ordering of values for predicates and sort descriptors:
// numbers (and booleans) by value, strings by text (with the options),
// dates and times by moment, lists element by element then by length,
// object pointers by identity (equal or unordered).
// Answers <0, 0 or >0, or nothing when the two cannot be ordered: one of them
// nil (nil == nil answers 0), or kinds that do not compare (string vs number).
std::optional<int> compareValues(const QVariant &a, const QVariant &b,
                                 ComparisonOptions options = ComparisonOption::None);

// Equality in the sense of compareValues(a, b) == 0.
bool valuesEqual(const QVariant &a, const QVariant &b,
                 ComparisonOptions options = ComparisonOption::None);

// Folds a string for [c]/[d] comparisons (case fold, strip combining marks).
QString foldString(const QString &text, ComparisonOptions options);

// Whether a value is nil: an invalid QVariant, a null QVariant of a pointer
// type or a null object pointer.
bool isNil(const QVariant &value);

// Whether a value is a number (booleans count, as in comparisons).
bool isNumberValue(const QVariant &value);

} // namespace platform
