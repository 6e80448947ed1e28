// A 10,000-line CSV file of events imported through the event import sheet
// into an empty event store made before the clock runs (read, mapped, dates
// parsed, events made, one save, the store closed), beside the
// delimited-text reader alone plus raw SQLite inserts of the rows the import
// writes into a fresh copy of an empty event store.
// Prints the ratio.

#include "WABDelimitedTextReader.h"
#include "WABEventCsvImportController.h"

#include "WBRKEventManager.h"

#include "platform/ui/Alert.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "RawInserts.h"
#include "RunsInTurn.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int Rows = 10000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString &eventsCsv()
{
    static const QString path = [] {
        QByteArray text;
        for (int i = 0; i < Rows; ++i)
            text += QStringLiteral("\"Meeting %1, room %2\",%3/%4/26 09:%5,%3/%4/26 10:%5,10030,,\"Building %2\","
                                   "https://example.org/%1,\"Line one\nline two\"\r\n")
                        .arg(i)
                        .arg(i % 17)
                        .arg(i % 12 + 1)
                        .arg(i % 28 + 1)
                        .arg(i % 60, 2, 10, QLatin1Char('0'))
                        .toUtf8();
        const QString file = folder().filePath(QStringLiteral("events.csv"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(text);
        return file;
    }();
    return path;
}

void BM_EventImport(benchmark::State &state)
{
    WABEventCsvImportController *sheet = WABEventCsvImportController::sharedInstance();
    for (auto _ : state) {
        // The program imports into the event store it opened at start: the
        // new empty store is made before the clock runs, as the floor's copy
        // of one is. Its closing stays timed, as the floor's closing is.
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        auto manager = std::make_unique<WBRKEventManager>(dir->filePath(QStringLiteral("Events.coredata")),
                                                          WBRKDayWindows::noExpansion());
        state.ResumeTiming();
        sheet->setEventManager(manager.get());
        sheet->displayPanelWithFilenames({eventsCsv()});
        const auto result = sheet->importEvents();
        if (!result.saved || result.events.size() != Rows)
            state.SkipWithError("the import did not add every line");
        sheet->setEventManager(nullptr);
        manager.reset();
        dir.reset();
    }
}

// The import into an event store at path (or only the empty store).
bool makeEventStore(const QString &path, bool imports)
{
    WBRKEventManager manager(path, WBRKDayWindows::noExpansion());
    if (!imports)
        return true;
    WABEventCsvImportController *sheet = WABEventCsvImportController::sharedInstance();
    sheet->setEventManager(&manager);
    sheet->displayPanelWithFilenames({eventsCsv()});
    const auto result = sheet->importEvents();
    sheet->setEventManager(nullptr);
    return result.saved && result.events.size() == Rows;
}

const std::optional<StoreRows> &eventRows()
{
    static const std::optional<StoreRows> rows = learnStoreRows(eventsCsv(), makeEventStore);
    return rows;
}

// The reader alone, then the rows the import writes inserted raw into a copy
// of an empty store made before the clock runs.
void BM_ReaderAndSqlite(benchmark::State &state)
{
    runFloor(state, eventRows(), eventsCsv());
}

BENCHMARK(BM_EventImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReaderAndSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

double timeOf(const std::map<std::string, double> &times, const char *name)
{
    for (const auto &[run, time] : times)
        if (run == name || run.rfind(std::string(name) + "/", 0) == 0)
            return time;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    const QByteArray path = QFile::encodeName(home.path());
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(var, path.constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
    eventsCsv();
    eventRows();
    benchmark::Initialize(&argc, argv);
    // The two sides in turn, five rounds, each read by its median.
    const std::map<std::string, double> times = medianTimesInTurn({"BM_EventImport", "BM_ReaderAndSqlite"}, 5);
    const double imported = timeOf(times, "BM_EventImport"), bare = timeOf(times, "BM_ReaderAndSqlite");
    if (imported > 0 && bare > 0)
        std::printf("10,000 events imported from CSV / reader alone and raw SQLite inserts: %.2fx (aim: within 1.5x)\n",
                    imported / bare);
    return 0;
}
