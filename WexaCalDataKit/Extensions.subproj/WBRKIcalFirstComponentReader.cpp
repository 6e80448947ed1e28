#include "WBRKIcalFirstComponentReader.h"

#include "WBRKRemoteRecordReader.h"

#include <libical/ical.h>

namespace {

icalcomponent_kind icalKind(WBRKIcalParsing::ComponentKind kind)
{
    switch (kind) {
    case WBRKIcalParsing::ComponentKind::Event:
        return ICAL_VEVENT_COMPONENT;
    case WBRKIcalParsing::ComponentKind::Todo:
        return ICAL_VTODO_COMPONENT;
    }
    return ICAL_NO_COMPONENT;
}

} // namespace

WBRKIcalFirstComponentReader::WBRKIcalFirstComponentReader(WBRKIcalParsing::ComponentKind kind)
    : m_kind(kind)
    , m_records(std::make_unique<WBRKRemoteRecordReader>())
{
}

WBRKIcalFirstComponentReader::~WBRKIcalFirstComponentReader() = default;

WBRKIcalComponentPtr WBRKIcalFirstComponentReader::read(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const icalcomponent_kind wanted = icalKind(m_kind);
    // A calendar written plainly has its first record read by the plain
    // reader, as libical's parser would read it, without the whole text
    // going through the parser; anything else goes the parser's way.
    if (const std::optional<WBRKRecordSplit> split = wbrkSplitRecords(utf8, wanted); split && !split->records.isEmpty()) {
        if (icalcomponent *record = m_records->read(split->records.first()))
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

void WBRKIcalFirstComponentReader::recycle(WBRKIcalComponentPtr component)
{
    m_records->recycle(component.release());
}
