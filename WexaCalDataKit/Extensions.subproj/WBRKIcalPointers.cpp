#include "WBRKIcalPointers.h"

#include <libical/ical.h>

void WBRKIcalComponentDeleter::operator()(icalcomponent *component) const
{
    icalcomponent_free(component);
}

void WBRKIcalPropertyDeleter::operator()(icalproperty *property) const
{
    icalproperty_free(property);
}
