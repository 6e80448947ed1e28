#pragma once

// The frame of a benchmark program over the program's widgets: an offscreen
// application with test paths, the benchmarks run with their times kept by
// name, the ratios of ours to the floors, and the table pages drawn.

#include "TimesReporter.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Runs `body` in an offscreen application with test paths; answers what
// it answers.
template<class Body>
auto runOffscreen(int &argc, char **argv, Body body)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    return body();
}

// Runs the benchmarks named on the command line; `prepare` runs once the
// application exists. Answers each run's adjusted real time by name.
template<class Prepare>
std::map<std::string, double> runOffscreenBenchmarks(int &argc, char **argv, Prepare prepare)
{
    return runOffscreen(argc, argv, [&] {
        benchmark::Initialize(&argc, argv);
        prepare();
        TimesReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        return reporter.times;
    });
}

// Our time over the floor's; 0 without a floor.
inline double timeRatio(const std::map<std::string, double> &times, const char *ours, const char *floor)
{
    const auto found = times.find(floor);
    const double base = found == times.end() ? 0.0 : found->second;
    const auto mine = times.find(ours);
    return base > 0 && mine != times.end() ? mine->second / base : 0.0;
}

// Draws every page of the table, scrolling a page at a time.
inline void renderEveryPage(QTableView &view)
{
    QScrollBar *bar = view.verticalScrollBar();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (int value = 0; value <= bar->maximum(); value += qMax(1, bar->pageStep())) {
        bar->setValue(value);
        view.render(&image);
    }
}
