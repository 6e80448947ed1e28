#pragma once

// Runs the benchmarks that match each filter in turn, round after round, and
// answers each benchmark's median real time over the rounds. A side of a
// ratio timed once, for half a second or less, gets the whole of a burst of
// load on a shared machine; taken in turn with the other side and by median,
// such a burst falls on both or on neither.

#include "TimesReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The median of readings (none: 0).
inline double medianOf(std::vector<double> readings)
{
    if (readings.empty())
        return 0;
    std::sort(readings.begin(), readings.end());
    const std::size_t middle = readings.size() / 2;
    return readings.size() % 2 ? readings[middle] : (readings[middle - 1] + readings[middle]) / 2;
}

inline std::map<std::string, double> medianTimesInTurn(const std::vector<std::string> &filters, int rounds)
{
    std::map<std::string, std::vector<double>> readings;
    for (int round = 0; round < rounds; ++round) {
        for (const std::string &filter : filters) {
            TimesReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter, filter);
            for (const auto &[name, time] : reporter.times)
                readings[name].push_back(time);
        }
    }
    std::map<std::string, double> medians;
    for (auto &[name, times] : readings)
        medians[name] = medianOf(std::move(times));
    return medians;
}
