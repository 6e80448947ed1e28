#pragma once

#include "platform/foundation/DebugFlag.h"

#include <QString>

// Whether the process's debug flag is on. The calendar library then logs
// what it reads (counts, the text that failed, the alarms it left out),
// which it otherwise keeps out of the log.
inline bool wbrkDebugEnabled()
{
    return platform::isDebugEnabled();
}

// A text of the user's data as the log may show it: the text itself with the
// debug flag on, else only its length.
inline QString wbrkLoggedText(const QString &text)
{
    return wbrkDebugEnabled() ? text : QStringLiteral("<%1 characters>").arg(text.size());
}
