#pragma once

// The orderings shared by the contact library's sort functions.

#include <QCollator>
#include <QString>
#include <QVariant>

#include <optional>

// -1, 0 or 1: localized comparison ignoring case.
int WCKLocalizedCaseInsensitiveCompare(const QString &a, const QString &b);
// What a text sorts by under WCKLocalizedCaseInsensitiveCompare, made once
// so that a sort of many texts compares keys instead of running the
// collator on every comparison.
struct WCKTextSortKey
{
    // The collator's key (the root collation's in the C locale).
    QCollatorSortKey collation;
    // The text, for the tie-break ignoring case.
    QString text;
};
WCKTextSortKey WCKMakeTextSortKey(const QString &text);
// -1, 0 or 1, as WCKLocalizedCaseInsensitiveCompare orders the texts of the keys.
int WCKCompareTextSortKeys(const WCKTextSortKey &a, const WCKTextSortKey &b);
// Texts as above; other values (dates, numbers) by value; 0 when they cannot be ordered.
int WCKCompareValues(const QVariant &a, const QVariant &b);
// -1, 0 or 1: plain (literal) comparison of two texts, the tie-break by unique id.
int WCKCompareStrings(const QString &a, const QString &b);
// Whether text contains part, ignoring case and diacritics.
bool WCKContainsIgnoringCaseAndDiacritics(const QString &text, const QString &part);
// Whether a value is a missing one: nil, or an empty text, list or map.
bool WCKIsEmptyValue(const QVariant &value);

// Groups by name: two names by localized case-insensitive order, a named
// group before an unnamed one, then the unique ids.
int WCKCompareGroupNames(const QString &nameA, const QString &idA, const QString &nameB, const QString &idB);
// Groups by member count (more members first), then the unique ids.
int WCKCompareGroupCounts(qsizetype countA, const QString &idA, qsizetype countB, const QString &idB);
