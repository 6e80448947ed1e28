// The sync dictionary form of an event.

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

const QSet<QString> &WBRKEvent::attributeNamesForSync()
{
    static const QSet<QString> names = { QStringLiteral("summary"), QStringLiteral("location"),
        QStringLiteral("note"), QStringLiteral("url"), QStringLiteral("status"),
        QStringLiteral("primaryCategoryId"), QStringLiteral("dtstartTimezone"), QStringLiteral("dtstart"),
        QStringLiteral("dtend"), QStringLiteral("dtendTimezone"), QStringLiteral("type"),
        QStringLiteral("recurrence"), QStringLiteral("recurrenceId"), QStringLiteral("rdates"),
        QStringLiteral("timezoneDefinition") };
    return names;
}

const QSet<QString> &WBRKEvent::flagNamesForSync()
{
    static const QSet<QString> names = { QStringLiteral("allDay"), QStringLiteral("hasRecurrenceRule"),
        QStringLiteral("isRecurrence"), QStringLiteral("isInfiniteRecurrenceRule"),
        QStringLiteral("isIcsDetached"), QStringLiteral("isInvitation"), QStringLiteral("isPrivate") };
    return names;
}

const QSet<QString> &WBRKEvent::relationshipNamesForSync()
{
    static const QSet<QString> names = { kWBRKRecurEventsProperty, QStringLiteral("attendees"),
        QStringLiteral("alarms"), QStringLiteral("exdates") };
    return names;
}

const QSet<QString> &WBRKEvent::propertyNamesForSync()
{
    static const QSet<QString> names
        = attributeNamesForSync() + flagNamesForSync() + relationshipNamesForSync();
    return names;
}

QVariantMap WBRKEvent::dictionaryRepresentation() const
{
    QVariantMap map { { QStringLiteral("uniqueId"), uniqueId() }, { kEntity, QStringLiteral("Event") } };
    for (const QString &name : attributeNamesForSync()) {
        const QVariant value = valueForKey(name);
        if (value.isValid() && !value.isNull())
            map.insert(name, value);
    }
    for (const QString &name : flagNamesForSync()) {
        if (valueForKey(name).toBool())
            map.insert(name, true);
    }
    return map;
}

QVariantMap WBRKEvent::relationshipsRepresentation() const
{
    QVariantMap map { { QStringLiteral("uniqueId"), uniqueId() }, { kEntity, QStringLiteral("Event") } };
    if (hasRecurrenceRule() && (recurrence() != QLatin1String("FREQ=NONE") || hasExtraInstances())) {
        QStringList ids;
        for (const WBRKEvent *detached : recurevents())
            ids.append(detached->uniqueId());
        map.insert(kWBRKRecurEventsProperty, ids);
    }
    QVariantList attendeeList, alarmList, exdateList;
    for (const WBRKAttendee *attendee : attendees())
        attendeeList.append(attendeeDictionary(attendee));
    for (const WBRKAlarm *alarm : alarms())
        alarmList.append(alarmDictionary(alarm));
    for (const WBRKDate *exdate : exdates())
        exdateList.append(exdateDictionary(exdate));
    map.insert(QStringLiteral("attendees"), attendeeList);
    map.insert(QStringLiteral("alarms"), alarmList);
    map.insert(QStringLiteral("exdates"), exdateList);
    return map;
}

void WBRKEvent::readDictionary(const QVariantMap &dictionary, SyncRead mode)
{
    const QStringList changed = mode == SyncRead::Merge ? mergeList(dictionary) : QStringList();
    for (const QString &name : attributeNamesForSync()) {
        if (changed.contains(name))
            continue;
        if (mode == SyncRead::Load && !dictionary.contains(name))
            continue;
        setValueForKey(dictionary.value(name), name);
    }
    for (const QString &name : flagNamesForSync()) {
        if (!changed.contains(name))
            setValueForKey(dictionary.value(name).toBool(), name);
    }
    deriveRecurrenceFlags(this);
}

void WBRKEvent::loadFromDictionaryRepresentation(const QVariantMap &d)
{
    readDictionary(d, SyncRead::Load);
}
void WBRKEvent::updateFromDictionaryRepresentation(const QVariantMap &d)
{
    readDictionary(d, SyncRead::Update);
}
void WBRKEvent::mergeFromDictionaryRepresentation(const QVariantMap &d)
{
    readDictionary(d, SyncRead::Merge);
}

void WBRKEvent::applyRelationshipsRepresentation(const QVariantMap &dictionary)
{
    auto *context = calendarContext();
    if (!context)
        return;
    const QStringList changed = mergeList(dictionary);

    if (!isRecurrence() && hasRecurrenceRule()) {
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
                detached->setEvent(this);
                continue;
            }
            bool sameInstant = false;
            for (const WBRKEvent *mine : recurevents())
                sameInstant = sameInstant || mine->recurrenceId() == detached->recurrenceId();
            if (!sameInstant)
                detached->setEvent(this);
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
    if (!isRecurrence()) {
        rebuild(QStringLiteral("attendees"), attendees(), [&](const QVariantMap &entry) {
            if (auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"))) {
                loadAttendee(attendee, entry);
                addAttendeesObject(attendee);
            }
        });
    }
    rebuild(QStringLiteral("alarms"), alarms(), [&](const QVariantMap &entry) {
        if (auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"))) {
            loadAlarm(alarm, entry);
            addAlarmsObject(alarm);
        }
    });
    if (!isRecurrence()) {
        rebuild(QStringLiteral("exdates"), exdates(), [&](const QVariantMap &entry) {
            if (auto *exdate = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"))) {
                loadExdate(exdate, entry);
                addExdatesObject(exdate);
            }
        });
    }
}
