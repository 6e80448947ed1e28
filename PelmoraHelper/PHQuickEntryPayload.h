#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// A task typed in the quick entry panel, and the iCalendar text it travels
// as. The same check guards every road a quick entry takes: to the main
// program, into the queue file and into the stores.
struct PHQuickEntry
{
    QString title;
    QString note;
    QDate start; // saved too: the panel shows it, so it must not be lost
    QDate due;   // invalid when the due check is off
    int priority = 0; // 0 none, 1 lowest to 5 highest
    QString primaryCategoryId;
};

namespace PHQuickEntryPayload {

// A VCALENDAR holding one VTODO.
QString icsForTask(const PHQuickEntry &entry, const QString &uniqueId, const QDateTime &now);

// Whether a payload may be taken: at most 64 KiB, one VCALENDAR with exactly
// one VTODO and nothing else, whose alarms only display (no sound file,
// e-mail or program), and a category id of plain characters. *why says what
// is wrong.
bool check(const QString &ics, const QString &categoryId, QString *why = nullptr);

} // namespace PHQuickEntryPayload
