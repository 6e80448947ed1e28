// Events read from small iCalendar fixtures and written back, compared
// property by property.

#include "CalDataTestSupport.h"
#include "WBRKIcalSupport.h"
#include "CalendarFixture.h"

#include "WBRKAlarm.h"
#include "WBRKElementIcal.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEventManager.h"
#include "WBRKEventPlacement.h"
#include "WBRKTypeTokens.h"

#include <QRegularExpression>

#include <functional>

namespace {

// The printed lines of every property of that name, unfolded, without the
// line end; several properties of one name are joined by " | ".
QString written(icalcomponent *component, const QString &name)
{
    QStringList lines;
    const QString text
        = WBRKIcalSupport::componentText(component).replace(QStringLiteral("\r\n "), QString());
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(name + QLatin1Char(':')) || line.startsWith(name + QLatin1Char(';')))
            lines.append(line);
    }
    return lines.join(QStringLiteral(" | "));
}

struct IcsCase
{
    const char *name;
    const char *input; // property lines of the VEVENT
    std::vector<std::pair<const char *, const char *>> expected; // property -> written line(s)
    std::function<void(WBRKEvent *)> check;
};

class EventIcalTest : public CalendarFixture
{
public:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        WBRKContactLookup::setEmailResolver([](const QString &email) {
            WBRKContactLookup::WBRKEmailMatches matches;
            if (email.compare(QLatin1String("ann@example.org"), Qt::CaseInsensitive) == 0)
                matches.uniqueIds = { QStringLiteral("ann:ABPerson") };
            if (email == QLatin1String("me@example.org"))
                matches.uniqueIds = { QStringLiteral("bob:ABPerson"), QStringLiteral("me:ABPerson") };
            matches.meUniqueId = QStringLiteral("me:ABPerson");
            return matches;
        });
    }
    void TearDown() override
    {
        WBRKContactLookup::setEmailResolver({});
        CalendarFixture::TearDown();
    }

    WBRKEvent *read(const QString &lines, bool alarms = true, bool attendees = true, bool category = true)
    {
        WBRKIcalComponentPtr component = eventWith(lines);
        EXPECT_NE(component, nullptr);
        WBRKEvent *event = newEvent(QStringLiteral("fresh"));
        event->loadFromComponent(component.get(), primary, alarms, attendees, category, false);
        return event;
    }
};

TEST_F(EventIcalTest, FixturesReadAndWrittenBack)
{
    const std::vector<IcsCase> cases = {
        { "zoned",
            "DTSTART;TZID=America/New_York:20240305T103000\nDTEND;TZID=America/New_York:20240305T113000",
            { { "DTSTART", "DTSTART;TZID=America/New_York:20240305T103000" },
                { "DTEND", "DTEND;TZID=America/New_York:20240305T113000" } },
            [](WBRKEvent *e) {
                EXPECT_EQ(e->dtstart(), utc(2024, 3, 5, 15, 30));
                EXPECT_EQ(e->dtstartTimezone(), QStringLiteral("America/New_York"));
                EXPECT_FALSE(e->allDay());
            } },
        { "utc", "DTSTART:20240305T100000Z\nDTEND:20240305T110000Z",
            { { "DTSTART", "DTSTART:20240305T100000Z" }, { "DTEND", "DTEND:20240305T110000Z" } },
            [](WBRKEvent *e) {
                EXPECT_EQ(e->dtstart(), utc(2024, 3, 5, 10, 0));
                EXPECT_EQ(e->dtstartTimezone(), QStringLiteral("GMT"));
            } },
        { "all-day", "DTSTART;VALUE=DATE:20240305\nDTEND;VALUE=DATE:20240306",
            { { "DTSTART", "DTSTART;VALUE=DATE:20240305" }, { "DTEND", "DTEND;VALUE=DATE:20240306" },
                { "X-ALLDAY", "X-ALLDAY:1" } },
            [](WBRKEvent *e) {
                EXPECT_TRUE(e->allDay());
                EXPECT_EQ(e->dtstart(), utc(2024, 3, 5, 12, 0));
                EXPECT_EQ(e->dtend(), utc(2024, 3, 5, 12, 0));
                EXPECT_EQ(e->dtendTimezone(), QStringLiteral("GMT"));
                EXPECT_EQ(e->duration(), 0);
            } },
        // A UTC midnight is a moment, not a day: the event stays timed.
        { "utc midnight is not all-day", "DTSTART:20240305T000000Z\nDTEND:20240306T000000Z",
            { { "DTSTART", "DTSTART:20240305T000000Z" }, { "DTEND", "DTEND:20240306T000000Z" } },
            [](WBRKEvent *e) { EXPECT_FALSE(e->allDay()); } },
        // DTEND's own value type decides the exclusive end, not a DATE
        // elsewhere in the component.
        { "all-day hint with date-time end and a date exception",
            "X-MICROSOFT-CDO-ALLDAYEVENT:TRUE\nDTSTART:20240305T000000\nDTEND:20240306T000000\n"
            "RRULE:FREQ=DAILY;COUNT=3\nEXDATE;VALUE=DATE:20240306",
            { { "DTSTART", "DTSTART;VALUE=DATE:20240305" }, { "DTEND", "DTEND;VALUE=DATE:20240307" },
                { "EXDATE", "EXDATE;VALUE=DATE:20240306" } },
            [](WBRKEvent *e) {
                EXPECT_TRUE(e->allDay());
                EXPECT_EQ(e->dtend(), utc(2024, 3, 6, 12, 0));
            } },
        { "floating", "DTSTART:20240305T103000\nDTEND:20240305T113000",
            { { "DTSTART", "DTSTART:20240305T103000" }, { "DTEND", "DTEND:20240305T113000" } },
            [](WBRKEvent *e) {
                EXPECT_TRUE(e->isFloating());
                EXPECT_EQ(e->floatingStartDateComponents().hour, 10);
            } },
        // A zone no table resolves leaves the wall-clock times as they stand.
        { "unresolved zone is floating",
            "DTSTART;TZID=Nowhere/Place:20240305T103000\nDTEND;TZID=Nowhere/Place:20240305T113000",
            { { "DTSTART", "DTSTART:20240305T103000" }, { "DTEND", "DTEND:20240305T113000" } },
            [](WBRKEvent *e) {
                EXPECT_TRUE(e->isFloating());
                EXPECT_EQ(e->floatingEndDateComponents().hour, 11);
            } },
        // A timed event keeps its times to the minute; a floating one keeps
        // its wall-clock fields whole, seconds included.
        { "zoned times drop their seconds", "DTSTART:20240305T100045Z\nDTEND:20240305T110059Z",
            { { "DTSTART", "DTSTART:20240305T100000Z" }, { "DTEND", "DTEND:20240305T110000Z" } },
            [](WBRKEvent *e) { EXPECT_EQ(e->dtstart(), utc(2024, 3, 5, 10, 0)); } },
        { "floating times keep their seconds", "DTSTART:20240305T103015\nDTEND:20240305T113045",
            { { "DTSTART", "DTSTART:20240305T103015" }, { "DTEND", "DTEND:20240305T113045" } },
            [](WBRKEvent *e) { EXPECT_EQ(e->floatingStartDateComponents().second, 15); } },
        { "floating without end ends when it starts", "DTSTART:20240305T103000",
            { { "DTSTART", "DTSTART:20240305T103000" }, { "DTEND", "DTEND:20240305T103000" } },
            [](WBRKEvent *e) { EXPECT_TRUE(e->isFloating()); } },
        { "floating with duration", "DTSTART:20240305T103000\nDURATION:PT90M",
            { { "DTSTART", "DTSTART:20240305T103000" }, { "DTEND", "DTEND:20240305T120000" } },
            [](WBRKEvent *e) { EXPECT_EQ(e->duration(), 90); } },
        { "zoned duration only", "DTSTART;TZID=Europe/Paris:20240305T100000\nDURATION:PT45M",
            { { "DTEND", "DTEND;TZID=Europe/Paris:20240305T104500" } },
            [](WBRKEvent *e) { EXPECT_EQ(e->duration(), 45); } },
        { "zoned without end lasts an hour", "DTSTART:20240305T100000Z",
            { { "DTEND", "DTEND:20240305T110000Z" } }, nullptr },
        { "all-day week", "DTSTART;VALUE=DATE:20240301\nDURATION:P1W",
            { { "DTEND", "DTEND;VALUE=DATE:20240308" } },
            [](WBRKEvent *e) { EXPECT_EQ(e->dtend(), utc(2024, 3, 7, 12, 0)); } },
        // A duration past what can be written ends the event at the last
        // moment that can; no end is ever written as a null date.
        { "zoned duration past the year 3000", "DTSTART:20240305T100000Z\nDURATION:P99999999W",
            { { "DTEND", "DTEND:30001231T235900Z" } }, nullptr },
        { "floating duration past the year 3000", "DTSTART:20240305T100000\nDURATION:P99999999D",
            { { "DTEND", "DTEND:30001231T235900" } }, nullptr },
        { "all-day duration past the year 3000", "DTSTART;VALUE=DATE:20240305\nDURATION:P99999999D",
            { { "DTEND", "DTEND;VALUE=DATE:30001231" } }, nullptr },
        { "start after end is exchanged", "DTSTART:20240305T110000Z\nDTEND:20240305T100000Z",
            { { "DTSTART", "DTSTART:20240305T100000Z" }, { "DTEND", "DTEND:20240305T110000Z" } }, nullptr },
        // Exceptions keep the start's zone; one from another client in UTC
        // names the same instant.
        { "exdate in a non-default zone",
            "DTSTART;TZID=America/New_York:20240304T090000\nDTEND;TZID=America/New_York:20240304T100000\n"
            "RRULE:FREQ=DAILY;COUNT=5\nEXDATE;TZID=America/New_York:20240305T090000\nEXDATE:20240306T140000Z",
            { { "EXDATE",
                  "EXDATE;TZID=America/New_York:20240305T090000 | "
                  "EXDATE;TZID=America/New_York:20240306T090000" },
                { "RRULE", "RRULE:FREQ=DAILY;COUNT=5" } },
            [](WBRKEvent *e) {
                ASSERT_EQ(e->exdates().size(), 2);
                QList<QDateTime> dates;
                for (const WBRKDate *x : e->exdates())
                    dates.append(x->date());
                EXPECT_TRUE(dates.contains(utc(2024, 3, 5, 14, 0)));
                EXPECT_TRUE(dates.contains(utc(2024, 3, 6, 14, 0)));
            } },
        { "rrule count", "DTSTART:20240305T100000Z\nRRULE:FREQ=WEEKLY;COUNT=4;BYDAY=MO,WE",
            { { "RRULE", "RRULE:FREQ=WEEKLY;COUNT=4;BYDAY=MO,WE" } },
            [](WBRKEvent *e) {
                EXPECT_TRUE(e->hasRecurrenceRule());
                EXPECT_FALSE(e->isInfiniteRecurrenceRule());
            } },
        { "rrule until",
            "DTSTART:20240305T100000Z\nRRULE:FREQ=MONTHLY;UNTIL=20241231T000000Z;BYMONTHDAY=5,20",
            { { "RRULE", "RRULE:FREQ=MONTHLY;UNTIL=20241231T000000Z;BYMONTHDAY=5,20" } },
            [](WBRKEvent *e) { EXPECT_FALSE(e->isInfiniteRecurrenceRule()); } },
        { "rrule without end", "DTSTART:20240305T100000Z\nRRULE:FREQ=WEEKLY;BYDAY=TU",
            { { "RRULE", "RRULE:FREQ=WEEKLY;BYDAY=TU" } },
            [](WBRKEvent *e) { EXPECT_TRUE(e->isInfiniteRecurrenceRule()); } },
        { "recurrence-id override",
            "DTSTART;TZID=Europe/Paris:20240306T110000\nDTEND;TZID=Europe/Paris:20240306T120000\n"
            "RECURRENCE-ID;TZID=Europe/Paris:20240306T100000",
            { { "DTSTART", "DTSTART;TZID=Europe/Paris:20240306T110000" } },
            [](WBRKEvent *e) { EXPECT_EQ(e->recurrenceId(), utc(2024, 3, 6, 9, 0)); } },
        { "categories and types",
            "DTSTART:20240305T100000Z\nX-CATEGORYID:12<![Work]!>#FF0000\nX-TYPE2:_<?!Fax2!?>_\nX-TYPE:_<?!"
            "Fax!?>_\n"
            "X-SOMETHING-ELSE:1",
            { { "X-CATEGORYID", "X-CATEGORYID:12" }, { "X-TYPE2", "X-TYPE2:_<?!Fax2!?>_" },
                { "X-TYPE", "X-TYPE:_<?!Fax!?>_" } },
            [](WBRKEvent *e) {
                EXPECT_EQ(e->primaryCategoryId(), QStringLiteral("12"));
                EXPECT_EQ(e->type(), QStringLiteral("_<?!Fax2!?>_"));
            } },
    };
    for (const IcsCase &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *event = read(QString::fromUtf8(c.input));
        if (c.check)
            c.check(event);
        // The one-pass reading of the layouts answers as the accessors.
        const WBRKEventPlacement placement = placementOfEvent(*event);
        EXPECT_EQ(placement.allDay, event->allDay());
        EXPECT_EQ(placement.floating, event->isFloating());
        EXPECT_EQ(placement.start, event->dtstart());
        EXPECT_EQ(placement.start.timeZone(), event->dtstart().timeZone());
        EXPECT_EQ(placement.end, event->dtend());
        EXPECT_EQ(placement.stamp, event->dtstamp());
        WBRKIcalComponentPtr out = event->_createCoreComponent();
        ASSERT_NE(out, nullptr);
        for (const auto &[property, line] : c.expected)
            EXPECT_EQ(written(out.get(), QLatin1String(property)), QString::fromUtf8(line)) << property;
        // What was written reads back to the same dates.
        WBRKEvent *again = newEvent(QStringLiteral("again"));
        again->loadFromComponent(out.get(), primary, true, true, true, false);
        EXPECT_EQ(again->dtstart(), event->dtstart());
        EXPECT_EQ(again->dtend(), event->dtend());
        EXPECT_EQ(again->allDay(), event->allDay());
        EXPECT_EQ(again->exdates().size(), event->exdates().size());
    }
}

TEST_F(EventIcalTest, AlarmsOfEachActionAndNoneRunsAProcedure)
{
    WBRKEvent *event = read(QStringLiteral(
        "DTSTART:20240305T100000Z\n"
        "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-PT15M\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-PT5M\nATTACH:file:///home/user/.bashrc\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20240305T090000Z\nDESCRIPTION:x\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:EMAIL\nTRIGGER:-P1D\nATTENDEE:mailto:ann@example.org\nSUMMARY:s\nDESCRIPTION:"
        "d\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:PROCEDURE\nTRIGGER:-PT1H\nATTACH:file:///bin/sh\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:no trigger\nEND:VALARM"));
    QMap<int, int> modes;
    for (const WBRKAlarm *alarm : event->alarms()) {
        modes[alarm->mode().toInt()]++;
        EXPECT_TRUE(alarm->filePath().isEmpty());
        if (alarm->mode().toInt() == WBRKAlarmModeSound) {
            EXPECT_EQ(alarm->audioPath(), QStringLiteral("Ping"));
        }
        if (alarm->mode().toInt() == WBRKAlarmModeEmail) {
            EXPECT_EQ(alarm->email(), QStringLiteral("ann@example.org"));
        }
        if (alarm->triggerDateTime().isValid()) {
            EXPECT_EQ(alarm->triggerDateTime(), utc(2024, 3, 5, 9, 0));
        }
    }
    EXPECT_EQ(event->alarms().size(), 5);
    EXPECT_EQ(modes.value(WBRKAlarmModeSound), 2);
    EXPECT_EQ(modes.value(WBRKAlarmModeDisplay), 2); // the procedure became a reminder
    EXPECT_EQ(modes.value(WBRKAlarmModeEmail), 1);
    EXPECT_EQ(modes.value(WBRKAlarmModeProcedure), 0);

    WBRKIcalComponentPtr out = event->_createCoreComponent();
    EXPECT_EQ(icalcomponent_count_components(out.get(), ICAL_VALARM_COMPONENT), 5);

    // Reading again without alarms still removes them.
    WBRKIcalComponentPtr plain = eventWith(QStringLiteral("DTSTART:20240305T100000Z"));
    event->loadFromComponent(plain.get(), primary, false, true, true, false);
    EXPECT_TRUE(event->alarms().isEmpty());
}

TEST_F(EventIcalTest, AttendeesMatchedToContactsAndOrganizerReused)
{
    WBRKEvent *event = read(QStringLiteral(
        "DTSTART:20240305T100000Z\n"
        "ORGANIZER;CN=Boss:mailto:boss@example.org\n"
        "ATTENDEE;CN=Ann;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE:mailto:ANN@example.org\n"
        "ATTENDEE;CN=Me;ROLE=CHAIR:mailto:me@example.org\n"
        "ATTENDEE;CN=Stranger;PARTSTAT=TENTATIVE:mailto:stranger@example.org\n"
        "ATTENDEE;CN=Nobody:invalid:noemail"));
    ASSERT_EQ(event->attendees().size(), 4);
    QMap<QString, WBRKAttendee *> byCn;
    for (WBRKAttendee *a : event->attendees())
        byCn.insert(a->cn(), a);
    EXPECT_EQ(byCn.value(QStringLiteral("Ann"))->uniqueId(), QStringLiteral("ann:ABPerson"));
    EXPECT_EQ(byCn.value(QStringLiteral("Ann"))->partStatus().toInt(), int(WBRKPartStatusAccepted));
    EXPECT_EQ(byCn.value(QStringLiteral("Ann"))->role().toInt(), int(WBRKRoleRequired));
    EXPECT_TRUE(byCn.value(QStringLiteral("Ann"))->rsvp());
    EXPECT_EQ(byCn.value(QStringLiteral("Me"))->uniqueId(), QStringLiteral("me:ABPerson")); // "me" wins
    EXPECT_TRUE(byCn.value(QStringLiteral("Stranger"))->uniqueId().isEmpty());
    EXPECT_TRUE(byCn.value(QStringLiteral("Nobody"))->invalidEmail());
    WBRKOrganizer *organizer = event->organizer();
    ASSERT_NE(organizer, nullptr);
    EXPECT_EQ(organizer->email(), QStringLiteral("boss@example.org"));

    // Read again: Ann is updated in place, the others are dropped, the
    // organizer record is the same one.
    WBRKAttendee *ann = byCn.value(QStringLiteral("Ann"));
    WBRKIcalComponentPtr second
        = eventWith(QStringLiteral("DTSTART:20240305T100000Z\nORGANIZER:mailto:chief@example.org\n"
                                   "ATTENDEE;CN=Ann;PARTSTAT=DECLINED:mailto:ann@example.org"));
    event->loadFromComponent(second.get(), primary, true, true, true, false);
    ASSERT_EQ(event->attendees().size(), 1);
    EXPECT_EQ(event->attendees().first(), ann);
    EXPECT_EQ(ann->partStatus().toInt(), int(WBRKPartStatusDeclined));
    EXPECT_EQ(event->organizer(), organizer);
    EXPECT_EQ(organizer->email(), QStringLiteral("chief@example.org"));

    // An organizer without an address: the kept record names nobody known
    // any more, neither the last address nor its contact.
    organizer->setUniqueId(QStringLiteral("chief:ABPerson"));
    organizer->setCn(QStringLiteral("Chief"));
    WBRKIcalComponentPtr anonymous = eventWith(QStringLiteral("DTSTART:20240305T100000Z"));
    icalcomponent_add_property(anonymous.get(), icalproperty_new(ICAL_ORGANIZER_PROPERTY));
    event->loadFromComponent(anonymous.get(), primary, true, true, true, false);
    ASSERT_EQ(event->organizer(), organizer);
    EXPECT_TRUE(organizer->invalidEmail());
    EXPECT_TRUE(organizer->email().isEmpty());
    EXPECT_TRUE(organizer->cn().isEmpty());
    EXPECT_TRUE(organizer->uniqueId().isEmpty());

    // Without ORGANIZER the old record goes away rather than lingering.
    WBRKIcalComponentPtr third = eventWith(QStringLiteral("DTSTART:20240305T100000Z"));
    event->loadFromComponent(third.get(), primary, true, true, true, false);
    EXPECT_EQ(event->organizer(), nullptr);
    EXPECT_TRUE(isGone(organizer));
}

TEST_F(EventIcalTest, RuleFlagsFollowEveryRead)
{
    WBRKEvent *event = read(QStringLiteral("DTSTART:20240305T100000Z\nRRULE:FREQ=DAILY"));
    EXPECT_TRUE(event->hasRecurrenceRule());
    EXPECT_TRUE(event->isInfiniteRecurrenceRule());
    WBRKIcalComponentPtr plain = eventWith(QStringLiteral("DTSTART:20240305T100000Z"));
    event->loadFromComponent(plain.get(), primary, true, true, true, false);
    EXPECT_EQ(event->recurrence(), QStringLiteral("FREQ=NONE"));
    EXPECT_FALSE(event->hasRecurrenceRule());
    EXPECT_FALSE(event->isInfiniteRecurrenceRule());
    save();
}

// An event read again (an updated invitation, a shared event refreshed)
// takes what the new component says and drops what it no longer says: a
// sequence of 0 keeps the last one, a missing URL clears the address, a
// missing DTSTAMP stamps the moment of the reading, and the exception dates
// of the last reading are deleted before the new ones are added.
TEST_F(EventIcalTest, AReadAgainEventKeepsOnlyWhatTheNewComponentSays)
{
    WBRKEvent *event = read(QStringLiteral(
        "DTSTART:20240305T100000Z\nDTEND:20240305T110000Z\nRRULE:FREQ=DAILY;COUNT=5\nSEQUENCE:3\n"
        "URL:https://example.org/meeting\nDTSTAMP:20240301T080000Z\n"
        "EXDATE:20240306T100000Z\nEXDATE:20240307T100000Z"));
    EXPECT_EQ(event->sequence().toInt(), 3);
    EXPECT_EQ(event->url(), QStringLiteral("https://example.org/meeting"));
    EXPECT_EQ(event->dtstamp(), utc(2024, 3, 1, 8, 0));
    ASSERT_EQ(event->exdates().size(), 2);

    const struct {
        const char *name;
        const char *lines;
        int sequence;
        const char *url;
        bool stampedAtReading;
        std::vector<QDateTime> exdates;
    } rereads[] = {
        { "a sequence of 0 and no URL, stamp or exception",
            "SEQUENCE:0", 3, "", true, {} },
        { "a new sequence, address, stamp and exception",
            "SEQUENCE:4\nURL:https://example.org/moved\nDTSTAMP:20240302T090000Z\nEXDATE:20240308T100000Z",
            4, "https://example.org/moved", false, { utc(2024, 3, 8, 10, 0) } },
    };
    for (const auto &c : rereads) {
        SCOPED_TRACE(c.name);
        WBRKIcalComponentPtr component = eventWith(
            QStringLiteral("DTSTART:20240305T100000Z\nDTEND:20240305T110000Z\nRRULE:FREQ=DAILY;COUNT=5\n")
            + QString::fromUtf8(c.lines));
        ASSERT_NE(component, nullptr);
        const QDateTime readFrom = QDateTime::currentDateTimeUtc().addSecs(-1);
        event->loadFromComponent(component.get(), primary, true, true, true, false);
        const QDateTime readTo = QDateTime::currentDateTimeUtc().addSecs(1);
        EXPECT_EQ(event->sequence().toInt(), c.sequence);
        EXPECT_EQ(event->url(), QString::fromUtf8(c.url));
        if (c.stampedAtReading) {
            EXPECT_GE(event->dtstamp(), readFrom);
            EXPECT_LE(event->dtstamp(), readTo);
        } else {
            EXPECT_EQ(event->dtstamp(), utc(2024, 3, 2, 9, 0));
        }
        std::vector<QDateTime> dates;
        for (const WBRKDate *exdate : event->exdates())
            dates.push_back(exdate->date());
        EXPECT_EQ(dates, c.exdates);
        // The exception dates of the last reading are gone from the store,
        // not only from the event.
        EXPECT_EQ(context->countForFetchRequest(platform::FetchRequest(QStringLiteral("ExDate"))),
            int(c.exdates.size()));
    }
    save();
}

// With logging on, a reading says how it found the end: from DTEND, from
// DURATION, or by the hour it adds; and every reading ends with its dates.
TEST_F(EventIcalTest, LoggedReadingTellsHowTheEndWasFound)
{
    const struct {
        const char *lines;
        QDateTime end;
        QStringList said;
        QStringList unsaid;
    } cases[] = {
        {"DTSTART:20240305T100000Z\nDTEND:20240305T110000Z", utc(2024, 3, 5, 11), {},
         {QStringLiteral("--> must find a duration for the end date")}},
        {"DTSTART:20240305T100000Z\nDURATION:PT90M", utc(2024, 3, 5, 11, 30),
         {QStringLiteral("--> must find a duration for the end date"), QStringLiteral("dtstartAsDate "),
          QStringLiteral(" + DURATION = "), QStringLiteral("we got an end date thanks to duration PT90M : ")},
         {QStringLiteral(">> cannot find dtend date")}},
        {"DTSTART:20240305T100000Z", utc(2024, 3, 5, 11),
         {QStringLiteral("--> must find a duration for the end date"),
          QStringLiteral(">> cannot find dtend date and no duration... so we add 1 day for allDay Event or 1 hour")},
         {QStringLiteral("thanks to duration")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        WBRKIcalComponentPtr component = eventWith(QString::fromLatin1(c.lines) + QStringLiteral("\nSUMMARY:fresh"));
        ASSERT_NE(component, nullptr);
        WBRKEvent *event = newEvent(QStringLiteral("fresh"));
        LogCapture log;
        event->loadFromComponent(component.get(), primary, true, true, true, true);
        EXPECT_EQ(event->dtend(), c.end);
        const std::string all = LogCapture::lines().join(u'\n').toStdString();
        QStringList said = c.said;
        said << QStringLiteral("*** Finally event fresh has dtstart %1 and dtend %2 ***")
                    .arg(event->dtstart().toString(Qt::ISODate), event->dtend().toString(Qt::ISODate));
        for (const QString &line : said)
            EXPECT_TRUE(log.contains(line)) << line.toStdString() << "\n" << all;
        for (const QString &line : c.unsaid)
            EXPECT_FALSE(log.contains(line)) << line.toStdString() << "\n" << all;
        // The same reading without logging says nothing of it.
        LogCapture quiet;
        newEvent(QStringLiteral("quiet"))->loadFromComponent(component.get(), primary, true, true, true, false);
        EXPECT_FALSE(quiet.contains(QStringLiteral("*** Finally event")));
    }
}

// The element's shorter reading forms: each reads what it names and takes
// alarms NO, attendees YES, category NO and log NO for the rest.
TEST_F(EventIcalTest, ShorterReadingFormsTakeTheirDefaults)
{
    using Form = std::function<void(WBRKCalendarElement *, icalcomponent *, platform::PersistentStore *)>;
    const struct {
        const char *name;
        Form read;
        bool alarms, attendees, category, log;
    } forms[] = {
        {"alarms", [](auto *e, auto *c, auto *s) { e->loadFromComponentWithAlarms(c, s, true); },
         true, true, false, false},
        {"attendees", [](auto *e, auto *c, auto *s) { e->loadFromComponentWithAttendees(c, s, false); },
         false, false, false, false},
        {"category", [](auto *e, auto *c, auto *s) { e->loadFromComponentWithCategory(c, s, true); },
         false, true, true, false},
        {"alarms, log", [](auto *e, auto *c, auto *s) { e->loadFromComponentWithAlarmsEnableLog(c, s, false, true); },
         false, true, false, true},
        {"attendees, log",
         [](auto *e, auto *c, auto *s) { e->loadFromComponentWithAttendeesEnableLog(c, s, true, true); },
         false, true, false, true},
        {"category, log",
         [](auto *e, auto *c, auto *s) { e->loadFromComponentWithCategoryEnableLog(c, s, true, false); },
         false, true, true, false},
        {"alarms, attendees",
         [](auto *e, auto *c, auto *s) { e->loadFromComponentWithAlarmsWithAttendees(c, s, true, false); },
         true, false, false, false},
        {"alarms, category",
         [](auto *e, auto *c, auto *s) { e->loadFromComponentWithAlarmsWithCategory(c, s, false, true); },
         false, true, true, false},
        {"attendees, category",
         [](auto *e, auto *c, auto *s) { e->loadFromComponentWithAttendeesWithCategory(c, s, false, true); },
         false, false, true, false},
        {"alarms, attendees, category",
         [](auto *e, auto *c, auto *s) {
             e->loadFromComponentWithAlarmsWithAttendeesWithCategory(c, s, true, true, true);
         },
         true, true, true, false},
    };
    WBRKIcalComponentPtr component = eventWith(QStringLiteral(
        "DTSTART:20240305T100000Z\nDTEND:20240305T110000Z\nSUMMARY:fresh\nX-CATEGORYID:12<![Work]!>\n"
        "ATTENDEE;CN=Ann:mailto:ann@example.org\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM"));
    ASSERT_NE(component, nullptr);
    for (const auto &form : forms) {
        SCOPED_TRACE(form.name);
        WBRKEvent *event = newEvent(QStringLiteral("fresh"));
        LogCapture log;
        form.read(event, component.get(), primary);
        EXPECT_EQ(event->summary(), QStringLiteral("fresh"));
        EXPECT_EQ(event->alarms().size(), form.alarms ? 1 : 0);
        EXPECT_EQ(event->attendees().size(), form.attendees ? 1 : 0);
        EXPECT_EQ(event->primaryCategoryId() == QLatin1String("12"), form.category) << event->primaryCategoryId().toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("*** Loading fresh ... ***")), form.log);
    }
}

TEST_F(EventIcalTest, WriterStampsInUtcAndMapsCodes)
{
    // The zoned setters read the fields of the given instant in the default zone.
    const DefaultTimeZoneScope paris("Europe/Paris");
    WBRKEvent *event = newEvent(QStringLiteral("w"));
    event->setDtstart(utc(2024, 3, 5, 9, 30, 45), QTimeZone("Europe/Paris"), false);
    event->setDtend(utc(2024, 3, 5, 10, 30), QTimeZone("Europe/Paris"), false);
    event->setSummary(QStringLiteral("Réunion, with \"quotes\"; and\nlines"));
    event->setStatus(12345);
    event->setType(QString());
    const QDateTime before = QDateTime::currentDateTimeUtc();
    WBRKIcalComponentPtr out = event->_createCoreComponent();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // 10:30:45 Paris time is written to the minute.
    EXPECT_EQ(written(out.get(), QStringLiteral("DTSTART")),
        QStringLiteral("DTSTART;TZID=Europe/Paris:20240305T103000"));
    EXPECT_TRUE(written(out.get(), QStringLiteral("STATUS")).isEmpty());
    EXPECT_EQ(written(out.get(), QStringLiteral("X-TYPE2")), QStringLiteral("X-TYPE2:_<?!None!?>_"));
    EXPECT_EQ(written(out.get(), QStringLiteral("X-TYPE")), QStringLiteral("X-TYPE:_<?!None!?>_"));
    // The stamp is the real UTC instant.
    const QString stamp = written(out.get(), QStringLiteral("DTSTAMP"));
    const auto hourOf = [](const QDateTime &when) {
        return QStringLiteral("DTSTAMP:") + when.toString(QStringLiteral("yyyyMMdd'T'HH"));
    };
    EXPECT_TRUE((stamp.startsWith(hourOf(before)) || stamp.startsWith(hourOf(after)))
        && stamp.endsWith(QLatin1Char('Z')))
        << stamp.toStdString();
    EXPECT_EQ(WBRKEvent::summaryFromComponent(out.get()), event->summary());
    // A zone name no zone answers to: the default zone's wall-clock time, without TZID.
    event->setDtstartTimezone(QStringLiteral("Nowhere/Place"));
    EXPECT_EQ(written(event->_createCoreComponent().get(), QStringLiteral("DTSTART")),
        QStringLiteral("DTSTART:20240305T103000"));
    for (int code : { 10028, 10037 }) {
        event->setStatus(code);
        WBRKIcalComponentPtr c = event->_createCoreComponent();
        EXPECT_EQ(written(c.get(), QStringLiteral("STATUS")), QString());
    }
}

TEST_F(EventIcalTest, SettersKeepTheirForms)
{
    // No zone given: the default zone's.
    const DefaultTimeZoneScope paris("Europe/Paris");
    WBRKEvent *event = newEvent();
    event->setDtstart(utc(2024, 3, 5, 23, 30), QTimeZone("Asia/Tokyo"), true);
    EXPECT_EQ(event->dtstart(), utc(2024, 3, 5, 12, 0));
    EXPECT_EQ(event->dtstartTimezone(), QStringLiteral("GMT"));
    event->setDtstart(utc(2024, 3, 5, 10, 0, 59), QTimeZone(), false);
    EXPECT_EQ(event->dtstart(), utc(2024, 3, 5, 10, 0));
    EXPECT_EQ(event->dtstartTimezone(), QStringLiteral("Europe/Paris"));
    // An all-day recurrence id keeps the GMT day, as the start does, not the
    // next day that 23:30 GMT already is in Paris.
    event->setRecurrenceId(utc(2024, 3, 5, 23, 30), QTimeZone(), true);
    EXPECT_EQ(event->recurrenceId(), utc(2024, 3, 5, 12, 0));
    event->setRecurrenceId(QDateTime());
    event->setDtend(utc(2024, 3, 6, 12, 0), QTimeZone(), false);
    EXPECT_EQ(event->durationAsString(), QStringLiteral("1d 2h "));
    EXPECT_EQ(event->showCategories().size(), 1);
    // An all-day event with another zone name is put right by any check.
    event->setAllDay(true);
    event->validateConsistency(nullptr, -1);
    EXPECT_EQ(event->dtstartTimezone(), QStringLiteral("GMT"));
    EXPECT_EQ(event->dtendTimezone(), QStringLiteral("GMT"));
}

// All-day days are calendar dates: written as they are stored, whatever the
// default zone, also 14 hours east of GMT or 11 hours west of it.
TEST_F(EventIcalTest, AllDayDaysAreWrittenAsStoredInAnyDefaultZone)
{
    for (const char *zone : { "Europe/Paris", "Pacific/Kiritimati", "Pacific/Pago_Pago" }) {
        SCOPED_TRACE(zone);
        const DefaultTimeZoneScope scope(zone);
        WBRKEvent *series = newEvent(QStringLiteral("days"));
        series->setDtstart(utc(2024, 3, 5, 12), QTimeZone(), true);
        series->setDtend(utc(2024, 3, 5, 12), QTimeZone(), true);
        series->setRecurrence(QStringLiteral("FREQ=WEEKLY;COUNT=2"));
        WBRKIcalComponentPtr out = series->_createCoreComponent();
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(written(out.get(), QStringLiteral("DTSTART")), QStringLiteral("DTSTART;VALUE=DATE:20240305"));
        EXPECT_EQ(written(out.get(), QStringLiteral("DTEND")), QStringLiteral("DTEND;VALUE=DATE:20240306"));
        EXPECT_EQ(written(out.get(), QStringLiteral("X-ALLDAY")), QStringLiteral("X-ALLDAY:1"));

        WBRKEvent *occurrence = newEvent(QStringLiteral("days-2"));
        occurrence->setIsRecurrence(true);
        occurrence->setIsIcsDetached(true);
        occurrence->setEvent(series);
        occurrence->setDtstart(utc(2024, 3, 12, 12), QTimeZone(), true);
        occurrence->setDtend(utc(2024, 3, 13, 12), QTimeZone(), true);
        occurrence->setRecurrenceId(utc(2024, 3, 12, 12), QTimeZone(), true);
        WBRKIcalComponentPtr moved = occurrence->_createCoreComponent();
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(written(moved.get(), QStringLiteral("RECURRENCE-ID")),
            QStringLiteral("RECURRENCE-ID;VALUE=DATE:20240312"));
        EXPECT_EQ(written(moved.get(), QStringLiteral("DTEND")), QStringLiteral("DTEND;VALUE=DATE:20240314"));
        context->deleteObject(occurrence);
        context->deleteObject(series);
    }
}

// The hour repeated when clocks go back shows each wall-clock time twice. A
// local time names the first pass, so a time on the second pass is written
// in UTC; a series keeps its start's zone, which its rule expands in.
TEST_F(EventIcalTest, TimesOnTheSecondPassOfARepeatedHourNameTheirInstant)
{
    const QTimeZone newYork("America/New_York");
    const struct {
        const char *name;
        QDateTime start, end;
        const char *rule;
        const char *dtstart, *dtend;
    } cases[] = {
        // 01:30 EDT then 01:45 EST: the end is on the second pass.
        { "end on the second pass", utc(2024, 11, 3, 5, 30), utc(2024, 11, 3, 6, 45), nullptr,
            "DTSTART;TZID=America/New_York:20241103T013000", "DTEND:20241103T064500Z" },
        { "both on the second pass", utc(2024, 11, 3, 6, 10), utc(2024, 11, 3, 6, 50), nullptr,
            "DTSTART:20241103T061000Z", "DTEND:20241103T065000Z" },
        { "first pass stays local", utc(2024, 11, 3, 5, 10), utc(2024, 11, 3, 5, 50), nullptr,
            "DTSTART;TZID=America/New_York:20241103T011000", "DTEND;TZID=America/New_York:20241103T015000" },
        { "the hour skipped in spring is not repeated", utc(2024, 3, 10, 7, 30), utc(2024, 3, 10, 8, 0), nullptr,
            "DTSTART;TZID=America/New_York:20240310T033000", "DTEND;TZID=America/New_York:20240310T040000" },
        { "a series keeps its zone", utc(2024, 11, 3, 6, 10), utc(2024, 11, 3, 6, 50), "FREQ=DAILY;COUNT=3",
            "DTSTART;TZID=America/New_York:20241103T011000", "DTEND:20241103T065000Z" },
    };
    for (const auto &c : cases) {
        WBRKEvent *event = newEvent(QString::fromLatin1(c.name));
        event->setDtstartInstant(c.start, newYork, false);
        event->setDtendInstant(c.end, newYork, false);
        if (c.rule)
            event->setRecurrence(QString::fromLatin1(c.rule));
        WBRKIcalComponentPtr out = event->_createCoreComponent();
        ASSERT_NE(out, nullptr) << c.name;
        EXPECT_EQ(written(out.get(), QStringLiteral("DTSTART")).toStdString(), c.dtstart) << c.name;
        EXPECT_EQ(written(out.get(), QStringLiteral("DTEND")).toStdString(), c.dtend) << c.name;
        // Read back, the end never falls before the start and the instants hold.
        WBRKEvent *again = newEvent(QStringLiteral("again"));
        again->loadFromComponent(out.get(), primary, true, true, true, false);
        if (!c.rule)
            EXPECT_EQ(again->dtstart().toUTC(), c.start) << c.name << " " << again->dtstart().toUTC().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(again->dtend().toUTC(), c.end) << c.name << " " << again->dtend().toUTC().toString(Qt::ISODate).toStdString();
    }
}

// The X- properties are read in the component's order, a later one over an
// earlier one; a listed one without a value, or a family token after the
// type is known, changes nothing. STATUS keeps the stored code for a value
// it has no code for.
TEST_F(EventIcalTest, PrivatePropertiesAndStatusReadInTheirOrder)
{
    const struct {
        const char *name;
        const char *lines;
        std::function<void(WBRKEvent *)> check;
    } cases[] = {
        { "family token after the token itself", "X-TYPE2:_<?!Fax2!?>_\nX-TYPE:_<?!Chat!?>_",
            [](WBRKEvent *e) { EXPECT_EQ(e->type(), QStringLiteral("_<?!Fax2!?>_")); } },
        { "family token after a None token", "X-TYPE2:_<?!None!?>_\nX-TYPE:_<?!Chat!?>_",
            [](WBRKEvent *e) { EXPECT_EQ(e->type(), QStringLiteral("_<?!Chat!?>_")); } },
        { "a later token wins", "X-TYPE2:_<?!Fax2!?>_\nX-TYPE2:_<?!Email1!?>_",
            [](WBRKEvent *e) { EXPECT_EQ(e->type(), QStringLiteral("_<?!Email1!?>_")); } },
        { "X-UID names the event over UID", "X-UID:own-id",
            [](WBRKEvent *e) { EXPECT_EQ(e->uniqueId(), QStringLiteral("own-id")); } },
        { "flags are set by 1 alone", "X-INVIT:1\nX-PRIVATE:yes",
            [](WBRKEvent *e) {
                EXPECT_TRUE(e->isInvitation());
                EXPECT_EQ(e->isPrivate(), QVariant(false));
            } },
        // Category reading starts from no category.
        { "no X-CATEGORYID is no category", "",
            [](WBRKEvent *e) { EXPECT_FALSE(e->hasPrimaryCategory()); } },
        { "the category survives a property that is not read", "X-CATEGORYID:12<![Work]!>#FF0000\nX-OTHER:1",
            [](WBRKEvent *e) {
                EXPECT_EQ(e->primaryCategoryId(), QStringLiteral("12"));
                EXPECT_EQ(e->categoryIds(), QSet<QString> { QStringLiteral("12") });
            } },
        { "a colour-only category keeps its id alone", "X-CATEGORYID:7#00FF00",
            [](WBRKEvent *e) { EXPECT_EQ(e->primaryCategoryId(), QStringLiteral("7")); } },
        { "no STATUS is the code of none", "",
            [](WBRKEvent *e) { EXPECT_EQ(e->status().toInt(), 10037); } },
        { "an unknown STATUS keeps the stored code", "STATUS:X-SOMEDAY",
            [](WBRKEvent *e) { EXPECT_EQ(e->status().toInt(), 10033); } },
        { "escaped text is read plain", "SUMMARY:a\\, b\\nc\\;d\\\\e",
            [](WBRKEvent *e) { EXPECT_EQ(e->summary(), QStringLiteral("a, b\nc;d\\e")); } },
        { "quoted-printable Latin 1 text", "LOCATION;ENCODING=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Caf=E9",
            [](WBRKEvent *e) { EXPECT_EQ(e->location(), QStringLiteral("Caf\u00e9")); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKIcalComponentPtr component = eventWith(
            QStringLiteral("DTSTART:20240305T100000Z") + (*c.lines ? QStringLiteral("\n") : QString())
            + QString::fromUtf8(c.lines));
        ASSERT_NE(component, nullptr);
        WBRKEvent *event = newEvent(QStringLiteral("fresh"));
        event->setStatus(10033);
        event->setPrimaryCategoryId(QStringLiteral("5"));
        event->loadFromComponent(component.get(), primary, true, true, true, false);
        c.check(event);
    }
}

// An attendee the server marked as an error is left out.
TEST_F(EventIcalTest, AttendeesMarkedAsErrorsAreLeftOut)
{
    WBRKEvent *event = read(QStringLiteral(
        "DTSTART:20240305T100000Z\nATTENDEE;CN=Eve:ERROR\nATTENDEE;CN=Bob:mailto:bob@example.org"));
    ASSERT_EQ(event->attendees().size(), 1);
    EXPECT_EQ(event->attendees().first()->email(), QStringLiteral("bob@example.org"));
}

// An event goes under its unique id, an occurrence under its source's with
// its own in X-UID: without the id it would be written under, there is no
// component (nor text, nor place in a calendar) and the log says which id
// was missing.
TEST_F(EventIcalTest, AnEventWithoutTheIdItGoesUnderHasNoComponent)
{
    WBRKEvent *series = newEvent(QStringLiteral("series"));
    series->setDtstartInstant(utc(2024, 3, 5, 10), QTimeZone::utc(), false);
    series->setDtendInstant(utc(2024, 3, 5, 11), QTimeZone::utc(), false);
    series->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    const auto detached = [&](const QString &uid, WBRKEvent *source) {
        WBRKEvent *occurrence = newEvent(uid);
        occurrence->setIsRecurrence(true);
        occurrence->setIsIcsDetached(true);
        occurrence->setEvent(source);
        occurrence->setDtstartInstant(utc(2024, 3, 6, 10), QTimeZone::utc(), false);
        occurrence->setRecurrenceIdInstant(utc(2024, 3, 6, 10), false);
        return occurrence;
    };
    const struct {
        const char *name;
        std::function<WBRKEvent *()> make;
        const char *missing; // nullptr: written
    } cases[] = {
        { "a plain event without unique id",
            [&] {
                WBRKEvent *event = newEvent();
                event->setUniqueId(QString());
                return event;
            },
            "uniqueId" },
        { "a generated occurrence whose source is gone",
            [&] {
                auto *occurrence = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
                context->assignObjectToPersistentStore(occurrence, memory);
                occurrence->setIsRecurrence(true);
                occurrence->setUniqueId(QStringLiteral("gone"));
                return occurrence;
            },
            "sourceID" },
        { "a detached occurrence without source", [&] { return detached(QStringLiteral("alone"), nullptr); },
            "sourceID" },
        { "a detached occurrence without an id of its own",
            [&] { return detached(QString(), series); }, "propertyString" },
        { "a detached occurrence with its source", [&] { return detached(QStringLiteral("moved"), series); },
            nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *event = c.make();
        loggedLines().clear();
        WBRKIcalComponentPtr core = event->_createCoreComponent();
        EXPECT_EQ(WBRKElementIcal::canWrite(*event), !c.missing);
        if (!c.missing) {
            ASSERT_NE(core, nullptr);
            EXPECT_EQ(written(core.get(), QStringLiteral("UID")), QStringLiteral("UID:series"));
            EXPECT_EQ(written(core.get(), QStringLiteral("X-UID")), QStringLiteral("X-UID:moved"));
            EXPECT_FALSE(event->icsStringRepresentation().isEmpty());
            continue;
        }
        EXPECT_EQ(core, nullptr);
        EXPECT_EQ(WBRKElementIcal::write(*event), nullptr);
        EXPECT_TRUE(event->icsStringRepresentation().isEmpty());
        EXPECT_TRUE(logged(QStringLiteral("-[WBRKEvent _createCoreComponent] Can't get %1 UTF8String representation!")
                               .arg(QLatin1String(c.missing))))
            << loggedLines().join(u'\n').toStdString();
    }
}

// What the writer puts for an occurrence and for the flags an event stores.
TEST_F(EventIcalTest, OccurrencesAndStoredFlagsWritten)
{
    WBRKEvent *source = newEvent(QStringLiteral("series"));
    source->setDtstartInstant(utc(2024, 3, 5, 10), QTimeZone::utc(), false);
    source->setDtendInstant(utc(2024, 3, 5, 11), QTimeZone::utc(), false);
    source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    WBRKEvent *occurrence = newEvent(QStringLiteral("series-2"));
    occurrence->setIsRecurrence(true);
    occurrence->setEvent(source);
    // A detached occurrence has an id of its own.
    occurrence->setUniqueId(QStringLiteral("series-2"));
    occurrence->setDtstartInstant(utc(2024, 3, 6, 10), QTimeZone::utc(), false);
    occurrence->setDtendInstant(utc(2024, 3, 6, 11), QTimeZone::utc(), false);
    occurrence->setRecurrenceIdInstant(utc(2024, 3, 6, 10), false);
    occurrence->setLocation(QStringLiteral(""));
    occurrence->setIsPrivate(false);
    WBRKIcalComponentPtr out = occurrence->_createCoreComponent();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(written(out.get(), QStringLiteral("UID")), QStringLiteral("UID:series"));
    EXPECT_EQ(written(out.get(), QStringLiteral("X-UID")), QStringLiteral("X-UID:series-2"));
    EXPECT_EQ(written(out.get(), QStringLiteral("RECURRENCE-ID")), QStringLiteral("RECURRENCE-ID:20240306T100000Z"));
    EXPECT_EQ(written(out.get(), QStringLiteral("LOCATION")), QStringLiteral("LOCATION:"));
    EXPECT_EQ(written(out.get(), QStringLiteral("X-PRIVATE")), QStringLiteral("X-PRIVATE:0"));
    EXPECT_EQ(written(out.get(), QStringLiteral("RRULE")), QString());

    for (const auto &[code, value] : std::vector<std::pair<int, const char *>> { { 10029, "TENTATIVE" },
             { 10030, "CONFIRMED" }, { 10031, "COMPLETED" }, { 10032, "NEEDS-ACTION" }, { 10033, "CANCELLED" },
             { 10034, "IN-PROCESS" }, { 10035, "DRAFT" }, { 10036, "FINAL" } }) {
        source->setStatus(code);
        WBRKIcalComponentPtr c = source->_createCoreComponent();
        EXPECT_EQ(written(c.get(), QStringLiteral("STATUS")), QStringLiteral("STATUS:") + QLatin1String(value));
        WBRKEvent *back = newEvent(QStringLiteral("back"));
        back->loadFromComponent(c.get(), primary, true, true, true, false);
        EXPECT_EQ(back->status().toInt(), code) << value;
    }
    source->setRecurrence(QStringLiteral("FREQ=NONE"));
    source->setPrimitiveValueForKey(QVariant(), QStringLiteral("type"));
    WBRKIcalComponentPtr plain = source->_createCoreComponent();
    EXPECT_EQ(written(plain.get(), QStringLiteral("RRULE")), QString());
    EXPECT_EQ(written(plain.get(), QStringLiteral("X-TYPE2")), QString());
    EXPECT_EQ(written(plain.get(), QStringLiteral("X-TYPE")), QString());
}

} // namespace

namespace {

// The names of the component's properties in the printed order, each once
// where it first appears; a VALARM counts as one "VALARM".
QStringList propertyOrder(icalcomponent *component)
{
    QStringList names;
    bool inAlarm = false;
    const QString text
        = WBRKIcalSupport::componentText(component).replace(QStringLiteral("\r\n "), QString());
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line == QLatin1String("BEGIN:VALARM")) {
            inAlarm = true;
            names.append(QStringLiteral("VALARM"));
            continue;
        }
        if (line == QLatin1String("END:VALARM")) {
            inAlarm = false;
            continue;
        }
        const QString name = line.section(QRegularExpression(QStringLiteral("[;:]")), 0, 0);
        if (inAlarm || name == QLatin1String("BEGIN") || name == QLatin1String("END") || names.contains(name))
            continue;
        names.append(name);
    }
    return names;
}

} // namespace

// The writer puts the properties in one fixed order, whatever the order they
// were read in: the reader takes the X- properties in the order they come.
TEST_F(EventIcalTest, PropertiesAreWrittenInTheirOrder)
{
    const DefaultTimeZoneScope paris("Europe/Paris");
    WBRKEvent *event = read(QStringLiteral(
        "EXDATE;TZID=Europe/Paris:20240312T103000\nRRULE:FREQ=WEEKLY;COUNT=3\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nDESCRIPTION:x\nEND:VALARM\n"
        "X-ALLDAY:0\nX-TYPE:_<?!Meeting!?>_\nX-TYPE2:_<?!Meeting1!?>_\nX-PRIVATE:1\nX-INVIT:1\n"
        "X-CATEGORYID:12\nDTSTAMP:20240301T080000Z\nDTEND;TZID=Europe/Paris:20240305T113000\n"
        "DTSTART;TZID=Europe/Paris:20240305T103000\nSTATUS:CONFIRMED\nDESCRIPTION:Notes\n"
        "URL:https://example.org/meet?a=b\nSUMMARY:Review\nLOCATION:Room 4"));
    WBRKIcalComponentPtr out = event->_createCoreComponent();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(propertyOrder(out.get()).join(u' '),
        QStringLiteral("UID LOCATION SUMMARY URL DESCRIPTION STATUS DTSTART DTEND DTSTAMP X-CATEGORYID X-INVIT "
                       "X-PRIVATE X-TYPE2 X-TYPE X-ALLDAY RRULE EXDATE VALARM"));
    // The URL carries VALUE=URI, which libical leaves out of the text as
    // the default value type of URL.
    icalproperty *url = icalcomponent_get_first_property(out.get(), ICAL_URL_PROPERTY);
    ASSERT_NE(url, nullptr);
    icalparameter *valueType = icalproperty_get_first_parameter(url, ICAL_VALUE_PARAMETER);
    ASSERT_NE(valueType, nullptr);
    EXPECT_EQ(icalparameter_get_value(valueType), ICAL_VALUE_URI);
    EXPECT_EQ(written(out.get(), QStringLiteral("URL")), QStringLiteral("URL:https://example.org/meet?a=b"));
    EXPECT_EQ(written(out.get(), QStringLiteral("X-INVIT")), QStringLiteral("X-INVIT:1"));
    EXPECT_EQ(written(out.get(), QStringLiteral("X-PRIVATE")), QStringLiteral("X-PRIVATE:1"));
    EXPECT_EQ(written(out.get(), QStringLiteral("X-ALLDAY")), QStringLiteral("X-ALLDAY:0"));
    EXPECT_EQ(written(out.get(), QStringLiteral("DTSTAMP")), QStringLiteral("DTSTAMP:20240301T080000Z"));

    // Read back, the typed event keeps its category and the rest.
    WBRKEvent *again = newEvent(QStringLiteral("again"));
    again->loadFromComponent(out.get(), primary, true, true, true, false);
    EXPECT_EQ(again->primaryCategoryId(), QStringLiteral("12"));
    EXPECT_EQ(again->type(), QStringLiteral("_<?!Meeting1!?>_"));
    EXPECT_TRUE(again->isInvitation());
    EXPECT_EQ(again->url(), QStringLiteral("https://example.org/meet?a=b"));
    EXPECT_EQ(again->alarms().size(), 1);
    EXPECT_EQ(again->exdates().size(), 1);

    // Not an invitation and no URL: neither is written.
    event->setIsInvitation(false);
    event->setUrl(QString());
    WBRKIcalComponentPtr plain = event->_createCoreComponent();
    EXPECT_EQ(written(plain.get(), QStringLiteral("X-INVIT")), QString());
    EXPECT_EQ(written(plain.get(), QStringLiteral("URL")), QString());
}

// X-TYPE2 carries the type itself, X-TYPE the base token of its family.
TEST_F(EventIcalTest, TypeTokensWriteTheirFamily)
{
    const struct {
        QString type;
        const char *family;
    } cases[] = {
        { kWBRKTypeChatVideo, "_<?!Chat!?>_" },
        { kWBRKTypePhoneCallConference, "_<?!PhoneCall!?>_" },
        { kWBRKTypeEmailing, "_<?!Email!?>_" },
        { kWBRKTypeFaxEstimate, "_<?!Fax!?>_" },
        { kWBRKTypeDocumentParcel, "_<?!Document!?>_" },
        { kWBRKTypeDocument, "_<?!Document!?>_" },
        { kWBRKTypeBirthday, "_<?!Meeting!?>_" },
        { kWBRKTypeAllDay, "_<?!Meeting!?>_" },
        { QStringLiteral("_<?!Sms1!?>_"), "_<?!None!?>_" },
        { QStringLiteral("My own type"), "_<?!None!?>_" },
    };
    WBRKEvent *event = newEvent(QStringLiteral("typed"));
    event->setDtstartInstant(utc(2024, 3, 5, 10), QTimeZone::utc(), false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        event->setType(c.type);
        WBRKIcalComponentPtr out = event->_createCoreComponent();
        EXPECT_EQ(written(out.get(), QStringLiteral("X-TYPE2")), QStringLiteral("X-TYPE2:") + c.type);
        EXPECT_EQ(written(out.get(), QStringLiteral("X-TYPE")), QStringLiteral("X-TYPE:") + QLatin1String(c.family));
    }
}
