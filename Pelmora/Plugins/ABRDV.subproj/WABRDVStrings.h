#pragma once

#include <QCoreApplication>
#include <QString>

// A text of the contacts sharing's strings table.
inline QString rdvString(const char *text)
{
    return QCoreApplication::translate("RDVStrings", text);
}
