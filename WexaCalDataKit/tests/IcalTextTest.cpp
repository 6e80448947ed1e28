// The quick iCalendar writer against libical's own: every component, line
// by line, must come out as icalcomponent_as_ical_string_r writes it.

#include "WBRKIcalText.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string libicalText(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    std::string result = text ? text : "";
    icalmemory_free_buffer(text);
    return result;
}

icaltimetype at(int year, int month, int day, int hour, bool utc)
{
    icaltimetype time = icaltime_null_time();
    time.year = year, time.month = month, time.day = day, time.hour = hour, time.minute = 5, time.second = 9;
    time.zone = utc ? icaltimezone_get_utc_timezone() : nullptr;
    return time;
}

// One task holding one property (or an inner alarm) of a kind the writer
// takes itself or hands to libical.
struct Case
{
    const char *name;
    icalproperty *(*make)();
};

const Case kCases[] = {
    {"plain summary", [] { return icalproperty_new_summary("Buy milk"); }},
    {"escaped text", [] { return icalproperty_new_summary("a, b; c\\ d\nnext"); }},
    {"non-ASCII text", [] { return icalproperty_new_description("caf\xc3\xa9 \xe2\x82\xac"); }},
    {"line of 72", [] { return icalproperty_new_summary(std::string(64, 'y').c_str()); }},
    {"folded line", [] { return icalproperty_new_summary(std::string(200, 'z').c_str()); }},
    {"UTC date-time", [] { return icalproperty_new_dtstamp(at(2030, 5, 6, 9, true)); }},
    {"floating date-time", [] { return icalproperty_new_dtstart(at(2030, 12, 31, 23, false)); }},
    {"date", [] { return icalproperty_new_due(icaltime_from_string("20300101")); }},
    {"integer", [] { return icalproperty_new_priority(5); }},
    {"negative integer", [] { return icalproperty_new_percentcomplete(-12); }},
    {"day of an exception", [] { return icalproperty_new_exdate(icaltime_from_string("20300105")); }},
    {"day with a parameter", [] {
         icalproperty *p = icalproperty_new_dtstart(icaltime_from_string("20300105"));
         icalproperty_add_parameter(p, icalparameter_new_xliccomparetype(ICAL_XLICCOMPARETYPE_EQUAL));
         return p;
     }},
    {"URL without VALUE", [] { return icalproperty_new_url("https://example.org/a,b;c"); }},
    {"attendee address only", [] { return icalproperty_new_attendee("mailto:a,b@example.org"); }},
    {"organizer with role", [] {
         icalproperty *p = icalproperty_new_organizer("mailto:boss@example.org");
         icalproperty_add_parameter(p, icalparameter_new_role(ICAL_ROLE_CHAIR));
         return p;
     }},
    {"status", [] { return icalproperty_new_status(ICAL_STATUS_COMPLETED); }},
    {"X- value", [] {
         icalproperty *p = icalproperty_new_x("1");
         icalproperty_set_x_name(p, "X-INVIT");
         return p;
     }},
    {"URL with VALUE", [] {
         icalproperty *p = icalproperty_new_url("https://example.org/a?b=c");
         icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_URI));
         return p;
     }},
    {"attendee with quoted CN", [] {
         icalproperty *p = icalproperty_new_attendee("mailto:jane@example.org");
         icalproperty_add_parameter(p, icalparameter_new_cn("Doe, Jane"));
         icalproperty_add_parameter(p, icalparameter_new_partstat(ICAL_PARTSTAT_ACCEPTED));
         return p;
     }},
    {"rule", [] { return icalproperty_new_rrule(icalrecurrencetype_from_string("FREQ=WEEKLY;COUNT=4;BYDAY=MO,WE")); }},
    {"date-time with zone", [] {
         icalproperty *p = icalproperty_new_dtstart(at(2030, 1, 2, 3, false));
         icalproperty_add_parameter(p, icalparameter_new_tzid("Europe/Paris"));
         return p;
     }},
};

TEST(IcalText, EachKindOfLineIsWrittenAsLibicalWritesIt)
{
    for (const Case &c : kCases) {
        icalcomponent *task = icalcomponent_new_vtodo();
        icalcomponent_add_property(task, icalproperty_new_uid("task-1"));
        icalcomponent_add_property(task, c.make());
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(-900);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(task, alarm);
        EXPECT_EQ(WBRKIcalText::text(task).toStdString(), libicalText(task)) << c.name;
        icalcomponent_free(task);
    }
    EXPECT_TRUE(WBRKIcalText::text(nullptr).isEmpty());
}

TEST(IcalText, CalendarWrittenRecordByRecordReadsAsTheWholeCalendar)
{
    const auto head = [] {
        icalcomponent *calendar = icalcomponent_new_vcalendar();
        icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
        icalcomponent_add_property(calendar, icalproperty_new_method(ICAL_METHOD_PUBLISH));
        return calendar;
    };
    const auto record = [](int i) {
        icalcomponent *task = icalcomponent_new_vtodo();
        icalcomponent_add_property(task, icalproperty_new_uid(("task-" + std::to_string(i)).c_str()));
        icalcomponent_add_property(task, icalproperty_new_summary(std::string(40 * (i + 1), 's').c_str()));
        return task;
    };
    icalcomponent *whole = head();
    for (int i : {0, 2})
        icalcomponent_add_component(whole, record(i));
    icalcomponent *calendar = head();
    // Record 1 makes nothing and is left out.
    const QByteArray text = WBRKIcalText::calendarText(calendar, 3, [&record](qsizetype i) {
        return i == 1 ? WBRKIcalComponentPtr() : WBRKIcalComponentPtr(record(int(i)));
    });
    EXPECT_EQ(text.toStdString(), libicalText(whole));
    EXPECT_TRUE(WBRKIcalText::calendarText(nullptr, 1, [&record](qsizetype) {
        return WBRKIcalComponentPtr(record(0));
    }).isEmpty());
    icalcomponent_free(whole);
    icalcomponent_free(calendar);
}

} // namespace
