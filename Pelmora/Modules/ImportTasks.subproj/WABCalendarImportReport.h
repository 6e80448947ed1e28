#pragma once

#include "WABCalendarImportEngine.h"

#include "platform/ui/Alert.h"

// The alert that ends an import of calendar files: how many events and
// tasks came in, and for each file that gave nothing, why. A run that met
// no file (nothing was asked for) has no alert.
namespace WABCalendarImportReport {

std::optional<platform::AlertRequest> alertFor(const QList<WABCalendarImportEngine::FileOutcome> &outcomes,
                                               bool cancelled);

// "3 events and 1 task", "1 event", "no event or task".
QString countText(int events, int tasks);

} // namespace WABCalendarImportReport
