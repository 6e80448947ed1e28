// Which of our events go to peers under the sharing settings.

#include "SharingFixture.h"
#include "WBRKElementIcal.h"

#include "WABSHIcs.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/SharedDayMoments.h"

#include <algorithm>

TEST(HalvernShareFilterTest, PeriodCategoriesAndPrivacyDecideWhatIsShared)
{
    WBRKEventManager store;
    WABHalvernPeer peer(QStringLiteral("filter-peer"));
    WABHalvernExchange exchange(&peer);
    const QDateTime now(QDate(2030, 5, 6), QTime(12, 0));
    int period = -1;
    std::optional<QSet<QString>> categories;
    exchange.sources().localEventManager = [&] { return &store; };
    exchange.sources().now = [&] { return now; };
    exchange.sources().sharedEventPeriod = [&] { return period; };
    exchange.sources().sharedEventCategoryIds = [&] { return categories; };
    const auto at = [](const QDateTime &start) {
        return QStringLiteral("DTSTART:%1\nDTEND:%2").arg(start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")),
            start.addSecs(3600).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    };
    WBRKEvent *tomorrow = insertEvent(store, QStringLiteral("UID:tomorrow\nSUMMARY:Tomorrow\n") + at(now.addDays(1)));
    WBRKEvent *nextWeek = insertEvent(store, QStringLiteral("UID:week\nSUMMARY:Next week\n") + at(now.addDays(7)));
    WBRKEvent *secret = insertEvent(store, QStringLiteral("UID:secret\nSUMMARY:Secret\n") + at(now.addDays(1)));
    secret->setIsPrivate(1);
    ASSERT_TRUE(store.saveToArchive());

    struct Case
    {
        const char *name;
        int shareAll, byPeriod, byCategory, period;
        std::optional<QSet<QString>> categories;
        bool tomorrowShared, nextWeekShared;
    };
    const QList<Case> cases{
        {"everything, whatever the filters say", 0, 1, 1, 1, QSet<QString>{QStringLiteral("work")}, true, true},
        {"the day after today", 1, 1, 0, 1, std::nullopt, true, false},
        {"the period box off", 1, 0, 0, 1, std::nullopt, true, true},
        {"no period chosen", 1, 1, 0, -1, std::nullopt, true, true},
        {"only No Category: events without categories", 1, 0, 1, -1, QSet<QString>{QStringLiteral("0")}, true, true},
        {"a category they lack", 1, 0, 1, -1, QSet<QString>{QStringLiteral("work")}, false, false},
        {"categories box on, no set (all)", 1, 0, 1, -1, std::nullopt, true, true},
    };
    for (const Case &c : cases) {
        testDefaults().setInteger(c.shareAll, WABHalvernDefaults::sharing.shareAllIndex);
        testDefaults().setInteger(c.byPeriod, WABHalvernDefaults::filterByPeriod);
        testDefaults().setInteger(c.byCategory, WABHalvernDefaults::filterByCategory);
        period = c.period;
        categories = c.categories;
        EXPECT_EQ(exchange.isShared(tomorrow), c.tomorrowShared) << c.name;
        EXPECT_EQ(exchange.isShared(nextWeek), c.nextWeekShared) << c.name;
        EXPECT_FALSE(exchange.isShared(secret)) << c.name;
        const QByteArray answer = exchange.sharedCalendarData();
        EXPECT_EQ(answer.contains("UID:tomorrow"), c.tomorrowShared) << c.name;
        EXPECT_EQ(answer.contains("UID:week"), c.nextWeekShared) << c.name;
        EXPECT_FALSE(answer.contains("UID:secret")) << c.name;
    }
    testDefaults().setInteger(0, WABHalvernDefaults::sharing.shareAllIndex);
}

// An all-day event is shared on its own day, also more than twelve hours
// from GMT, where the stored form of its day (12:00 GMT) lies in another
// local day.
TEST(HalvernShareFilterTest, AnAllDayEventIsSharedOnItsDayInEveryZone)
{
    for (const SharedDayMoment &z : kSharedDayMoments) {
        WBRKEventManager store;
        WABHalvernPeer peer(QStringLiteral("day-peer"));
        WABHalvernExchange exchange(&peer);
        const QDateTime now = z.at();
        int period = 0;
        exchange.sources().localEventManager = [&] { return &store; };
        exchange.sources().now = [&] { return now; };
        exchange.sources().sharedEventPeriod = [&] { return period; };
        WBRKEvent *today = insertEvent(store, QStringLiteral("UID:today\nSUMMARY:Fair\n"
                                                             "DTSTART;VALUE=DATE:20300506\nDTEND;VALUE=DATE:20300507"));
        ASSERT_TRUE(today && today->allDay());
        testDefaults().setInteger(1, WABHalvernDefaults::sharing.shareAllIndex);
        testDefaults().setInteger(1, WABHalvernDefaults::filterByPeriod);
        for (int day : {0, 1}) {
            period = day;
            EXPECT_EQ(exchange.isShared(today), day == 0) << z.zone << " " << day;
        }
    }
    testDefaults().setInteger(0, WABHalvernDefaults::sharing.shareAllIndex);
    testDefaults().setInteger(0, WABHalvernDefaults::filterByPeriod);
}

TEST(HalvernShareFilterTest, EachSourceIsSentAheadOfItsDetachedOccurrences)
{
    WBRKEventManager store;
    WABHalvernPeer peer(QStringLiteral("order-peer"));
    WABHalvernExchange exchange(&peer);
    exchange.sources().localEventManager = [&] { return &store; };
    // The occurrence is made first, so that the store lists it first.
    WBRKEvent *moved = insertEvent(store, QStringLiteral("UID:weekly\nSUMMARY:Moved\nRECURRENCE-ID:20300513T090000Z\n"
                                                         "DTSTART:20300514T090000Z\nDTEND:20300514T100000Z"));
    WBRKEvent *weekly = insertEvent(store, QStringLiteral("UID:weekly\nSUMMARY:Weekly\nRRULE:FREQ=WEEKLY\n"
                                                          "DTSTART:20300506T090000Z\nDTEND:20300506T100000Z"));
    ASSERT_TRUE(moved && weekly);
    moved->setUniqueId(QStringLiteral("weekly-moved"));
    moved->setIsRecurrence(true);
    moved->setIsIcsDetached(true);
    weekly->addRecureventsObject(moved);
    ASSERT_TRUE(store.saveToArchive());

    const QByteArray answer = exchange.sharedCalendarData();
    const qsizetype source = answer.indexOf("SUMMARY:Weekly");
    const qsizetype occurrence = answer.indexOf("SUMMARY:Moved");
    ASSERT_GE(source, 0);
    ASSERT_GE(occurrence, 0);
    EXPECT_LT(source, occurrence);
}

// The answer, written an event at a time, is the text the whole calendar
// gives: the zones the events' own files defined ahead of the events, and
// every alarm a display alarm.
TEST(HalvernShareFilterTest, AnswerIsTheTextOfTheWholeCalendar)
{
    WBRKEventManager store;
    WABHalvernPeer peer(QStringLiteral("text-peer"));
    WABHalvernExchange exchange(&peer);
    exchange.sources().localEventManager = [&] { return &store; };
    QList<WBRKEvent *> events{
        insertEvent(store, QStringLiteral("UID:plain\nSUMMARY:Plain\nDTSTART:20300506T090000Z\nDTEND:20300506T100000Z")),
        insertEvent(store, QStringLiteral("UID:alarmed\nSUMMARY:Alarmed\nDTSTART:20300506T110000Z\nDTEND:20300506T120000Z\n"
                                          "BEGIN:VALARM\nACTION:PROCEDURE\nATTACH:file:///bin/sh\nTRIGGER:-PT5M\nEND:VALARM")),
    };
    const QByteArray zoned = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Office Zone\r\nBEGIN:STANDARD\r\n"
                             "DTSTART:19700101T000000\r\nTZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\nTZNAME:OST\r\n"
                             "END:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:zoned\r\nSUMMARY:Zoned\r\n"
                             "DTSTART;TZID=Office Zone:20300507T100000\r\nDTEND;TZID=Office Zone:20300507T110000\r\n"
                             "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const WBRKIcalComponentPtr root(icalparser_parse_string(zoned.constData()));
    auto *event = store.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    store.managedObjectContext()->assignObjectToPersistentStore(event, store.primaryStore());
    WBRKElementIcal::read(*event, root.get(), store.primaryStore());
    events.append(event);
    ASSERT_FALSE(event->timezoneDefinitionsToWrite().isEmpty()) << "the case reads as meant";
    ASSERT_TRUE(store.saveToArchive());

    const QByteArray answer = exchange.sharedCalendarData();
    // The whole calendar of the same events in the order of the answer.
    std::sort(events.begin(), events.end(), [&](const WBRKEvent *a, const WBRKEvent *b) {
        return answer.indexOf("UID:" + a->uniqueId().toUtf8()) < answer.indexOf("UID:" + b->uniqueId().toUtf8());
    });
    const WBRKIcalComponentPtr whole = store.calendarWithEvents(events);
    EXPECT_EQ(answer, WABSHIcs::alarmsMadeDisplay(whole.get()));
    EXPECT_EQ(answer.count("BEGIN:VTIMEZONE"), 1);
    EXPECT_EQ(answer.count("BEGIN:VEVENT"), 3);
    EXPECT_LT(answer.indexOf("BEGIN:VTIMEZONE"), answer.indexOf("BEGIN:VEVENT"));
    EXPECT_FALSE(answer.contains("ACTION:PROCEDURE"));
    EXPECT_TRUE(answer.endsWith("END:VCALENDAR\r\n"));
}
