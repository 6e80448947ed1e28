#include "WABContactSorting.h"

#include "WABKPersonTextCache.h"

#include "WCKGlobals.h"
#include "WCKOrganizationGroup.h"
#include "WCKPersonCompare.h"
#include "WCKPersonCompareCategory.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace WABContactSorting {

QString customFieldLabel(const QString &property)
{
    if (!property.startsWith(kWCKCustomFieldProperty) || property.size() <= kWCKCustomFieldProperty.size())
        return {};
    return property.mid(kWCKCustomFieldProperty.size() + 1);
}

Comparison comparisonForProperty(const QString &property, const RoleGroupLookup &roleGroup)
{
    if (property == QLatin1String("Category"))
        return [](const WCKPerson &a, const WCKPerson &b) { return WCKPersonCompareCategory(a, b); };
    if (property == QLatin1String("displayName"))
        return [](const WCKPerson &a, const WCKPerson &b) { return WCKPersonCompareDisplayName(a, b); };
    if (property == QLatin1String("EnterpriseGroupRole")) {
        const WCKOrganizationGroup *group = roleGroup ? roleGroup() : nullptr;
        if (!group)
            return {};
        return [group](const WCKPerson &a, const WCKPerson &b) { return WCKOrganizationGroupCompareRole(a, b, *group); };
    }
    if (property.startsWith(kWCKCustomFieldProperty)) {
        const auto label = std::make_shared<QString>(customFieldLabel(property));
        return [label](const WCKPerson &a, const WCKPerson &b) {
            return WCKPersonCompareCustomFieldWithLabel(a, b, label.get());
        };
    }
    const auto key = std::make_shared<QString>(property);
    return [key](const WCKPerson &a, const WCKPerson &b) { return WCKPersonCompareABProperty(a, b, key.get()); };
}

std::optional<WCKPersonSortValue> sortValueForProperty(const QString &property)
{
    // The same table as comparisonForProperty.
    if (property == QLatin1String("Category") || property == QLatin1String("EnterpriseGroupRole"))
        return std::nullopt;
    if (property == QLatin1String("displayName"))
        return WCKPersonSortValueDisplayName();
    if (property.startsWith(kWCKCustomFieldProperty))
        return WCKPersonSortValueCustomFieldWithLabel(customFieldLabel(property));
    return WCKPersonSortValueForABProperty(property);
}

QList<WCKPersonPtr> sorted(const QList<WCKPersonSortItem> &items, const WCKPersonSortValue &value, qint64 order)
{
    std::vector<qsizetype> positions(size_t(items.size()));
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    return sorted(items, positions, value, order);
}

QList<WCKPersonPtr> sorted(const QList<WCKPersonSortItem> &items, std::vector<qsizetype> &positions,
                           const WCKPersonSortValue &value, qint64 order, qsizetype sortedPrefix)
{
    if (order == -1 || order == 1) {
        // Descending is ascending reversed: a descending prefix is turned
        // back first.
        if (order == 1)
            std::reverse(positions.begin(), positions.begin() + sortedPrefix);
        WCKSortOrderByValue(items, value.presentFirst, positions, sortedPrefix);
        if (order == 1)
            std::reverse(positions.begin(), positions.end());
    }
    QList<WCKPersonPtr> people;
    people.reserve(qsizetype(positions.size()));
    for (const qsizetype i : positions)
        people << items[i].person;
    return people;
}

bool mergeIntoSorted(WABKPersonTextCache &texts, QList<WCKPersonPtr> &sortedList, const QList<WCKPersonPtr> &added,
                     const QString &property, qint64 order)
{
    const std::optional<WCKPersonSortValue> value = sortValueForProperty(property);
    if (!value || (order != -1 && order != 1))
        return false;
    const int column = texts.sortColumn(property);
    WABKPersonTextCache::ListSortItems all = texts.listSortItems(sortedList, column, *value);
    // An empty list (the first import into an empty book) is sorted.
    if (all.sortedIn != order && !sortedList.isEmpty()) {
        texts.keepSortItems(sortedList, column, std::move(all));
        return false;
    }
    const qsizetype sortedCount = all.items.size();
    all.items.reserve(sortedCount + added.size());
    all.order.reserve(size_t(sortedCount + added.size()));
    for (const WCKPersonPtr &person : added) {
        all.order.push_back(all.items.size());
        all.items << texts.sortItem(person, column, *value);
    }
    sortedList = sorted(all.items, all.order, *value, order, sortedCount);
    all.sortedIn = order;
    texts.keepSortItems(sortedList, column, std::move(all));
    return true;
}

std::optional<QList<WCKPersonPtr>> inOrderOf(const QList<WCKPersonPtr> &people, const QList<WCKPersonPtr> &sorted)
{
    QHash<const WCKPerson *, qsizetype> rank;
    rank.reserve(sorted.size());
    for (qsizetype i = 0; i < sorted.size(); ++i)
        rank.insert(sorted[i].get(), i);
    std::vector<std::pair<qsizetype, qsizetype>> ranked; // (rank, index in people)
    ranked.reserve(size_t(people.size()));
    for (qsizetype i = 0; i < people.size(); ++i) {
        const auto it = rank.constFind(people[i].get());
        if (it == rank.constEnd())
            return std::nullopt;
        ranked.emplace_back(*it, i);
    }
    std::sort(ranked.begin(), ranked.end());
    QList<WCKPersonPtr> result;
    result.reserve(people.size());
    for (const auto &entry : ranked)
        result << people[entry.second];
    return result;
}

bool sameMembers(const QList<WCKPersonPtr> &a, const QList<WCKPersonPtr> &b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    QSet<const WCKPerson *> members;
    members.reserve(b.size());
    for (const WCKPersonPtr &person : b)
        members.insert(person.get());
    // A person listed twice in b would leave one of a unmatched.
    if (members.size() != b.size())
        return false;
    for (const WCKPersonPtr &person : a)
        if (!members.remove(person.get()))
            return false;
    return true;
}

QList<WCKPersonPtr> reselected(const QList<WCKPersonPtr> &selected, const QList<WCKPersonPtr> &listed)
{
    if (selected.isEmpty())
        return {};
    // The same objects first: one look-up per listed person, no id read.
    QSet<const WCKPerson *> objects;
    objects.reserve(selected.size());
    for (const WCKPersonPtr &person : selected)
        objects.insert(person.get());
    QList<WCKPersonPtr> again;
    for (const WCKPersonPtr &person : listed)
        if (objects.contains(person.get()))
            again << person;
    if (again.size() == objects.size())
        return again;
    // Some selected object is gone: by unique id, in one pass.
    QSet<QString> ids;
    ids.reserve(selected.size());
    for (const WCKPersonPtr &person : selected)
        ids.insert(person->uniqueId());
    again.clear();
    for (const WCKPersonPtr &person : listed)
        if (objects.contains(person.get()) || ids.contains(person->uniqueId()))
            again << person;
    return again;
}

QList<WCKPersonPtr> sorted(const QList<WCKPersonPtr> &people, const Comparison &comparison, qint64 order)
{
    if ((order != -1 && order != 1) || !comparison)
        return people;
    QList<WCKPersonPtr> result = people;
    std::stable_sort(result.begin(), result.end(), [&comparison](const WCKPersonPtr &a, const WCKPersonPtr &b) {
        return comparison(*a, *b) < 0;
    });
    if (order == 1)
        std::reverse(result.begin(), result.end());
    return result;
}

qint64 orderFromDefault(const QString &value)
{
    return value.contains(QLatin1String("Descending")) ? 1 : -1;
}

} // namespace WABContactSorting
