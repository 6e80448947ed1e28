#pragma once

#include <QString>

// Identifiers of the task list's columns; each text equals its name. Stored
// column layouts and sort settings hold these texts.
extern const QString TASK_TITLE;
extern const QString TASK_STARTDATE;
extern const QString TASK_DUEDATE;
extern const QString TASK_STATUS;
extern const QString TASK_PRIORITY;
extern const QString TASK_COMPLETEDDATE;
extern const QString TASK_PERCENTCOMPLETE;
extern const QString TASK_LOCATION;
extern const QString TASK_URL;
extern const QString TASK_TYPE;
extern const QString TASK_RECURRENCE;
extern const QString TASK_TYPEIMAGE;
extern const QString TASK_LABEL;
extern const QString TASK_REMINDER;
extern const QString TASK_HASNOTE;
extern const QString TASK_ATTACH;
extern const QString TASK_PEOPLE;
extern const QString TASK_WARNING;
extern const QString TASK_BEFOREDUE;
extern const QString TASK_DURATION;

// The PRODID of every iCalendar text the program writes.
extern const QString PRO_ID;

// The task attribute a column shows; the empty text for a column that shows
// no single attribute and for any text that is not a column identifier.
QString WABConvertColumnIdentifierToProperty(const QString &identifier);
