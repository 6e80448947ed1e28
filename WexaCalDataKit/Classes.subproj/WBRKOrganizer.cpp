#include "WBRKOrganizer.h"

#include "WBRKIcalSupport.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarUserName.h"

#include "platform/foundation/Log.h"

using namespace platform;

WBRKOrganizer::WBRKOrganizer(QObject *parent) : WBRKCalendarUser(parent) {}

WBRKAttendee *WBRKOrganizer::sentBy() const { return qobject_cast<WBRKAttendee *>(objectForKey(QStringLiteral("sentBy"))); }
void WBRKOrganizer::setSentBy(WBRKAttendee *sentBy) { setObjectForKey(sentBy, QStringLiteral("sentBy")); }

WBRKIcalPropertyPtr WBRKOrganizer::_createOrganizerProperty() const
{
    WBRKIcalPropertyPtr property(icalproperty_new_organizer(""));
    if (!property)
        return nullptr;
    // A stored empty name is still a name: it is written as an empty CN.
    const QString name = WBRKCalendarUserName::commonName(uniqueId(), cn());
    if (!name.isNull())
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
