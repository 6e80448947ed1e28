#pragma once

#include "WABGroupTree.h"

class WABProjectManager;

namespace platform {
struct ContextNotification;
}

// What the contacts outline's "PROJECTS & STEPS" section is built from, read
// from the project store.
namespace WABGroupProjectSource {

// The active projects (neither archived nor trashed), each with its
// whole-process step first and then its steps in the process's order, every
// step with the unique ids of its contacts. Completed projects and contacts
// the address book no longer knows are left out when the outline builds its
// nodes. None without a store.
QList<WABGroupTree::Project> projectsOfStore(WABProjectManager *manager);

// Whether a save of the project store changes the section: a contact
// resource inserted, updated or deleted, or a project updated.
bool changesProjects(const platform::ContextNotification &saved);

} // namespace WABGroupProjectSource
