#include "WABEventMoves.h"

#include "WABEventInsertion.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

namespace WABEventMoves {

WBRKEvent *changeTarget(WBRKEventManager *store, WBRKEvent *event, Scope scope)
{
    if (!store || !event || !event->isRecurrence())
        return event;
    if (scope == Scope::All)
        return event->event();
    if (event->isIcsDetached())
        return event;
    WBRKEvent *detached = store->detachFromSource(event);
    if (detached) {
        event->stopAlarms();
        store->managedObjectContext()->deleteObject(event);
    }
    return detached;
}

void finishDateChange(WBRKEventManager *store, WBRKEvent *target, const WBRKDayWindows &windows)
{
    if (!target->showAttendees().isEmpty())
        target->enableUpdate();
    if (store && !target->isRecurrence() && target->hasRecurrenceRule())
        store->resetRecurrenceForEvent(target, 1, false, true, windows);
    target->startAlarms();
}

WBRKEvent *moveByDays(WBRKEventManager *store, WBRKEvent *event, int days, Scope scope,
                      const WBRKDayWindows &windows)
{
    if (!store || !event || days == 0 || event->subscribeInfo())
        return nullptr;
    WBRKEvent *target = changeTarget(store, event, scope);
    if (!target)
        return nullptr;
    WABEventInsertion::shiftByDays(target, days);
    finishDateChange(store, target, windows);
    return target;
}

} // namespace WABEventMoves
