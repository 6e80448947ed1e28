#include "WABListSortRules.h"

#include "WABArrayController.h"
#include "WABCategorySortDescriptor.h"
#include "WABTableColumns.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using platform::SortDescriptor;

WABListSortRules::WABListSortRules(QHash<QString, SortDescriptor> byColumn, QStringList unstoredKeys,
                                   QList<SortDescriptor> defaults)
    : m_byColumn(std::move(byColumn))
    , m_unstoredKeys(std::move(unstoredKeys))
    , m_defaults(std::move(defaults))
{
}

bool WABListSortRules::isKnownKey(const QString &key) const
{
    if (key == QLatin1String("uniqueId"))
        return true;
    for (const SortDescriptor &descriptor : m_byColumn)
        if (descriptor.key == key)
            return true;
    return false;
}

std::optional<SortDescriptor> WABListSortRules::descriptorForColumn(const QString &identifier) const
{
    const auto found = m_byColumn.constFind(identifier);
    if (found == m_byColumn.constEnd())
        return std::nullopt;
    return *found;
}

QString WABListSortRules::columnSortedBy(const QList<SortDescriptor> &descriptors) const
{
    if (descriptors.isEmpty())
        return {};
    for (auto it = m_byColumn.constBegin(); it != m_byColumn.constEnd(); ++it)
        if (it->key == descriptors.first().key)
            return it.key();
    return {};
}

QList<SortDescriptor> WABListSortRules::afterClick(const QList<SortDescriptor> &current, const QString &identifier) const
{
    const std::optional<SortDescriptor> clicked = descriptorForColumn(identifier);
    return clicked ? WABTableColumns::sortAfterClick(current, *clicked) : current;
}

QByteArray WABListSortRules::archived(const QList<SortDescriptor> &descriptors) const
{
    QList<SortDescriptor> kept;
    for (const SortDescriptor &descriptor : descriptors)
        if (isKnownKey(descriptor.key))
            kept << descriptor;
    return platform::KeyedArchiver::archivedDataWithRootObject(WABTableColumns::storedSortDescriptors(kept, m_unstoredKeys));
}

QList<SortDescriptor> WABListSortRules::unarchived(const QByteArray &data) const
{
    if (data.isEmpty())
        return m_defaults;
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(data, {});
    if (root.typeId() != QMetaType::QVariantList)
        return m_defaults;
    QList<SortDescriptor> descriptors;
    for (const SortDescriptor &descriptor : WABTableColumns::sortDescriptors(root, m_unstoredKeys))
        if (isKnownKey(descriptor.key))
            descriptors << descriptor;
    return descriptors;
}

void WABListSortRules::installCategoryOrder(WABArrayController *controller, const QString &key, qint16 categoryType)
{
    if (!controller)
        return;
    controller->setKeyOrder(key, [key, categoryType](bool ascending) -> WABArrayController::ObjectComparison {
        const WABCategorySortDescriptor descriptor(key, ascending, categoryType);
        // The user's order of categories is asked once for the whole sort.
        return [descriptor, ranking = descriptor.ranking()](const QVariant &a, const QVariant &b) {
            return descriptor.compareObject(a, b, ranking);
        };
    });
}
