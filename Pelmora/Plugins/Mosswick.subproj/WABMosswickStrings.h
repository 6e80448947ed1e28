#pragma once

#include <QCoreApplication>
#include <QString>

// A text of the tasks sharing's strings table.
inline QString mosswickText(const char *text)
{
    return QCoreApplication::translate("MosswickStrings", text);
}
