// The tasks of the selected contacts: the period bounds, the limit of 199
// contacts, a repeating task's rows by period, and which saves fetch again.

#include "DefaultZoneScope.h"
#include "TasksModule2Fixture.h"

#include "WABContactRecordsTab.h"
#include "WABTaskForContactQuery.h"

#include "WFKCalendar.h"

#include "platform/objectstore/ContextNotification.h"

namespace Q = WABTaskForContactQuery;

TEST(TasksModule2ContactPeriods, BoundsOfMonthWeekAndDay)
{
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    const auto at = [&zone](int y, int m, int d, int h, int min, int s) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s), zone);
    };
    const struct
    {
        const char *name;
        int period;
        QDate today;
        QDateTime start, end;
    } rows[] = {
        {"February 2100 (no leap day)", Q::ThisMonth, QDate(2100, 2, 14), at(2100, 2, 1, 0, 0, 0),
         at(2100, 2, 28, 23, 59, 59)},
        {"February 2024", Q::ThisMonth, QDate(2024, 2, 29), at(2024, 2, 1, 0, 0, 0), at(2024, 2, 29, 23, 59, 59)},
        {"ISO week of 31 December 2024", Q::ThisWeek, QDate(2024, 12, 31), at(2024, 12, 30, 0, 0, 0),
         at(2025, 1, 5, 23, 59, 59)},
        {"a Sunday's week", Q::ThisWeek, QDate(2024, 3, 10), at(2024, 3, 4, 0, 0, 0), at(2024, 3, 10, 23, 59, 59)},
        {"today", Q::Today, QDate(2024, 6, 1), at(2024, 6, 1, 0, 0, 0), at(2024, 6, 1, 23, 59, 59)},
    };
    for (const auto &row : rows) {
        const std::optional<Q::Bounds> bounds = Q::periodBounds(row.period, row.today);
        ASSERT_TRUE(bounds) << row.name;
        EXPECT_EQ(bounds->first, row.start) << row.name;
        EXPECT_EQ(bounds->second, row.end) << row.name;
    }
    EXPECT_FALSE(Q::periodBounds(Q::All, QDate(2024, 1, 1)));
    EXPECT_FALSE(Q::periodBounds(9, QDate(2024, 1, 1)));
}

TEST_F(TasksModule2, TasksOfUpTo199ContactsAndARepeatingTaskByPeriod)
{
    WBRKTodo *plain = addTask(QStringLiteral("Call Ann"));
    addAttendee(plain, QStringLiteral("ann-uid"), {});
    WBRKTodo *other = addTask(QStringLiteral("Call Bo"));
    addAttendee(other, QStringLiteral("bo-uid"), {});
    WBRKTodo *source = addSource(QStringLiteral("Walk with Ann"), 10); // 1 to 10 March 2030
    addAttendee(source, QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());

    QStringList contacts{QStringLiteral("ann-uid")};
    for (int i = 1; contacts.size() < WABContactRecordsTab::maximumContacts; ++i)
        contacts << QStringLiteral("someone-%1").arg(i);
    const auto summaries = [this](const QStringList &ids, const std::optional<Q::Bounds> &bounds) {
        QStringList found;
        for (WBRKTodo *task : Q::tasks(store(), ids, bounds))
            found << task->summary() + (task->isRecurrence() ? QStringLiteral(" %1").arg(task->startDay().date().day())
                                                             : QString());
        found.sort();
        return found;
    };
    const QStringList all = summaries(contacts, std::nullopt);
    EXPECT_EQ(all.size(), 12) << "the plain task, the source and its ten occurrences";
    EXPECT_TRUE(all.contains(QStringLiteral("Call Ann")));
    EXPECT_TRUE(all.contains(QStringLiteral("Walk with Ann")));
    EXPECT_FALSE(all.contains(QStringLiteral("Call Bo")));
    contacts << QStringLiteral("one-too-many");
    EXPECT_TRUE(summaries(contacts, std::nullopt).isEmpty()) << "200 contacts show nothing";
    EXPECT_TRUE(summaries({}, std::nullopt).isEmpty());

    const QStringList ann{QStringLiteral("ann-uid")};
    // The periods are days wherever the user is: also more than twelve
    // hours from GMT, where a task's stored day lies in another local day.
    for (const char *zone : {"Europe/Paris", "Pacific/Kiritimati", "Etc/GMT+12"}) {
        SCOPED_TRACE(zone);
        const DefaultZoneScope scope{QTimeZone(zone)};
        const QStringList week = summaries(ann, Q::periodBounds(Q::ThisWeek, QDate(2030, 3, 5)));
        // Monday 4 to Sunday 10 March; the undated plain task is always in;
        // the source itself is not listed in a period.
        EXPECT_EQ(week, (QStringList{"Call Ann", "Walk with Ann 10", "Walk with Ann 4", "Walk with Ann 5",
                                     "Walk with Ann 6", "Walk with Ann 7", "Walk with Ann 8", "Walk with Ann 9"}));
        EXPECT_EQ(summaries(ann, Q::periodBounds(Q::Today, QDate(2030, 3, 2))),
                  (QStringList{"Call Ann", "Walk with Ann 2"}));
    }
}

TEST_F(TasksModule2, AStoredDetachedOccurrenceIsFoundThroughItsSourcesAttendees)
{
    // The contact attends the source only; the detached occurrence has no
    // attendee of its own and reaches the contact through its stored link.
    WBRKTodo *plain = addTask(QStringLiteral("Call Ann"));
    addAttendee(plain, QStringLiteral("ann-uid"), {});
    const QStringList ann{QStringLiteral("ann-uid")};
    const auto summaries = [this, &ann](const std::optional<Q::Bounds> &bounds) {
        QStringList found;
        for (WBRKTodo *task : Q::tasks(store(), ann, bounds))
            if (!task->isRecurrence() || task->isIcsDetached())
                found << task->summary();
        found.sort();
        return found;
    };
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_EQ(summaries(std::nullopt), QStringList{QStringLiteral("Call Ann")}) << "no task links to a source";

    WBRKTodo *source = addSource(QStringLiteral("Walk with Ann"), 10);
    addAttendee(source, QStringLiteral("ann-uid"), {});
    WBRKTodo *moved = addTask(QStringLiteral("Walk moved"));
    moved->setUniqueId(QStringLiteral("Walk with Ann"));
    moved->setIsRecurrence(true);
    moved->setIsIcsDetached(true);
    moved->setDtstart(day(3, 6));
    moved->setRecurrenceId(day(3, 5));
    moved->setTodo(source);
    const QStringList expected{QStringLiteral("Call Ann"), QStringLiteral("Walk moved"), QStringLiteral("Walk with Ann")};
    EXPECT_EQ(summaries(std::nullopt), expected) << "unsaved";
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_EQ(summaries(std::nullopt), expected) << "saved";
    EXPECT_EQ(summaries(Q::periodBounds(Q::ThisWeek, QDate(2030, 3, 5))),
              (QStringList{QStringLiteral("Call Ann"), QStringLiteral("Walk moved")}))
        << "in its week";
}

TEST_F(TasksModule2, OnlyAttendeeChangesFetchTheContactsTasksAgain)
{
    WBRKTodo *task = addTask(QStringLiteral("Lunch"));
    ASSERT_TRUE(store()->saveToArchive());
    QList<bool> refetch;
    QObject::connect(store()->managedObjectContext(), &platform::ManagedObjectContext::didSave, &outside,
                     [&refetch](const platform::ContextNotification &saved) {
                         refetch << Q::saveNeedsRefetch(saved);
                     });
    task->setSummary(QStringLiteral("Lunch with Ann"));
    ASSERT_TRUE(store()->saveToArchive());
    addAttendee(task, QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_EQ(refetch, (QList<bool>{false, true}));
}
