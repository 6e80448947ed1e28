#include "WBRKAlarm.h"
#include "WBRKAlarmScheduling.h"

#include "WBRKIcalSupport.h"

#include "WBRKCalendarConstants.h"
#include "WBRKConsistency.h"
#include "WBRKEvent.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKTodo.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QRegularExpression>
#include <QTimeZone>

using namespace platform;

namespace {

const char kAlarmValidateMethod[] = "-[WBRKAlarm validateConsistency:fixInconsistency:]";

icalproperty_action actionFor(int mode)
{
    switch (mode) {
    case WBRKAlarmModeSound: return ICAL_ACTION_AUDIO;
    case WBRKAlarmModeEmail: return ICAL_ACTION_EMAIL;
    case WBRKAlarmModeProcedure: return ICAL_ACTION_PROCEDURE;
    default: return ICAL_ACTION_DISPLAY;
    }
}

void addAttach(icalcomponent *component, const QString &path)
{
    icalattach *attach = icalattach_new_from_url(path.toUtf8().constData());
    if (!attach)
        return;
    icalcomponent_add_property(component, icalproperty_new_attach(attach));
    icalattach_unref(attach);
}

bool isTriggerOrOwnerKey(const QString &key)
{
    return key == QLatin1String("triggerDuration") || key == QLatin1String("triggerDateTime")
        || key == QLatin1String("triggerRelatedToEnd") || key == QLatin1String("todo") || key == QLatin1String("event");
}

} // namespace

WBRKAlarm::WBRKAlarm(QObject *parent) : WBRKSelfCheckingRecord<platform::ManagedObject>(parent) {}

WBRKAlarm::~WBRKAlarm() = default;

QString WBRKAlarm::uniqueId() const { return primitiveValueForKey(QStringLiteral("uniqueId")).toString(); }
void WBRKAlarm::setUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, QStringLiteral("uniqueId")); }
QVariant WBRKAlarm::mode() const { return primitiveValueForKey(kWBRKAlarmModeProperty); }
void WBRKAlarm::setMode(const QVariant &mode) { setValueForKey(mode, kWBRKAlarmModeProperty); }
QString WBRKAlarm::email() const { return primitiveValueForKey(kWBRKAlarmEmailProperty).toString(); }
void WBRKAlarm::setEmail(const QString &email) { setValueForKey(email, kWBRKAlarmEmailProperty); }
QString WBRKAlarm::audioPath() const { return primitiveValueForKey(kWBRKAlarmAudioPathProperty).toString(); }
void WBRKAlarm::setAudioPath(const QString &path) { setValueForKey(path, kWBRKAlarmAudioPathProperty); }
QString WBRKAlarm::filePath() const { return primitiveValueForKey(kWBRKAlarmFilePathProperty).toString(); }
void WBRKAlarm::setFilePath(const QString &path) { setValueForKey(path, kWBRKAlarmFilePathProperty); }
QString WBRKAlarm::triggerDuration() const { return primitiveValueForKey(kWBRKAlarmTriggerDurationProperty).toString(); }

void WBRKAlarm::setTriggerDuration(const QString &duration)
{
    setValueForKey(duration.isEmpty() ? QVariant() : QVariant(duration), kWBRKAlarmTriggerDurationProperty);
}

bool WBRKAlarm::triggerRelatedToEnd() const
{
    return primitiveValueForKey(kWBRKAlarmTriggerRelatedToEndProperty).toBool();
}

void WBRKAlarm::setTriggerRelatedToEnd(bool relatedToEnd)
{
    if (relatedToEnd != triggerRelatedToEnd())
        setValueForKey(relatedToEnd, kWBRKAlarmTriggerRelatedToEndProperty);
}

QDateTime WBRKAlarm::triggerDateTime() const { return primitiveValueForKey(kWBRKAlarmTriggerDateTimeProperty).toDateTime(); }
void WBRKAlarm::setTriggerDateTime(const QDateTime &date) { setValueForKey(date, kWBRKAlarmTriggerDateTimeProperty); }

void WBRKAlarm::setTriggerDateTime(const QDateTime &date, const QTimeZone &timeZone)
{
    if (!date.isValid()) {
        setTriggerDateTime(QDateTime());
        return;
    }
    // The reading in the program's zone, which the user may have chosen
    // apart from the system's.
    const WFKCalendar::Components c = WFKDateAdditions::gregorian().components(date);
    setTriggerDateTime(WFKCalendar(timeZone.isValid() ? timeZone : WFKCalendar::defaultTimeZone())
                           .dateFromComponents(c.year, c.month, c.day, c.hour, c.minute, c.second));
}

QDateTime WBRKAlarm::fireDateTime() const { return primitiveValueForKey(kWBRKAlarmFireDateTimeProperty).toDateTime(); }
void WBRKAlarm::setFireDateTime(const QDateTime &date) { setValueForKey(date, kWBRKAlarmFireDateTimeProperty); }
bool WBRKAlarm::fired() const { return primitiveValueForKey(kWBRKAlarmFiredProperty).toBool(); }
void WBRKAlarm::setFired(bool fired) { setValueForKey(fired, kWBRKAlarmFiredProperty); }
QDateTime WBRKAlarm::modificationDate() const { return primitiveValueForKey(QStringLiteral("modificationDate")).toDateTime(); }
void WBRKAlarm::prepareForDeletion()
{
    WBRKSelfCheckingRecord<platform::ManagedObject>::prepareForDeletion();
    if (platform::ManagedObject *owner = objectForKey(QStringLiteral("todo")))
        m_ownerAtDeletion = owner;
    else
        m_ownerAtDeletion = objectForKey(QStringLiteral("event"));
}

WBRKTodo *WBRKAlarm::todo() const { return qobject_cast<WBRKTodo *>(objectForKey(QStringLiteral("todo"))); }
void WBRKAlarm::setTodo(WBRKTodo *todo) { setObjectForKey(todo, QStringLiteral("todo")); }
WBRKEvent *WBRKAlarm::event() const { return qobject_cast<WBRKEvent *>(objectForKey(QStringLiteral("event"))); }
void WBRKAlarm::setEvent(WBRKEvent *event) { setObjectForKey(event, QStringLiteral("event")); }

// --- Trigger and fire date -------------------------------------------------------

std::optional<WBRKTriggerComponents> WBRKAlarm::componentsFromDuration(const QString &duration)
{
    if (duration.isEmpty())
        return std::nullopt;
    const auto parsed = WBRKIcalTimeAdditions::readTriggerDuration(duration);
    if (!parsed)
        return std::nullopt;
    const int sign = parsed->negative ? -1 : 1;
    WBRKTriggerComponents c;
    c.days = sign * (parsed->weeks * 7 + parsed->days);
    c.hours = sign * parsed->hours;
    c.minutes = sign * parsed->minutes;
    c.seconds = sign * parsed->seconds;
    return c;
}

std::optional<WBRKTriggerComponents> WBRKAlarm::triggerDurationComponents() const
{
    if (!m_components)
        m_components = componentsFromDuration(triggerDuration());
    return m_components;
}

void WBRKAlarm::setTriggerDurationComponents(const std::optional<WBRKTriggerComponents> &components)
{
    m_components = components;
}

QDateTime WBRKAlarm::fireDateFor(const QDateTime &base, const WBRKTriggerComponents &trigger)
{
    if (!base.isValid())
        return {};
    return WFKDateAdditions::dateByAddingYears(base, 0, 0, trigger.days, trigger.hours, trigger.minutes, trigger.seconds);
}

QDateTime WBRKAlarm::baseDate() const
{
    // A task's dates and an all-day start are stored as 12:00:00 GMT of
    // their day: that day is the GMT calendar's, which the local calendar
    // would move by one in zones twelve hours or more from GMT. Any other
    // value is an instant, whose day is the local one.
    // Days begin in the program's zone (the user's choice, else the
    // system's).
    const auto startOfLocalDay = [](const QDateTime &date) {
        if (!date.isValid())
            return QDateTime();
        const QDateTime utc = date.toUTC();
        if (utc.time() != QTime(12, 0))
            return WBRKIcalTimeAdditions::leftDateFromDate(date);
        const QDate day = utc.date();
        return WFKDateAdditions::gregorian().dateFromComponents(day.year(), day.month(), day.day());
    };
    if (const WBRKTodo *task = todo()) {
        if (const QDateTime due = startOfLocalDay(task->due()); due.isValid())
            return due;
        return startOfLocalDay(task->dtstart());
    }
    if (const WBRKEvent *owner = event()) {
        if (triggerRelatedToEnd() && owner->dtend().isValid()) {
            // An all-day event ends as its last day does.
            return owner->allDay() ? startOfLocalDay(owner->dtend()).addDays(1) : owner->dtend();
        }
        return owner->allDay() ? startOfLocalDay(owner->dtstart()) : owner->dtstart();
    }
    return {};
}

void WBRKAlarm::rebuildFireDateTimeAndFired(bool resetFired)
{
    if (m_rebuilding || isDeleted())
        return;
    m_rebuilding = true;
    QDateTime fire;
    if (triggerDuration().isEmpty()) {
        fire = triggerDateTime();
    } else if (const auto trigger = triggerDurationComponents()) {
        fire = fireDateFor(baseDate(), *trigger);
    }
    if (fire != fireDateTime() || fire.isValid() != fireDateTime().isValid())
        setFireDateTime(fire);
    if (resetFired && fire.isValid() && fire < QDateTime::currentDateTimeUtc())
        setFired(false);
    m_rebuilding = false;
}

void WBRKAlarm::didChangeValueForKey(const QString &key)
{
    if (key == QLatin1String("triggerDuration"))
        m_components.reset();
    ManagedObject::didChangeValueForKey(key);
    // A new trigger or owner gives the alarm its fire date at once, so an
    // alarm is never left without one for the next save to find.
    if (isTriggerOrOwnerKey(key))
        rebuildFireDateTimeAndFired(false);
}

// --- Imported alarms -----------------------------------------------------------------

int WBRKAlarm::safeImportedMode(int mode)
{
    return mode == WBRKAlarmModeProcedure ? int(WBRKAlarmModeDisplay) : mode;
}

void WBRKAlarm::makeSafeForImport()
{
    if (const QVariant stored = mode(); stored.isValid() && safeImportedMode(stored.toInt()) != stored.toInt())
        setMode(safeImportedMode(stored.toInt()));
    if (!filePath().isEmpty())
        setValueForKey(QVariant(), kWBRKAlarmFilePathProperty);
}

// --- iCalendar ------------------------------------------------------------------------

WBRKIcalComponentPtr WBRKAlarm::_createAlarmComponent() const
{
    WBRKIcalComponentPtr component(icalcomponent_new_valarm());
    if (!component)
        return nullptr;
    icalcomponent *c = component.get();
    if (const QString address = email(); !address.isEmpty())
        icalcomponent_add_property(c, icalproperty_new_attendee((QStringLiteral("mailto:") + address).toUtf8().constData()));
    if (const QString path = filePath(); !path.isEmpty())
        addAttach(c, path);
    if (const QString path = audioPath(); !path.isEmpty())
        addAttach(c, path);
    if (const QString duration = triggerDuration(); !duration.isEmpty()) {
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_string(duration.toUtf8().constData());
        icalerror_clear_errno();
        icalproperty *property = icalproperty_new_trigger(trigger);
        if (triggerRelatedToEnd())
            icalproperty_add_parameter(property, icalparameter_new_related(ICAL_RELATED_END));
        icalcomponent_add_property(c, property);
    }
    if (const QDateTime date = triggerDateTime(); date.isValid()) {
        icaltriggertype trigger;
        trigger.time = WBRKIcalSupport::utcTime(date);
        trigger.duration = icaldurationtype_null_duration();
        icalcomponent_add_property(c, icalproperty_new_trigger(trigger));
    }
    if (const QVariant code = mode(); code.isValid())
        icalcomponent_add_property(c, icalproperty_new_action(actionFor(code.toInt())));
    return component;
}

QString WBRKAlarm::icsStringRepresentation() const
{
    const WBRKIcalComponentPtr component = alarm();
    if (!component) {
        log(QStringLiteral("%1,%2 can't get a valid icalcomponent!")
                .arg(QStringLiteral("WBRKAlarm"), QStringLiteral("icsStringRepresentation")));
        return {};
    }
    return WBRKIcalSupport::componentText(component.get());
}

// --- Life cycle ---------------------------------------------------------------------------

void WBRKAlarm::awakeFromInsert()
{
    ManagedObject::awakeFromInsert();
    setPrimitiveValueForKey(QDateTime::currentDateTimeUtc(), QStringLiteral("modificationDate"));
    setPrimitiveValueForKey(WFKStringAdditions::uniqueString(), QStringLiteral("uniqueId"));
}

void WBRKAlarm::didTurnIntoFault()
{
    WBRKSelfCheckingRecord<platform::ManagedObject>::didTurnIntoFault();
    m_components.reset();
}

void WBRKAlarm::willSave()
{
    ManagedObject::willSave();
    if (!isDeleted() || uniqueId().isEmpty())
        return;
    // The scheduler forgets the timer of a deleted alarm; without one
    // running there is nothing to tell.
    if (QObject *scheduler = ClassRegistry::sharedInstance(QStringLiteral("WBRKAlarmManager")))
        QMetaObject::invokeMethod(scheduler, "removeAlarm", Qt::DirectConnection, Q_ARG(WBRKAlarm *, this));
}

bool WBRKAlarm::validateConsistency(ObjectStoreError *error, int fixInconsistency)
{
    Q_UNUSED(error);
    const auto timing = WBRKConsistency::timingForFixMode(fixInconsistency, WBRKConsistency::isContextSaving(this));
    const QString method = QLatin1String(kAlarmValidateMethod);
    const QString record = objectID().URIRepresentation().toString();
    const WBRKTodo *ownerTodo = todo();
    const WBRKEvent *ownerEvent = event();

    if (!ownerTodo && !ownerEvent && !isDeleted()) {
        WBRKConsistency::removeBrokenRecord(
            this, fixInconsistency > 0 ? timing : WBRKConsistency::Timing::Never,
            QStringLiteral("%1 An alarm:%2 has no event or todo, it will be deleted immediately!").arg(method, record),
            QStringLiteral("%1 An alarm:%2 has no event or todo, it will be deleted after delay:0.0!").arg(method, record));
    }
    if (((ownerTodo && ownerTodo->isReply()) || (ownerEvent && ownerEvent->isReply())) && !isDeleted()) {
        WBRKConsistency::removeBrokenRecord(
            this, timing,
            QStringLiteral("%1 An alarm:%2 has a 'isReply==YES' todo or event, it will be deleted immediately !").arg(method, record),
            QStringLiteral("%1 An alarm:%2 has a 'isReply==YES' todo or event, it will be deleted after delay:0.0 !").arg(method, record));
    }
    if (fixInconsistency < 1 || isDeleted() || !managedObjectContext())
        return true;
    // An alarm without fire date is given one rather than removed: the
    // reminder the user set stays, and fires once its owner has a date to
    // count from.
    if (!fireDateTime().isValid()) {
        rebuildFireDateTimeAndFired(false);
        if (!fireDateTime().isValid())
            log(QStringLiteral("%1 An alarm:%2 has no fire date: its owner has no date to count from, it will not fire.")
                    .arg(method, record));
    }
    // An alarm is relative or absolute: one that is both cannot say when it
    // fires, and goes.
    if (const QDateTime absolute = triggerDateTime(); absolute.isValid() && !triggerDuration().isEmpty()) {
        const QString both = QStringLiteral("%1 An alarm:%2 is absolute (triggerDateTime:%3) but has a trigger "
                                            "duration(%4) too! it should not be possible, it will be deleted ")
                                 .arg(method, record, absolute.toUTC().toString(Qt::ISODate), triggerDuration());
        WBRKConsistency::removeBrokenRecord(this, timing, both + QStringLiteral("immediately!"),
            both + QStringLiteral("after delay:0.0!"));
    }
    return true;
}

WBRKAlarm *WBRKAlarm::copyFor(WBRKCalendarElement *owner, platform::PersistentStore *store)
{
    platform::ManagedObjectContext *context = owner ? owner->managedObjectContext() : nullptr;
    if (!context)
        return nullptr;
    auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    if (!alarm)
        return nullptr;
    if (store)
        context->assignObjectToPersistentStore(alarm, store);
    alarm->setMode(mode());
    alarm->setAudioPath(audioPath());
    alarm->setFilePath(filePath());
    alarm->setEmail(email());
    if (!triggerDuration().isEmpty()) {
        alarm->setTriggerDuration(triggerDuration());
        alarm->setTriggerRelatedToEnd(triggerRelatedToEnd());
    } else if (triggerDateTime().isValid())
        alarm->setTriggerDateTime(triggerDateTime());
    owner->addAlarmsObject(alarm);
    alarm->rebuildFireDateTime();
    WBRKAlarmScheduling::removeAlarm(this);
    WBRKAlarmScheduling::addAlarm(alarm);
    return alarm;
}
