// The local task list against its floors, over a store of 10,000 tasks
// (categories, attendees, 300 recurring).
//
// Show "All": the list fetches every task and rebuilds its source list,
// against raw SQLite reading the same rows. Render: every page of the task
// table drawn offscreen, against a bare QTableView over the same strings.
// Insert: 5,000 tasks from iCalendar texts saved in the store, against
// libical parsing plus raw SQLite inserts. Prints ours/floor ratios
// (aim: 2, 1.5, 2).

#include "OffscreenBenchmarks.h"
#include "StoreRows.h"

#include "WABTaskLocalController.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskLocalModel.h"

#include "WBRKAttendee.h"
#include "WBRKElementMetadataFile.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <benchmark/benchmark.h>
#include <libical/ical.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kTasks = 10000;
constexpr int kRecurring = 300;
constexpr int kInserted = 5000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString taskIcs(int i)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\nUID:ins-%1\r\n"
                          "SUMMARY:Inserted task %1\r\nDESCRIPTION:A note for task %1\r\nPRIORITY:%2\r\n"
                          "DUE;VALUE=DATE:20260%3%4\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
        .arg(i)
        .arg(i % 9 + 1)
        .arg(i % 9 + 1)
        .arg(10 + i % 18);
}

// The seeded store file (made once) and a model over a copy of it.
QString seededPath()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("seed/Tasks.coredata"));
        WABTaskLocalModel model(file);
        WBRKTodoManager *store = model.todoManager();
        auto *context = store->managedObjectContext();
        const QDateTime first(QDate::currentDate(), QTime(12, 0), QTimeZone::utc());
        for (int i = 0; i < kTasks; ++i) {
            auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
            context->assignObjectToPersistentStore(task, store->primaryStore());
            task->setSummary(QStringLiteral("Task number %1 of the list").arg(i));
            task->setPriority(i % 6);
            task->setDue(first.addDays(i % 60));
            task->setValueForKey(QStringLiteral("cat-%1").arg(i % 12), QStringLiteral("categories"));
            task->setPrimaryCategoryId(QStringLiteral("cat-%1").arg(i % 12));
            if (i % 10 == 0) {
                auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
                context->assignObjectToPersistentStore(attendee, store->primaryStore());
                attendee->setValueForKey(QStringLiteral("person-%1").arg(i % 50), QStringLiteral("uniqueId"));
                attendee->setValueForKey(QVariant::fromValue<QObject *>(task), QStringLiteral("todo"));
            }
            if (i < kRecurring) {
                task->setDtstart(first);
                task->setValueForKey(QStringLiteral("FREQ=WEEKLY;COUNT=20"), QStringLiteral("recurrence"));
                task->setHasRecurrenceRule(true);
            }
        }
        store->saveToArchive();
        // The save queued a metadata file per task for the background
        // writer: they are part of making the store, and written before any
        // timing starts rather than beside the first benchmark's runs.
        WBRKElementMetadataFile::taskQueue().waitUntilIdle();
        return file;
    }();
    return path;
}

std::unique_ptr<WABTaskLocalModel> freshModel()
{
    static int copies = 0;
    const QString path = folder().filePath(QStringLiteral("copy%1/Tasks.coredata").arg(++copies));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(seededPath(), path);
    return std::make_unique<WABTaskLocalModel>(path);
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// One showing of the list over a fresh copy of the store, timed from the
// list's making until it has settled. Closing the list and the store is what
// the program does when it quits, not when it shows the list: it is left out.
void showAll(benchmark::State *state)
{
    std::unique_ptr<WABTaskLocalModel> model = freshModel();
    if (state)
        state->ResumeTiming();
    auto list = std::make_unique<WABTaskLocalController>(model.get());
    list->applicationIsStarting();
    settle();
    benchmark::DoNotOptimize(list->arrangedTasks().size());
    if (state)
        state->PauseTiming();
    list->applicationIsTerminating();
}

void BM_ShowAll(benchmark::State &state)
{
    // A running program has built its font database and made the profile's
    // stores (categories among them) before the list is first shown: one
    // showing outside the timing does the same, as the floor's warm-up reads
    // the file once.
    showAll(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        showAll(&state);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowAll)->Iterations(3)->Unit(benchmark::kMillisecond);

void readEveryTable(const QByteArray &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM sqlite_master WHERE type = 'table'", -1, &rows, nullptr);
    QList<QByteArray> tables;
    while (sqlite3_step(rows) == SQLITE_ROW)
        tables << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(rows, 1)));
    sqlite3_finalize(rows);
    qint64 cells = 0;
    for (const QByteArray &table : tables) {
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").constData(), -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(rows); ++c)
                cells += sqlite3_column_bytes(rows, c);
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(cells);
}

void BM_ShowAllFloor(benchmark::State &state)
{
    const QByteArray path = seededPath().toUtf8();
    readEveryTable(path);
    for (auto _ : state)
        readEveryTable(path);
}
BENCHMARK(BM_ShowAllFloor)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RenderPages(benchmark::State &state)
{
    std::unique_ptr<WABTaskLocalModel> model = freshModel();
    WABTaskLocalController list(model.get());
    list.applicationIsStarting();
    settle();
    QTableView *table = list.tableView();
    table->resize(700, 800);
    for (auto _ : state)
        renderEveryPage(*table);
    list.applicationIsTerminating();
}
BENCHMARK(BM_RenderPages)->Iterations(3)->Unit(benchmark::kMillisecond);

class PlainModel : public QAbstractTableModel
{
public:
    QStringList texts;
    PlainModel()
    {
        for (int i = 0; i < kTasks; ++i)
            texts << QStringLiteral("Task number %1 of the list").arg(i);
    }
    int rowCount(const QModelIndex & = {}) const override { return int(texts.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 6; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return index.column() == 0 ? texts.at(index.row()) : QString::number(index.row() % 6);
    }
};

void BM_RenderPagesFloor(benchmark::State &state)
{
    PlainModel model;
    QTableView view;
    view.resize(700, 800);
    view.verticalHeader()->setDefaultSectionSize(20);
    view.setModel(&model);
    for (auto _ : state)
        renderEveryPage(view);
}
BENCHMARK(BM_RenderPagesFloor)->Iterations(3)->Unit(benchmark::kMillisecond);

QStringList insertTexts()
{
    QStringList texts;
    for (int i = 0; i < kInserted; ++i)
        texts << taskIcs(i);
    return texts;
}

// Inserts the texts through the task list into a new store at path, as a
// paste or a drop of tasks does (the list saves the store at the end).
// Answers how many tasks it inserted.
int insertThroughList(const QString &path, const QStringList &texts)
{
    auto model = std::make_unique<WABTaskLocalModel>(path);
    WABTaskLocalController list(model.get());
    return list.insertTodos(texts, std::nullopt);
}

void BM_Insert(benchmark::State &state)
{
    const QStringList texts = insertTexts();
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<WABTaskLocalModel>(
            folder().filePath(QStringLiteral("ins-%1/Tasks.coredata").arg(QRandomGenerator::global()->generate())));
        WABTaskLocalController list(model.get());
        state.ResumeTiming();
        benchmark::DoNotOptimize(list.insertTodos(texts, std::nullopt));
        // The insert is done when the list has saved; the search files its
        // save queued are written by the background writer meanwhile and
        // after, as in the program. Waited for untimed, so that they land in
        // neither this run's successor nor the floor's runs.
        state.PauseTiming();
        WBRKElementMetadataFile::taskQueue().waitUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Insert)->Iterations(2)->Unit(benchmark::kMillisecond);

// What the floor reads of a task with libical for the store: its texts, its
// priority and its due date as the store keeps them (seconds).
QStringList taskFields(icalcomponent *todo)
{
    icalproperty *priority = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY);
    return { QString::fromUtf8(icalcomponent_get_uid(todo)), QString::fromUtf8(icalcomponent_get_summary(todo)),
             QString::fromUtf8(icalcomponent_get_description(todo)),
             QString::number(priority ? icalproperty_get_priority(priority) : 0),
             QString::number(icaltime_as_timet(icalcomponent_get_due(todo))) };
}

// The tasks of the texts read by libical, one list of fields each, in the
// order of the texts (the order the list stores them).
QList<QStringList> readTasksWithLibical(const QStringList &texts)
{
    QList<QStringList> lines;
    lines.reserve(texts.size());
    for (const QString &text : texts) {
        const QByteArray utf8 = text.toUtf8();
        icalcomponent *root = icalparser_parse_string(utf8.constData());
        lines.append(taskFields(icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT)));
        icalcomponent_free(root);
    }
    return lines;
}

constexpr const char *LearnOption = "--learn-stores";

// The rows the list's insert of the texts writes (the task table of the
// store with its indexes, its key and meta rows), learnt once from a store
// a run of this program of its own inserted into (see StoreRows).
const std::optional<StoreRows> &insertRows()
{
    static const std::optional<StoreRows> rows = [] {
        const QString empty = folder().filePath(QStringLiteral("learn-empty/Tasks.coredata"));
        const QString inserted = folder().filePath(QStringLiteral("learn-inserted/Tasks.coredata"));
        return StoreRows::learnFromRun({ QString::fromLatin1(LearnOption), empty, inserted }, empty, inserted,
                                       readTasksWithLibical(insertTexts()));
    }();
    return rows;
}

// The floor: libical reads the texts, then the rows the list's insert
// writes are inserted raw into a copy of an empty task store made before
// the clock runs, in one transaction.
void BM_InsertFloor(benchmark::State &state)
{
    const std::optional<StoreRows> &rows = insertRows();
    if (!rows) {
        state.SkipWithError("the rows of an insert could not be learnt");
        return;
    }
    const QStringList texts = insertTexts();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString store = folder().filePath(QStringLiteral("raw%1.coredata").arg(++run));
        const bool prepared = rows->prepareFile(store);
        state.ResumeTiming();
        if (!prepared || !rows->insert(store, readTasksWithLibical(texts)))
            state.SkipWithError("the floor did not write the rows of the insert");
    }
}
BENCHMARK(BM_InsertFloor)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], LearnOption) == 0) {
        // A learning run: an empty task store at argv[2], and one at argv[3]
        // the texts were inserted into.
        return runOffscreen(argc, argv, [&] {
            { WABTaskLocalModel empty(QString::fromLocal8Bit(argv[2])); }
            const bool inserted = insertThroughList(QString::fromLocal8Bit(argv[3]), insertTexts()) == kInserted;
            WBRKElementMetadataFile::taskQueue().waitUntilIdle();
            return inserted ? 0 : 1;
        });
    }
    const std::map<std::string, double> times = runOffscreenBenchmarks(argc, argv, [] {
        seededPath();
        insertRows();
    });
    const auto ratio = [&times](const char *ours, const char *floor) { return timeRatio(times, ours, floor); };
    std::printf("show All with its source list, ours/raw SQLite: %.2f (aim 2)\n",
                ratio("BM_ShowAll/iterations:3", "BM_ShowAllFloor/iterations:3"));
    std::printf("render every table page, ours/QTableView: %.2f (aim 1.5)\n",
                ratio("BM_RenderPages/iterations:3", "BM_RenderPagesFloor/iterations:3"));
    std::printf("insert 5,000 tasks from iCalendar, ours/libical+SQLite: %.2f (aim 2)\n",
                ratio("BM_Insert/iterations:2", "BM_InsertFloor/iterations:2"));
    return 0;
}
