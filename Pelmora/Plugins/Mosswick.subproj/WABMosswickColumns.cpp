#include "WABMosswickColumns.h"

#include "WABListAppearance.h"
#include "WABListDisplay.h"
#include "WABColumnIdentifiers.h"
#include "WABMosswickStrings.h"

#include <QCoreApplication>

namespace WABMosswickColumns {

namespace {

QString propertyName(const char *text)
{
    return QCoreApplication::translate("WBRKStrings", text);
}

} // namespace

const QList<Column> &all()
{
    static const QList<Column> columns{
        {TASK_STATUS, mosswickText("Status"), 20, 20, 20, false},
        {TASK_REMINDER, propertyName("Alarms"), 20, 20, 20, true},
        {TASK_RECURRENCE, propertyName("Recurrence"), 20, 20, 20, true},
        {TASK_HASNOTE, mosswickText("Has Comments"), 20, 20, 20, true},
        {TASK_PEOPLE, propertyName("Attendees"), 30, 30, 50, true},
        {TASK_WARNING, mosswickText("Warning"), 20, 20, 20, true},
        {TASK_BEFOREDUE, mosswickText("Before due"), 50, 70, 90, false},
        {TASK_DURATION, mosswickText("Duration"), 50, 70, 90, false},
        {TASK_TITLE, propertyName("Title"), 90, 0, 800, true},
        {TASK_PRIORITY, propertyName("Priority"), 86, 86, 86, true},
        {TASK_STARTDATE, propertyName("Start Date"), 70, 0, 80, true},
        {TASK_DUEDATE, propertyName("Due Date"), 70, 0, 80, true},
        {TASK_COMPLETEDDATE, propertyName("Completed"), 70, 0, 80, true},
        // At least 70, and as wide as its title.
        {TASK_PERCENTCOMPLETE, propertyName("% Complete"), 70, 0, 70, true},
        {TASK_LOCATION, propertyName("Location"), 70, 0, 200, true},
        {TASK_URL, propertyName("URL"), 70, 0, 200, true},
        {TASK_TYPE, propertyName("Type"), 70, 0, 180, true},
    };
    return columns;
}

const Column *column(const QString &identifier)
{
    return WABTableColumns::find(all(), identifier);
}

QStringList identifiers()
{
    QStringList ids;
    for (const Column &c : all())
        ids << c.identifier;
    return ids;
}

QStringList defaultIdentifiers()
{
    return {TASK_STATUS, TASK_WARNING, TASK_REMINDER, TASK_RECURRENCE, TASK_TITLE,
            TASK_PRIORITY, TASK_DUEDATE, TASK_COMPLETEDDATE, TASK_PERCENTCOMPLETE, TASK_TYPE};
}

QList<Shown> arrange(const QVariant &storedIdentifiers, const QVariant &storedWidths)
{
    return WABTableColumns::arrange(all(), defaultIdentifiers(), storedIdentifiers, storedWidths);
}

QStringList resetToDefaults(const QStringList &shown)
{
    return WABTaskListDisplay::columnsAfterReset(shown);
}

} // namespace WABMosswickColumns

namespace {

// Keys whose values are worked out in memory.
const QStringList &inMemoryKeys()
{
    static const QStringList keys{QStringLiteral("showAttendees.@count"), QStringLiteral("beforedueValue"),
                                  QStringLiteral("duration")};
    return keys;
}

} // namespace

QVariant WABMosswickColumns::storedSortDescriptors(const QList<platform::SortDescriptor> &descriptors)
{
    return WABTableColumns::storedSortDescriptors(descriptors, inMemoryKeys());
}

QList<platform::SortDescriptor> WABMosswickColumns::sortDescriptors(const QVariant &stored)
{
    return WABTableColumns::sortDescriptors(stored, inMemoryKeys());
}

QList<platform::SortDescriptor> WABMosswickColumns::defaultSortDescriptors()
{
    return {platform::SortDescriptor(QStringLiteral("summary"), true, platform::SortDescriptor::CaseInsensitive),
            platform::SortDescriptor(QStringLiteral("uniqueId"), true)};
}

int WABMosswickColumns::detailsWidth(const QVariant &stepIndex)
{
    return WABDetailsPaneWidth(stepIndex);
}
