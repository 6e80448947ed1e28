#pragma once

#include "WABProjectLabels.h"

#include "platform/foundation/LocalizedString.h"

#include <QString>

// A text of this library's strings table.
inline QString WABPluginString(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("PluginStrings"));
}

// A text of the project model's strings table.
inline QString WABProjectString(const char *key)
{
    return WABProjectLocalizedString(QString::fromUtf8(key));
}
