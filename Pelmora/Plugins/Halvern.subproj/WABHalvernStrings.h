#pragma once

#include <QCoreApplication>
#include <QString>

// A text of the events sharing's strings table.
inline QString halvernText(const char *text)
{
    return QCoreApplication::translate("HalvernStrings", text);
}
