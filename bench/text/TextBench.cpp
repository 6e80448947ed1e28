// Text decoding figures: character references in text with many "&" and
// no ";" (400,000 of them) must decode in linear time, a few milliseconds.

#include "WFKXMLEntities.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DecodeManyAmpersands(benchmark::State &state)
{
    const QString text = QString(QStringLiteral("a&")).repeated(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WFKXMLEntities::stringByDecodingXMLEntities(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeManyAmpersands)->RangeMultiplier(4)->Range(25000, 400000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
