#pragma once

#include "WFKDateFormatter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

// A text of the projects' printing strings table.
inline QString printProjectString(const char *text)
{
    return QCoreApplication::translate("PrintProjectStrings", text);
}

// A date as the cards print it: the day only, in the short style of the
// locale, on the user's calendar (a stored date is a moment: late in the
// evening of the user's day it is already the next day in UTC).
inline QString shortDate(const QDateTime &date)
{
    return WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(date);
}
