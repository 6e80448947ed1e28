// The plain reader of a peer's calendar records against libical's parser.

#include "WBRKRemoteRecordReader.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct ComponentFree
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

std::string text(icalcomponent *c)
{
    char *written = icalcomponent_as_ical_string_r(c);
    std::string result(written);
    free(written);
    return result;
}

// The kinds of the values of every property and its parameters, in order,
// nested components after their parent's properties: what the text alone
// might not show (libical writes no VALUE parameter a value's kind implies).
std::string valueKinds(icalcomponent *c)
{
    std::string kinds;
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY)) {
        kinds += std::string(icalvalue_kind_to_string(icalvalue_isa(icalproperty_get_value(p)))) + ' ';
        for (icalparameter *parameter = icalproperty_get_first_parameter(p, ICAL_ANY_PARAMETER); parameter;
             parameter = icalproperty_get_next_parameter(p, ICAL_ANY_PARAMETER)) {
            char *written = icalparameter_as_ical_string_r(parameter);
            kinds += std::string(";") + written + ' ';
            free(written);
        }
    }
    for (icalcomponent *inner = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        kinds += "{ " + valueKinds(inner) + "} ";
    return kinds;
}

QByteArray record(const char *lines)
{
    return QByteArray("BEGIN:VEVENT\r\nUID:one\r\n") + lines + "END:VEVENT\r\n";
}

// A record of a table of cases, and whether the plain reader takes it.
struct RecordRow
{
    const char *name;
    QByteArray record;
    bool plain;
};

} // namespace

// A record the reader takes comes out as libical's parser makes it; one it
// does not take leaves nothing behind (the parser then reads it).
TEST(RemoteRecordReaderTest, ReadsPlainRecordsAsLibicalDoesAndLeavesTheRestToIt)
{
    icalerror_set_errors_are_fatal(0);
    const RecordRow rows[] = {
        {"text, dates and extension values",
            record("SUMMARY:Lunch\\, then a walk\\; maybe\r\nDESCRIPTION:Line one\\nLine two\\\\\r\n"
                   "DTSTART:20240507T090000Z\r\nDTEND:20240507T100000\r\nDTSTAMP:20240101T000000Z\r\n"
                   "X-Type:_<?!None!?>_\r\nX-LIST:a,b\\,c;d\r\nX-ALLDAY:0\r\n"),
            true},
        {"a date where a date-time is expected", record("DTSTART:20240507\r\n"), true},
        {"date-times out of range, as libical keeps them", record("DTSTART:20241399T256199Z\r\nDTEND:99991231T235959\r\n"),
            true},
        {"a rule and a link with colons", record("RRULE:FREQ=WEEKLY;BYDAY=MO,TU;UNTIL=20241231T000000Z\r\n"
                                                 "URL:http://example.org:8080/a?b=c\r\n"),
            true},
        {"numbers and names in lower case", record("sequence:3\r\nPRIORITY:5\r\nstatus:CONFIRMED\r\n"), true},
        {"the other properties peers write",
            record("RECURRENCE-ID:20240508T090000Z\r\nCREATED:20240101T000000Z\r\nLAST-MODIFIED:20240102T000000\r\n"
                   "COMMENT:c\r\nCONTACT:Ann\r\nRELATED-TO:parent\r\nCLASS:PRIVATE\r\nTRANSP:TRANSPARENT\r\n"
                   "DURATION:PT1H30M\r\nORGANIZER:mailto:ann@example.org\r\nATTENDEE:mailto:bob@example.org\r\n"
                   "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-P1D\r\nREPEAT:2\r\nDURATION:PT5M\r\nEND:VALARM\r\n"),
            true},
        {"a task's dates and progress",
            QByteArray("BEGIN:VTODO\r\nUID:t\r\nDUE:20240101T000000\r\nCOMPLETED:20240101T120000Z\r\n"
                       "PERCENT-COMPLETE:50\r\nEND:VTODO\r\n"),
            true},
        {"folded lines, by space and by tab",
            record("SUMMARY:A long\r\n  summary fol\r\n\tded twice\r\nX-NOTE:x\r\n y\r\n"), true},
        {"bare line feeds", QByteArray("BEGIN:VEVENT\nUID:one\nSUMMARY:Bare\nEND:VEVENT\n"), true},
        {"UTF-8 at both ends and a tab inside", record("SUMMARY:\xC3\xA9t\xC3\xA9\tand more \xE2\x82\xAC\r\n"), true},
        {"a nested alarm", record("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"),
            true},
        {"a long line", record(("SUMMARY:" + QByteArray(300, 'w') + "\r\n").constData()), true},
        {"days given as days, as tasks go out",
            QByteArray("BEGIN:VTODO\r\nUID:t\r\nDTSTART;VALUE=DATE:20240101\r\nDUE;VALUE=DATE:20240229\r\n"
                       "RECURRENCE-ID;VALUE=DATE:20240105\r\nX-CATEGORYID:cat-1\r\nEND:VTODO\r\n"),
            true},
        {"an event's days", record("DTSTART;VALUE=DATE:20240507\r\nDTEND;VALUE=DATE:20240508\r\n"), true},

        {"a parameter", record("DTSTART;TZID=Office:20240507T090000\r\n"), false},
        {"a value type given", record("X-WR-CALNAME;VALUE=TEXT:Pelmora\r\n"), false},
        {"a day on a property that takes none", record("DTSTAMP;VALUE=DATE:20240101\r\n"), false},
        {"a date-time given as a day", record("DTSTART;VALUE=DATE:20240101T090000Z\r\n"), false},
        {"a day that is not one", record("DTSTART;VALUE=DATE:2024010X\r\n"), false},
        {"a day with a second parameter", record("DTSTART;VALUE=DATE;X-A=b:20240101\r\n"), false},
        {"a date-time type given", record("DTSTART;VALUE=DATE-TIME:20240101T090000Z\r\n"), false},
        {"the parameter in lower case", record("DTSTART;value=date:20240101\r\n"), false},
        {"a list the parser splits", record("CATEGORIES:a,b\r\n"), false},
        {"a position, which libical reads its own way", record("GEO:1.5;2.5\r\n"), false},
        {"an attachment, which libical reads its own way", record("ATTACH:file:///bell.aiff\r\n"), false},
        {"a property peers do not write", record("VERSION:2.0\r\n"), false},
        {"dates the parser splits", record("EXDATE:20240101T000000Z,20240102T000000Z\r\n"), false},
        {"an unknown name", record("SOMETHING:else\r\n"), false},
        {"an extension name in lower case", record("x-type:none\r\n"), false},
        {"an empty value", record("SUMMARY:\r\n"), false},
        {"a space after the value", record("SUMMARY:Lunch \r\n"), false},
        {"a space before the value", record("SUMMARY: Lunch\r\n"), false},
        {"a carriage return inside", record("SUMMARY:Lu\rnch\r\n"), false},
        {"a blank line", record("\r\n"), false},
        {"a value libical refuses", record("DTSTART:2024\r\n"), false},
        {"a date-time of zeros, which libical refuses", record("DTSTART:00000000T000000Z\r\n"), false},
        {"a date-time with a letter in it", record("DTSTART:2024050XT090000Z\r\n"), false},
        {"an extension component", record("BEGIN:X-THING\r\nX-A:1\r\nEND:X-THING\r\n"), false},
        {"an END naming another component", QByteArray("BEGIN:VEVENT\r\nUID:one\r\nEND:VTODO\r\n"), false},
        {"a component name libical reads by its first letters",
            QByteArray("BEGIN:VEVENTS\r\nUID:one\r\nEND:VEVENT\r\n"), false},
        {"a line folded onto an empty one", QByteArray("\n BEGIN:VEVENT\nUID:one\nEND:VEVENT\n"), false},
    };
    for (const auto &row : rows) {
        WBRKRemoteRecordReader reader;
        const Component read(reader.read(row.record));
        ASSERT_EQ(read != nullptr, row.plain) << row.name;
        if (!read)
            continue;
        const Component parsed(icalparser_parse_string(row.record.constData()));
        ASSERT_TRUE(parsed) << row.name;
        EXPECT_EQ(text(read.get()), text(parsed.get())) << row.name;
        EXPECT_EQ(valueKinds(read.get()), valueKinds(parsed.get())) << row.name;
        // Read again: the names it has seen are looked up from its own table.
        const Component again(reader.read(row.record));
        ASSERT_TRUE(again) << row.name;
        EXPECT_EQ(text(again.get()), text(parsed.get())) << row.name;
    }
}

// Records read one after another into the components given back come out
// as libical's parser makes each of them, whatever the one before held:
// more or fewer properties, other kinds or X- names at any place, values
// read in place or made anew, nested components, records left to libical
// and components that are not the reader's to reuse.
TEST(RemoteRecordReaderTest, ReadsEachRecordIntoTheComponentGivenBackAsLibicalReadsIt)
{
    icalerror_set_errors_are_fatal(0);
    const RecordRow rows[] = {
        {"a first record", record("SUMMARY:One\r\nDTSTART:20300101T080000Z\r\nX-TYPE:a\r\n"), true},
        {"the same properties, other values", record("SUMMARY:Two\r\nDTSTART:20300102T090000\r\nX-TYPE:b\r\n"), true},
        {"fewer properties", record("SUMMARY:Three\r\n"), true},
        {"more properties", record("SUMMARY:Four\r\nDTSTART:20300104T080000Z\r\nDTEND:20300104T090000Z\r\n"
                                   "X-TYPE:d\r\nX-ALLDAY:0\r\n"),
            true},
        {"another kind in the middle", record("SUMMARY:Five\r\nLOCATION:Room\r\nDTEND:20300105T090000Z\r\n"
                                              "X-TYPE:e\r\nX-ALLDAY:0\r\n"),
            true},
        {"another X- name", record("SUMMARY:Six\r\nLOCATION:Room\r\nDTEND:20300106T090000Z\r\nX-OTHER:e\r\n"
                                   "X-ALLDAY:0\r\n"),
            true},
        {"values libical makes anew", record("SUMMARY:Seven\\, escaped\r\nLOCATION:Room\r\nDTEND:20300107\r\n"
                                             "X-OTHER:a\\;b\r\nX-ALLDAY:1\r\n"),
            true},
        {"back to plain values", record("SUMMARY:Eight\r\nLOCATION:Hall\r\nDTEND:20300108T100000Z\r\n"
                                        "X-OTHER:c\r\nX-ALLDAY:0\r\n"),
            true},
        {"a nested alarm", record("SUMMARY:Nine\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\n"
                                  "TRIGGER:-PT15M\r\nEND:VALARM\r\nLOCATION:Hall\r\n"),
            true},
        {"after a component that held one", record("SUMMARY:Ten\r\nLOCATION:Hall\r\n"), true},
        {"a day in the middle", record("SUMMARY:Ten and a half\r\nDTSTART;VALUE=DATE:20300110\r\nLOCATION:Hall\r\n"),
            true},
        {"another day in the same place",
            record("SUMMARY:Ten and two thirds\r\nDTSTART;VALUE=DATE:20300111\r\nLOCATION:Yard\r\n"), true},
        {"after a component with a parameter", record("SUMMARY:Ten and three quarters\r\nDTSTART:20300110T080000Z\r\n"
                                                     "LOCATION:Hall\r\n"),
            true},
        {"a line left to libical half way", record("SUMMARY:Eleven\r\nDTSTART;TZID=Office:20300101T080000\r\n"),
            false},
        {"after a record given up", record("SUMMARY:Twelve\r\nLOCATION:Hall\r\n"), true},
        {"another component kind", QByteArray("BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Thirteen\r\nEND:VTODO\r\n"), true},
        {"an event again", record("SUMMARY:Fourteen\r\nLOCATION:Yard\r\n"), true},
    };
    WBRKRemoteRecordReader reader;
    for (const auto &row : rows) {
        icalcomponent *read = reader.read(row.record);
        ASSERT_EQ(read != nullptr, row.plain) << row.name;
        if (!read)
            continue;
        const Component parsed(icalparser_parse_string(row.record.constData()));
        ASSERT_TRUE(parsed) << row.name;
        EXPECT_EQ(text(read), text(parsed.get())) << row.name;
        EXPECT_EQ(valueKinds(read), valueKinds(parsed.get())) << row.name;
        reader.recycle(read);
    }

    // Components that are not the reader's to reuse are freed, or left to
    // the component holding them, and the next records are read as ever.
    reader.recycle(icalparser_parse_string("BEGIN:VEVENT\r\nDTSTART;TZID=Office:20300101T080000\r\nEND:VEVENT\r\n"));
    const Component calendar(icalparser_parse_string("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:in\r\nEND:VEVENT\r\n"
                                                     "END:VCALENDAR\r\n"));
    icalcomponent *inside = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
    reader.recycle(inside);
    EXPECT_EQ(icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT), inside);
    const QByteArray last = record("SUMMARY:Last\r\nDTSTART:20300101T080000Z\r\n");
    const Component read(reader.read(last));
    ASSERT_TRUE(read);
    const Component parsed(icalparser_parse_string(last.constData()));
    EXPECT_EQ(text(read.get()), text(parsed.get()));
}

namespace {

// The calendar's properties, then its components of other kinds than
// `kind`, then those of `kind`, each as written with its value kinds: what
// a calendar read record by record must hold, in that order.
std::string partsInOrder(icalcomponent *root, icalcomponent_kind kind)
{
    std::string parts;
    for (icalproperty *p = icalcomponent_get_first_property(root, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(root, ICAL_ANY_PROPERTY)) {
        char *written = icalproperty_as_ical_string_r(p);
        parts += written;
        free(written);
    }
    for (const bool ofKind : {false, true}) {
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
            if ((icalcomponent_isa(c) == kind) == ofKind)
                parts += text(c) + valueKinds(c) + '\n';
        }
    }
    return parts;
}

} // namespace

// A calendar read record by record holds what libical's parser makes of the
// whole text, its records after its other components; a text that does not
// cut plainly is not read.
TEST(RemoteRecordReaderTest, ReadsACalendarRecordByRecordAsLibicalReadsItWhole)
{
    icalerror_set_errors_are_fatal(0);
    const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Office\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                            "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const QByteArray task = "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:A task\r\nEND:VTODO\r\n";
    const auto calendar = [](const QByteArray &body) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + body + "END:VCALENDAR\r\n";
    };
    struct Row
    {
        const char *name;
        QByteArray text;
        icalcomponent_kind kind;
        bool read;
    };
    const Row rows[] = {
        {"plain events", calendar(record("SUMMARY:One\r\nDTSTART:20300101T080000Z\r\n")
                                  + record("SUMMARY:Two\r\nRRULE:FREQ=WEEKLY;COUNT=10\r\n")),
            ICAL_VEVENT_COMPONENT, true},
        {"events among a zone, a task and properties",
            calendar(zone + record("SUMMARY:One\r\nDTSTART;TZID=Office:20300101T080000\r\n") + task
                     + "X-WR-CALNAME:Mixed\r\n" + record("SUMMARY:Two\r\nDTSTART:20300102T080000Z\r\n")),
            ICAL_VEVENT_COMPONENT, true},
        {"records left to libical: parameters, errors, an alarm",
            calendar(record("ATTENDEE;CN=Ann:mailto:ann@example.com\r\nDTSTART:not a date\r\n")
                     + record("SUMMARY:Soon\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n")
                     + "BEGIN:VEVENT\r\nSUMMARY:folded\r\n  on\r\nEND:VEVENT\r\n"),
            ICAL_VEVENT_COMPONENT, true},
        {"tasks", calendar(task + record("SUMMARY:an event\r\n") + task), ICAL_VTODO_COMPONENT, true},
        {"no record of the kind", calendar(task), ICAL_VEVENT_COMPONENT, false},
        {"a folded BEGIN line", calendar("BEGIN:VEV\r\n ENT\r\nUID:x\r\nEND:VEVENT\r\n"), ICAL_VEVENT_COMPONENT, false},
        {"an END that does not match", calendar("BEGIN:VEVENT\r\nUID:x\r\nEND:VTODO\r\n"), ICAL_VEVENT_COMPONENT,
            false},
        {"cut short", "BEGIN:VCALENDAR\r\n" + record("SUMMARY:One\r\n"), ICAL_VEVENT_COMPONENT, false},
    };
    for (const Row &row : rows) {
        const Component byRecords(wbrkParseCalendarByRecords(row.text, row.kind));
        ASSERT_EQ(byRecords != nullptr, row.read) << row.name;
        if (!byRecords)
            continue;
        const Component whole(icalparser_parse_string(row.text.constData()));
        ASSERT_TRUE(whole) << row.name;
        EXPECT_EQ(partsInOrder(byRecords.get(), row.kind), partsInOrder(whole.get(), row.kind)) << row.name;
        EXPECT_EQ(icalcomponent_count_components(byRecords.get(), ICAL_ANY_COMPONENT),
                  icalcomponent_count_components(whole.get(), ICAL_ANY_COMPONENT))
            << row.name;
    }
}
