#include "WABTaskListSort.h"

#include "WABApproximativeDateSortDescriptor.h"
#include "WABCategory.h"
#include "WABCategorySortDescriptor.h"
#include "WABColumnIdentifiers.h"
#include "WABTableColumns.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <QHash>

namespace WABTaskListSort {

namespace {

using platform::SortDescriptor;

const QString dueKey = QStringLiteral("due");
const QString categoryKey = QStringLiteral("primaryCategoryId");
// Due dates within this many seconds (of one calendar day) count as equal.
constexpr double dueThreshold = 60;

const QHash<QString, SortDescriptor> &descriptorsByColumn()
{
    static const QHash<QString, SortDescriptor> byColumn{
        {TASK_STATUS, SortDescriptor(QStringLiteral("status"))},
        {TASK_PEOPLE, SortDescriptor(QStringLiteral("showAttendees.@count"))},
        {TASK_BEFOREDUE, SortDescriptor(QStringLiteral("beforedueValue"))},
        {TASK_DURATION, SortDescriptor(QStringLiteral("duration"))},
        {TASK_TITLE, SortDescriptor(QStringLiteral("summary"), true, SortDescriptor::CaseInsensitive)},
        {TASK_PRIORITY, SortDescriptor(QStringLiteral("priority"))},
        {TASK_STARTDATE, SortDescriptor(QStringLiteral("dtstart"))},
        {TASK_DUEDATE, SortDescriptor(dueKey)},
        {TASK_COMPLETEDDATE, SortDescriptor(QStringLiteral("completedDate"))},
        {TASK_LABEL, SortDescriptor(categoryKey)},
        {TASK_PERCENTCOMPLETE, SortDescriptor(QStringLiteral("percentComplete"))},
        {TASK_LOCATION, SortDescriptor(QStringLiteral("location"), true, SortDescriptor::CaseInsensitive)},
        {TASK_URL, SortDescriptor(QStringLiteral("url"), true, SortDescriptor::CaseInsensitive)},
        {TASK_TYPE, SortDescriptor(QStringLiteral("type"), true, SortDescriptor::CaseInsensitive)},
    };
    return byColumn;
}

const QStringList &unstoredKeys()
{
    static const QStringList keys{QStringLiteral("showAttendees.@count"), QStringLiteral("beforedueValue"),
                                  QStringLiteral("duration")};
    return keys;
}

bool isKnownKey(const QString &key)
{
    if (key == QLatin1String("uniqueId"))
        return true;
    for (const SortDescriptor &descriptor : descriptorsByColumn())
        if (descriptor.key == key)
            return true;
    return false;
}

} // namespace

std::optional<SortDescriptor> descriptorForColumn(const QString &identifier)
{
    const auto found = descriptorsByColumn().constFind(identifier);
    if (found == descriptorsByColumn().constEnd())
        return std::nullopt;
    return *found;
}

QString columnSortedBy(const QList<SortDescriptor> &descriptors)
{
    if (descriptors.isEmpty())
        return {};
    for (auto it = descriptorsByColumn().constBegin(); it != descriptorsByColumn().constEnd(); ++it)
        if (it->key == descriptors.first().key)
            return it.key();
    return {};
}

QList<SortDescriptor> defaultDescriptors()
{
    return {SortDescriptor(QStringLiteral("summary"), true, SortDescriptor::CaseInsensitive),
            SortDescriptor(QStringLiteral("uniqueId"))};
}

QList<SortDescriptor> afterClick(const QList<SortDescriptor> &current, const QString &identifier)
{
    const std::optional<SortDescriptor> clicked = descriptorForColumn(identifier);
    return clicked ? WABTableColumns::sortAfterClick(current, *clicked) : current;
}

QByteArray archived(const QList<SortDescriptor> &descriptors)
{
    QList<SortDescriptor> kept;
    for (const SortDescriptor &descriptor : descriptors)
        if (isKnownKey(descriptor.key))
            kept << descriptor;
    return platform::KeyedArchiver::archivedDataWithRootObject(WABTableColumns::storedSortDescriptors(kept, unstoredKeys()));
}

QList<SortDescriptor> unarchived(const QByteArray &data)
{
    if (data.isEmpty())
        return defaultDescriptors();
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(data, {});
    if (root.typeId() != QMetaType::QVariantList)
        return defaultDescriptors();
    QList<SortDescriptor> descriptors;
    for (const SortDescriptor &descriptor : WABTableColumns::sortDescriptors(root, unstoredKeys()))
        if (isKnownKey(descriptor.key))
            descriptors << descriptor;
    return descriptors;
}

void installKeyOrders(WABArrayController *controller)
{
    if (!controller)
        return;
    controller->setKeyOrder(dueKey, [](bool ascending) -> WABArrayController::ObjectComparison {
        const WABApproximativeDateSortDescriptor descriptor(dueKey, ascending, dueThreshold);
        return [descriptor](const QVariant &a, const QVariant &b) { return descriptor.compareObject(a, b); };
    });
    controller->setKeyOrder(categoryKey, [](bool ascending) -> WABArrayController::ObjectComparison {
        const WABCategorySortDescriptor descriptor(categoryKey, ascending, WABCategory::taskCategoryType);
        // The user's order of categories is asked once for the whole sort.
        return [descriptor, ranking = descriptor.ranking()](const QVariant &a, const QVariant &b) {
            return descriptor.compareObject(a, b, ranking);
        };
    });
}

} // namespace WABTaskListSort
