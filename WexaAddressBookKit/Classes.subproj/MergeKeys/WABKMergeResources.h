#pragma once

#include <QString>

// The lists and templates of contact merging and printing that this library
// carries ("MergeKeys", "RegexMergeKeys", "csvtsvTemplate", ...): the path of
// the named resource of that type, or an empty string when there is none.
namespace WABKMergeResources {

QString path(const QString &name, const QString &type);

// The strings table of the library's printing and merging texts.
inline const QString kStringsTable = QStringLiteral("WABKStrings");
QString localized(const QString &key);

} // namespace WABKMergeResources
