#pragma once

#include <memory>

// The iCalendar library's objects as the kit's public headers name them:
// opaque. Only the kit's own sources see inside them (its private headers
// include the library); a dependent holds them, passes them back to the kit
// and frees them through the owning pointers below, and reads or writes
// their contents through the kit's typed functions.
struct icalcomponent_impl;
struct icalproperty_impl;
struct icaltimetype;
struct icalrecurrencetype;
typedef struct icalcomponent_impl icalcomponent;
typedef struct icalproperty_impl icalproperty;

// Owning pointers for libical objects that the caller must free.
struct WBRKIcalComponentDeleter {
    void operator()(icalcomponent *component) const;
};
struct WBRKIcalPropertyDeleter {
    void operator()(icalproperty *property) const;
};

using WBRKIcalComponentPtr = std::unique_ptr<icalcomponent, WBRKIcalComponentDeleter>;
using WBRKIcalPropertyPtr = std::unique_ptr<icalproperty, WBRKIcalPropertyDeleter>;

// Lets go of a parsed calendar on a worker thread of the application: the
// free of a large file's components, and the allocator's consolidation after
// it, is work no window waits for. Without an application it is let go at
// once; the application's end waits for a free still running.
void WBRKReleaseCalendarInBackground(std::shared_ptr<icalcomponent> calendar);
