#pragma once

#include "platform/foundation/LocalizedString.h"

// A text of the restorer's window and alerts, looked up in its strings table
// by its English text.
inline QString brText(const QString &english)
{
    return platform::localizedString(english, QStringLiteral("PLMBackupRestore"));
}

inline QString brText(const char *english)
{
    return platform::localizedString(english, QStringLiteral("PLMBackupRestore"));
}
