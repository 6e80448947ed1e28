#include "WABEventMoves.h"

#include "WABEventInsertion.h"
#include "WABEventsString.h"

#include "WBRKAlarmCarrying.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WFKCalendar.h"

#include "platform/ui/Alert.h"

#include <QTimeZone>

namespace WABEventMoves {

std::optional<Scope> askScope()
{
    platform::AlertRequest request;
    request.messageText = WABEventsString("Changing a recurring event");
    request.informativeText = WABEventsString("You are changing a recurring event. Do you want to change only "
                                              "this occurrence of the event, or all occurrences?");
    request.buttons = {WABEventsString("Only this event"), WABEventsString("Cancel"), WABEventsString("All events")};
    const int answer = platform::Alert::run(request).button;
    if (answer == 0)
        return Scope::OnlyThis;
    if (answer == 2)
        return Scope::All;
    return std::nullopt;
}

bool confirmSourceChange()
{
    platform::AlertRequest request;
    request.messageText = WABEventsString("Changing an event \"source\" of occurrences");
    request.informativeText = WABEventsString("You are going to modify an event which is a source of occurrences. "
                                              "Every changes you made will be applied to occurences.");
    request.buttons = {WABEventsString("OK"), WABEventsString("Cancel")};
    return platform::Alert::run(request).button == 0;
}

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
        store->resetRecurrenceForEvent(target, { .windows = windows });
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
    target->stopAlarms();
    WBRKAlarmCarrying::changeDates(target, [target, days] { WABEventInsertion::shiftByDays(target, days); });
    finishDateChange(store, target, windows);
    return target;
}

void setTimedSpan(WBRKEvent *event, const QDateTime &start, const QDateTime &end)
{
    if (!event)
        return;
    if (event->isFloating()) {
        const WFKCalendar calendar;
        event->setFloatingStartDateComponents(calendar.components(start));
        event->setFloatingEndDateComponents(calendar.components(end));
        return;
    }
    event->setDtstart(start);
    event->setDtend(end);
}

void setTimedSpanInDefaultZone(WBRKEvent *event, const QDateTime &start, const QDateTime &end)
{
    if (!event)
        return;
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    event->setDtstart(start, zone, false);
    event->setDtend(end, zone, false);
    event->setAllDay(false);
}

void setAllDaySpan(WBRKEvent *event, const QDate &first, const QDate &last)
{
    if (!event)
        return;
    // The calendar days themselves, at noon GMT: a zone east of GMT keeps its day.
    event->setDtstart(QDateTime(first, QTime(12, 0), QTimeZone::utc()), QTimeZone::utc(), true);
    event->setDtend(QDateTime(last, QTime(12, 0), QTimeZone::utc()), QTimeZone::utc(), true);
    event->setAllDay(true);
}

int allDayLength(const WBRKEvent *event)
{
    if (!event || !event->dtend().isValid())
        return 0;
    return int(std::max<qint64>(0, event->dtstart().toUTC().date().daysTo(event->dtend().toUTC().date())));
}

WBRKEvent *changeDates(WBRKEventManager *store, WBRKEvent *event, Scope scope,
                       const std::function<void(WBRKEvent *)> &apply, const WBRKDayWindows &windows)
{
    if (!store || !event || event->subscribeInfo())
        return nullptr;
    WBRKEvent *target = changeTarget(store, event, scope);
    if (!target)
        return nullptr;
    target->stopAlarms();
    WBRKAlarmCarrying::changeDates(target, [&apply, target] { apply(target); });
    finishDateChange(store, target, windows);
    return target;
}

} // namespace WABEventMoves
