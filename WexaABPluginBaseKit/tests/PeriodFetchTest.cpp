#include "WABPeriodFetch.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WFKCalendar.h"
#include "WexaCalDataKit/tests/CalDataTestSupport.h"

#include "platform/objectstore/FetchRequest.h"

#include <QTimeZone>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

const QTimeZone kNewYork("America/New_York");

QDateTime newYork(int month, int day, int hour)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0), kNewYork);
}

QDateTime gmt(int month, int day, int hour)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0), QTimeZone::utc());
}

template<typename Record>
QStringList summaries(WBRKManagedObjectContext *context, const QString &entity, const WABPeriodFetch &fetch,
                      bool plainOnly)
{
    platform::FetchRequest request(entity, fetch.predicate);
    request.affectedStores = fetch.affectedStores;
    QStringList result;
    for (platform::ManagedObject *object : context->executeFetchRequest(request)) {
        auto *record = static_cast<Record *>(object);
        if (!plainOnly || !record->isRecurrence())
            result << record->summary();
    }
    result.sort();
    return result;
}

WBRKTodo *insertTask(WBRKTodoManager &store, const char *summary, const QDateTime &start, const QDateTime &due)
{
    auto *task = store.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    store.managedObjectContext()->assignObjectToPersistentStore(task, store.primaryStore());
    task->setUniqueId(QString::fromLatin1(summary));
    task->setSummary(QString::fromLatin1(summary));
    task->setDtstart(start);
    task->setDue(due);
    return task;
}

// The calendar's zone is New York, so local and GMT days differ by hours.
class PeriodFetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = WFKCalendar::defaultTimeZone();
        WFKCalendar::setDefaultTimeZone(kNewYork);
    }
    void TearDown() override { WFKCalendar::setDefaultTimeZone(m_previous); }

    // The week of Monday 2 March 2026.
    static WABDateBounds week() { return WABLocalDayBounds(QDate(2026, 3, 2), QDate(2026, 3, 8)); }
    static QDateTime now() { return newYork(6, 1, 8); }

private:
    QTimeZone m_previous;
};

class EventPeriodFetchTest : public PeriodFetchTest
{
protected:
    void SetUp() override
    {
        PeriodFetchTest::SetUp();
        store = std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion());
        ASSERT_TRUE(store->isOpen());
    }

    WBRKEvent *timed(const char *summary, const QDateTime &start, const QDateTime &end)
    {
        WBRKEvent *event = insert(summary);
        event->setDtstart(start, start.timeZone(), false);
        event->setDtend(end, end.timeZone(), false);
        return event;
    }

    WBRKEvent *allDay(const char *summary, const QDate &day)
    {
        WBRKEvent *event = insert(summary);
        event->setDtstart(QDateTime(day, QTime(0, 0), QTimeZone::utc()), QTimeZone(), true);
        event->setDtend(QDateTime(day.addDays(1), QTime(0, 0), QTimeZone::utc()), QTimeZone(), true);
        return event;
    }

    // How many events the week's fetch keeps of what `make` puts alone in a
    // new store, before and after it is saved; only those that are not
    // occurrences with `plainOnly`.
    QList<qsizetype> fetchedAloneInTheWeek(const std::function<void()> &make, bool plainOnly)
    {
        store = std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion());
        make();
        QList<qsizetype> counts;
        for (bool saved : { false, true }) {
            if (saved && !store->saveToArchive()) {
                ADD_FAILURE() << "the store was not saved";
                break;
            }
            WABEventPeriodFetch fetch(store.get());
            counts << summaries<WBRKEvent>(store->managedObjectContext(), QStringLiteral("Event"),
                                           fetch.prepareFetch(week(), now()), plainOnly)
                          .size();
        }
        return counts;
    }

    WBRKEvent *insert(const char *summary)
    {
        auto *context = store->managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, store->primaryStore());
        event->setUniqueId(QString::fromLatin1(summary));
        event->setSummary(QString::fromLatin1(summary));
        return event;
    }

    std::unique_ptr<WBRKEventManager> store;
};

} // namespace

TEST_F(EventPeriodFetchTest, KeepsTheEventsOfThePeriodInTheirOwnDays)
{
    timed("Timed inside", newYork(3, 4, 10), newYork(3, 4, 11));
    timed("Timed before", newYork(2, 20, 10), newYork(2, 20, 11));
    timed("Spanning", newYork(2, 25, 10), newYork(3, 20, 11));
    // 02:00 GMT on the 9th is still the evening of the 8th in New York.
    timed("Timed late, GMT zone", gmt(3, 9, 2), gmt(3, 9, 3));
    allDay("All-day last day", QDate(2026, 3, 8));
    // Midnight GMT of the 9th falls inside the local week, yet the day is not in it.
    allDay("All-day next day", QDate(2026, 3, 9));
    timed("Reply", newYork(3, 4, 12), newYork(3, 4, 13))->setIsReply(true);
    WBRKEvent *series = timed("Weekly", newYork(2, 2, 9), newYork(2, 2, 10));
    series->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
    series->setHasRecurrenceRule(true);
    series->setIsInfiniteRecurrenceRule(true);
    ASSERT_TRUE(store->saveToArchive());

    WABEventPeriodFetch fetch(store.get());
    const WABPeriodFetch result = fetch.prepareFetch(week(), now());
    EXPECT_EQ(result.affectedStores,
              (QList<platform::PersistentStore *> { store->primaryStore(), store->inMemoryStore() }));

    const QStringList all = summaries<WBRKEvent>(store->managedObjectContext(), QStringLiteral("Event"), result, false);
    EXPECT_EQ(summaries<WBRKEvent>(store->managedObjectContext(), QStringLiteral("Event"), result, true),
              QStringList({ QStringLiteral("All-day last day"), QStringLiteral("Spanning"),
                            QStringLiteral("Timed inside"), QStringLiteral("Timed late, GMT zone") }));
    // The source stays out; its occurrence of the week stands in for it.
    EXPECT_EQ(all.count(QStringLiteral("Weekly")), 1) << all.join(u',').toStdString();

    // Occurrences of the week and of the seven days from now exist before the fetch.
    QList<QDate> days;
    for (const WBRKEvent *occurrence : store->findOccurencesEventWithUniqueId(QStringLiteral("Weekly")))
        days << occurrence->dtstart().toTimeZone(kNewYork).date();
    EXPECT_TRUE(days.contains(QDate(2026, 3, 2)));
    EXPECT_TRUE(days.contains(QDate(2026, 6, 1)) || days.contains(QDate(2026, 6, 8)));

    const WABPeriodFetch everything = fetch.prepareAllFetch();
    EXPECT_EQ(summaries<WBRKEvent>(store->managedObjectContext(), QStringLiteral("Event"), everything, false).size(),
              7) << "every event but the reply and the occurrences";
}

// Events at the edges of the week, each alone in the store, kept or not.
// All-day ones are matched on GMT days, which begin hours before the local
// week does; events without an end count by their start alone.
TEST_F(EventPeriodFetchTest, EdgesOfThePeriod)
{
    const QDate first(2026, 3, 2), last(2026, 3, 8);
    struct Case
    {
        const char *name;
        std::function<void()> make;
        bool kept;
    };
    const QList<Case> cases = {
        {"timed, no end, inside", [this] { insert("e")->setDtstart(newYork(3, 5, 9), kNewYork, false); }, true},
        {"timed, no end, after", [this] { insert("e")->setDtstart(newYork(3, 9, 9), kNewYork, false); }, false},
        {"timed, ends inside", [this] { timed("e", newYork(2, 1, 9), newYork(3, 2, 1)); }, true},
        {"timed, ends just before", [this] { timed("e", newYork(2, 1, 9), newYork(3, 1, 23)); }, false},
        {"timed, starts on the last evening", [this] { timed("e", newYork(3, 8, 23), newYork(4, 1, 9)); }, true},
        {"all-day first day, no end",
         [this, first] {
             insert("e")->setDtstart(QDateTime(first, QTime(0, 0), QTimeZone::utc()), QTimeZone(), true);
         },
         true},
        {"all-day last day, no end",
         [this, last] {
             insert("e")->setDtstart(QDateTime(last, QTime(0, 0), QTimeZone::utc()), QTimeZone(), true);
         },
         true},
        {"all-day two days before", [this, first] { allDay("e", first.addDays(-2)); }, false},
        {"all-day spanning", [this, first] {
             WBRKEvent *event = allDay("e", first.addDays(-3));
             event->setDtend(QDateTime(first.addDays(20), QTime(0, 0), QTimeZone::utc()), QTimeZone(), true);
         }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype kept = c.kept ? 1 : 0;
        EXPECT_EQ(fetchedAloneInTheWeek(c.make, true), (QList<qsizetype>{ kept, kept })) << "unsaved, then saved";
    }
}

// An event belongs to a period when it overlaps it: it starts before the
// period's end and ends after its start. Timed events are judged by their
// moments in the calendar's zone, all-day ones by their days (stored as noon
// GMT of the first and of the last day), floating ones by their wall clock.
// Each case is alone in the store and counted with its occurrences, in a zone
// west and one east of GMT.
TEST_F(EventPeriodFetchTest, EventsBelongToThePeriodsTheyOverlap)
{
    // The week of Monday 2 March 2026; Sunday 1 March before it, Monday 9 after.
    const auto days = [this](const char *summary, int firstDay, int lastDay) {
        WBRKEvent *event = insert(summary);
        event->setDtstart(QDateTime(QDate(2026, 3, 1).addDays(firstDay - 1), QTime(12, 0), QTimeZone::utc()),
                          QTimeZone(), true);
        event->setDtend(QDateTime(QDate(2026, 3, 1).addDays(lastDay - 1), QTime(12, 0), QTimeZone::utc()),
                        QTimeZone(), true);
        return event;
    };
    // Day numbers count from 1 March, so 0 is 28 February.
    const auto local = [](int day, int hour, int minute = 0) {
        return QDateTime(QDate(2026, 3, 1).addDays(day - 1), QTime(hour, minute), WFKCalendar::defaultTimeZone());
    };
    const auto atLocal = [this, local](const char *summary, int startDay, int startHour, int endDay, int endHour,
                                       int endMinute = 0) {
        return timed(summary, local(startDay, startHour), local(endDay, endHour, endMinute));
    };
    const auto floating = [this](int startDay, int startHour, int endDay, int endHour) {
        WBRKEvent *event = insert("e");
        event->setFloatingStartDateComponents({ 2026, 3, startDay, startHour, 0 });
        event->setFloatingEndDateComponents({ 2026, 3, endDay, endHour, 0 });
        return event;
    };
    const auto weekly = [](WBRKEvent *event) {
        event->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
        event->setHasRecurrenceRule(true);
        event->setIsInfiniteRecurrenceRule(true);
    };
    struct Case
    {
        const char *name;
        std::function<void()> make;
        qsizetype fetched;
    };
    const QList<Case> cases = {
        {"all-day, the day before", [&] { days("e", 1, 1); }, 0},
        {"all-day, the first day", [&] { days("e", 2, 2); }, 1},
        {"all-day, the last day", [&] { days("e", 8, 8); }, 1},
        {"all-day, the day after", [&] { days("e", 9, 9); }, 0},
        {"all-day, ends the day before", [&] { days("e", -3, 1); }, 0},
        {"all-day, ends on the first day", [&] { days("e", -3, 2); }, 1},
        {"all-day, starts on the last day", [&] { days("e", 8, 12); }, 1},
        {"all-day, spans the week", [&] { days("e", -3, 20); }, 1},
        {"timed, ends at the period's start", [&] { atLocal("e", 1, 23, 2, 0); }, 0},
        {"timed, ends a minute after the start", [&] { atLocal("e", 1, 23, 2, 0, 1); }, 1},
        {"timed, starts at the period's start", [&] { atLocal("e", 2, 0, 2, 1); }, 1},
        {"timed, no length, at the period's start", [&] { atLocal("e", 2, 0, 2, 0); }, 1},
        {"timed, starts on the last minute", [&] { atLocal("e", 8, 23, 9, 0); }, 1},
        {"timed, starts at the period's end", [&] { atLocal("e", 9, 0, 9, 1); }, 0},
        {"timed, over several days into the week", [&] { atLocal("e", -2, 9, 3, 9); }, 1},
        {"timed, over several days up to the week", [&] { atLocal("e", -2, 9, 2, 0); }, 0},
        {"floating, ends at the period's start", [&] { floating(1, 22, 2, 0); }, 0},
        {"floating, starts on the last evening", [&] { floating(8, 22, 8, 23); }, 1},
        {"weekly all-day on Sundays", [&] { weekly(days("e", -6, -6)); }, 1},
        {"weekly, Sunday 23:00 to midnight", [&] { weekly(atLocal("e", -6, 23, -5, 0)); }, 1},
    };
    for (const QTimeZone &zone : { kNewYork, QTimeZone("Asia/Tokyo") }) {
        WFKCalendar::setDefaultTimeZone(zone);
        for (const Case &c : cases) {
            SCOPED_TRACE(zone.id().toStdString() + ": " + c.name);
            EXPECT_EQ(fetchedAloneInTheWeek(c.make, false), (QList<qsizetype>{ c.fetched, c.fetched }))
                << "unsaved, then saved";
        }
    }
}

TEST_F(PeriodFetchTest, TaskFetchMatchesStartOrDueAndExpandsSources)
{
    WBRKTodoManager store(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(store.isOpen());
    const auto insert = [&store](const char *summary, const QDateTime &start, const QDateTime &due) {
        return insertTask(store, summary, start, due);
    };
    insert("Due inside, started before", newYork(2, 20, 12), newYork(3, 5, 12));
    insert("Started inside", newYork(3, 3, 12), {});
    insert("Outside", newYork(2, 1, 12), newYork(2, 2, 12));
    insert("Reply", newYork(3, 3, 12), {})->setIsReply(true);
    WBRKTodo *series = insert("Daily", newYork(1, 1, 12), {});
    series->setRecurrence(QStringLiteral("FREQ=DAILY"));
    series->setHasRecurrenceRule(true);
    series->setIsInfiniteRecurrenceRule(true);
    ASSERT_TRUE(store.saveToArchive());

    WABTaskPeriodFetch fetch(&store);
    const WABPeriodFetch result = fetch.prepareFetch(week(), now());
    EXPECT_EQ(summaries<WBRKTodo>(store.managedObjectContext(), QStringLiteral("Todo"), result, true),
              QStringList({ QStringLiteral("Due inside, started before"), QStringLiteral("Started inside") }));
    const QStringList all = summaries<WBRKTodo>(store.managedObjectContext(), QStringLiteral("Todo"), result, false);
    EXPECT_EQ(all.count(QStringLiteral("Daily")), 7) << all.join(u',').toStdString();

    QList<QDate> days;
    for (const WBRKTodo *occurrence : series->occurences())
        days << occurrence->dtstart().toTimeZone(kNewYork).date();
    EXPECT_TRUE(days.contains(QDate(2026, 6, 3))) << "the week from now is expanded too";
    EXPECT_EQ(summaries<WBRKTodo>(store.managedObjectContext(), QStringLiteral("Todo"), fetch.prepareAllFetch(), false)
                  .size(),
              4);
}

// A task's days are stored as 12:00 GMT: a week of local days holds the
// tasks of its days, and a weekly series its rule's weekdays, in any zone.
TEST(TaskPeriodFetchInZones, AWeekHoldsTheTasksAndOccurrencesOfItsDays)
{
    for (const char *zoneName : kTaskDayZones) {
        const DefaultTimeZoneScope scope(zoneName);
        const QTimeZone zone(zoneName);
        const auto at = [&zone](int month, int day) {
            return QDateTime(QDate(month == 12 ? 2026 : 2027, month, day), QTime(9, 0), zone);
        };
        WBRKTodoManager store(QString(), WBRKOccurrenceWindows::none());
        ASSERT_TRUE(store.isOpen());
        const auto insert = [&store](const char *summary, const QDateTime &start, const QDateTime &due) {
            return insertTask(store, summary, start, due);
        };
        insert("Starts on Monday", at(1, 4), {});
        insert("Due on Sunday", {}, at(1, 10));
        insert("The Sunday before", at(1, 3), at(1, 3));
        insert("The Monday after", at(1, 11), {});
        // From Monday 28 December 2026, on Mondays and Wednesdays.
        WBRKTodo *series = insert("Weekly", at(12, 28), {});
        series->setRecurrence(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE"));
        series->setHasRecurrenceRule(true);
        series->setIsInfiniteRecurrenceRule(true);
        ASSERT_TRUE(store.saveToArchive());

        WABTaskPeriodFetch fetch(&store);
        const WABPeriodFetch result
            = fetch.prepareFetch(WABLocalDayBounds(QDate(2027, 1, 4), QDate(2027, 1, 10)), at(1, 4));
        platform::FetchRequest request(QStringLiteral("Todo"), result.predicate);
        request.affectedStores = result.affectedStores;
        QStringList plain;
        QList<QDate> weekly;
        for (platform::ManagedObject *object : store.managedObjectContext()->executeFetchRequest(request)) {
            auto *task = static_cast<WBRKTodo *>(object);
            if (task->isRecurrence())
                weekly << task->dtstart().toUTC().date(); // the stored day
            else
                plain << task->summary();
        }
        plain.sort();
        std::sort(weekly.begin(), weekly.end());
        EXPECT_EQ(plain, QStringList({QStringLiteral("Due on Sunday"), QStringLiteral("Starts on Monday")})) << zoneName;
        EXPECT_EQ(weekly, (QList<QDate>{QDate(2027, 1, 4), QDate(2027, 1, 6)})) << zoneName;
    }
}
