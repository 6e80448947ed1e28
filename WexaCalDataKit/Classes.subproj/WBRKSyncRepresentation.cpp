#include "WBRKSyncRepresentation.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarElement.h"
#include "WBRKDate.h"

namespace {

const QString kEntity = QStringLiteral("kqEntity");

// An unset text or date comes back from its accessor as an empty or
// invalid value, which a variant does not count as null: left out too, so
// that a peer never takes it for a value.
void putIfSet(QVariantMap &map, const QString &key, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return;
    if (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid())
        return;
    map.insert(key, value);
}

} // namespace

namespace WBRKSyncRepresentation {

QStringList mergeList(const QVariantMap &dictionary)
{
    const QString text = dictionary.value(QStringLiteral("masterChangedProperties")).toString();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

void deriveRecurrenceFlags(WBRKCalendarElement *element)
{
    // Extra instances (RDATE) make a series even without a rule.
    const QString rule = element->recurrence();
    if (rule.isEmpty()) {
        element->setHasRecurrenceRule(element->hasExtraInstances());
        element->setIsInfiniteRecurrenceRule(false);
        return;
    }
    element->setHasRecurrenceRule(rule != QLatin1String("FREQ=NONE") || element->hasExtraInstances());
    // A series of extra instances alone ends with its last one.
    const bool extraOnly = !WBRKCalendarElement::isRuleSet(rule) && element->hasExtraInstances();
    element->setIsInfiniteRecurrenceRule(!extraOnly && WBRKCalendarElement::isRuleInfinite(rule));
}

QVariantMap attendeeDictionary(const WBRKAttendee *attendee)
{
    QVariantMap map { { kEntity, QStringLiteral("Attendee") } };
    putIfSet(map, QStringLiteral("uniqueId"), attendee->uniqueId());
    putIfSet(map, QStringLiteral("cn"), attendee->cn());
    putIfSet(map, QStringLiteral("email"), attendee->email());
    putIfSet(map, QStringLiteral("role"), attendee->role());
    putIfSet(map, QStringLiteral("partStatus"), attendee->partStatus());
    if (attendee->invalidEmail())
        map.insert(QStringLiteral("invalidEmail"), true);
    if (attendee->rsvp())
        map.insert(QStringLiteral("rsvp"), true);
    return map;
}

QVariantMap attendeeRelationships(const WBRKAttendee *attendee)
{
    QVariantMap map { { kEntity, QStringLiteral("Attendee") } };
    putIfSet(map, QStringLiteral("uniqueId"), attendee->uniqueId());
    if (const WBRKAttendee *to = attendee->delegateTo(); to && !to->uniqueId().isEmpty())
        map.insert(QStringLiteral("delegateTo"), QStringList { to->uniqueId() });
    if (const WBRKAttendee *from = attendee->delegateFrom(); from && !from->uniqueId().isEmpty())
        map.insert(QStringLiteral("delegatefrom"), QStringList { from->uniqueId() });
    return map;
}

void loadAttendee(WBRKAttendee *attendee, const QVariantMap &d)
{
    if (d.contains(QStringLiteral("email")))
        attendee->setEmail(d.value(QStringLiteral("email")).toString());
    if (d.contains(QStringLiteral("cn")))
        attendee->setCn(d.value(QStringLiteral("cn")).toString());
    if (d.contains(QStringLiteral("role")))
        attendee->setRole(d.value(QStringLiteral("role")));
    if (d.contains(QStringLiteral("partStatus")))
        attendee->setPartStatus(d.value(QStringLiteral("partStatus")));
    if (d.contains(QStringLiteral("uniqueId")))
        attendee->setUniqueId(d.value(QStringLiteral("uniqueId")).toString());
    if (d.contains(QStringLiteral("rsvp")))
        attendee->setRsvp(d.value(QStringLiteral("rsvp")).toBool());
    if (d.contains(QStringLiteral("invalidEmail")))
        attendee->setInvalidEmail(d.value(QStringLiteral("invalidEmail")).toBool());
}

void updateAttendee(WBRKAttendee *attendee, const QVariantMap &d)
{
    attendee->setEmail(d.value(QStringLiteral("email")).toString());
    if (d.contains(QStringLiteral("uniqueId")))
        attendee->setUniqueId(d.value(QStringLiteral("uniqueId")).toString());
}

void mergeAttendee(WBRKAttendee *attendee, const QVariantMap &d)
{
    const QStringList changed = mergeList(d);
    if (!changed.contains(QStringLiteral("email")))
        attendee->setEmail(d.value(QStringLiteral("email")).toString());
    if (!changed.contains(QStringLiteral("cn")))
        attendee->setCn(d.value(QStringLiteral("cn")).toString());
    if (!changed.contains(QStringLiteral("uniqueId")))
        attendee->setUniqueId(d.value(QStringLiteral("uniqueId")).toString());
}

QVariantMap alarmDictionary(const WBRKAlarm *alarm)
{
    QVariantMap map { { kEntity, QStringLiteral("Alarm") } };
    putIfSet(map, QStringLiteral("uniqueId"), alarm->uniqueId());
    putIfSet(map, QStringLiteral("triggerDateTime"), alarm->triggerDateTime());
    putIfSet(map, QStringLiteral("email"), alarm->email());
    putIfSet(map, QStringLiteral("triggerDuration"), alarm->triggerDuration());
    if (alarm->triggerRelatedToEnd())
        map.insert(QStringLiteral("triggerRelatedToEnd"), true);
    putIfSet(map, QStringLiteral("mode"), alarm->mode());
    putIfSet(map, QStringLiteral("filePath"), alarm->filePath());
    putIfSet(map, QStringLiteral("audioPath"), alarm->audioPath());
    return map;
}

void loadAlarm(WBRKAlarm *alarm, const QVariantMap &d)
{
    if (d.contains(QStringLiteral("email")))
        alarm->setEmail(d.value(QStringLiteral("email")).toString());
    if (d.contains(QStringLiteral("mode")))
        alarm->setMode(d.value(QStringLiteral("mode")));
    if (d.contains(QStringLiteral("audioPath")))
        alarm->setAudioPath(d.value(QStringLiteral("audioPath")).toString());
    if (d.contains(QStringLiteral("triggerDuration")))
        alarm->setTriggerDuration(d.value(QStringLiteral("triggerDuration")).toString());
    alarm->setTriggerRelatedToEnd(d.value(QStringLiteral("triggerRelatedToEnd")).toBool());
    if (d.contains(QStringLiteral("triggerDateTime")))
        alarm->setTriggerDateTime(d.value(QStringLiteral("triggerDateTime")).toDateTime());
    // A peer's alarm never opens a file or runs a procedure here.
    alarm->makeSafeForImport();
}

QVariantMap exdateDictionary(const WBRKDate *exdate)
{
    QVariantMap map { { kEntity, QStringLiteral("ExDate") } };
    putIfSet(map, QStringLiteral("date"), exdate->date());
    return map;
}

void loadExdate(WBRKDate *exdate, const QVariantMap &d)
{
    if (d.contains(QStringLiteral("date")))
        exdate->setDate(d.value(QStringLiteral("date")).toDateTime());
}

void updateExdate(WBRKDate *exdate, const QVariantMap &d)
{
    exdate->setDate(d.value(QStringLiteral("date")).toDateTime());
}

} // namespace WBRKSyncRepresentation
