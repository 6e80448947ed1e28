#pragma once

#include <QString>
#include <QVariantList>

// The calendars of the desktop a user can import, as calendar rows (maps
// with "key", "name", "importEvents", "importTasks", "subscribed", "path"
// and "ThemeColor", a QColor).
//
// Two kinds are listed: Evolution's local calendars and task lists (name and
// colour from "~/.config/evolution/sources/*.source", items from the
// "calendar.ics" or "tasks.ics" of the source), whose path is that file; and
// calendar folders "~/Library/Calendars/<key>.calendar/" with an
// "Info.plist" and one item file per event in "Events/", whose path is the
// folder (ending with a slash). Subscribed and birthday calendars, and those
// without a title, are left out.
namespace WABCalendarSources {

QVariantList calendarRows(const QString &home);

QVariantList evolutionRows(const QString &home);
QVariantList calendarFolderRows(const QString &home);

} // namespace WABCalendarSources
