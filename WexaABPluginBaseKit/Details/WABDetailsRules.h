#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

// The decisions of the task and event details panes, as plain functions.

// What the shown element is, for the rows of the pane.
enum class WABDetailsKind { Plain, Occurrence, Invitation, InvitationOccurrence, Subscribed };

// Tasks of a subscribed calendar have no case of their own; events do, and
// it comes first.
WABDetailsKind WABDetailsKindOf(bool isRecurrence, bool isInvitation, bool isSubscribed, bool isEvent);

// How a kind sets the rows. An empty optional leaves the row as it was.
struct WABDetailsRowStates
{
    bool quickEditEnabled = true;
    bool organizerHidden = true;
    bool attendeesReadOnly = false;
    bool priorityAlwaysEdited = true;
    bool statusEnabled = true;
    bool statusAlwaysEdited = true;
    std::optional<bool> categoryEnabled;
    bool categoryAlwaysEdited = true;
    std::optional<bool> categoryCanBeEdited;
    std::optional<bool> categoryRowShown;
    bool sourceSubscribeShown = false;
    bool leavesEditMode = false;
    bool operator==(const WABDetailsRowStates &) const = default;
};
WABDetailsRowStates WABDetailsRowStatesFor(WABDetailsKind kind);

// The warning of a date row's check box: the informative text when turning
// the box off leaves the task without any date while a rule or a delayed
// alarm depends on one; none otherwise.
std::optional<QString> WABDateBoxWarning(bool boxNowOn, bool otherDatePresent, const QString &recurrence,
                                         bool hasDelayedAlarm);

// The start and end a quick edit of an event ends with: an all-day event's
// at 12:00 GMT of their own days, start and end in order, and a timed event
// whose start equals its end lasting 15 minutes. Invalid dates are kept.
std::pair<QDateTime, QDateTime> WABNormalisedEventDates(QDateTime start, QDateTime end, bool allDay);
