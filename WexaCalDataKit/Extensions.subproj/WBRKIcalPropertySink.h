#pragma once

#include "WBRKIcalPointers.h"

class QString;

// Where a record puts its iCalendar properties and inner components as it
// makes them, in their order: by default into the libical component given.
// A writer of text overrides the kinds most records hold (texts, X- values,
// date-times without parameters) and writes them without making libical
// objects for them; what it does not take it hands back to these, which make
// the property that a component would hold and pass it to addProperty.
class WBRKIcalPropertySink
{
public:
    // libical's icalproperty_kind, named without its headers.
    using PropertyKind = int;

    explicit WBRKIcalPropertySink(icalcomponent *component = nullptr);
    virtual ~WBRKIcalPropertySink();
    WBRKIcalPropertySink(const WBRKIcalPropertySink &) = delete;
    WBRKIcalPropertySink &operator=(const WBRKIcalPropertySink &) = delete;

    // Both take what they are given.
    virtual void addProperty(icalproperty *property);
    virtual void addComponent(icalcomponent *component);

    // A property of a TEXT value kind (UID, SUMMARY, LOCATION, DESCRIPTION).
    virtual void addText(PropertyKind kind, const QString &text);
    // An X- property holding the text as it stands.
    virtual void addX(const char *name, const QString &value);
    // A date-time value without parameters (a date is written with VALUE=DATE
    // and comes as a property).
    virtual void addDateTime(PropertyKind kind, const icaltimetype &time);

private:
    icalcomponent *m_component = nullptr;
};
