#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Names of merged documents: "merged_Contact-<MM-dd-yy-HH-mm>.<ext>" in the
// destination folder (a 24-hour stamp), "-1", "-2"... after the base name
// when the name is taken. A chosen file name replaces "merged_Contact" in
// the file name only, never in the folder's path.
namespace WABMergeNaming {

QString timeStamp(const QDateTime &when);

// exists answers whether a path is taken (the file system by default).
QString outputPath(const QString &folder, const QString &chosenName, const QString &extension, const QDateTime &when,
                   const std::function<bool(const QString &)> &exists = {});

} // namespace WABMergeNaming
