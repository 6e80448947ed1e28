#include "WABProjectStepLookup.h"

#include "WABProject.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"

namespace WABProjectStepLookup {

Match stepWithUniqueId(const WABProject *project, const QString &uniqueId)
{
    Match match;
    if (!project || uniqueId.isEmpty())
        return match;
    // Every step of the process, also those outside the ordered chain.
    QList<WABProjectStep *> steps = project->process() ? project->process()->stepSet() : QList<WABProjectStep *>();
    if (WABProjectStep *entire = project->entireProcessStep(); entire && !steps.contains(entire))
        steps.append(entire);
    WABProjectStep *found = nullptr;
    for (WABProjectStep *step : steps) {
        if (step->uniqueId() == uniqueId) {
            found = step;
            ++match.count;
        }
    }
    if (match.count == 1)
        match.step = found;
    return match;
}

} // namespace WABProjectStepLookup
