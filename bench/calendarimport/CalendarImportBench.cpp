// Calendar files imported the way File > Import Calendar… imports them,
// against the plainest import of the same file and against a peer library.
//
// The program's road: the import engine behind the menu item reads the file
// through the iCalendar importer (each event first looked up by the unique
// id an earlier import of it would have, then read into a new event) into
// an event store made as the events module makes its own, and the store is
// saved at the end, as the import sheet saves it. The timing starts before
// the store is opened and ends when the save is done.
//
// The floor's road (importWithLibicalAndSqlite in CalendarText.h, written
// apart from the program): the file read, parsed by bare libical, and the
// fields that reader reads of each event (texts, categories, times, rule,
// alarms) written by raw SQLite inserts into tables of the floor's own, in
// one transaction, into a new file opened inside the timing.
//
// The peer's road (peer/, a program of its own since KCalendarCore is built
// for Qt 5): KCalendarCore's FileStorage loading the same file into a memory
// calendar, and loading it then saving it to a file of its own. It is run
// when scripts/bench could build it; otherwise its rows are left out.
//
// Two files: one shaped like a user's calendar (realisticCalendarText: every
// event zoned with its VTIMEZONE, described, placed, in two categories, some
// repeating, some with alarms) and a plain one (calendarText). A cost that
// grows with the square of the file shows as a ratio that grows with size.
//
// Beside them, the peak resident memory of one import of 50,000 and of
// 200,000 events with locations and descriptions through the same road,
// beside the file's size: each figure is the median peak over the file's
// size (bytes of memory a byte of file), and the peak of the larger file
// over that of the smaller shows whether the peak follows the file (a file
// four times larger) or stays put.

#include "CalendarImportRoad.h"
#include "CalendarText.h"
#include "PeerPrograms.h"
#include "RunsInTurn.h"
#include "TimesReporter.h"

#include "platform/testmain/PeakMemory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace {

enum FileKind { Plain = 0, Realistic = 1 };

struct Row
{
    FileKind kind;
    int count;
};

const Row kRows[] = { { Realistic, 2500 }, { Realistic, 10000 }, { Realistic, 40000 }, { Plain, 1000 },
    { Plain, 10000 }, { Plain, 50000 } };

// The events of the files whose import's peak memory is measured.
constexpr int kPeakEvents[] = { 50000, 200000 };

// The peer's timed rounds at each size (their median is its figure).
constexpr int kPeerRounds = 3;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The file of `count` events of a kind, written once.
const QString &calendarFile(FileKind kind, int count)
{
    static std::map<std::pair<int, int>, QString> paths;
    QString &path = paths[{ kind, count }];
    if (path.isEmpty()) {
        path = folder().filePath(QStringLiteral("%1-%2.ics")
                                     .arg(kind == Realistic ? QStringLiteral("realistic") : QStringLiteral("plain"))
                                     .arg(count));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(kind == Realistic ? benchcalendar::realisticCalendarText(count) : benchcalendar::calendarText(count));
    }
    return path;
}

// Seconds for one import of the file into a new event store, opened inside
// the timing and saved at the end; nothing when it did not import and save
// every event.
std::optional<double> importOnce(FileKind kind, int count)
{
    return benchcalendar::importThroughEngine(calendarFile(kind, count), count);
}

std::optional<double> floorOnce(FileKind kind, int count)
{
    QTemporaryDir dir;
    const benchcalendar::FloorImport done
        = benchcalendar::importWithLibicalAndSqlite(calendarFile(kind, count), dir.filePath(QStringLiteral("floor.sqlite")));
    if (done.events != count)
        return std::nullopt;
    return done.seconds;
}

// Each side takes one untimed round of each row first, the floor as the
// program (and the peer, in its own process): a first parse in a process
// pays for the heap's first use (every node of libical's tree comes from
// malloc's slow path until freed ones can be reused), and a figure that
// carries it for one side and not the other compares heaps, not imports.
template<class Once>
void timeRounds(benchmark::State &state, Once once)
{
    const auto kind = FileKind(state.range(0));
    const int count = int(state.range(1));
    static std::set<std::tuple<void *, int, int>> warmed;
    if (warmed.insert({ reinterpret_cast<void *>(once), kind, count }).second)
        once(kind, count); // the heap's first use, untimed
    for (auto _ : state) {
        const std::optional<double> seconds = once(kind, count);
        if (!seconds) {
            state.SkipWithError("the import did not write every event");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    state.counters["events"] = count;
}

void BM_ProgramImport(benchmark::State &state) { timeRounds(state, importOnce); }
void BM_ImportFloor(benchmark::State &state) { timeRounds(state, floorOnce); }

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

// The peaks BM_ImportPeakMemory measured, by count of events, one a round,
// in bytes.
std::map<int, std::vector<double>> &peakReadings()
{
    static std::map<int, std::vector<double>> peaks;
    return peaks;
}

// The peak resident memory of one import above the resident size before it
// (what earlier runs freed given back first), beside the file's size.
void BM_ImportPeakMemory(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString &path = describedCalendarFile(count);
    double peak = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const qint64 before = testing_memory::residentSize();
        if (!testing_memory::resetPeakResidentSize()) {
            state.SkipWithError("the peak resident size cannot be reset here");
            break;
        }
        const std::optional<double> seconds = benchcalendar::importThroughEngine(path, count);
        peak = double(testing_memory::peakResidentSize() - before);
        if (!seconds) {
            state.SkipWithError("the import did not keep every event");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    if (peak > 0)
        peakReadings()[count].push_back(peak);
    state.counters["events"] = count;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
}

void registerRows()
{
    for (const Row &row : kRows)
        for (const auto &[name, function] : { std::pair{ "BM_ProgramImport", &BM_ProgramImport },
                 std::pair{ "BM_ImportFloor", &BM_ImportFloor } })
            benchmark::RegisterBenchmark(name, function)
                ->Args({ row.kind, row.count })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    for (const int count : kPeakEvents)
        benchmark::RegisterBenchmark("BM_ImportPeakMemory", &BM_ImportPeakMemory)
            ->Arg(count)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    benchmark::Initialize(&argc, argv);
    for (const Row &row : kRows)
        calendarFile(row.kind, row.count);
    registerRows();
    // The two sides of each row in turn, three rounds, by median (a
    // --benchmark_filter runs fewer, for a profile).
    const std::string filter = benchmark::GetBenchmarkFilter();
    const std::map<std::string, double> times = medianTimesInTurn({ filter.empty() ? "BM_" : filter }, 3);
    // The seconds of a side of a row (the reporter's times are in the
    // benchmarks' unit, milliseconds).
    const auto timeOf = [&](const char *name, const Row &row) {
        const std::string prefix = std::string(name) + "/" + std::to_string(row.kind) + "/" + std::to_string(row.count) + "/";
        for (const auto &[run, value] : times)
            if (run.rfind(prefix, 0) == 0)
                return value / 1e3;
        return 0.0;
    };
    // The peak's figure: its median over the rounds, beside the file's size
    // (a bound peak gives a figure that stays put as the file grows).
    std::map<int, double> peaks;
    for (const auto &[count, readings] : peakReadings()) {
        const double fileBytes = double(QFileInfo(describedCalendarFile(count)).size());
        const double peak = peaks[count] = medianOf(readings);
        std::printf("%d described events through the program's import, peak memory / file size: %.2fx (%.0f MB / %.1f MB)\n",
            count, peak / fileBytes, peak / 1e6, fileBytes / 1e6);
    }
    if (const auto small = peaks.find(kPeakEvents[0]), large = peaks.find(kPeakEvents[1]);
        small != peaks.end() && large != peaks.end() && small->second > 0)
        std::printf("described events through the program's import, peak memory of %d / of %d: %.2fx (%.0f MB / %.0f MB)\n",
            kPeakEvents[1], kPeakEvents[0], large->second / small->second, large->second / 1e6, small->second / 1e6);
    const QString peer = peerProgram(QStringLiteral("calendarimport"), QStringLiteral("calendarimport_peer"));
    if (peer.isEmpty())
        std::printf("KCalendarCore peer not built (scripts/bench builds it when libkf5calendarcore-dev is there)\n");
    for (const Row &row : kRows) {
        const char *kind = row.kind == Realistic ? " realistic" : "";
        const double ours = timeOf("BM_ProgramImport", row), floor = timeOf("BM_ImportFloor", row);
        if (ours > 0 && floor > 0)
            std::printf("%d%s events through the program's import / libical + SQLite inserts: %.2fx (%.0f ms / %.0f ms)\n",
                row.count, kind, ours / floor, ours * 1e3, floor * 1e3);
        if (row.kind != Realistic || peer.isEmpty() || ours <= 0)
            continue;
        QTemporaryDir dir;
        const std::map<std::string, double> peerSeconds = peerMedians(peer,
            { calendarFile(row.kind, row.count), QString::number(kPeerRounds), dir.path() }, row.count, kPeerRounds)
                                                              .seconds;
        if (peerSeconds.count("load") && peerSeconds.count("loadsave")) {
            const double load = peerSeconds.at("load"), loadSave = peerSeconds.at("loadsave");
            std::printf("%d%s events through the program's import / KCalendarCore load: %.2fx (%.0f ms / %.0f ms)\n",
                row.count, kind, ours / load, ours * 1e3, load * 1e3);
            std::printf("%d%s events through the program's import / KCalendarCore load + save: %.2fx (%.0f ms / %.0f ms)\n",
                row.count, kind, ours / loadSave, ours * 1e3, loadSave * 1e3);
        } else {
            std::printf("%d%s events: the KCalendarCore peer failed\n", row.count, kind);
        }
    }
    return 0;
}
