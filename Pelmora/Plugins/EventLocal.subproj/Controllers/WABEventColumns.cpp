#include "WABEventColumns.h"

#include "WABEventsString.h"
#include "WABListDisplay.h"

#include <QHash>

namespace WABEventColumns {

namespace {

Column column(const char *identifier, const char *header, int minWidth, int width, int maxWidth, bool editable,
              const char *key)
{
    return {{QString::fromLatin1(identifier), QString::fromLatin1(header), minWidth, width, maxWidth, editable},
            QString::fromLatin1(key)};
}

} // namespace

const QList<Column> &listColumns()
{
    // Identifier, header, min / width / max (0: not set), editable, attribute.
    static const QList<Column> columns{
        column("allDay", "All Day Flag", 20, 20, 20, false, "allDay"),
        column("type_header", "Type Image", 20, 20, 20, true, "type"),
        column("alarms", "Alarms", 20, 20, 20, true, "alarms"),
        column("recurrence", "Recurrence", 20, 20, 20, true, "recurrence"),
        column("hasNote", "Has Comments", 20, 20, 20, true, "hasNote"),
        column("attachments", "Attachments", 30, 30, 50, true, "attachments"),
        column("attendees", "Attendees", 30, 30, 50, true, "showAttendees"),
        column("summary", "Title", 90, 0, 800, true, "summary"),
        column("dtstart", "Start", 70, 0, 280, true, "dtstart"),
        column("dtend", "End", 70, 0, 280, true, "dtend"),
        column("duration", "Duration", 50, 70, 90, false, "duration"),
        column("categories", "Primary Category", 70, 0, 250, true, "primaryCategoryId"),
        column("location", "Location", 70, 0, 200, true, "location"),
        column("url", "URL", 70, 0, 200, true, "url"),
        column("type", "Type", 70, 0, 180, true, "type"),
    };
    return columns;
}

const QList<Column> &contactColumns()
{
    static const QList<Column> columns{
        column("allDay", "All Day Flag", 20, 20, 20, false, "allDay"),
        column("alarms", "Alarms", 20, 20, 20, true, "alarms"),
        column("recurrence", "Recurrence", 20, 20, 20, true, "recurrence"),
        column("hasNote", "Has Comments", 20, 20, 20, true, "hasNote"),
        column("attachments", "Attachments", 30, 30, 70, true, "attachments"),
        column("attendees", "Attendees", 30, 30, 70, true, "showAttendees"),
        column("summary", "Title", 90, 0, 2000, true, "summary"),
        column("dtstart", "Start", 90, 0, 280, true, "dtstart"),
        column("dtend", "End", 90, 0, 280, true, "dtend"),
        column("duration", "Duration", 50, 70, 90, true, "duration"),
        column("categories", "Primary Category", 70, 0, 2000, true, "primaryCategoryId"),
        column("location", "Location", 70, 0, 2000, true, "location"),
        column("url", "URL", 70, 0, 2000, true, "url"),
        column("type", "Type", 70, 0, 2000, true, "type"),
    };
    return columns;
}

QStringList identifiers(const QList<Column> &columns)
{
    QStringList ids;
    for (const Column &c : columns)
        ids << c.column.identifier;
    return ids;
}

QStringList keys(const QList<Column> &columns)
{
    QStringList attributes;
    for (const Column &c : columns)
        attributes << c.key;
    return attributes;
}

QString headerImageName(const QString &identifier)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("allDay"), QStringLiteral("flagged_header")},
        {QStringLiteral("type_header"), QStringLiteral("type_header")},
        {QStringLiteral("alarms"), QStringLiteral("reminder_header")},
        {QStringLiteral("recurrence"), QStringLiteral("recurrence_header")},
        {QStringLiteral("hasNote"), QStringLiteral("hasnote_header")},
        {QStringLiteral("attachments"), QStringLiteral("attachment_header")},
        {QStringLiteral("attendees"), QStringLiteral("person_header")},
    };
    return names.value(identifier);
}

QString toolTip(const QString &identifier)
{
    for (const Column &c : listColumns())
        if (c.column.identifier == identifier)
            return WABEventsString(c.column.header.toUtf8().constData());
    return {};
}

QString header(const QString &identifier)
{
    for (const Column &c : listColumns())
        if (c.column.identifier == identifier)
            // The flag columns (20 points, or 30 for the attachment and
            // attendee counts) are too narrow for a word: their header is
            // the tooltip alone, rather than a word cut to its middle.
            return c.column.minWidth <= 30 ? QString() : toolTip(identifier);
    return {};
}

QStringList registeredColumns()
{
    return {QStringLiteral("allDay"), QStringLiteral("alarms"), QStringLiteral("recurrence"), QStringLiteral("summary"),
            QStringLiteral("dtstart"), QStringLiteral("dtend"), QStringLiteral("location")};
}

QStringList resetToDefaults(const QStringList &columns)
{
    return WABTableColumns::without(columns, {QStringLiteral("hasNote"), QStringLiteral("attachments"),
                                              QStringLiteral("attendees"), QStringLiteral("type"),
                                              QStringLiteral("url"), QStringLiteral("categories")});
}

bool columnShouldHide(const QString &identifier)
{
    return WABEventListDisplay().columnShouldHide(identifier);
}

} // namespace WABEventColumns
