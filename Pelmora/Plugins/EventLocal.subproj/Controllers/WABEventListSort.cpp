#include "WABEventListSort.h"

#include "WABCategory.h"

namespace WABEventListSort {

namespace {

using platform::SortDescriptor;

const QString categoryKey = QStringLiteral("primaryCategoryId");

SortDescriptor byText(const char *key)
{
    return SortDescriptor(QString::fromLatin1(key), true, SortDescriptor::CaseInsensitive);
}

} // namespace

const WABListSortRules &rules()
{
    static const WABListSortRules eventRules(
        {
            {QStringLiteral("allDay"), SortDescriptor(QStringLiteral("allDay"))},
            {QStringLiteral("recurrence"), SortDescriptor(QStringLiteral("recurrence"))},
            {QStringLiteral("attendees"), SortDescriptor(QStringLiteral("showAttendees.@count"))},
            {QStringLiteral("summary"), byText("summary")},
            {QStringLiteral("dtstart"), SortDescriptor(QStringLiteral("dtstart"))},
            {QStringLiteral("dtend"), SortDescriptor(QStringLiteral("dtend"))},
            {QStringLiteral("duration"), SortDescriptor(QStringLiteral("duration"))},
            {QStringLiteral("categories"), SortDescriptor(categoryKey)},
            {QStringLiteral("location"), byText("location")},
            {QStringLiteral("url"), byText("url")},
            {QStringLiteral("type"), byText("type")},
        },
        {QStringLiteral("showAttendees.@count"), QStringLiteral("duration")},
        {byText("summary"), SortDescriptor(QStringLiteral("uniqueId"))});
    return eventRules;
}

const WABListSortRules &contactRules()
{
    static const WABListSortRules tabRules(
        {
            {QStringLiteral("allDay"), SortDescriptor(QStringLiteral("allDay"))},
            {QStringLiteral("attendees"), SortDescriptor(QStringLiteral("attendees.@count"))},
            {QStringLiteral("summary"), SortDescriptor(QStringLiteral("summary"))},
            {QStringLiteral("dtstart"), SortDescriptor(QStringLiteral("dtstart"))},
            {QStringLiteral("dtend"), SortDescriptor(QStringLiteral("dtend"))},
            {QStringLiteral("duration"), SortDescriptor(QStringLiteral("duration"))},
            {QStringLiteral("categories"), SortDescriptor(categoryKey)},
            {QStringLiteral("location"), SortDescriptor(QStringLiteral("location"))},
            {QStringLiteral("url"), SortDescriptor(QStringLiteral("url"))},
        },
        {QStringLiteral("showAttendees.@count"), QStringLiteral("duration")}, {SortDescriptor(QStringLiteral("summary"))});
    return tabRules;
}

void installKeyOrders(WABArrayController *controller)
{
    WABListSortRules::installCategoryOrder(controller, categoryKey, WABCategory::eventCategoryType);
}

} // namespace WABEventListSort
