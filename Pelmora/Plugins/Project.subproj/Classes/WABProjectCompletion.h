#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class WABProjectStep;

// What completing a step means for its project, shared by the step panel of
// the projects tab and the project editor.
namespace WABProjectCompletion {

// Whether every step status given is completed (none given: false).
bool allStepsCompleted(const QList<int> &stepStatuses);

// "Do you want to complete the project?" for the project of that title;
// answered at once (true) when the user asked to complete projects
// silently. The suppression box's state is kept whichever button is pressed.
bool askToCompleteProject(const QString &projectTitle, QWidget *parent = nullptr);

// "Do you want to complete non completed steps?" naming those steps, asked
// when a project with open steps is completed; true for "Complete all steps".
bool askToCompleteOpenSteps(const QStringList &stepTitles, QWidget *parent = nullptr);

// Whether a project's percentage can be typed with that status: not while
// it is not started (the percentage is then 0), delayed, on hold or
// cancelled.
bool percentEditable(int projectStatus);

// The percentage a project shows once it has that status: all of it when
// completed; the share of its completed steps (those given) when it computes
// its percentage; none while not started; otherwise the typed percentage
// stays. A project set back from completed thus drops its 100 % when it is
// not started again or computes its percentage.
int percentForStatus(int projectStatus, int typedPercent, bool computed, const QList<WABProjectStep *> &steps);

} // namespace WABProjectCompletion
