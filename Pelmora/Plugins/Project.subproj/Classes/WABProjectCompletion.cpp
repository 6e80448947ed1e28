#include "WABProjectCompletion.h"

#include "WABProjectLabels.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <algorithm>

namespace WABProjectCompletion {

namespace {

const QString kCompleteSilentlyKey = QStringLiteral("WABProjectAutomaticallyCompleteProjectWhenLastStepIsCompleted");

QString tr_(const char *key)
{
    return WABProjectLocalizedString(QString::fromLatin1(key));
}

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
    request.messageText = tr_("Do you want to complete the project?");
    const QString name = projectTitle.isEmpty() ? tr_("(unamed project)") : projectTitle;
    request.informativeText = tr_("The last step has been completed. It probably means the project is complete. "
                                  "Do you want to complete the project \"%@\"?")
                                  .replace(QLatin1String("%@"), name);
    request.buttons = {tr_("Complete Project"), tr_("Don't Complete Project")};
    request.suppressionText = tr_("Silently complete projects when last step is completed in the future.");
    const platform::AlertAnswer answer = platform::Alert::run(request, parent);
    defaults.setBool(answer.suppressed, kCompleteSilentlyKey);
    return answer.button == 0;
}

} // namespace WABProjectCompletion
