#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Names of merged documents: "merged_Contact-<MM-dd-yy-hh-mm>.<ext>" in the
// destination folder (the hour on the 12-hour clock), "-1", "-2"... after the
// base name when the name is taken. A chosen file name replaces
// "merged_Contact" in the file name only, never in the folder's path; taken,
// it is numbered from firstChosenNumber ("-0", "-1"... for the file engines'
// runs, "-1", "-2"... for the Word engines').
namespace WABMergeNaming {

QString timeStamp(const QDateTime &when);

// exists answers whether a path is taken (the file system by default).
QString outputPath(const QString &folder, const QString &chosenName, const QString &extension, const QDateTime &when,
                   const std::function<bool(const QString &)> &exists = {}, int firstChosenNumber = 0);

// The merging sheet's line for the contact in hand, from the localized
// "Creating for %@ (%d/%d)": the counts are placed first, so a name that
// holds "%d/%d" or "%@" is shown as it is.
QString creatingForText(QString format, const QString &name, qsizetype number, qsizetype count);

} // namespace WABMergeNaming
