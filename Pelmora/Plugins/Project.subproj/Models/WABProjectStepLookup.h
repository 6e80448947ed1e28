#pragma once

#include <QString>

class WABProject;
class WABProjectStep;

// Finds a step of a project's process by its unique id. The process pane
// changes a step only when exactly one step of the project carries the id:
// with none or several it refuses, so what it shows never differs from the
// store.
namespace WABProjectStepLookup {

struct Match
{
    WABProjectStep *step = nullptr; // the one match, else null
    int count = 0;                  // how many steps carry the id
};

Match stepWithUniqueId(const WABProject *project, const QString &uniqueId);

} // namespace WABProjectStepLookup
