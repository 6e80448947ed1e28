// Events moved to another day in the calendar views.

#include "DefaultZoneScope.h"
#include "WABEventCalendarCreation.h"
#include "WABEventCreation.h"
#include "WABEventInsertion.h"
#include "WABEventMoves.h"

#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/testmain/ZoneAndLocale.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class EventsModuleMoves : public ::testing::Test
{
protected:
    WBRKEvent *add(const QString &summary, const QDateTime &start)
    {
        auto *context = store.managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, store.primaryStore());
        event->setSummary(summary);
        event->setDtstart(start, QTimeZone::systemTimeZone(), false);
        event->setDtend(start.addSecs(3600), QTimeZone::systemTimeZone(), false);
        return event;
    }
    WBRKEventManager store;
};

} // namespace

// A timed event in the system's zone, as the calendars make one.
WBRKEvent *addTimedEvent(WBRKEventManager &store, const QDateTime &start, const QTimeZone &zone)
{
    auto *context = store.managedObjectContext();
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(event, store.primaryStore());
    event->setDtstart(start, zone, false);
    event->setDtend(start.addSecs(3600), zone, false);
    return event;
}

TEST(EventsModuleMonthMoves, DayShiftTable)
{
    testsupport::ZoneScope machine("UTC");
    DefaultZoneScope shown{QTimeZone::utc()};
    WBRKEventManager store;
    struct Case
    {
        QDate target;
        int days;
    };
    const QDateTime tenOnTheThird(QDate(2026, 3, 3), QTime(10, 0), QTimeZone::utc());
    WBRKEvent *event = addTimedEvent(store, tenOnTheThird, QTimeZone::utc());
    for (const Case &c : {Case{QDate(2026, 3, 5), 2}, Case{QDate(2026, 3, 1), -2}, Case{QDate(2026, 3, 3), 0},
                          Case{QDate(2026, 4, 3), 31}})
        EXPECT_EQ(WABEventInsertion::dayShift(event, c.target), c.days) << c.target.toString().toStdString();
}

// A move counts and adds its days where the calendars show the event: a
// timed event in the default zone the user chose (not the machine's), over
// a clock change at the same time of day, a floating event on its own
// wall-clock day.
TEST(EventsModuleMonthMoves, DaysAreCountedAndAddedInTheZoneTheEventIsShownIn)
{
    testsupport::ZoneScope machine("UTC");
    struct Case
    {
        const char *name;
        QByteArray shownZone;
        bool floating;
        QDateTime start; // a floating start is its wall clock, stored as GMT
        QDate target;
        int days;
        QDateTime movedStart;
    };
    const QTimeZone tokyo("Asia/Tokyo");
    const QTimeZone paris("Europe/Paris");
    const QTimeZone gmt = QTimeZone::utc();
    const QList<Case> cases{
        {"early on the 4th in Tokyo, the 3rd in GMT", "Asia/Tokyo", false,
         QDateTime(QDate(2026, 3, 4), QTime(5, 0), tokyo), QDate(2026, 3, 6), 2,
         QDateTime(QDate(2026, 3, 6), QTime(5, 0), tokyo)},
        {"over the spring clock change in Paris", "Europe/Paris", false,
         QDateTime(QDate(2026, 3, 27), QTime(10, 0), paris), QDate(2026, 3, 30), 3,
         QDateTime(QDate(2026, 3, 30), QTime(10, 0), paris)},
        {"a floating late evening, shown in Tokyo", "Asia/Tokyo", true,
         QDateTime(QDate(2026, 3, 3), QTime(23, 30), gmt), QDate(2026, 3, 5), 2,
         QDateTime(QDate(2026, 3, 5), QTime(23, 30), gmt)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DefaultZoneScope shown{QTimeZone(c.shownZone)};
        WBRKEventManager store;
        WBRKEvent *event = addTimedEvent(store, c.start, QTimeZone(c.shownZone));
        if (c.floating) {
            event->setDtstartTimezone({});
            event->setDtendTimezone({});
            ASSERT_TRUE(event->isFloating());
        }
        const int days = WABEventInsertion::dayShift(event, c.target);
        EXPECT_EQ(days, c.days);
        ASSERT_NE(WABEventMoves::moveByDays(&store, event, days, WABEventMoves::Scope::OnlyThis, {}), nullptr);
        EXPECT_EQ(event->dtstart().toUTC(), c.movedStart.toUTC());
        EXPECT_EQ(event->dtstart().secsTo(event->dtend()), 3600) << "the length is kept";
    }
}

// East of GMT an all-day event's noon GMT is the next local morning: the
// move still counts from its own day.
TEST_F(EventsModuleMoves, AnAllDayDropEastOfGmtKeepsItsDay)
{
    testsupport::ZoneScope zone("Pacific/Kiritimati"); // UTC+14
    WBRKEvent *holiday = add(QStringLiteral("holiday"), QDateTime());
    holiday->setAllDay(true);
    holiday->setDtstart(QDateTime(QDate(2026, 3, 3), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc(), true);
    holiday->setDtend(QDateTime(QDate(2026, 3, 3), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc(), true);
    const int days = WABEventInsertion::dayShift(holiday, QDate(2026, 3, 5));
    EXPECT_EQ(days, 2);
    ASSERT_NE(WABEventMoves::moveByDays(&store, holiday, days, WABEventMoves::Scope::OnlyThis, {}), nullptr);
    EXPECT_EQ(holiday->dtstart().toUTC(), QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(holiday->dtend().toUTC().date(), QDate(2026, 3, 5));
}

TEST_F(EventsModuleMoves, OnlyThisEventDetachesWithANewUniqueId)
{
    WBRKEvent *source = add(QStringLiteral("standup"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    source->setHasRecurrenceRule(true);
    source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    auto *attendee = store.managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    store.managedObjectContext()->assignObjectToPersistentStore(attendee, store.primaryStore());
    attendee->setEvent(source);
    store.resetRecurrenceForEvent(source);
    QList<WBRKEvent *> occurrences = source->occurences();
    ASSERT_EQ(occurrences.size(), 3);
    std::sort(occurrences.begin(), occurrences.end(),
              [](WBRKEvent *a, WBRKEvent *b) { return a->dtstart() < b->dtstart(); });
    WBRKEvent *second = occurrences[1];
    ASSERT_TRUE(store.saveToArchive());

    WBRKEvent *moved = WABEventMoves::moveByDays(&store, second, 1, WABEventMoves::Scope::OnlyThis, {});
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, second);
    EXPECT_TRUE(moved->isIcsDetached());
    EXPECT_NE(moved->uniqueId(), source->uniqueId());
    EXPECT_NE(moved->uniqueId(), second->uniqueId());
    EXPECT_TRUE(second->isDeleted());
    EXPECT_EQ(moved->dtstart().toLocalTime(), QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    EXPECT_EQ(source->dtstart().toLocalTime(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));

    // All events: the source moves and its series follows.
    WBRKEvent *whole = WABEventMoves::moveByDays(&store, occurrences[0], 7, WABEventMoves::Scope::All, {});
    EXPECT_EQ(whole, source);
    EXPECT_EQ(source->dtstart().toLocalTime(), QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
    EXPECT_TRUE(source->valueForKey(QStringLiteral("sendUpdate")).toBool());
}

TEST(EventsModuleCreation, GridSpans)
{
    struct Case
    {
        int startMinutes, endMinutes, endDayOffset;
        QTime start, end;
        int endDay;
    };
    const QDate day(2026, 3, 3);
    for (const Case &c : {Case{600, 690, 0, QTime(10, 0), QTime(11, 30), 3}, Case{600, 600, 0, QTime(10, 0), QTime(10, 15), 3},
                          Case{600, 540, 0, QTime(10, 0), QTime(10, 15), 3}, Case{1380, 60, 1, QTime(23, 0), QTime(1, 0), 4}}) {
        const WABEventCreation::Span span =
            WABEventCreation::gridSpan(day, c.startMinutes, day.addDays(c.endDayOffset), c.endMinutes);
        EXPECT_EQ(span.start, QDateTime(day, c.start)) << c.startMinutes;
        EXPECT_EQ(span.end, QDateTime(QDate(2026, 3, c.endDay), c.end)) << c.endMinutes;
    }
}

// On a day with a clock change the hour grid's minutes are that day's
// wall-clock times, and an hour the clocks skip resolves after the jump:
// nothing made from a place in the grid or from the clock is an hour off or
// an invalid date.
TEST(EventsModuleCreation, TimesOnDaysWithAClockChange)
{
    const QTimeZone berlin("Europe/Berlin");
    const DefaultZoneScope zone(berlin);
    const auto utc = [](int month, int day, int hour, int minute = 0) {
        return QDateTime(QDate(2027, month, day), QTime(hour, minute), QTimeZone::utc());
    };
    const QDate shortDay(2027, 3, 28), longDay(2027, 10, 31);
    struct Case
    {
        const char *name;
        WABEventCreation::Span made;
        QDateTime start, end;
    };
    const Case cases[] = {
        // 23 hours: 11:00 is ten hours after midnight.
        {"a drag on the short day", WABEventCreation::gridSpan(shortDay, 11 * 60, shortDay, 12 * 60),
         utc(3, 28, 9), utc(3, 28, 10)},
        // 25 hours: 11:00 is twelve hours after midnight.
        {"a drag on the long day", WABEventCreation::gridSpan(longDay, 11 * 60, longDay, 12 * 60),
         utc(10, 31, 10), utc(10, 31, 11)},
        {"a drag over midnight", WABEventCreation::gridSpan(shortDay, 23 * 60, shortDay.addDays(1), 60),
         utc(3, 28, 21), utc(3, 28, 23)},
        {"a drag to the day's end", WABEventCreation::gridSpan(shortDay, 22 * 60, shortDay, 24 * 60),
         utc(3, 28, 20), utc(3, 28, 22)},
        {"a drag in the skipped hour", WABEventCreation::gridSpan(shortDay, 2 * 60 + 30, shortDay, 4 * 60),
         utc(3, 28, 1, 30), utc(3, 28, 2)},
        // At 01:30 the next whole hour is 02:00, which is 03:00 that day.
        {"the next whole hour", WABEventCreation::nextWholeHour(shortDay, QTime(1, 30)), utc(3, 28, 1),
         utc(3, 28, 2)},
        {"the next whole hour of a moment", WABEventCreation::nextWholeHour(utc(3, 28, 0, 30)), utc(3, 28, 1),
         utc(3, 28, 2)},
        {"the last hour of the long day", WABEventCreation::nextWholeHour(longDay, QTime(23, 10)),
         utc(10, 31, 22), utc(10, 31, 23)},
        // A month day double-clicked at 02:30 of another day.
        {"a month day from the skipped hour", WABEventCalendarCreation::monthSpan(shortDay, QTime(2, 30)),
         utc(3, 28, 1), utc(3, 28, 2)},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.made.start.isValid()) << c.name;
        EXPECT_EQ(c.made.start, c.start) << c.name << ": " << c.made.start.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(c.made.end, c.end) << c.name << ": " << c.made.end.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(c.made.start.timeZone(), berlin) << c.name;
    }
}
