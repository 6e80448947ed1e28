#include "WABProjectRealStep.h"

#include "WABProject.h"
#include "WABProjectLabels.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"

#include "platform/foundation/Log.h"

WABProjectRealStep WABProjectRealStep::find(WABProject *project, const QString &stepUid)
{
    WABProjectRealStep found;
    if (!project)
        return found;
    if (stepUid.isEmpty()) {
        found.step = project->entireProcessStep();
        found.matches = found.step ? 1 : 0;
        found.last = found.step;
        return found;
    }
    WABProjectStep *match = nullptr;
    // Every step of the process, not only those of the chain: a copy that
    // left the chain still counts.
    WABProjectProcess *process = project->process();
    for (WABProjectStep *step : process ? process->stepSet() : QList<WABProjectStep *>()) {
        if (step->uniqueId() == stepUid) {
            match = step;
            ++found.matches;
        }
    }
    found.last = match;
    if (found.matches == 1)
        found.step = match;
    else
        platform::log(QStringLiteral("%1 - major error: there are %2 several steps sharing the same uniqueId:%3")
                          .arg(QStringLiteral("WABProjectRealStep::find"))
                          .arg(found.matches)
                          .arg(stepUid));
    return found;
}

QString WABProjectRealStep::notUniqueMessage()
{
    return WABProjectLocalizedString(QStringLiteral("This step can't be changed."));
}

QString WABProjectRealStep::notUniqueInformativeText()
{
    return WABProjectLocalizedString(
        QStringLiteral("The step is no longer found once in its project. Reload the project and try again."));
}
