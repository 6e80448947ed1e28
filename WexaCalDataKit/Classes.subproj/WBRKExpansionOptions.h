#pragma once

#include "WBRKDayWindows.h"

#include <optional>

namespace platform {
class PersistentStore;
}
class WBRKManagedObjectContext;

// How the event and task stores expand a repeating source into its
// occurrences. The expansion does not save.
struct WBRKExpansionOptions
{
    // 1 ordinary, 2 invitation with a finite rule (acts as 1), 3 every
    // occurrence marked as an invitation.
    int type = 1;
    // A source expanded for the first time: occurrences it holds already
    // are not looked for.
    bool isaNewSource = false;
    // Generated occurrences kept from before take the source's values and
    // dates again.
    bool updateNotNewOccurences = true;
    // The day windows occurrences are made in; every occurrence when all()
    // (noExpansion() acts as all()).
    WBRKDayWindows windows = WBRKDayWindows::all();
    WBRKManagedObjectContext *context = nullptr; // none: the store's own
    platform::PersistentStore *inMemoryStore = nullptr; // none: the store's own
    std::optional<bool> manageAlarms = std::nullopt; // none: the store's setting
};
