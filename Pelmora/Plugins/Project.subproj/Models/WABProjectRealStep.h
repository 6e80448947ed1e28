#pragma once

#include <QString>

class WABProject;
class WABProjectStep;

// The step of the store that an edited copy stands for: the project's
// whole-process step for an empty unique id, else the one step of the
// project's process with that unique id. When none or several steps carry
// the id there is no real step, and changes must be refused rather than made
// only on the copy.
struct WABProjectRealStep
{
    WABProjectStep *step = nullptr;
    int matches = 0;
    // The last step carrying the id: the one whose copy is on screen, shown
    // (read-only) also when the id is not unique.
    WABProjectStep *last = nullptr;

    bool isUnique() const { return step != nullptr; }

    static WABProjectRealStep find(WABProject *project, const QString &stepUid);
    // What the user is told when a change is refused for a step that is not
    // unique in its project.
    static QString notUniqueMessage();
    static QString notUniqueInformativeText();
};
