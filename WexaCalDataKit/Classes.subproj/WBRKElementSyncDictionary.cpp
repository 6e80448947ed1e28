// The sync dictionary form of a task or an event.

#include "WBRKElementSyncDictionary.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSyncRepresentation.h"

#include "platform/foundation/Log.h"

#include <QDebug>

using namespace WBRKSyncRepresentation;

namespace {

const QString kEntity = QStringLiteral("kqEntity");

// The detached occurrence as the store that owns the context finds it (in
// its primary store, duplicate ids logged); a context no store owns is
// searched in its primary store alike.
WBRKCalendarElement *detachedWithUniqueId(
    WBRKManagedObjectContext *context, const QString &entity, const QString &uniqueId)
{
    if (!context)
        return nullptr;
    QObject *owner = context->calendarElementManager();
    if (auto *tasks = qobject_cast<WBRKTodoManager *>(owner); tasks && entity == QLatin1String("Todo"))
        return tasks->findDetachedOccurenceTaskWithUniqueId(uniqueId);
    if (auto *events = qobject_cast<WBRKEventManager *>(owner); events && entity == QLatin1String("Event"))
        return events->findDetachedOccurenceEventWithUniqueId(uniqueId);
    platform::FetchRequest request(entity,
        platform::Predicate::predicateWithFormat(
            QStringLiteral("isIcsDetached == 1 AND uniqueId == %@"), { uniqueId }));
    if (context->primaryStore())
        request.affectedStores = { context->primaryStore() };
    const QList<platform::ManagedObject *> found = context->executeFetchRequest(request);
    return found.isEmpty() ? nullptr : qobject_cast<WBRKCalendarElement *>(found.last());
}

// The detached occurrences of a source, of either kind.
QList<WBRKCalendarElement *> detachedOf(const WBRKCalendarElement &element)
{
    QList<WBRKCalendarElement *> detached;
    if (const auto *task = qobject_cast<const WBRKTodo *>(&element)) {
        for (WBRKTodo *occurrence : task->recurtodos())
            detached.append(occurrence);
    } else if (const auto *event = qobject_cast<const WBRKEvent *>(&element)) {
        for (WBRKEvent *occurrence : event->recurevents())
            detached.append(occurrence);
    }
    return detached;
}

QString dictionaryText(const QVariantMap &dictionary)
{
    QString text;
    QDebug(&text).nospace() << dictionary;
    return text;
}

WBRKElementSyncDictionary::Names makeNames(const QString &entity, const QString &detachedKey,
    QSet<QString> attributes, QSet<QString> flags)
{
    WBRKElementSyncDictionary::Names names { entity, detachedKey, std::move(attributes), std::move(flags),
        { detachedKey, QStringLiteral("attendees"), QStringLiteral("alarms"), QStringLiteral("exdates") }, {} };
    names.all = names.attributes + names.flags + names.relationships;
    return names;
}

} // namespace

namespace WBRKElementSyncDictionary {

// Beside the names a peer of the older form knows, the extra instances
// ("rdates") of both kinds and an event's own zone definitions go too:
// without them a series or its times would change on the way.
const Names &eventNames()
{
    static const Names names = makeNames(QStringLiteral("Event"), kWBRKRecurEventsProperty,
        { QStringLiteral("summary"), QStringLiteral("location"), QStringLiteral("note"), QStringLiteral("url"),
            QStringLiteral("status"), QStringLiteral("primaryCategoryId"), QStringLiteral("dtstartTimezone"),
            QStringLiteral("dtstart"), QStringLiteral("dtend"), QStringLiteral("dtendTimezone"),
            QStringLiteral("type"), QStringLiteral("recurrence"), QStringLiteral("recurrenceId"),
            QStringLiteral("rdates"), QStringLiteral("timezoneDefinition") },
        { QStringLiteral("allDay"), QStringLiteral("hasRecurrenceRule"), QStringLiteral("isRecurrence"),
            QStringLiteral("isInfiniteRecurrenceRule"), QStringLiteral("isIcsDetached"),
            QStringLiteral("isInvitation"), QStringLiteral("isPrivate") });
    return names;
}

const Names &taskNames()
{
    static const Names names = makeNames(QStringLiteral("Todo"), QStringLiteral("recurtodos"),
        { QStringLiteral("summary"), QStringLiteral("location"), QStringLiteral("note"), QStringLiteral("url"),
            QStringLiteral("priority"), QStringLiteral("status"), QStringLiteral("primaryCategoryId"),
            QStringLiteral("completedDate"), QStringLiteral("dtstart"), QStringLiteral("due"),
            QStringLiteral("percentComplete"), QStringLiteral("type"), QStringLiteral("recurrence"),
            QStringLiteral("recurrenceId"), QStringLiteral("rdates") },
        { QStringLiteral("hasRecurrenceRule"), QStringLiteral("isRecurrence"),
            QStringLiteral("isInfiniteRecurrenceRule"), QStringLiteral("isIcsDetached"),
            QStringLiteral("isInvitation"), QStringLiteral("isPrivate") });
    return names;
}

const Names &namesOf(const WBRKCalendarElement &element)
{
    return qobject_cast<const WBRKTodo *>(&element) ? taskNames() : eventNames();
}

QVariantMap write(const WBRKCalendarElement &element)
{
    const Names &names = namesOf(element);
    QVariantMap map { { QStringLiteral("uniqueId"), element.uniqueId() }, { kEntity, names.entity } };
    for (const QString &name : names.attributes) {
        // An unset date reads back as an invalid one: it is left out as
        // any unset value is, so that a peer never takes it for a date.
        const QVariant value = element.valueForKey(name);
        if (value.isValid() && !value.isNull()
            && !(value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid()))
            map.insert(name, value);
    }
    for (const QString &name : names.flags) {
        if (element.valueForKey(name).toBool())
            map.insert(name, true);
    }
    return map;
}

QVariantMap writeRelationships(const WBRKCalendarElement &element)
{
    const Names &names = namesOf(element);
    QVariantMap map { { QStringLiteral("uniqueId"), element.uniqueId() }, { kEntity, names.entity } };
    if (element.hasRecurrenceRule()
        && (element.recurrence() != QLatin1String("FREQ=NONE") || element.hasExtraInstances())) {
        QStringList ids;
        for (const WBRKCalendarElement *detached : detachedOf(element))
            ids.append(detached->uniqueId());
        map.insert(names.detachedKey, ids);
    }
    QVariantList attendeeList, alarmList, exdateList;
    for (const WBRKAttendee *attendee : element.attendees())
        attendeeList.append(attendeeDictionary(attendee));
    for (const WBRKAlarm *alarm : element.alarms())
        alarmList.append(alarmDictionary(alarm));
    for (const WBRKDate *exdate : element.exdates())
        exdateList.append(exdateDictionary(exdate));
    map.insert(QStringLiteral("attendees"), attendeeList);
    map.insert(QStringLiteral("alarms"), alarmList);
    map.insert(QStringLiteral("exdates"), exdateList);
    return map;
}

void read(WBRKCalendarElement &element, const QVariantMap &dictionary, ReadMode mode)
{
    const Names &names = namesOf(element);
    const QStringList changed = mode == ReadMode::Merge ? mergeList(dictionary) : QStringList();
    for (const QString &name : names.attributes) {
        if (changed.contains(name))
            continue;
        if (mode == ReadMode::Load && !dictionary.contains(name))
            continue;
        element.setValueForKey(dictionary.value(name), name);
    }
    for (const QString &name : names.flags) {
        if (!changed.contains(name))
            element.setValueForKey(dictionary.value(name).toBool(), name);
    }
    deriveRecurrenceFlags(&element);
}

std::optional<ReadError> readRelationships(WBRKCalendarElement &element, const QVariantMap &dictionary)
{
    auto *context = qobject_cast<WBRKManagedObjectContext *>(element.managedObjectContext());
    if (!context)
        return ReadError::NoContext;
    const Names &names = namesOf(element);
    const QStringList changed = mergeList(dictionary);

    if (!element.isRecurrence() && element.hasRecurrenceRule()) {
        const QStringList ids = dictionary.value(names.detachedKey).toStringList();
        for (const QString &id : ids) {
            WBRKCalendarElement *detached = detachedWithUniqueId(context, names.entity, id);
            if (!detached) {
                platform::log(QStringLiteral("-[%1 applyRelationshipsRepresentation:] - Can't get the detached "
                                             "in MASTER MOC (identified by the change)!This is not a major error!\n"
                                             "representation:%2")
                        .arg(names.entity == QLatin1String("Todo") ? QStringLiteral("WBRKTodo")
                                                                   : QStringLiteral("WBRKEvent"),
                            dictionaryText(dictionary)));
                continue;
            }
            if (!changed.contains(names.detachedKey)) {
                detached->setSourceCalendarElement(&element);
                continue;
            }
            bool sameInstant = false;
            for (const WBRKCalendarElement *mine : detachedOf(element))
                sameInstant = sameInstant || mine->recurrenceId() == detached->recurrenceId();
            if (!sameInstant)
                detached->setSourceCalendarElement(&element);
            else if (!detached->sourceCalendarElement() && detached->isInserted())
                context->deleteObject(detached);
        }
    }

    // A list the dictionary does not carry leaves that relation as it is.
    const auto rebuild = [&](const QString &key, auto existing, auto makeOne) {
        if (changed.contains(key) || !dictionary.contains(key))
            return;
        for (auto *object : existing)
            context->deleteObject(object);
        for (const QVariant &entry : dictionary.value(key).toList())
            makeOne(entry.toMap());
    };
    if (!element.isRecurrence()) {
        rebuild(QStringLiteral("attendees"), element.attendees(), [&](const QVariantMap &entry) {
            if (auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"))) {
                loadAttendee(attendee, entry);
                element.addAttendeesObject(attendee);
            }
        });
    }
    rebuild(QStringLiteral("alarms"), element.alarms(), [&](const QVariantMap &entry) {
        if (auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"))) {
            loadAlarm(alarm, entry);
            element.addAlarmsObject(alarm);
        }
    });
    if (!element.isRecurrence()) {
        rebuild(QStringLiteral("exdates"), element.exdates(), [&](const QVariantMap &entry) {
            if (auto *exdate = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"))) {
                loadExdate(exdate, entry);
                element.addExdatesObject(exdate);
            }
        });
    }
    return std::nullopt;
}

} // namespace WBRKElementSyncDictionary
