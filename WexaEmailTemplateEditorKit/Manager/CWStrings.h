#pragma once

#include "platform/foundation/LocalizedString.h"

#include <QString>

// A text of the kit's "CWStrings" table.
inline QString cwString(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("CWStrings"));
}
