// A calendar file of 1,000, 10,000 and 50,000 events imported the way the
// program's File > Import Calendar… does it: the import engine reads the file
// through the iCalendar importer (each event first looked up by the unique id
// an earlier import of it would have, then read into a new event) into an
// event store made as the events module makes its own, and the store is
// saved at the end. The floor parses the same file with libical and writes
// the rows that import writes (StoreRows: the event store's own tables and
// indexes, learnt once from a store the program imported the file into) by
// raw SQLite inserts in one transaction. A cost that grows with the square of
// the file shows as a ratio that grows with the size. Beside them, the peak
// resident memory of an import of 100,000 events with descriptions.

#include "WABCalendarImportEngine.h"
#include "WBRKDayWindows.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "CalendarText.h"
#include "StoreRows.h"
#include "TimesReporter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/testmain/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

namespace {

const int kSizes[] = { 1000, 10000, 50000 };

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The file of `count` events with a location and a description of some 500
// bytes each, written once: the file of the peak memory's run.
const QString &describedCalendarFile(int count)
{
    static std::map<int, QString> paths;
    QString &path = paths[count];
    if (path.isEmpty()) {
        path = folder().filePath(QStringLiteral("described-%1.ics").arg(count));
        QByteArray described = "DESCRIPTION:"
            + QByteArray("The agenda covers the budget, the harbour works, the new ferry timetable and whatever "
                         "the committee brings up at the end. ")
                  .repeated(4)
                  .trimmed();
        for (qsizetype at = 74; at < described.size(); at += 75)
            described.insert(at, "\r\n "), at += 3;
        QByteArray text = benchcalendar::calendarText(count);
        text.replace("DTSTAMP:20240101T000000Z\r\n",
            "DTSTAMP:20240101T000000Z\r\nLOCATION:Room 4, Harbour Office\r\n" + described + "\r\n");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    return path;
}

// The file of `count` events, written once.
const QString &calendarFile(int count)
{
    static std::map<int, QString> paths;
    QString &path = paths[count];
    if (path.isEmpty()) {
        path = folder().filePath(QStringLiteral("calendar-%1.ics").arg(count));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(benchcalendar::calendarText(count));
    }
    return path;
}

const QByteArray &calendarBytes(int count)
{
    static std::map<int, QByteArray> texts;
    QByteArray &text = texts[count];
    if (text.isEmpty()) {
        QFile file(calendarFile(count));
        file.open(QIODevice::ReadOnly);
        text = file.readAll();
    }
    return text;
}

// Saves the store when the import is done, as the import sheet does.
class SavingObserver : public WABCalendarImportObserver
{
public:
    explicit SavingObserver(WBRKEventManager *events) : m_events(events) { }
    void importerDidFinishImporting(WABCalendarImportEngine *, bool) override { saved = m_events->saveToArchive(); }
    bool saved = false;

private:
    WBRKEventManager *m_events;
};

// Imports the file of `count` events (at `path`, else calendarFile's) into a
// new event store at storePath, saved at the end, as the import sheet does.
// Answers the seconds the import took, or nothing when it did not import and
// save every event.
std::optional<double> importInto(const QString &storePath, int count, const QString &path = {})
{
    const QDateTime now = QDateTime::currentDateTime();
    WBRKEventManager events(storePath, WBRKDayWindows::between({ { now, now.addDays(7) } }));
    WABCalendarImportEngine engine;
    engine.setEventManager(&events);
    SavingObserver observer(&events);
    engine.setObserver(&observer);
    const QVariantList nodes{ QVariantMap{ { QStringLiteral("path"), path.isEmpty() ? calendarFile(count) : path },
        { QStringLiteral("name"), QStringLiteral("Bench") }, { QStringLiteral("importEvents"), true },
        { QStringLiteral("importTasks"), false } } };
    const auto start = std::chrono::steady_clock::now();
    engine.importNodes(nodes, false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!observer.saved || engine.outcomes().value(0).events != count) {
        std::fprintf(stderr, "the import of %d events gave %d and %s\n", count, engine.outcomes().value(0).events,
            observer.saved ? "saved" : "did not save");
        return std::nullopt;
    }
    return seconds;
}

// Seconds for one import of the file into a new store.
double importOnce(int count)
{
    QTemporaryDir dir;
    return importInto(dir.filePath(QStringLiteral("Events.coredata")), count).value_or(0);
}

// The stores the rows are learnt from are made by a run of this program of
// its own (see main), so that the heap the learning imports leave behind
// slows none of the timed runs here.
constexpr const char *LearnOption = "--learn-stores";

// The rows the import of `count` events writes, learnt once from a store it
// imported into (see StoreRows).
const std::optional<StoreRows> &importRows(int count)
{
    static std::map<int, std::optional<StoreRows>> learnt;
    if (const auto known = learnt.find(count); known != learnt.end())
        return known->second;
    std::optional<StoreRows> &rows = learnt[count];
    const QString empty = folder().filePath(QStringLiteral("learn-empty-%1.coredata").arg(count));
    const QString imported = folder().filePath(QStringLiteral("learn-imported-%1.coredata").arg(count));
    rows = StoreRows::learnFromRun({ QString::fromLatin1(LearnOption), QString::number(count), empty, imported },
        empty, imported, benchcalendar::readEventsWithLibical(calendarBytes(count)),
        QStringLiteral("%1 events: ").arg(count));
    return rows;
}

// Seconds for the floor's libical read of the file and raw inserts of the
// rows the import writes, into a copy of an empty store made before the
// clock runs; nothing when the rows are not known or not written.
std::optional<double> floorOnce(int count)
{
    const std::optional<StoreRows> &rows = importRows(count);
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("floor.coredata"));
    if (!rows || !rows->prepareFile(store))
        return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    if (!rows->insert(store, benchcalendar::readEventsWithLibical(calendarBytes(count))))
        return std::nullopt;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each side takes one untimed round of its size first, the floor as the
// program: a first parse in a process pays for the heap's first use (every
// node of libical's tree comes from malloc's slow path until freed ones can
// be reused), and a figure that carries it for one side and not the other
// compares heaps, not imports.
void BM_ProgramImport(benchmark::State &state)
{
    const int count = int(state.range(0));
    importOnce(count); // the heap's first use, untimed
    for (auto _ : state)
        state.SetIterationTime(importOnce(count));
    state.counters["events"] = count;
}

void BM_ImportFloor(benchmark::State &state)
{
    const int count = int(state.range(0));
    floorOnce(count); // the heap's first use, untimed
    for (auto _ : state) {
        const std::optional<double> seconds = floorOnce(count);
        if (!seconds) {
            state.SkipWithError("the floor did not write the rows of the import");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    state.counters["events"] = count;
}

// The peak resident memory of one import of 100,000 events with locations
// and descriptions, above the resident size before it (what earlier runs
// freed given back first), beside the file's size.
void BM_ImportPeakMemory(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString &path = describedCalendarFile(count);
    double peak = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        malloc_trim(0);
        const qint64 before = testing_memory::residentSize();
        if (!testing_memory::resetPeakResidentSize()) {
            state.SkipWithError("the peak resident size cannot be reset here");
            break;
        }
        const std::optional<double> seconds
            = importInto(dir.filePath(QStringLiteral("Events.coredata")), count, path);
        peak = double(testing_memory::peakResidentSize() - before);
        if (!seconds) {
            state.SkipWithError("the import did not keep every event");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    state.counters["events"] = count;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
}

} // namespace

BENCHMARK(BM_ImportPeakMemory)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramImport)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramImport)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramImport)->Arg(50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFloor)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFloor)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFloor)->Arg(50000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    if (argc == 5 && qstrcmp(argv[1], LearnOption) == 0) {
        // A learning run: an empty event store at argv[3], and one at argv[4]
        // the file of argv[2] events was imported into.
        const int count = QByteArray(argv[2]).toInt();
        {
            const QDateTime now = QDateTime::currentDateTime();
            WBRKEventManager events(QString::fromLocal8Bit(argv[3]), WBRKDayWindows::between({ { now, now.addDays(7) } }));
            if (!events.saveToArchive())
                return 1;
        }
        return importInto(QString::fromLocal8Bit(argv[4]), count) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    for (const int count : kSizes) {
        calendarFile(count);
        importRows(count); // learnt once, outside the timings
    }
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto timeOf = [&](const char *name, int count) {
        const std::string prefix = std::string(name) + "/" + std::to_string(count) + "/";
        for (const auto &[run, value] : reporter.times)
            if (run.rfind(prefix, 0) == 0)
                return value;
        return 0.0;
    };
    for (const int count : kSizes) {
        const double ours = timeOf("BM_ProgramImport", count), floor = timeOf("BM_ImportFloor", count);
        if (ours > 0 && floor > 0)
            std::printf("%d events through the program's import / libical + SQLite inserts: %.2fx\n", count,
                ours / floor);
    }
    return 0;
}
