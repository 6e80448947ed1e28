#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// vCalendar 1.0 (".vcs") text rewritten so that the iCalendar reader takes
// it: the TZ parameter becomes TZID, and the AALARM, DALARM, MALARM and
// PALARM properties become VALARM components. The rewrite works on unfolded
// property lines, in memory: values and other properties are left as they
// are, and nothing is written to disk.
namespace WBRKVcsConversion {

// Whether a file is read as vCalendar: its name ends in ".vcs", in any case
// (files from older phones and desktop programs are often named "X.VCS").
bool isVcsFileName(const QString &path);

// Nothing when the bytes are not UTF-8 text.
std::optional<QString> convertVcsData(const QByteArray &data);
// Nothing when the file cannot be read or is not UTF-8 text.
std::optional<QString> convertVcsFileToString(const QString &path);

} // namespace WBRKVcsConversion
