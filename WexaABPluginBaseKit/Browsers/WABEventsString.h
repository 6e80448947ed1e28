#pragma once

#include <QCoreApplication>
#include <QString>

// A text of the events module's strings table.
inline QString WABEventsString(const char *text)
{
    return QCoreApplication::translate("EventsStrings", text);
}
