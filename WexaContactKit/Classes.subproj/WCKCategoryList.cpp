#include "WCKCategoryList.h"

#include "WCKGlobals.h"

#include <algorithm>

using platform::ABMultiValue;
using platform::ABMutableMultiValue;

namespace WCKCategoryList {

namespace {

QStringList sortedIds(const QSet<QString> &ids)
{
    QStringList list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    return list;
}

Change store(const ABMultiValue &list) { return {Change::Store, list}; }
Change removal() { return {Change::Remove, {}}; }

} // namespace

QSet<QString> categoryIds(const QVariant &storedList)
{
    QSet<QString> ids;
    if (auto list = ABMultiValue::fromVariant(storedList))
        for (const QVariant &v : list->values())
            ids.insert(v.toString());
    return ids;
}

QString primaryCategoryId(const QVariant &storedList)
{
    const auto list = ABMultiValue::fromVariant(storedList);
    if (!list || list->isEmpty())
        return {};
    const int primary = list->indexForIdentifier(list->primaryIdentifier());
    return list->valueAtIndex(primary >= 0 ? primary : 0).toString();
}

Change addCategoriesIds(const QVariant &storedList, const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return {};
    if (ids.contains(kNoCategoryId))
        return removal();
    ABMutableMultiValue list;
    if (auto stored = ABMultiValue::fromVariant(storedList))
        list = stored->mutableCopy();
    // The primary entry stays as it was: a list without one (or a new list)
    // keeps none, and its first entry goes on standing for it. The list
    // would otherwise make the first id appended to it primary.
    const bool hadPrimary = list.indexForIdentifier(list.primaryIdentifier()) >= 0;
    const QSet<QString> present = categoryIds(storedList);
    for (const QString &id : sortedIds(ids))
        if (!present.contains(id))
            list.addValue(id, kWCKLabelCategory);
    if (!hadPrimary)
        list.clearPrimaryIdentifier();
    return store(list);
}

Change removeCategoriesIds(const QVariant &storedList, const QSet<QString> &ids)
{
    const auto stored = ABMultiValue::fromVariant(storedList);
    if (ids.isEmpty() || !stored)
        return {};
    ABMutableMultiValue list = stored->mutableCopy();
    for (int i = list.count() - 1; i >= 0; --i)
        if (ids.contains(list.valueAtIndex(i).toString()))
            list.removeValueAndLabelAtIndex(i);
    if (list.isEmpty())
        return removal();
    if (list.indexForIdentifier(list.primaryIdentifier()) < 0)
        list.setPrimaryIdentifier(list.identifierAtIndex(0));
    return store(list);
}

Change setPrimaryCategoryId(const QVariant &storedList, const QString &id)
{
    if (id.isEmpty())
        return {};
    if (id == kNoCategoryId)
        return removal();
    ABMutableMultiValue list;
    if (auto stored = ABMultiValue::fromVariant(storedList))
        list = stored->mutableCopy();
    QString identifier;
    for (int i = list.count() - 1; i >= 0 && identifier.isEmpty(); --i)
        if (list.valueAtIndex(i).toString() == id)
            identifier = list.identifierAtIndex(i);
    if (identifier.isEmpty())
        identifier = list.addValue(id, kWCKLabelCategory);
    if (identifier.isEmpty() || !list.setPrimaryIdentifier(identifier))
        return {};
    return store(list);
}

} // namespace WCKCategoryList
