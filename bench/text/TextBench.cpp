// Decoding character references in text with many "&" and no ";" (400,000 of
// them), which must take linear time: the program's decoder
// (WFKXMLEntities::stringByDecodingXMLEntities) beside a bare loop written
// here that does the same work the plainest way (copies the text and, at each
// "&", looks a bounded way ahead for the ";" that would end a reference).
// Prints ours/floor at each size; the growth of the figure with the size shows
// a decoder that is not linear.

#include "WFKXMLEntities.h"

#include "TimesReporter.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Sizes[] = {25000, 400000};

QString manyAmpersands(int count)
{
    return QString(QStringLiteral("a&")).repeated(count);
}

// The longest reference looked for ("&#x10FFFF;" and the named ones are shorter).
constexpr qsizetype LongestReference = 10;

QString bareDecode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            qsizetype end = i + 1;
            while (end < size && end - i <= LongestReference && text.at(end) != QLatin1Char(';'))
                ++end;
            benchmark::DoNotOptimize(end);
        }
        out.append(c);
    }
    return out;
}

void BM_DecodeManyAmpersands(benchmark::State &state)
{
    const QString text = manyAmpersands(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WFKXMLEntities::stringByDecodingXMLEntities(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeManyAmpersands)->Arg(Sizes[0])->Arg(Sizes[1])->Unit(benchmark::kMillisecond);

void BM_BareDecode(benchmark::State &state)
{
    const QString text = manyAmpersands(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bareDecode(text));
}
BENCHMARK(BM_BareDecode)->Arg(Sizes[0])->Arg(Sizes[1])->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const int size : Sizes) {
        const std::string arg = "/" + std::to_string(size);
        const double ours = reporter.times["BM_DecodeManyAmpersands" + arg];
        const double floor = reporter.times["BM_BareDecode" + arg];
        if (ours > 0 && floor > 0)
            std::printf("%d ampersands: decoder / bare loop = %.2fx\n", size, ours / floor);
    }
    return 0;
}
