#pragma once

#include "WCMKLinkDrop.h"

#include <QStringList>

class QMimeData;

// What a drop on the events list may do and what it brings, as plain rules.
// A drop may come from another program: every list is read with a fixed
// shape and a cap, files are only named (iCalendar files go to the import,
// message files are read for their Message-ID header only).
namespace WABEventListDrop {

// Where the drop falls: onto a row, or between rows (also below the last).
enum class Position { OnRow, BetweenRows };
enum class Operation {
    None,
    Copy,       // where proposed
    CopyOnList, // onto the whole list
};

// First match wins: events or tasks (ours or a peer's) are refused; records
// of the communication center, mail messages and message files go onto the
// whole list; iCalendar files are taken between rows only; contacts go onto
// the whole list; anything else is refused.
Operation validate(const QMimeData *data, Position position);

// What an accepted drop brings, read once.
struct Contents
{
    enum class Kind { None, Refused, Communications, Mail, Contacts, CalendarFiles };
    Kind kind = Kind::None;
    QStringList communicationUris;
    QList<WCMKLinkDrop::MailMessage> mailMessages; // the messages, as a mail program's bundle lists them
    QStringList contactIds;
    QStringList calendarFiles; // ".ics" and ".vcs" paths
};
Contents read(const QMimeData *data);

// The paths among `paths` that name iCalendar or vCalendar files.
QStringList calendarFiles(const QStringList &paths);
// The contact unique ids of a drag of contacts: the drag type's string
// list, or the contacts list's property list of ids.
QStringList contactIds(const QMimeData *data);

} // namespace WABEventListDrop
