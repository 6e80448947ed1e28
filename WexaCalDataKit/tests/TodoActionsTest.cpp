// User actions on tasks, their short texts, the CSV export and the metadata
// files.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"
#include "WBRKElementCsv.h"

#include "WBRKAlarmScheduling.h"
#include "WBRKCalendarConstants.h"
#include "WBRKElementMetadataFile.h"
#include "WBRKStrings.h"
#include "WBRKTodoManager.h"

#include "WFKDateFormatter.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

namespace {

class TodoActionsTest : public CalendarFixture
{
protected:
    // Has the store write its tasks' metadata files into the folder.
    static void writeMetadataInto(WBRKTodoManager &store, const QString &folder)
    {
        store.setShouldCreateMetadata(true);
        store.setMetadataDirectoryPath(folder);
        store.setMetadataFileExtension(QStringLiteral("nv4task"));
    }

    // The folder the store of metadataStore() writes into.
    QString metadataFolder() const { return dir.filePath(QStringLiteral("Metadata/Tasks")); }

    // A task store over a fresh file that writes its tasks' metadata files
    // into metadataFolder().
    WBRKTodoManager &metadataStore()
    {
        if (!m_metadataStore) {
            m_metadataStore = std::make_unique<WBRKTodoManager>(
                dir.filePath(QStringLiteral("Tasks.coredata")), WBRKOccurrenceWindows::none());
            writeMetadataInto(*m_metadataStore, metadataFolder());
        }
        return *m_metadataStore;
    }

    // Saves the store and answers the files in the folder once written.
    static QStringList savedFiles(WBRKTodoManager &store, const QString &folder)
    {
        EXPECT_TRUE(store.saveToArchive());
        WBRKElementMetadataFile::taskQueue().waitUntilIdle();
        return QDir(folder).entryList(QDir::Files);
    }

    // A task of the store's file, with that unique id.
    static WBRKTodo *storedTask(WBRKTodoManager &store, const QString &uid)
    {
        auto *task = store.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store.managedObjectContext()->assignObjectToPersistentStore(task, store.primaryStore());
        task->setUniqueId(uid);
        return task;
    }

private:
    std::unique_ptr<WBRKTodoManager> m_metadataStore;
};

TEST_F(TodoActionsTest, CsvExportQuotesAndGuardsAndParsesBack)
{
    WBRKTodo *first = newTodo(QStringLiteral("a"));
    first->setSummary(QStringLiteral("Buy milk, eggs and \"good\" bread"));
    first->setNote(QStringLiteral("line one\r\nline two"));
    first->setPriority(3);
    WBRKTodo *second = newTodo(QStringLiteral("b"));
    second->setSummary(QStringLiteral("=HYPERLINK(\"http://evil\")"));
    second->setNote(QStringLiteral("@SUM(A1)"));
    second->setPriority(0);
    // A date cell shows the day only, never the time of day.
    const QDateTime due(QDate(2024, 3, 14), QTime(12, 0), QTimeZone::utc());
    second->setDue(due);
    const QStringList keys { QStringLiteral("summary"), QStringLiteral("note"), QStringLiteral("priority"),
        QStringLiteral("due") };
    const QString path = dir.filePath(QStringLiteral("tasks.csv"));
    ASSERT_TRUE(WBRKTodo::csvExportTasks({ first, second }, keys, QStringLiteral(","), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n")));

    const QList<QStringList> rows = parseCsv(text, QLatin1Char(','));
    ASSERT_EQ(rows.size(), 3);
    for (const QStringList &row : rows)
        EXPECT_EQ(row.size(), keys.size());
    EXPECT_EQ(rows.at(1).at(0), first->summary());
    EXPECT_EQ(rows.at(1).at(1), QStringLiteral("line one\r\nline two"));
    EXPECT_EQ(rows.at(1).at(2), QStringLiteral("3"));
    EXPECT_EQ(rows.at(1).at(3), QString());
    EXPECT_EQ(rows.at(2).at(0), QStringLiteral("'=HYPERLINK(\"http://evil\")"));
    EXPECT_EQ(rows.at(2).at(1), QStringLiteral("'@SUM(A1)"));
    EXPECT_EQ(rows.at(2).at(3), WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(due));
    EXPECT_FALSE(rows.at(2).at(3).contains(QLatin1Char(':')));

    EXPECT_EQ(
        WBRKElementCsv::write(QList<WBRKTodo *> { first }, {}, QStringLiteral(",")), QByteArray("\r\n"));
    EXPECT_FALSE(WBRKTodo::csvExportTasks(
        { first }, keys, QStringLiteral(","), dir.filePath(QStringLiteral("no/such/dir.csv"))));
}

TEST_F(TodoActionsTest, ActionsAndFamilyFlags)
{
    QList<WBRKAlarm *> scheduled;
    const auto unhook = recordScheduledAlarms(scheduled);
    WBRKTodo *task = newTodo(QStringLiteral("t"));
    task->setStatus(int(WBRKStatusNeedsAction));
    for (int i = 0; i < 2; ++i) {
        auto *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
        alarm->setTriggerDateTime(QDateTime::currentDateTimeUtc().addDays(1));
        task->addAlarmsObject(alarm);
    }
    task->startAlarms();
    EXPECT_EQ(scheduled.size(), 2);
    task->completeTodo();
    EXPECT_TRUE(scheduled.isEmpty());
    EXPECT_EQ(task->percentComplete(), 100);
    EXPECT_TRUE(task->completedDate().isValid());
    EXPECT_EQ(task->status().toInt(), int(WBRKStatusNeedsAction));
    task->uncompleteTodo();
    EXPECT_EQ(scheduled.size(), 2);
    EXPECT_EQ(task->percentComplete(), 0);

    WBRKTodo *source = newTodo(QStringLiteral("series"));
    source->setRecurrence(QStringLiteral("FREQ=DAILY"));
    QList<WBRKTodo *> occurrences;
    for (int i = 0; i < 2; ++i) {
        WBRKTodo *occurrence = newTodo(QStringLiteral("o"));
        context->assignObjectToPersistentStore(occurrence, memory);
        occurrence->setIsRecurrence(true);
        occurrence->setRecurrenceId(at(2024, 1, 2 + i));
        occurrence->setTodo(source);
        occurrence->setSendInvitation(true);
        occurrences.append(occurrence);
    }
    occurrences.first()->disableInvitation();
    EXPECT_FALSE(source->sendInvitation());
    for (const WBRKTodo *occurrence : occurrences)
        EXPECT_FALSE(occurrence->sendInvitation());
    occurrences.last()->enableUpdate(); // no attendee with a role
    EXPECT_FALSE(source->sendUpdate());
}

TEST_F(TodoActionsTest, ShortTextsAndOrder)
{
    WBRKTodo *task = newTodo(QStringLiteral("t"));
    EXPECT_EQ(task->prettyPrintSchedule(), QString());
    task->setDue(at(2024, 5, 10, 9));
    EXPECT_TRUE(task->prettyPrintSchedule().startsWith(QLatin1String("Due Date: ")));
    EXPECT_FALSE(task->prettyPrintSchedule().contains(QLatin1Char('\n')));

    WBRKTodo *b = newTodo(QStringLiteral("1"));
    b->setSummary(QStringLiteral("B"));
    WBRKTodo *none = newTodo(QStringLiteral("2"));
    WBRKTodo *a = newTodo(QStringLiteral("3"));
    a->setSummary(QStringLiteral("A"));
    QList<WBRKTodo *> list { b, none, a };
    std::sort(list.begin(), list.end(),
        [](const WBRKTodo *x, const WBRKTodo *y) { return x->ascendingSummaryOrder(y) < 0; });
    EXPECT_EQ(list, (QList<WBRKTodo *> { a, b, none }));
}

// An alarm deleted but not yet saved still holds a timer until it is
// stopped, and is never started again.
TEST_F(TodoActionsTest, ADeletedAlarmIsStoppedButNeverStarted)
{
    QList<WBRKAlarm *> scheduled;
    const auto unhook = recordScheduledAlarms(scheduled);
    WBRKTodo *task = newTodo(QStringLiteral("t"));
    QList<WBRKAlarm *> alarms;
    for (int i = 0; i < 2; ++i) {
        auto *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
        alarm->setTriggerDateTime(QDateTime::currentDateTimeUtc().addDays(1 + i));
        task->addAlarmsObject(alarm);
        alarms.append(alarm);
    }
    ASSERT_TRUE(save());
    task->startAlarms();
    ASSERT_EQ(scheduled.size(), 2);
    context->deleteObject(alarms.first());
    task->startAlarms();
    EXPECT_EQ(scheduled.count(alarms.first()), 1) << "a deleted alarm is not handed over again";
    task->stopAlarms();
    EXPECT_TRUE(scheduled.isEmpty()) << "the deleted alarm's timer is cancelled too";
    task->uncompleteTodo();
    EXPECT_EQ(scheduled, QList<WBRKAlarm *> { alarms.last() });
    task->cancelTodo();
    EXPECT_TRUE(scheduled.isEmpty());
    EXPECT_FALSE(task->completedDate().isValid());
}

// Completing dates the task at noon GMT of the day it is done.
TEST_F(TodoActionsTest, CompletingDatesTheDayAtNoonGmt)
{
    WBRKTodo *task = newTodo(QStringLiteral("t"));
    const QDate before = QDateTime::currentDateTimeUtc().date();
    task->completeTodo();
    const QDate after = QDateTime::currentDateTimeUtc().date();
    const QDateTime done = task->completedDate().toUTC();
    EXPECT_EQ(done.time(), QTime(12, 0));
    EXPECT_TRUE(done.date() == before || done.date() == after) << done.toString(Qt::ISODate).toStdString();
}

// The schedule names the dates the task has, the update flag follows the
// attendees' roles over the whole family.
TEST_F(TodoActionsTest, ScheduleTextsAndUpdateFlagOfTheFamily)
{
    const auto day = [](const QDateTime &date) {
        return WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(date);
    };
    const QDateTime start = at(2024, 5, 8, 9);
    const QDateTime due = at(2024, 5, 10, 17);
    const struct
    {
        const char *name;
        QDateTime start, due;
        QString expected; // %1 the start's day, %2 the due day
    } cases[] = {
        { "both", start, due, QStringLiteral("Start Date: %1\nDue Date:%2") },
        { "start only", start, {}, QStringLiteral("Start Date: %1") },
        { "due only", {}, due, QStringLiteral("Due Date: %2") },
        { "neither", {}, {}, QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKTodo *task = newTodo(QLatin1String(c.name));
        task->setDtstart(c.start);
        task->setDue(c.due);
        const QString startDay = day(task->dtstart());
        const QString dueDay = day(task->due());
        EXPECT_EQ(task->prettyPrintSchedule(),
            QString(c.expected).replace(QLatin1String("%1"), startDay).replace(QLatin1String("%2"), dueDay));
        if (c.start.isValid()) {
            EXPECT_FALSE(startDay.isEmpty());
            task->setSummary(QStringLiteral("Call Ann"));
            EXPECT_EQ(task->pasteboardRepresentation(), QStringLiteral("Call Ann scheduled for %1\n").arg(startDay));
        }
    }

    WBRKTodo *source = newTodo(QStringLiteral("series"));
    source->setRecurrence(QStringLiteral("FREQ=DAILY"));
    WBRKTodo *moved = newTodo(QStringLiteral("moved"));
    moved->setIsRecurrence(true);
    moved->setIsIcsDetached(true);
    moved->setRecurrenceId(at(2024, 1, 3));
    source->addRecurtodosObject(moved);
    WBRKTodo *generated = newTodo(QStringLiteral("generated"));
    context->assignObjectToPersistentStore(generated, memory);
    generated->setIsRecurrence(true);
    generated->setRecurrenceId(at(2024, 1, 2));
    generated->setTodo(source);
    auto *attendee = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    attendee->setRole(int(WBRKRoleNone));
    source->addAttendeesObject(attendee);
    const QList<WBRKTodo *> family { source, moved, generated };
    const auto flags = [&family] {
        QList<bool> values;
        for (const WBRKTodo *member : family)
            values << member->sendUpdate();
        return values;
    };
    generated->enableUpdate();
    EXPECT_EQ(flags(), (QList<bool> { false, false, false })) << "no attendee takes part";
    attendee->setRole(int(WBRKRoleRequired));
    generated->enableUpdate();
    EXPECT_EQ(flags(), (QList<bool> { true, true, true }));
    moved->disableUpdate();
    EXPECT_EQ(flags(), (QList<bool> { false, false, false }));
    source->enableInvitation();
    for (const WBRKTodo *member : family)
        EXPECT_TRUE(member->sendInvitation());
}

TEST_F(TodoActionsTest, MetadataFilesStayInsideTheirFolder)
{
    // The folder does not exist yet: the first file makes it.
    WBRKTodoManager &store = metadataStore();
    const QString folder = metadataFolder();
    WBRKTodo *task = storedTask(store, QStringLiteral("../../escape"));
    task->setPriority(5);
    ASSERT_TRUE(store.saveToArchive());
    WBRKElementMetadataFile::taskQueue().waitUntilIdle();

    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.nv4task"))));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QVariantMap written
        = platform::PropertyList::readFile(folder + QLatin1Char('/') + files.first()).toMap();
    EXPECT_EQ(written.value(QStringLiteral("summary")).toString(), QStringLiteral("No Task Title"));
    EXPECT_EQ(written.value(QStringLiteral("priority")).toString(), QStringLiteral("Highest Priority"));
    EXPECT_TRUE(task->isSpotlighted());

    // Changing only the url makes no request; deleting removes the file.
    QFile::remove(folder + QLatin1Char('/') + files.first());
    task->setUrl(QStringLiteral("https://example.org"));
    EXPECT_TRUE(savedFiles(store, folder).isEmpty());
    task->setNote(QStringLiteral("changed"));
    EXPECT_EQ(savedFiles(store, folder).size(), 1);
    store.managedObjectContext()->deleteObject(task);
    ASSERT_TRUE(store.saveToArchive());
    WBRKElementMetadataFile::taskQueue().waitUntilIdle();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// A save asks for a file only for a stored task that has a unique id and
// whose change shows in the file: a change of its completion percentage
// alone, a task of the in-memory store and a task without id ask for none;
// the last is logged, since every task is given an id.
TEST_F(TodoActionsTest, OnlyAShownChangeOfAStoredTaskWithAnIdAsksForItsFile)
{
    WBRKTodoManager &store = metadataStore();
    const QString folder = metadataFolder();
    WBRKTodo *task = storedTask(store, QStringLiteral("plain"));
    task->setSummary(QStringLiteral("Call the bank"));
    ASSERT_EQ(savedFiles(store, folder), QStringList { QStringLiteral("plain.nv4task") });
    QFile::remove(folder + QStringLiteral("/plain.nv4task"));

    task->setPercentComplete(50);
    EXPECT_TRUE(savedFiles(store, folder).isEmpty());

    auto *inMemory = store.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    store.managedObjectContext()->assignObjectToPersistentStore(inMemory, store.inMemoryStore());
    inMemory->setUniqueId(QStringLiteral("memory"));
    inMemory->setSummary(QStringLiteral("Not on disk"));
    EXPECT_TRUE(savedFiles(store, folder).isEmpty());
    EXPECT_FALSE(inMemory->isSpotlighted());

    WBRKTodo *nameless = storedTask(store, QString());
    nameless->setSummary(QStringLiteral("No id"));
    EXPECT_TRUE(savedFiles(store, folder).isEmpty());
    EXPECT_TRUE(nameless->isSpotlighted());
    EXPECT_TRUE(logged(QStringLiteral("[WBRKTodo updateSpotlightMetadata] can't get uniqueId for todo:")));
    EXPECT_TRUE(logged(QStringLiteral("-[WBRKTodo updateSpotlightMetadata] An error occured when pushing "
                                      "spotlight request in the spotlight queue! The request is invalid!")));
}

// The dictionary of a task's file: the priority's name by its stars, the
// short status by its kind, and the people known by a name or an address.
TEST_F(TodoActionsTest, MetadataDictionaryNamesPriorityKindAndPeople)
{
    const struct
    {
        int stars;
        const char *priority;
    } priorities[] = { { 0, "None" }, { 1, "Lowest Priority" }, { 2, "Low Priority" }, { 3, "Normal Priority" },
        { 4, "High Priority" }, { 5, "Highest Priority" } };
    for (const auto &row : priorities) {
        WBRKTodo *task = newTodo(QStringLiteral("p%1").arg(row.stars));
        task->setPriority(row.stars);
        EXPECT_EQ(task->metaDataRepresentation().value(kWBRKPriorityProperty).toString(),
            WBRKLocalizedString(QString::fromLatin1(row.priority)))
            << row.stars;
    }

    const struct
    {
        bool occurrence;
        bool invitation;
        const char *smallstatus; // null: no such key
    } kinds[] = { { false, false, nullptr }, { false, true, "Invitation" }, { true, false, "Occurence" },
        { true, true, "Occurence - Invitation" } };
    for (const auto &row : kinds) {
        WBRKTodo *task = newTodo(QStringLiteral("kind"));
        task->setIsRecurrence(row.occurrence);
        task->setIsInvitation(row.invitation);
        const QVariantMap metadata = task->metaDataRepresentation();
        SCOPED_TRACE(row.smallstatus ? row.smallstatus : "plain");
        if (row.smallstatus)
            EXPECT_EQ(metadata.value(QStringLiteral("smallstatus")).toString(),
                WBRKLocalizedString(QString::fromLatin1(row.smallstatus)));
        else
            EXPECT_FALSE(metadata.contains(QStringLiteral("smallstatus")));
    }

    WBRKTodo *meeting = newTodo(QStringLiteral("people"));
    meeting->setSummary(QStringLiteral("Plan"));
    meeting->setDue(at(2024, 5, 10, 12));
    meeting->setLocation(QStringLiteral("Room 4"));
    auto *nobody = insert<WBRKOrganizer>(QStringLiteral("Organizer"));
    meeting->setOrganizer(nobody);
    auto *anonymous = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    auto *named = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    named->setCn(QStringLiteral("Ann"));
    named->setEmail(QStringLiteral("ann@example.org"));
    meeting->addAttendees({ anonymous, named });
    QVariantMap metadata = meeting->metaDataRepresentation();
    EXPECT_FALSE(metadata.contains(kWBRKOrganizerProperty));
    EXPECT_EQ(metadata.value(kWBRKAttendeesProperty).toStringList(), QStringList { QStringLiteral("Ann") });
    EXPECT_EQ(metadata.value(kWBRKSummaryProperty).toString(), QStringLiteral("Plan"));
    EXPECT_EQ(metadata.value(kWBRKDueProperty).toDateTime(), meeting->due());
    EXPECT_EQ(metadata.value(kWBRKLocationProperty).toString(), QStringLiteral("Room 4"));
    EXPECT_FALSE(metadata.contains(kWBRKDTStartProperty));
    EXPECT_FALSE(metadata.contains(kWBRKCompletedProperty));
    nobody->setEmail(QStringLiteral("boss@example.org"));
    metadata = meeting->metaDataRepresentation();
    EXPECT_EQ(metadata.value(kWBRKOrganizerProperty).toString(), QStringLiteral("boss@example.org"));
}

// Only stored sources and plain tasks have files: the generated occurrences
// of a series make none, and with metadata off a deletion removes nothing.
TEST_F(TodoActionsTest, OccurrencesMakeNoMetadataFileAndAStoreWithoutMetadataRemovesNone)
{
    WBRKTodoManager &store = metadataStore();
    const QString folder = metadataFolder();
    WBRKTodo *source = storedTask(store, QStringLiteral("series"));
    source->setSummary(QStringLiteral("Water the plants"));
    source->setDtstart(at(2024, 1, 1, 12));
    source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    source->setHasRecurrenceRule(true);
    store.resetRecurrenceForTask(source, { .isaNewSource = true });
    ASSERT_EQ(source->occurences().size(), 3);
    EXPECT_EQ(savedFiles(store, folder), QStringList { QStringLiteral("series.nv4task") });

    // An occurrence changed and saved makes no file either.
    source->occurences().first()->setSummary(QStringLiteral("Just once"));
    QFile::remove(folder + QStringLiteral("/series.nv4task"));
    EXPECT_TRUE(savedFiles(store, folder).isEmpty());

    source->setNote(QStringLiteral("weekly now"));
    ASSERT_EQ(savedFiles(store, folder).size(), 1);
    store.setShouldCreateMetadata(false);
    store.managedObjectContext()->deleteObject(source);
    EXPECT_EQ(savedFiles(store, folder), QStringList { QStringLiteral("series.nv4task") });
}

// A file that cannot be written is logged in the task class's name, and
// the writer goes on with the next request.
TEST_F(TodoActionsTest, AMetadataFileThatCannotBeWrittenIsLoggedAndTheNextIsWritten)
{
    WBRKTodoManager store(dir.filePath(QStringLiteral("Tasks.coredata")), WBRKOccurrenceWindows::none());
    // The folder's place is taken by a plain file.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    writeMetadataInto(store, blocked);
    WBRKTodo *task = storedTask(store, QStringLiteral("unwritable"));
    ASSERT_TRUE(store.saveToArchive());
    WBRKElementMetadataFile::taskQueue().waitUntilIdle();
    const QString head = QStringLiteral(
        "WBRKTodo,updateSpotlightMetadataFiles: error when writing metadata for todo with uniqueId:unwritable "
        "to path:");
    const auto logged = std::find_if(loggedLines().cbegin(), loggedLines().cend(),
        [&head](const QString &line) { return line.contains(head); });
    ASSERT_NE(logged, loggedLines().cend());
    EXPECT_TRUE(logged->endsWith(QLatin1String("unwritable.nv4task")));

    const QString folder = metadataFolder();
    writeMetadataInto(store, folder);
    task->setSummary(QStringLiteral("Now written"));
    ASSERT_TRUE(store.saveToArchive());
    WBRKElementMetadataFile::taskQueue().waitUntilIdle();
    EXPECT_EQ(platform::PropertyList::readFile(folder + QStringLiteral("/unwritable.nv4task"))
                  .toMap()
                  .value(QStringLiteral("summary"))
                  .toString(),
        QStringLiteral("Now written"));
}

// A rebuild writes every saved task's file again, with the task's values
// as they are now.
TEST_F(TodoActionsTest, RebuiltMetadataFilesShowTheTasksValues)
{
    WBRKTodoManager &store = metadataStore();
    const QString folder = metadataFolder();
    const auto add = [&store](const QString &id, const QString &summary) {
        auto *task = store.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store.managedObjectContext()->assignObjectToPersistentStore(task, store.primaryStore());
        task->setUniqueId(id);
        task->setSummary(summary);
        return task;
    };
    add(QStringLiteral("one"), QStringLiteral("First"));
    WBRKTodo *second = add(QStringLiteral("two"), QStringLiteral("Second"));
    second->setPriority(5);
    ASSERT_TRUE(store.saveToArchive());
    WBRKElementMetadataFile::taskQueue().waitUntilIdle();
    const auto written = [&folder](const char *id) {
        return platform::PropertyList::readFile(folder + QLatin1Char('/') + QLatin1String(id) + QStringLiteral(".nv4task"))
            .toMap();
    };
    ASSERT_EQ(written("two").value(QStringLiteral("summary")).toString(), QStringLiteral("Second"));

    QFile::remove(folder + QStringLiteral("/one.nv4task"));
    ASSERT_TRUE(store.createLackingMetadataFiles());
    WBRKElementMetadataFile::taskQueue().waitUntilIdle();
    EXPECT_EQ(written("one").value(QStringLiteral("summary")).toString(), QStringLiteral("First"));
    EXPECT_EQ(written("two").value(QStringLiteral("summary")).toString(), QStringLiteral("Second"));
    EXPECT_EQ(written("two").value(QStringLiteral("priority")).toString(), QStringLiteral("Highest Priority"));
}

} // namespace
