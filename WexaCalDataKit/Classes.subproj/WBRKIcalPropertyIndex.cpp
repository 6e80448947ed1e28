#include "WBRKIcalPropertyIndex.h"

WBRKIcalPropertyIndex::WBRKIcalPropertyIndex(icalcomponent *component)
    : m_component(component)
{
    if (!component)
        return;
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        const int kind = int(icalproperty_isa(p));
        if (kind >= 0 && kind < kKinds && !m_first[std::size_t(kind)])
            m_first[std::size_t(kind)] = p;
    }
}

icalproperty *WBRKIcalPropertyIndex::first(icalproperty_kind kind) const
{
    if (!m_component || kind == ICAL_ANY_PROPERTY)
        return m_component ? icalcomponent_get_first_property(m_component, kind) : nullptr;
    const int at = int(kind);
    if (at < 0 || at >= kKinds)
        return icalcomponent_get_first_property(m_component, kind);
    return m_first[std::size_t(at)];
}
