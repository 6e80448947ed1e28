#pragma once

#include <QDateTime>
#include <QStringList>

// The time stamps the note views offer: one moment written by the shared
// formatters in the system time zone (whatever the program's default zone),
// as a short and a long date, an empty entry where a separator goes, then a
// short time with a short and with a long date and a long time with a long
// date. The shared formatters go back to the default zone afterwards.
namespace WFKTimeStamps {

QStringList titles(const QDateTime &now);

} // namespace WFKTimeStamps
