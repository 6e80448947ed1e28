#include "WBRKCalendarElement.h"
#include "WBRKSchedulingMessages.h"
#include "WFKManagedObjectContextAdditions.h"
#include "WFKStepDescription.h"

#include "WBRKElementIcal_p.h"
#include "WBRKElementSyncDictionary.h"
#include "WBRKIcalSupport.h"
#include "WBRKDependentKeys.h"
#include "WBRKInsertDefaults.h"
#include "WBRKTimeOrderedIds.h"
#include "WBRKToManyMutations.h"
#include "WBRKUniqueIdFromReader.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCategory.h"
#include "WBRKConsistency.h"
#include "WBRKDate.h"
#include "WBRKIcalPropertySink.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
#include "WBRKPriorityScale.h"
#include "WBRKRecurrenceDescription.h"
#include "WFKDateAdditions.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/AttributeIndexes.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/PersistentStore.h"

#include <algorithm>

using namespace platform;

namespace {

const QString kStrings = QStringLiteral("WBRKStrings");
const char kElementValidateMethod[] = "-[WBRKCalendarElement validateConsistency:fixInconsistency:]";

// Keys whose change does not count as a modification of the element.
// Asked at every change of every element: told apart by length first
// rather than by hashing the key.
bool stampsOnChange(const QString &key)
{
    switch (key.size()) {
    case 7:
        return key != QLatin1String("dtstamp");
    case 10:
        return key != QLatin1String("sendUpdate");
    case 17:
        return key != QLatin1String("primaryCategoryId") && key != QLatin1String("recurrenceRefDate");
    default:
        return true;
    }
}

// Keys of the owner that an alarm's fire date is computed from.
bool movesAlarms(const QString &key)
{
    switch (key.size()) {
    case 3:
        return key == QLatin1String("due");
    case 5:
        return key == QLatin1String("dtend"); // alarms related to the end
    case 6:
        return key == QLatin1String("allDay");
    case 7:
        return key == QLatin1String("dtstart");
    default:
        return false;
    }
}

// The attributes that every change reads or stamps, that the setters of a
// new element write and that the writers and readers of iCalendar text read
// for every element, by position in their entity: looked up once per entity
// (see platform::AttributeIndexes) rather than by name at each access.
enum Field {
    DtStampField,
    SendUpdateField,
    IsInvitationField,
    UniqueIdField,
    SummaryField,
    NoteField,
    LocationField,
    UrlField,
    StatusField,
    PriorityField,
    TypeField,
    SendInvitationField,
    IsRecurrenceField,
    IsIcsDetachedField,
    HasRecurrenceRuleField,
    RecurrenceField,
    RecurrenceIdField,
    PrimaryCategoryField,
    RdatesField,
};

const QList<int> &fieldIndexes(const ManagedObject &element)
{
    thread_local platform::AttributeIndexes indexes({kWBRKDTStampProperty, QStringLiteral("sendUpdate"),
                                                     QStringLiteral("isInvitation"), kWBRKUIDProperty,
                                                     kWBRKSummaryProperty, kWBRKNoteProperty, kWBRKLocationProperty,
                                                     kWBRKURLProperty, kWBRKStatusProperty, kWBRKPriorityProperty,
                                                     kWBRKTypeProperty, QStringLiteral("sendInvitation"),
                                                     QStringLiteral("isRecurrence"), QStringLiteral("isIcsDetached"),
                                                     QStringLiteral("hasRecurrenceRule"), kWBRKRecurrenceProperty,
                                                     kWBRKRecurrenceIdProperty, kWBRKPrimaryCategoryProperty,
                                                     QStringLiteral("rdates")});
    return indexes.of(element.entity());
}

// What primitiveValueForKey of the field's name answers; an entity without
// that attribute is asked by name.
QVariant fieldValue(const ManagedObject &element, Field field, const QString &name)
{
    const int at = fieldIndexes(element)[field];
    return at >= 0 ? platform::primitiveValueAt(element, at) : element.primitiveValueForKey(name);
}

bool flagField(const ManagedObject &element, Field field)
{
    return platform::primitiveValueAt(element, fieldIndexes(element)[field]).toBool();
}

// ManagedObject::setValueForKey of the field's name, announced.
void setField(ManagedObject &element, Field field, const QVariant &value)
{
    platform::setValueAt(element, fieldIndexes(element)[field], value);
}

bool debugAddsUniqueIdToNote()
{
    static const bool on = UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DebugShouldAddUniqueIdToNote"));
    return on;
}

template<class T>
QList<T *> typedObjects(const ManagedObject *object, const QString &key)
{
    QList<T *> result;
    const QList<ManagedObject *> objects = object->objectsForKey(key);
    for (ManagedObject *related : objects) {
        if (T *typed = qobject_cast<T *>(related))
            result.append(typed);
    }
    return result;
}

using WBRKToManyMutations::untyped;

// The single-object mutators change a set of one (none for no object).
template<class T>
QList<T *> oneOrNone(T *object)
{
    return object ? QList<T *>{object} : QList<T *>{};
}

QSet<QString> uniqueIdsOf(const QList<ManagedObject *> &records)
{
    QSet<QString> ids;
    for (const ManagedObject *record : records)
        ids.insert(record->primitiveValueForKey(QStringLiteral("uniqueId")).toString());
    return ids;
}

QStringList sortedIds(const QSet<QString> &ids)
{
    // One id (an element read with its category) is taken as it is: making
    // a list of a set walks its buckets twice.
    if (ids.size() == 1)
        return {*ids.cbegin()};
    QStringList list(ids.cbegin(), ids.cend());
    if (list.size() > 1)
        list.sort();
    return list;
}

} // namespace

void WBRKSetInsertDefaults(WBRKCalendarElement &element)
{
    // A copy: the positions stay those of this element's entity whatever
    // the calls below look up.
    const QList<int> at = fieldIndexes(element);
    if (!WBRKUniqueIdFromReader::take())
        platform::setPrimitiveValueAt(element, at[UniqueIdField], WBRKTimeOrderedIds::next());
    platform::setPrimitiveValueAt(element, at[StatusField], int(WBRKStatusNone));
    platform::setPrimitiveValueAt(element, at[TypeField], kWBRKTypeNone);
    platform::setPrimitiveValueAt(element, at[SendInvitationField], true);
    platform::setPrimitiveValueAt(element, at[DtStampField], QDateTime::currentDateTimeUtc());
}

// While alive, changes of the element are not stamped (used by repairs that
// are not the user's doing).
class StampingPause
{
public:
    explicit StampingPause(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~StampingPause() { m_flag = m_was; }

private:
    bool &m_flag;
    bool m_was;
};

WBRKCalendarElement::WBRKCalendarElement(QObject *parent) : WBRKSelfCheckingRecord<platform::ManagedObject>(parent) {}

WBRKCalendarElement::~WBRKCalendarElement() = default;

// --- Plain values --------------------------------------------------------------

QString WBRKCalendarElement::stringValue(const QString &key) const
{
    return primitiveValueForKey(key).toString();
}

bool WBRKCalendarElement::flagValue(const QString &key) const
{
    return primitiveValueForKey(key).toBool();
}

QDateTime WBRKCalendarElement::dateValue(const QString &key) const
{
    return primitiveValueForKey(key).toDateTime();
}

void WBRKCalendarElement::setFlagValue(const QString &key, bool value)
{
    ManagedObject::setValueForKey(value, key);
}

QString WBRKCalendarElement::uniqueId() const { return fieldValue(*this, UniqueIdField, kWBRKUIDProperty).toString(); }

void WBRKCalendarElement::setUniqueId(const QString &uniqueId, bool notify)
{
    const QVariant value = uniqueId.isNull() ? QVariant() : QVariant(uniqueId);
    if (notify)
        setField(*this, UniqueIdField, value);
    else
        platform::setPrimitiveValueAt(*this, fieldIndexes(*this)[UniqueIdField], value);
}

QString WBRKCalendarElement::summary() const { return fieldValue(*this, SummaryField, kWBRKSummaryProperty).toString(); }
void WBRKCalendarElement::setSummary(const QString &summary) { setField(*this, SummaryField, summary); }

QString WBRKCalendarElement::note() const
{
    const QString stored = fieldValue(*this, NoteField, kWBRKNoteProperty).toString();
    if (!debugAddsUniqueIdToNote())
        return stored;
    if (stored.isEmpty())
        return uniqueId();
    return stored + QStringLiteral("\n========= DEBUG =========\n") + uniqueId();
}

void WBRKCalendarElement::setNote(const QString &note) { setField(*this, NoteField, note); }
bool WBRKCalendarElement::hasNote() const { return !note().isEmpty(); }
QString WBRKCalendarElement::location() const { return fieldValue(*this, LocationField, kWBRKLocationProperty).toString(); }
void WBRKCalendarElement::setLocation(const QString &location) { setField(*this, LocationField, location); }
QString WBRKCalendarElement::url() const { return fieldValue(*this, UrlField, kWBRKURLProperty).toString(); }
void WBRKCalendarElement::setUrl(const QString &url) { setField(*this, UrlField, url); }
QVariant WBRKCalendarElement::status() const { return fieldValue(*this, StatusField, kWBRKStatusProperty); }
void WBRKCalendarElement::setStatus(const QVariant &status) { setField(*this, StatusField, status); }

void WBRKCalendarElement::setStatusFromObject(const QVariant &object)
{
    setStatus(platform::valueForKey(object, QStringLiteral("value")));
}

QVariant WBRKCalendarElement::priority() const { return primitiveValueForKey(kWBRKPriorityProperty); }
void WBRKCalendarElement::setPriority(const QVariant &stars) { setField(*this, PriorityField, stars); }
QVariant WBRKCalendarElement::sequence() const { return primitiveValueForKey(kWBRKSequenceProperty); }
void WBRKCalendarElement::setSequence(const QVariant &sequence) { ManagedObject::setValueForKey(sequence, kWBRKSequenceProperty); }
QString WBRKCalendarElement::type() const { return fieldValue(*this, TypeField, kWBRKTypeProperty).toString(); }
void WBRKCalendarElement::setType(const QString &type) { setField(*this, TypeField, type); }

void WBRKCalendarElement::setTypeFromObject(const QVariant &object)
{
    setType(platform::valueForKey(object, QStringLiteral("label")).toString());
}

QDateTime WBRKCalendarElement::dtstamp() const { return fieldValue(*this, DtStampField, kWBRKDTStampProperty).toDateTime(); }

void WBRKCalendarElement::setDtstamp(const QDateTime &date)
{
    setField(*this, DtStampField, date.isValid() ? QVariant(date.toUTC()) : QVariant());
}

QDateTime WBRKCalendarElement::completedDate() const { return dateValue(kWBRKCompletedProperty); }
void WBRKCalendarElement::setCompletedDate(const QDateTime &date) { ManagedObject::setValueForKey(date, kWBRKCompletedProperty); }
int WBRKCalendarElement::percentComplete() const { return primitiveValueForKey(kWBRKPercentCompleteProperty).toInt(); }
void WBRKCalendarElement::setPercentComplete(int percent) { ManagedObject::setValueForKey(percent, kWBRKPercentCompleteProperty); }
QDateTime WBRKCalendarElement::recurrenceId() const { return fieldValue(*this, RecurrenceIdField, kWBRKRecurrenceIdProperty).toDateTime(); }
void WBRKCalendarElement::setRecurrenceId(const QDateTime &date) { ManagedObject::setValueForKey(date, kWBRKRecurrenceIdProperty); }
QDateTime WBRKCalendarElement::recurrenceRefDate() const { return dateValue(QStringLiteral("recurrenceRefDate")); }
void WBRKCalendarElement::setRecurrenceRefDate(const QDateTime &date) { ManagedObject::setValueForKey(date, QStringLiteral("recurrenceRefDate")); }
QVariant WBRKCalendarElement::isPrivate() const { return primitiveValueForKey(kWBRKPrivateProperty); }
void WBRKCalendarElement::setIsPrivate(const QVariant &isPrivate) { ManagedObject::setValueForKey(isPrivate, kWBRKPrivateProperty); }

QString WBRKCalendarElement::subscribeInfoSummary() const
{
    const ManagedObject *info = objectForKey(QStringLiteral("subscribeInfo"));
    return info ? info->primitiveValueForKey(QStringLiteral("summary")).toString() : QString();
}

void WBRKCalendarElement::setSubscribeInfoSummary(const QString &summary)
{
    if (ManagedObject *info = objectForKey(QStringLiteral("subscribeInfo")))
        info->setValueForKey(summary, QStringLiteral("summary"));
}

bool WBRKCalendarElement::isRecurrence() const { return flagField(*this, IsRecurrenceField); }
void WBRKCalendarElement::setIsRecurrence(bool value) { setField(*this, IsRecurrenceField, value); }
bool WBRKCalendarElement::hasRecurrenceRule() const { return flagField(*this, HasRecurrenceRuleField); }
void WBRKCalendarElement::setHasRecurrenceRule(bool value) { setField(*this, HasRecurrenceRuleField, value); }
bool WBRKCalendarElement::isInfiniteRecurrenceRule() const { return flagValue(QStringLiteral("isInfiniteRecurrenceRule")); }
void WBRKCalendarElement::setIsInfiniteRecurrenceRule(bool value) { setFlagValue(QStringLiteral("isInfiniteRecurrenceRule"), value); }
bool WBRKCalendarElement::isIcsDetached() const { return flagField(*this, IsIcsDetachedField); }
void WBRKCalendarElement::setIsIcsDetached(bool value) { setField(*this, IsIcsDetachedField, value); }
bool WBRKCalendarElement::isSpotlighted() const { return flagValue(QStringLiteral("isSpotlighted")); }
void WBRKCalendarElement::setIsSpotlighted(bool value) { setFlagValue(QStringLiteral("isSpotlighted"), value); }
bool WBRKCalendarElement::isInvitation() const { return flagField(*this, IsInvitationField); }
void WBRKCalendarElement::setIsInvitation(bool value) { setField(*this, IsInvitationField, value); }
bool WBRKCalendarElement::isNewInvitation() const { return flagValue(QStringLiteral("isNewInvitation")); }
void WBRKCalendarElement::setIsNewInvitation(bool value) { setFlagValue(QStringLiteral("isNewInvitation"), value); }
bool WBRKCalendarElement::isReply() const { return flagValue(QStringLiteral("isReply")); }
void WBRKCalendarElement::setIsReply(bool value) { setFlagValue(QStringLiteral("isReply"), value); }
bool WBRKCalendarElement::isAnswered() const { return flagValue(QStringLiteral("isAnswered")); }
void WBRKCalendarElement::setIsAnswered(bool value) { setFlagValue(QStringLiteral("isAnswered"), value); }
bool WBRKCalendarElement::sendUpdate() const { return flagField(*this, SendUpdateField); }
void WBRKCalendarElement::setSendUpdate(bool value) { setField(*this, SendUpdateField, value); }
bool WBRKCalendarElement::sendInvitation() const { return flagValue(QStringLiteral("sendInvitation")); }
void WBRKCalendarElement::setSendInvitation(bool value) { setField(*this, SendInvitationField, value); }

WBRKCalendarElement::Kind WBRKCalendarElement::kind() const
{
    if (isRecurrence())
        return isIcsDetached() ? Kind::Detached : Kind::Generated;
    return hasRecurrenceRule() ? Kind::Source : Kind::Simple;
}

// The start as a wall-clock time of the default zone (second 0, no zone):
// the subclasses, which know their start's zone, answer their own form.
icaltimetype WBRKCalendarElement::dtstartAsIcaltime() const
{
    return WBRKIcalTimeAdditions::convertToIcaltime(dtstart());
}
// The stamp and the completion date are instants, written in UTC.
icaltimetype WBRKCalendarElement::dtstampAsIcaltime() const { return WBRKIcalSupport::utcTime(dtstamp()); }
icaltimetype WBRKCalendarElement::completedDateAsIcaltime() const { return WBRKIcalSupport::utcTime(completedDate()); }

// --- Recurrence ----------------------------------------------------------------

// Kept as one text of UTC instants, "yyyyMMddTHHmmssZ" separated by commas,
// each followed by "/" and its length in seconds when it has one: stores
// from before it read as having none.
QList<WBRKCalendarElement::ExtraInstance> WBRKCalendarElement::extraInstances() const
{
    QList<ExtraInstance> instances;
    const QString text = fieldValue(*this, RdatesField, QStringLiteral("rdates")).toString();
    for (const QStringView item : QStringView(text).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype slash = item.indexOf(QLatin1Char('/'));
        QDateTime date
            = QDateTime::fromString(item.left(slash).toString(), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        if (!date.isValid())
            continue;
        date.setTimeZone(WFKDateAdditions::utc());
        bool ok = false;
        const qint64 seconds = slash < 0 ? -1 : item.sliced(slash + 1).toLongLong(&ok);
        instances.append({ date, ok && seconds >= 0 ? seconds : -1 });
    }
    return instances;
}
QList<QDateTime> WBRKCalendarElement::rdates() const
{
    QList<QDateTime> dates;
    for (const ExtraInstance &instance : extraInstances())
        dates.append(instance.start);
    return dates;
}
void WBRKCalendarElement::setRdates(const QList<QDateTime> &dates)
{
    QList<ExtraInstance> instances;
    for (const QDateTime &date : dates)
        instances.append({ date });
    setExtraInstances(instances);
}
void WBRKCalendarElement::setExtraInstances(const QList<ExtraInstance> &instances)
{
    QStringList items;
    for (const ExtraInstance &instance : instances) {
        if (!instance.start.isValid())
            continue;
        items << instance.start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))
                + (instance.seconds >= 0 ? QLatin1Char('/') + QString::number(instance.seconds) : QString());
    }
    if (items.isEmpty() && primitiveValueForKey(QStringLiteral("rdates")).isNull())
        return;
    setValueForKey(items.isEmpty() ? QVariant() : QVariant(items.join(QLatin1Char(','))), QStringLiteral("rdates"));
}
bool WBRKCalendarElement::hasExtraInstances() const
{
    return !isRecurrence() && !fieldValue(*this, RdatesField, QStringLiteral("rdates")).toString().isEmpty();
}
QString WBRKCalendarElement::recurrence() const { return fieldValue(*this, RecurrenceField, kWBRKRecurrenceProperty).toString(); }

bool WBRKCalendarElement::isRuleSet(const QString &rule)
{
    return !rule.isEmpty() && rule != QLatin1String("FREQ=NONE");
}

bool WBRKCalendarElement::isRuleInfinite(const QString &rule)
{
    return !rule.contains(QLatin1String("COUNT")) && !rule.contains(QLatin1String("UNTIL"));
}

QString WBRKCalendarElement::storableRecurrence(const QString &rule)
{
    if (!rule.contains(QLatin1String("BYYEARDAY")))
        return rule;
    if (!rule.section(QStringLiteral(";BYYEARDAY="), 0, 0).startsWith(QLatin1String("FREQ=")))
        return rule;
    QStringList parts = rule.split(QLatin1Char(';'));
    parts.removeIf([](const QString &part) { return part.startsWith(QLatin1String("BYYEARDAY=")); });
    return parts.join(QLatin1Char(';'));
}

int WBRKCalendarElement::recurrenceChangeFor(const QString &oldRule, const QString &newRule, int current)
{
    if (oldRule.isEmpty() && isRuleSet(newRule))
        return RuleAdded;
    if (!oldRule.isEmpty() && !newRule.isEmpty() && oldRule != newRule)
        return RuleChanged;
    if (!oldRule.isEmpty() && newRule.isEmpty())
        return RuleRemoved;
    return current;
}

void WBRKCalendarElement::setRecurrence(const QString &rule)
{
    m_recurrenceChange = recurrenceChangeFor(recurrence(), rule, m_recurrenceChange);
    const QString stored = storableRecurrence(rule);
    ManagedObject::setValueForKey(stored.isEmpty() ? QVariant() : QVariant(stored), kWBRKRecurrenceProperty);
}

icalrecurrencetype WBRKCalendarElement::recurrenceRule() const
{
    QString rule = recurrence();
    if (rule.isEmpty())
        rule = QStringLiteral("FREQ=NONE");
    const icalerrorstate state = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    icalrecurrencetype parsed = icalrecurrencetype_from_string(rule.toUtf8().constData());
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, state);
    return parsed;
}

void WBRKCalendarElement::setSourceCalendarElement(WBRKCalendarElement *source, bool notify)
{
    Q_UNUSED(source);
    Q_UNUSED(notify);
}

// --- Relationships --------------------------------------------------------------

QList<WBRKAttendee *> WBRKCalendarElement::attendees() const { return typedObjects<WBRKAttendee>(this, kWBRKAttendeesProperty); }
QList<WBRKAlarm *> WBRKCalendarElement::alarms() const { return typedObjects<WBRKAlarm>(this, kWBRKAlarmsProperty); }
QList<WBRKDate *> WBRKCalendarElement::exdates() const { return typedObjects<WBRKDate>(this, QStringLiteral("exdates")); }
QList<WBRKCategory *> WBRKCalendarElement::categories() const { return typedObjects<WBRKCategory>(this, kWBRKCategoryProperty); }

WBRKOrganizer *WBRKCalendarElement::organizer() const
{
    return qobject_cast<WBRKOrganizer *>(objectForKey(kWBRKOrganizerProperty));
}

void WBRKCalendarElement::setOrganizer(WBRKOrganizer *organizer) { setObjectForKey(organizer, kWBRKOrganizerProperty); }

template<class T>
void WBRKCalendarElement::addObjects(const QList<T *> &objects, const QString &key)
{
    WBRKToManyMutations::addObjects(this, objects, key);
}

template<class T>
void WBRKCalendarElement::removeObjects(const QList<T *> &objects, const QString &key)
{
    WBRKToManyMutations::removeObjects(this, objects, key);
}

template<class T>
void WBRKCalendarElement::intersectObjects(const QList<T *> &keep, const QString &key)
{
    WBRKToManyMutations::intersectObjects(this, keep, key);
}

void WBRKCalendarElement::addAttendeesObject(WBRKAttendee *attendee) { addObjects(oneOrNone(attendee), kWBRKAttendeesProperty); }
void WBRKCalendarElement::removeAttendeesObject(WBRKAttendee *attendee) { removeObjects(oneOrNone(attendee), kWBRKAttendeesProperty); }
void WBRKCalendarElement::addAttendees(const QList<WBRKAttendee *> &attendees) { addObjects(attendees, kWBRKAttendeesProperty); }
void WBRKCalendarElement::removeAttendees(const QList<WBRKAttendee *> &attendees) { removeObjects(attendees, kWBRKAttendeesProperty); }
void WBRKCalendarElement::intersectAttendees(const QList<WBRKAttendee *> &attendees) { intersectObjects(attendees, kWBRKAttendeesProperty); }
void WBRKCalendarElement::addAlarmsObject(WBRKAlarm *alarm) { addObjects(oneOrNone(alarm), kWBRKAlarmsProperty); }
QString WBRKCalendarElement::prettyPrintRecurrenceRule() const
{
    return WBRKRecurrenceDescription::prettyPrintRecurrenceRule(recurrenceRule());
}

QString WBRKCalendarElement::prettyPrintHtmlRecurrenceRule() const
{
    return WBRKRecurrenceDescription::prettyPrintHtmlRecurrenceRule(recurrenceRule());
}

QString WBRKCalendarElement::prettyPrintDisplayRecurrenceRule() const
{
    return WBRKRecurrenceDescription::prettyPrintDisplayRecurrenceRule(recurrenceRule());
}

QList<WBRKAlarm *> WBRKCalendarElement::alarmsWithUnsavedDeletions() const
{
    QList<WBRKAlarm *> result = alarms();
    if (platform::ManagedObjectContext *context = managedObjectContext()) {
        for (platform::ManagedObject *object : context->deletedObjects()) {
            auto *alarm = qobject_cast<WBRKAlarm *>(object);
            if (alarm && alarm->ownerAtDeletion() == this && !result.contains(alarm))
                result.append(alarm);
        }
    }
    return result;
}

void WBRKCalendarElement::removeAlarmsObject(WBRKAlarm *alarm) { removeObjects(oneOrNone(alarm), kWBRKAlarmsProperty); }
void WBRKCalendarElement::addAlarms(const QList<WBRKAlarm *> &alarms) { addObjects(alarms, kWBRKAlarmsProperty); }
void WBRKCalendarElement::removeAlarms(const QList<WBRKAlarm *> &alarms) { removeObjects(alarms, kWBRKAlarmsProperty); }
void WBRKCalendarElement::intersectAlarms(const QList<WBRKAlarm *> &alarms) { intersectObjects(alarms, kWBRKAlarmsProperty); }
void WBRKCalendarElement::addExdatesObject(WBRKDate *exdate) { addObjects(oneOrNone(exdate), QStringLiteral("exdates")); }
void WBRKCalendarElement::removeExdatesObject(WBRKDate *exdate) { removeObjects(oneOrNone(exdate), QStringLiteral("exdates")); }
void WBRKCalendarElement::addExdates(const QList<WBRKDate *> &exdates) { addObjects(exdates, QStringLiteral("exdates")); }
void WBRKCalendarElement::removeExdates(const QList<WBRKDate *> &exdates) { removeObjects(exdates, QStringLiteral("exdates")); }
void WBRKCalendarElement::intersectExdates(const QList<WBRKDate *> &exdates) { intersectObjects(exdates, QStringLiteral("exdates")); }

// Categories of an occurrence are those of its source: the change is
// announced on the source first, then on the occurrence. Adding changes the
// source's set; removing changes the occurrence's own.
void WBRKCalendarElement::addCategoriesObject(WBRKCategory *category)
{
    addCategories(category ? QList<WBRKCategory *>{category} : QList<WBRKCategory *>{});
}

void WBRKCalendarElement::addCategories(const QList<WBRKCategory *> &categories)
{
    WBRKCalendarElement *target = categoryTarget();
    target->addObjects(categories, kWBRKCategoryProperty);
    if (target != this)
        didChangeValueForKeyWithSetMutation(kWBRKCategoryProperty, SetMutation::Union, untyped(categories));
}

void WBRKCalendarElement::removeCategoriesObject(WBRKCategory *category)
{
    removeCategories(category ? QList<WBRKCategory *>{category} : QList<WBRKCategory *>{});
}

void WBRKCalendarElement::removeCategories(const QList<WBRKCategory *> &categories)
{
    WBRKCalendarElement *target = categoryTarget();
    if (target != this)
        target->didChangeValueForKeyWithSetMutation(kWBRKCategoryProperty, SetMutation::Minus, untyped(categories));
    removeObjects(categories, kWBRKCategoryProperty);
}

// --- Category and project ids ----------------------------------------------------

WBRKManagedObjectContext *WBRKCalendarElement::calendarContext() const
{
    return qobject_cast<WBRKManagedObjectContext *>(managedObjectContext());
}

WBRKCalendarElement *WBRKCalendarElement::categoryTarget()
{
    if (isRecurrence()) {
        if (WBRKCalendarElement *source = sourceCalendarElement())
            return source;
    }
    return this;
}

const WBRKCalendarElement *WBRKCalendarElement::categoryTarget() const
{
    return const_cast<WBRKCalendarElement *>(this)->categoryTarget();
}

QString WBRKCalendarElement::primaryCategoryId() const
{
    return fieldValue(*categoryTarget(), PrimaryCategoryField, kWBRKPrimaryCategoryProperty).toString();
}

bool WBRKCalendarElement::hasPrimaryCategory() const
{
    const auto names = [](const QString &id) { return !id.isEmpty() && id != QLatin1String("0"); };
    const WBRKCalendarElement *target = categoryTarget();
    const int at = fieldIndexes(*target)[PrimaryCategoryField];
    if (at < 0)
        return names(primaryCategoryId());
    // The id is looked at where it is kept: its length, and its text only
    // when it is one character long.
    const QVariant &value = platform::primitiveValueAt(*target, at);
    if (value.metaType() != QMetaType::fromType<QString>())
        return names(value.toString());
    return names(*static_cast<const QString *>(value.constData()));
}

void WBRKCalendarElement::storePrimaryCategoryId(const QString &categoryId)
{
    WBRKCalendarElement *target = categoryTarget();
    const bool none = categoryId == QLatin1String("0");
    target->setPrimitiveValueForKey(none || categoryId.isEmpty() ? QVariant() : QVariant(categoryId),
                                    kWBRKPrimaryCategoryProperty);
    target->didChangeValueForKey(kWBRKPrimaryCategoryProperty);
    if (target != this)
        didChangeValueForKey(kWBRKPrimaryCategoryProperty);
}

void WBRKCalendarElement::setPrimaryCategoryId(const QString &categoryId)
{
    storePrimaryCategoryId(categoryId);
    WBRKCalendarElement *target = categoryTarget();
    const bool none = categoryId == QLatin1String("0");
    if (none)
        target->setObjects({}, kWBRKCategoryProperty);
    else if (!categoryId.isEmpty())
        target->addCategoriesIds({categoryId});
}

void WBRKCalendarElement::setOnlyCategoryId(const QString &categoryId)
{
    if (categoryId.isEmpty() || categoryId == QLatin1String("0")) {
        setPrimaryCategoryId(categoryId);
        if (categoryIds() != QSet<QString>{categoryId})
            setCategoryIds({categoryId});
        return;
    }
    // A real id: the primary one is stored, and the set is made once, not
    // first joined to what the element had and then cut down to that id.
    // An element that has just that category (one read again) keeps it.
    storePrimaryCategoryId(categoryId);
    const QList<ManagedObject *> present = categoryTarget()->objectsForKey(kWBRKCategoryProperty);
    if (present.size() == 1
        && present.first()->primitiveValueForKey(QStringLiteral("uniqueId")).toString() == categoryId)
        return;
    setSortedCategoryIds({categoryId});
}

void WBRKCalendarElement::setPrimaryCategory(const WBRKCategory *category)
{
    if (category)
        setPrimaryCategoryId(category->uniqueId());
}

QSet<QString> WBRKCalendarElement::categoryIds() const
{
    return uniqueIdsOf(categoryTarget()->objectsForKey(kWBRKCategoryProperty));
}

void WBRKCalendarElement::setCategoryIds(const QSet<QString> &ids)
{
    setSortedCategoryIds(sortedIds(ids));
}

void WBRKCalendarElement::setSortedCategoryIds(const QStringList &wanted)
{
    WBRKManagedObjectContext *context = calendarContext();
    QHash<QString, WBRKCategory *> *table = context ? context->uniqueIdToCategories() : nullptr;
    if (!table)
        return;
    QList<ManagedObject *> records;
    for (const QString &id : wanted) {
        WBRKCategory *category = table->value(id);
        if (!category) {
            category = context->insertNewObject<WBRKCategory>(QStringLiteral("Category"));
            if (!category)
                continue;
            category->setUniqueId(id); // files it in the table
            table->insert(id, category);
        }
        records.append(category);
    }
    WBRKToManyMutations::replaceObjects(categoryTarget(), records, kWBRKCategoryProperty);
    if (primaryCategoryId().isEmpty() && !wanted.isEmpty())
        setValueForKey(wanted.first(), kWBRKPrimaryCategoryProperty);
}

void WBRKCalendarElement::addCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return;
    if (ids.contains(QStringLiteral("0"))) {
        setObjects({}, kWBRKCategoryProperty);
        return;
    }
    const QSet<QString> present = categoryIds();
    setCategoryIds(present.isEmpty() ? ids : present | ids);
}

void WBRKCalendarElement::removeCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty() || categoryTarget()->objectsForKey(kWBRKCategoryProperty).isEmpty())
        return;
    if (ids.contains(primaryCategoryId()))
        setValueForKey(QVariant(), kWBRKPrimaryCategoryProperty);
    setCategoryIds(categoryIds() - ids);
}

QSet<QString> WBRKCalendarElement::projectIds() const
{
    return uniqueIdsOf(objectsForKey(kWBRKProjectsStepsProperty));
}

void WBRKCalendarElement::setProjectIds(const QSet<QString> &ids)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    ObjectStoreError error;
    const QList<ManagedObject *> all = context->executeFetchRequest(FetchRequest(QStringLiteral("Project")), &error);
    if (error.isError()) {
        // The projects cannot be looked up: the links stay as they are, and
        // the user learns that they were not changed.
        log(QStringLiteral("%1,%2 error during fetch:%3\n%4")
                .arg(QLatin1String(metaObject()->className()), QStringLiteral("setProjectIds:"), error.message,
                     error.description()));
        WFKManagedObjectContextAdditions::presentError(error);
        return;
    }
    QHash<QString, ManagedObject *> byId;
    for (ManagedObject *project : all)
        byId.insert(project->primitiveValueForKey(QStringLiteral("uniqueId")).toString(), project);
    QList<ManagedObject *> records;
    for (const QString &id : sortedIds(ids)) {
        ManagedObject *project = byId.value(id);
        if (!project) {
            project = context->insertNewObjectForEntityForName(QStringLiteral("Project"));
            if (!project)
                continue;
            project->setValueForKey(id, QStringLiteral("uniqueId"));
        }
        records.append(project);
    }
    WBRKToManyMutations::replaceObjects(this, records, kWBRKProjectsStepsProperty);
}

void WBRKCalendarElement::addProjectsIds(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return;
    if (ids.contains(QStringLiteral("0"))) {
        setObjects({}, kWBRKProjectsStepsProperty);
        return;
    }
    setProjectIds(projectIds() | ids);
}

void WBRKCalendarElement::removeProjectsIds(const QSet<QString> &ids)
{
    if (ids.isEmpty() || objectsForKey(kWBRKProjectsStepsProperty).isEmpty())
        return;
    setProjectIds(projectIds() - ids);
}

bool WBRKCalendarElement::checkSendUpdate() const
{
    QList<std::optional<int>> roles;
    for (const WBRKAttendee *attendee : attendees()) {
        const QVariant role = attendee->role();
        roles.append(role.isValid() ? std::optional<int>(role.toInt()) : std::nullopt);
    }
    return WBRKSchedulingMessages::checkSendUpdate(roles);
}

// --- Transactions and stamping ---------------------------------------------------

bool WBRKCalendarElement::beginTransaction()
{
    if (m_inTransaction) {
        log(QStringLiteral("%1,%2a transaction is already running!")
                .arg(QLatin1String(metaObject()->className()), QStringLiteral("beginTransaction")));
        return false;
    }
    m_inTransaction = true;
    return true;
}

bool WBRKCalendarElement::endTransaction()
{
    return endTransactionWithStamp(QDateTime::currentDateTimeUtc());
}

bool WBRKCalendarElement::endTransactionWithStamp(const QDateTime &stamp)
{
    // What setValueForKey does with the stamp's key, without matching the
    // key against every key the entities treat apart first.
    setDtstamp(stamp);
    m_inTransaction = false;
    return true;
}

void WBRKCalendarElement::stamp(bool setSendUpdateDirectly)
{
    // A copy: the positions stay those of this element's entity whatever
    // the calls below look up.
    const QList<int> at = fieldIndexes(*this);
    // The stamp is the current time in milliseconds, as a UTC date
    // (QDateTime::currentDateTimeUtc()). A new element whose setters run one
    // after another (an import) mostly already holds the stamp of this very
    // millisecond: writing it again would leave everything as it is, and a
    // new element has no saved state to keep nor a change to announce, so
    // the write is skipped. Any other element is written to, so it counts
    // as changed as before.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QVariant &stored = platform::primitiveValueAt(*this, at[DtStampField]);
    const bool stampedThisMillisecond = stored.typeId() == QMetaType::QDateTime
        && static_cast<const QDateTime *>(stored.constData())->timeSpec() == Qt::UTC
        && static_cast<const QDateTime *>(stored.constData())->toMSecsSinceEpoch() == now;
    if (!stampedThisMillisecond || !isInserted()) {
        platform::setPrimitiveValueAt(*this, at[DtStampField], QDateTime::fromMSecsSinceEpoch(now, Qt::UTC));
        // The stamp itself is not announced, what follows it is.
        announceDependentKeys(QStringLiteral("dtstamp"));
    }
    if (setSendUpdateDirectly)
        platform::setPrimitiveValueAt(*this, at[SendUpdateField], true);
    // Already flagged (every change after the first): nothing to set again.
    else if (!platform::primitiveValueAt(*this, at[SendUpdateField]).toBool()
             && !platform::primitiveValueAt(*this, at[IsInvitationField]).toBool())
        platform::setValueAt(*this, at[SendUpdateField], true);
}

void WBRKCalendarElement::didChangeValueForKey(const QString &key)
{
    if (!m_inTransaction && !isDeleted() && stampsOnChange(key))
        stamp(false);
    if (movesAlarms(key))
        rebuildAlarmFireDates();
    ManagedObject::didChangeValueForKey(key);
    announceDependentKeys(key);
}

void WBRKCalendarElement::announceDependentKeys(const QString &key)
{
    if (const WBRKDependentKeys *keys = dependentKeys()) {
        for (const QString &derived : keys->following(key))
            Q_EMIT valueChanged(derived);
    }
}

void WBRKCalendarElement::didChangeValueForKeyWithSetMutation(const QString &key, SetMutation mutation,
                                                              const QList<ManagedObject *> &objects)
{
    const bool emptyAddOrRemove = objects.isEmpty() && (mutation == SetMutation::Union || mutation == SetMutation::Minus);
    if (!m_inTransaction && !isDeleted() && !emptyAddOrRemove)
        stamp(true);
    ManagedObject::didChangeValueForKeyWithSetMutation(key, mutation, objects);
    announceDependentKeys(key);
}

void WBRKCalendarElement::rebuildAlarmFireDates()
{
    // Asked at each change of a date, mostly of an element without alarms:
    // the related objects are walked as they are, not gathered first, and
    // through a const list (walking an empty list that is not const
    // allocates one, twice).
    const QList<ManagedObject *> related = objectsForKey(kWBRKAlarmsProperty);
    for (ManagedObject *object : related) {
        if (auto *alarm = qobject_cast<WBRKAlarm *>(object))
            alarm->rebuildFireDateTimeAndFired(false);
    }
}

// --- Priorities -------------------------------------------------------------------

int WBRKCalendarElement::stars2number(int stars)
{
    return WBRKPriorityScale::stars2number(stars);
}

int WBRKCalendarElement::number2stars(int priority)
{
    return WBRKPriorityScale::number2stars(priority);
}

QString WBRKCalendarElement::number2priority(int priority)
{
    return WBRKPriorityScale::number2priority(priority);
}

// --- iCalendar --------------------------------------------------------------------

WBRKIcalComponentPtr WBRKCalendarElement::_createComponent() const
{
    return WBRKElementIcalCore::withAttendees(*this, _createCoreComponent());
}

WBRKIcalComponentPtr WBRKCalendarElement::_createComponentWithAttendee(const WBRKAttendee *attendee) const
{
    return WBRKElementIcalCore::forReply(*this, _createCoreComponent(), attendee);
}

QString WBRKCalendarElement::icsStringRepresentation() const
{
    const WBRKIcalComponentPtr component = _createComponent();
    if (!component) {
        log(QStringLiteral("%1,%2 can't get a valid icalcomponent!")
                .arg(QLatin1String(metaObject()->className()), QStringLiteral("icsStringRepresentation")));
        return {};
    }
    const QString text = WBRKIcalSupport::componentText(component.get());
    if (text.isEmpty()) {
        log(QStringLiteral("%1,%2 can't get a valid UTF8String!")
                .arg(QLatin1String(metaObject()->className()), QStringLiteral("icsStringRepresentation")));
    }
    return text;
}

bool WBRKCalendarElement::validateSubscribeInfo(QVariant *value, ObjectStoreError *error)
{
    Q_UNUSED(value);
    Q_UNUSED(error);
    return true;
}

bool WBRKCalendarElement::takeSourceFlagsFromRule()
{
    if (kind() != Kind::Simple)
        return false;
    const QString rule = recurrence();
    if (!isRuleSet(rule) && !hasExtraInstances())
        return false;
    setHasRecurrenceRule(true);
    setIsInfiniteRecurrenceRule(isRuleSet(rule) && isRuleInfinite(rule));
    return true;
}

// --- Validation -------------------------------------------------------------------

ObjectStoreError WBRKCalendarElement::errorFromOriginalError(const ObjectStoreError &original,
                                                             const ObjectStoreError &error)
{
    return WBRKConsistency::errorFromOriginalError(original, error);
}

bool WBRKCalendarElement::validateConsistency(ObjectStoreError *error, int fixInconsistency)
{
    const WBRKConsistency::Timing timing =
        WBRKConsistency::timingForFixMode(fixInconsistency, WBRKConsistency::isContextSaving(this));
    const QString rule = recurrence();
    const auto describe = [this]() {
        return QStringLiteral("(UniqueId:%1 summary:%2 isInserted:%3 isUpdated:%4 persistentStore:%5)")
            .arg(uniqueId(), summary())
            .arg(int(isInserted()))
            .arg(int(isUpdated()))
            .arg(WBRKConsistency::storeTypeName(this));
    };
    const auto fail = [this, error](const QString &key, const QString &argument = {}) {
        QString text = localizedString(key, kStrings);
        if (!argument.isNull())
            text = text.replace(QStringLiteral("%@"), argument);
        WBRKConsistency::addError(error, WBRKConsistency::validationError(this, text));
    };

    switch (kind()) {
    case Kind::Simple:
    case Kind::Source:
        break;
    case Kind::Detached:
    case Kind::Generated: {
        bool ok = true;
        if (hasRecurrenceRule()) {
            fail(QStringLiteral("An occurence can't have a recurrence rule!"));
            ok = false;
        }
        if (isRuleSet(rule)) {
            fail(QStringLiteral("An occurence can't have a recurrence rule like: %@"), rule);
            ok = false;
        }
        if (!recurrenceId().isValid()) {
            fail(QStringLiteral("An occurence must have a recurrenceId as a date"));
            ok = false;
        }
        return ok;
    }
    }

    if (!hasRecurrenceRule()) {
        // A simple element that carries what only an occurrence or a source
        // may carry is repaired rather than removed: the flags follow the
        // data, so nothing the user entered is lost. Flag repairs are safe in
        // the middle of a save, so they are made at once.
        if (timing == WBRKConsistency::Timing::Never || isDeleted())
            return true;
        StampingPause pause(m_inTransaction);
        if (isIcsDetached()) {
            log(QStringLiteral("%1 A simple calendar element can't be icsDetached %2, its detached flag is cleared!")
                    .arg(QLatin1String(kElementValidateMethod), describe()));
            setIsIcsDetached(false);
        }
        if (isRuleSet(rule) || hasExtraInstances()) {
            log(QStringLiteral("%1 A simple calendar element %2 can't have a non nil, non FREQ=NONE recurrence rule, it becomes a source of occurences!")
                    .arg(QLatin1String(kElementValidateMethod), describe()));
            takeSourceFlagsFromRule();
        }
        return true;
    }

    bool ok = true;
    if (isIcsDetached()) {
        fail(QStringLiteral("A source of occurences can't be ics detached!"));
        ok = false;
    }
    if (!isRuleSet(rule) && !hasExtraInstances()) {
        fail(QStringLiteral("A source of occurences must have a VALID recurrence rule: %@"), rule);
        ok = false;
    }
    // A series of extra instances alone (no rule) ends with its last one.
    const bool infinite = isRuleSet(rule) && isRuleInfinite(rule);
    if (infinite != isInfiniteRecurrenceRule() && !isDeleted()) {
        log(QStringLiteral("%1 A source calendar element has a recurrence rule(%2) that does not match the 'isInfiniteRecurrenceRule' flag (INFINITE/NON INFINITE problem)!")
                .arg(QLatin1String(kElementValidateMethod), rule));
        if (fixInconsistency > 0) {
            log(QStringLiteral("%1 We're going to fix this on the fly!")
                    .arg(QLatin1String(kElementValidateMethod)));
            StampingPause pause(m_inTransaction);
            setIsInfiniteRecurrenceRule(infinite);
        }
    }
    return ok;
}

// --- Ordering -----------------------------------------------------------------------

namespace {

int orderRank(WBRKCalendarElement::Kind kind)
{
    switch (kind) {
    case WBRKCalendarElement::Kind::Simple:
    case WBRKCalendarElement::Kind::Source:
        return 0;
    case WBRKCalendarElement::Kind::Detached:
        return 1;
    case WBRKCalendarElement::Kind::Generated:
        return 2;
    }
    return 0;
}

} // namespace

int WBRKCalendarElement::compare(const WBRKCalendarElement *other) const
{
    if (!other)
        return 0;
    const int difference = orderRank(kind()) - orderRank(other->kind());
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// --- Key-value coding and save hooks -------------------------------------------------

QVariant WBRKCalendarElement::valueForKey(const QString &key) const
{
    // Tasks answer this themselves; every other element is an event here.
    if (key == QLatin1String("stepdescription"))
        return WFKStepDescription(QStringLiteral("Event"), uniqueId());
    if (key == kWBRKNoteProperty)
        return note();
    if (key == kWBRKPercentCompleteProperty)
        return percentComplete();
    if (key == kWBRKPrimaryCategoryProperty) {
        const QString id = primaryCategoryId();
        return id.isEmpty() ? QVariant() : QVariant(id);
    }
    if (key == QLatin1String("hasNote"))
        return hasNote();
    if (key == QLatin1String("subscribeInfoSummary"))
        return subscribeInfoSummary();
    return ManagedObject::valueForKey(key);
}

QVariantList WBRKCalendarElement::attendeeObjects(const QList<WBRKAttendee *> &attendees)
{
    QVariantList objects;
    for (WBRKAttendee *attendee : attendees)
        objects.append(QVariant::fromValue<QObject *>(attendee));
    return objects;
}

namespace {

// The attendees as an editor hands them back: stored attendees, or maps of
// an attendee's values ("uniqueId" (or "uid"), "cn", "email", "role",
// "partStatus", "rsvp") for one typed or chosen there. A map updates the
// attendee of the same contact (unique id) or address (any case) and
// otherwise becomes a new attendee in the element's store; attendees left
// out are dropped (an attendee without owner goes at the next save).
void setAttendeeValues(WBRKCalendarElement *element, const QVariantList &values)
{
    const QList<WBRKAttendee *> current = element->attendees();
    QList<ManagedObject *> kept;
    const auto alreadyKept = [&kept](const WBRKAttendee *attendee) {
        return std::find(kept.cbegin(), kept.cend(), attendee) != kept.cend();
    };
    for (const QVariant &value : values) {
        if (auto *attendee = qobject_cast<WBRKAttendee *>(value.value<QObject *>())) {
            if (!alreadyKept(attendee))
                kept.append(attendee);
            continue;
        }
        const QVariantMap map = value.toMap();
        if (map.isEmpty())
            continue;
        QString contact = map.value(kWBRKUIDProperty).toString();
        if (contact.isEmpty())
            contact = map.value(QStringLiteral("uid")).toString();
        const QString email = map.value(kWBRKAttendeeEmailProperty).toString();
        WBRKAttendee *attendee = nullptr;
        for (WBRKAttendee *candidate : current) {
            if (alreadyKept(candidate))
                continue;
            if ((!contact.isEmpty() && candidate->uniqueId() == contact)
                || (!email.isEmpty() && candidate->email().compare(email, Qt::CaseInsensitive) == 0)) {
                attendee = candidate;
                break;
            }
        }
        if (!attendee) {
            ManagedObjectContext *context = element->managedObjectContext();
            attendee = context ? context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee")) : nullptr;
            if (!attendee)
                continue;
            if (element->persistentStore())
                context->assignObjectToPersistentStore(attendee, element->persistentStore());
            // A contact brings its name and address from the contact store.
            if (!contact.isEmpty())
                attendee->setUniqueId(contact);
            if (attendee->email().isEmpty())
                attendee->setEmail(email);
        }
        if (!email.isEmpty())
            attendee->setEmail(email);
        if (const QString name = map.value(kWBRKAttendeeCNProperty).toString(); !name.isEmpty())
            attendee->setCn(name);
        if (map.contains(kWBRKRoleProperty))
            attendee->setRole(map.value(kWBRKRoleProperty));
        if (map.contains(kWBRKPartStatusProperty))
            attendee->setPartStatus(map.value(kWBRKPartStatusProperty));
        if (map.contains(QStringLiteral("rsvp")))
            attendee->setRsvp(map.value(QStringLiteral("rsvp")).toBool());
        kept.append(attendee);
    }
    element->setObjects(kept, kWBRKAttendeesProperty);
}

// The alarms as an editor hands them back: stored alarms, or maps of a new
// alarm's values ("mode", "triggerDuration" or "triggerDateTime"), each of
// which becomes a new alarm in the element's store. Alarms left out are
// deleted.
void setAlarmValues(WBRKCalendarElement *element, const QVariantList &values)
{
    ManagedObjectContext *context = element->managedObjectContext();
    QList<ManagedObject *> kept;
    for (const QVariant &value : values) {
        if (auto *alarm = qobject_cast<WBRKAlarm *>(value.value<QObject *>())) {
            if (!kept.contains(alarm))
                kept.append(alarm);
            continue;
        }
        const QVariantMap map = value.toMap();
        if (map.isEmpty() || !context)
            continue;
        auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        if (!alarm)
            continue;
        if (element->persistentStore())
            context->assignObjectToPersistentStore(alarm, element->persistentStore());
        if (map.contains(kWBRKAlarmModeProperty))
            alarm->setMode(map.value(kWBRKAlarmModeProperty));
        if (const QString duration = map.value(kWBRKAlarmTriggerDurationProperty).toString(); !duration.isEmpty())
            alarm->setTriggerDuration(duration);
        else if (const QDateTime at = map.value(kWBRKAlarmTriggerDateTimeProperty).toDateTime(); at.isValid())
            alarm->setTriggerDateTime(at);
        kept.append(alarm);
    }
    const QList<WBRKAlarm *> dropped = element->alarms();
    element->setObjects(kept, kWBRKAlarmsProperty);
    for (WBRKAlarm *alarm : dropped)
        if (!kept.contains(alarm) && context)
            context->deleteObject(alarm);
}

} // namespace

bool WBRKCalendarElement::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == kWBRKRecurrenceProperty) {
        setRecurrence(value.toString());
        return true;
    }
    if (key == kWBRKDTStampProperty) {
        setDtstamp(value.toDateTime());
        return true;
    }
    if (key == kWBRKPrimaryCategoryProperty) {
        setPrimaryCategoryId(value.toString());
        return true;
    }
    if (key == QLatin1String("subscribeInfoSummary")) {
        setSubscribeInfoSummary(value.toString());
        return true;
    }
    if (key == kWBRKAttendeesProperty) {
        setAttendeeValues(this, value.toList());
        return true;
    }
    if (key == kWBRKAlarmsProperty) {
        setAlarmValues(this, value.toList());
        return true;
    }
    return ManagedObject::setValueForKey(value, key);
}

void WBRKCalendarElement::willSave()
{
    ManagedObject::willSave();
    if (isDeleted() || isRecurrence() || isIcsDetached())
        return;
    const PersistentStore *store = persistentStore();
    if (store && store->type() == PersistentStore::Type::InMemory)
        return;
    const QSet<QString> watched = propertiesUsedForMetadataRepresentation();
    if (isInserted()) {
        // A new object counts every attribute and relationship of its entity
        // as changed: ask the entity rather than gather all their values.
        const platform::EntityDescription *description = entity();
        for (const QString &key : watched) {
            if (description
                && (description->attributeIndex(key) >= 0 || description->relationshipIndex(key) >= 0)) {
                updateSpotlightMetadata();
                return;
            }
        }
        return;
    }
    const QVariantMap changes = changedValues();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (watched.contains(it.key())) {
            updateSpotlightMetadata();
            return;
        }
    }
}

void WBRKCalendarElement::didTurnIntoFault()
{
    WBRKSelfCheckingRecord<ManagedObject>::didTurnIntoFault();
    m_sourceObjectID = {};
}

void WBRKCalendarElement::didSave()
{
    ManagedObject::didSave();
    if (isDeleted() && isRuleSet(recurrence()))
        m_recurrenceChange = RuleRemoved;
}

// --- Sync dictionary form --------------------------------------------------------------------

QVariantMap WBRKCalendarElement::dictionaryRepresentation() const
{
    return WBRKElementSyncDictionary::write(*this);
}

QVariantMap WBRKCalendarElement::relationshipsRepresentation() const
{
    return WBRKElementSyncDictionary::writeRelationships(*this);
}

void WBRKCalendarElement::loadFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    WBRKElementSyncDictionary::read(*this, dictionary, WBRKElementSyncDictionary::ReadMode::Load);
}

void WBRKCalendarElement::updateFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    WBRKElementSyncDictionary::read(*this, dictionary, WBRKElementSyncDictionary::ReadMode::Update);
}

void WBRKCalendarElement::mergeFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    WBRKElementSyncDictionary::read(*this, dictionary, WBRKElementSyncDictionary::ReadMode::Merge);
}

void WBRKCalendarElement::applyRelationshipsRepresentation(const QVariantMap &dictionary)
{
    WBRKElementSyncDictionary::readRelationships(*this, dictionary);
}
