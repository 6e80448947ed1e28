// A calendar file of 1,000, 10,000 and 50,000 events imported the way the
// program's File > Import Calendar… does it: the import engine reads the file
// through the iCalendar importer (each event first looked up by the unique id
// an earlier import of it would have, then read into a new event) into an
// event store made as the events module makes its own, and the store is
// saved at the end. The floor parses the same file with libical and inserts
// one SQLite row per event in one transaction. A cost that grows with the
// square of the file shows as a ratio that grows with the size.

#include "WABCalendarImportEngine.h"
#include "WBRKDayWindows.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "CalendarText.h"
#include "TimesReporter.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

const int kSizes[] = { 1000, 10000, 50000 };

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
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

// Seconds for one import of the file into a new store.
double importOnce(int count)
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    WBRKEventManager events(dir.filePath(QStringLiteral("Events.coredata")), WBRKDayWindows::between({ { now, now.addDays(7) } }));
    WABCalendarImportEngine engine;
    engine.setEventManager(&events);
    SavingObserver observer(&events);
    engine.setObserver(&observer);
    const QVariantList nodes{ QVariantMap{ { QStringLiteral("path"), calendarFile(count) },
        { QStringLiteral("name"), QStringLiteral("Bench") }, { QStringLiteral("importEvents"), true },
        { QStringLiteral("importTasks"), false } } };
    const auto start = std::chrono::steady_clock::now();
    engine.importNodes(nodes, false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!observer.saved || engine.outcomes().value(0).events != count)
        std::fprintf(stderr, "the import of %d events gave %d and %s\n", count, engine.outcomes().value(0).events,
            observer.saved ? "saved" : "did not save");
    return seconds;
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
    benchcalendar::floorImport(calendarBytes(count)); // the heap's first use, untimed
    for (auto _ : state)
        state.SetIterationTime(benchcalendar::floorImport(calendarBytes(count)));
    state.counters["events"] = count;
}

} // namespace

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
    benchmark::Initialize(&argc, argv);
    for (const int count : kSizes)
        calendarFile(count);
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
