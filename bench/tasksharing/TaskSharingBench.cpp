// Sharing 10,000 tasks: the owner answers a peer's request (its tasks
// filtered, written as iCalendar data with its category lines, alarms made
// display alarms) and the client loads the answer into a peer's in-memory
// task store. The floor is libical alone writing the same calendar and
// parsing it back. Prints ours/floor at the end (aim: within 3x).

#include "WABMosswickExchange.h"
#include "WABMosswickModel.h"
#include "WABMosswickPeer.h"
#include "WABMosswickPeerMetadata.h"

#include "WBRKDayWindows.h"
#include "WBRKRemoteTodoManager.h"

#include "TimesReporter.h"

#include <QCoreApplication>

#include <libical/ical.h>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int kTasks = qEnvironmentVariableIsSet("SHARING_BENCH_COUNT") ? qEnvironmentVariableIntValue("SHARING_BENCH_COUNT") : 10000;

QByteArray generatedTasks()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//TaskSharing//EN\r\n";
    for (int i = 0; i < kTasks; ++i) {
        const int day = 1 + i % 28, month = 1 + (i / 28) % 12;
        text += QStringLiteral("BEGIN:VTODO\r\nUID:task-%1\r\nSUMMARY:Task number %1\r\nPRIORITY:%2\r\n"
                               "DUE:2030%3%4T090000Z\r\nX-CATEGORYID:cat-%5\r\n")
                    .arg(i)
                    .arg(1 + i % 9)
                    .arg(month, 2, 10, QLatin1Char('0'))
                    .arg(day, 2, 10, QLatin1Char('0'))
                    .arg(i % 20)
                    .toUtf8();
        if (i % 10 == 0)
            text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
        text += "END:VTODO\r\n";
    }
    text += "END:VCALENDAR\r\n";
    return text;
}

struct Owner
{
    WBRKRemoteTodoManager store;
    WABMosswickPeer peer{QStringLiteral("bench-owner")};
    WABMosswickExchange exchange{&peer};
    Owner()
    {
        store.loadFromData(generatedTasks(), WBRKDayWindows::noExpansion());
        exchange.sources().localTodoManager = [this] { return static_cast<WBRKTodoManager *>(&store); };
        exchange.sources().taskCategories = [] {
            QList<WABMosswickExchange::Category> categories;
            for (int i = 0; i < 20; ++i)
                categories.append({QStringLiteral("cat-%1").arg(i), QStringLiteral("Category %1").arg(i), QStringLiteral("#FF8800")});
            return categories;
        };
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
        const QByteArray answer = o.exchange.sharedTasksData();
        auto client = std::make_shared<WABMosswickPeerMetadata>();
        if (!o.exchange.loadReceivedTasks(client, answer))
            state.SkipWithError("the client did not load the tasks");
        benchmark::DoNotOptimize(client->remoteTodoManager()->isValid());
    }
}

void BM_LibicalFloor(benchmark::State &state)
{
    const QByteArray source = generatedTasks();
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
        std::printf("share and load / libical write and parse: %.2fx (%d tasks)\n", ours / floor, kTasks);
    std::fflush(stdout);
    return 0;
}
