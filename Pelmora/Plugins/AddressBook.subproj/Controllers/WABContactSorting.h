#pragma once

// How the contact lists are sorted: one table from a column identifier to
// its comparison, used alike by the direct sort and the queued one, and the
// order rule (-1 ascending, 1 descending, any other value leaves the list).

#include "WCKPerson.h"
#include "WCKPersonSortValues.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class WABKPersonTextCache;
class WCKOrganizationGroup;

namespace WABContactSorting {

// <0, 0 or >0 for two persons.
using Comparison = std::function<int(const WCKPerson &, const WCKPerson &)>;

// The enterprise group whose roles order the "EnterpriseGroupRole" column;
// nullptr when the shown group is none.
using RoleGroupLookup = std::function<const WCKOrganizationGroup *()>;

// The comparison of a column; empty when the list must stay as it is (the
// role column while no enterprise group is shown).
Comparison comparisonForProperty(const QString &property, const RoleGroupLookup &roleGroup = {});
// The label a custom-field column sorts by: the identifier without the
// custom-field prefix and the one separator after it; empty for other columns.
QString customFieldLabel(const QString &property);

// What a column sorts by when one value of each person orders it (read
// once per person and sort); nullopt for the columns a comparison orders
// (category, rating kept, role, kind of card). The order is the one of the
// column's comparison.
std::optional<WCKPersonSortValue> sortValueForProperty(const QString &property);

// The list sorted ascending (order -1), descending (1: the ascending result
// reversed), or the list itself for any other order.
QList<WCKPersonPtr> sorted(const QList<WCKPersonPtr> &people, const Comparison &comparison, qint64 order);

// The same sort by the persons' values: each text's collation key is made
// once. Any thread.
QList<WCKPersonPtr> sorted(const QList<WCKPersonSortItem> &items, const WCKPersonSortValue &value, qint64 order);
// The same over a list given as positions among items (`positions`, the
// list as it stands, is rearranged to the sorted list's). When the first
// sortedPrefix positions are already in the order asked (a sorted list with
// new persons after it), the others are sorted and merged in.
QList<WCKPersonPtr> sorted(const QList<WCKPersonSortItem> &items, std::vector<qsizetype> &positions,
                           const WCKPersonSortValue &value, qint64 order, qsizetype sortedPrefix = 0);

// Takes persons just added to the store into sortedList, the whole list
// sorted by property in order, when that list is the one the last sort made
// (its items kept by texts in this order; an empty list is sorted): their
// items are sorted alone and merged in, and the result's items kept. Answers
// false, the list left as it is, when the list is not known to be sorted.
bool mergeIntoSorted(WABKPersonTextCache &texts, QList<WCKPersonPtr> &sortedList, const QList<WCKPersonPtr> &added,
                     const QString &property, qint64 order);

// The persons in the order they have in sorted; nullopt when one of them
// is not there.
std::optional<QList<WCKPersonPtr>> inOrderOf(const QList<WCKPersonPtr> &people, const QList<WCKPersonPtr> &sorted);

// Whether both lists hold the same persons (the same objects), in any order.
bool sameMembers(const QList<WCKPersonPtr> &a, const QList<WCKPersonPtr> &b);

// The persons of `listed` that were selected, in the list's order: the same
// objects, or (the store may hold new objects after a reload) those with a
// selected unique id.
QList<WCKPersonPtr> reselected(const QList<WCKPersonPtr> &selected, const QList<WCKPersonPtr> &listed);

// "ContactTableViewOrder": descending when it contains "Descending".
qint64 orderFromDefault(const QString &value);

} // namespace WABContactSorting
