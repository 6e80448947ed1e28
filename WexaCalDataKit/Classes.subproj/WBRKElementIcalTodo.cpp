// The VTODO form of a task (WBRKElementIcal's task side): written with
// libical's constructors, read with its accessors.

#include "WBRKElementIcal.h"
#include "WBRKElementIcal_p.h"

#include "WBRKTodo.h"

#include "WBRKIcalPropertySink.h"
#include "WBRKIcalSupport.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKElementIcalReading.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QRegularExpression>
#include <QSet>

#include <utility>

using namespace platform;
using namespace WBRKIcalTimeAdditions;
using WBRKIcalSupport::typeFamily;

namespace {

// 12:00:00 GMT: the stored form of a day (what the reader makes of a DATE).
bool isStoredDay(const QDateTime &date)
{
    return date.toUTC().time() == QTime(12, 0);
}

// The raw value text of a non-text property (URL and the like).
QString textOf(icalcomponent *component, icalproperty_kind kind)
{
    icalproperty *property = icalcomponent_get_first_property(component, kind);
    const char *value = property ? icalproperty_get_value_as_string(property) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

// --- Writing ------------------------------------------------------------------------------

namespace {

// The core properties and alarms, the UID written as `uid`.
void writeTaskCore(const WBRKTodo &task, WBRKIcalPropertySink &sink, const QString &uid)
{
    sink.addText(ICAL_UID_PROPERTY, uid);
    for (const auto &[kind, text] : { std::pair { ICAL_LOCATION_PROPERTY, task.location() },
             std::pair { ICAL_SUMMARY_PROPERTY, task.summary() } }) {
        if (!text.isEmpty())
            sink.addText(kind, text);
    }
    WBRKElementIcalCore::addUrl(sink, task.url());
    if (const QString note = task.primitiveValueForKey(kWBRKNoteProperty).toString(); !note.isEmpty())
        sink.addText(ICAL_DESCRIPTION_PROPERTY, note);
    sink.addProperty(icalproperty_new_priority(WBRKTodo::stars2number(task.priority().toInt())));
    if (const QVariant code = task.status(); code.isValid())
        WBRKElementIcalCore::addStatus(sink, code.toInt());
    if (const QVariant percent = task.primitiveValueForKey(kWBRKPercentCompleteProperty); percent.isValid())
        sink.addProperty(icalproperty_new_percentcomplete(percent.toInt()));
    // Each date is read once: a read makes a QDateTime out of the stored value.
    const QDateTime start = task.dtstart();
    const QDateTime dueDate = task.due();
    if (start.isValid())
        sink.addProperty(icalproperty_new_dtstart(convertToGMTAllDayIcaltime(start)));
    if (dueDate.isValid())
        sink.addProperty(icalproperty_new_due(convertToGMTAllDayIcaltime(dueDate)));
    // The stamp is an instant: written in UTC so every reader gets it right.
    if (const QDateTime stamped = task.dtstamp(); stamped.isValid())
        sink.addDateTime(ICAL_DTSTAMP_PROPERTY, WBRKIcalSupport::utcTime(stamped));
    // The instance replaced: a day, or the moment of a timed extra instance.
    if (const QDateTime replaced = task.recurrenceId(); replaced.isValid())
        sink.addProperty(icalproperty_new_recurrenceid(task.replacesTimedExtraInstance()
                ? WBRKIcalSupport::utcTime(replaced)
                : convertToGMTAllDayIcaltime(replaced)));
    if (const QDateTime completed = task.completedDate(); completed.isValid())
        sink.addProperty(icalproperty_new_completed(convertToGMTAllDayIcaltime(completed)));

    WBRKElementIcalCore::addCategory(sink, task, WBRKElementIcalCore::categoryLookup<WBRKTodoManager>(task));
    const bool invitation = task.isInvitation();
    if (invitation)
        sink.addX("X-INVIT", QStringLiteral("1"));
    if (const QVariant privacy = task.isPrivate(); privacy.isValid())
        sink.addX("X-PRIVATE", QString::number(int(privacy.toBool())));
    if (const QVariant stored = task.primitiveValueForKey(kWBRKTypeProperty); stored.isValid()) {
        const QString type = stored.toString();
        sink.addX("X-TYPE2", type.isEmpty() ? kWBRKTypeNone : type);
        sink.addX("X-TYPE", typeFamily(type));
    }
    WBRKElementIcalCore::addAlarms(sink, task);
    if (invitation) {
        if (const WBRKOrganizer *row = task.organizer()) {
            if (WBRKIcalPropertyPtr property = row->organizer())
                sink.addProperty(property.release());
        }
    }
    const QString rule = task.recurrence();
    const bool dateOnly = start.isValid() || dueDate.isValid();
    if (WBRKTodo::isRuleSet(rule)) {
        const icalrecurrencetype parsed = icalrecurrencetype_from_string(rule.toUtf8().constData());
        if (parsed.freq != ICAL_NO_RECURRENCE)
            sink.addProperty(icalproperty_new_rrule(parsed));
        icalerror_clear_errno();
    }
    // Exception dates take the value type of DTSTART (a day), as RFC 5545
    // asks; other programs ignore exceptions of another type.
    for (const WBRKDate *exdate : task.exdates()) {
        const QDateTime date = exdate->primitiveValueForKey(QStringLiteral("date")).toDateTime();
        icaltimetype time = icaltime_null_time();
        if (date.isValid() && !dateOnly)
            time = convertToIcaltime(date);
        else if (date.isValid())
            time = isStoredDay(date) ? convertToGMTAllDayIcaltime(date) : convertToAllDayIcaltime(date);
        sink.addProperty(icalproperty_new_exdate(time));
    }
    // Extra instances: a day as a day; one read with a time of day as that
    // moment, in UTC. One given as a period keeps its length, from its
    // moment or from the start of its day (a period starts at a time).
    if (!task.isRecurrence()) {
        for (const WBRKTodo::ExtraInstance &instance : task.extraInstances()) {
            const bool day = isStoredDay(instance.start);
            icaldatetimeperiodtype value {};
            value.time
                = day ? convertToGMTAllDayIcaltime(instance.start) : WBRKIcalSupport::utcTime(instance.start);
            value.period = icalperiodtype_null_period();
            icalproperty *rdate = icalproperty_new_rdate(value);
            if (instance.seconds >= 0) {
                icaltimetype from = value.time;
                if (day) {
                    from.is_date = 0;
                    from.hour = from.minute = from.second = 0;
                }
                WBRKIcalSupport::makePeriod(rdate, from, instance.seconds);
            }
            sink.addProperty(rdate);
        }
    }
}

} // namespace

namespace WBRKElementIcal {

WBRKIcalComponentPtr writeCore(const WBRKTodo &task)
{
    const QString uid = task.uniqueId();
    if (uid.isEmpty())
        return nullptr;
    WBRKIcalComponentPtr owned(icalcomponent_new_vtodo());
    WBRKIcalPropertySink sink(owned.get());
    writeTaskCore(task, sink, uid);
    return owned;
}

bool canWrite(const WBRKTodo &task)
{
    if (task.uniqueId().isEmpty())
        return false;
    if (!task.isRecurrence())
        return true;
    const WBRKTodo *source = task.todo();
    return source && !source->uniqueId().isEmpty();
}

void write(const WBRKTodo &task, WBRKIcalPropertySink &sink)
{
    // An occurrence goes under its source's UID, with its own id in X-UID
    // after the attendees.
    const WBRKTodo *source = task.isRecurrence() ? task.todo() : nullptr;
    writeTaskCore(task, sink, source ? source->uniqueId() : task.uniqueId());
    WBRKElementIcalCore::addAttendees(sink, task);
    if (source)
        sink.addX("X-UID", task.uniqueId());
    if (const WBRKTodo *parent = task.parentTodo(); parent && !parent->uniqueId().isEmpty())
        sink.addProperty(icalproperty_new_relatedto(parent->uniqueId().toUtf8().constData()));
}

WBRKIcalComponentPtr write(const WBRKTodo &task)
{
    if (!canWrite(task)) {
        if (!task.uniqueId().isEmpty())
            log(QStringLiteral("-[WBRKTodo _createComponent] Can't get sourceID UTF8String representation!"));
        return nullptr;
    }
    WBRKIcalComponentPtr component(icalcomponent_new_vtodo());
    WBRKIcalPropertySink sink(component.get());
    write(task, sink);
    return component;
}

} // namespace WBRKElementIcal

// --- Reading ------------------------------------------------------------------------------

namespace {

// A day value is stored as it was read (12:00 GMT of its day); a date-time
// is an instant and is reduced to its local day.
QDateTime storedTaskDay(icalcomponent *component, icalproperty_kind kind)
{
    const IcalDateValue value = readDateProperty(component, kind);
    if (value.kind == IcalDateValue::Kind::Missing)
        return {};
    if (value.kind == IcalDateValue::Kind::Date)
        return value.date;
    return WBRKTodo::storedDayFromDate(value.date);
}

} // namespace

namespace WBRKElementIcal {

std::optional<ReadError> read(
    WBRKTodo &task, icalcomponent *component, PersistentStore *store, const ReadOptions &options)
{
    const bool withAlarms = options.withAlarms;
    const bool withAttendees = options.withAttendees;
    const bool withCategory = options.withCategory;
    if (!component)
        return ReadError::NoComponent;
    ManagedObjectContext *context = task.managedObjectContext();
    if (!context)
        return ReadError::NoContext;
    const auto insert = [context, store](const QString &entity) {
        ManagedObject *object = context->insertNewObjectForEntityForName(entity);
        if (object && store)
            context->assignObjectToPersistentStore(object, store);
        return object;
    };

    task.beginTransaction();
    if (const char *uid = icalcomponent_get_uid(component); uid && *uid)
        task.setUniqueId(QString::fromUtf8(uid));
    task.setSummary(WBRKIcalSupport::textFromComponent(component, ICAL_SUMMARY_PROPERTY));
    WBRKElementIcalCore::readSequence(
        task, icalcomponent_get_first_property(component, ICAL_SEQUENCE_PROPERTY));
    task.setNote(WBRKIcalSupport::textFromComponent(component, ICAL_DESCRIPTION_PROPERTY));

    // X- properties, in the component's order. The exact type (X-TYPE2) is
    // taken as it stands; the family (X-TYPE) only while the task has no
    // type, so a reader that knows only the families still gets one. Neither,
    // nor any foreign X- property, touches the categories.
    std::optional<QString> categoryId;
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        // Names are compared as the bytes libical holds, not made strings.
        const QByteArrayView name(icalproperty_get_x_name(p));
        const char *raw = icalproperty_get_x(p);
        const QString value = raw ? QString::fromUtf8(raw) : QString();
        if (value.isEmpty())
            continue;
        if (name == "X-TYPE2")
            task.setType(value);
        else if (name == "X-TYPE" && task.type() == kWBRKTypeNone)
            task.setType(value);
        else if (name == "X-INVIT")
            task.setIsInvitation(value == QLatin1String("1"));
        else if (name == "X-PRIVATE")
            task.setIsPrivate(value == QLatin1String("1"));
        else if (name == "X-UID")
            task.setUniqueId(value);
        else if (name == "X-CATEGORYID")
            categoryId = WBRKElementIcalReading::categoryIdFromText(value);
    }
    if (withCategory) {
        if (categoryId && !categoryId->isEmpty()) {
            WBRKElementIcalReading::readCategory(&task, *categoryId);
        } else {
            task.setPrimaryCategoryId(QStringLiteral("0"));
        }
    }

    // The rule, and both flags recomputed from it: a re-read component with
    // no rule or a finite one must not keep the flags of an earlier rule.
    if (icalproperty *rrule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype parsed = icalproperty_get_rrule(rrule);
        if (const char *text = icalrecurrencetype_as_string(const_cast<icalrecurrencetype *>(&parsed));
            text && *text)
            task.setRecurrence(QString::fromUtf8(text));
    } else {
        task.setRecurrence(QStringLiteral("FREQ=NONE"));
    }
    const QString rule = task.recurrence();
    task.setHasRecurrenceRule(WBRKTodo::isRuleSet(rule));
    task.setIsInfiniteRecurrenceRule(WBRKTodo::isRuleSet(rule) && !rule.contains(QLatin1String("COUNT"))
        && !rule.contains(QLatin1String("UNTIL")));

    icalproperty *priorityProperty = icalcomponent_get_first_property(component, ICAL_PRIORITY_PROPERTY);
    task.setPriority(
        priorityProperty ? WBRKTodo::number2stars(icalproperty_get_priority(priorityProperty)) : 0);
    if (icalproperty *percent = icalcomponent_get_first_property(component, ICAL_PERCENTCOMPLETE_PROPERTY))
        task.setPercentComplete(icalproperty_get_percentcomplete(percent));
    int code = WBRKStatusNone;
    if (icalproperty *statusProperty = icalcomponent_get_first_property(component, ICAL_STATUS_PROPERTY))
        code = WBRKElementIcalCore::statusCode(icalproperty_get_status(statusProperty))
                   .value_or(int(WBRKStatusNone));
    task.setStatus(code);

    task.ManagedObject::setValueForKey(storedTaskDay(component, ICAL_DTSTART_PROPERTY), kWBRKDTStartProperty);
    task.ManagedObject::setValueForKey(storedTaskDay(component, ICAL_DUE_PROPERTY), kWBRKDueProperty);
    const QDateTime completed = storedTaskDay(component, ICAL_COMPLETED_PROPERTY);
    QDateTime completion;
    if (code == WBRKStatusCompleted) {
        completion = completed;
        if (!completion.isValid())
            completion = WBRKTodo::storedDayFromDate(dtstampDateFromComponent(component));
        if (!completion.isValid())
            completion = WBRKTodo::storedDayFromDate(QDateTime::currentDateTimeUtc());
    } else if (code == WBRKStatusNone && completed.isValid()) {
        completion = completed;
        task.setStatus(int(WBRKStatusCompleted));
    }
    task.ManagedObject::setValueForKey(
        completion.isValid() ? QVariant(completion) : QVariant(), kWBRKCompletedProperty);

    task.setLocation(WBRKIcalSupport::textFromComponent(component, ICAL_LOCATION_PROPERTY));
    const QString link = textOf(component, ICAL_URL_PROPERTY);
    task.setUrl(link);

    // Organizer: a replaced row is deleted, not left behind.
    WBRKElementIcalReading::readOrganizer(
        &task, component, store, WBRKElementIcalReading::OrganizerRow::Replaced);
    if (withAttendees)
        WBRKElementIcalReading::readAttendees(&task, component, store, Qt::CaseSensitive);

    // Exception dates: replaced as a whole. A day value (what this writer
    // makes) is kept as 12:00 GMT of its day; the older floating form as
    // local wall-clock time.
    const QList<WBRKDate *> oldExdates = task.exdates();
    task.removeExdates(oldExdates);
    for (WBRKDate *exdate : oldExdates)
        context->deleteObject(exdate);
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        ManagedObject *row = insert(QStringLiteral("ExDate"));
        if (!row)
            continue;
        row->setValueForKey(instantWithIcaltime(icalproperty_get_exdate(p)), QStringLiteral("date"));
        task.addExdatesObject(qobject_cast<WBRKDate *>(row));
    }

    // Extra instances: a day kept as a stored day like the start, a
    // date-time as its moment (its occurrence stands on that moment's local
    // day, and the time of day is written back); a task with them is a
    // source even without a rule. A period keeps its length: that instance
    // is due as much later.
    QList<WBRKTodo::ExtraInstance> extraInstances;
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
        const IcalDateValue value = readDateValue(p, ICAL_RDATE_PROPERTY);
        if (value.kind == IcalDateValue::Kind::Missing)
            continue;
        const QDateTime day = value.kind == IcalDateValue::Kind::Date ? value.date : value.date.toUTC();
        WBRKElementIcalCore::addExtraInstance(
            extraInstances, { day, WBRKIcalSupport::periodSeconds(icalproperty_get_value(p)) });
    }
    const bool hasExtraInstances = !extraInstances.isEmpty();
    WBRKElementIcalCore::setExtraInstancesInOrder(task, std::move(extraInstances));
    if (hasExtraInstances && !task.hasRecurrenceRule())
        task.setHasRecurrenceRule(true);

    // Alarms: unscheduled and replaced.
    WBRKElementIcalReading::readAlarms(&task, component, store, withAlarms,
        { .absoluteTrigger = WBRKElementIcalReading::AlarmRules::AbsoluteTrigger::Instant,
            .soundName = WBRKElementIcalReading::AlarmRules::SoundName::FileName,
            .procedureNeedsAttachment = true,
            .soundNotTextIsDisplay = true });

    {
        const IcalDateValue value = readDateProperty(component, ICAL_RECURRENCEID_PROPERTY);
        if (value.kind == IcalDateValue::Kind::Missing)
            task.setRecurrenceId({});
        else if (value.kind == IcalDateValue::Kind::Date)
            task.setRecurrenceId(value.date);
        else
            task.setRecurrenceId(
                WBRKTodo::recurrenceIdForInstant(value.date, task.isRecurrence() ? task.todo() : nullptr));
    }

    // Parent link (RELATED-TO): a task of this context with that id.
    if (icalproperty *related = icalcomponent_get_first_property(component, ICAL_RELATEDTO_PROPERTY)) {
        const QString parentId = QString::fromUtf8(icalproperty_get_relatedto(related));
        FetchRequest request(QStringLiteral("Todo"),
            Predicate::predicateWithFormat(
                QStringLiteral("isRecurrence == 0 AND uniqueId == %@"), { parentId }));
        const QList<ManagedObject *> found = context->executeFetchRequest(request);
        auto *parent = found.isEmpty() ? nullptr : qobject_cast<WBRKTodo *>(found.first());
        // Outside data must not make a task its own ancestor: a link that
        // would close a cycle is refused (and logged); the old one stays.
        bool cycle = false;
        QSet<const WBRKTodo *> visited;
        for (const WBRKTodo *up = parent; up && !cycle; up = up->parentTodo()) {
            cycle = up == &task || visited.contains(up);
            visited.insert(up);
        }
        if (cycle)
            log(QStringLiteral("-[WBRKTodo loadFromComponent] RELATED-TO %1 would make the task %2 its own "
                               "ancestor: the link is refused")
                    .arg(parentId, task.uniqueId()));
        else if (parent)
            task.setParentTodo(parent);
    } else {
        task.setParentTodo(nullptr);
    }
    // The text's stamp is the task's last one: the transaction ends with it
    // rather than with the current time set just before it.
    const QDateTime stamp = dtstampDateFromComponent(component);
    task.endTransactionWithStamp(stamp.isValid() ? stamp : QDateTime::currentDateTimeUtc());
    return std::nullopt;
}

} // namespace WBRKElementIcal
