// The text of a shared calendar is libical's text, byte for byte, whether the
// calendar is written whole or a record at a time: peers and the pasteboard
// compare and parse it as libical writes it.

#include "WABSHIcs.h"

#include "WBRKIcalPropertySink.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

namespace {

QByteArray libicalText(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    const QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
}

// A summary line ("SUMMARY:" and the text) of exactly `octets` octets.
QByteArray summaryLineOf(qsizetype octets)
{
    return "SUMMARY:" + QByteArray(octets - 8, 'x') + "\r\n";
}

} // namespace

TEST(SharedCalendarText, RecordAtATimeIsLibicalsTextOfTheWholeCalendar)
{
    const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Shared text//EN\r\n"
                            "X-WR-CALNAME:A calendar name long enough to be folded by libical when it writes it\r\n"
                            "BEGIN:VTIMEZONE\r\nTZID:Office Zone\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                            "TZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\nTZNAME:OST\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                            "END:VCALENDAR\r\n";
    QList<QByteArray> bodies{
        "UID:plain\r\nSUMMARY:Plain\r\nDTSTART:20300506T090000Z\r\nDTEND:20300506T100000Z\r\n",
        // Values libical escapes, quotes or writes with a VALUE parameter.
        "UID:escaped\r\nDESCRIPTION:a\\, b\\; c\\\\ d\\nline two\r\nLOCATION:\r\nGEO:1.5;2.5\r\n"
        "X-CATEGORYID:3<![Work, home]!>#ff0000\r\nX-NOTE:semi\\;colon\r\n",
        "UID:typed\r\nDTSTART;VALUE=DATE:20300506\r\nDTEND;VALUE=DATE:20300507\r\nDURATION:PT1H\r\n"
        "URL;VALUE=URI:http://example.org/a?b=c\r\nATTACH:http://example.org/file\r\n"
        "EXDATE:20300513T090000Z,20300520T090000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10\r\n",
        "UID:zoned\r\nDTSTART;TZID=Office Zone:20300507T100000\r\nDTEND;TZID=\"Odd:Zone\":20300507T110000\r\n"
        "ATTENDEE;CN=\"Doe, Jane\";ROLE=REQ-PARTICIPANT;X-ODD=a:b:mailto:jane@example.org\r\n"
        "ORGANIZER;CN=Bob:mailto:bob@example.org\r\nSTATUS:CONFIRMED\r\nSEQUENCE:3\r\n",
        // Folded lines: long, with multi-octet characters near the fold.
        "UID:long\r\nSUMMARY:" + QByteArray(60, 'y') + "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC" + QByteArray(90, 'z')
            + "\r\nDESCRIPTION:" + QByteArray(70, 'w') + "\\, and more\r\n",
        // What libical keeps of lines it cannot read, and nested components.
        "UID:odd\r\nDTSTART:not a date\r\nFOO-BAR;X-P=1:unknown name\r\nBEGIN:X-THING\r\nX-A:1\r\nEND:X-THING\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER;RELATED=END:-PT5M\r\nEND:VALARM\r\n",
    };
    // Lines on either side of the length libical starts folding at.
    for (qsizetype octets = 68; octets <= 80; ++octets)
        bodies.append("UID:edge-" + QByteArray::number(octets) + "\r\n" + summaryLineOf(octets));

    QByteArray wholeText = head;
    wholeText.chop(qstrlen("END:VCALENDAR\r\n"));
    for (const QByteArray &body : std::as_const(bodies))
        wholeText += "BEGIN:VEVENT\r\n" + body + "END:VEVENT\r\n";
    wholeText += "END:VCALENDAR\r\n";
    icalerror_set_errors_are_fatal(0);
    const WBRKIcalComponentPtr whole(icalparser_parse_string(wholeText.constData()));
    ASSERT_TRUE(whole);
    // Made rather than read: text of every octet and dates libical prints
    // in full, as the owner's events give them.
    icalcomponent *made = icalcomponent_new_vevent();
    icalcomponent_add_property(made, icalproperty_new_uid("made"));
    for (int octet = 1; octet < 256; ++octet) {
        const char text[] = {'a', char(octet), 'z', '\0'};
        icalcomponent_add_property(made, icalproperty_new_comment(text));
        icalproperty *x = icalproperty_new_x(text);
        icalproperty_set_x_name(x, "X-MADE");
        icalcomponent_add_property(made, x);
    }
    const struct
    {
        int year, month, day, hour, minute, second;
        bool utc;
    } times[] = {{2030, 5, 6, 9, 0, 0, true}, {2030, 12, 31, 23, 59, 59, false}, {999, 1, 2, 3, 4, 5, true},
        {12345, 1, 2, 3, 4, 5, true}, {2030, 0, 0, 0, 0, 0, false}};
    for (const auto &t : times) {
        icaltimetype time = icaltime_null_time();
        time.year = t.year, time.month = t.month, time.day = t.day;
        time.hour = t.hour, time.minute = t.minute, time.second = t.second;
        time.zone = t.utc ? icaltimezone_get_utc_timezone() : nullptr;
        icalcomponent_add_property(made, icalproperty_new_dtstamp(time));
    }
    icalcomponent_add_component(whole.get(), made);
    bodies.append("made");
    const QByteArray expected = libicalText(whole.get());
    ASSERT_TRUE(expected.contains("\r\n ")) << "the case folds lines";
    ASSERT_TRUE(expected.contains(";VALUE=DATE")) << "the case writes VALUE parameters";

    // Only display alarms: the text is not changed, only written.
    EXPECT_EQ(WABSHIcs::alarmsMadeDisplay(whole.get()).toStdString(), expected.toStdString());

    // The records are taken out of the calendar as they are written (a
    // copy would not do: libical writes a copied X- value otherwise).
    QList<icalcomponent *> records;
    for (icalcomponent *c = icalcomponent_get_first_component(whole.get(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(whole.get(), ICAL_VEVENT_COMPONENT))
        records.append(c);
    ASSERT_EQ(records.size(), bodies.size());
    for (icalcomponent *record : std::as_const(records))
        icalcomponent_remove_component(whole.get(), record);
    const QByteArray streamed = WABSHIcs::alarmsMadeDisplay(whole.get(), records.size(),
        [&records](qsizetype i) { return WBRKIcalComponentPtr(records.at(i)); });
    EXPECT_EQ(streamed.toStdString(), expected.toStdString());
}

// A record written as it makes its properties reads as the component the same
// calls fill: texts and times the writer takes itself, those it leaves to
// libical (escaped, quoted, folded, non-ASCII, a NUL, a value of another kind
// than the property's own), properties made whole and an alarm made display.
TEST(SharedCalendarText, RecordWrittenAsMadeIsLibicalsTextOfItsComponent)
{
    const QList<QString> texts{
        QStringLiteral("Plain text"),
        QString(),
        QStringLiteral("a, b; c\\ d"),
        QStringLiteral("two\nlines"),
        QStringLiteral("tab\there"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("caf\u00e9 \u20ac"),
        QStringLiteral("del\u007f"),
        QString::fromUtf16(u"nul\0after", 9),
        QString(63, u'x'), // "SUMMARY:" and 63 octets: 71, written as it stands
        QString(64, u'y'), // 72: the longest line left unfolded
        QString(65, u'z'), // 73: folded
    };
    const auto time = [](int year, int month, int day, int hour, bool utc) {
        icaltimetype t = icaltime_null_time();
        t.year = year, t.month = month, t.day = day, t.hour = hour, t.minute = 30, t.second = 15;
        t.zone = utc ? icaltimezone_get_utc_timezone() : nullptr;
        return t;
    };
    const QList<icaltimetype> times{time(2030, 5, 6, 9, true), time(2030, 12, 31, 23, false), time(999, 1, 2, 3, true),
        time(12345, 1, 2, 3, true)};
    const auto write = [&](WBRKIcalPropertySink &sink) {
        for (const QString &text : texts) {
            sink.addText(ICAL_SUMMARY_PROPERTY, text);
            sink.addText(ICAL_DESCRIPTION_PROPERTY, text);
            sink.addX("X-MADE", text);
        }
        for (const icaltimetype &t : times) {
            sink.addDateTime(ICAL_DTSTART_PROPERTY, t);
            sink.addDateTime(ICAL_DTSTAMP_PROPERTY, t);
            sink.addDateTime(ICAL_RDATE_PROPERTY, t); // a period by default: written with VALUE
        }
        icalproperty *attendee = icalproperty_new_attendee("mailto:jane@example.org");
        icalproperty_add_parameter(attendee, icalparameter_new_cn("Doe, Jane"));
        sink.addProperty(attendee);
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_AUDIO));
        icalcomponent_add_property(alarm, icalproperty_new_attach(icalattach_new_from_url("file:///bell.wav")));
        icalcomponent_add_property(alarm, icalproperty_new_summary("Ring"));
        sink.addComponent(alarm);
        sink.addText(ICAL_UID_PROPERTY, QStringLiteral("after the alarm")); // still among the properties
    };

    const auto calendar = [] {
        WBRKIcalComponentPtr head(icalcomponent_new_vcalendar());
        icalcomponent_add_property(head.get(), icalproperty_new_version("2.0"));
        return head;
    };
    const WBRKIcalComponentPtr whole = calendar();
    for (int i = 0; i < 2; ++i) {
        icalcomponent *record = icalcomponent_new_vevent();
        WBRKIcalPropertySink sink(record);
        write(sink);
        icalcomponent_add_component(whole.get(), record);
    }
    const QByteArray expected = WABSHIcs::alarmsMadeDisplay(whole.get());
    ASSERT_TRUE(expected.contains("\r\n ")) << "the case folds lines";
    ASSERT_TRUE(expected.contains("ACTION:DISPLAY") && !expected.contains("AUDIO")) << "the alarm is made display";

    const WBRKIcalComponentPtr head = calendar();
    const QByteArray streamed = WABSHIcs::alarmsMadeDisplay(head.get(), 2, "VEVENT",
        [&write](qsizetype, WBRKIcalPropertySink &sink) { write(sink); });
    EXPECT_EQ(streamed.toStdString(), expected.toStdString());
}
