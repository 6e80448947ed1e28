#pragma once

#include "WBRKDayWindows.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>

class WBRKEvent;
class WBRKEventManager;

// An event moved to another day in the calendar views.
namespace WABEventMoves {

// For an occurrence: only it ("Only this event": it is detached into a
// stored occurrence with a unique id of its own first) or its whole series
// ("All events": the source moves and regenerates).
enum class Scope { OnlyThis, All };

// Asks "Changing a recurring event" with "Only this event" (the default),
// "Cancel" and "All events"; none for Cancel.
std::optional<Scope> askScope();

// Asks "Changing an event "source" of occurrences" before a change of a
// recurring source that its occurrences follow: true for "OK" (the
// default), false for "Cancel".
bool confirmSourceChange();

// The event a change of `event` goes to: the series for All; for
// OnlyThis an attached occurrence is detached into a stored occurrence
// (the occurrence itself is deleted); the event itself otherwise. Null when
// the occurrence could not be detached.
WBRKEvent *changeTarget(WBRKEventManager *store, WBRKEvent *event, Scope scope);
// After new dates: attendees flagged for an update, a series' occurrences
// made again in `windows`, alarms started.
void finishDateChange(WBRKEventManager *store, WBRKEvent *target, const WBRKDayWindows &windows);

// Moves by whole days and answers the event that moved (the detached copy,
// the source, or the event itself); null when nothing moved (no store, a
// subscribed event, no days). Any date change of an event with attendees
// flags its series for an update.
WBRKEvent *moveByDays(WBRKEventManager *store, WBRKEvent *event, int days, Scope scope,
                      const WBRKDayWindows &windows);

// New timed dates keeping the event's zones; a floating event takes the
// wall-clock fields of the new dates in the default zone.
void setTimedSpan(WBRKEvent *event, const QDateTime &start, const QDateTime &end);
// An event made timed (dropped on an hour grid): the dates in the default zone.
void setTimedSpanInDefaultZone(WBRKEvent *event, const QDateTime &start, const QDateTime &end);
// An all-day span of calendar days, the last one inclusive.
void setAllDaySpan(WBRKEvent *event, const QDate &first, const QDate &last);
// The calendar days an all-day event covers less one (0 for one day).
int allDayLength(const WBRKEvent *event);

// A change of the dates (or of another value, such as the title) of
// `event` by `apply`, given the event the change goes to (see
// changeTarget): its alarms stop, `apply` makes the change, then it
// finishes as above. Answers that event; null when nothing
// changed (no store, a subscribed event, no target).
WBRKEvent *changeDates(WBRKEventManager *store, WBRKEvent *event, Scope scope,
                       const std::function<void(WBRKEvent *)> &apply, const WBRKDayWindows &windows);

} // namespace WABEventMoves
