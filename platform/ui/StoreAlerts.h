#pragma once

#include "platform/foundation/StoreProblems.h"
#include "platform/ui/Alert.h"

namespace platform {

// The alert that tells the user of a store problem: which file, what
// became of it and of the changes.
AlertRequest storeProblemAlert(const StoreProblem &problem);

// The alert at a start that names the damaged stores kept aside by an
// earlier run, which the user has neither moved away nor asked not to be
// reminded of.
AlertRequest storesKeptAsideAlert(const QStringList &kept);
// Puts that alert to the user when such stores lie under folder (the
// stores' folder); the user may ask there not to be reminded of them again.
void remindOfStoresKeptAside(const QString &folder);

// Makes every store problem an alert (Alert::show: it does not wait, so a
// store may report from inside a save, and tests answer it through their
// responder).
void installStoreProblemAlerts();

} // namespace platform
