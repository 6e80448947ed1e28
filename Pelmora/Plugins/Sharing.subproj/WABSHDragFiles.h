#pragma once

#include "WBRKIcalPointers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Shared records dragged out as iCalendar files into a folder of ours.
namespace WABSHDragFiles {

// The file names of dragged records, in order: the summary (the fallback
// when it has none) made into one safe name of the folder, and a name
// already used in this drag gets "_1", "_2"... ("M", "M" give "M.ics",
// "M_1.ics").
QStringList fileNames(const QStringList &summaries, const QString &fallback);

// Writes the dragged records into the folder (made when missing): one file
// per record named by fileNames, or one for all named
// "<allName>-<unique>.ics". `calendarOf` gives the calendar text of the
// records at the indexes. Answers the paths, each inside the folder (one
// whose file could not be written is listed all the same).
QStringList writeFiles(const QString &folder, const QStringList &summaries, bool oneFilePerRecord,
                       const QString &fallbackName, const QString &allName,
                       const std::function<QByteArray(const QList<int> &indexes)> &calendarOf);

// The text of a dragged file: a PUBLISH calendar with the program's product
// id holding the components in order, as UTF-8; empty when libical prints
// nothing (logged with the class name).
QByteArray publishedCalendar(std::vector<WBRKIcalComponentPtr> components, const QString &className);

} // namespace WABSHDragFiles
