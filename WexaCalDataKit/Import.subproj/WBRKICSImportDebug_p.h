#pragma once

#include "platform/foundation/UserDefaults.h"

#include <QString>

// Whether the program's debug default is on: the calendar import then logs
// what it reads (its counts, the text that failed), which it otherwise keeps
// out of the log.
inline bool wbrkICSImportDebugEnabled()
{
    return platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("NSDebugEnabled"));
}
