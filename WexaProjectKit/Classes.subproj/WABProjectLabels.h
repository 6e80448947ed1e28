#pragma once

#include <QString>

// The texts users see for the codes and attribute names of the project
// model, from the strings table "ProjectStrings" of this library.

QString WABProjectLocalizedString(const QString &key);

// The label of a project status code; a null string for a code without one.
QString WABHumanReadableProjectStatus(int status);
// The label of a step status code; a null string for a code without one.
QString WABHumanReadableStepStatus(int status);
// The title of a project property (or display column); the key itself when
// it has none.
QString WABHumanReadableProjectProperty(const QString &key);
