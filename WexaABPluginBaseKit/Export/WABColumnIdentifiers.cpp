#include "WABColumnIdentifiers.h"

#include <QHash>

const QString TASK_TITLE = QStringLiteral("TASK_TITLE");
const QString TASK_STARTDATE = QStringLiteral("TASK_STARTDATE");
const QString TASK_DUEDATE = QStringLiteral("TASK_DUEDATE");
const QString TASK_STATUS = QStringLiteral("TASK_STATUS");
const QString TASK_PRIORITY = QStringLiteral("TASK_PRIORITY");
const QString TASK_COMPLETEDDATE = QStringLiteral("TASK_COMPLETEDDATE");
const QString TASK_PERCENTCOMPLETE = QStringLiteral("TASK_PERCENTCOMPLETE");
const QString TASK_LOCATION = QStringLiteral("TASK_LOCATION");
const QString TASK_URL = QStringLiteral("TASK_URL");
const QString TASK_TYPE = QStringLiteral("TASK_TYPE");
const QString TASK_RECURRENCE = QStringLiteral("TASK_RECURRENCE");
const QString TASK_TYPEIMAGE = QStringLiteral("TASK_TYPEIMAGE");
const QString TASK_LABEL = QStringLiteral("TASK_LABEL");
const QString TASK_REMINDER = QStringLiteral("TASK_REMINDER");
const QString TASK_HASNOTE = QStringLiteral("TASK_HASNOTE");
const QString TASK_ATTACH = QStringLiteral("TASK_ATTACH");
const QString TASK_PEOPLE = QStringLiteral("TASK_PEOPLE");
const QString TASK_WARNING = QStringLiteral("TASK_WARNING");
const QString TASK_BEFOREDUE = QStringLiteral("TASK_BEFOREDUE");
const QString TASK_DURATION = QStringLiteral("TASK_DURATION");

const QString PRO_ID = QStringLiteral("-//Norvale //Pelmora 3.0//EN");

QString WABConvertColumnIdentifierToProperty(const QString &identifier)
{
    // Built on first use: the identifiers above are initialised by then.
    static const QHash<QString, QString> properties {
        { TASK_TITLE, QStringLiteral("summary") },
        { TASK_STARTDATE, QStringLiteral("dtstart") },
        { TASK_DUEDATE, QStringLiteral("due") },
        { TASK_STATUS, QStringLiteral("status") },
        { TASK_PRIORITY, QStringLiteral("priority") },
        { TASK_COMPLETEDDATE, QStringLiteral("completedDate") },
        { TASK_PERCENTCOMPLETE, QStringLiteral("percentComplete") },
        { TASK_LOCATION, QStringLiteral("location") },
        { TASK_TYPE, QStringLiteral("type") },
        { TASK_RECURRENCE, QStringLiteral("recurrence") },
        { TASK_TYPEIMAGE, QStringLiteral("type") },
        { TASK_LABEL, QStringLiteral("categories") },
        { TASK_REMINDER, QStringLiteral("alarms") },
        { TASK_ATTACH, QStringLiteral("attachments") },
        { TASK_PEOPLE, QStringLiteral("attendees") },
        { TASK_WARNING, QStringLiteral("due") },
    };
    return properties.value(identifier);
}
