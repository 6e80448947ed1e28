#pragma once

#include "WBRKDayWindows.h"

class WBRKEvent;
class WBRKEventManager;

// An event moved to another day in the calendar views.
namespace WABEventMoves {

// For an occurrence: only it ("Only this event": it is detached into a
// stored occurrence with a unique id of its own first) or its whole series
// ("All events": the source moves and regenerates).
enum class Scope { OnlyThis, All };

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

} // namespace WABEventMoves
