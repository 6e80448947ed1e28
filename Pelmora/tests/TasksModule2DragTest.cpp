// Tasks dragged out of the list as iCalendar files: names from titles that
// stay inside the cache folder, numbered when alike, and files that could
// not be written left out of the drag.

#include "TasksModule2Fixture.h"

#include "WABTaskDragFiles.h"

#include "WBRKAlarm.h"
#include "WBRKSchedulingMessages.h"

#include <QDir>
#include <QFileInfo>

TEST(TasksModule2DragNames, TitlesBecomeNamesInsideTheFolder)
{
    const QStringList names = WABTaskDragFiles::fileNames(
        {"S", "S", "../x", "a:b", "a/b", "", "..", QString("n") + QChar(0) + "ul", QString(300, 'L')});
    EXPECT_EQ(names.mid(0, 5), (QStringList{"S", "S_1", "-x", "a-b", "a-b_1"}));
    EXPECT_EQ(names.at(5), QStringLiteral("Task"));
    EXPECT_EQ(names.at(6), QStringLiteral("Task_1"));
    EXPECT_EQ(names.at(7), QStringLiteral("n-ul"));
    EXPECT_EQ(names.at(8).size(), 100);
    for (const QString &name : names) {
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith('.'))
            << name.toStdString();
    }
}

TEST_F(TasksModule2, DraggedTasksAreWrittenOneFileEachInTheFolder)
{
    QList<WBRKTodo *> tasks;
    for (const QString &summary : {QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("../x"),
                                   QStringLiteral("a:b"), QStringLiteral("Blocked")})
        tasks << addTask(summary);
    WBRKTodo *source = addSource(QStringLiteral("Daily"), 2);
    tasks << occurrenceOn(source, 1);
    ASSERT_TRUE(store()->saveToArchive());
    const QString folder = dir.filePath(QStringLiteral("cache"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Blocked.ics"))) << "a folder where the file would go";
    // A stale file of an earlier drag is replaced; a link put where a file
    // goes is replaced too, never written through.
    const auto writeText = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    ASSERT_TRUE(writeText(folder + QStringLiteral("/S.ics"), "stale"));
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    ASSERT_TRUE(writeText(outside, "untouched"));
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/S_1.ics")));

    const WABTaskDragFiles::Written written = WABTaskDragFiles::writeTasks(tasks, true, folder);
    QStringList names;
    for (const QString &path : written.paths) {
        const QFileInfo info(path);
        EXPECT_EQ(info.canonicalPath(), QFileInfo(folder).canonicalFilePath());
        names << info.fileName();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("METHOD:PUBLISH"));
    }
    EXPECT_EQ(names, (QStringList{"S.ics", "S_1.ics", "-x.ics", "a-b.ics", "Daily.ics"}));
    EXPECT_EQ(written.failed, QStringList{folder + QStringLiteral("/Blocked.ics")});
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/S_1.ics")).isSymLink());
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("untouched"));
    EXPECT_EQ(WABTaskDragFiles::uriStrings(tasks).size(), 5) << "the generated occurrence has no URI";

    // One file for all of them.
    const WABTaskDragFiles::Written single = WABTaskDragFiles::writeTasks(tasks, false, folder);
    ASSERT_EQ(single.paths.size(), 1);
    EXPECT_TRUE(QFileInfo(single.paths.first()).fileName().startsWith(QStringLiteral("Tasks-")));
}

// The files are written straight from the tasks, not through their
// components: each task's text must still be what libical prints for its
// component, whatever the task holds (folded and escaped texts, a URL with
// its VALUE, an alarm, an organizer and attendees, an occurrence's X-UID).
TEST_F(TasksModule2, DraggedTaskFilesHoldTheTextOfTheTasksComponents)
{
    WBRKTodo *plain = addTask(QStringLiteral("Plain"));
    plain->setUniqueId(QStringLiteral("plain-1"));
    WBRKTodo *full = addInvitation(QStringLiteral("Caf\u00e9, \"quoted\"; and more"));
    full->setNote(QStringLiteral("line one\nline two, ") + QString(120, QLatin1Char('n')));
    full->setLocation(QStringLiteral("Room 5"));
    full->setUrl(QStringLiteral("https://example.org/a?b=c"));
    full->setPriority(3);
    full->setDue(day(4, 2));
    addAttendee(full, QStringLiteral("jane"), QStringLiteral("jane@example.org"));
    auto *alarm = store()->managedObjectContext()->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    store()->managedObjectContext()->assignObjectToPersistentStore(alarm, store()->primaryStore());
    alarm->setTriggerDuration(QStringLiteral("-PT15M"));
    alarm->setTodo(full);
    WBRKTodo *occurrence = occurrenceOn(addSource(QStringLiteral("Daily"), 2), 2);
    WBRKTodo *nameless = addTask(QStringLiteral("No id"));
    nameless->setUniqueId(QString());
    ASSERT_TRUE(store()->saveToArchive());
    ASSERT_NE(occurrence, nullptr);

    const auto componentText = [](const WBRKTodo *task) {
        return WBRKSchedulingMessages::icsUtf8Representation(task->component().get(), {}, {});
    };
    // What follows the calendar's own properties.
    const auto records = [](const QByteArray &file) {
        const qsizetype start = file.indexOf("BEGIN:VTODO");
        return start < 0 ? QByteArray() : file.mid(start);
    };
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QList<WBRKTodo *> tasks{plain, full, occurrence};
    const QString folder = dir.filePath(QStringLiteral("texts"));
    const WABTaskDragFiles::Written each = WABTaskDragFiles::writeTasks(tasks, true, folder);
    ASSERT_EQ(each.paths.size(), tasks.size());
    QByteArray all;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const QByteArray file = read(each.paths.at(i));
        EXPECT_TRUE(file.startsWith("BEGIN:VCALENDAR\r\n")) << file.constData();
        EXPECT_EQ(records(file).toStdString(), (componentText(tasks.at(i)) + "END:VCALENDAR\r\n").toStdString());
        all += componentText(tasks.at(i));
    }
    // One file of all of them, the task without a unique id left out.
    const WABTaskDragFiles::Written single =
        WABTaskDragFiles::writeTasks({plain, nameless, full, occurrence}, false, folder);
    ASSERT_EQ(single.paths.size(), 1);
    EXPECT_EQ(records(read(single.paths.first())).toStdString(), (all + "END:VCALENDAR\r\n").toStdString());
}

TEST_F(TasksModule2, SharedTasksDroppedOnTheLocalSourceAreCopied)
{
    addTask(QStringLiteral("mine"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    // Tasks of another store, as a shared list offers them.
    WBRKTodoManager shared;
    auto *task = shared.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    shared.managedObjectContext()->assignObjectToPersistentStore(task, shared.primaryStore());
    task->setSummary(QStringLiteral("from a peer"));
    outside.dragged = {QVariant::fromValue<QObject *>(task)};
    platform::ClassRegistry::registerClass(QStringLiteral("TasksModule2SharedList"), [this] { return &outside; });

    EXPECT_EQ(list->copyDraggedTasksOfClass(QStringLiteral("TasksModule2SharedList")), 1);
    EXPECT_EQ(list->copyDraggedTasksOfClass(QStringLiteral("NoSuchList")), 0);
    platform::ClassRegistry::unregisterClass(QStringLiteral("TasksModule2SharedList"));
    EXPECT_EQ(storedSummaries(), (QStringList{"from a peer", "mine"}));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());
    for (WBRKTodo *copy : store()->findAllTasks()) {
        if (copy->summary() == QLatin1String("from a peer")) {
            EXPECT_NE(copy->uniqueId(), task->uniqueId()) << "a copy of its own";
        }
    }
}
