#include "WABTaskForContactColumns.h"

#include "WABHeaderPictures.h"

#include "WABTasksString.h"

#include "WABColumnIdentifiers.h"
#include "WABListDisplay.h"

#include <QHash>

#include <array>
#include <tuple>

namespace WABTaskForContactColumns {

const QList<Column> &all()
{
    // Identifier, header key, min / width / max (0: not set), editable by
    // default, attribute.
    static const QList<Column> columns{
        {{TASK_STATUS, QStringLiteral("Status"), 20, 20, 20, false}, QStringLiteral("status")},
        {{TASK_REMINDER, QStringLiteral("Alarms"), 20, 20, 20, true}, QStringLiteral("alarms")},
        {{TASK_RECURRENCE, QStringLiteral("Recurrence"), 20, 20, 20, true}, QStringLiteral("recurrence")},
        {{TASK_ATTACH, QStringLiteral("Attachments"), 30, 30, 70, true}, QStringLiteral("attachments")},
        {{TASK_HASNOTE, QStringLiteral("Has Comments"), 20, 20, 20, true}, QStringLiteral("hasNote")},
        {{TASK_PEOPLE, QStringLiteral("Attendees"), 30, 30, 70, true}, QStringLiteral("showAttendees")},
        {{TASK_WARNING, QStringLiteral("Warning"), 20, 20, 20, true}, QStringLiteral("warning")},
        {{TASK_TYPEIMAGE, QStringLiteral("Type Image"), 20, 20, 20, true}, QStringLiteral("typeImage")},
        {{TASK_BEFOREDUE, QStringLiteral("Before due"), 50, 70, 90, false}, QStringLiteral("beforedueValue")},
        {{TASK_DURATION, QStringLiteral("Duration"), 50, 70, 90, false}, QStringLiteral("duration")},
        {{TASK_TITLE, QStringLiteral("Title"), 90, 0, 2000, true}, QStringLiteral("summary")},
        {{TASK_PRIORITY, QStringLiteral("Priority"), 90, 90, 90, false}, QStringLiteral("priority")},
        {{TASK_STARTDATE, QStringLiteral("Start Date"), 70, 0, 100, true}, QStringLiteral("dtstart")},
        {{TASK_DUEDATE, QStringLiteral("Due Date"), 70, 0, 100, false}, QStringLiteral("due")},
        {{TASK_COMPLETEDDATE, QStringLiteral("Completed"), 90, 0, 2000, false}, QStringLiteral("completedDate")},
        {{TASK_LABEL, QStringLiteral("Primary Category"), 70, 0, 2000, true}, QStringLiteral("primaryCategoryId")},
        {{TASK_PERCENTCOMPLETE, QStringLiteral("% Complete"), 100, 0, 2000, true}, QStringLiteral("percentComplete")},
        {{TASK_LOCATION, QStringLiteral("Location"), 70, 0, 2000, true}, QStringLiteral("location")},
        {{TASK_URL, QStringLiteral("URL"), 70, 0, 2000, true}, QStringLiteral("url")},
        {{TASK_TYPE, QStringLiteral("Type"), 70, 0, 2000, true}, QStringLiteral("type")},
    };
    return columns;
}

QList<WABTableColumns::Column> taskListColumns()
{
    // Identifier, then min / width / max (0: not set) where the list's
    // differ from a contact's tab.
    static const QHash<QString, std::array<int, 3>> listWidths{
        {TASK_ATTACH, {30, 30, 50}},          {TASK_PEOPLE, {30, 30, 50}},   {TASK_TITLE, {90, 0, 800}},
        {TASK_PRIORITY, {86, 86, 86}},        {TASK_COMPLETEDDATE, {70, 0, 80}}, {TASK_LABEL, {70, 0, 250}},
        {TASK_PERCENTCOMPLETE, {70, 0, 200}}, {TASK_LOCATION, {70, 0, 200}}, {TASK_URL, {70, 0, 200}},
        {TASK_TYPE, {70, 0, 250}},
    };
    QList<WABTableColumns::Column> columns;
    for (const Column &c : all()) {
        WABTableColumns::Column column = c.column;
        if (const auto found = listWidths.constFind(column.identifier); found != listWidths.constEnd())
            std::tie(column.minWidth, column.width, column.maxWidth) = std::tuple((*found)[0], (*found)[1], (*found)[2]);
        columns << column;
    }
    return columns;
}

QStringList identifiers()
{
    QStringList ids;
    for (const Column &c : all())
        ids << c.column.identifier;
    return ids;
}

QStringList keys()
{
    QStringList attributes;
    for (const Column &c : all())
        attributes << c.key;
    return attributes;
}

QString toolTip(const QString &identifier)
{
    for (const Column &c : all())
        if (c.column.identifier == identifier)
            return QCoreApplication::translate("TasksStrings", c.column.header.toUtf8().constData());
    return {};
}

QString header(const QString &identifier)
{
    for (const Column &c : all())
        if (c.column.identifier == identifier)
            return c.column.maxWidth <= 20 ? QString() : toolTip(identifier);
    return {};
}

QString headerImageName(const QString &identifier)
{
    return WABHeaderPictures::taskColumnPicture(identifier);
}

QStringList registeredColumns()
{
    return {TASK_STATUS,   TASK_TYPEIMAGE, TASK_WARNING,  TASK_REMINDER,      TASK_RECURRENCE,     TASK_TITLE,
            TASK_TYPE,     TASK_PRIORITY,  TASK_DUEDATE,  TASK_COMPLETEDDATE, TASK_PERCENTCOMPLETE};
}

bool columnShouldHide(const QString &identifier)
{
    return WABTaskListDisplay().columnShouldHide(identifier);
}

QStringList resetToDefaults(const QStringList &columns)
{
    return WABTaskListDisplay::columnsAfterReset(columns);
}

} // namespace WABTaskForContactColumns
