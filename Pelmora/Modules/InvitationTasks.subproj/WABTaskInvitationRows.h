#pragma once

#include "platform/foundation/Predicate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class WBRKTodo;

// The rows of the invitations tab and of the pending invitations pane:
// unanswered invitations among the selected tasks and the replies that
// answer them, their titles and icons, and which dropped files they take.
namespace WABTaskInvitationRows {

// At most this many selected tasks are looked at.
inline constexpr int maximumSources = 20;

// Who a row is from: an invitation's organizer, a reply's attendee.
struct RowPerson
{
    bool isReply = false;
    bool isInvitation = false;
    bool isNewInvitation = false;
    QString uniqueId; // a contact of the contact store, when known
    QString email;
};

RowPerson personOf(const WBRKTodo *record);

// "New Invitation from %1", "New reply to %1 invitation", "Updated
// Invitation from: %1" or "Reply to your invitation from %1"; the person is
// a contact's display name (with the address in brackets when there is
// one), a bare address, or "Unknown person". `contactName` answers a
// contact's display name by unique id, empty when there is none.
QString rowTitle(const RowPerson &person, const std::function<QString(const QString &)> &contactName);
// The second line: the task's title or "No Task Title".
QString secondLine(const WBRKTodo *record);

// The rows about the tasks (the first `maximumSources` of them): their
// unanswered invitations and the replies answering them. Invalid for none.
platform::Predicate listingPredicate(const QList<WBRKTodo *> &tasks);

// The icon of a reply row by the participation status it carries.
QString replyIconName(int partStatus);
// The icon of an invitation row.
QString invitationIconName(bool userAttends, bool isNew);

// The calendar files among dropped file names, in order: regular files
// named ".ics" or ".vcs" (any case) of at most `maximumBytes`; links,
// folders and devices are left out.
inline constexpr qint64 maximumDropBytes = 4 * 1024 * 1024;
QStringList calendarFiles(const QStringList &paths, qint64 maximumBytes = maximumDropBytes);
// A drop between rows of files from elsewhere (not tasks of this program)
// that holds at least one calendar file.
bool acceptsDrop(bool betweenRows, bool fromTaskTable, const QStringList &paths);

} // namespace WABTaskInvitationRows
