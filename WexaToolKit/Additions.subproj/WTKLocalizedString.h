#pragma once

#include "platform/foundation/LocalizedString.h"

#include <QString>

// A text of the kit's "WTKStrings" table.
inline QString toolkitString(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("WTKStrings"));
}

inline QString toolkitString(const char *key)
{
    return toolkitString(QString::fromUtf8(key));
}
