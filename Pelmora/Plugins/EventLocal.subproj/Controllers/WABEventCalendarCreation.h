#pragma once

#include "WABEventCreation.h"

#include <QStringList>


// The rules of an event made in the calendars: by a double click on a
// month day, a drag over free time, or a drop of contacts, files or records
// on a day or a time.
namespace WABEventCalendarCreation {

// The template entry: the meeting one when contacts were dropped, else the
// all-day one in the all-day strip and the standard one elsewhere.
QString templateKey(bool withContacts, bool allDaysStrip);

// A month day: from the current hour of that day, one hour long.
WABEventCreation::Span monthSpan(const QDate &day, const QTime &now);

// The template's summary with "$ATTENDEES$" replaced by the names, each
// after a space ("Meeting with $ATTENDEES$" and two names gives
// "Meeting with  Ann Bob").
QString summaryWithAttendees(const QString &summary, const QStringList &names);

// The dropped files an event keeps as attachments: every path but vCard
// and calendar files (those go to the import, never to an event).
QStringList attachableFiles(const QStringList &paths);

} // namespace WABEventCalendarCreation
