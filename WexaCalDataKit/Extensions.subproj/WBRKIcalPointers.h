#pragma once

#include <libical/ical.h>

#include <memory>

// Owning pointers for libical objects that the caller must free.
struct WBRKIcalComponentDeleter {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
struct WBRKIcalPropertyDeleter {
    void operator()(icalproperty *property) const { icalproperty_free(property); }
};

using WBRKIcalComponentPtr = std::unique_ptr<icalcomponent, WBRKIcalComponentDeleter>;
using WBRKIcalPropertyPtr = std::unique_ptr<icalproperty, WBRKIcalPropertyDeleter>;
