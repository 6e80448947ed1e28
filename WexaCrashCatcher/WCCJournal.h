#pragma once

#include <QString>

// The system journal's lines of one process of this user, from the last
// twelve hours: "<time>\t<identifier>\t<message>" per line, cut to the last
// WCCCrashLog::consoleLogLimit characters. Empty when there is no journal.
namespace WCCJournal {

QString linesOfProcess(qint64 pid);

} // namespace WCCJournal
