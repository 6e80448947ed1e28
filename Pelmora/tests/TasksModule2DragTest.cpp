// Tasks dragged out of the list as iCalendar files: names from titles that
// stay inside the cache folder, numbered when alike, and files that could
// not be written left out of the drag; what a drag of the table's rows
// carries; shared tasks dropped on the local source.

#include "TasksModule2Fixture.h"

#include "WABCalendarDragFiles.h"
#include "WABColumnIdentifiers.h"
#include "WABTaskDragFiles.h"
#include "WABTaskForContactColumns.h"
#include "WABTaskListDrop.h"
#include "WCLKCalendarDrag.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/PasteboardTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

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

namespace {

// The rows of the titles, as a drag of them gives them to the model.
QModelIndexList tasksModule2DragRows(QTableView *table, const QList<WBRKTodo *> &arranged, const QList<WBRKTodo *> &tasks)
{
    QModelIndexList rows;
    for (WBRKTodo *task : tasks)
        rows << table->model()->index(int(arranged.indexOf(task)), 0);
    return rows;
}

void tasksModule2PressIn(QTableView *table, int row, const QString &identifier)
{
    const QModelIndex index =
        table->model()->index(row, int(WABTaskForContactColumns::identifiers().indexOf(identifier)));
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
}

} // namespace

// Rows dragged out of the table carry the list's name, the URIs of the
// tasks that are not generated occurrences and one file per task when the
// preference says so; the list keeps them as its dragged tasks. A drag that
// begins on the status, priority or percent-complete column carries
// nothing, so those columns keep their clicks.
TEST_F(TasksModule2, TheTablesRowsAreDraggedAsTheListsTasks)
{
    WBRKTodo *first = addTask(QStringLiteral("Same"));
    WBRKTodo *second = addTask(QStringLiteral("Same"));
    WBRKTodo *source = addSource(QStringLiteral("Daily"), 2);
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("DesktopSingleVCalFile"));
    startList();
    QWidget *view = list->mainView();
    view->resize(1100, 360);
    view->show();
    settle();
    QTableView *table = list->tableView();
    const QList<WBRKTodo *> arranged = list->arrangedTasks();
    const QList<WBRKTodo *> dragged{first, second};

    tasksModule2PressIn(table, int(arranged.indexOf(first)), TASK_TITLE);
    const std::unique_ptr<QMimeData> data(table->model()->mimeData(tasksModule2DragRows(table, arranged, dragged)));
    ASSERT_TRUE(data);
    WCLKCalendarDrag::registerTypes();
    const auto urisOf = [](const QMimeData &carried) {
        return QJsonDocument::fromJson(carried.data(platform::mimeTypeForPasteboardType(QStringLiteral("WABURITask"))))
            .array()
            .size();
    };
    EXPECT_EQ(data->data(platform::mimeTypeForPasteboardType(QStringLiteral("WABUIDTask"))),
              QByteArray("WABTaskLocalController"));
    EXPECT_EQ(urisOf(*data), 2);
    const auto namesOf = [](const QMimeData &carried) {
        QStringList names;
        for (const QUrl &url : carried.urls())
            names << QFileInfo(url.toLocalFile()).fileName();
        return names;
    };
    EXPECT_EQ(namesOf(*data), (QStringList{"Same.ics", "Same_1.ics"}));
    QVariantList expected;
    for (WBRKTodo *task : dragged)
        expected << QVariant::fromValue<QObject *>(task);
    EXPECT_EQ(list->draggedTasks(), expected);
    // A generated occurrence goes as its file, without a URI.
    const std::unique_ptr<QMimeData> withOccurrence = list->dragData({first, occurrenceOn(source, 2)});
    ASSERT_TRUE(withOccurrence);
    EXPECT_EQ(urisOf(*withOccurrence), 1);
    EXPECT_EQ(namesOf(*withOccurrence), (QStringList{"Same.ics", "Daily.ics"}));

    // The same rows, one file for all of them.
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("DesktopSingleVCalFile"));
    const std::unique_ptr<QMimeData> single(table->model()->mimeData(tasksModule2DragRows(table, arranged, {first})));
    ASSERT_TRUE(single);
    ASSERT_EQ(single->urls().size(), 1);
    EXPECT_TRUE(QFileInfo(single->urls().first().toLocalFile()).fileName().startsWith(QStringLiteral("Tasks-")));
    EXPECT_EQ(list->draggedTasks(), QVariantList{QVariant::fromValue<QObject *>(first)}) << "until the next drag";

    tasksModule2PressIn(table, int(arranged.indexOf(second)), TASK_PERCENTCOMPLETE);
    EXPECT_FALSE(table->model()->mimeData(tasksModule2DragRows(table, arranged, {second})))
        << "a drag from the percent-complete column";
    for (const QString &identifier : {TASK_STATUS, TASK_PRIORITY, TASK_PERCENTCOMPLETE})
        EXPECT_FALSE(WABTaskListDrop::dragStartsInColumn(identifier)) << identifier.toStdString();
    for (const QString &identifier : {TASK_TITLE, TASK_DUEDATE, TASK_TYPEIMAGE})
        EXPECT_TRUE(WABTaskListDrop::dragStartsInColumn(identifier)) << identifier.toStdString();
}

// A task file that cannot be written in the drag's folder is told to the
// user; the drag goes on with the files that were written (never a path to
// a missing file) and with every task's URI.
TEST_F(TasksModule2, ATaskFileThatCannotBeWrittenIsToldAndLeftOutOfTheDrag)
{
    WBRKTodo *kept = addTask(QStringLiteral("Kept"));
    WBRKTodo *blocked = addTask(QStringLiteral("Blocked"));
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("DesktopSingleVCalFile"));
    const QString folder = WABCalendarDragFiles::cacheFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QString obstacle = folder + QStringLiteral("/Blocked.ics");
    ASSERT_TRUE(QDir().mkpath(obstacle)) << "a folder where the file would go";
    startList();

    const std::unique_ptr<QMimeData> data = list->dragData({kept, blocked});
    QDir(obstacle).removeRecursively();
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("DesktopSingleVCalFile"));
    ASSERT_TRUE(data);
    ASSERT_EQ(alertTitles(), QStringList{QStringLiteral("Some files could not be written.")});
    EXPECT_TRUE(alerts.first().informativeText.contains(QStringLiteral("Blocked.ics")))
        << alerts.first().informativeText.toStdString();
    QStringList names;
    for (const QUrl &url : data->urls())
        names << QFileInfo(url.toLocalFile()).fileName();
    EXPECT_EQ(names, QStringList{QStringLiteral("Kept.ics")});
    EXPECT_EQ(QJsonDocument::fromJson(data->data(platform::mimeTypeForPasteboardType(QStringLiteral("WABURITask"))))
                  .array()
                  .size(),
              2);
}

// Shared tasks dropped onto the local source of the sources outline: only a
// drop onto the node of a drag that names the shared list is taken, and it
// copies that list's dragged tasks into the local store.
TEST_F(TasksModule2, SharedTasksDroppedOntoTheLocalSourceNodeAreTaken)
{
    startList();
    WBRKTodoManager shared;
    auto *task = shared.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    shared.managedObjectContext()->assignObjectToPersistentStore(task, shared.primaryStore());
    task->setSummary(QStringLiteral("from a peer"));
    outside.dragged = {QVariant::fromValue<QObject *>(task)};
    platform::ClassRegistry::registerClass(QStringLiteral("TasksModule2SharedList"), [this] { return &outside; });
    const WFKNodePtr node = model->pluginTaskNode();
    ASSERT_TRUE(node);
    const auto mark = [](const QString &type, const QByteArray &value) {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("application/x-") + type, value);
        return data;
    };
    struct Case
    {
        const char *name;
        std::unique_ptr<QMimeData> data;
        int childIndex;
        bool valid;
        bool taken;
    };
    Case cases[] = {
        {"a peer's tasks onto the node", mark(QStringLiteral("WABRDVUIDTask"), "TasksModule2SharedList"), -1, true, true},
        {"a device's tasks onto the node", mark(QStringLiteral("WABIPODUIDTask"), "TasksModule2SharedList"), -1, true,
         true},
        {"between nodes", mark(QStringLiteral("WABRDVUIDTask"), "TasksModule2SharedList"), 0, false, false},
        {"the local list's own tasks", mark(QStringLiteral("WABUIDTask"), "WABTaskLocalController"), -1, false, false},
        {"a list that is not there", mark(QStringLiteral("WABRDVUIDTask"), "NoSuchList"), -1, true, false},
        {"not a class name", mark(QStringLiteral("WABRDVUIDTask"), "../TasksModule2SharedList"), -1, true, false},
    };
    int copies = 0;
    for (Case &row : cases) {
        EXPECT_EQ(list->outlineViewValidateDrop(row.data.get(), node, row.childIndex), row.valid) << row.name;
        EXPECT_EQ(list->outlineViewAcceptDrop(row.data.get(), node, row.childIndex), row.taken) << row.name;
        copies += row.taken ? 1 : 0;
        EXPECT_EQ(storedSummaries().count(QStringLiteral("from a peer")), copies) << row.name;
    }
    platform::ClassRegistry::unregisterClass(QStringLiteral("TasksModule2SharedList"));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "the copies are saved";
}
