#pragma once

#include <QString>
#include <QStringList>

// The strings table of the calendar data library, "WBRKStrings", looked up by
// English key; a key without an entry is shown as itself.
QString WBRKLocalizedString(const QString &key);

// Fills the printf-style placeholders of a format ("%d", "%@", "%s", "%i")
// left to right with the given texts; "%%" stands for one "%". Placeholders
// without an argument stay as they are.
QString WBRKFormat(const QString &format, const QStringList &arguments);

// The sentence that tells the user a file was not saved, and why: the file
// named by its name alone.
QString WBRKFileNotSavedText(const QString &path, const QString &reason);
