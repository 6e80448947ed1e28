#include "WBRKIcalFirstComponentReader.h"
#include "WBRKIcalParsing.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using WBRKIcalParsing::ComponentKind;

QString calendar(const QString &body)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n") + body
           + QStringLiteral("END:VCALENDAR\r\n");
}

QString component(const char *name, const char *uid)
{
    return QStringLiteral("BEGIN:%1\r\nUID:%2\r\nDTSTAMP:20080101T100000Z\r\nDTSTART:20080101T100000Z\r\nEND:%1\r\n")
        .arg(QLatin1String(name), QLatin1String(uid));
}

// What libical's parser makes of the first task of the whole text, as text.
std::string parsedTask(const QString &text)
{
    icalcomponent *root = icalparser_parse_string(text.toUtf8().constData());
    icalcomponent *parsed = root ? icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT) : nullptr;
    char *written = parsed ? icalcomponent_as_ical_string_r(parsed) : nullptr;
    std::string result = written ? written : "";
    free(written);
    if (root)
        icalcomponent_free(root);
    return result;
}

std::string written(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    std::string result(text);
    free(text);
    return result;
}

TEST(IcalParsing, firstComponentOfKind)
{
    const QString event1 = component("VEVENT", "event-1");
    const QString event2 = component("VEVENT", "event-2");
    const QString todo1 = component("VTODO", "todo-1");
    const QString todo2 = component("VTODO", "todo-2");
    const struct {
        const char *name;
        QString text;
        ComponentKind kind;
        const char *uid; // null: nothing comes back
    } cases[] = {
        {"calendar with one event", calendar(event1), ComponentKind::Event, "event-1"},
        {"calendar with several events", calendar(event1 + event2), ComponentKind::Event, "event-1"},
        {"calendar with several tasks", calendar(todo1 + todo2), ComponentKind::Todo, "todo-1"},
        {"task after an event", calendar(event1 + todo2), ComponentKind::Todo, "todo-2"},
        {"event after a task", calendar(todo1 + event2), ComponentKind::Event, "event-2"},
        {"calendar without an event", calendar(todo1), ComponentKind::Event, nullptr},
        {"calendar without a task", calendar(event1), ComponentKind::Todo, nullptr},
        {"empty calendar", calendar(QString()), ComponentKind::Todo, nullptr},
        {"bare event", event1, ComponentKind::Event, "event-1"},
        {"bare task", todo1, ComponentKind::Todo, "todo-1"},
        {"bare task asked for an event", todo1, ComponentKind::Event, nullptr},
        // Only the top component's own children count: a calendar nested in
        // a text of several top components is not searched.
        {"two calendars", calendar(event1) + calendar(event2), ComponentKind::Event, nullptr},
        {"empty text", QString(), ComponentKind::Event, nullptr},
        {"garbage", QStringLiteral("not a calendar\r\n\x01\x02"), ComponentKind::Todo, nullptr},
        {"unterminated calendar", QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\n"), ComponentKind::Todo,
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WBRKIcalComponentPtr found = WBRKIcalParsing::firstComponent(c.text, c.kind);
        if (!c.uid) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(icalcomponent_isa(found.get()),
                  c.kind == ComponentKind::Event ? ICAL_VEVENT_COMPONENT : ICAL_VTODO_COMPONENT);
        EXPECT_STREQ(icalcomponent_get_uid(found.get()), c.uid);
        // Taken out of its calendar: the calendar was freed, the component
        // stands alone and is the caller's.
        EXPECT_EQ(icalcomponent_get_parent(found.get()), nullptr);
    }
}

// Whichever way the text is read, the component is the one libical's parser
// makes of the whole calendar: written plainly or not, with days, alarms,
// escapes, parameters, folded lines or records after it.
TEST(IcalParsing, firstComponentIsTheOneTheParserMakes)
{
    icalerror_set_errors_are_fatal(0);
    const QString task = QStringLiteral("BEGIN:VTODO\r\nUID:t-1\r\nSUMMARY:Call Ann\\, then Bob\r\nPRIORITY:3\r\n"
                                        "DUE;VALUE=DATE:20260110\r\nDTSTART;VALUE=DATE:20260101\r\n"
                                        "X-CATEGORYID:cat-1\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                        "DESCRIPTION:Soon\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\n");
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"a task written plainly", calendar(task)},
        {"a task before another", calendar(task + component("VTODO", "t-2"))},
        {"a task after an event", calendar(component("VEVENT", "e-1") + task)},
        {"a zone parameter",
         calendar(QStringLiteral("BEGIN:VTODO\r\nUID:t-3\r\nDUE;TZID=Europe/Paris:20260110T090000\r\nEND:VTODO\r\n"))},
        {"a folded line", calendar(QStringLiteral("BEGIN:VTODO\r\nUID:t-4\r\nSUMMARY:A long\r\n  summary\r\nEND:VTODO\r\n"))},
        {"a list the parser splits", calendar(QStringLiteral("BEGIN:VTODO\r\nUID:t-5\r\nCATEGORIES:a,b\r\nEND:VTODO\r\n"))},
        {"names in lower case", QStringLiteral("begin:vcalendar\r\n") + task + QStringLiteral("end:vcalendar\r\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WBRKIcalComponentPtr found = WBRKIcalParsing::firstComponent(c.text, ComponentKind::Todo);
        ASSERT_TRUE(found);
        EXPECT_EQ(icalcomponent_get_parent(found.get()), nullptr);
        const std::string expected = parsedTask(c.text);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(written(found.get()), expected);
    }
}

// Texts read one after another, each component given back to be read into
// for the next: every one is still what the parser makes of its own text,
// nothing of an earlier text left in it, whether the next has fewer
// properties, more, others, a day where a time was, or goes the parser's way.
TEST(IcalParsing, componentsReadIntoAgainHoldOnlyTheirOwnText)
{
    icalerror_set_errors_are_fatal(0);
    const auto task = [](const char *lines) {
        return calendar(QStringLiteral("BEGIN:VTODO\r\n") + QLatin1String(lines) + QStringLiteral("END:VTODO\r\n"));
    };
    const struct {
        const char *name;
        QString text;
    } texts[] = {
        {"a full task", task("UID:a\r\nSUMMARY:First\r\nDESCRIPTION:Note\r\nPRIORITY:3\r\nDUE;VALUE=DATE:20260110\r\n")},
        {"fewer properties", task("UID:b\r\nSUMMARY:Second\r\n")},
        {"more properties again", task("UID:c\r\nSUMMARY:Third\r\nDESCRIPTION:Other\r\nPRIORITY:1\r\n"
                                       "DUE;VALUE=DATE:20260111\r\nX-CATEGORYID:cat-2\r\n")},
        {"the same names in another order", task("UID:d\r\nPRIORITY:2\r\nSUMMARY:Fourth\r\n")},
        {"a time where a day was", task("UID:e\r\nSUMMARY:Fifth\r\nDUE:20260112T090000Z\r\n")},
        {"a zone parameter, read by the parser", task("UID:f\r\nDUE;TZID=Europe/Paris:20260110T090000\r\n")},
        {"an alarm inside", task("UID:g\r\nSUMMARY:Seventh\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                 "DESCRIPTION:Soon\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n")},
        {"a plain task after those", task("UID:h\r\nSUMMARY:Eighth\r\nDESCRIPTION:Last\r\n")},
    };
    WBRKIcalFirstComponentReader reader(ComponentKind::Todo);
    for (int round = 0; round < 2; ++round) {
        for (const auto &t : texts) {
            SCOPED_TRACE(t.name);
            WBRKIcalComponentPtr found = reader.read(t.text);
            ASSERT_TRUE(found);
            EXPECT_EQ(written(found.get()), parsedTask(t.text));
            reader.recycle(std::move(found));
        }
    }
    EXPECT_FALSE(reader.read(calendar(component("VEVENT", "e"))));
}

} // namespace
