#include "WBRKOrganizer.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarUserName.h"
#include "WBRKContactLookup.h"

#include "platform/foundation/Log.h"

using namespace platform;

WBRKOrganizer::WBRKOrganizer(QObject *parent) : ManagedObject(parent) {}

QString WBRKOrganizer::uniqueId() const { return primitiveValueForKey(QStringLiteral("uniqueId")).toString(); }

void WBRKOrganizer::setUniqueId(const QString &uniqueId)
{
    ManagedObject::setValueForKey(uniqueId.isEmpty() ? QVariant() : QVariant(uniqueId), QStringLiteral("uniqueId"));
    const auto card = WBRKContactLookup::contactForUniqueId(uniqueId);
    if (!card)
        return;
    setCn(card->displayName);
    if (!card->primaryEmail.isEmpty())
        setEmail(card->primaryEmail);
}

bool WBRKOrganizer::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("uniqueId")) {
        setUniqueId(value.toString());
        return true;
    }
    return ManagedObject::setValueForKey(value, key);
}

QString WBRKOrganizer::email() const { return primitiveValueForKey(QStringLiteral("email")).toString(); }
void WBRKOrganizer::setEmail(const QString &email) { ManagedObject::setValueForKey(email, QStringLiteral("email")); }
QString WBRKOrganizer::cn() const { return primitiveValueForKey(QStringLiteral("cn")).toString(); }
void WBRKOrganizer::setCn(const QString &cn) { ManagedObject::setValueForKey(cn, QStringLiteral("cn")); }
WBRKAttendee *WBRKOrganizer::sentBy() const { return qobject_cast<WBRKAttendee *>(objectForKey(QStringLiteral("sentBy"))); }
void WBRKOrganizer::setSentBy(WBRKAttendee *sentBy) { setObjectForKey(sentBy, QStringLiteral("sentBy")); }

bool WBRKOrganizer::invalidEmail() const
{
    const QVariant stored = primitiveValueForKey(QStringLiteral("invalidEmail"));
    return stored.isValid() ? stored.toBool() : true;
}

void WBRKOrganizer::setInvalidEmail(bool invalid) { ManagedObject::setValueForKey(invalid, QStringLiteral("invalidEmail")); }

WBRKIcalPropertyPtr WBRKOrganizer::_createOrganizerProperty() const
{
    WBRKIcalPropertyPtr property(icalproperty_new_organizer(""));
    if (!property)
        return nullptr;
    const QString name = WBRKCalendarUserName::commonName(uniqueId(), cn());
    if (!name.isEmpty())
        icalproperty_add_parameter(property.get(), icalparameter_new_cn(name.toUtf8().constData()));
    icalproperty_set_organizer(property.get(), WBRKCalendarUserName::calAddress(email()).toUtf8().constData());
    if (const WBRKAttendee *agent = sentBy(); agent && !agent->email().isEmpty()) {
        const QString address = QStringLiteral("mailto:") + agent->email();
        icalproperty_add_parameter(property.get(), icalparameter_new_sentby(address.toUtf8().constData()));
    }
    icalproperty_add_parameter(property.get(), icalparameter_new_role(ICAL_ROLE_CHAIR));
    return property;
}

QString WBRKOrganizer::icsStringRepresentation() const
{
    const WBRKIcalPropertyPtr property = organizer();
    if (!property) {
        log(QStringLiteral("%1,%2 can't get a valid icalcomponent!")
                .arg(QStringLiteral("WBRKOrganizer"), QStringLiteral("icsStringRepresentation")));
        return {};
    }
    return WBRKIcalSupport::propertyText(property.get());
}
