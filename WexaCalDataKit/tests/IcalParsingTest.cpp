#include "WBRKIcalParsing.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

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

} // namespace
