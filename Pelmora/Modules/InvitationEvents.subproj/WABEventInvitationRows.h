#pragma once

#include "platform/foundation/Predicate.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class WBRKEvent;
struct WABUserIdentity;

// What the invitations tab of events and the pending invitations list show:
// which events are rows, their texts and images, the filters and the drops.
namespace WABEventInvitationRows {

// At most this many selected events are looked at.
inline constexpr int maximumSources = 20;

// Unanswered invitations (not occurrences) and reply copies about the
// first `maximumSources` events: the event itself or a reply that refers to
// it. Invalid for no event.
platform::Predicate listingPredicate(const QList<WBRKEvent *> &events);
// Invitations neither answered nor replies nor occurrences.
platform::Predicate pendingPredicate();
// The filter segments: 0 all (invalid predicate), 1 requests, 2 replies.
platform::Predicate filterPredicate(int segment);

// Who a row is from: the reply record's attendee for a reply copy, else
// the organizer; a contact's display name (with the address in brackets),
// a bare address, or "Unknown person".
QString personName(const WBRKEvent *event, const std::function<QString(const QString &)> &contactName);
// "New Invitation from %1", "New reply to %1 invitation", "Updated
// Invitation from %1" or "Reply to your invitation from %1".
QString headline(const WBRKEvent *event, const std::function<QString(const QString &)> &contactName);
// The summary, or "No Task Title".
QString secondLine(const WBRKEvent *event);

// "EventReplyAccepted" … "EventReplyInprocess" by participation status,
// "EventReply" otherwise (the tasks' lists pass the prefix "Task").
QString replyImageName(int partStatus, const QString &prefix = QStringLiteral("Event"));
// "EventInvitationNew" / "EventInvitation" when the user attends, else "EventInvitationAlert".
QString invitationImageName(bool userAttends, bool isNew, const QString &prefix = QStringLiteral("Event"));
// The image of a row; empty for an event that is neither invitation nor reply.
QString imageName(const WBRKEvent *event, const WABUserIdentity &me);

// The pending list's invitations segment: the alert form while it lists
// any invitation, pressed while the invitations are shown.
QString notificationSegmentImage(int invitationCount, bool invitationsShown);

// Dropped files kept for the receiver: names ending exactly in ".ics" or ".vcs".
QStringList calendarFiles(const QStringList &paths);
// A drop between rows, not of events of this program, with a calendar file.
bool acceptsDrop(bool betweenRows, bool carriesEvents, const QStringList &paths);

} // namespace WABEventInvitationRows
