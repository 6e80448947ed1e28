#include "WBRKElementIcalReading.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmScheduling.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKDebugDefault_p.h"
#include "WBRKIcalReadSession.h"
#include "WBRKIcalSupport.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKOrganizer.h"
#include "WFKDateAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QRegularExpression>
#include <QFileInfo>

using WBRKIcalSupport::parameterText;
using WBRKIcalSupport::withoutMailto;

namespace WBRKElementIcalReading {

namespace {

template <class T> T *insert(platform::ManagedObjectContext *context, const QString &entity,
    platform::PersistentStore *store)
{
    auto *object = context->insertNewObject<T>(entity);
    if (object && store)
        context->assignObjectToPersistentStore(object, store);
    return object;
}

QString soundName(const QString &attach, AlarmRules::SoundName rule)
{
    if (rule == AlarmRules::SoundName::FileName) {
        const QString name = QFileInfo(attach).fileName();
        return name.isEmpty() ? QStringLiteral("Ping") : name;
    }
    if (attach.isEmpty() || attach.contains(QLatin1Char('/')) || attach.contains(QLatin1Char(':'))
        || attach.contains(QLatin1Char('\\')) || attach.startsWith(QLatin1Char('.')))
        return QStringLiteral("Ping");
    return attach;
}

} // namespace

void readOrganizer(WBRKCalendarElement *element, icalcomponent *component, platform::PersistentStore *store,
    OrganizerRow row)
{
    platform::ManagedObjectContext *context = element->managedObjectContext();
    if (!context)
        return;
    icalproperty *property = icalcomponent_get_first_property(component, ICAL_ORGANIZER_PROPERTY);
    WBRKOrganizer *old = element->organizer();
    if (!property) {
        // The replaced organizer goes with the link, unless something else
        // still names it.
        if (old || row == OrganizerRow::Replaced)
            element->setOrganizer(nullptr);
        if (old
            && (row == OrganizerRow::Replaced
                || (old->objectsForKey(QStringLiteral("events")).isEmpty()
                    && old->objectsForKey(QStringLiteral("todos")).isEmpty())))
            context->deleteObject(old);
        return;
    }
    WBRKOrganizer *target = row == OrganizerRow::InPlace ? old : nullptr;
    if (!target)
        target = insert<WBRKOrganizer>(context, QStringLiteral("Organizer"), store);
    if (!target)
        return;
    const char *raw = icalproperty_get_organizer(property);
    if (!raw || !*raw) {
        // A record kept from the last reading forgets whom it named: an
        // organizer without an address is nobody known.
        if (target == old) {
            target->setUniqueId(QString());
            target->setCn(QString());
            target->setEmail(QString());
        }
        target->setInvalidEmail(true);
    } else {
        const QString email = withoutMailto(QString::fromUtf8(raw));
        const QString contact
            = WBRKIcalReadSession::uniqueIdForEmail(email, WBRKContactLookup::EmailOwner::LastMatch);
        if (row == OrganizerRow::InPlace || !contact.isEmpty())
            target->setUniqueId(contact);
        if (row == OrganizerRow::InPlace || contact.isEmpty())
            target->setCn(contact.isEmpty() ? parameterText(property, ICAL_CN_PARAMETER) : QString());
        target->setEmail(email);
        if (row == OrganizerRow::InPlace)
            target->setInvalidEmail(false);
    }
    if (target != old) {
        element->setOrganizer(target);
        if (old)
            context->deleteObject(old);
    }
}

void readAttendees(WBRKCalendarElement *element, icalcomponent *component, platform::PersistentStore *store,
    Qt::CaseSensitivity emailCase)
{
    platform::ManagedObjectContext *context = element->managedObjectContext();
    if (!context)
        return;
    QList<WBRKAttendee *> unmatched = element->attendees();
    const auto take = [&unmatched](const auto &match) -> WBRKAttendee * {
        for (qsizetype i = 0; i < unmatched.size(); ++i) {
            if (match(unmatched.at(i)))
                return unmatched.takeAt(i);
        }
        return nullptr;
    };
    const auto insertAttendee = [&]() {
        auto *attendee = insert<WBRKAttendee>(context, QStringLiteral("Attendee"), store);
        if (attendee)
            element->addAttendeesObject(attendee);
        return attendee;
    };
    for (icalproperty *property = icalcomponent_get_first_property(component, ICAL_ATTENDEE_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_ATTENDEE_PROPERTY)) {
        if (WBRKIcalSupport::propertyText(property).contains(QLatin1String(":ERROR")))
            continue;
        const QString name = parameterText(property, ICAL_CN_PARAMETER);
        const char *raw = icalproperty_get_attendee(property);
        WBRKAttendee *attendee = nullptr;
        if (!raw || !*raw) {
            if (name.isEmpty())
                continue;
            attendee = take([&](const WBRKAttendee *a) { return a->cn() == name; });
            if (!attendee && (attendee = insertAttendee())) {
                attendee->setInvalidEmail(true);
                attendee->setCn(name);
            }
        } else {
            const QString value = QString::fromUtf8(raw);
            const QString email = value.compare(QLatin1String("invalid:noemail"), Qt::CaseInsensitive) == 0
                ? QString()
                : withoutMailto(value);
            if (!email.isEmpty())
                attendee = take([&](const WBRKAttendee *a) {
                    return !a->email().isEmpty() && a->email().compare(email, emailCase) == 0;
                });
            if (!attendee && (attendee = insertAttendee()))
                attendee->setInvalidEmail(email.isEmpty());
            if (!attendee)
                continue;
            if (email.isEmpty()) {
                if (!name.isEmpty())
                    attendee->setCn(name);
            } else {
                const QString contact = WBRKIcalReadSession::uniqueIdForEmail(email);
                if (!contact.isEmpty())
                    attendee->setUniqueId(contact);
                attendee->setEmail(email);
                attendee->setCn(name);
            }
        }
        if (!attendee)
            continue;
        if (icalparameter *rsvp = icalproperty_get_first_parameter(property, ICAL_RSVP_PARAMETER))
            attendee->setRsvp(icalparameter_get_rsvp(rsvp) == ICAL_RSVP_TRUE);
        if (icalparameter *role = icalproperty_get_first_parameter(property, ICAL_ROLE_PARAMETER))
            attendee->setRole(WBRKIcalSupport::roleCode(icalparameter_get_role(role)));
        if (icalparameter *status = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER))
            attendee->setPartStatus(WBRKIcalSupport::partStatusCode(icalparameter_get_partstat(status)));
    }
    if (!unmatched.isEmpty())
        element->removeAttendees(unmatched);
}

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

void readCategory(WBRKCalendarElement *element, const QString &categoryId)
{
    element->setOnlyCategoryId(categoryId);
}

void readAlarms(WBRKCalendarElement *element, icalcomponent *component, platform::PersistentStore *store,
    bool withAlarms, const AlarmRules &rules)
{
    platform::ManagedObjectContext *context = element->managedObjectContext();
    if (!context)
        return;
    const QList<WBRKAlarm *> old = element->alarms();
    if (!old.isEmpty()) {
        WBRKAlarmScheduling::removeAlarms(old);
        element->removeAlarms(old);
        for (WBRKAlarm *alarm : old)
            context->deleteObject(alarm);
    }
    if (!withAlarms)
        return;
    for (icalcomponent *valarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT); valarm;
         valarm = icalcomponent_get_next_component(component, ICAL_VALARM_COMPONENT)) {
        icalproperty *action = icalcomponent_get_first_property(valarm, ICAL_ACTION_PROPERTY);
        icalproperty *trigger = icalcomponent_get_first_property(valarm, ICAL_TRIGGER_PROPERTY);
        if (!action || !trigger)
            continue;
        // A trigger of no duration (PT0S) fires at the start itself.
        const icaltriggertype when = icalproperty_get_trigger(trigger);
        if (icaltriggertype_is_bad_trigger(when))
            continue;
        QString attachText;
        bool attachIsText = true;
        if (icalproperty *attach = icalcomponent_get_first_property(valarm, ICAL_ATTACH_PROPERTY)) {
            if (icalattach *value = icalproperty_get_attach(attach); value && icalattach_get_is_url(value)) {
                const QByteArrayView bytes(icalattach_get_url(value));
                attachIsText = bytes.isValidUtf8();
                attachText = QString::fromUtf8(bytes);
            }
        }

        int mode = 0;
        QString audio;
        QString email;
        switch (icalproperty_get_action(action)) {
        case ICAL_ACTION_AUDIO:
            if (!attachIsText && rules.soundNotTextIsDisplay) {
                mode = WBRKAlarmModeDisplay;
                break;
            }
            mode = WBRKAlarmModeSound;
            // A sound is chosen by its name: a path from outside data is
            // never followed.
            audio = soundName(attachText, rules.soundName);
            break;
        case ICAL_ACTION_DISPLAY:
            mode = WBRKAlarmModeDisplay;
            break;
        case ICAL_ACTION_EMAIL: {
            icalproperty *attendee = icalcomponent_get_first_property(valarm, ICAL_ATTENDEE_PROPERTY);
            const char *to = attendee ? icalproperty_get_attendee(attendee) : nullptr;
            email = withoutMailto(to && *to ? QString::fromUtf8(to) : attachText);
            if (!email.isEmpty())
                mode = WBRKAlarmModeEmail;
            break;
        }
        case ICAL_ACTION_PROCEDURE:
            // Imported data never gets to run a procedure: it reminds instead.
            if (!rules.procedureNeedsAttachment || !attachText.isEmpty())
                mode = WBRKAlarmModeDisplay;
            break;
        default:
            break;
        }
        if (!mode) {
            // What the alarm said is lost here: with the debug flag on the
            // whole component is logged so that it can be found again;
            // otherwise the task's text stays out of the log and its length
            // stands for it.
            const char *stream = icalcomponent_as_ical_string(component);
            platform::log(QStringLiteral("***\nCannot import the Alarm stream: %1\n ***")
                              .arg(wbrkLoggedText(QString::fromUtf8(stream ? stream : ""))));
            continue;
        }
        auto *alarm = insert<WBRKAlarm>(context, QStringLiteral("Alarm"), store);
        if (!alarm)
            continue;
        alarm->setMode(mode);
        if (!audio.isEmpty())
            alarm->setAudioPath(audio);
        if (!email.isEmpty())
            alarm->setEmail(email);
        if (!icaltime_is_null_time(when.time)) {
            if (rules.absoluteTrigger == AlarmRules::AbsoluteTrigger::Instant)
                alarm->setTriggerDateTime(WBRKIcalTimeAdditions::instantWithIcaltime(when.time));
            else
                alarm->setTriggerDateTime(QDateTime(QDate(when.time.year, when.time.month, when.time.day),
                    QTime(when.time.hour, when.time.minute, when.time.second), WFKDateAdditions::utc()));
        } else {
            char *text = icaldurationtype_as_ical_string_r(when.duration);
            alarm->setTriggerDuration(QString::fromUtf8(text));
            icalmemory_free_buffer(text);
            if (icalparameter *related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER))
                alarm->setTriggerRelatedToEnd(icalparameter_get_related(related) == ICAL_RELATED_END);
        }
        alarm->makeSafeForImport();
        element->addAlarmsObject(alarm);
    }
}

} // namespace WBRKElementIcalReading
