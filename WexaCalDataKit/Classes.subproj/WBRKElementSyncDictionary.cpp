// The sync dictionary form of an event.

#include "WBRKElementSyncDictionary.h"

#include "WBRKEvent.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSyncRepresentation.h"

#include "platform/foundation/Log.h"

using namespace WBRKSyncRepresentation;

namespace {

const QString kEntity = QStringLiteral("kqEntity");

WBRKEvent *detachedWithUniqueId(WBRKManagedObjectContext *context, const QString &uniqueId)
{
    if (!context)
        return nullptr;
    platform::FetchRequest request(QStringLiteral("Event"),
        platform::Predicate::predicateWithFormat(
            QStringLiteral("isIcsDetached == 1 AND uniqueId == %@"), { uniqueId }));
    if (context->primaryStore())
        request.affectedStores = { context->primaryStore() };
    const QList<platform::ManagedObject *> found = context->executeFetchRequest(request);
    return found.isEmpty() ? nullptr : qobject_cast<WBRKEvent *>(found.last());
}

} // namespace

namespace WBRKElementSyncDictionary {

const QSet<QString> &attributeNames()
{
    static const QSet<QString> names = { QStringLiteral("summary"), QStringLiteral("location"),
        QStringLiteral("note"), QStringLiteral("url"), QStringLiteral("status"),
        QStringLiteral("primaryCategoryId"), QStringLiteral("dtstartTimezone"), QStringLiteral("dtstart"),
        QStringLiteral("dtend"), QStringLiteral("dtendTimezone"), QStringLiteral("type"),
        QStringLiteral("recurrence"), QStringLiteral("recurrenceId"), QStringLiteral("rdates"),
        QStringLiteral("timezoneDefinition") };
    return names;
}

const QSet<QString> &flagNames()
{
    static const QSet<QString> names = { QStringLiteral("allDay"), QStringLiteral("hasRecurrenceRule"),
        QStringLiteral("isRecurrence"), QStringLiteral("isInfiniteRecurrenceRule"),
        QStringLiteral("isIcsDetached"), QStringLiteral("isInvitation"), QStringLiteral("isPrivate") };
    return names;
}

const QSet<QString> &relationshipNames()
{
    static const QSet<QString> names = { kWBRKRecurEventsProperty, QStringLiteral("attendees"),
        QStringLiteral("alarms"), QStringLiteral("exdates") };
    return names;
}

const QSet<QString> &propertyNames()
{
    static const QSet<QString> names = attributeNames() + flagNames() + relationshipNames();
    return names;
}

QVariantMap write(const WBRKEvent &event)
{
    QVariantMap map { { QStringLiteral("uniqueId"), event.uniqueId() },
        { kEntity, QStringLiteral("Event") } };
    for (const QString &name : attributeNames()) {
        const QVariant value = event.valueForKey(name);
        if (value.isValid() && !value.isNull())
            map.insert(name, value);
    }
    for (const QString &name : flagNames()) {
        if (event.valueForKey(name).toBool())
            map.insert(name, true);
    }
    return map;
}

QVariantMap writeRelationships(const WBRKEvent &event)
{
    QVariantMap map { { QStringLiteral("uniqueId"), event.uniqueId() },
        { kEntity, QStringLiteral("Event") } };
    if (event.hasRecurrenceRule()
        && (event.recurrence() != QLatin1String("FREQ=NONE") || event.hasExtraInstances())) {
        QStringList ids;
        for (const WBRKEvent *detached : event.recurevents())
            ids.append(detached->uniqueId());
        map.insert(kWBRKRecurEventsProperty, ids);
    }
    QVariantList attendeeList, alarmList, exdateList;
    for (const WBRKAttendee *attendee : event.attendees())
        attendeeList.append(attendeeDictionary(attendee));
    for (const WBRKAlarm *alarm : event.alarms())
        alarmList.append(alarmDictionary(alarm));
    for (const WBRKDate *exdate : event.exdates())
        exdateList.append(exdateDictionary(exdate));
    map.insert(QStringLiteral("attendees"), attendeeList);
    map.insert(QStringLiteral("alarms"), alarmList);
    map.insert(QStringLiteral("exdates"), exdateList);
    return map;
}

void read(WBRKEvent &event, const QVariantMap &dictionary, ReadMode mode)
{
    const QStringList changed = mode == ReadMode::Merge ? mergeList(dictionary) : QStringList();
    for (const QString &name : attributeNames()) {
        if (changed.contains(name))
            continue;
        if (mode == ReadMode::Load && !dictionary.contains(name))
            continue;
        event.setValueForKey(dictionary.value(name), name);
    }
    for (const QString &name : flagNames()) {
        if (!changed.contains(name))
            event.setValueForKey(dictionary.value(name).toBool(), name);
    }
    deriveRecurrenceFlags(&event);
}

std::optional<ReadError> readRelationships(WBRKEvent &event, const QVariantMap &dictionary)
{
    auto *context = qobject_cast<WBRKManagedObjectContext *>(event.managedObjectContext());
    if (!context)
        return ReadError::NoContext;
    const QStringList changed = mergeList(dictionary);

    if (!event.isRecurrence() && event.hasRecurrenceRule()) {
        const QStringList ids = dictionary.value(kWBRKRecurEventsProperty).toStringList();
        for (const QString &id : ids) {
            WBRKEvent *detached = detachedWithUniqueId(context, id);
            if (!detached) {
                platform::log(
                    QStringLiteral("-[WBRKEvent applyRelationshipsRepresentation:] - Can't get the detached "
                                   "in MASTER MOC (identified by the change)!This is not a major error!\n"
                                   "representation:%1")
                        .arg(id));
                continue;
            }
            if (!changed.contains(kWBRKRecurEventsProperty)) {
                detached->setEvent(&event);
                continue;
            }
            bool sameInstant = false;
            for (const WBRKEvent *mine : event.recurevents())
                sameInstant = sameInstant || mine->recurrenceId() == detached->recurrenceId();
            if (!sameInstant)
                detached->setEvent(&event);
            else if (!detached->event() && detached->isInserted())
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
    if (!event.isRecurrence()) {
        rebuild(QStringLiteral("attendees"), event.attendees(), [&](const QVariantMap &entry) {
            if (auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"))) {
                loadAttendee(attendee, entry);
                event.addAttendeesObject(attendee);
            }
        });
    }
    rebuild(QStringLiteral("alarms"), event.alarms(), [&](const QVariantMap &entry) {
        if (auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"))) {
            loadAlarm(alarm, entry);
            event.addAlarmsObject(alarm);
        }
    });
    if (!event.isRecurrence()) {
        rebuild(QStringLiteral("exdates"), event.exdates(), [&](const QVariantMap &entry) {
            if (auto *exdate = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"))) {
                loadExdate(exdate, entry);
                event.addExdatesObject(exdate);
            }
        });
    }
    return std::nullopt;
}

} // namespace WBRKElementSyncDictionary
