// The VTODO form of a task: written with libical's constructors, read with
// its accessors.

#include "WBRKTodo.h"

#include "WBRKIcalSupport.h"
#include "WBRKIcalPropertySink.h"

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

struct StatusPair
{
    int code;
    icalproperty_status status;
};

constexpr StatusPair kStatuses[] = {
    { WBRKStatusTentative, ICAL_STATUS_TENTATIVE },
    { WBRKStatusConfirmed, ICAL_STATUS_CONFIRMED },
    { WBRKStatusCompleted, ICAL_STATUS_COMPLETED },
    { WBRKStatusNeedsAction, ICAL_STATUS_NEEDSACTION },
    { WBRKStatusCancelled, ICAL_STATUS_CANCELLED },
    { WBRKStatusInProcess, ICAL_STATUS_INPROCESS },
    { WBRKStatusDraft, ICAL_STATUS_DRAFT },
    { WBRKStatusFinal, ICAL_STATUS_FINAL },
};

// "No status" writes no STATUS property: libical renders its no-status
// value as an empty STATUS line, which other programs reject.
std::optional<icalproperty_status> icalStatusForCode(int code)
{
    for (const StatusPair &pair : kStatuses) {
        if (pair.code == code)
            return pair.status;
    }
    return std::nullopt;
}

int codeForIcalStatus(icalproperty_status status)
{
    for (const StatusPair &pair : kStatuses) {
        if (pair.status == status)
            return pair.code;
    }
    return WBRKStatusNone;
}

// The family token X-TYPE carries for readers that know only the families.
// The category id of an X-CATEGORYID value (the part before "<![", without
// a trailing colour code).
QString categoryIdFromText(const QString &value)
{
    const qsizetype nameStart = value.indexOf(QLatin1String("<!["));
    if (nameStart >= 0)
        return value.left(nameStart);
    QString id = value;
    static const QRegularExpression colour(QStringLiteral("#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6})$"));
    if (id.contains(QLatin1Char('#')))
        id.remove(colour);
    return id;
}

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

WBRKIcalComponentPtr WBRKTodo::_createCoreComponent() const
{
    const QString uid = uniqueId();
    if (uid.isEmpty())
        return nullptr;
    WBRKIcalComponentPtr owned(icalcomponent_new_vtodo());
    WBRKIcalPropertySink sink(owned.get());
    writeCoreComponent(sink, uid);
    return owned;
}

void WBRKTodo::writeCoreComponent(WBRKIcalPropertySink &sink, const QString &uid) const
{
    sink.addText(ICAL_UID_PROPERTY, uid);
    for (const auto &[kind, text] : { std::pair{ ICAL_LOCATION_PROPERTY, location() },
             std::pair{ ICAL_SUMMARY_PROPERTY, summary() } }) {
        if (!text.isEmpty())
            sink.addText(kind, text);
    }
    if (const QString link = url(); !link.isEmpty()) {
        icalproperty *property = icalproperty_new_url(link.toUtf8().constData());
        icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_URI));
        sink.addProperty(property);
    }
    if (const QString note = stringValue(kWBRKNoteProperty); !note.isEmpty())
        sink.addText(ICAL_DESCRIPTION_PROPERTY, note);
    sink.addProperty(icalproperty_new_priority(stars2number(priority().toInt())));
    if (const QVariant code = status(); code.isValid()) {
        if (const std::optional<icalproperty_status> value = icalStatusForCode(code.toInt()))
            sink.addProperty(icalproperty_new_status(*value));
    }
    if (const QVariant percent = primitiveValueForKey(kWBRKPercentCompleteProperty); percent.isValid())
        sink.addProperty(icalproperty_new_percentcomplete(percent.toInt()));
    // Each date is read once: a read makes a QDateTime out of the stored value.
    const QDateTime start = dtstart();
    const QDateTime dueDate = due();
    if (start.isValid())
        sink.addProperty(icalproperty_new_dtstart(convertToGMTAllDayIcaltime(start)));
    if (dueDate.isValid())
        sink.addProperty(icalproperty_new_due(convertToGMTAllDayIcaltime(dueDate)));
    // The stamp is an instant: written in UTC so every reader gets it right.
    if (const QDateTime stamped = dtstamp(); stamped.isValid())
        sink.addDateTime(ICAL_DTSTAMP_PROPERTY, WBRKIcalSupport::utcTime(stamped));
    // The instance replaced: a day, or the moment of a timed extra instance.
    if (const QDateTime replaced = recurrenceId(); replaced.isValid())
        sink.addProperty(icalproperty_new_recurrenceid(replacesTimedExtraInstance()
                ? WBRKIcalSupport::utcTime(replaced)
                : convertToGMTAllDayIcaltime(replaced)));
    if (const QDateTime completed = completedDate(); completed.isValid())
        sink.addProperty(icalproperty_new_completed(convertToGMTAllDayIcaltime(completed)));

    if (const QString categoryId = primaryCategoryId(); !categoryId.isEmpty()) {
        std::optional<WBRKCategoryInfo> category;
        const WBRKManagedObjectContext *context = calendarContext();
        if (auto *manager
            = context ? qobject_cast<WBRKTodoManager *>(context->calendarElementManager()) : nullptr;
            manager && manager->categoryController())
            category = manager->categoryController()(categoryId);
        if (const std::optional<QString> text = wbrkCategoryIdText(categoryId, category))
            sink.addX("X-CATEGORYID", *text);
    }
    const bool invitation = isInvitation();
    if (invitation)
        sink.addX("X-INVIT", QStringLiteral("1"));
    if (const QVariant privacy = isPrivate(); privacy.isValid())
        sink.addX("X-PRIVATE", QString::number(int(privacy.toBool())));
    if (const QVariant stored = primitiveValueForKey(kWBRKTypeProperty); stored.isValid()) {
        const QString type = stored.toString();
        sink.addX("X-TYPE2", type.isEmpty() ? kWBRKTypeNone : type);
        sink.addX("X-TYPE", typeFamily(type));
    }
    for (const WBRKAlarm *alarm : alarms()) {
        if (WBRKIcalComponentPtr valarm = alarm->alarm())
            sink.addComponent(valarm.release());
    }
    if (invitation) {
        if (const WBRKOrganizer *row = organizer()) {
            if (WBRKIcalPropertyPtr property = row->organizer())
                sink.addProperty(property.release());
        }
    }
    const QString rule = recurrence();
    const bool dateOnly = start.isValid() || dueDate.isValid();
    if (isRuleSet(rule)) {
        const icalrecurrencetype parsed = icalrecurrencetype_from_string(rule.toUtf8().constData());
        if (parsed.freq != ICAL_NO_RECURRENCE)
            sink.addProperty(icalproperty_new_rrule(parsed));
        icalerror_clear_errno();
    }
    // Exception dates take the value type of DTSTART (a day), as RFC 5545
    // asks; other programs ignore exceptions of another type.
    for (const WBRKDate *exdate : exdates()) {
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
    if (!isRecurrence()) {
        for (const ExtraInstance &instance : extraInstances()) {
            const bool day = isStoredDay(instance.start);
            icaldatetimeperiodtype value {};
            value.time = day ? convertToGMTAllDayIcaltime(instance.start) : WBRKIcalSupport::utcTime(instance.start);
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

bool WBRKTodo::hasComponentToWrite() const
{
    if (uniqueId().isEmpty())
        return false;
    if (!isRecurrence())
        return true;
    const WBRKTodo *source = todo();
    return source && !source->uniqueId().isEmpty();
}

void WBRKTodo::writeComponent(WBRKIcalPropertySink &sink) const
{
    // An occurrence goes under its source's UID, with its own id in X-UID
    // after the attendees.
    const WBRKTodo *source = isRecurrence() ? todo() : nullptr;
    writeCoreComponent(sink, source ? source->uniqueId() : uniqueId());
    writeAttendees(sink);
    if (source)
        sink.addX("X-UID", uniqueId());
    if (const WBRKTodo *parent = parentTodo(); parent && !parent->uniqueId().isEmpty())
        sink.addProperty(icalproperty_new_relatedto(parent->uniqueId().toUtf8().constData()));
}

WBRKIcalComponentPtr WBRKTodo::_createComponent() const
{
    if (!hasComponentToWrite()) {
        if (!uniqueId().isEmpty())
            log(QStringLiteral("-[WBRKTodo _createComponent] Can't get sourceID UTF8String representation!"));
        return nullptr;
    }
    WBRKIcalComponentPtr component(icalcomponent_new_vtodo());
    WBRKIcalPropertySink sink(component.get());
    writeComponent(sink);
    return component;
}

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

void WBRKTodo::loadFromComponent(icalcomponent *component, PersistentStore *store, bool withAlarms,
    bool withAttendees, bool withCategory, bool enableLog)
{
    Q_UNUSED(enableLog);
    if (!component)
        return;
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    const auto insert = [context, store](const QString &entity) {
        ManagedObject *object = context->insertNewObjectForEntityForName(entity);
        if (object && store)
            context->assignObjectToPersistentStore(object, store);
        return object;
    };

    beginTransaction();
    if (const char *uid = icalcomponent_get_uid(component); uid && *uid)
        setUniqueId(QString::fromUtf8(uid));
    setSummary(WBRKIcalSupport::textFromComponent(component, ICAL_SUMMARY_PROPERTY));
    if (icalproperty *sequenceProperty
        = icalcomponent_get_first_property(component, ICAL_SEQUENCE_PROPERTY)) {
        if (const int value = icalproperty_get_sequence(sequenceProperty))
            setSequence(value);
    }
    setNote(WBRKIcalSupport::textFromComponent(component, ICAL_DESCRIPTION_PROPERTY));

    // X- properties. The exact type (X-TYPE2) wins over the family (X-TYPE);
    // neither, nor any foreign X- property, touches the categories.
    QString exactType;
    QString familyType;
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
            exactType = value;
        else if (name == "X-TYPE")
            familyType = value;
        else if (name == "X-INVIT")
            setIsInvitation(value == QLatin1String("1"));
        else if (name == "X-PRIVATE")
            setIsPrivate(value == QLatin1String("1"));
        else if (name == "X-UID")
            setUniqueId(value);
        else if (name == "X-CATEGORYID")
            categoryId = categoryIdFromText(value);
    }
    if (!exactType.isEmpty())
        setType(exactType);
    else if (!familyType.isEmpty() && type() == kWBRKTypeNone)
        setType(familyType);
    if (withCategory) {
        if (categoryId && !categoryId->isEmpty()) {
            WBRKElementIcalReading::readCategory(this, *categoryId);
        } else {
            setPrimaryCategoryId(QStringLiteral("0"));
        }
    }

    // The rule, and both flags recomputed from it: a re-read component with
    // no rule or a finite one must not keep the flags of an earlier rule.
    if (icalproperty *rrule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype parsed = icalproperty_get_rrule(rrule);
        if (const char *text = icalrecurrencetype_as_string(const_cast<icalrecurrencetype *>(&parsed));
            text && *text)
            setRecurrence(QString::fromUtf8(text));
    } else {
        setRecurrence(QStringLiteral("FREQ=NONE"));
    }
    const QString rule = recurrence();
    setHasRecurrenceRule(isRuleSet(rule));
    setIsInfiniteRecurrenceRule(
        isRuleSet(rule) && !rule.contains(QLatin1String("COUNT")) && !rule.contains(QLatin1String("UNTIL")));

    icalproperty *priorityProperty = icalcomponent_get_first_property(component, ICAL_PRIORITY_PROPERTY);
    setPriority(priorityProperty ? number2stars(icalproperty_get_priority(priorityProperty)) : 0);
    if (icalproperty *percent = icalcomponent_get_first_property(component, ICAL_PERCENTCOMPLETE_PROPERTY))
        setPercentComplete(icalproperty_get_percentcomplete(percent));
    int code = WBRKStatusNone;
    if (icalproperty *statusProperty = icalcomponent_get_first_property(component, ICAL_STATUS_PROPERTY))
        code = codeForIcalStatus(icalproperty_get_status(statusProperty));
    setStatus(code);

    ManagedObject::setValueForKey(storedTaskDay(component, ICAL_DTSTART_PROPERTY), kWBRKDTStartProperty);
    ManagedObject::setValueForKey(storedTaskDay(component, ICAL_DUE_PROPERTY), kWBRKDueProperty);
    const QDateTime completed = storedTaskDay(component, ICAL_COMPLETED_PROPERTY);
    QDateTime completion;
    if (code == WBRKStatusCompleted) {
        completion = completed;
        if (!completion.isValid())
            completion = storedDayFromDate(dtstampDateFromComponent(component));
        if (!completion.isValid())
            completion = storedDayFromDate(QDateTime::currentDateTimeUtc());
    } else if (code == WBRKStatusNone && completed.isValid()) {
        completion = completed;
        setStatus(int(WBRKStatusCompleted));
    }
    ManagedObject::setValueForKey(
        completion.isValid() ? QVariant(completion) : QVariant(), kWBRKCompletedProperty);

    setLocation(WBRKIcalSupport::textFromComponent(component, ICAL_LOCATION_PROPERTY));
    const QString link = textOf(component, ICAL_URL_PROPERTY);
    setUrl(link);

    // Organizer: a replaced row is deleted, not left behind.
    WBRKElementIcalReading::readOrganizer(this, component, store, WBRKElementIcalReading::OrganizerRow::Replaced);
    if (withAttendees)
        WBRKElementIcalReading::readAttendees(this, component, store, Qt::CaseSensitive);

    // Exception dates: replaced as a whole. A day value (what this writer
    // makes) is kept as 12:00 GMT of its day; the older floating form as
    // local wall-clock time.
    const QList<WBRKDate *> oldExdates = exdates();
    removeExdates(oldExdates);
    for (WBRKDate *exdate : oldExdates)
        context->deleteObject(exdate);
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        ManagedObject *row = insert(QStringLiteral("ExDate"));
        if (!row)
            continue;
        row->setValueForKey(instantWithIcaltime(icalproperty_get_exdate(p)), QStringLiteral("date"));
        addExdatesObject(qobject_cast<WBRKDate *>(row));
    }

    // Extra instances: a day kept as a stored day like the start, a
    // date-time as its moment (its occurrence stands on that moment's local
    // day, and the time of day is written back); a task with them is a
    // source even without a rule. A period keeps its length: that instance
    // is due as much later.
    QList<ExtraInstance> extraInstances;
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
        const IcalDateValue value = readDateValue(p, ICAL_RDATE_PROPERTY);
        if (value.kind == IcalDateValue::Kind::Missing)
            continue;
        const QDateTime day = value.kind == IcalDateValue::Kind::Date ? value.date : value.date.toUTC();
        if (!day.isValid()
            || std::any_of(extraInstances.cbegin(), extraInstances.cend(),
                           [&day](const ExtraInstance &instance) { return instance.start == day; }))
            continue;
        extraInstances.append({day, WBRKIcalSupport::periodSeconds(icalproperty_get_value(p))});
    }
    std::sort(extraInstances.begin(), extraInstances.end(),
              [](const ExtraInstance &a, const ExtraInstance &b) { return a.start < b.start; });
    setExtraInstances(extraInstances);
    if (!extraInstances.isEmpty() && !hasRecurrenceRule())
        setHasRecurrenceRule(true);

    // Alarms: unscheduled and replaced.
    WBRKElementIcalReading::readAlarms(this, component, store, withAlarms,
        { .absoluteTrigger = WBRKElementIcalReading::AlarmRules::AbsoluteTrigger::Instant,
            .soundName = WBRKElementIcalReading::AlarmRules::SoundName::FileName,
            .procedureNeedsAttachment = false });

    {
        const IcalDateValue value = readDateProperty(component, ICAL_RECURRENCEID_PROPERTY);
        if (value.kind == IcalDateValue::Kind::Missing)
            setRecurrenceId({});
        else if (value.kind == IcalDateValue::Kind::Date)
            setRecurrenceId(value.date);
        else
            setRecurrenceId(recurrenceIdForInstant(value.date, isRecurrence() ? todo() : nullptr));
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
            cycle = up == this || visited.contains(up);
            visited.insert(up);
        }
        if (cycle)
            log(QStringLiteral("-[WBRKTodo loadFromComponent] RELATED-TO %1 would make the task %2 its own "
                               "ancestor: the link is refused")
                    .arg(parentId, uniqueId()));
        else if (parent)
            setParentTodo(parent);
    } else {
        setParentTodo(nullptr);
    }
    // The text's stamp is the task's last one: the transaction ends with it
    // rather than with the current time set just before it.
    const QDateTime stamp = dtstampDateFromComponent(component);
    endTransactionWithStamp(stamp.isValid() ? stamp : QDateTime::currentDateTimeUtc());
}
