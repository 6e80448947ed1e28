// Remote task stores loaded from a peer's shared calendar text.

#include "CalDataTestSupport.h"

#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteTodoManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoGroup.h"

#include "platform/objectstore/ManagedObject.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kSharedTasks = QByteArrayLiteral(
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Peer//Shared//EN\r\n"
    // A detached occurrence before its source finds no source to join.
    "BEGIN:VTODO\r\nUID:plants\r\nRECURRENCE-ID:20240506T080000Z\r\nDTSTART:20240506T100000Z\r\n"
    "SUMMARY:Too early\r\nEND:VTODO\r\n"
    "BEGIN:VTODO\r\nUID:plants\r\nDTSTART;VALUE=DATE:20240506\r\nDUE;VALUE=DATE:20240506\r\n"
    "RRULE:FREQ=DAILY\r\nSUMMARY:Water the plants\r\nLOCATION:Balcony\r\nPRIORITY:1\r\n"
    "STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:40\r\n"
    "ATTENDEE;CN=Ann;SCHEDULE-STATUS=2.0:mailto:ann@example.org\r\n"
    "BEGIN:VALARM\r\nACTION:PROCEDURE\r\nATTACH:file:///bin/sh\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
    "BEGIN:VALARM\r\nACTION:AUDIO\r\nATTACH:file:///home/peer/loud.aiff\r\nTRIGGER:-PT1M\r\nEND:VALARM\r\n"
    "END:VTODO\r\n"
    "BEGIN:VTODO\r\nUID:plants\r\nRECURRENCE-ID:20240507T080000Z\r\nDTSTART:20240508T100000Z\r\n"
    "SUMMARY:Water later\r\nEND:VTODO\r\n"
    // The same occurrence again: loaded into the record the first one made.
    "BEGIN:VTODO\r\nUID:plants\r\nRECURRENCE-ID:20240507T080000Z\r\nDTSTART:20240508T100000Z\r\n"
    "SUMMARY:Water much later\r\nEND:VTODO\r\n"
    "BEGIN:VTODO\r\nUID:report\r\nDUE;VALUE=DATE:20240509\r\nSTATUS:COMPLETED\r\n"
    "COMPLETED;VALUE=DATE:20240508\r\nSUMMARY:Send the report\r\nEND:VTODO\r\n"
    "BEGIN:VTODO\r\nUID:later\r\nDTSTART;VALUE=DATE:20250101\r\nRRULE:FREQ=WEEKLY\r\n"
    "SUMMARY:Later\r\nEND:VTODO\r\n"
    "BEGIN:VEVENT\r\nUID:meeting\r\nDTSTART:20240506T090000Z\r\nDTEND:20240506T100000Z\r\n"
    "SUMMARY:Not a task\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n");

QDateTime utcDay(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

// A timed value read for a task stands for its day in the default zone.
QDateTime localDayOf(const QDateTime &instant)
{
    const QDate day = instant.toTimeZone(WFKCalendar::defaultTimeZone()).date();
    return utcDay(day.year(), day.month(), day.day());
}

WBRKDayWindows mayTodoWindow()
{
    return WBRKDayWindows::between({ { utcDay(2024, 5, 6, 0), utcDay(2024, 5, 10, 18) } });
}

QStringList storedSummaries(WBRKRemoteTodoManager &store)
{
    QStringList summaries;
    for (WBRKTodo *task : store.findAllTasks()) {
        if (!task->isRecurrence() || task->isIcsDetached()) // generated occurrences aside
            summaries << task->summary();
    }
    summaries.sort();
    return summaries;
}

} // namespace

TEST(RemoteTodoStoreTest, LoadsSharedTasksKeepingIdsAndExpandingWithinTheWindows)
{
    WBRKRemoteTodoManager store;
    EXPECT_FALSE(store.isValid());
    EXPECT_FALSE(store.shouldCreateMetadata());
    EXPECT_TRUE(store.findAllTasks().isEmpty());

    ASSERT_TRUE(store.loadFromData(kSharedTasks, mayTodoWindow()));
    EXPECT_TRUE(store.isValid());
    EXPECT_EQ(storedSummaries(store),
        (QStringList { "Later", "Send the report", "Water much later", "Water the plants" }));

    WBRKTodo *plants = store.findSourceTaskWithUniqueId(QStringLiteral("plants"));
    ASSERT_NE(plants, nullptr);
    EXPECT_EQ(plants->summary(), QStringLiteral("Water the plants"));
    EXPECT_EQ(plants->location(), QStringLiteral("Balcony"));
    EXPECT_EQ(plants->priority().toInt(), 5);
    EXPECT_EQ(plants->status().toInt(), int(WBRKStatusInProcess));
    EXPECT_EQ(plants->percentComplete(), 40);
    EXPECT_EQ(plants->dtstart(), utcDay(2024, 5, 6));
    EXPECT_TRUE(plants->isInfiniteRecurrenceRule());
    EXPECT_EQ(plants->attendees().size(), 1); // SCHEDULE-STATUS did not stop the parser
    // A peer's alarms are never taken: no procedure to run, no file to open.
    EXPECT_TRUE(plants->alarms().isEmpty());
    EXPECT_TRUE(store.findUnfiredAlarms().isEmpty());

    // One detached record for the one recurrence id, holding the last text.
    ASSERT_EQ(plants->recurtodos().size(), 1);
    WBRKTodo *moved = plants->recurtodos().first();
    EXPECT_EQ(moved->summary(), QStringLiteral("Water much later"));
    EXPECT_TRUE(moved->isIcsDetached());
    EXPECT_EQ(moved->recurrenceId(), localDayOf(utcDay(2024, 5, 7, 8)));
    EXPECT_EQ(moved->dtstart(), localDayOf(utcDay(2024, 5, 8, 10)));

    // Occurrences are generated only for the days that meet the window.
    ASSERT_FALSE(plants->occurences().isEmpty());
    for (const WBRKTodo *occurrence : plants->occurences()) {
        const QDateTime day = occurrence->startDay();
        EXPECT_TRUE(mayTodoWindow().contains(day) || mayTodoWindow().contains(day.addDays(1).addSecs(-1)))
            << occurrence->dtstart().toString().toStdString();
        EXPECT_EQ(occurrence->persistentStore(), store.inMemoryStore());
    }
    // The never-ending source that starts within reach gets the latest window date.
    EXPECT_EQ(plants->recurrenceRefDate(), mayTodoWindow().latest());
    WBRKTodo *later = store.findSourceTaskWithUniqueId(QStringLiteral("later"));
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->recurrenceRefDate().isValid());

    WBRKTodo *report = store.findSourceTaskWithUniqueId(QStringLiteral("report"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->status().toInt(), int(WBRKStatusCompleted));
    EXPECT_EQ(report->completedDate(), utcDay(2024, 5, 8));
    EXPECT_EQ(report->due(), utcDay(2024, 5, 9));
    EXPECT_FALSE(report->dtstart().isValid());
    EXPECT_EQ(store.findSourceTaskWithUniqueId(QStringLiteral("meeting")), nullptr);
}

TEST(RemoteTodoStoreTest, GroupsLiveInMemoryAndResetForgetsEverything)
{
    WBRKRemoteTodoManager store(kSharedTasks, mayTodoWindow());
    ASSERT_TRUE(store.isValid());

    store.setupTaskFilterNodes();
    WBRKTodoGroup *filters = store.filtersGroup();
    WBRKTodoGroup *all = store.allTaskGroup();
    ASSERT_NE(filters, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(filters->order(), 10);
    EXPECT_FALSE(filters->isSelectable());
    EXPECT_FALSE(filters->isEditable());
    EXPECT_EQ(all->order(), 9);
    EXPECT_FALSE(all->isEditable());
    EXPECT_EQ(all->name(), QStringLiteral("All Tasks"));
    // The rows are the store's own, never part of the peer's data.
    EXPECT_EQ(filters->persistentStore(), store.inMemoryStore());
    EXPECT_EQ(all->persistentStore(), store.inMemoryStore());
    store.taskFilterNodes().insert(QStringLiteral("category"), all);
    // A category the context's lookup table has filed.
    WBRKManagedObjectContext *context = store.managedObjectContext();
    platform::ManagedObject *category = context->insertNewObjectForEntityForName(QStringLiteral("Category"));
    ASSERT_NE(category, nullptr);
    category->setValueForKey(QStringLiteral("shared-category"), QStringLiteral("uniqueId"));
    context->assignObjectToPersistentStore(category, store.primaryStore());
    ASSERT_NE(context->uniqueIdToCategories(), nullptr);
    ASSERT_TRUE(context->uniqueIdToCategories()->contains(QStringLiteral("shared-category")));

    EXPECT_TRUE(store.reset());
    EXPECT_FALSE(store.isValid());
    EXPECT_EQ(store.allTaskGroup(), nullptr);
    EXPECT_EQ(store.filtersGroup(), nullptr);
    EXPECT_TRUE(store.taskFilterNodes().isEmpty());
    EXPECT_TRUE(store.findAllTasks().isEmpty());
    EXPECT_EQ(store.findSourceTaskWithUniqueId(QStringLiteral("plants")), nullptr);
    // The lookup table no longer hands out the forgotten record.
    ASSERT_NE(context->uniqueIdToCategories(), nullptr);
    EXPECT_FALSE(context->uniqueIdToCategories()->contains(QStringLiteral("shared-category")));

    // A later load starts again from an empty store; the marker loads without expanding.
    ASSERT_TRUE(store.loadFromData(kSharedTasks, WBRKDayWindows::noExpansion()));
    EXPECT_TRUE(store.isValid());
    WBRKTodo *plants = store.findSourceTaskWithUniqueId(QStringLiteral("plants"));
    ASSERT_NE(plants, nullptr);
    EXPECT_TRUE(plants->occurences().isEmpty());
    EXPECT_FALSE(plants->recurrenceRefDate().isValid());
    EXPECT_EQ(plants->recurtodos().size(), 1);
}

TEST(RemoteTodoStoreTest, DataThatCannotBeLoadedLeavesTheStoreAsItWas)
{
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        { "no data", QByteArray() },
        { "refused by libical", QByteArrayLiteral("this is not a calendar") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKRemoteTodoManager empty;
        EXPECT_FALSE(empty.loadFromData(c.data, WBRKDayWindows()));
        EXPECT_FALSE(empty.isValid());
        EXPECT_TRUE(empty.findAllTasks().isEmpty());

        // A store that holds a peer's tasks keeps them and stays valid.
        WBRKRemoteTodoManager loaded(kSharedTasks, WBRKDayWindows::noExpansion());
        ASSERT_TRUE(loaded.isValid());
        EXPECT_FALSE(loaded.loadFromData(c.data, WBRKDayWindows()));
        EXPECT_TRUE(loaded.isValid());
        EXPECT_NE(loaded.findSourceTaskWithUniqueId(QStringLiteral("report")), nullptr);
    }
}
