#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include <libical/ical.h>

#include <array>

// The first property of each kind of one component, found in a single walk
// over its properties. Reading a record asks for some twenty kinds, most of
// them absent, and libical walks the whole property list for each. The
// component must not gain or lose properties while this is used.
class WBRKIcalPropertyIndex
{
public:
    explicit WBRKIcalPropertyIndex(icalcomponent *component);
    WBRKIcalPropertyIndex(const WBRKIcalPropertyIndex &) = delete;
    WBRKIcalPropertyIndex &operator=(const WBRKIcalPropertyIndex &) = delete;

    icalcomponent *component() const { return m_component; }
    // What icalcomponent_get_first_property answers for the kind.
    icalproperty *first(icalproperty_kind kind) const;

private:
    // libical's property kinds are numbered below this.
    static constexpr int kKinds = 128;
    icalcomponent *m_component;
    std::array<icalproperty *, kKinds> m_first {};
};
