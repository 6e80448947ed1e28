#pragma once

#include <QString>
#include <Qt>

class QMimeData;

// What the task table makes of a drop. Anything may come from another
// program, so a drop is judged by the types it carries and read only
// through the capped, fixed-shape readers of the drag kits.
namespace WABTaskListDrop {

// What an accepted drop does.
enum class Kind {
    None,           // refused
    Communications, // "WABURICom": a new task linked to the records, their people as attendees
    MailMessages,   // mail messages (platform::MailPasteboard): the same with their e-mail records
    Events,         // "WABURIEvent": taken, nothing more
    Contacts,       // "ABPeopleUIDsPboardType": a new task with the contacts as attendees
    CalendarFiles,  // ".ics"/".vcs" files: to the invitation receiver
};

// Whether the data carries a pasteboard type (by its name or by the mime
// type it is registered under).
bool carries(const QMimeData *data, const char *type);

struct Validation
{
    Qt::DropAction action = Qt::IgnoreAction;
    // The drop is on the whole table rather than on a row or between rows.
    bool onWholeTable = false;
};

// The answer while a drag moves over the table. Tasks (from this table or
// any task list) and shared records are refused; records, messages and
// contacts are taken anywhere on the table; calendar files only between
// rows.
Validation validate(const QMimeData *data, bool fromThisTable, bool betweenRows);

// What the drop does, the first type present deciding.
Kind kindOf(const QMimeData *data);

// Whether a drag may start on the column (by identifier): the status,
// priority and percent-complete columns keep their clicks.
bool dragStartsInColumn(const QString &identifier);

// Drops on the local task source of the sources outline: the name of the
// list the dragged shared tasks come from ("WABIPODUIDTask" first, then
// "WABRDVUIDTask"), empty when neither is offered or the name is not a
// plain class name.
QString sharedTasksListClass(const QMimeData *data);
// Copy onto a node (not between nodes) of a drag of shared tasks.
bool validateSourceDrop(const QMimeData *data, int childIndex);

} // namespace WABTaskListDrop
