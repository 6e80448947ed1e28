#pragma once

// What the contact sort functions of WCKPersonCompare.h order by, as
// values read from one person: a sort of many persons reads each person's
// value once and compares texts by keys made once, instead of reading both
// persons and running the collator on every comparison. The order is the
// one the compare functions give.

#include "WCKCompare.h"
#include "WCKPerson.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

// A column's value and whether persons having one come first (otherwise
// those lacking it do). Persons of equal values, or both lacking one, are
// ordered by unique id.
struct WCKPersonSortValue
{
    std::function<QVariant(const WCKPerson &)> read;
    bool presentFirst = true;
};

// What WCKPersonCompareABProperty orders by; nullopt for kABPersonFlags
// (ordered by kind) and an address key it cannot sort by.
std::optional<WCKPersonSortValue> WCKPersonSortValueForABProperty(const QString &property);
WCKPersonSortValue WCKPersonSortValueDisplayName();
WCKPersonSortValue WCKPersonSortValueFullName();
WCKPersonSortValue WCKPersonSortValueCustomFieldWithLabel(const QString &label);

// A person with its value, read where the person may be read (the values of
// the contact store's records are read on the main thread); the sort itself
// may run on any thread.
struct WCKPersonSortItem
{
    WCKPersonPtr person;
    QVariant value;
    QString uniqueId;
    // The key of a text value (WCKMakeTextSortKey of it) when the caller
    // keeps one; the sort makes it otherwise.
    std::optional<WCKTextSortKey> key = std::nullopt;
};
WCKPersonSortItem WCKPersonSortItemOf(const WCKPersonPtr &person, const WCKPersonSortValue &value);

// The persons in ascending order of their values (presentFirst as in
// WCKPersonSortValue), each text's collation key made once.
QList<WCKPersonPtr> WCKSortPersonsByValue(const QList<WCKPersonSortItem> &items, bool presentFirst);
// The same order over positions of items: `order` holds each position once
// (a list of the persons as it stands) and is sorted in place; items that
// compare equal keep their places relative to each other. A list sorted
// again is sorted from its items without copying one. When the first
// sortedPrefix positions are already in ascending order (a sorted list that
// new persons were appended to), only the rest is sorted and then merged
// with them: the result is the one of a sort of the whole.
void WCKSortOrderByValue(const QList<WCKPersonSortItem> &items, bool presentFirst, std::vector<qsizetype> &order,
                         qsizetype sortedPrefix = 0);
