#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QString>

// A text of the projects' printing strings table.
inline QString printProjectString(const char *text)
{
    return QCoreApplication::translate("PrintProjectStrings", text);
}

// A date as the cards print it: the day only, in the short format of the locale.
inline QString shortDate(const QDateTime &date)
{
    return QLocale().toString(date.date(), QLocale::ShortFormat);
}
