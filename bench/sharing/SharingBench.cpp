// Sharing a calendar of 10,000 events: the owner answers a peer's request
// (its events filtered and written as iCalendar data, alarms made display
// alarms, private events taken out) and the client loads the answer into a
// peer's in-memory store. The floor is libical alone writing the same
// calendar and parsing it back. Prints ours/floor at the end (aim: within 2x).

#include "WABHalvernExchange.h"
#include "WABHalvernModel.h"
#include "WABHalvernPeer.h"
#include "WABHalvernPeerMetadata.h"

#include "WBRKDayWindows.h"
#include "WBRKRemoteEventManager.h"

#include "TimesReporter.h"

#include <QCoreApplication>

#include <libical/ical.h>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int kEvents = qEnvironmentVariableIsSet("SHARING_BENCH_COUNT") ? qEnvironmentVariableIntValue("SHARING_BENCH_COUNT") : 10000;

QByteArray generatedCalendar()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Sharing//EN\r\n";
    for (int i = 0; i < kEvents; ++i) {
        const int day = 1 + i % 28, month = 1 + (i / 28) % 12, hour = 8 + i % 10;
        // printf's fields, not QString::arg's: "%50000Z" would read as
        // placeholder 50 and leave a five-digit time that libical takes for
        // a floating one.
        text += QString::asprintf("BEGIN:VEVENT\r\nUID:event-%d\r\nSUMMARY:Meeting number %d\r\nLOCATION:Room %d\r\n"
                                  "DTSTART:2030%02d%02dT%02d0000Z\r\nDTEND:2030%02d%02dT%02d0000Z\r\n",
                                  i, i, i % 50, month, day, hour, month, day, hour + 1)
                    .toUtf8();
        if (i % 10 == 0)
            text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
        text += "END:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    return text;
}

struct Owner
{
    WBRKRemoteEventManager store;
    WABHalvernPeer peer{QStringLiteral("bench-owner")};
    WABHalvernExchange exchange{&peer};
    Owner()
    {
        store.loadFromData(generatedCalendar(), WBRKDayWindows::noExpansion());
        exchange.sources().localEventManager = [this] { return static_cast<WBRKEventManager *>(&store); };
        exchange.sources().filterWindows = [] { return WBRKDayWindows::noExpansion(); };
    }
};

// Made once and left to the end of the process with the application.
Owner &owner()
{
    static Owner *instance = new Owner;
    return *instance;
}

void BM_ShareAndLoad(benchmark::State &state)
{
    Owner &o = owner();
    for (auto _ : state) {
        const QByteArray answer = o.exchange.sharedCalendarData();
        auto client = std::make_shared<WABHalvernPeerMetadata>();
        if (!o.exchange.loadReceivedCalendar(client, answer))
            state.SkipWithError("the client did not load the calendar");
        benchmark::DoNotOptimize(client->eventModel()->eventManager()->isValid());
    }
}

void BM_LibicalFloor(benchmark::State &state)
{
    const QByteArray source = generatedCalendar();
    icalcomponent *calendar = icalparser_parse_string(source.constData());
    for (auto _ : state) {
        char *text = icalcomponent_as_ical_string_r(calendar);
        icalcomponent *parsed = icalparser_parse_string(text);
        benchmark::DoNotOptimize(parsed);
        icalcomponent_free(parsed);
        free(text);
    }
    icalcomponent_free(calendar);
}

} // namespace

BENCHMARK(BM_ShareAndLoad)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LibicalFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    owner();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, floor = 0;
    for (const auto &[name, time] : reporter.times) {
        if (name.rfind("BM_ShareAndLoad", 0) == 0)
            ours = time;
        else if (name.rfind("BM_LibicalFloor", 0) == 0)
            floor = time;
    }
    if (floor > 0)
        std::printf("share and load / libical write and parse: %.2fx (%d events)\n", ours / floor, kEvents);
    std::fflush(stdout);
    return 0;
}
