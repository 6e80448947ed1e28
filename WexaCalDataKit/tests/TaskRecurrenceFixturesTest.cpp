// Tasks with extra instances (RDATE) through the real import and expansion:
// each expands to the days expected, is written back, and reads and
// expands again to the same days.

#include "CalDataTestSupport.h"

#include "WBRKICSImporter.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct TaskFixture {
    const char *name;
    const char *task;     // the VTODO's lines without BEGIN/END
    QStringList expected; // the occurrences' days, ISO
    QStringList dues = {}; // the days they are due, in the same order; not compared when empty
    const char *written = nullptr; // text the written task holds; not looked for when null
    // Lines of a second VTODO of the same task: an occurrence moved away
    // (with its RECURRENCE-ID). The day it replaces is left out of `expected`.
    const char *moved = nullptr;
    // The zone whose days `expected` names for timed values (the default
    // zone's when null: days given as dates are the same everywhere).
    const char *zone = nullptr;
};

void PrintTo(const TaskFixture &f, std::ostream *os)
{
    *os << f.name;
}

QString todoText(const char *lines)
{
    return QStringLiteral("BEGIN:VTODO\r\nUID:fixture\r\nSUMMARY:Fixture\r\nDTSTAMP:20240101T000000Z\r\n")
        + QString::fromUtf8(lines).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
        + QStringLiteral("END:VTODO\r\n");
}

QString calendarText(const char *task, const char *moved = nullptr)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fixture//EN\r\n") + todoText(task)
        + (moved ? todoText(moved) : QString()) + QStringLiteral("END:VCALENDAR\r\n");
}

const TaskFixture kTaskFixtures[] = {
    { "rdate-alone", "DTSTART;VALUE=DATE:20240318\nRDATE;VALUE=DATE:20240401,20240322\n",
        { "2024-03-18", "2024-03-22", "2024-04-01" }, {}, "RDATE;VALUE=DATE:20240322\r\n" },
    { "rdate-with-rule", "DTSTART;VALUE=DATE:20240318\nRRULE:FREQ=WEEKLY;COUNT=2\nRDATE;VALUE=DATE:20240320\n"
                         "RDATE;VALUE=DATE:20240330\n",
        { "2024-03-18", "2024-03-20", "2024-03-25", "2024-03-30" } },
    { "rdate-with-exdate", "DTSTART;VALUE=DATE:20240318\nRRULE:FREQ=DAILY;COUNT=3\n"
                           "RDATE;VALUE=DATE:20240325,20240326\nEXDATE;VALUE=DATE:20240319,20240326\n",
        { "2024-03-18", "2024-03-20", "2024-03-25" } },
    // A day the rule names already stands once.
    { "rdate-on-a-rule-day", "DTSTART;VALUE=DATE:20240318\nRRULE:FREQ=DAILY;COUNT=2\nRDATE;VALUE=DATE:20240319\n",
        { "2024-03-18", "2024-03-19" } },
    // A date-time keeps its time of day: its occurrence stands on the local
    // day of that moment, and the moment is written back.
    { "rdate-date-time", "DTSTART:20240318T100000Z\nRDATE:20240401T100000Z\n", { "2024-03-18", "2024-04-01" }, {},
        "RDATE:20240401T100000Z\r\n", nullptr, "Europe/Paris" },
    { "rdate-date-time-in-a-zone-past-midnight",
        "DTSTART;VALUE=DATE:20240318\nRDATE;TZID=Europe/Paris:20240402T003000\n", { "2024-03-18", "2024-04-02" }, {},
        "RDATE:20240401T223000Z\r\n", nullptr, "Europe/Paris" },
    { "rdate-due-only", "DUE;VALUE=DATE:20240318\nRDATE;VALUE=DATE:20240322\n", { "2024-03-18", "2024-03-22" } },
    // A period gives its day a length of its own: that instance is due as
    // much later; the others as the task is.
    { "rdate-period-duration",
        "DTSTART;VALUE=DATE:20240318\nDUE;VALUE=DATE:20240319\nRDATE;VALUE=PERIOD:20240401T000000/P3D\n"
        "RDATE;VALUE=DATE:20240410\n",
        { "2024-03-18", "2024-04-01", "2024-04-10" }, { "2024-03-19", "2024-04-04", "2024-04-11" } },
    { "rdate-period-end",
        "DTSTART;VALUE=DATE:20240318\nDUE;VALUE=DATE:20240319\n"
        "RDATE;VALUE=PERIOD:20240405T090000Z/20240407T090000Z\n",
        { "2024-03-18", "2024-04-05" }, { "2024-03-19", "2024-04-07" }, "RDATE;VALUE=PERIOD:20240405T090000Z/P2D\r\n",
        nullptr, "Europe/Paris" },
    // An occurrence moved from a timed extra instance names that moment,
    // and still replaces it once read again.
    { "rdate-date-time-moved", "DTSTART;VALUE=DATE:20240318\nRDATE:20240401T100000Z\n", { "2024-03-18" }, {},
        "RECURRENCE-ID:20240401T100000Z\r\n",
        "RECURRENCE-ID:20240401T100000Z\nDTSTART;VALUE=DATE:20240403\n", "Europe/Paris" },
};

class TaskRecurrenceFixturesTest : public ::testing::TestWithParam<TaskFixture>
{
public:
    static WBRKTodo *import(WBRKTodoManager *manager, const QString &text)
    {
        const auto importer = WBRKICSImporter::newImporter();
        importer->setTodoManager(manager);
        importer->importIcsString(text);
        for (WBRKTodo *task : manager->findAllTasks()) {
            if (!task->isRecurrence())
                return task;
        }
        return nullptr;
    }

    // The day an occurrence stands on, read as the task views read it: a
    // day's stored form (12:00 GMT) by its GMT date, which east of +12 is
    // not the local date of that instant; a timed instance by its local day.
    static QString day(const QDateTime &date)
    {
        return WFKDateAdditions::dayOfGmtNoonDate(date).toString(Qt::ISODate);
    }

    // The occurrences' days, in order; with `dues`, the days they are due instead.
    static QStringList days(WBRKTodoManager *manager, WBRKTodo *source, bool dues = false)
    {
        manager->resetRecurrenceForTask(source);
        const QList<WBRKTodo *> made = source->occurences();
        QList<const WBRKTodo *> occurrences(made.cbegin(), made.cend());
        const auto first = [](const WBRKTodo *t) { return t->dtstart().isValid() ? t->dtstart() : t->due(); };
        std::sort(occurrences.begin(), occurrences.end(),
                  [&first](const WBRKTodo *a, const WBRKTodo *b) { return first(a) < first(b); });
        QStringList result;
        for (const WBRKTodo *occurrence : occurrences)
            result << day(dues ? occurrence->due() : first(occurrence));
        return result;
    }
};

TEST_P(TaskRecurrenceFixturesTest, ExpandsWritesBackAndReadsAgainUnchanged)
{
    const TaskFixture &f = GetParam();
    std::optional<DefaultTimeZoneScope> zone;
    if (f.zone)
        zone.emplace(f.zone);
    WBRKTodoManager first(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(first.isOpen());
    WBRKTodo *source = import(&first, calendarText(f.task, f.moved));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->hasRecurrenceRule());
    EXPECT_EQ(days(&first, source), f.expected);
    if (!f.dues.isEmpty())
        EXPECT_EQ(days(&first, source, true), f.dues);

    const QByteArray written = first.icsDataWithTasks(QList<WBRKTodo *> { source } + source->recurtodos());
    EXPECT_TRUE(written.contains("RDATE")) << written.constData();
    if (f.written)
        EXPECT_TRUE(written.contains(f.written)) << written.constData();
    WBRKTodoManager second(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(second.isOpen());
    WBRKTodo *reread = import(&second, QString::fromUtf8(written));
    ASSERT_NE(reread, nullptr) << written.constData();
    EXPECT_EQ(days(&second, reread), f.expected) << written.constData();
    if (!f.dues.isEmpty())
        EXPECT_EQ(days(&second, reread, true), f.dues) << written.constData();
    EXPECT_EQ(reread->extraInstances(), source->extraInstances());
    ASSERT_EQ(reread->recurtodos().size(), source->recurtodos().size()) << written.constData();
    for (qsizetype i = 0; i < source->recurtodos().size(); ++i)
        EXPECT_EQ(reread->recurtodos().at(i)->recurrenceId(), source->recurtodos().at(i)->recurrenceId());
    EXPECT_EQ(reread->recurrence(), source->recurrence());
}

INSTANTIATE_TEST_SUITE_P(Table, TaskRecurrenceFixturesTest, ::testing::ValuesIn(kTaskFixtures),
    [](const ::testing::TestParamInfo<TaskFixture> &info) {
        return QString::fromUtf8(info.param.name).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

// A weekly task whose second occurrence was moved, in zones whose clocks
// change between the first and the second: the moved occurrence, whose
// RECURRENCE-ID names the day it replaces, stands instead of that day, once
// read and again once written back and read.
struct MovedAcrossAChange {
    const char *name;
    const char *zone;
    const char *task;
    const char *moved;
    QStringList listed; // the days listed over the weeks, ISO
};

void PrintTo(const MovedAcrossAChange &f, std::ostream *os)
{
    *os << f.name;
}

const MovedAcrossAChange kMovedAcrossAChange[] = {
    { "new_york_in_november", "America/New_York", "DTSTART;VALUE=DATE:20271101\nRRULE:FREQ=WEEKLY;COUNT=3\n",
        "RECURRENCE-ID;VALUE=DATE:20271108\nDTSTART;VALUE=DATE:20271110\n",
        { "2027-11-01", "2027-11-10", "2027-11-15" } },
    { "berlin_in_march", "Europe/Berlin", "DTSTART;VALUE=DATE:20270322\nRRULE:FREQ=WEEKLY;COUNT=3\n",
        "RECURRENCE-ID;VALUE=DATE:20270329\nDTSTART;VALUE=DATE:20270331\n",
        { "2027-03-22", "2027-03-31", "2027-04-05" } },
    { "sydney_in_april", "Australia/Sydney", "DUE;VALUE=DATE:20270401\nRRULE:FREQ=WEEKLY;COUNT=3\n",
        "RECURRENCE-ID;VALUE=DATE:20270408\nDUE;VALUE=DATE:20270409\n",
        { "2027-04-01", "2027-04-09", "2027-04-15" } },
};

class TaskMovedAcrossAClockChangeTest : public ::testing::TestWithParam<MovedAcrossAChange>
{
public:
    // The days the task list shows from a week before the first to a week
    // after the third, ISO, one space apart.
    static std::string listed(WBRKTodoManager *manager, WBRKTodo *source, const QDate &first)
    {
        const QTimeZone zone = WFKCalendar::defaultTimeZone();
        manager->resetRecurrenceForTask(source);
        QStringList days;
        for (const WBRKOccurrence &occurrence :
            manager->occurrencesBetween(first.addDays(-7).startOfDay(zone), first.addDays(21).startOfDay(zone)))
            days << TaskRecurrenceFixturesTest::day(occurrence.startDate());
        return days.join(QLatin1Char(' ')).toStdString();
    }
};

TEST_P(TaskMovedAcrossAClockChangeTest, TheMovedOccurrenceReplacesItsDay)
{
    const MovedAcrossAChange &f = GetParam();
    const DefaultTimeZoneScope zone(f.zone);
    const QDate first = QDate::fromString(f.listed.first(), Qt::ISODate);
    WBRKTodoManager store(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(store.isOpen());
    WBRKTodo *source = TaskRecurrenceFixturesTest::import(&store, calendarText(f.task, f.moved));
    ASSERT_NE(source, nullptr);
    const std::string expected = f.listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(listed(&store, source, first), expected);
    ASSERT_EQ(source->recurtodos().size(), 1) << "the moved occurrence is kept";

    const QByteArray written = store.icsDataWithTasks(QList<WBRKTodo *> { source } + source->recurtodos());
    WBRKTodoManager reread(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(reread.isOpen());
    WBRKTodo *again = TaskRecurrenceFixturesTest::import(&reread, QString::fromUtf8(written));
    ASSERT_NE(again, nullptr) << written.constData();
    EXPECT_EQ(listed(&reread, again, first), expected) << written.constData();
}

INSTANTIATE_TEST_SUITE_P(Zones, TaskMovedAcrossAClockChangeTest, ::testing::ValuesIn(kMovedAcrossAChange),
    [](const ::testing::TestParamInfo<MovedAcrossAChange> &info) { return std::string(info.param.name); });

// Extra days survive the store: saved, reopened, and still expanded; a task
// that loses them stops being a series.
TEST(TaskExtraInstancesTest, KeptInTheStoreAndDroppedWithTheirLastDay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tasks.coredata"));
    const QDateTime day(QDate(2024, 3, 18), QTime(12, 0), QTimeZone::utc());
    {
        WBRKTodoManager store(path, WBRKOccurrenceWindows::none());
        ASSERT_TRUE(store.isOpen());
        auto *task = store.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store.managedObjectContext()->assignObjectToPersistentStore(task, store.primaryStore());
        task->setUniqueId(QStringLiteral("extra"));
        task->setDtstart(day);
        task->setRecurrence(QStringLiteral("FREQ=NONE"));
        task->setRdates({ day.addDays(3) });
        task->setHasRecurrenceRule(true);
        ASSERT_TRUE(store.saveToArchive());
    }
    WBRKTodoManager store(path, WBRKOccurrenceWindows::none());
    ASSERT_TRUE(store.isOpen());
    WBRKTodo *task = store.findSourceTaskWithUniqueId(QStringLiteral("extra"));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->rdates(), QList<QDateTime> { day.addDays(3) });
    store.resetRecurrenceForTask(task);
    EXPECT_EQ(task->occurences().size(), 2);

    task->setRdates({});
    store.resetRecurrenceForTask(task);
    EXPECT_TRUE(task->occurences().isEmpty());
}

// A file of every task holds each series once, with its moved occurrence
// after it, and no occurrence the rule makes: read again, it gives back the
// same tasks rather than a copy per occurrence. Asking for occurrences
// writes their series, with its moved occurrence.
TEST(TaskSeriesToWriteTest, AFileOfEveryTaskHoldsEachSeriesOnceWithItsMovedOccurrence)
{
    const QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fixture//EN\r\n")
        + todoText("DTSTART;VALUE=DATE:20240318\nRRULE:FREQ=WEEKLY;COUNT=4\n")
        + todoText("RECURRENCE-ID;VALUE=DATE:20240325\nDTSTART;VALUE=DATE:20240327\n")
        + todoText("DTSTART;VALUE=DATE:20240320\n")
              .replace(QStringLiteral("UID:fixture"), QStringLiteral("UID:plain"))
              .replace(QStringLiteral("SUMMARY:Fixture"), QStringLiteral("SUMMARY:Plain"))
        + QStringLiteral("END:VCALENDAR\r\n");
    WBRKTodoManager first(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(first.isOpen());
    TaskRecurrenceFixturesTest::import(&first, text);
    // The reader gives the tasks ids of their own: the series is the one
    // with a rule.
    const auto seriesOf = [](WBRKTodoManager &store) -> WBRKTodo * {
        for (WBRKTodo *task : store.findAllTasks())
            if (!task->isRecurrence() && task->hasRecurrenceRule())
                return task;
        return nullptr;
    };
    WBRKTodo *series = seriesOf(first);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->recurtodos().size(), 1);
    first.resetRecurrenceForTask(series);
    QList<WBRKTodo *> generated;
    for (WBRKTodo *task : first.findAllTasks())
        if (task->isRecurrence() && !task->isIcsDetached())
            generated << task;
    ASSERT_FALSE(generated.isEmpty()) << "the rule makes occurrences the export is asked for";

    EXPECT_EQ(WBRKTodoManager::seriesToWrite(generated), (QList<WBRKTodo *> { series, series->recurtodos().constFirst() }));
    const QList<WBRKTodo *> written = WBRKTodoManager::seriesToWrite(first.findAllTasks());
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written.last(), series->recurtodos().constFirst()) << "a moved occurrence comes after every series";

    const QString data = QString::fromUtf8(first.icsDataWithTasks(first.findAllTasks()));
    EXPECT_EQ(data.count(QStringLiteral("BEGIN:VTODO")), 3) << qPrintable(data);
    EXPECT_EQ(data.count(QStringLiteral("RECURRENCE-ID")), 1) << qPrintable(data);
    WBRKTodoManager second(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(second.isOpen());
    TaskRecurrenceFixturesTest::import(&second, data);
    QStringList sources;
    for (WBRKTodo *task : second.findAllTasks())
        if (!task->isRecurrence())
            sources << task->summary();
    sources.sort();
    EXPECT_EQ(sources, (QStringList { QStringLiteral("Fixture"), QStringLiteral("Plain") }));
    WBRKTodo *reread = seriesOf(second);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->recurtodos().size(), 1);
}

} // namespace
