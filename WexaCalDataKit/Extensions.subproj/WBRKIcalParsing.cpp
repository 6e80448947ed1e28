#include "WBRKIcalParsing.h"

#include "WBRKRemoteRecordReader.h"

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
    const icalcomponent_kind wanted = icalKind(kind);
    // A calendar written plainly has its first record read by the plain
    // reader, as libical's parser would read it, without the whole text
    // going through the parser; anything else goes the parser's way.
    if (const std::optional<WBRKRecordSplit> split = wbrkSplitRecords(utf8, wanted); split && !split->records.isEmpty()) {
        WBRKRemoteRecordReader reader;
        if (icalcomponent *record = reader.read(split->records.first()))
            return WBRKIcalComponentPtr(record);
    }
    WBRKIcalComponentPtr root(icalparser_parse_string(utf8.constData()));
    if (!root)
        return nullptr;
    if (icalcomponent_isa(root.get()) == wanted)
        return root;
    icalcomponent *inner = icalcomponent_get_first_component(root.get(), wanted);
    if (!inner)
        return nullptr;
    icalcomponent_remove_component(root.get(), inner);
    return WBRKIcalComponentPtr(inner);
}

} // namespace WBRKIcalParsing
