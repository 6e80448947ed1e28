#include "WBRKAlarmCarrying.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarElement.h"
#include "WBRKEvent.h"
#include "WBRKTodo.h"

#include "WFKCalendar.h"

#include <QTimeZone>

#include <optional>

namespace WBRKAlarmCarrying {

namespace {

// The zone whose clock a timed event was entered on. Days (a task's, an
// all-day event's) and floating times have none: their stored fields are
// the wall clock itself.
std::optional<QTimeZone> anchorZone(const WBRKCalendarElement *element)
{
    const auto *event = qobject_cast<const WBRKEvent *>(element);
    if (!event || event->allDay() || event->dtstartTimezone().isEmpty())
        return std::nullopt;
    const QTimeZone zone(event->dtstartTimezone().toUtf8());
    return zone.isValid() ? zone : WFKCalendar::defaultTimeZone();
}

// How far the anchor moved on the wall clock: whole days and the change of
// the time of day, so Monday 9:00 to Tuesday 9:00 is a day even when the
// clocks changed in between.
struct WallClockShift
{
    qint64 days = 0;
    qint64 msecs = 0;
    bool isNull() const { return days == 0 && msecs == 0; }
};

WallClockShift wallClockShift(QDateTime before, QDateTime after, const std::optional<QTimeZone> &zone)
{
    if (zone) {
        before = before.toTimeZone(*zone);
        after = after.toTimeZone(*zone);
    }
    return { before.date().daysTo(after.date()),
             qint64(after.time().msecsSinceStartOfDay()) - before.time().msecsSinceStartOfDay() };
}

// `date` moved by `shift` on the clock of `zone`, given back in the form
// `date` had (a trigger read as UTC stays UTC). A reading the clocks skip
// is read with the offset before the jump (02:30 becomes 03:30).
QDateTime shiftedOnWallClock(const QDateTime &date, const WallClockShift &shift, const QTimeZone &zone)
{
    const QDateTime local = date.toTimeZone(zone);
    const QDateTime wall = QDateTime(local.date(), local.time(), Qt::UTC).addDays(shift.days).addMSecs(shift.msecs);
    const QDateTime moved = WFKCalendar(zone).dateAt(wall.date(), wall.time());
    switch (date.timeSpec()) {
    case Qt::UTC:
        return moved.toUTC();
    case Qt::LocalTime:
        return moved.toLocalTime();
    case Qt::OffsetFromUTC:
        return moved.toOffsetFromUtc(date.offsetFromUtc());
    case Qt::TimeZone:
        break;
    }
    return moved.toTimeZone(date.timeZone());
}

} // namespace

QDateTime anchor(const WBRKCalendarElement *element)
{
    if (!element)
        return {};
    if (const auto *task = qobject_cast<const WBRKTodo *>(element)) {
        const QDateTime due = task->due();
        return due.isValid() ? due : task->dtstart();
    }
    return element->dtstart();
}

void changeDates(WBRKCalendarElement *element, const std::function<void()> &change)
{
    if (!element) {
        change();
        return;
    }
    const QDateTime before = anchor(element);
    change();
    const QDateTime after = anchor(element);
    if (!before.isValid() || !after.isValid())
        return;
    // Triggers move on the clock the anchor was entered on, or on the local
    // clock for days and floating times: a reminder at 8:00 the day before
    // stays at 8:00 the day before across a change of the clocks.
    const std::optional<QTimeZone> zone = anchorZone(element);
    const WallClockShift shift = wallClockShift(before, after, zone);
    if (shift.isNull())
        return;
    const QTimeZone triggerZone = zone.value_or(WFKCalendar::defaultTimeZone());
    for (WBRKAlarm *alarm : element->alarms()) {
        if (alarm->isDeleted() || !alarm->triggerDuration().isEmpty())
            continue;
        if (const QDateTime trigger = alarm->triggerDateTime(); trigger.isValid())
            alarm->setTriggerDateTime(shiftedOnWallClock(trigger, shift, triggerZone));
    }
}

} // namespace WBRKAlarmCarrying
