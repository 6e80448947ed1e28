#pragma once

#include <QString>

namespace platform {

// Writes one line to the standard error in the classic console form:
// "<date> <time.ms> <program>[<pid>:<thread>] <text>".
// Record contents go only through debugLog, which callers gate behind their
// debug defaults.
void log(const QString &text);

// Redirects every later line (tests read what was logged); pass nullptr to
// restore the standard error.
using LogSink = void (*)(const QString &line);
void setLogSink(LogSink sink);

} // namespace platform
