#include "WABEventCreation.h"

#include "WABEventTemplates.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCKAddressBook.h"

#include "WFKCalendar.h"

#include <QTimeZone>

namespace WABEventCreation {

WBRKAlarm *addTemplateAlarm(WBRKEventManager *manager, platform::PersistentStore *store, WBRKEvent *event,
                            const QVariantMap &alarmEntry)
{
    const QString trigger = WABEventTemplates::alarmTrigger(alarmEntry);
    if (!manager || !event || trigger.isEmpty())
        return nullptr;
    WBRKManagedObjectContext *context = manager->managedObjectContext();
    auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    context->assignObjectToPersistentStore(alarm, store);
    alarm->setMode(WABEventTemplates::alarmMode(alarmEntry));
    if (alarmEntry.contains(QStringLiteral("sound")))
        alarm->setAudioPath(alarmEntry.value(QStringLiteral("sound")).toString());
    if (alarmEntry.contains(QStringLiteral("email")))
        alarm->setEmail(alarmEntry.value(QStringLiteral("email")).toString());
    if (alarmEntry.contains(QStringLiteral("file")))
        alarm->setFilePath(alarmEntry.value(QStringLiteral("file")).toString());
    alarm->setTriggerDuration(trigger);
    event->addAlarmsObject(alarm);
    return alarm;
}

QDateTime gridTime(const QDate &day, int minutes)
{
    constexpr int minutesOfDay = 24 * 60;
    // Minutes past the day's last one (a drag's end at 24:00) belong to the days after it.
    const int days = minutes >= 0 ? minutes / minutesOfDay : -((minutesOfDay - 1 - minutes) / minutesOfDay);
    const int rest = minutes - days * minutesOfDay;
    return WFKCalendar().dateAt(day.addDays(days), QTime(rest / 60, rest % 60));
}

Span hourFrom(const QDate &day, int hour)
{
    const QDateTime start = gridTime(day, hour * 60);
    return {start, start.addSecs(3600)};
}

Span allDayStripSpan(const QDate &day)
{
    const QDateTime noon(day, QTime(12, 0));
    return {noon, noon};
}

Span nextWholeHour(const QDate &day, const QTime &now)
{
    return hourFrom(day, qMin(now.hour() + 1, 23));
}

Span nextWholeHour(const QDateTime &now)
{
    const QDateTime local = now.toTimeZone(WFKCalendar::defaultTimeZone());
    return nextWholeHour(local.date(), local.time());
}

Span gridSpan(const QDate &startDay, int startMinutes, const QDate &endDay, int endMinutes)
{
    Span span;
    span.start = gridTime(startDay, startMinutes);
    span.end = gridTime(endDay, endMinutes);
    if (span.end <= span.start)
        span.end = span.start.addSecs(15 * 60);
    return span;
}

WBRKEvent *insertEvent(WBRKEventManager *store, const QVariantMap &eventTemplate, const Span &span, bool allDay,
                       int status)
{
    if (!store || !store->isOpen() || !span.start.isValid())
        return nullptr;
    WBRKManagedObjectContext *context = store->managedObjectContext();
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(event, store->primaryStore());
    event->setSummary(eventTemplate.value(QStringLiteral("summary")).toString());
    if (eventTemplate.contains(QStringLiteral("type")))
        event->setType(eventTemplate.value(QStringLiteral("type")).toString());
    if (status != 0)
        event->setStatus(status);
    else if (eventTemplate.contains(QStringLiteral("status")))
        event->setStatus(eventTemplate.value(QStringLiteral("status")));
    if (allDay) {
        event->setAllDay(true);
        event->setDtstart(QDateTime(span.start.date(), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc(), true);
        event->setDtend(QDateTime(span.end.date(), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc(), true);
    } else {
        event->setDtstart(span.start, QTimeZone(), false);
        event->setDtend(span.end, QTimeZone(), false);
    }
    const QString rule = eventTemplate.value(QStringLiteral("recurrence")).toString();
    if (!rule.isEmpty() && rule != QLatin1String("FREQ=NONE")) {
        event->setHasRecurrenceRule(true);
        event->setIsInfiniteRecurrenceRule(true);
        event->setRecurrence(rule);
    }
    addTemplateAlarm(store, store->primaryStore(), event, eventTemplate.value(QStringLiteral("alarm")).toMap());
    event->startAlarms();
    return event;
}

QList<WBRKAttendee *> addContactAttendees(WBRKEventManager *store, WBRKEvent *event, const QStringList &contactIds)
{
    QList<WBRKAttendee *> made;
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!store || !event || !book)
        return made;
    WBRKManagedObjectContext *context = store->managedObjectContext();
    QStringList seen;
    for (const QString &id : contactIds) {
        if (id.isEmpty() || seen.contains(id) || !book->recordForUniqueId(id))
            continue;
        seen << id;
        auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        if (!attendee)
            continue;
        context->assignObjectToPersistentStore(attendee, store->primaryStore());
        // The unique id brings the contact's name and first address.
        attendee->setUniqueId(id);
        attendee->setRsvp(true);
        attendee->setPartStatus(int(WBRKPartStatusNone));
        attendee->setRole(int(WBRKRoleRequired));
        attendee->setEvent(event);
        made << attendee;
    }
    return made;
}

QString attendeeName(const WBRKAttendee *attendee)
{
    if (!attendee)
        return {};
    return attendee->cn().isEmpty() ? attendee->email() : attendee->cn();
}

} // namespace WABEventCreation
