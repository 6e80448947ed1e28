#include "ArrayAdditions.h"

namespace WFKAdditions {

namespace {

template<class List, class Text, class Match>
List searchItems(const List &list, Text text, Match match)
{
    List result;
    for (const auto &element : list) {
        if (match(element, text))
            result.append(element);
    }
    return result;
}

bool startsWith(const QVariant &item, const QString &prefix)
{
    return item.metaType() == QMetaType::fromType<QString>() && item.toString().startsWith(prefix);
}

bool endsWith(const QVariant &item, const QString &suffix)
{
    return item.metaType() == QMetaType::fromType<QString>() && item.toString().endsWith(suffix);
}

} // namespace

QStringList searchItemsStartingWith(const QStringList &list, const QString &prefix)
{
    return searchItems(list, prefix, [](const QString &item, const QString &p) { return item.startsWith(p); });
}

QStringList searchItemsFinishingWith(const QStringList &list, const QString &suffix)
{
    return searchItems(list, suffix, [](const QString &item, const QString &s) { return item.endsWith(s); });
}

QVariantList searchItemsStartingWith(const QVariantList &list, const QString &prefix)
{
    return searchItems(list, prefix, startsWith);
}

QVariantList searchItemsFinishingWith(const QVariantList &list, const QString &suffix)
{
    return searchItems(list, suffix, endsWith);
}

} // namespace WFKAdditions
