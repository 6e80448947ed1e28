#include "WBRKAttendee.h"

#include "WBRKIcalSupport.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarUserName.h"
#include "WBRKConsistency.h"
#include "WBRKContactLookup.h"
#include "WBRKEvent.h"
#include "WBRKTodo.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"

using namespace platform;

namespace {

// The libical role of a stored role code; ICAL_ROLE_NONE for the codes that
// write no ROLE parameter.
icalparameter_role roleFor(int code)
{
    switch (code) {
    case WBRKRoleChair: return ICAL_ROLE_CHAIR;
    case WBRKRoleRequired: return ICAL_ROLE_REQPARTICIPANT;
    case WBRKRoleOptional: return ICAL_ROLE_OPTPARTICIPANT;
    case WBRKRoleNonParticipant: return ICAL_ROLE_NONPARTICIPANT;
    default: return ICAL_ROLE_NONE;
    }
}

icalparameter_partstat partStatFor(int code)
{
    switch (code) {
    case WBRKPartStatusNeedsAction: return ICAL_PARTSTAT_NEEDSACTION;
    case WBRKPartStatusAccepted: return ICAL_PARTSTAT_ACCEPTED;
    case WBRKPartStatusDeclined: return ICAL_PARTSTAT_DECLINED;
    case WBRKPartStatusTentative: return ICAL_PARTSTAT_TENTATIVE;
    case WBRKPartStatusDelegated: return ICAL_PARTSTAT_DELEGATED;
    case WBRKPartStatusCompleted: return ICAL_PARTSTAT_COMPLETED;
    case WBRKPartStatusInProcess: return ICAL_PARTSTAT_INPROCESS;
    default: return ICAL_PARTSTAT_NONE;
    }
}

const char kAttendeeValidateMethod[] = "-[WBRKAttendee validateConsistency:fixInconsistency:]";

} // namespace

WBRKAttendee::WBRKAttendee(QObject *parent) : WBRKSelfCheckingRecord<WBRKCalendarUser>(parent) {}

void WBRKAttendee::setEmail(const QString &email)
{
    WBRKCalendarUser::setEmail(email);
    setInvalidEmail(email.isEmpty());
}

QVariant WBRKAttendee::role() const { return primitiveValueForKey(QStringLiteral("role")); }
void WBRKAttendee::setRole(const QVariant &role) { ManagedObject::setValueForKey(role, QStringLiteral("role")); }
QVariant WBRKAttendee::partStatus() const { return primitiveValueForKey(QStringLiteral("partStatus")); }
void WBRKAttendee::setPartStatus(const QVariant &partStatus) { ManagedObject::setValueForKey(partStatus, QStringLiteral("partStatus")); }

bool WBRKAttendee::rsvp() const
{
    const QVariant stored = primitiveValueForKey(QStringLiteral("rsvp"));
    return stored.isValid() ? stored.toBool() : true;
}

void WBRKAttendee::setRsvp(bool rsvp) { ManagedObject::setValueForKey(rsvp, QStringLiteral("rsvp")); }

QDateTime WBRKAttendee::modificationDate() const { return primitiveValueForKey(QStringLiteral("modificationDate")).toDateTime(); }
WBRKAttendee *WBRKAttendee::delegateFrom() const { return qobject_cast<WBRKAttendee *>(objectForKey(QStringLiteral("delegatefrom"))); }
void WBRKAttendee::setDelegateFrom(WBRKAttendee *attendee) { setObjectForKey(attendee, QStringLiteral("delegatefrom")); }
WBRKAttendee *WBRKAttendee::delegateTo() const { return qobject_cast<WBRKAttendee *>(objectForKey(QStringLiteral("delegateto"))); }
void WBRKAttendee::setDelegateTo(WBRKAttendee *attendee) { setObjectForKey(attendee, QStringLiteral("delegateto")); }
WBRKTodo *WBRKAttendee::todo() const { return qobject_cast<WBRKTodo *>(objectForKey(QStringLiteral("todo"))); }
void WBRKAttendee::setTodo(WBRKTodo *todo) { setObjectForKey(todo, QStringLiteral("todo")); }
WBRKEvent *WBRKAttendee::event() const { return qobject_cast<WBRKEvent *>(objectForKey(QStringLiteral("event"))); }
void WBRKAttendee::setEvent(WBRKEvent *event) { setObjectForKey(event, QStringLiteral("event")); }

QString WBRKAttendee::displayName() const
{
    if (const auto card = WBRKContactLookup::contactForUniqueId(uniqueId()))
        return card->displayName;
    if (!cn().isEmpty())
        return cn();
    if (!email().isEmpty())
        return email();
    return localizedString(QStringLiteral("Unknown person"), QStringLiteral("WBRKStrings"));
}

WBRKIcalPropertyPtr WBRKAttendee::_createAttendeeProperty() const
{
    WBRKIcalPropertyPtr property(icalproperty_new_attendee(""));
    if (!property)
        return nullptr;
    icalproperty *p = property.get();
    const QString name = WBRKCalendarUserName::commonName(uniqueId(), cn());
    if (!name.isNull())
        icalproperty_add_parameter(p, icalparameter_new_cn(name.toUtf8().constData()));
    icalproperty_set_attendee(p, WBRKCalendarUserName::calAddress(email()).toUtf8().constData());

    if (const QVariant code = role(); code.isValid()) {
        const int value = code.toInt();
        if (value >= WBRKRoleX && value <= WBRKRoleNone) {
            icalproperty_remove_parameter_by_kind(p, ICAL_ROLE_PARAMETER);
            if (const icalparameter_role role = roleFor(value); role != ICAL_ROLE_NONE)
                icalproperty_add_parameter(p, icalparameter_new_role(role));
        }
    }
    if (const QVariant code = partStatus(); code.isValid()) {
        const int value = code.toInt();
        if (value >= WBRKPartStatusX && value <= WBRKPartStatusNone) {
            icalproperty_remove_parameter_by_kind(p, ICAL_PARTSTAT_PARAMETER);
            if (const icalparameter_partstat status = partStatFor(value); status != ICAL_PARTSTAT_NONE)
                icalproperty_add_parameter(p, icalparameter_new_partstat(status));
        }
    }
    // Delegates are calendar users: their addresses are written as mailto URIs.
    if (const WBRKAttendee *from = delegateFrom(); from && !from->email().isEmpty()) {
        const QString address = QStringLiteral("mailto:") + from->email();
        icalproperty_add_parameter(p, icalparameter_new_delegatedfrom(address.toUtf8().constData()));
    }
    if (const WBRKAttendee *to = delegateTo(); to && !to->email().isEmpty()) {
        const QString address = QStringLiteral("mailto:") + to->email();
        icalproperty_add_parameter(p, icalparameter_new_delegatedto(address.toUtf8().constData()));
    }
    icalproperty_add_parameter(p, icalparameter_new_rsvp(rsvp() ? ICAL_RSVP_TRUE : ICAL_RSVP_FALSE));
    return property;
}

QString WBRKAttendee::icsStringRepresentation() const
{
    const WBRKIcalPropertyPtr property = attendee();
    if (!property) {
        log(QStringLiteral("%1,%2 can't get a valid icalcomponent!")
                .arg(QStringLiteral("WBRKAttendee"), QStringLiteral("icsStringRepresentation")));
        return {};
    }
    return WBRKIcalSupport::propertyText(property.get());
}

QSet<QString> WBRKAttendee::keyPathsForValuesAffectingValueForKey(const QString &key)
{
    if (key == QLatin1String("name"))
        return {QStringLiteral("email"), QStringLiteral("uniqueId"), QStringLiteral("cn")};
    return {};
}

void WBRKAttendee::awakeFromInsert()
{
    ManagedObject::awakeFromInsert();
    setPrimitiveValueForKey(true, QStringLiteral("invalidEmail"));
    setPrimitiveValueForKey(false, QStringLiteral("rsvp"));
    setPrimitiveValueForKey(int(WBRKPartStatusNone), QStringLiteral("partStatus"));
    setPrimitiveValueForKey(int(WBRKRoleNone), QStringLiteral("role"));
    setPrimitiveValueForKey(QDateTime::currentDateTimeUtc(), QStringLiteral("modificationDate"));
}

bool WBRKAttendee::validateConsistency(ObjectStoreError *error, int fixInconsistency)
{
    Q_UNUSED(error);
    if (isDeleted())
        return true;
    const WBRKTodo *ownerTodo = todo();
    const WBRKEvent *ownerEvent = event();
    const auto timing = WBRKConsistency::timingForFixMode(fixInconsistency, WBRKConsistency::isContextSaving(this));
    const QString method = QLatin1String(kAttendeeValidateMethod);
    const QString record = objectID().URIRepresentation().toString();
    if (!ownerTodo && !ownerEvent) {
        WBRKConsistency::removeBrokenRecord(
            this, timing,
            QStringLiteral("%1 An attendee:%2 has no event or todo, it will be deleted immediately!").arg(method, record),
            QStringLiteral("%1 An attendee:%2 has no event or todo, it will be deleted after delay:0.0!").arg(method, record));
    } else if ((ownerTodo && ownerTodo->isReply()) || (ownerEvent && ownerEvent->isReply())) {
        WBRKConsistency::removeBrokenRecord(
            this, timing,
            QStringLiteral("%1 An alarm:%2 has a 'isReply==YES' todo or event, it will be deleted immediately!").arg(method, record),
            QStringLiteral("%1 An alarm:%2 has a 'isReply==YES' todo or event, it will be deleted after delay:0.0!").arg(method, record));
    }
    return true;
}
