#pragma once

#include <QCoreApplication>
#include <QString>

// A text of the tasks module's strings table.
inline QString WABTasksString(const char *text)
{
    return QCoreApplication::translate("TasksStrings", text);
}
