// A task's days are stored as 12:00 GMT. East of +12 that instant already
// lies in the next local day and west of -12 in the previous one: whatever
// reads, counts or walks a task's days must read the day it stands for.
// Every case runs in each zone of the table, with its moments given.

#include "CalDataTestSupport.h"

#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "WFKCalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

QDateTime local(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute), WFKCalendar::defaultTimeZone());
}

QDateTime gmtNoon(int month, int day)
{
    return QDateTime(QDate(2027, month, day), QTime(12, 0), QTimeZone::utc());
}

class TaskDaysInZones : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        zone.emplace(GetParam());
        store = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        ASSERT_TRUE(store->isOpen());
    }
    void TearDown() override
    {
        store.reset();
        zone.reset();
    }

    WBRKTodo *newTask(const QString &uid)
    {
        auto *task = store->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store->managedObjectContext()->assignObjectToPersistentStore(task, store->primaryStore());
        task->setUniqueId(uid);
        task->setSummary(uid);
        task->setStatus(int(WBRKStatusNeedsAction));
        return task;
    }

    // The stored days of the source's occurrences, in order.
    static QList<QDate> occurrenceDays(const WBRKTodo *source)
    {
        QList<QDate> days;
        for (const WBRKTodo *occurrence : source->occurences())
            days << occurrence->dtstart().toUTC().date();
        std::sort(days.begin(), days.end());
        return days;
    }

    std::optional<DefaultTimeZoneScope> zone;
    std::unique_ptr<WBRKTodoManager> store;
};

QStringList summaries(const QList<WBRKTodo *> &tasks)
{
    QStringList result;
    for (const WBRKTodo *task : tasks)
        result << task->summary();
    result.sort();
    return result;
}

} // namespace

TEST_P(TaskDaysInZones, AStoredDayReadsBackAsItsLocalDay)
{
    WBRKTodo *task = newTask(QStringLiteral("Report"));
    task->setDtstart(local(1, 4, 23, 30));
    task->setDue(local(1, 14, 0, 0));
    task->setCompletedDate(local(1, 15, 0, 30));
    // The stored form is kept for files and peers.
    EXPECT_EQ(task->dtstart(), gmtNoon(1, 4));
    EXPECT_EQ(task->due(), gmtNoon(1, 14));
    EXPECT_EQ(task->startDay(), local(1, 4, 0));
    EXPECT_EQ(task->dueDay(), local(1, 14, 0));
    EXPECT_EQ(task->completedDay(), local(1, 15, 0));
    EXPECT_EQ(task->duration(), 10);
    // A day of an older store, kept as a local moment, reads as that moment's day.
    EXPECT_EQ(WBRKTodo::localDay(local(1, 14, 23, 50).toUTC()), local(1, 14, 0));
    EXPECT_FALSE(WBRKTodo::localDay(QDateTime()).isValid());
}

TEST_P(TaskDaysInZones, ATaskMadeNowStandsOnTodaysLocalDate)
{
    // Just after midnight and just before it: the GMT date differs from the
    // local one at one of them in every zone but Paris.
    for (const QDateTime &now : {local(1, 5, 0, 30), local(1, 5, 23, 30)}) {
        WBRKTodo *task = newTask(QStringLiteral("Made now"));
        task->setDtstart(now);
        EXPECT_EQ(task->dtstart(), gmtNoon(1, 5)) << now.toString(Qt::ISODate).toStdString();
    }
}

TEST_P(TaskDaysInZones, TheQueriesOfALocalDayFindItsTasks)
{
    WBRKTodo *report = newTask(QStringLiteral("Report"));
    report->setDtstart(local(1, 11, 9));
    report->setDue(local(1, 14, 9));
    report->setPriority(5);
    const auto day = [](int dayOfMonth) { return std::pair{local(1, dayOfMonth, 0), local(1, dayOfMonth, 23, 59)}; };
    const struct {
        int day;
        QStringList byStart, byDue;
    } cases[] = {
        {10, {}, {}},
        {11, {QStringLiteral("Report")}, {}},
        {13, {}, {}},
        {14, {}, {QStringLiteral("Report")}},
        {15, {}, {}},
    };
    for (const auto &c : cases) {
        const auto [left, right] = day(c.day);
        EXPECT_EQ(summaries(store->findUncompletedTasksFromStartDate(left, right)), c.byStart) << c.day;
        EXPECT_EQ(summaries(store->findUncompletedTasksFromDueDate(left, right)), c.byDue) << c.day;
    }
}

TEST_P(TaskDaysInZones, ARepeatingTaskFallsOnTheWeekdaysOfItsRule)
{
    // Monday 11 January 2027, on Mondays and Wednesdays.
    WBRKTodo *source = newTask(QStringLiteral("Water the plants"));
    source->setDtstart(local(1, 11, 9));
    const QString rule = QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE;COUNT=4");
    source->setRecurrence(rule);
    source->setHasRecurrenceRule(true);
    source->setIsInfiniteRecurrenceRule(WBRKCalendarElement::isRuleInfinite(rule));
    store->resetRecurrenceForTask(source, {.isaNewSource = true});
    const QList<QDate> days{QDate(2027, 1, 11), QDate(2027, 1, 13), QDate(2027, 1, 18), QDate(2027, 1, 20)};
    ASSERT_EQ(occurrenceDays(source), days);
    for (const WBRKTodo *occurrence : source->occurences()) {
        EXPECT_EQ(occurrence->dtstart().toUTC().time(), QTime(12, 0)) << "each occurrence holds a stored day";
        EXPECT_EQ(occurrence->recurrenceId(), occurrence->dtstart());
    }

    // The Wednesday of the first week, moved to the Thursday, stays moved.
    WBRKTodo *wednesday = nullptr;
    for (WBRKTodo *occurrence : source->occurences())
        if (occurrence->dtstart().toUTC().date() == QDate(2027, 1, 13))
            wednesday = occurrence;
    ASSERT_NE(wednesday, nullptr);
    WBRKTodo *detached = store->detachFromSource(wednesday);
    ASSERT_NE(detached, nullptr);
    store->managedObjectContext()->deleteObject(wednesday);
    detached->setDtstart(local(1, 14, 9));
    store->resetRecurrenceForTask(source);
    EXPECT_EQ(occurrenceDays(source),
              (QList<QDate>{QDate(2027, 1, 11), QDate(2027, 1, 18), QDate(2027, 1, 20)}));
    ASSERT_EQ(source->recurtodos().size(), 1);
    EXPECT_EQ(source->recurtodos().first()->dtstart().toUTC().date(), QDate(2027, 1, 14));
}

// At +12 (Fiji, New Zealand in its winter) a local midnight is 12:00 GMT of
// the day before: given as a local time it stands for its own day, while the
// stored form keeps its day.
TEST(TaskDaysAtTwelveEast, ALocalMidnightStandsForItsOwnDay)
{
    const DefaultTimeZoneScope zone("Pacific/Fiji");
    WBRKTodoManager store(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(store.isOpen());
    auto *task = store.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    task->setDue(QDate(2027, 5, 4).startOfDay(QTimeZone("Pacific/Fiji")));
    EXPECT_EQ(task->due(), QDateTime(QDate(2027, 5, 4), QTime(12, 0), QTimeZone::utc()));
    auto *copy = store.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    copy->setDue(task->due());
    EXPECT_EQ(copy->due(), task->due());
}

INSTANTIATE_TEST_SUITE_P(Zones, TaskDaysInZones, ::testing::ValuesIn(kTaskDayZones),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });
