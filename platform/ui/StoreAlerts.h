#pragma once

#include "platform/foundation/StoreProblems.h"
#include "platform/ui/Alert.h"

namespace platform {

// The alert that tells the user of a store problem: which file, what
// became of it and of the changes.
AlertRequest storeProblemAlert(const StoreProblem &problem);

// Makes every store problem an alert (Alert::show: it does not wait, so a
// store may report from inside a save, and tests answer it through their
// responder).
void installStoreProblemAlerts();

} // namespace platform
