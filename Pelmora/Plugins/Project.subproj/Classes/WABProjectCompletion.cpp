#include "WABProjectCompletion.h"

#include "WABProjectLabels.h"
#include "WABProjectStep.h"
#include "WABProjectStepGeometry.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "WABProjectStrings.h"

#include <algorithm>

namespace WABProjectCompletion {

namespace {

const QString kCompleteSilentlyKey = QStringLiteral("WABProjectAutomaticallyCompleteProjectWhenLastStepIsCompleted");

} // namespace

bool allStepsCompleted(const QList<int> &stepStatuses)
{
    return !stepStatuses.isEmpty()
        && std::all_of(stepStatuses.cbegin(), stepStatuses.cend(), [](int status) { return status == 2; });
}

bool askToCompleteProject(const QString &projectTitle, QWidget *parent)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kCompleteSilentlyKey))
        return true;
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Informational;
    request.messageText = projectString("Do you want to complete the project?");
    const QString name = projectTitle.isEmpty() ? projectString("(unamed project)") : projectTitle;
    request.informativeText = projectString("The last step has been completed. It probably means the project "
                                            "is complete. Do you want to complete the project \"%@\"?")
                                  .replace(QLatin1String("%@"), name);
    request.buttons = {projectString("Complete Project"), projectString("Don't Complete Project")};
    request.suppressionText =
        projectString("Silently complete projects when last step is completed in the future.");
    const platform::AlertAnswer answer = platform::Alert::run(request, parent);
    defaults.setBool(answer.suppressed, kCompleteSilentlyKey);
    return answer.button == 0;
}

bool askToCompleteOpenSteps(const QStringList &stepTitles, QWidget *parent)
{
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Informational;
    request.messageText = projectString("Do you want to complete non completed steps?");
    request.informativeText = projectString("Some steps (%@) are currently non completed. Do you want to "
                                            "complete all the non completed steps of the project?")
                                  .replace(QLatin1String("%@"), stepTitles.join(QStringLiteral(", ")));
    request.buttons = {projectString("Complete all steps"), projectString("Don't complete steps")};
    return platform::Alert::run(request, parent).button == 0;
}

bool percentEditable(int projectStatus)
{
    return projectStatus != 0 && projectStatus != 1 && projectStatus != 16 && projectStatus != 32;
}

int percentForStatus(int projectStatus, int typedPercent, bool computed, const QList<WABProjectStep *> &steps)
{
    if (projectStatus == 4)
        return 100;
    if (computed) {
        QList<WABProjectStepGeometry::StepWeight> weights;
        for (const WABProjectStep *step : steps)
            weights.append({step->status(), step->percent()});
        return WABProjectStepGeometry::completedPercent(weights);
    }
    if (projectStatus == 0)
        return 0;
    return typedPercent;
}

} // namespace WABProjectCompletion
