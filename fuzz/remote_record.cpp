// One record of a peer's shared calendar, as the calendar's splitting cuts
// it: whenever the plain record reader takes the bytes, libical's parser
// must make the same component of them (same text, same value kinds).

#include "FuzzSupport.h"

#include "WBRKRemoteRecordReader.h"

#include <libical/ical.h>

#include <string>

namespace {

std::string written(icalcomponent *c)
{
    char *text = icalcomponent_as_ical_string_r(c);
    std::string result(text ? text : "");
    free(text);
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY))
        result += std::string(icalvalue_kind_to_string(icalvalue_isa(icalproperty_get_value(p)))) + ' ';
    for (icalcomponent *inner = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        result += "{" + written(inner) + "}";
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 16 * 1024)
        return 0;
    icalerror_set_errors_are_fatal(0);
    const QByteArray input = fuzz::bytes(data, size);
    // The calendar's splitting never hands over a null byte.
    if (input.contains('\0'))
        return 0;
    WBRKRemoteRecordReader reader;
    icalcomponent *read = reader.read(input);
    if (!read)
        return 0;
    icalcomponent *parsed = icalparser_parse_string(input.constData());
    fuzz::check(parsed, "a record the reader took is refused by libical");
    const std::string ours = written(read), theirs = written(parsed);
    icalcomponent_free(parsed);
    fuzz::check(ours == theirs, "the reader made another component than libical's parser",
                [&] { return QString::fromStdString(ours + "\n--\n" + theirs); });
    // Read again into a component given back: first into one a peer's
    // usual event left, then into the record's own.
    WBRKRemoteRecordReader again;
    again.recycle(again.read("BEGIN:VEVENT\r\nUID:u\r\nLOCATION:Room\r\nSUMMARY:s\r\nDTSTART:20300101T080000Z\r\n"
                             "DTEND:20300101T090000Z\r\nX-TYPE2:t\r\nX-ALLDAY:0\r\nEND:VEVENT\r\n"));
    for (int pass = 0; pass < 2; ++pass) {
        icalcomponent *reread = again.read(input);
        fuzz::check(reread, "a record the reader took once is refused when read into a component given back");
        const std::string rewritten = written(reread);
        again.recycle(reread);
        fuzz::check(rewritten == theirs, "a record read into a component given back differs from libical's",
                    [&] { return QString::fromStdString(rewritten + "\n--\n" + theirs); });
    }
    icalcomponent_free(read);
    return 0;
}
