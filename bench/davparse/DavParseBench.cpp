// The resources of a 10,000-event calendar with their data: the answer read
// response by response as discovery reads it (each response parsed into a
// small tree, read into a resource record and dropped), beside one bare
// QXmlStreamReader pass over the same answer. Prints the ratio.

#include "WDVKAnswers.h"
#include "WDVKCalendarCollection.h"
#include "WDVKResource.h"
#include "WDVKXMLNode.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include "TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Events = 10000;

const QByteArray &answer()
{
    static const QByteArray xml = [] {
        QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:multistatus xmlns:d=\"DAV:\" "
                         "xmlns:c=\"urn:ietf:params:xml:ns:caldav\">\n"
                         "<d:response><d:href>/cal/ann/work/</d:href><d:propstat><d:prop><d:getetag>\"c\"</d:getetag>"
                         "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>\n";
        for (int i = 0; i < Events; ++i) {
            const QByteArray n = QByteArray::number(i);
            out += "<d:response>\n <d:href>/cal/ann/work/event-" + n + ".ics</d:href>\n <d:propstat>\n  <d:prop>\n"
                   "   <d:getetag>\"etag-" + n + "\"</d:getetag>\n   <c:calendar-data>BEGIN:VCALENDAR&#13;\n"
                   "VERSION:2.0&#13;\nPRODID:-//Bench//EN&#13;\nBEGIN:VEVENT&#13;\nUID:event-" + n + "&#13;\n"
                   "DTSTAMP:20261213T120000Z&#13;\nDTSTART:20261214T090000Z&#13;\nDTEND:20261214T100000Z&#13;\n"
                   "SUMMARY:Meeting number " + n + " &amp; notes&#13;\nLOCATION:Room 4&#13;\nEND:VEVENT&#13;\n"
                   "END:VCALENDAR&#13;\n</c:calendar-data>\n  </d:prop>\n  <d:status>HTTP/1.1 200 OK</d:status>\n"
                   " </d:propstat>\n</d:response>\n";
        }
        return out + "</d:multistatus>\n";
    }();
    return xml;
}

void BM_Resources_Records(benchmark::State &state)
{
    auto calendar = std::make_shared<WDVKCalendarCollection>();
    calendar->setPath(QStringLiteral("/cal/ann/work/"));
    for (auto _ : state) {
        QList<std::shared_ptr<WDVKResource>> resources;
        WDVKError error;
        const bool whole = WDVKXMLNode::parseDocument(answer(), [&](const WDVKXMLNode &response) {
            if (std::shared_ptr<WDVKResource> resource = WDVKAnswers::resource(response, calendar, true))
                resources.append(std::move(resource));
        }, &error) != nullptr;
        if (!whole || resources.size() != Events || resources.last()->data().isEmpty())
            state.SkipWithError("wrong result");
        benchmark::DoNotOptimize(resources.data());
    }
    state.counters["MB"] = double(answer().size()) / 1e6;
}

void BM_Resources_BareReader(benchmark::State &state)
{
    for (auto _ : state) {
        QXmlStreamReader reader(answer());
        reader.setNamespaceProcessing(true);
        qsizetype characters = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::Characters)
                characters += reader.text().size();
        }
        if (reader.hasError())
            state.SkipWithError("parse error");
        benchmark::DoNotOptimize(characters);
    }
}

BENCHMARK(BM_Resources_Records)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resources_BareReader)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    answer(); // built before any timing
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.times["BM_Resources_Records"];
    const double bare = reporter.times["BM_Resources_BareReader"];
    if (bare > 0)
        std::printf("10,000 resources with data: records / bare QXmlStreamReader pass = %.2fx (aim: within 2x)\n",
                    ours / bare);
    return 0;
}
