#pragma once

#include "WABCalendarImportEngine.h"

#include "platform/ui/Alert.h"

#include <limits>

// The alert that ends an import of calendar files: how many events and
// tasks came in and were saved, and for each file that gave nothing (or
// left some of its items out), why. A run that met no file (nothing was
// asked for) has no alert.
namespace WABCalendarImportReport {

// How one store kept what the import read into it. The stores are saved
// after each file, in order, so what a store holds is what the first files
// gave: filesSaved of them (all by default). problem says why the others'
// records are not kept (the store's own words).
struct Keeping
{
    qsizetype filesSaved = std::numeric_limits<qsizetype>::max();
    QString problem;
};

std::optional<platform::AlertRequest> alertFor(const QList<WABCalendarImportEngine::FileOutcome> &outcomes,
                                               bool cancelled, const Keeping &events = {},
                                               const Keeping &tasks = {});

// "3 events and 1 task", "1 event", "no event or task".
QString countText(int events, int tasks);

} // namespace WABCalendarImportReport
