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

// Moves by whole days and answers the event that moved (the detached copy,
// the source, or the event itself); null when nothing moved (no store, a
// subscribed event, no days). Any date change of an event with attendees
// flags its series for an update.
WBRKEvent *moveByDays(WBRKEventManager *store, WBRKEvent *event, int days, Scope scope,
                      const WBRKDayWindows &windows);

} // namespace WABEventMoves
