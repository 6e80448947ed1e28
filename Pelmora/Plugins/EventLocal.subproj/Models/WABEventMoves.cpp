#include "WABEventMoves.h"

#include "WABEventInsertion.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

namespace WABEventMoves {

WBRKEvent *moveByDays(WBRKEventManager *store, WBRKEvent *event, int days, Scope scope,
                      const WBRKDayWindows &windows)
{
    if (!store || !event || days == 0 || event->subscribeInfo())
        return nullptr;
    WBRKEvent *target = event;
    if (event->isRecurrence()) {
        if (scope == Scope::All) {
            target = event->event();
        } else if (!event->isIcsDetached()) {
            target = store->detachFromSource(event);
            if (target) {
                event->stopAlarms();
                store->managedObjectContext()->deleteObject(event);
            }
        }
    }
    if (!target)
        return nullptr;
    WABEventInsertion::shiftByDays(target, days);
    if (!target->showAttendees().isEmpty())
        target->enableUpdate();
    if (!target->isRecurrence() && target->hasRecurrenceRule())
        store->resetRecurrenceForEvent(target, 1, false, true, windows);
    target->startAlarms();
    return target;
}

} // namespace WABEventMoves
