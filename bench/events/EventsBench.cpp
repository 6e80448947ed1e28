// Event import and recurrence expansion against libical alone.
//
// The import: a generated iCalendar file of 10,000 events shaped like a
// user's calendar (realisticCalendarText: zoned with its VTIMEZONE,
// described, placed, in two categories, some repeating, some with alarms)
// imported the way File > Import Calendar… imports it (importThroughEngine:
// the import engine into an event store opened inside the timing, saved at
// the end); its floor reads the same file, parses it with bare libical and
// writes what it reads into tables of its own by raw SQLite inserts
// (importWithLibicalAndSqlite). The plain file of the expansion below is a
// second row, on the same two roads.
//
// The expansion: the plain generated file of 10,000 events (single, all-day
// and recurring) is read into the event store, then every recurring event is
// expanded over a year; the floor iterates the same rules with libical over
// the same year, once as whole events and once in compact form (rows, the
// form the calendar views read), and the heap each keeps. The peer (peer/,
// a program of its own since KCalendarCore is built for Qt 5; run when
// scripts/bench could build it) walks the same recurring events over the
// same year with KCalendarCore's OccurrenceIterator.
// Prints ours/floor ratios at the end, with the memory beside the expansion,
// then ours/peer.

#include "WBRKDayWindows.h"
#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKIcalReadSession.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOccurrenceTable.h"
#include "WBRKUniqueIdFromReader.h"

#include "CalendarImportRoad.h"
#include "CalendarText.h"
#include "PeerPrograms.h"
#include "RunsInTurn.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <libical/ical.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include <malloc.h>

namespace {

// 10,000 unless EVENTS_BENCH_COUNT says otherwise (for a quick look).
const int kEvents = qEnvironmentVariableIsSet("EVENTS_BENCH_COUNT")
    ? qEnvironmentVariableIntValue("EVENTS_BENCH_COUNT")
    : 10000;
std::map<std::string, double> g_seconds;
// Heap bytes in use after an expansion less before it, and the highest
// seen while it ran (sampled between sources).
struct Memory
{
    double kept = 0;
    double peak = 0;
    double occurrences = 0;
};
std::map<std::string, Memory> g_memory;

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void record(const benchmark::State &state, const char *name, double total)
{
    g_seconds[name] = total / double(state.iterations());
}

const QByteArray &calendarText()
{
    static const QByteArray text = benchcalendar::calendarText(kEvents);
    return text;
}

const WBRKDayWindows &year()
{
    static const WBRKDayWindows windows
        = WBRKDayWindows::between({ { QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()),
            QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), QTimeZone::utc()) } });
    return windows;
}

std::unique_ptr<WBRKEventManager> importInto(
    const QString &path, WBRKEventManager::OccurrenceForm form = WBRKEventManager::OccurrenceForm::Full)
{
    auto manager = std::make_unique<WBRKEventManager>(path, WBRKDayWindows::noExpansion(), form);
    // As the file importer does: zones and contacts looked up once per file.
    const WBRKIcalReadSession session;
    icalcomponent *calendar = icalparser_parse_string(calendarText().constData());
    auto *context = manager->managedObjectContext();
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        // As the file importer does: the reading sets the unique id from the UID.
        WBRKEvent *event = nullptr;
        {
            const WBRKUniqueIdFromReader readerSetsUniqueId(c);
            event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        }
        context->assignObjectToPersistentStore(event, manager->primaryStore());
        WBRKElementIcal::read(*event, c, manager->primaryStore());
    }
    icalcomponent_free(calendar);
    manager->saveToArchive();
    return manager;
}

// The file an import row reads: the realistic file of kEvents events, or
// the plain one the expansion reads.
const QString &importFile(bool realistic)
{
    static QTemporaryDir dir;
    static const QString paths[2] = { dir.filePath(QStringLiteral("plain.ics")), dir.filePath(QStringLiteral("realistic.ics")) };
    const QString &path = paths[realistic];
    if (!QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(realistic ? benchcalendar::realisticCalendarText(kEvents) : calendarText());
    }
    return path;
}

// A first round in a fresh process pays for the heap's first use (its page
// faults cost more than a parse): both imports take one untimed round
// first, so that neither figure carries it and the other not.
void importRows(benchmark::State &state, const char *name, bool realistic)
{
    const QString &file = importFile(realistic);
    benchcalendar::importThroughEngine(file, kEvents);
    double total = 0;
    for (auto _ : state) {
        const std::optional<double> seconds = benchcalendar::importThroughEngine(file, kEvents);
        if (!seconds) {
            state.SkipWithError("the import did not write every event");
            return;
        }
        total += *seconds;
    }
    record(state, name, total);
}

void floorRows(benchmark::State &state, const char *name, bool realistic)
{
    const QString &file = importFile(realistic);
    const auto once = [&file] {
        QTemporaryDir dir;
        return benchcalendar::importWithLibicalAndSqlite(file, dir.filePath(QStringLiteral("floor.sqlite")));
    };
    once();
    double total = 0;
    for (auto _ : state) {
        const benchcalendar::FloorImport done = once();
        if (done.events != kEvents) {
            state.SkipWithError("the floor did not write every event");
            return;
        }
        total += done.seconds;
    }
    record(state, name, total);
}

void BM_Import(benchmark::State &state) { importRows(state, "import", true); }
void BM_ImportFloor(benchmark::State &state) { floorRows(state, "import floor", true); }
void BM_ImportPlain(benchmark::State &state) { importRows(state, "plain", false); }
void BM_ImportPlainFloor(benchmark::State &state) { floorRows(state, "plain floor", false); }

void expand(benchmark::State &state, WBRKEventManager::OccurrenceForm form, const char *name)
{
    double total = 0;
    std::size_t count = 0;
    qsizetype occurrences = 0;
    Memory memory;
    for (auto _ : state) {
        // Each round expands a freshly opened store.
        state.PauseTiming();
        QTemporaryDir dir;
        auto manager = importInto(dir.filePath(QStringLiteral("Events.coredata")), form);
        const QList<WBRKEvent *> sources = manager->findAllRecurEvents();
        count = std::size_t(sources.size());
        malloc_trim(0);
        const std::size_t before = heapInUse();
        std::size_t peak = before;
        state.ResumeTiming();
        // The heap is sampled between sources; the samples (a walk of the
        // allocator's lists each) are not counted in the time.
        double sampling = 0;
        const auto start = std::chrono::steady_clock::now();
        for (qsizetype i = 0; i < sources.size(); ++i) {
            manager->resetRecurrenceForEvent(
                sources[i], { .isaNewSource = true, .updateNotNewOccurences = false, .windows = year() });
            if (i % 256 == 0) {
                const auto before = std::chrono::steady_clock::now();
                peak = std::max(peak, heapInUse());
                sampling += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
            }
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - sampling;
        state.PauseTiming();
        const std::size_t after = heapInUse();
        memory.kept = double(after) - double(before);
        memory.peak = double(std::max(peak, after)) - double(before);
        occurrences = form == WBRKEventManager::OccurrenceForm::Compact
            ? manager->occurrenceTable().rowCount()
            : manager->managedObjectContext()->insertedObjects().size();
        memory.occurrences = double(occurrences);
        state.ResumeTiming();
    }
    record(state, name, total);
    g_memory[name] = memory;
    state.counters["sources"] = double(count);
    // Made by the expansion: the floor's instances less those the windows
    // leave out (with whole events, their alarms and such count too).
    state.counters["occurrences"] = double(occurrences);
    state.counters["heap MB"] = memory.peak / 1e6;
}

void BM_Expand(benchmark::State &state)
{
    expand(state, WBRKEventManager::OccurrenceForm::Full, "expand");
}

void BM_ExpandCompact(benchmark::State &state)
{
    expand(state, WBRKEventManager::OccurrenceForm::Compact, "compact");
}

// The question a calendar view asks: every event of one week, for each
// week of the year, answered from the compact form.
void BM_WeekQueries(benchmark::State &state)
{
    QTemporaryDir dir;
    auto manager = importInto(
        dir.filePath(QStringLiteral("Events.coredata")), WBRKEventManager::OccurrenceForm::Compact);
    for (WBRKEvent *source : manager->findAllRecurEvents())
        manager->resetRecurrenceForEvent(
            source, { .isaNewSource = true, .updateNotNewOccurences = false, .windows = year() });
    qsizetype found = 0;
    for (auto _ : state) {
        for (int week = 0; week < 52; ++week) {
            const QDateTime from
                = QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()).addDays(7 * week);
            found += manager->occurrencesBetween(from, from.addDays(7)).size();
        }
    }
    state.counters["per week"] = double(found) / double(state.iterations()) / 52;
}

void BM_ExpandFloor(benchmark::State &state)
{
    icalcomponent *calendar = icalparser_parse_string(calendarText().constData());
    const icaltimetype end = icaltime_from_string("20251231T235959Z");
    double total = 0;
    long instances = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            icalproperty *rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
            if (!rrule)
                continue;
            icalrecur_iterator *it
                = icalrecur_iterator_new(icalproperty_get_rrule(rrule), icalcomponent_get_dtstart(c));
            for (icaltimetype t = icalrecur_iterator_next(it);
                 !icaltime_is_null_time(t) && icaltime_compare(t, end) <= 0; t = icalrecur_iterator_next(it))
                ++instances;
            icalrecur_iterator_free(it);
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    icalcomponent_free(calendar);
    benchmark::DoNotOptimize(instances);
    record(state, "expand floor", total);
    state.counters["instances"] = double(instances) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportPlain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportPlainFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Expand)->Unit(benchmark::kMillisecond)->Iterations(1);
// Two rounds, as its floor takes: the mean of two expansions, each of its
// own store, against the mean of two walks.
BENCHMARK(BM_ExpandCompact)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WeekQueries)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpandFloor)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    benchmark::Initialize(&argc, argv);
    // The files are made once, outside every timed round: the first
    // benchmark to run must not pay for them.
    calendarText();
    importFile(true);
    importFile(false);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_(Expand|WeekQueries)/");
    // A burst of load on a shared machine during one expansion decided the
    // compact ratio: it and its floor are timed in turn, five times, each
    // expansion on a freshly imported store, and read by their medians.
    // The imports likewise, each beside its floor, three times.
    {
        std::map<std::string, std::vector<double>> readings;
        for (int round = 0; round < 3; ++round) {
            for (const char *filter : { "^BM_Import/", "^BM_ImportFloor/", "^BM_ImportPlain/", "^BM_ImportPlainFloor/" }) {
                TimesReporter turn;
                benchmark::RunSpecifiedBenchmarks(&turn, filter);
            }
            for (const char *name : { "import", "import floor", "plain", "plain floor" })
                readings[name].push_back(g_seconds[name]);
        }
        for (auto &[name, times] : readings)
            g_seconds[name] = medianOf(std::move(times));
    }
    {
        std::map<std::string, std::vector<double>> readings;
        for (int round = 0; round < 5; ++round) {
            for (const char *filter : { "^BM_ExpandCompact/", "^BM_ExpandFloor/" }) {
                TimesReporter turn;
                benchmark::RunSpecifiedBenchmarks(&turn, filter);
            }
            for (const char *name : { "compact", "expand floor" })
                readings[name].push_back(g_seconds[name]);
        }
        for (auto &[name, times] : readings)
            g_seconds[name] = medianOf(std::move(times));
    }
    std::printf("\n%-8s %12s %12s %8s %14s %14s\n", "figure", "ours (ms)", "floor (ms)", "ratio",
        "heap peak (MB)", "per occ. (B)");
    for (const char *name : { "import", "plain", "expand", "compact" }) {
        const auto ours = g_seconds.find(name);
        const auto floor
            = g_seconds.find(std::string(name == std::string("compact") ? "expand" : name) + " floor");
        if (ours == g_seconds.end() || floor == g_seconds.end())
            continue;
        std::printf("%-8s %12.2f %12.2f %8.2f", name, ours->second * 1e3, floor->second * 1e3,
            ours->second / floor->second);
        if (const auto memory = g_memory.find(name); memory != g_memory.end())
            std::printf(" %14.1f %14.0f", memory->second.peak / 1e6,
                memory->second.occurrences > 0 ? memory->second.kept / memory->second.occurrences : 0.0);
        std::printf("\n");
    }
    // The peer: KCalendarCore's OccurrenceIterator over the same recurring
    // events and year, five rounds by median, beside the expansions.
    const QString peer = peerProgram(QStringLiteral("events"), QStringLiteral("events_peer"));
    if (peer.isEmpty()) {
        std::printf("KCalendarCore peer not built (scripts/bench builds it when libkf5calendarcore-dev is there)\n");
        return 0;
    }
    const PeerReadings walked = peerMedians(peer,
        { importFile(false), QStringLiteral("5"), year().ranges.first().first.toString(Qt::ISODate),
            year().ranges.first().second.toString(Qt::ISODate) },
        -1, 5);
    const auto walk = walked.seconds.find("expand");
    if (walk == walked.seconds.end()) {
        std::printf("the KCalendarCore peer failed\n");
        return 0;
    }
    for (const char *name : { "expand", "compact" }) {
        if (const auto ours = g_seconds.find(name); ours != g_seconds.end())
            std::printf("%s expansion of a year / KCalendarCore OccurrenceIterator: %.2fx (%.2f ms / %.2f ms, "
                        "%d occurrences)\n",
                name, ours->second / walk->second, ours->second * 1e3, walk->second * 1e3, walked.count);
    }
    return 0;
}
