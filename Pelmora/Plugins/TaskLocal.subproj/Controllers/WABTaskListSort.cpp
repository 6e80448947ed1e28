#include "WABTaskListSort.h"

#include "WABApproximativeDateSortDescriptor.h"
#include "WABCategory.h"
#include "WABColumnIdentifiers.h"
#include "WABListSortRules.h"

namespace WABTaskListSort {

namespace {

using platform::SortDescriptor;

const QString dueKey = QStringLiteral("due");
const QString categoryKey = QStringLiteral("primaryCategoryId");

const WABListSortRules &rules()
{
    static const WABListSortRules taskRules(
        {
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
        },
        {QStringLiteral("showAttendees.@count"), QStringLiteral("beforedueValue"), QStringLiteral("duration")},
        {SortDescriptor(QStringLiteral("summary"), true, SortDescriptor::CaseInsensitive),
         SortDescriptor(QStringLiteral("uniqueId"))});
    return taskRules;
}

} // namespace

std::optional<SortDescriptor> descriptorForColumn(const QString &identifier)
{
    return rules().descriptorForColumn(identifier);
}

QString columnSortedBy(const QList<SortDescriptor> &descriptors)
{
    return rules().columnSortedBy(descriptors);
}

QList<SortDescriptor> defaultDescriptors()
{
    return rules().defaultDescriptors();
}

QList<SortDescriptor> afterClick(const QList<SortDescriptor> &current, const QString &identifier)
{
    return rules().afterClick(current, identifier);
}

QByteArray archived(const QList<SortDescriptor> &descriptors)
{
    return rules().archived(descriptors);
}

QList<SortDescriptor> unarchived(const QByteArray &data)
{
    return rules().unarchived(data);
}

void installKeyOrders(WABArrayController *controller)
{
    if (!controller)
        return;
    controller->setKeyOrder(dueKey, WABApproximativeDateSortDescriptor::keyOrder(
                                        dueKey, WABApproximativeDateSortDescriptor::dueDateThreshold));
    WABListSortRules::installCategoryOrder(controller, categoryKey, WABCategory::taskCategoryType);
}

} // namespace WABTaskListSort
