#include "WBRKIcalParsing.h"

#include <libical/ical.h>

namespace WBRKIcalParsing {

static icalcomponent_kind icalKind(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Event:
        return ICAL_VEVENT_COMPONENT;
    case ComponentKind::Todo:
        return ICAL_VTODO_COMPONENT;
    }
    return ICAL_NO_COMPONENT;
}

WBRKIcalComponentPtr firstComponent(const QString &text, ComponentKind kind)
{
    const QByteArray utf8 = text.toUtf8();
    WBRKIcalComponentPtr root(icalparser_parse_string(utf8.constData()));
    if (!root)
        return nullptr;
    const icalcomponent_kind wanted = icalKind(kind);
    if (icalcomponent_isa(root.get()) == wanted)
        return root;
    icalcomponent *inner = icalcomponent_get_first_component(root.get(), wanted);
    if (!inner)
        return nullptr;
    icalcomponent_remove_component(root.get(), inner);
    return WBRKIcalComponentPtr(inner);
}

} // namespace WBRKIcalParsing
