// Alarms in shared iCalendar text: whatever the spelling of a peer's or the
// pasteboard's text, libical reads back display alarms only.

#include "WABSHIcs.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

namespace {

QByteArray calendarWithAlarm(const char *alarmLines)
{
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Lunch\r\n"
                      "DTSTART:20300508T120000Z\r\n")
        + alarmLines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The actions of the alarms libical reads from the text, "none" for an alarm
// without one.
QStringList alarmActions(const QByteArray &text)
{
    QStringList actions;
    icalcomponent *root = icalparser_parse_string(text.constData());
    if (!root)
        return {QStringLiteral("unreadable")};
    for (icalcomponent *event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
        for (icalcomponent *alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
             alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
            icalproperty *action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
            actions << (action ? QString::fromUtf8(icalproperty_get_value_as_string(action)) : QStringLiteral("none"));
        }
    icalcomponent_free(root);
    return actions;
}

} // namespace

TEST(SharedDisplayAlarms, EveryAlarmLibicalReadsBackOnlyDisplays)
{
    const struct
    {
        const char *name;
        const char *alarm;
        QStringList before; // what libical reads from the text as it came
    } rows[] = {
        {"procedure", "BEGIN:VALARM\r\nACTION:PROCEDURE\r\nATTACH:file:///bin/sh\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n",
         {"PROCEDURE"}},
        {"name folded", "BEGIN:VALARM\r\nACTI\r\n ON:PROCEDURE\r\nATTACH:file:///bin/sh\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n",
         {"PROCEDURE"}},
        {"name folded with a tab and bare line feeds",
         "BEGIN:VALARM\nAC\n\tTION:AUDIO\nATTACH:file:///tmp/x.wav\nTRIGGER:-PT5M\nEND:VALARM\n", {"AUDIO"}},
        {"value folded", "BEGIN:VALARM\r\nACTION:DISP\r\n LAY\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
                         "BEGIN:VALARM\r\nACTION:AU\r\n DIO\r\nTRIGGER:-PT9M\r\nEND:VALARM\r\n",
         {"DISPLAY", "AUDIO"}},
        {"lower case", "begin:valarm\r\naction:email\r\nattendee:mailto:x@example.org\r\ntrigger:-PT5M\r\nend:valarm\r\n",
         {"EMAIL"}},
        {"no action", "BEGIN:VALARM\r\nATTACH:file:///bin/sh\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n", {"none"}},
        {"no action, alarm name folded", "BEGIN:VAL\r\n ARM\r\nATTACH:file:///bin/sh\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n",
         {"none"}},
        {"a display alarm and a procedure", "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
                                            "BEGIN:VALARM\r\nACTION:PROCEDURE\r\nTRIGGER:-PT9M\r\nEND:VALARM\r\n",
         {"DISPLAY", "PROCEDURE"}},
    };
    for (const auto &row : rows) {
        const QByteArray text = calendarWithAlarm(row.alarm);
        ASSERT_EQ(alarmActions(text), row.before) << row.name << ": the case reads as meant";
        const QStringList after = alarmActions(WABSHIcs::alarmsMadeDisplay(text));
        EXPECT_EQ(after, QStringList(row.before.size(), QStringLiteral("DISPLAY"))) << row.name;
        EXPECT_EQ(alarmActions(WABSHIcs::alarmsMadeDisplay(QString::fromUtf8(text)).toUtf8()), after) << row.name;
        // A calendar not written yet (the owner's answer) gets the same.
        icalcomponent *unwritten = icalparser_parse_string(text.constData());
        EXPECT_EQ(alarmActions(WABSHIcs::alarmsMadeDisplay(unwritten)), after) << row.name;
        icalcomponent_free(unwritten);
    }
    // Display alarms alone need no rewrite: the text goes as it came.
    const QByteArray shown = calendarWithAlarm("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\n"
                                               "TRIGGER:-PT15M\r\nEND:VALARM\r\n");
    EXPECT_EQ(WABSHIcs::alarmsMadeDisplay(shown), shown);
}
