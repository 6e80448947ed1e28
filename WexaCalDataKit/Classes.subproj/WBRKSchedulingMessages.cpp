#include "WBRKSchedulingMessages.h"

#include "WBRKIcalTimeAdditions.h"
#include "WBRKTimeZoneDefinition.h"

#include "platform/foundation/Log.h"

namespace WBRKSchedulingMessages {

namespace {

constexpr int kNoRole = 20044;

icalproperty_method icalMethod(Method method)
{
    switch (method) {
    case Method::Publish: return ICAL_METHOD_PUBLISH;
    case Method::Request: return ICAL_METHOD_REQUEST;
    case Method::Reply: return ICAL_METHOD_REPLY;
    }
    return ICAL_METHOD_PUBLISH;
}

void addAll(icalcomponent *calendar, std::vector<WBRKIcalComponentPtr> components)
{
    for (WBRKIcalComponentPtr &component : components) {
        if (component)
            icalcomponent_add_component(calendar, component.release());
    }
}

} // namespace

WBRKIcalComponentPtr calendarComponent(Method method, const QString &productId)
{
    if (productId.isEmpty())
        return nullptr;
    WBRKIcalComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(productId.toUtf8().constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_method(icalMethod(method)));
    // LAST-MODIFIED must be a UTC date-time: strict readers refuse a date.
    icalcomponent_add_property(
        calendar.get(),
        icalproperty_new_lastmodified(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    return calendar;
}

WBRKIcalComponentPtr publishComponent(std::vector<WBRKIcalComponentPtr> components,
                                      const QString &productId, const QStringList &timezoneDefinitions)
{
    WBRKIcalComponentPtr calendar = calendarComponent(Method::Publish, productId);
    if (calendar) {
        WBRKTimeZoneDefinition::addDefinitions(calendar.get(), timezoneDefinitions);
        addAll(calendar.get(), std::move(components));
    }
    return calendar;
}

WBRKIcalPropertyPtr organizerProperty(const QString &email, const QString &displayName)
{
    const bool hasEmail = !email.isEmpty();
    const QByteArray value =
        hasEmail ? QByteArrayLiteral("mailto:") + email.toUtf8() : QByteArrayLiteral("invalid:noemail");
    WBRKIcalPropertyPtr organizer(icalproperty_new_organizer(value.constData()));
    if (hasEmail && !displayName.isEmpty())
        icalproperty_add_parameter(organizer.get(), icalparameter_new_cn(displayName.toUtf8().constData()));
    icalproperty_add_parameter(organizer.get(), icalparameter_new_role(ICAL_ROLE_CHAIR));
    return organizer;
}

WBRKIcalComponentPtr requestComponent(WBRKIcalComponentPtr sourceComponent,
                                      std::vector<WBRKIcalComponentPtr> detachedComponents,
                                      const QString &organizerEmail,
                                      const QString &organizerName, const QString &productId,
                                      const QStringList &timezoneDefinitions)
{
    WBRKIcalComponentPtr calendar = calendarComponent(Method::Request, productId);
    if (!calendar || !sourceComponent)
        return calendar;
    WBRKTimeZoneDefinition::addDefinitions(calendar.get(), timezoneDefinitions);
    // The user sends the request, so the user is its one organizer.
    while (icalproperty *previous =
               icalcomponent_get_first_property(sourceComponent.get(), ICAL_ORGANIZER_PROPERTY)) {
        icalcomponent_remove_property(sourceComponent.get(), previous);
        icalproperty_free(previous);
    }
    icalcomponent_add_property(sourceComponent.get(),
                               organizerProperty(organizerEmail, organizerName).release());
    icalcomponent_add_component(calendar.get(), sourceComponent.release());
    addAll(calendar.get(), std::move(detachedComponents));
    return calendar;
}

WBRKIcalComponentPtr replyComponent(WBRKIcalComponentPtr sourceComponent,
                                    std::vector<WBRKIcalComponentPtr> detachedComponents,
                                    const QString &productId, const QStringList &timezoneDefinitions)
{
    WBRKIcalComponentPtr calendar = calendarComponent(Method::Reply, productId);
    if (!calendar || !sourceComponent)
        return calendar;
    WBRKTimeZoneDefinition::addDefinitions(calendar.get(), timezoneDefinitions);
    icalcomponent_add_component(calendar.get(), sourceComponent.release());
    addAll(calendar.get(), std::move(detachedComponents));
    return calendar;
}

QByteArray icsUtf8Representation(icalcomponent *component, const QString &className, const QString &operation)
{
    if (!component) {
        platform::log(QStringLiteral("%1,%2 can't get a valid icalcomponent!").arg(className, operation));
        return QByteArray();
    }
    char *text = icalcomponent_as_ical_string_r(component);
    if (!text || !*text) {
        icalmemory_free_buffer(text);
        platform::log(QStringLiteral("%1,%2 can't get a valid UTF8String!").arg(className, operation));
        return QByteArray();
    }
    QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
}

QString icsStringRepresentation(icalcomponent *component, const QString &className, const QString &operation)
{
    const QByteArray text = icsUtf8Representation(component, className, operation);
    return text.isNull() ? QString() : QString::fromUtf8(text);
}

bool checkSendUpdate(const QList<std::optional<int>> &attendeeRoles)
{
    for (const std::optional<int> &role : attendeeRoles) {
        if (!role || *role != kNoRole)
            return true;
    }
    return false;
}

QDateTime localDateOfTime(const icaltimetype &time)
{
    return WBRKIcalTimeAdditions::dateWithIcaltime(time);
}

WBRKIcalComponentPtr parseMessage(const QString &text)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    const icalerrorstate state = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    const QByteArray utf8 = text.toUtf8();
    WBRKIcalComponentPtr component(icalparser_parse_string(utf8.constData()));
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, state);
    icalerror_clear_errno();
    if (!component)
        return nullptr;
    if (icalcomponent_isa(component.get()) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    icalcomponent_check_restrictions(component.get());
    return component;
}

QString methodOf(icalcomponent *calendar)
{
    if (!calendar)
        return {};
    icalproperty *property = icalcomponent_get_first_property(calendar, ICAL_METHOD_PROPERTY);
    if (!property)
        return {};
    const char *text = icalproperty_get_value_as_string(property);
    return text ? QString::fromUtf8(text).trimmed().toUpper() : QString();
}

} // namespace WBRKSchedulingMessages
