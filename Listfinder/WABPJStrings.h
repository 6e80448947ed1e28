#pragma once

#include "platform/foundation/LocalizedString.h"

#include <QString>

// A text of the plug-in's "ypStrings" table.
inline QString yp(const char *key)
{
    return platform::localizedString(key, QStringLiteral("ypStrings"));
}
