#include "WBRKIcalPropertySink.h"

#include "WBRKIcalSupport.h"
#include "WBRKIcalTimeAdditions.h"

#include <libical/ical.h>

#include <QtGlobal>

WBRKIcalPropertySink::WBRKIcalPropertySink(icalcomponent *component)
    : m_component(component)
{
}

WBRKIcalPropertySink::~WBRKIcalPropertySink() = default;

void WBRKIcalPropertySink::addProperty(icalproperty *property)
{
    Q_ASSERT(m_component);
    icalcomponent_add_property(m_component, property);
}

void WBRKIcalPropertySink::addComponent(icalcomponent *component)
{
    Q_ASSERT(m_component);
    icalcomponent_add_component(m_component, component);
}

void WBRKIcalPropertySink::addText(PropertyKind kind, const QString &text)
{
    // What icalproperty_new_summary() and its siblings do.
    icalproperty *property = icalproperty_new(icalproperty_kind(kind));
    icalproperty_set_value(property, icalvalue_new_text(WBRKIcalSupport::Utf8Text(text).constData()));
    addProperty(property);
}

void WBRKIcalPropertySink::addX(const char *name, const QString &value)
{
    addProperty(WBRKIcalSupport::xProperty(name, value));
}

void WBRKIcalPropertySink::addDateTime(PropertyKind kind, const icaltimetype &time)
{
    icalproperty *property = icalproperty_new(icalproperty_kind(kind));
    icalproperty_set_value(property, icalvalue_new_datetime(WBRKIcalTimeAdditions::writableTime(time)));
    addProperty(property);
}
